#ifndef RENAMEPROFILE_H
#define RENAMEPROFILE_H

#include "ui_renameprofile.h"

#include <QString>
#include <QWidget>

class QCloseEvent;

// Small application-modal window that asks for a profile name. It answers only
// through emitNewName (an empty name means cancelled) and deletes itself when closed.
class RenameProfile : public QWidget
{
    Q_OBJECT

public:
    explicit RenameProfile(QWidget *parent = nullptr);
    ~RenameProfile() override;

Q_SIGNALS:
    void emitNewName(const QString &newName);

protected:
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void acceptNewName();
    void rejectNewName();

private:
    Ui_RenameProfileClass ui;
};

#endif // RENAMEPROFILE_H
