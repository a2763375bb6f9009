// Placeholders for slots whose concern has no source file yet. Each concern
// removes its slots from here when it lands.
#include "wardlet.h"

void Wardlet::showAndReadConfig(const QString &) {}
void Wardlet::useHttpsClicked(bool) {}
void Wardlet::useTrayMsgsClicked(bool) {}
void Wardlet::addHost() {}
void Wardlet::delHost() {}
void Wardlet::addService() {}
void Wardlet::delService() {}
void Wardlet::configSaveAndClose() {}
void Wardlet::trayFlashed() {}
void Wardlet::trayIconActivated(QSystemTrayIcon::ActivationReason) {}
void Wardlet::closeAllPopups() {}
void Wardlet::checkUpdates() {}
void Wardlet::checkUpdatesQuiet() {}
void Wardlet::checkUpdateFinished() {}
void Wardlet::serverProfileChanged(const QString &) {}
bool Wardlet::profileSave() { return false; }
void Wardlet::profileNew() {}
void Wardlet::profileSetDefault() {}
void Wardlet::profileDelete() {}
void Wardlet::profileRename() {}
void Wardlet::profileRenamed(const QString &) {}
void Wardlet::newProfileName(const QString &) {}
void Wardlet::onConfigModify() {}
void Wardlet::onConfigModify(const QString &) {}
void Wardlet::newStatusData(const QList<NagiosObjectInfo> &) {}
void Wardlet::reciveInfoMessage(const QString &, ServerSession::InfoMessageType) {}
void Wardlet::hostsSrvcsMenuHandler(QAction *) {}
void Wardlet::trayMessageClicked() {}

// Operations of concerns not landed yet.
void Wardlet::profileToForm(const QString &) {}
ProfileSettings Wardlet::profileFromForm() { return ProfileSettings {}; }
