// Placeholders for slots whose concern has no source file yet. Each concern
// removes its slots from here when it lands.
#include "wardlet.h"

void Wardlet::trayFlashed() {}
void Wardlet::trayIconActivated(QSystemTrayIcon::ActivationReason) {}
void Wardlet::closeAllPopups() {}
void Wardlet::checkUpdates() {}
void Wardlet::checkUpdatesQuiet() {}
void Wardlet::checkUpdateFinished() {}
void Wardlet::newStatusData(const QList<NagiosObjectInfo> &) {}
void Wardlet::reciveInfoMessage(const QString &, ServerSession::InfoMessageType) {}
void Wardlet::hostsSrvcsMenuHandler(QAction *) {}
void Wardlet::trayMessageClicked() {}

// Operations of concerns not landed yet.
void Wardlet::updateTrayIcon() {}
void Wardlet::updateTrayToolTip() {}
void Wardlet::showTrayMessage(const QString &, const QString &, QSystemTrayIcon::MessageIcon) {}
void Wardlet::connectSession(ServerSession *) {}
void Wardlet::connectProfileSelector() {}
void Wardlet::disconnectProfileSelector() {}
