#include "wardlet.h"

#include "wardletconstants.h"

#include <QCloseEvent>

Wardlet::Wardlet(QWidget *parent)
    : QWidget(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowMaximizeButtonHint)
{
    ui.setupUi(this);
}

Wardlet::~Wardlet()
{
    qDeleteAll(sessions);
    sessions.clear();
}

void Wardlet::closeEvent(QCloseEvent *event)
{
    hide();
    event->ignore();
}

void Wardlet::connectSignals() {}
