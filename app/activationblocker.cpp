#include "activationblocker.h"

#include "x11focusfilter.h"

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
    handle->setFlags(handle->flags() | Qt::WindowDoesNotAcceptFocus);
    new ActivationBlocker(handle);
}

// The first exposure follows the mapping, and with it the request to activate.
bool ActivationBlocker::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = static_cast<QWindow *>(watched);
    if (event->type() == QEvent::Expose && handle->isExposed()) {
        X11FocusFilter::letWindowManagerFocus(handle);
        X11FocusFilter::hideModalityFromWindowManager(handle);
        if (!handle->transientParent())
            X11FocusFilter::makeTransientForProgram(handle);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}
