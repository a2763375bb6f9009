#include "x11stacking.h"

#include "x11support.h"

#include <QGuiApplication>
#include <QSet>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <iterator>

namespace {

// The source field of a restack request: a pager's. mutter ignores any other.
constexpr uint32_t PagerSource = 2;
// More windows, or requests, than any list holds.
constexpr uint32_t MaxListed = 65536;
// A window manager restacks in bursts, one change per window it places: one
// check after the burst.
constexpr int GatherMs = 50;
// A window manager busy with a storm of pop-ups answers restacks late: while
// pop-ups asked for are still found where they were, checks come ever less
// often, up to this, so that they are not asked for again and again.
constexpr int SlowestGatherMs = 800;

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

QList<quint32> idsOf(const QList<QWindow *> &windows)
{
    QList<quint32> ids;
    for (const QWindow *window : windows) {
        // winId() would create the native window of one that has none yet.
        if (window->handle())
            ids.append(quint32(window->winId()));
    }
    return ids;
}

// Those of `windows` that are the program's own top-level windows: other
// programs' windows move as the user works in them.
QList<quint32> ownOf(const QList<quint32> &windows)
{
    const QList<quint32> ownList = idsOf(QGuiApplication::topLevelWindows());
    const QSet<quint32> own(ownList.cbegin(), ownList.cend());
    QList<quint32> owned;
    std::copy_if(windows.cbegin(), windows.cend(), std::back_inserter(owned),
        [&own](quint32 id) { return own.contains(id); });
    return owned;
}

// How the window manager takes a restack, read afresh each time: it may be
// replaced while the program runs.
enum class Restack { Message, ConfigureRequest, Direct };

struct Stacking
{
    QList<quint32> order; // bottom first
    Restack way = Restack::Direct;
};

// Both properties are asked for at once, so that the check waits for the
// server once. Without a window manager there is no list; the windows are
// then the root's own children, in the server's stacking order.
Stacking readStacking(xcb_connection_t *connection, xcb_window_t root)
{
    const Atoms &atom = atoms(connection);
    const quint32 listRequest
        = X11Support::requestProperty(connection, root, atom.clientListStacking, XCB_ATOM_WINDOW, MaxListed);
    const quint32 supportedRequest
        = X11Support::requestProperty(connection, root, atom.supported, XCB_ATOM_ATOM, MaxListed);
    Stacking stacking;
    stacking.order = X11Support::propertyValues(connection, listRequest);
    const bool restackSupported = X11Support::propertyValues(connection, supportedRequest).contains(atom.restackWindow);
    if (stacking.order.isEmpty())
        stacking.order = X11Support::childrenOf(connection, root);
    else
        stacking.way = restackSupported ? Restack::Message : Restack::ConfigureRequest;
    return stacking;
}

// A plain configure request would name a sibling that is no sibling once the
// window manager has framed both windows; ICCCM has it sent to the root.
void sendConfigureRequest(
    xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, xcb_window_t sibling, uint8_t mode)
{
    xcb_configure_request_event_t request {};
    request.response_type = XCB_CONFIGURE_REQUEST;
    request.stack_mode = mode;
    request.parent = root;
    request.window = window;
    request.sibling = sibling;
    request.value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
    X11Support::sendToWindowManager(connection, root, &request, sizeof(request));
}

// Puts `window` just above or below `sibling` (`mode`).
void restackWindow(xcb_connection_t *connection, xcb_window_t root, Restack way, xcb_window_t window,
    xcb_window_t sibling, uint8_t mode)
{
    switch (way) {
    case Restack::Message:
        X11Support::sendMessage(connection, root, window, atoms(connection).restackWindow, { PagerSource, sibling, mode });
        break;
    case Restack::ConfigureRequest:
        sendConfigureRequest(connection, root, window, sibling, mode);
        break;
    case Restack::Direct: {
        const uint32_t values[] = { sibling, mode };
        xcb_configure_window(
            connection, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
        xcb_flush(connection);
        break;
    }
    }
}

// Raises each window over the one before it, the first over `sibling`.
void raiseInTurn(xcb_connection_t *connection, xcb_window_t root, Restack way, const QList<quint32> &windows,
    xcb_window_t sibling)
{
    for (quint32 window : windows) {
        restackWindow(connection, root, way, window, sibling, XCB_STACK_MODE_ABOVE);
        sibling = window;
    }
}

// Where the window manager ignores siblings: the pop-ups it put at the bottom
// go back on top in their order, and the waiting windows over the pop-ups
// above them.
void raiseWaiting(xcb_connection_t *connection, xcb_window_t root, const Stacking &stacking,
    const QList<quint32> &waiting, const QList<quint32> &misplaced, const QList<quint32> &above)
{
    QList<quint32> waitingInOrder;
    std::copy_if(stacking.order.cbegin(), stacking.order.cend(), std::back_inserter(waitingInOrder),
        [&waiting](quint32 id) { return waiting.contains(id); });
    const QList<quint32> &highest = misplaced.isEmpty() ? above : misplaced;
    if (highest.isEmpty() || waitingInOrder.isEmpty())
        return;
    raiseInTurn(connection, root, stacking.way, misplaced, waitingInOrder.last());
    raiseInTurn(connection, root, stacking.way, waitingInOrder, highest.last());
}

} // namespace

X11Stacking::X11Stacking()
{
    gathered.setSingleShot(true);
    gathered.setInterval(GatherMs);
    connect(&gathered, &QTimer::timeout, this, &X11Stacking::restack);
    qGuiApp->installNativeEventFilter(this);
}

void X11Stacking::check(const WindowSource &source)
{
    if (!X11Support::connection())
        return;
    static X11Stacking *stacking = new X11Stacking;
    stacking->source = source;
    if (!stacking->gathered.isActive())
        stacking->gathered.start();
}

// The list changes as the window manager places or restacks a window; Qt
// listens to the root window's properties already.
bool X11Stacking::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !source)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (notify->atom == atoms(X11Support::connection()).clientListStacking && !gathered.isActive())
        gathered.start();
    return false;
}

void X11Stacking::restack()
{
    const Windows windows = source();
    const QList<quint32> waiting = idsOf(windows.waiting);
    const QList<quint32> popups = idsOf(windows.popups);
    if (waiting.isEmpty() || popups.isEmpty()) {
        gathered.setInterval(GatherMs);
        return;
    }
    xcb_connection_t *connection = X11Support::connection();
    static const xcb_window_t root = X11Support::rootOf(connection, waiting.first());
    const Stacking stacking = readStacking(connection, root);
    QList<quint32> misplaced;
    if (!raising && siblingIgnored(stacking.order, last.sibling, last.lowered, last.below)) {
        raising = true;
        misplaced = last.lowered;
    }
    const QList<quint32> askedBefore = last.lowered;
    last = planFor(stacking.order, popups, waiting);
    last.below = ownOf(last.below);
    const bool unanswered = std::any_of(last.lowered.cbegin(), last.lowered.cend(),
        [&askedBefore](quint32 id) { return askedBefore.contains(id); });
    gathered.setInterval(unanswered ? std::min(gathered.interval() * 2, SlowestGatherMs) : GatherMs);
    if (raising) {
        raiseWaiting(connection, root, stacking, waiting, misplaced, last.lowered);
        return;
    }
    for (quint32 popup : std::as_const(last.lowered))
        restackWindow(connection, root, stacking.way, popup, last.sibling, XCB_STACK_MODE_BELOW);
}

X11Stacking::Plan X11Stacking::planFor(
    const QList<quint32> &stacking, const QList<quint32> &popups, const QList<quint32> &waiting)
{
    Plan plan;
    const auto lowest = std::find_if(
        stacking.cbegin(), stacking.cend(), [&waiting](quint32 id) { return waiting.contains(id); });
    if (lowest == stacking.cend())
        return plan;
    plan.sibling = *lowest;
    std::copy_if(lowest + 1, stacking.cend(), std::back_inserter(plan.lowered),
        [&popups](quint32 id) { return popups.contains(id); });
    plan.below = QList<quint32>(stacking.cbegin(), lowest);
    return plan;
}

bool X11Stacking::siblingIgnored(
    const QList<quint32> &stacking, quint32 sibling, const QList<quint32> &lowered, const QList<quint32> &below)
{
    const auto end = std::find(stacking.cbegin(), stacking.cend(), sibling);
    // The highest of the windows that were below the sibling and still are;
    // one raised since (a click) says nothing.
    const auto highestBelow = std::find_if(std::make_reverse_iterator(end), stacking.crend(),
        [&below](quint32 id) { return below.contains(id); });
    return std::any_of(highestBelow, stacking.crend(), [&lowered](quint32 id) { return lowered.contains(id); });
}
