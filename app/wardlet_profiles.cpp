// Profile management: saving, creating, renaming, resetting and deleting server
// profiles, and switching the profile shown in the configuration window. The
// store's profile array, the sessions and the form are kept in step here.
#include "messageboxes.h"
#include "renameprofile.h"
#include "wardlet.h"
#include "wardletconstants.h"

#include <QMessageBox>
#include <QSettings>

bool Wardlet::profileSave()
{
    if (!isSavingConfigOk())
        return false;
    if (!configModified)
        return true;

    // Refused by the store: the edits stay in the form, still to be saved.
    if (!saveProfiles(currentProfileName))
        return false;
    configModified = false;

    if (ServerSession::activeSessions <= 0) {
        lastTrayMessageUrl.clear();
        updateTrayToolTip();
        showTrayMessage(tr("Wardlet: error"), tr("Active profiles is not found."), QSystemTrayIcon::Critical);
        // Whatever the profiles' sound switches say.
        playSound(TroubleSound);
    }
    updateTrayIcon();
    updateTrayToolTip();
    return true;
}

QMessageBox::StandardButton Wardlet::askToSaveChangedProfile()
{
    if (!configModified || sessions.isEmpty())
        return QMessageBox::NoButton;
    return askQuestion(this, QMessageBox::Information, tr("Wardlet: configuration changed"),
        tr("Configuration of profile '%1' was changed. Save changes?").arg(currentProfileName),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
}

RenameProfile *Wardlet::openRenameWindow(const QString &title)
{
    auto *window = new RenameProfile();
    window->setWindowTitle(title);
    // Modal: above the pop-ups, even those that come later, and above the
    // configuration window, which may stay on top. Before placing it: a
    // change of the flags may move the window.
    MessageBoxes::keepModalAbove(window, this);
    // Centred over the configuration window, keeping its own size.
    const QRect area = geometry();
    window->move(area.x() + area.width() / 2 - window->width() / 2,
        area.y() + area.height() / 2 - window->height() / 2);
    return window;
}

void Wardlet::profileNew()
{
    if (askToSaveChangedProfile() == QMessageBox::Yes && !profileSave())
        return;

    RenameProfile *window = openRenameWindow(tr("Enter new profile name"));
    connect(window, &RenameProfile::emitNewName, this, &Wardlet::newProfileName);
    window->show();

    updateTrayToolTip();
    updateTrayIcon();
}

void Wardlet::warnDuplicateProfileName(const QString &name)
{
    showMessage(this, QMessageBox::Warning, tr("Wardlet: configuration error"),
        tr("Profile name '%1' is already exist.\nPlease enter another name.").arg(name));
}

void Wardlet::newProfileName(const QString &newName)
{
    if (newName.isEmpty())
        return;
    bool duplicate = false;
    ProfileSettings profile;
    const bool written = writeStore([&](QSettings &settings) {
        duplicate = profileIndexIn(settings, newName) != -1;
        if (duplicate)
            return false;
        // Only the name is stored now; the rest waits for the profile to be
        // saved. Keys an earlier entry left at this index would be read back
        // as the new profile's settings: they go first.
        const int index = profileCount(settings);
        settings.beginWriteArray(ServersArrayName);
        settings.setArrayIndex(index);
        settings.remove(QString());
        settings.setValue(QStringLiteral("ProfileName"), newName);
        // Without an address it fails the check silently, so the session stays idle.
        profile = readProfile(settings, false);
        settings.endArray();
        return true;
    });
    if (!written)
        return;
    if (duplicate) {
        warnDuplicateProfileName(newName);
        profileNew();
        return;
    }

    disconnectProfileSelector();
    ui.cboxProfileName->addItem(newName);
    ui.cboxProfileName->setCurrentIndex(ui.cboxProfileName->count() - 1);
    connectProfileSelector();
    ui.edServerAddress->clear();
    resetProfileForm(false);
    currentProfileName = newName;

    auto *session = new ServerSession(profile, false);
    sessions.append(session);

    configModified = true;
    if (!ui.tabConfig->isEnabled())
        setProfileControlsDisabled(false);

    connectSession(session);

    ui.edServerAddress->setFocus();
    updateTrayToolTip();
    updateTrayIcon();
}

void Wardlet::profileRename()
{
    if (ui.cboxProfileName->currentText().isEmpty())
        return;
    RenameProfile *window
        = openRenameWindow(tr("Enter new name for profile '") + currentProfileName + QLatin1Char('\''));
    connect(window, &RenameProfile::emitNewName, this, &Wardlet::profileRenamed);
    window->show();
}

void Wardlet::profileRenamed(const QString &newName)
{
    if (newName.isEmpty())
        return;
    enum { Renamed, Duplicate, NotFound } outcome = Renamed;
    const bool written = writeStore([&](QSettings &settings) {
        const int index = profileIndexIn(settings, currentProfileName);
        outcome = profileIndexIn(settings, newName) != -1 ? Duplicate : index == -1 ? NotFound : Renamed;
        if (outcome != Renamed)
            return false;
        const int size = profileCount(settings);
        settings.beginWriteArray(ServersArrayName);
        settings.setArrayIndex(index);
        settings.setValue(QStringLiteral("ProfileName"), newName);
        // Visiting the last index keeps the array's size as it was.
        settings.setArrayIndex(size - 1);
        settings.endArray();
        return true;
    });
    if (!written)
        return;
    if (outcome == Duplicate) {
        warnDuplicateProfileName(newName);
        profileRename();
        return;
    }
    if (outcome == NotFound) {
        showMessage(this, QMessageBox::Critical, tr("Wardlet: configuration error"),
            tr("Can't find profile with name '%1' in configuration.").arg(currentProfileName));
        return;
    }

    for (ServerSession *session : std::as_const(sessions)) {
        if (session->settings.ProfileName == currentProfileName)
            session->settings.ProfileName = newName;
    }
    currentProfileName = newName;
    ui.cboxProfileName->setItemText(ui.cboxProfileName->currentIndex(), newName);
}

void Wardlet::profileSetDefault()
{
    if (ui.cboxProfileName->currentText().isEmpty())
        return;
    const QMessageBox::StandardButton answer = askQuestion(this, QMessageBox::Warning,
        tr("Wardlet: changing configuration"),
        tr("This action will set default configuration for profile '%1'. Confirm?").arg(currentProfileName),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    resetProfileForm(false);
    configModified = true;
    updateTrayToolTip();
    updateTrayIcon();
}

void Wardlet::profileDelete()
{
    if (ui.cboxProfileName->currentText().isEmpty())
        return;
    const QMessageBox::StandardButton answer = askQuestion(this, QMessageBox::Warning, tr("Wardlet: warning"),
        tr("Really delete profile '%1'? This operation can't be undone.").arg(currentProfileName),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    // While the store refuses it, the profile stays, in the store as here.
    ServerSession *session = findSessionByName(currentProfileName);
    const qsizetype index = sessions.indexOf(session);
    if (!removeStoredProfile(int(index), currentProfileName))
        return;
    configModified = false;
    if (session) {
        sessions.removeAt(index);
        if (session->active)
            session->stop();
        delete session;
    }

    // With the flag clear, each change of the selection just loads that profile.
    ui.cboxProfileName->clear();
    for (const ServerSession *session : std::as_const(sessions))
        ui.cboxProfileName->addItem(session->settings.ProfileName);
    currentProfileName = ui.cboxProfileName->currentText();

    if (sessions.isEmpty()) {
        resetProfileForm(true);
        configModified = false;
        showMessage(this, QMessageBox::Warning, tr("Wardlet"),
            tr("No profiles of Nagios servers found. Please add a profile."));
        setProfileControlsDisabled(true);
        ui.tabConfig->setCurrentIndex(0);
        profileNew();
    } else {
        profileToForm(QString());
    }
    updateTrayToolTip();
    updateTrayIcon();
}

void Wardlet::serverProfileChanged(const QString &profileName)
{
    if (askToSaveChangedProfile() == QMessageBox::Yes && !profileSave()) {
        // Stay on the edited profile; the check has shown what to correct.
        disconnectProfileSelector();
        ui.cboxProfileName->setCurrentIndex(ui.cboxProfileName->findText(currentProfileName));
        connectProfileSelector();
        return;
    }
    profileToForm(profileName);
    configModified = false;
}
