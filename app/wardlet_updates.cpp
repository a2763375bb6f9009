// Announcing the result of update checks.
#include "about.h"
#include "httpupdater.h"
#include "messageboxes.h"
#include "urlopener.h"
#include "wardlet.h"
#include "wardletconstants.h"

#include <QLabel>
#include <QMessageBox>

namespace {
// 1.2.0.1, packed as the update checker packs the published version.
constexpr quint32 OwnVersion = 1u << 24 | 2u << 16 | 0u << 8 | 1u;
constexpr int UpdatePeriodMs = 86400000;
} // namespace

void Wardlet::checkUpdates()
{
    ui.actionCheckUpdates->setEnabled(false);
    quietUpdateCheck = false;
    updater->check();
}

void Wardlet::checkUpdatesQuiet()
{
    ui.actionCheckUpdates->setEnabled(false);
    quietUpdateCheck = true;
    updater->check();
}

void Wardlet::checkUpdateFinished()
{
    if (updater->error) {
        if (!quietUpdateCheck) {
            lastTrayMessageUrl.clear();
            showTrayMessage(ProductTitle,
                            tr("Can't get information about latest version: '") + updater->errorString
                                + QLatin1Char('\''),
                            QSystemTrayIcon::Warning);
        }
    } else if (quint32(updater->latestVersion) > OwnVersion) {
        showNewVersionBox();
    } else if (!quietUpdateCheck) {
        showMessage(this, QMessageBox::Information, ProductTitle,
            tr("You are using the latest stable version of the program."));
    }
    quietUpdateCheck = true;
    if (!disableAutoUpdate)
        armUpdateTimer();
    ui.actionCheckUpdates->setEnabled(true);
}

void Wardlet::startAutomaticUpdateCheck()
{
    ui.actionCheckUpdates->setEnabled(false);
    updater->check();
    armUpdateTimer();
}

void Wardlet::armUpdateTimer()
{
    updateTimer.setSingleShot(true);
    updateTimer.start(UpdatePeriodMs);
}

// The version and the address come from the version file: both are escaped
// before they go into rich text (the address as a single-quoted attribute),
// and the link is opened only when it is a web address.
void Wardlet::showNewVersionBox()
{
    const QString address = updater->downloadUrl.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
    const QString text = tr("<font>New version of programm is available: ")
                         + updater->latestVersionString.toHtmlEscaped() + tr("<br>Current version: ")
                         + AboutInfo::Version + tr("<br>Click <a href='") + address
                         + tr("'>here</a> for download.</font>");
    QMessageBox box(QMessageBox::Information, ProductTitle, text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::RichText);
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        label->setOpenExternalLinks(false);
        // The style lets only the mouse reach a box's links; Tab reaches this one too.
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::LinksAccessibleByKeyboard);
        // The version file ends its address with a line break: not part of the link.
        connect(label, &QLabel::linkActivated, &box,
            [&box](const QString &link) { UrlOpener::openWebLink(link.trimmed(), &box); });
    }
    // A quiet check runs on its own, at start-up or on the timer.
    if (quietUpdateCheck)
        MessageBoxes::execUnbidden(box);
    else
        MessageBoxes::exec(box);
}
