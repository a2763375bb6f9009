#include "x11stacking.h"

#include "x11support.h"

#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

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

// The values listed in a property of the root window.
QList<quint32> rootList(xcb_connection_t *connection, xcb_window_t root, quint32 property, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, false, root, property, type, 0, MaxListed);
    ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// Read afresh each time: the window manager may be replaced while the program runs.
bool supportsRestack(xcb_connection_t *connection, xcb_window_t root)
{
    return rootList(connection, root, atoms(connection).supported, XCB_ATOM_ATOM)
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
    X11Support::sendToWindowManager(connection, root, &request);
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
        = lowestOf(rootList(connection, root, atoms(connection).clientListStacking, XCB_ATOM_WINDOW), ids);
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
