#ifndef X11STACKING_H
#define X11STACKING_H

#include <QList>
#include <QtGlobal>

class QWindow;

// Keeps the program's modal windows above the pop-ups that arrive while they
// wait, on X11, without raising them: window managers answer a raise by
// giving the window the keyboard (xfwm4), or refuse it while another program
// is in use (mutter, metacity). Two standard statements do it instead, made to
// every window manager, and neither moves the keyboard:
// - a modal window is transient for the whole program (ICCCM: for the root
//   window), and the window manager keeps it above every window of the
//   program, later ones included (xfwm4, mutter, metacity, openbox);
// - each new pop-up is restacked just below the waiting modal windows, asked as
//   a pager asks (_NET_RESTACK_WINDOW), which window managers grant without
//   regard to the window in use (all those named but xfwm4, which has no such
//   request, and icewm and KWin, which keep no window above the whole program).
class X11Stacking
{
public:
    // For a modal window about to be shown. False, and nothing done, off X11.
    static bool makeTransientForProgram(QWindow *window);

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
