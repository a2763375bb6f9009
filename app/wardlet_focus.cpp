// Keyboard focus in the configuration window: one Tab cycle through the form.
#include "formtabstops.h"
#include "wardlet.h"

#include <QTabBar>
#include <QTabWidget>

namespace {

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// A control as Tab reaches it: a tab widget through its tab bar.
QWidget *tabTarget(QWidget *widget)
{
    while (widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

void collectTabTargets(QWidget *parent, QList<QWidget *> &order);

void visitTabTarget(QWidget *widget, QList<QWidget *> &order)
{
    if (takesTab(widget))
        order.append(widget);
    collectTabTargets(widget, order);
}

// Controls in the order the form creates them; a tab widget's bar comes
// before its pages, as it is created first.
void collectTabTargets(QWidget *parent, QList<QWidget *> &order)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(parent)) {
        visitTabTarget(tabs->tabBar(), order);
        for (int index = 0; index < tabs->count(); ++index)
            visitTabTarget(tabs->widget(index), order);
        return;
    }
    const QObjectList children = parent->children();
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow())
            visitTabTarget(widget, order);
    }
}

} // namespace

// Qt 6 moves a tab widget's whole page block when the form puts it in its
// chain after one of its own fields, which splits the chain into loops that
// never reach each other. The chain is linked again here, control by control:
// the form's order for the controls it lists, creation order for the rest.
void Wardlet::linkTabCycle()
{
    QList<QWidget *> order;
    collectTabTargets(this, order);
    QWidget *previous = nullptr;
    for (const char *name : FormTabStops) {
        QWidget *listed = findChild<QWidget *>(QLatin1String(name));
        if (!listed)
            continue;
        QWidget *target = tabTarget(listed);
        if (previous && target != previous) {
            order.removeOne(target);
            order.insert(order.indexOf(previous) + 1, target);
        }
        previous = target;
    }
    for (qsizetype index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order.at(index - 1), order.at(index));
}
