#ifndef X11STACKING_H
#define X11STACKING_H

#include <QList>
#include <QtGlobal>

class QWindow;

// Puts a pop-up below the program's waiting modal windows on X11, so that they
// are never buried, without raising them: window managers answer a raise by
// giving the window the keyboard (xfwm4), or refuse it while another program
// is in use (mutter, metacity). The pop-up is restacked instead, the standard
// way: as a pager asks (_NET_RESTACK_WINDOW), which window managers grant
// whatever window is in use, and where the window manager does not list that
// request, by ICCCM's synthetic configure request to the root window. Neither
// moves the keyboard.
class X11Stacking
{
public:
    // For a pop-up just shown, with the modal windows that wait. Does nothing
    // off X11.
    static void putBelow(QWindow *popup, const QList<QWindow *> &waiting);

    // Of `windows`, the one lowest in `stacking` (the window manager's list,
    // bottom first). One missing from the list was only just shown, and so is
    // on top of the others; when none is listed, the first of `windows`. 0 for
    // none at all.
    static quint32 lowestOf(const QList<quint32> &stacking, const QList<quint32> &windows);
};

#endif // X11STACKING_H
