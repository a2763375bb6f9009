#include "x11focusfilter.h"

#include "x11support.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>

namespace {

using X11Support::internAtom;

// WM_HINTS as ICCCM lays it out: flags, input, initial state, icon pixmap,
// icon window, icon x and y, icon mask, window group.
constexpr uint32_t WmHintsLength = 9;
constexpr uint32_t InputHint = 1;
// A _NET_WM_STATE request: its action, and who sends it.
constexpr uint32_t RemoveState = 0;
constexpr uint32_t ApplicationSource = 1;

} // namespace

X11FocusFilter::X11FocusFilter(const Atoms &atoms)
    : atoms(atoms)
{
}

void X11FocusFilter::installForApplication()
{
    xcb_connection_t *connection = X11Support::connection();
    if (!connection)
        return;
    static X11FocusFilter filter({ internAtom(connection, "WM_PROTOCOLS"), internAtom(connection, "WM_TAKE_FOCUS"),
        internAtom(connection, "_NET_ACTIVE_WINDOW") });
    qGuiApp->installNativeEventFilter(&filter);
}

// Only the input field changes; Qt keeps its own flag, so that it goes on
// leaving the window alone.
void X11FocusFilter::letWindowManagerFocus(QWindow *window)
{
    xcb_connection_t *connection = X11Support::connection();
    if (!connection || !window->handle())
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const QList<quint32> current
        = X11Support::listProperty(connection, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, WmHintsLength);
    std::array<uint32_t, WmHintsLength> hints {};
    std::copy(current.begin(), current.end(), hints.begin());
    hints[0] |= InputHint;
    hints[1] = 1;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
        WmHintsLength, hints.data());
    xcb_flush(connection);
}

void X11FocusFilter::hideModalityFromWindowManager(QWindow *window)
{
    xcb_connection_t *connection = X11Support::connection();
    if (!connection || !window->handle())
        return;
    static const quint32 netWmState = internAtom(connection, "_NET_WM_STATE");
    static const quint32 modalState = internAtom(connection, "_NET_WM_STATE_MODAL");
    const quint32 id = quint32(window->winId());
    X11Support::sendMessage(connection, X11Support::rootOf(connection, id), id, netWmState,
        { RemoveState, modalState, 0, ApplicationSource });
}

// Qt names its hidden group leader, which openbox takes for no window at all.
void X11FocusFilter::makeTransientForProgram(QWindow *window)
{
    xcb_connection_t *connection = X11Support::connection();
    if (!connection || !window->handle())
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_window_t root = X11Support::rootOf(connection, id);
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &root);
    xcb_flush(connection);
}

// Qt merges the states it sets when showing the window with those already
// there. The switcher's state is KDE's; other window managers leave the
// taskbar's out of Alt+Tab.
void X11FocusFilter::keepOutOfWindowLists(QWindow *window)
{
    xcb_connection_t *connection = X11Support::connection();
    if (!connection || !window->handle())
        return;
    static const quint32 netWmState = internAtom(connection, "_NET_WM_STATE");
    static const std::array<quint32, 3> skipStates { internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        internAtom(connection, "_NET_WM_STATE_SKIP_PAGER"), internAtom(connection, "_KDE_NET_WM_STATE_SKIP_SWITCHER") };
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), netWmState, XCB_ATOM_ATOM,
        32, uint32_t(skipStates.size()), skipStates.data());
}

bool X11FocusFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks an event sent by a client rather than by the server.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *clientMessage = reinterpret_cast<const xcb_client_message_event_t *>(event);
    if (clientMessage->format != 32)
        return false;
    if (clientMessage->type == atoms.netActiveWindow)
        return true;
    if (clientMessage->type != atoms.wmProtocols || clientMessage->data.data32[0] != atoms.wmTakeFocus)
        return false;
    const QWindow *window = windowWithId(clientMessage->window);
    return window && window->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

QWindow *X11FocusFilter::windowWithId(quint32 id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow *window : windows) {
        // winId() would create the native window of one that has none yet.
        if (window->handle() && window->winId() == id)
            return window;
    }
    return nullptr;
}
