#include "ownerontop.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

OwnerOnTop::OwnerOnTop(QWidget *owner)
    : QObject(owner)
{
}

// One per owner, so that it knows all of the owner's modal windows.
void OwnerOnTop::keepWhileShown(QWidget *modal, QWidget *owner)
{
    auto *keeper = owner->findChild<OwnerOnTop *>(QString(), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new OwnerOnTop(owner);
    modal->installEventFilter(keeper);
    // A window deleted while shown may send no Hide event to the filter.
    connect(modal, &QObject::destroyed, keeper, &OwnerOnTop::gone, Qt::UniqueConnection);
    if (modal->isVisible())
        keeper->shown(modal);
}

bool OwnerOnTop::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        shown(watched);
    else if (event->type() == QEvent::Hide)
        gone(watched);
    return QObject::eventFilter(watched, event);
}

void OwnerOnTop::shown(QObject *modal)
{
    shownModals.insert(modal);
    if (!lifted && owner()->isVisible() && !owner()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        setOnTop(owner(), true);
        lifted = true;
    }
}

void OwnerOnTop::gone(QObject *modal)
{
    shownModals.remove(modal);
    if (lifted && shownModals.isEmpty()) {
        setOnTop(owner(), false);
        lifted = false;
    }
}

QWidget *OwnerOnTop::owner() const
{
    return static_cast<QWidget *>(parent());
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
