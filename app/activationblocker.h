#ifndef ACTIVATIONBLOCKER_H
#define ACTIVATIONBLOCKER_H

#include <QObject>

class QWidget;
class QWindow;

// Shows a window that the program opens on its own without taking the
// keyboard from the window in use; the user turns to it as to any other
// window (a click on it or its title bar, Alt+Tab, the taskbar).
//
// Qt itself never activates it: the window refuses the focus, so that Qt does
// not pass it on from a window the modal one blocks (the configuration window
// the user leaves, say). The window manager is told so only until the window
// is on screen: Qt's X11 backend asks it to activate a modal window once it is
// mapped, whatever the window was told, and that request must come to nothing.
// Nor is the window modal to the window manager, which would hand it the
// keyboard when the user turns to a window it blocks; one that belongs to no
// window is marked as belonging to the whole program once it is on screen.
// One that is to stay on top is put there only then too: KWin files a window
// that maps above the window in use last for Alt+Tab, behind every other.
class ActivationBlocker : public QObject
{
    Q_OBJECT

public:
    // For a window about to be shown.
    static void block(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ActivationBlocker(QWindow *handle);

    bool onTop = false;
};

#endif // ACTIVATIONBLOCKER_H
