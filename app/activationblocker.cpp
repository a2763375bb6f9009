#include "activationblocker.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

ActivationBlocker::ActivationBlocker(QWindow *handle)
    : QObject(handle)
{
    handle->installEventFilter(this);
}

void ActivationBlocker::block(QWidget *window)
{
    // The attribute reaches the native window when it is created.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->winId();
    QWindow *handle = window->windowHandle();
    setAcceptsFocus(handle, false);
    new ActivationBlocker(handle);
}

bool ActivationBlocker::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = static_cast<QWindow *>(watched);
    const bool accepts = !handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
    if (event->type() == QEvent::MouseButtonPress && !accepts) {
        // The window manager has let the click pass without giving the
        // focus to a window that refused it: the window asks for it now.
        setAcceptsFocus(handle, true);
        handle->requestActivate();
    } else if (event->type() == QEvent::FocusOut && accepts && handle->isVisible()) {
        // The user went elsewhere; only another click brings the keyboard back.
        setAcceptsFocus(handle, false);
    }
    return QObject::eventFilter(watched, event);
}

void ActivationBlocker::setAcceptsFocus(QWindow *handle, bool accepts)
{
    handle->setFlags(handle->flags().setFlag(Qt::WindowDoesNotAcceptFocus, !accepts));
}
