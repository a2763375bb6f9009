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

// Operations of concerns not landed yet.
void Wardlet::profileToForm(const QString &) {}
ProfileSettings Wardlet::profileFromForm() { return ProfileSettings {}; }
void Wardlet::createProfileActionsMenu() {}
void Wardlet::connectModifySignals(QWidget *) {}
