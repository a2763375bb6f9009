// Message boxes of the main widget and the windows it opens.
#include "messageboxes.h"
#include "wardlet.h"

#include <QMessageBox>

// Runs a box with only an Ok button through MessageBoxes::exec. The caller picks the text format;
// plain text is the default, so a name inside the text is shown as typed.
void Wardlet::showMessage(
    QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, Qt::TextFormat format)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(format);
    MessageBoxes::exec(box);
}

QMessageBox::StandardButton Wardlet::askQuestion(QWidget *parent, QMessageBox::Icon icon,
    const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    // The text is always plain here. The button index that MessageBoxes::exec returns is cast back
    // to a StandardButton for the caller.
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(MessageBoxes::exec(box));
}
