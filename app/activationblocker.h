#ifndef ACTIVATIONBLOCKER_H
#define ACTIVATIONBLOCKER_H

#include <QObject>

class QWidget;
class QWindow;

// Shows a window that the program opens on its own without taking the
// keyboard from the window in use; a click still gives it the focus.
//
// Asking not to be activated is enough for an ordinary window. A modal one
// is activated by Qt's X11 backend as soon as the window manager maps it,
// whatever it asked, so it refuses the focus until it is first exposed,
// which follows the mapping, and accepts it from then on.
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
};

#endif // ACTIVATIONBLOCKER_H
