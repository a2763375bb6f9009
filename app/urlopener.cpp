#include "urlopener.h"

#include "messageboxes.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

bool UrlOpener::isWebLink(const QString &address)
{
    return address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
}

bool UrlOpener::openWebLink(const QString &address, QWidget *from)
{
    if (!isWebLink(address))
        return false;
    if (!QDesktopServices::openUrl(QUrl(address)))
        reportUnopened(address, from);
    return true;
}

// Without a browser the desktop refuses quietly; the user would see nothing
// happen. The address is shown as plain text, so it can be copied by hand.
void UrlOpener::reportUnopened(const QString &address, QWidget *from)
{
    QMessageBox box(QMessageBox::Warning, tr("Wardlet: warning"),
        tr("The address could not be opened:\n%1").arg(address), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    MessageBoxes::exec(box, from);
}
