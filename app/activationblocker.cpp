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
    auto *blocker = new ActivationBlocker(handle);
    blocker->onTop = handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    Qt::WindowFlags flags = handle->flags() | Qt::WindowDoesNotAcceptFocus;
    handle->setFlags(flags.setFlag(Qt::WindowStaysOnTopHint, false));
}

// The first exposure follows the mapping, and with it the request to activate.
bool ActivationBlocker::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = static_cast<QWindow *>(watched);
    if (event->type() == QEvent::Expose && handle->isExposed()) {
        // Qt asks the window manager for the state now; as it writes the input
        // hint anew, the window manager is let focus the window after.
        if (onTop)
            handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
        X11FocusFilter::letWindowManagerFocus(handle);
        X11FocusFilter::hideModalityFromWindowManager(handle);
        if (!handle->transientParent())
            X11FocusFilter::makeTransientForProgram(handle);
        // Not activated, it asks for the user's attention instead, as window
        // managers mark a window they keep from the keyboard (icewm's Alt+Tab
        // then offers it before pop-ups that came later); Qt ends that once
        // the window is active.
        handle->alert(0);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}
