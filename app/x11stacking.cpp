#include "x11stacking.h"

#include "x11support.h"

#include <QWindow>

#include <xcb/xcb.h>

namespace {

// The source field of a restack request: a pager, which the window manager
// obeys as the user's own choice.
constexpr uint32_t PagerSource = 2;
// More windows, or requests, than any list holds.
constexpr uint32_t MaxListed = 65536;

struct Atoms
{
    quint32 supported;
    quint32 clientListStacking;
    quint32 restackWindow;
};

// Interned once: the program has one connection.
const Atoms &atoms(xcb_connection_t *connection)
{
    static const Atoms interned { X11Support::internAtom(connection, "_NET_SUPPORTED"),
        X11Support::internAtom(connection, "_NET_CLIENT_LIST_STACKING"),
        X11Support::internAtom(connection, "_NET_RESTACK_WINDOW") };
    return interned;
}

// Read afresh each time: the window manager may be replaced while the program runs.
bool supportsRestack(xcb_connection_t *connection, xcb_window_t root)
{
    return X11Support::listProperty(connection, root, atoms(connection).supported, XCB_ATOM_ATOM, MaxListed)
        .contains(atoms(connection).restackWindow);
}

// A plain configure request would name a sibling that is no sibling once the
// window manager has framed both windows; ICCCM has it sent to the root.
void sendConfigureRequest(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, xcb_window_t sibling)
{
    xcb_configure_request_event_t request {};
    request.response_type = XCB_CONFIGURE_REQUEST;
    request.stack_mode = XCB_STACK_MODE_BELOW;
    request.parent = root;
    request.window = window;
    request.sibling = sibling;
    request.value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
    X11Support::sendToWindowManager(connection, root, &request, sizeof(request));
}

} // namespace

void X11Stacking::putBelow(QWindow *popup, const QList<QWindow *> &waiting)
{
    xcb_connection_t *connection = X11Support::connection();
    if (!connection || !popup->handle())
        return;
    QList<quint32> ids;
    for (const QWindow *window : waiting) {
        if (window->handle())
            ids.append(quint32(window->winId()));
    }
    const xcb_window_t id = xcb_window_t(popup->winId());
    const xcb_window_t root = X11Support::rootOf(connection, id);
    const quint32 sibling
        = lowestOf(X11Support::listProperty(
            connection, root, atoms(connection).clientListStacking, XCB_ATOM_WINDOW, MaxListed),
            ids);
    if (!sibling)
        return;
    if (supportsRestack(connection, root)) {
        X11Support::sendMessage(
            connection, root, id, atoms(connection).restackWindow, { PagerSource, sibling, XCB_STACK_MODE_BELOW });
    } else {
        sendConfigureRequest(connection, root, id, sibling);
    }
}

quint32 X11Stacking::lowestOf(const QList<quint32> &stacking, const QList<quint32> &windows)
{
    for (quint32 id : stacking) {
        if (windows.contains(id))
            return id;
    }
    return windows.isEmpty() ? 0 : windows.first();
}
