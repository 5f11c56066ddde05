#pragma once
// No field keeps the NUL character (code 0). The database refuses to bind a
// text that holds one, so a field with it would make every lookup and save
// that reads it fail with an engine error. Every line edit of every window
// (data fields, grid editors, editable lists) drops it as it arrives: typed
// (a key whose text carries it), pasted (the paste keys, the box's menu, the
// middle button), dropped or set by the program; the rest of the text stays,
// and the caret stays after what it followed. A key that is a NUL alone types
// nothing, as any other invalid key.
//
// What the operator types or pastes loses its NULs before the line edit takes
// it, so that the box's maximum length counts what is left: "0", NUL, "002"
// pasted into a code of four is "0002". A box that judges what comes in
// itself (a validator, as a grid's cell editor has, or an input mask) refuses
// such a text whole, as one with any other character it refuses.
namespace vexa::plataforma {

// Installs the watch on the application (once; usarPlataformaQt calls it).
void camposSinNulos();

} // namespace vexa::plataforma
