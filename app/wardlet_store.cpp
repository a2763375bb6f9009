// Writing the settings store: profiles, general settings and the default
// configuration. Every write goes through writeStore, which replaces the
// store only by a complete copy that reads back as meant.
#include "wardlet.h"

#include "passwordprotector.h"
#include "settingsfilewriter.h"
#include "wardletconstants.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <memory>

std::unique_ptr<QSettings> Wardlet::openStore()
{
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, OrganizationName, ApplicationName);
}

QString Wardlet::storeFileName()
{
    return openStore()->fileName();
}

bool Wardlet::writeStore(const SettingsFileWriter::Change &change)
{
    if (SettingsFileWriter::write(storeFileName(), change))
        return true;
    unstoredPasswords.clear();
    warnStoreNotSaved(storeFileName());
    return false;
}

int Wardlet::profileIndexIn(QSettings &settings, const QString &name)
{
    const int size = settings.beginReadArray(ServersArrayName);
    int found = -1;
    for (int i = 0; i < size && found < 0; ++i) {
        settings.setArrayIndex(i);
        if (settings.value(QStringLiteral("ProfileName")).toString() == name)
            found = i;
    }
    settings.endArray();
    return found;
}

int Wardlet::profileCount(QSettings &settings)
{
    const int size = settings.beginReadArray(ServersArrayName);
    settings.endArray();
    return size;
}

void Wardlet::warnStoreNotSaved(const QString &fileName)
{
    showMessage(this, QMessageBox::Warning, tr("Wardlet: warning"),
        tr("The settings file %1 cannot be written. The change was not saved.")
            .arg(QDir::toNativeSeparators(fileName)));
}

// Keeps the store beside itself before the default configuration is written,
// so the profiles in it can still be recovered: a store that cannot be parsed
// is moved aside, one whose profiles would no longer be read is copied. A
// linked store stays a link: the file it points to is kept, in its folder.
bool Wardlet::keepStoreAside(const QString &fileName, StoreTrouble trouble)
{
    const bool unreadable = trouble == StoreUnreadable;
    const QString target = SettingsFileWriter::targetOf(fileName);
    if (target.isEmpty())
        return false;
    const QString base = target + (unreadable ? QStringLiteral(".unreadable-") : QStringLiteral(".profiles-"))
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = base;
    for (int n = 1; QFile::exists(copy); ++n)
        copy = base + QLatin1Char('-') + QString::number(n);
    if (!(unreadable ? QFile::rename(target, copy) : SettingsFileWriter::copy(fileName, copy)))
        return false;
    const QString text = unreadable
        ? tr("The settings file could not be read, so the default configuration replaces it. "
             "The unreadable file is kept as:\n%1")
        : tr("The settings file holds server profiles but no general settings, so the default "
             "configuration is written into it and the profiles are no longer read. A copy with every "
             "profile is kept as:\n%1");
    showMessage(this, QMessageBox::Warning, tr("Wardlet: warning"), text.arg(copy));
    return true;
}

bool Wardlet::writeDefaultConfig()
{
    return SettingsFileWriter::write(storeFileName(), [](QSettings &settings) {
        settings.beginGroup(CommonSettingsName);
        settings.setValue(QStringLiteral("AvoidOverlappingMessages"), 1);
        settings.setValue(QStringLiteral("DisableLocalization"), false);
        settings.setValue(QStringLiteral("DisableAutoUpdate"), false);
        settings.setValue(QStringLiteral("NumMenuOnLMK"), 0);
        settings.endGroup();
        settings.beginWriteArray(ServersArrayName, 0);
        settings.endArray();
        return true;
    });
}

void Wardlet::writeProfile(QSettings &settings, const ProfileSettings &p, const QString &storedPassword)
{
    const auto put = [&settings](const char *key, const QVariant &value) {
        settings.setValue(QLatin1String(key), value);
    };
    put("ProfileName", p.ProfileName);
    put("ProfileEnabled", p.ProfileEnabled);
    put("ServerAddress", p.ServerAddress);
    put(p.UseHTTPS ? "HTTPSPort" : "HTTPPort", p.ServerPort);
    put("RequestPeriod", p.RequestPeriod);
    put("UseHTTPS", p.UseHTTPS);
    put("AutoClose", p.AutoClose);
    put("AutoCloseTime", p.AutoCloseTime);
    put("UseUserDefExecDir", p.UseUserDefExecDir);
    put("UserDefNagiosExecDir", p.UserDefNagiosExecDir);
    put("UseUserDefHostsRequest", p.UseUserDefHostsRequest);
    put("UserDefHostsRequest", p.UserDefHostsRequest);
    put("UseUserDefSrvcsRequest", p.UseUserDefSrvcsRequest);
    put("UserDefServicesRequest", p.UserDefServicesRequest);
    put("UseHTTPAuth", p.UseHTTPAuth);
    put("Login", p.Login);
    put("Password", passwordToStore(p, storedPassword));
    put("AllExceptSpecifedHosts", p.AllExceptSpecifedHosts);
    put("OnlyListedHosts", p.OnlyListedHosts);
    put("HostsList", p.HostsList);
    put("UseFilterRegExpHosts", p.UseFilterRegExpHosts);
    put("AllExceptSpecifedSrvcs", p.AllExceptSpecifedSrvcs);
    put("OnlyListedSrvcs", p.OnlyListedSrvcs);
    put("ServicesList", p.ServicesList);
    put("UseFilterRegExpSrvcs", p.UseFilterRegExpSrvcs);
    put("UseBasicRegExpConfig", p.UseBasicRegExpConfig);
    put("UseHostDownStat", p.UseHostDownStat);
    put("UseHostUnreachStat", p.UseHostUnreachStat);
    put("UseSrvCritStat", p.UseSrvCritStat);
    put("UseSrvWarnStat", p.UseSrvWarnStat);
    put("UseSrvUnknStat", p.UseSrvUnknStat);
    put("UseUserDefHostsRegExp", p.UseUserDefHostsRegExp);
    put("UserDefHostsRegExp", p.UserDefHostsRegExp);
    put("HostStatRxPos", p.HostStatRxPos);
    put("HostLinkRxPos", p.HostLinkRxPos);
    put("HostNameRxPos", p.HostNameRxPos);
    put("UseUserDefSrvcsRegExp", p.UseUserDefSrvcsRegExp);
    put("UserDefSrvcsRegExp", p.UserDefSrvcsRegExp);
    put("SrvStatRxPos", p.SrvStatRxPos);
    put("SrvLinkRxPos", p.SrvLinkRxPos);
    put("SrvNameRxPos", p.SrvNameRxPos);
    put("EnableHostsMonitoring", p.EnableHostsMonitoring);
    put("ShowHostsMessages", p.ShowHostsMessages);
    put("EnableSrvcsMonitoring", p.EnableSrvcsMonitoring);
    put("ShowSrvcsMessages", p.ShowSrvcsMessages);
    put("PopupsStayOnTop", p.PopupsStayOnTop);
    put("UseTrayMessages", p.UseTrayMessages);
    put("OpenUrlFromTray", p.OpenUrlFromTray);
    put("DisableSounds", p.DisableSounds);
    put("FlashesInTray", p.FlashesInTray);
    put("DenySSLCert", p.DenySSLCert);
}

// The record's password protected. Without one (a stored value that could not
// be read leaves the record empty), or when it cannot be protected, the value
// stored before stays: a write never loses a password.
QString Wardlet::passwordToStore(const ProfileSettings &p, const QString &storedPassword)
{
    if (p.Password.isEmpty())
        return storedPassword;
    PasswordProtector::Problem problem = PasswordProtector::NoProblem;
    const QString protectedPassword = PasswordProtector().protect(p.Password, &problem);
    if (!protectedPassword.isEmpty())
        return protectedPassword;
    unstoredPasswords.append({ p.ProfileName, problem });
    return storedPassword;
}

bool Wardlet::saveProfiles(const QString &name)
{
    ServerSession *session = findSessionByName(name);
    if (!session)
        return true;
    const ProfileSettings profile = profileFromForm();
    // A password in use that the form no longer holds was cleared by the user;
    // one that never came into use (it could not be read) stays stored.
    const bool cleared = profile.Password.isEmpty() && !session->settings.Password.isEmpty();
    const bool written = writeStore([&](QSettings &settings) {
        // An entry another instance removed meanwhile comes back: what the
        // user sees is what is stored.
        const int size = profileCount(settings);
        const int found = profileIndexIn(settings, name);
        const int index = found < 0 ? size : found;
        settings.beginWriteArray(ServersArrayName);
        settings.setArrayIndex(index);
        // Keys an entry left behind at that index (another server's password
        // among them) would stay with the profile: they go first.
        if (found < 0)
            settings.remove(QString());
        writeProfile(
            settings, profile, cleared ? QString() : settings.value(QStringLiteral("Password")).toString());
        settings.setArrayIndex(qMax(index, size - 1)); // keeps the stored size
        settings.endArray();
        return true;
    });
    if (!written)
        return false;
    // The store holds the profile before its session restarts with it.
    session->setSettings(profile);
    reportUnstoredPasswords();
    return true;
}

// The other entries keep every key and value they hold, renumbered.
bool Wardlet::removeStoredProfile(int index, const QString &name)
{
    return writeStore([&](QSettings &settings) {
        QList<QVariantMap> entries;
        const int size = settings.beginReadArray(ServersArrayName);
        for (int i = 0; i < size; ++i) {
            settings.setArrayIndex(i);
            QVariantMap entry;
            const QStringList keys = settings.allKeys();
            for (const QString &key : keys)
                entry.insert(key, settings.value(key));
            entries.append(entry);
        }
        settings.endArray();
        // The session's own entry, as long as the store and the sessions are
        // in step; else the first of that name. Sessions stand for the
        // entries that hold keys.
        int own = -1;
        for (int i = 0, held = 0; i < entries.size() && own < 0; ++i) {
            if (!entries[i].isEmpty() && held++ == index)
                own = i;
        }
        const bool inStep = entries.value(own).value(QStringLiteral("ProfileName")).toString() == name;
        const int removed = inStep ? own : profileIndexIn(settings, name);
        if (removed < 0)
            return false;
        entries.removeAt(removed);
        settings.remove(ServersArrayName);
        settings.beginWriteArray(ServersArrayName, int(entries.size()));
        for (int i = 0; i < entries.size(); ++i) {
            settings.setArrayIndex(i);
            for (auto it = entries[i].cbegin(); it != entries[i].cend(); ++it)
                settings.setValue(it.key(), it.value());
        }
        settings.endArray();
        return true;
    });
}

bool Wardlet::saveCommonSettings()
{
    const bool avoidOverlap = ui.cbAvoidOverlapMsgs->isChecked();
    const bool localizationOff = ui.cbDisableLocalization->isChecked();
    const bool localizationChanged = localizationOff != disableLocalization;
    const bool autoUpdateOff = ui.cbDisableAutoUpdate->isChecked();
    const int menu = ui.rbHostOnLMK->isChecked() ? HostOnLMK
        : ui.rbSrvcsOnLMK->isChecked()           ? SrvcsOnLMK
                                                 : HostsAndSrvcsOnLMK;
    const bool written = writeStore([&](QSettings &settings) {
        settings.beginGroup(CommonSettingsName);
        settings.setValue(QStringLiteral("AvoidOverlappingMessages"), avoidOverlap);
        if (localizationChanged)
            settings.setValue(QStringLiteral("DisableLocalization"), localizationOff);
        settings.setValue(QStringLiteral("DisableAutoUpdate"), autoUpdateOff);
        settings.setValue(QStringLiteral("NumMenuOnLMK"), menu);
        settings.endGroup();
        return true;
    });
    // Refused, the program goes on with what the store holds.
    if (!written)
        return false;

    avoidOverlappingMessages = avoidOverlap;
    numMenuOnLmk = menu;
    if (localizationChanged) {
        disableLocalization = localizationOff;
        loadTranslations(!localizationOff);
        retranslateKeepingEdits();
    }
    if (autoUpdateOff != disableAutoUpdate) {
        disableAutoUpdate = autoUpdateOff;
        if (autoUpdateOff)
            updateTimer.stop();
        else
            startAutomaticUpdateCheck();
    }
    return true;
}
