#ifndef X11SUPPORT_H
#define X11SUPPORT_H

#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <initializer_list>

struct xcb_connection_t;

// The program's connection to the X server, for the few requests Qt makes no
// way for.
namespace X11Support {

// Has Qt send window images over the connection instead of through memory
// shared with the server. The server passes new shared memory as a file
// descriptor, which travels with the oldest output it still holds for the
// program. When the program has fallen behind by more than one 4 KB read, as
// in a storm of pop-ups being placed and restacked, libxcb (1.15) finds the
// descriptor with no reply for it and drops the connection. To be called
// before the application opens its connection.
void paintWithoutSharedMemory();

// Null off X11.
xcb_connection_t *connection();

// The atom's number; XCB_ATOM_NONE when the server does not answer.
quint32 internAtom(xcb_connection_t *connection, const char *name);

// A property of `window` in 32-bit format, at most `length` values; empty when
// it is missing or of another format.
QList<quint32> listProperty(xcb_connection_t *connection, quint32 window, quint32 property, quint32 type,
    quint32 length);

// The same in two steps, so that several requests wait for the server once:
// the request, and its values.
quint32 requestProperty(xcb_connection_t *connection, quint32 window, quint32 property, quint32 type,
    quint32 length);
QList<quint32> propertyValues(xcb_connection_t *connection, quint32 request);

// The root window of the screen that holds `window`; none when the server
// does not answer.
quint32 rootOf(xcb_connection_t *connection, quint32 window);

// The children of `window`, bottom of the stacking order first.
QList<quint32> childrenOf(xcb_connection_t *connection, quint32 window);

// Sends an event to the window manager, as ICCCM and EWMH have clients send
// their requests: to the root window, for whoever redirects its children.
// The server takes every event as 32 bytes; a shorter one is padded with zeros.
void sendToWindowManager(xcb_connection_t *connection, quint32 root, const void *event, size_t size);

// The same for a client message about `window` with the given data.
void sendMessage(xcb_connection_t *connection, quint32 root, quint32 window, quint32 type,
    std::initializer_list<quint32> data);

} // namespace X11Support

#endif // X11SUPPORT_H
