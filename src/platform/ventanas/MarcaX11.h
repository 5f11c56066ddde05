#pragma once
// A mark through the X11 display. The display hands a client the events meant
// for it in the order it made them, so a message sent through it now comes
// back to this program after every event it already held for the program:
// once the mark is back, that input has been handed over (and delivered, or
// dropped by whatever filter was watching).
//
//   MarcaX11::enviarYEsperar(conexion, ventana)   // sent on 'conexion', to a window of this program
//
// Built only where X11 is available (VEXA_CON_XCB).
#include <QtGlobal>

#include <xcb/xcb.h>

namespace vexa::plataforma::x11 {

// This program's own connection to the display; null on another platform.
xcb_connection_t* conexionPropia();

// Sends a mark on 'emisor' (this program's connection, or another program's)
// to 'ventana', a window of this program, and runs the program's events until
// it has come back: true. The limit (ms) only keeps a display that stopped
// answering from holding the program: false then.
bool enviarYEsperar(xcb_connection_t* emisor, xcb_window_t ventana, int limiteMs = 5000);

} // namespace vexa::plataforma::x11
