#ifndef X11SUPPORT_H
#define X11SUPPORT_H

#include <QtGlobal>

struct xcb_connection_t;

// The program's connection to the X server, for the few requests Qt makes no
// way for.
namespace X11Support {

// Null off X11.
xcb_connection_t *connection();

// The atom's number; XCB_ATOM_NONE when the server does not answer.
quint32 internAtom(xcb_connection_t *connection, const char *name);

} // namespace X11Support

#endif // X11SUPPORT_H
