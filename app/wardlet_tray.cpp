// Tray icon, its tooltip and menu, and the answers to the sessions' messages.
#include "messageboxes.h"
#include "notificationtext.h"
#include "urlopener.h"
#include "wardlet.h"
#include "wardletconstants.h"

#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QMessageBox>

namespace {
// The balloon's timeout, in milliseconds (ten seconds), passed to QSystemTrayIcon::showMessage.
constexpr int BalloonMs = 10000;
}

void Wardlet::createTrayIcon()
{
    trayMenu.addAction(ui.actionConfig);
    trayMenu.addSeparator();
    trayMenu.addAction(ui.actionCheckUpdates);
    trayMenu.addAction(ui.actionAbout);
    trayMenu.addSeparator();
    trayMenu.addAction(ui.actionCloseAll);
    trayMenu.addSeparator();
    trayMenu.addAction(ui.actionQuit);

    // Disabled so that, wherever these actions are shown, they can only be read, not triggered.
    ui.actionEmpty->setEnabled(false);
    ui.actionUnmonitored->setEnabled(false);

    trayIcon.setIcon(QIcon(IconNormal));
    trayIcon.setToolTip(ProductTitle);
    trayIcon.setVisible(true);
    trayIcon.setContextMenu(&trayMenu);
    // Only the activation signal is routed here; the context menu is opened by Qt through
    // setContextMenu.
    connect(&trayIcon, &QSystemTrayIcon::activated, this, &Wardlet::trayIconActivated);
}

void Wardlet::updateTrayIcon()
{
    const int active = ServerSession::activeSessions;
    const int erroneous = ServerSession::erroneousSessions;
    // With 3 active sessions, 0 erroneous gives the normal icon, 3 gives the problem icon and 1
    // gives the server-problem icon. With no active session, the problem icon is shown whatever
    // the error count.
    if (active == 0)
        trayIcon.setIcon(QIcon(IconProblem));
    else if (erroneous == 0)
        trayIcon.setIcon(QIcon(IconNormal));
    else if (erroneous == active)
        trayIcon.setIcon(QIcon(IconProblem));
    else
        trayIcon.setIcon(QIcon(IconServerProblem));
}

void Wardlet::updateTrayToolTip()
{
    QString tip = ProductTitle;
    if (ServerSession::activeSessions != 0) {
        int hosts = 0;
        int services = 0;
        // Totals are summed over every session in the list, and only while some session is active;
        // std::as_const keeps the Qt container from detaching.
        for (const ServerSession *session : std::as_const(sessions)) {
            hosts += session->downHostsCount();
            services += session->problemServicesCount();
        }
        tip += tr("\nActive profiles: ") + QString::number(ServerSession::activeSessions);
        tip += tr("\nHosts down count: ") + QString::number(hosts);
        tip += tr("\nProblem services: ") + QString::number(services);
        tip += tr("\nLast update: ")
               + QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss dd.MM.yyyy"));
    } else {
        tip += tr("\nNo active profiles found.");
    }
    trayIcon.setToolTip(tip);
}

void Wardlet::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger) {
        // A left click picks the objects menu from numMenuOnLmk; any value other than the two
        // tested shows services only.
        if (numMenuOnLmk == HostsAndSrvcsOnLMK)
            showObjectsMenu(AllObjects);
        else if (numMenuOnLmk == HostOnLMK)
            showObjectsMenu(HostsOnly);
        else
            showObjectsMenu(ServicesOnly);
    } else if (reason == QSystemTrayIcon::MiddleClick) {
        // A middle click shows the half that the left click leaves out. When both halves are on
        // the left click, the middle click does nothing.
        if (numMenuOnLmk == SrvcsOnLMK)
            showObjectsMenu(HostsOnly);
        else if (numMenuOnLmk == HostOnLMK)
            showObjectsMenu(ServicesOnly);
    }
}

// A message waits behind the lists of changes that arrived before it, of any
// session, so the user sees everything in the order it happened.
void Wardlet::reciveInfoMessage(const QString &errorDescr, ServerSession::InfoMessageType msgType)
{
    // The sending session is taken from sender(); the cast yields null when the signal did not
    // come from a ServerSession.
    const SessionMessage message { errorDescr, msgType, qobject_cast<ServerSession *>(sender()) };
    // With nothing queued, the message is shown at once. Otherwise it is queued as an entry that
    // carries only the message.
    if (pendingChanges.empty()) {
        showSessionMessage(message);
        return;
    }
    PendingChanges waiting;
    waiting.message = message;
    pendingChanges.push_back(std::move(waiting));
}

void Wardlet::showSessionMessage(const SessionMessage &message)
{
    // Cleared so that clicking this balloon cannot open a link left over from an earlier one.
    lastTrayMessageUrl.clear();
    updateTrayIcon();
    // Information shows only a balloon. Error also refreshes the tooltip and plays a sound.
    // Critical refreshes the tooltip and plays the sound, then asks through a modal box instead of
    // a balloon.
    switch (message.type) {
    case ServerSession::InfoMessage:
        showTrayMessage(tr("Wardlet: information"), message.text, QSystemTrayIcon::Information);
        break;
    case ServerSession::ErrorMessage:
        updateTrayToolTip();
        showTrayMessage(tr("Wardlet: error"), message.text, QSystemTrayIcon::Critical);
        playSound(TroubleSound);
        break;
    case ServerSession::CriticalErrorMessage:
        updateTrayToolTip();
        playSound(TroubleSound);
        askAfterCriticalError(message.session, message.text);
        break;
    }
}

// The box runs a nested event loop, during which the session may go.
void Wardlet::askAfterCriticalError(const QPointer<ServerSession> &session, const QString &errorDescr)
{
    const QString text = errorDescr
                         + tr("\n\"Yes\" - terminate programm's execution.\n\"No\" - continue programm's "
                              "execution without changing configuration.\n\"Cancel\" - open settings.");
    QMessageBox box(QMessageBox::Critical, tr("Wardlet: error"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // Plain text, so markup in the server's error description is shown as written.
    box.setTextFormat(Qt::PlainText);
    // Enter and Escape both give Cancel, which opens the settings.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    // A poll brings it, whatever the user is doing meanwhile.
    const int answer = MessageBoxes::execUnbidden(box);
    // Still on screen, it was never answered: Exit ended its loop.
    if (box.isVisible())
        return;
    // Yes ends the program. No restarts the session only if it still exists and its profile is
    // still enabled and valid. Cancel opens the settings of that session's profile, if the session
    // still exists.
    if (answer == QMessageBox::Yes) {
        endProgram();
    } else if (answer == QMessageBox::No) {
        // The profile may have been disabled or changed since the failure (the
        // message can wait its turn): the session goes on only as it now says.
        if (session && session->settings.ProfileEnabled && session->settings.IsValid)
            session->start();
    } else if (session) {
        showAndReadConfig(session->settings.ProfileName);
    }
}

void Wardlet::trayMessageClicked()
{
    if (!lastTrayMessageUrl.isEmpty())
        UrlOpener::openWebLink(lastTrayMessageUrl);
}

void Wardlet::showTrayMessage(const QString &title, const QString &text, QSystemTrayIcon::MessageIcon icon)
{
    // The title, text and icon are stored as given; only the balloon receives the plain-text
    // forms.
    lastTrayMessage = {title, text, icon};
    trayIcon.showMessage(NotificationText::plain(title), NotificationText::plain(text), icon, BalloonMs);
}
