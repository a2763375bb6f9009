#include "informationwindow.h"

#include "messageboxes.h"
#include "urlopener.h"
#include "x11focusfilter.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QIcon>

namespace {

// The anchor's text and address come from the monitored server's page, so both
// are escaped before they reach the rich-text label.
QString objectAnchor(const NagiosObjectInfo &info)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(info.link.toHtmlEscaped(), info.name.toHtmlEscaped());
}

// Decoded once: a storm of pop-ups would otherwise read the same image for each.
const QIcon &popupIcon()
{
    static const QIcon icon(QStringLiteral(":/icons/icon16x16.png"));
    return icon;
}

} // namespace

QString InformationWindow::shownStatus(const NagiosObjectInfo &info)
{
    if (info.state != NagiosObjectInfo::RecoveredState)
        return info.statusText;
    return info.type == NagiosObjectInfo::HostObject ? QStringLiteral("Host UP") : QStringLiteral("Service UP");
}

InformationWindow::InformationWindow(QWidget *parent, const NagiosObjectInfo &info,
                                     const ProfileSettings &profile, const QPoint &pos)
    : QWidget(parent)
{
    // X11 window managers grant closing only when asked for it, and offer
    // minimise and maximise unless a function is asked for at all.
    // A change arrives whatever the user is doing: the pop-up never takes the
    // keyboard from the window in use. Asking not to be activated on showing
    // is not enough for every window manager, so it refuses the focus too;
    // clicks still reach it and its frame (link, close button, moving).
    Qt::WindowFlags flags = Qt::SubWindow | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus;
    if (profile.PopupsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating);

    ui.setupUi(this);
    setWindowIcon(popupIcon());

    ui.lbHostLink->setTextFormat(Qt::RichText);
    ui.lbHostLink->setText(objectAnchor(info));
    // The label would hand any scheme to the desktop; only web links are opened.
    ui.lbHostLink->setOpenExternalLinks(false);
    ui.lbHostLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(ui.lbHostLink, &QLabel::linkActivated, this,
        [this](const QString &link) { UrlOpener::openWebLink(link, this); });
    ui.lbStatus->setTextFormat(Qt::PlainText);
    ui.lbStatus->setText(shownStatus(info));
    ui.lbObjectName->setText(info.type == NagiosObjectInfo::HostObject ? tr(" Hostname:")
                                                                       : tr(" Name of service:"));
    ui.lbEventTime->setText(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss dd.MM.yyyy")));

    if (info.state == NagiosObjectInfo::RecoveredState)
        setStyleSheet(QStringLiteral("QWidget { background: LimeGreen ; font-size: 10pt; font-weight: bold }"));
    else
        setStyleSheet(QStringLiteral("QWidget { background: red ; font-size: 10pt; font-weight: bold; }"));
    ui.lbHostLink->setStyleSheet(QStringLiteral("QLabel { font-size: 12pt; font-weight: bold;}"));
    ui.cbAutoClose->setStyleSheet(QStringLiteral("QCheckBox { font-size: 8pt; font-weight: normal }"));

    if (profile.AutoClose) {
        autoCloseTimer.setSingleShot(true);
        autoCloseTimer.start(profile.AutoCloseTime * 60000);
        ui.cbAutoClose->setEnabled(true);
        ui.cbAutoClose->setChecked(true);
        connect(&autoCloseTimer, &QTimer::timeout, this, &QWidget::close);
        // Connected after the tick is set, so setting it does not stop the timer.
        connect(ui.cbAutoClose, &QCheckBox::toggled, this, &InformationWindow::processCbAutoClose);
    }

    setWindowTitle(tr("Wardlet: change of status"));
    setGeometry(pos.x(), pos.y(), 280, 121);
    ui.lbHostLink->setFocus(Qt::OtherFocusReason);
    winId();
    X11FocusFilter::keepOutOfWindowLists(windowHandle());
    show();
    MessageBoxes::keepWaitingWindowsAbove();
}

InformationWindow::~InformationWindow() = default;

void InformationWindow::closeEvent(QCloseEvent *event)
{
    deleteLater();
    event->accept();
}

void InformationWindow::processCbAutoClose(bool checked)
{
    autoCloseTimer.stop();
    ui.cbAutoClose->setEnabled(checked);
}
