#pragma once
// A window the program opens becomes the active one, and the window a closed
// window was shown over becomes the active one again.
//
// A desktop's window manager activates a window as it opens and hands the
// activation back when a box or dialog closes; without one (a bare X server, a
// kiosk session) a window opened beside the main one gets no keyboard, and
// nothing is active once a box has closed. The keys still reach the field that had the focus, but the main
// menu's letters act only in an active window, and a field left for another
// sends no focus events, so whatever a window does when a field loses the focus
// (a grid cell written to the table) would not happen. Once a window that was
// active is hidden, this gives the activation to the open modal window, else
// to the window that was active when it took over, else to its parent's window,
// else to the main window; with a window manager that has done it already,
// nothing changes.
namespace vexa::plataforma {

// Installs the watch on the application (once; usarPlataformaQt calls it).
void devolverActivacionAlCerrar();

} // namespace vexa::plataforma
