#ifndef X11STACKING_H
#define X11STACKING_H

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class QWindow;

// Keeps the program's waiting modal windows above its pop-ups on X11 without
// raising them: window managers answer a raise by giving the window the
// keyboard (xfwm4), or refuse it while another program is in use (mutter,
// metacity). A pop-up found above a waiting window is restacked below it
// instead, the standard way: as a pager asks (_NET_RESTACK_WINDOW), which
// window managers grant whatever window is in use; where the window manager
// does not list that request, by ICCCM's synthetic configure request to the
// root window; and with no window manager at all, by configuring the pop-up
// itself. None of these moves the keyboard.
//
// The windows are compared once the window manager has placed a new pop-up,
// and again whenever it restacks (a click raises a pop-up): a pop-up that it
// put below the waiting windows by itself is left where it is, as openbox
// lowers a restacked window to the bottom of its layer, under other programs'
// windows and older pop-ups. As it ignores the sibling, a pop-up it lowered
// lands under the older ones; once that is seen, the pop-up goes back on top
// and the waiting windows are raised over the pop-ups instead, which openbox
// grants without moving the keyboard (it raises a modal window together with
// the window it belongs to). Checks are gathered, so that a storm of pop-ups
// costs a few reads of the stacking list rather than some per pop-up, and
// come less often while the window manager has yet to answer.
class X11Stacking : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    struct Windows
    {
        QList<QWindow *> popups;
        QList<QWindow *> waiting; // the modal windows that wait for an answer
    };
    using WindowSource = std::function<Windows()>;

    // After a pop-up is shown: the pop-ups and waiting windows that `source`
    // names are compared soon, and whenever the stacking changes while a
    // window waits. Does nothing off X11.
    static void check(const WindowSource &source);

    // What to restack, from the stacking order bottom first: the pop-ups
    // listed above the lowest listed waiting window, bottom first, and that
    // window. A pop-up not yet listed has not been placed yet.
    // The windows listed below that window are kept in `below`.
    struct Plan
    {
        quint32 sibling = 0;
        QList<quint32> lowered;
        QList<quint32> below;
    };
    static Plan planFor(const QList<quint32> &stacking, const QList<quint32> &popups, const QList<quint32> &waiting);

    // Whether the window manager ignored the sibling of the last restack: it
    // listed a pop-up that was to go just below the sibling under windows
    // that were below the sibling already and still are. openbox lowers a
    // window to the bottom of its layer whatever the sibling.
    static bool siblingIgnored(const QList<quint32> &stacking, quint32 sibling, const QList<quint32> &lowered,
        const QList<quint32> &below);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    X11Stacking();
    void restack();

    WindowSource source;
    QTimer gathered;
    // Once the window manager is seen to ignore siblings, the waiting windows
    // are raised over the pop-ups instead; pop-ups lowered to the bottom of
    // their layer would end up under the older ones.
    bool raising = false;
    Plan last; // the restack asked for last
};

#endif // X11STACKING_H
