/*
 * Thin helpers for the X11 requests made directly through libxcb, on the connection that
 * connection() takes from Qt's xcb platform. Each helper that needs an answer waits for its reply
 * and frees it with std::free through a unique_ptr; a missing reply becomes XCB_ATOM_NONE,
 * XCB_WINDOW_NONE or an empty list. requestProperty and propertyValues split one property read, so
 * several requests can be sent before the first wait; each number from requestProperty is meant
 * for one propertyValues call on the same connection.
 */
#include "x11support.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace X11Support {

void paintWithoutSharedMemory()
{
    qputenv("QT_XCB_NO_MITSHM", "1");
}

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // nativeInterface returns null when the application does not run on the xcb platform, so
    // callers must check before passing the connection on.
    return x11 ? x11->connection() : nullptr;
}

quint32 internAtom(xcb_connection_t *connection, const char *name)
{
    // only_if_exists is false, so the server creates the atom when none of that name exists yet.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, uint16_t(qstrlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : quint32(XCB_ATOM_NONE);
}

QList<quint32> listProperty(xcb_connection_t *connection, quint32 window, quint32 property, quint32 type,
    quint32 length)
{
    return propertyValues(connection, requestProperty(connection, window, property, type, length));
}

quint32 requestProperty(xcb_connection_t *connection, quint32 window, quint32 property, quint32 type,
    quint32 length)
{
    // Reads from offset 0 without deleting the property; the cookie's sequence number is all
    // propertyValues needs to wait for the reply.
    return xcb_get_property(connection, false, window, property, type, 0, length).sequence;
}

QList<quint32> propertyValues(xcb_connection_t *connection, quint32 request)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property_cookie_t { request }, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // xcb_get_property_value_length counts bytes, so three 32-bit values give 12, and the list
    // holds 12 / 4 = 3.
    return QList<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

quint32 rootOf(xcb_connection_t *connection, quint32 window)
{
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    return reply ? reply->root : quint32(XCB_WINDOW_NONE);
}

QList<quint32> childrenOf(xcb_connection_t *connection, quint32 window)
{
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!reply)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(reply.get());
    return QList<quint32>(children, children + xcb_query_tree_children_length(reply.get()));
}

void sendToWindowManager(xcb_connection_t *connection, quint32 root, const void *event, size_t size)
{
    // xcb_send_event reads 32 bytes whatever the event's own size.
    std::array<char, 32> padded {};
    Q_ASSERT(size <= padded.size());
    std::memcpy(padded.data(), event, std::min(size, padded.size()));
    xcb_send_event(connection, false, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, padded.data());
    // Flushed here so the event goes out at once instead of waiting in libxcb's output buffer.
    xcb_flush(connection);
}

void sendMessage(xcb_connection_t *connection, quint32 root, quint32 window, quint32 type,
    std::initializer_list<quint32> data)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    // At most five 32-bit values fit; more are dropped, and fewer leave the rest zero, so {a, b}
    // gives a, b, 0, 0, 0.
    std::copy_n(data.begin(), std::min<size_t>(data.size(), 5), message.data.data32);
    sendToWindowManager(connection, root, &message, sizeof(message));
}

} // namespace X11Support
