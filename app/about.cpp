#include "about.h"

#include "messageboxes.h"

#include <QCloseEvent>
#include <QScreen>

About::About(QWidget *parent)
    // X11 window managers grant closing only when asked for it, and offer
    // minimise and maximise unless a function is asked for at all.
    : QWidget(parent,
        Qt::SubWindow | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    ui.setupUi(this);
    // Shown as soon as it is built: above the pop-ups if they stay on top.
    MessageBoxes::keepAbovePopups(this);

    // Centred on its screen; the screen's own offset is deliberately ignored.
    if (const QScreen *s = screen()) {
        const QRect area = s->geometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }

    // The translated texts carry placeholders, so links and names live in
    // AboutInfo only and never in a translation.
    ui.lbAbout->setText(ui.lbAbout->text().arg(AboutInfo::NagiosWebSite));
    ui.lbAutor->setText(ui.lbAutor->text().arg(AboutInfo::Author));
    ui.lbHomePage->setText(
        ui.lbHomePage->text().arg(AboutInfo::ProductWebPage, AboutInfo::ProductWebPageText));
    ui.lbVersion->setText(ui.lbVersion->text() + AboutInfo::Version);
    ui.lbDate->setText(ui.lbDate->text() + AboutInfo::ReleaseDate);
}

void About::closeEvent(QCloseEvent *event)
{
    deleteLater();
    event->accept();
}
