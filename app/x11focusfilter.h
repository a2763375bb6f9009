#ifndef X11FOCUSFILTER_H
#define X11FOCUSFILTER_H

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

class QWindow;

// On X11 the keyboard goes only where the window manager put it.
//
// Qt's X11 backend hands the keyboard on by itself in two ways: a focus offer
// (WM_TAKE_FOCUS) to a window that is blocked by a modal one is passed on to the
// modal window with an activation request, and such a request, seen on the root
// window, is taken as granted before the window manager has answered. Pop-ups
// take no keyboard yet window managers offer it to them as they map (icewm), so
// any modal window took the keyboard from the program in use as pop-ups arrived;
// and a modal box that Qt asked to activate when it opened got the keys typed
// into the window the user was in. The filter drops both: offers to windows that
// take no keyboard, and activation requests (the focus events that follow a
// granted one are what moves the keyboard).
class X11FocusFilter : public QAbstractNativeEventFilter
{
public:
    struct Atoms
    {
        quint32 wmProtocols;
        quint32 wmTakeFocus;
        quint32 netActiveWindow;
    };

    explicit X11FocusFilter(const Atoms &atoms);

    // Does nothing off X11.
    static void installForApplication();

    // For a window shown with Qt::WindowDoesNotAcceptFocus, which Qt never
    // activates by itself: the window manager may give it the keyboard all the
    // same, on the user's click, Alt+Tab or taskbar button. Does nothing off X11.
    static void letWindowManagerFocus(QWindow *window);

    // For a modal window shown that the program opened on its own: the window
    // manager is told it is not modal. Window managers give a modal window the
    // keyboard whenever the user turns to the window it belongs to (a click in
    // the configuration window), and keys typed for that window would answer
    // it. Qt keeps it modal: the windows it blocks still take no input. Does
    // nothing off X11.
    static void hideModalityFromWindowManager(QWindow *window);

    // For a dialog shown that belongs to no window (Qt's transient parent is
    // none): it is marked as transient for the root window, the usual way to
    // say that it belongs to the program's whole window group. Window managers
    // then keep it above the program's other windows as they are raised, the
    // pop-ups among them (openbox, xfwm4, mutter). Does nothing off X11.
    static void makeTransientForProgram(QWindow *window);

    // For a window that never takes the keyboard (a pop-up), before it is
    // shown: it asks to be left out of the taskbar, the pager and the window
    // switcher (Alt+Tab), where it would stand between the user and a waiting
    // box. It still offers to take the focus (WM_TAKE_FOCUS), and the offer is
    // refused here: a window manager that clicks on it then leaves the
    // keyboard where it was, while one that is given a window without any
    // input (mutter, metacity) focuses its frame or nothing. Does nothing off
    // X11.
    static void keepOutOfWindowLists(QWindow *window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    static QWindow *windowWithId(quint32 id);

    Atoms atoms;
};

#endif // X11FOCUSFILTER_H
