/*
 * Sends a client message through the X11 display and runs this program's events until that message
 * comes back. For each call, enviarYEsperar interns the mark's atom with tipoDeMarca and numbers
 * the mark from a static counter. It installs a Regreso filter for that number before sending and
 * flushing. It then processes events until the filter reports the matching mark or the deadline
 * passes.
 */
#include "MarcaX11.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>
#include <qguiapplication_platform.h>

#include <cstdlib>

namespace vexa::plataforma::x11 {

namespace {

xcb_atom_t tipoDeMarca(xcb_connection_t* c)
{
    const char nombre[] = "_VEXA_MARCA";
    // Passing 0 for only-if-exists creates the atom when it is missing; a failed reply yields
    // XCB_ATOM_NONE, which the caller treats as failure.
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(sizeof nombre - 1), nombre), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Takes the mark numbered 'numero' as it comes back (and no other program sees it).
class Regreso : public QAbstractNativeEventFilter {
public:
    Regreso(xcb_atom_t tipo, uint32_t numero) : tipo_(tipo), numero_(numero) { qApp->installNativeEventFilter(this); }
    ~Regreso() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t") return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(mensaje);
        // The top bit of response_type marks events sent through SendEvent, so it is masked off
        // for the sent mark to match.
        if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(ev);
        if (m->type != tipo_) return false;
        if (m->data.data32[0] == numero_) llego = true;
        // Every mark of this type is consumed, including late ones from an earlier timed-out wait,
        // but only the current number ends the wait.
        return true;
    }
    bool llego = false;

private:
    xcb_atom_t tipo_;
    uint32_t numero_;
};

} // namespace

xcb_connection_t* conexionPropia()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool enviarYEsperar(xcb_connection_t* emisor, xcb_window_t ventana, int limiteMs)
{
    if (!emisor || !ventana) return false;
    const xcb_atom_t tipo = tipoDeMarca(emisor);
    if (tipo == XCB_ATOM_NONE) return false;
    // Each call gets its own number, so a mark left over from a previous call cannot end this one.
    static uint32_t cuenta = 0;
    Regreso regreso(tipo, ++cuenta);
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = ventana;
    e.type = tipo;
    e.data.data32[0] = cuenta;
    xcb_send_event(emisor, 0, ventana, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(emisor);
    QTimer despertador; // wakes the wait below should nothing else come
    // Fires every 100 ms so processEvents returns and the deadline is checked even when no other
    // event arrives.
    despertador.start(100);
    const QDeadlineTimer plazo(limiteMs);
    while (!regreso.llego && !plazo.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return regreso.llego;
}

} // namespace vexa::plataforma::x11
