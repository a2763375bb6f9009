#ifndef OBJECTSMENU_H
#define OBJECTSMENU_H

#include <QList>
#include <QMenu>

class QAction;

// Pop-up menu of the current problems, built afresh for every tray click.
// It owns the entries it creates; each entry carries an address (or nothing)
// as its data.
class ObjectsMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ObjectsMenu(QWidget *parent = nullptr);
    ~ObjectsMenu() override;

    void addItem(const QString &text, const QString &data, bool disabled);

private:
    QList<QAction *> actions;
};

#endif // OBJECTSMENU_H
