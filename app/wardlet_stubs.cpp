// Placeholders for slots whose concern has no source file yet. Each concern
// removes its slots from here when it lands.
#include "wardlet.h"

bool Wardlet::isSavingConfigOk() { return false; }
void Wardlet::trayFlashed() {}
void Wardlet::trayIconActivated(QSystemTrayIcon::ActivationReason) {}
void Wardlet::closeAllPopups() {}
void Wardlet::showAbout() {}
void Wardlet::checkUpdates() {}
void Wardlet::checkUpdatesQuiet() {}
void Wardlet::checkUpdateFinished() {}
void Wardlet::newStatusData(const QList<NagiosObjectInfo> &) {}
void Wardlet::reciveInfoMessage(const QString &, ServerSession::InfoMessageType) {}
void Wardlet::hostsSrvcsMenuHandler(QAction *) {}
void Wardlet::trayMessageClicked() {}
