#include "objectsmenu.h"

#include <QAction>

ObjectsMenu::ObjectsMenu(QWidget *parent) : QMenu(parent) {}

ObjectsMenu::~ObjectsMenu()
{
    qDeleteAll(actions);
    actions.clear();
}

void ObjectsMenu::addItem(const QString &text, const QString &data, bool disabled)
{
    auto *action = new QAction(this);
    // Names come from a monitored server's page: a "&" there is part of the
    // name, not a mnemonic marker.
    QString shown = text;
    action->setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    action->setData(data);
    action->setEnabled(!disabled);
    actions.append(action);
    addAction(action);
}
