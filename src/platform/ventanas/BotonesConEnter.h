#pragma once
// Enter on a push button that has the keyboard presses it, in every window, as
// the desktop's buttons do: a window that moves the focus to its button when a
// field is accepted (the adjustment's "&Generar", a prompt's "&Aceptar") is then
// finished from the keyboard. Qt does it only for a dialog's buttons left as
// default candidates; here a button in a child window or one a dialog keeps
// from being its default is pressed too. Enter in a field is untouched. A
// button the focus is moved to other than by the mouse shows its focus frame,
// so the operator sees what Enter will press.
namespace vexa::plataforma {

// Installs the watch on the application (once; usarPlataformaQt calls it).
void enterPulsaBotones();

} // namespace vexa::plataforma
