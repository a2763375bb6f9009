// Writing the settings store: profiles, general settings and the default
// configuration, each write checked, and the store kept aside before the
// default configuration replaces what it holds.
#include "wardlet.h"

#include "passwordprotector.h"
#include "wardletconstants.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSettings>

#include <memory>

namespace {

// The "Password" of every entry by profile name (the first entry of a name
// wins), taken before the array is written anew.
QHash<QString, QString> storedPasswordsByName(QSettings &settings)
{
    QHash<QString, QString> passwords;
    const int size = settings.beginReadArray(ServersArrayName);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        const QString name = settings.value(QStringLiteral("ProfileName")).toString();
        if (!passwords.contains(name))
            passwords.insert(name, settings.value(QStringLiteral("Password")).toString());
    }
    settings.endArray();
    return passwords;
}

} // namespace

std::unique_ptr<QSettings> Wardlet::openStore()
{
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, OrganizationName, ApplicationName);
}

QString Wardlet::storeFileName()
{
    return openStore()->fileName();
}

bool Wardlet::storeWritable(QSettings &settings)
{
    // Checked before anything is set: a change the store refuses would stay
    // pending in the settings object and reach the file with a later write.
    if (settings.isWritable())
        return true;
    warnStoreNotSaved(settings.fileName());
    return false;
}

bool Wardlet::storeWritten(QSettings &settings)
{
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    unstoredPasswords.clear();
    warnStoreNotSaved(settings.fileName());
    return false;
}

void Wardlet::warnStoreNotSaved(const QString &fileName)
{
    showMessage(this, QMessageBox::Warning, tr("Wardlet: warning"),
        tr("The settings file %1 cannot be written. The change was not saved.")
            .arg(QDir::toNativeSeparators(fileName)));
}

// Keeps the store beside itself before the default configuration is written,
// so the profiles in it can still be recovered: a store that cannot be parsed
// is moved aside, one whose profiles would no longer be read is copied.
bool Wardlet::keepStoreAside(const QString &fileName, StoreTrouble trouble)
{
    const bool unreadable = trouble == StoreUnreadable;
    const QString base = fileName
        + (unreadable ? QStringLiteral(".unreadable-") : QStringLiteral(".profiles-"))
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = base;
    for (int n = 1; QFile::exists(copy); ++n)
        copy = base + QLatin1Char('-') + QString::number(n);
    if (!(unreadable ? QFile::rename(fileName, copy) : QFile::copy(fileName, copy)))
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
    std::unique_ptr<QSettings> settings = openStore();
    if (!settings->isWritable())
        return false;
    settings->beginGroup(CommonSettingsName);
    settings->setValue(QStringLiteral("AvoidOverlappingMessages"), 1);
    settings->setValue(QStringLiteral("DisableLocalization"), false);
    settings->setValue(QStringLiteral("DisableAutoUpdate"), false);
    settings->setValue(QStringLiteral("NumMenuOnLMK"), 0);
    settings->endGroup();
    settings->beginWriteArray(ServersArrayName, 0);
    settings->endArray();
    settings->sync();
    return settings->status() == QSettings::NoError;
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

bool Wardlet::saveProfiles(const QString &name, bool all)
{
    std::unique_ptr<QSettings> settings = openStore();
    if (all) {
        if (!storeWritable(*settings))
            return false;
        const QHash<QString, QString> passwords = storedPasswordsByName(*settings);
        settings->beginWriteArray(ServersArrayName);
        settings->remove(QString());
        settings->endArray();
        settings->beginWriteArray(ServersArrayName);
        for (int i = 0; i < sessions.size(); ++i) {
            settings->setArrayIndex(i);
            const ProfileSettings &profile = sessions.at(i)->settings;
            writeProfile(*settings, profile, passwords.value(profile.ProfileName));
        }
        settings->endArray();
        if (!storeWritten(*settings))
            return false;
        reportUnstoredPasswords();
        return true;
    }

    ServerSession *session = nullptr;
    for (ServerSession *candidate : std::as_const(sessions)) {
        if (candidate->settings.ProfileName == name) {
            session = candidate;
            break;
        }
    }
    if (!session)
        return true;
    // Asked first: a store that cannot be written may not be readable either,
    // and would then seem to lack the entry.
    if (!storeWritable(*settings))
        return false;
    const int size = settings->beginReadArray(ServersArrayName);
    settings->endArray();
    const int index = findProfileIndex(name);
    if (index < 0)
        return true;

    const ProfileSettings profile = profileFromForm();
    // A password in use that the form no longer holds was cleared by the user;
    // one that never came into use (it could not be read) stays stored.
    const bool cleared = profile.Password.isEmpty() && !session->settings.Password.isEmpty();
    settings->beginWriteArray(ServersArrayName);
    settings->setArrayIndex(index);
    writeProfile(
        *settings, profile, cleared ? QString() : settings->value(QStringLiteral("Password")).toString());
    settings->setArrayIndex(size - 1); // keeps the stored size
    settings->endArray();
    // The store holds the profile before its session restarts with it.
    if (!storeWritten(*settings))
        return false;
    session->setSettings(profile);
    reportUnstoredPasswords();
    return true;
}

bool Wardlet::saveCommonSettings()
{
    std::unique_ptr<QSettings> settings = openStore();
    if (!storeWritable(*settings))
        return false;
    settings->beginGroup(CommonSettingsName);

    avoidOverlappingMessages = ui.cbAvoidOverlapMsgs->isChecked();
    settings->setValue(QStringLiteral("AvoidOverlappingMessages"), avoidOverlappingMessages);

    const bool localizationOff = ui.cbDisableLocalization->isChecked();
    if (localizationOff != disableLocalization) {
        disableLocalization = localizationOff;
        loadTranslations(!localizationOff);
        retranslateKeepingEdits();
        settings->setValue(QStringLiteral("DisableLocalization"), localizationOff);
    }

    const bool autoUpdateOff = ui.cbDisableAutoUpdate->isChecked();
    settings->setValue(QStringLiteral("DisableAutoUpdate"), autoUpdateOff);
    if (autoUpdateOff != disableAutoUpdate) {
        disableAutoUpdate = autoUpdateOff;
        if (autoUpdateOff) {
            updateTimer.stop();
        } else {
            startAutomaticUpdateCheck();
        }
    }

    numMenuOnLmk = ui.rbHostOnLMK->isChecked() ? HostOnLMK
        : ui.rbSrvcsOnLMK->isChecked()         ? SrvcsOnLMK
                                               : HostsAndSrvcsOnLMK;
    settings->setValue(QStringLiteral("NumMenuOnLMK"), numMenuOnLmk);
    settings->endGroup();
    return storeWritten(*settings);
}
