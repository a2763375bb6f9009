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
bool Wardlet::isSavingConfigOk() { return false; }
void Wardlet::configSaveAndClose() {}
void Wardlet::showAbout() {}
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
