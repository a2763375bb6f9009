#include "ownerontop.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

OwnerOnTop::OwnerOnTop(QWidget *modal, QWidget *owner)
    : QObject(modal)
    , owner(owner)
{
    modal->installEventFilter(this);
}

void OwnerOnTop::keepWhileShown(QWidget *modal, QWidget *owner)
{
    new OwnerOnTop(modal, owner);
}

bool OwnerOnTop::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && owner && owner->isVisible()
        && !owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        setOnTop(owner, true);
        lifted = true;
    } else if (event->type() == QEvent::Hide && lifted) {
        if (owner)
            setOnTop(owner, false);
        lifted = false;
    }
    return QObject::eventFilter(watched, event);
}

// QWidget::setWindowFlags() would hide the window and show it anew; the
// native window takes the change as it is.
void OwnerOnTop::setOnTop(QWidget *window, bool onTop)
{
    Qt::WindowFlags flags = window->windowFlags();
    window->overrideWindowFlags(flags.setFlag(Qt::WindowStaysOnTopHint, onTop));
    QWindow *handle = window->windowHandle();
    handle->setFlags(handle->flags().setFlag(Qt::WindowStaysOnTopHint, onTop));
}
