#include "messageboxes.h"

#include "informationwindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QWindow>

namespace MessageBoxes {

int exec(QMessageBox &box, QWidget *over)
{
    // Always on top, not only while pop-ups are shown: then one that arrives
    // while the box waits can be put back below it (raiseWaitingBox).
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (over && over->window()->windowHandle()) {
        box.winId();
        box.windowHandle()->setTransientParent(over->window()->windowHandle());
    }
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

void raiseWaitingBox()
{
    if (QWidget *waiting = QApplication::activeModalWidget())
        waiting->raise();
}

void keepAbovePopups(QWidget *window)
{
    const bool onTop = popupsOnTop();
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

} // namespace MessageBoxes
