#include "renameprofile.h"

#include "messageboxes.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

RenameProfile::RenameProfile(QWidget *parent)
    : QWidget(parent)
{
    // The form connects rejected() to close() first, so Cancel closes the
    // window before the empty name goes out.
    ui.setupUi(this);
    connect(ui.bboxOkCancel, &QDialogButtonBox::accepted, this, &RenameProfile::acceptNewName);
    connect(ui.bboxOkCancel, &QDialogButtonBox::rejected, this, &RenameProfile::rejectNewName);
    connect(ui.edNewName, &QLineEdit::returnPressed, this, &RenameProfile::acceptNewName);
    // Escape cancels, as in any dialog.
    auto *escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, ui.bboxOkCancel->button(QDialogButtonBox::Cancel),
        &QAbstractButton::click);
}

RenameProfile::~RenameProfile() = default;

void RenameProfile::closeEvent(QCloseEvent *event)
{
    deleteLater();
    event->accept();
}

void RenameProfile::acceptNewName()
{
    const QString name = ui.edNewName->text();
    if (name.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Wardlet: configuration error"),
            tr("Profile name can't be empty."), QMessageBox::Ok);
        MessageBoxes::exec(box, this);
        ui.edNewName->setFocus();
        return;
    }
    // The receiver runs while this window is still open; a window it opens in
    // turn is shown before this one goes away.
    Q_EMIT emitNewName(name);
    close();
}

void RenameProfile::rejectNewName()
{
    Q_EMIT emitNewName(QString());
}
