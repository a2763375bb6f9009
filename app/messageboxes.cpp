#include "messageboxes.h"

#include "activationblocker.h"
#include "informationwindow.h"
#include "ownerontop.h"
#include "x11stacking.h"

#include <QApplication>
#include <QMessageBox>
#include <QWindow>

namespace MessageBoxes {

int exec(QMessageBox &box, QWidget *over)
{
    keepModalAbove(&box, over);
    return box.exec();
}

namespace {

// Always on top, not only while pop-ups are shown: then one that arrives
// while the window waits can be put below it (keepWaitingWindowsAbove).
// X11 marks only a dialog as transient.
void makeOnTopDialog(QWidget *window)
{
    window->setWindowFlags(window->windowFlags() | Qt::Dialog | Qt::WindowStaysOnTopHint);
}

} // namespace

// To the window manager the box belongs to the program as a whole (transient
// for the root window, see ActivationBlocker), not to the window it blocks: window
// managers leave a dialog of a window out of Alt+Tab unless it is modal
// (mutter, metacity, xfwm4), and a modal one is handed the keyboard whenever
// that window is clicked. Belonging to the whole program, it is listed on its
// own, and stays above the program's other windows as they are raised
// (openbox, xfwm4, mutter).
int execUnbidden(QMessageBox &box)
{
    makeOnTopDialog(&box);
    ActivationBlocker::block(&box);
    box.windowHandle()->setTransientParent(nullptr);
    return box.exec();
}

bool popupsOnTop()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (qobject_cast<const InformationWindow *>(window) && window->isVisible()
            && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    }
    return false;
}

// A box opened over another modal window leaves that one waiting too: once
// the box is answered, it takes the input again and must not be buried.
void keepWaitingWindowsAbove()
{
    if (!QApplication::activeModalWidget())
        return;
    X11Stacking::check([] {
        X11Stacking::Windows windows;
        // Asked on every restack on the desktop: nothing to list once no window waits.
        if (!QApplication::activeModalWidget())
            return windows;
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        for (QWidget *window : topLevels) {
            if (!window->isVisible() || !window->windowHandle())
                continue;
            if (window->isModal())
                windows.waiting.append(window->windowHandle());
            else if (qobject_cast<InformationWindow *>(window))
                windows.popups.append(window->windowHandle());
        }
        return windows;
    });
}

void keepModalAbove(QWidget *window, QWidget *over)
{
    makeOnTopDialog(window);
    if (over && over->window()->windowHandle()) {
        window->winId();
        window->windowHandle()->setTransientParent(over->window()->windowHandle());
    }
    // The window it is transient for: `over`, else its parent's window.
    QWidget *owner = over ? over : window->parentWidget();
    if (owner)
        OwnerOnTop::keepWhileShown(window, owner->window());
}

void keepAbovePopups(QWidget *window)
{
    const bool onTop = popupsOnTop();
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void showToUser(QWidget *window)
{
    window->show();
    window->activateWindow();
}

} // namespace MessageBoxes
