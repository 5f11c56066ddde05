#pragma once

namespace vexa {

// Registers the windows of every subsystem, each by its own function, so that
// the menu can open them by name: the program calls it once before the main
// window loads, and the tests that drive the whole main window do the same.
void registrarVentanasDelPrograma();

} // namespace vexa
