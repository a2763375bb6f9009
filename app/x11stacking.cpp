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
// More windows than a desktop holds.
constexpr uint32_t MaxListedWindows = 65536;

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    ReplyPointer<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

QList<quint32> stackingOrder(xcb_connection_t *connection, xcb_window_t root)
{
    static const quint32 listAtom = X11Support::internAtom(connection, "_NET_CLIENT_LIST_STACKING");
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, false, root, listAtom, XCB_ATOM_WINDOW, 0, MaxListedWindows);
    ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto *ids = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

// The root stands for the program's window group: Qt names a transient
// parent's native window as the one the window is transient for.
bool X11Stacking::makeTransientForProgram(QWindow *window)
{
    xcb_connection_t *connection = X11Support::connection();
    if (!connection)
        return false;
    static QWindow *const root = QWindow::fromWinId(rootOf(connection, xcb_window_t(window->winId())));
    window->setTransientParent(root);
    return true;
}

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
    const xcb_window_t root = rootOf(connection, xcb_window_t(popup->winId()));
    const quint32 sibling = lowestOf(stackingOrder(connection, root), ids);
    if (!sibling)
        return;
    static const quint32 restackAtom = X11Support::internAtom(connection, "_NET_RESTACK_WINDOW");
    xcb_client_message_event_t request {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(popup->winId());
    request.type = restackAtom;
    request.data.data32[0] = PagerSource;
    request.data.data32[1] = sibling;
    request.data.data32[2] = XCB_STACK_MODE_BELOW;
    xcb_send_event(connection, false, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
}

quint32 X11Stacking::lowestOf(const QList<quint32> &stacking, const QList<quint32> &windows)
{
    for (quint32 id : stacking) {
        if (windows.contains(id))
            return id;
    }
    return windows.isEmpty() ? 0 : windows.first();
}
