#ifndef ACTIVATIONBLOCKER_H
#define ACTIVATIONBLOCKER_H

#include <QObject>

class QWidget;
class QWindow;

// Shows a window that the program opens on its own without taking the
// keyboard from the window in use; a click on it gives it the focus.
//
// Asking not to be activated is not enough for a modal window: Qt's X11
// backend activates it whenever the window manager offers the focus to a
// window it blocks (icewm does so for each pop-up it maps), and a window
// manager may hand the focus to any window that accepts it. So the window
// refuses the focus until the user presses a mouse button on it, is then
// activated at once, and refuses it again once it has lost it.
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
    static void setAcceptsFocus(QWindow *handle, bool accepts);
};

#endif // ACTIVATIONBLOCKER_H
