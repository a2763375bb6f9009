// The settings store: the general settings, the profile array and the older
// single-profile layout, read and written through a fresh QSettings each time.
#include "wardlet.h"

#include "httpupdater.h"
#include "passwordprotector.h"
#include "wardletconstants.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>

#include <memory>

namespace {

QSettings *openStore()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, OrganizationName, ApplicationName);
}

// Runs of equal neighbours shrink to their first item; the order stays.
QStringList withoutAdjacentDuplicates(const QStringList &list)
{
    QStringList result;
    for (const QString &item : list) {
        if (result.isEmpty() || result.constLast() != item)
            result.append(item);
    }
    return result;
}

} // namespace

QString Wardlet::normalisedExecDir(QString dir)
{
    if (!dir.startsWith(QLatin1Char('/')))
        dir.prepend(QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir.append(QLatin1Char('/'));
    return dir;
}

void Wardlet::showMessage(
    QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, Qt::TextFormat format)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(format);
    box.exec();
}

bool Wardlet::readConfig(QList<ProfileSettings> &profiles)
{
    std::unique_ptr<QSettings> settings(openStore());
    // A file that does not parse shows in the status only once it has been
    // read and synced.
    settings->childGroups();
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        // The caller writes the default configuration next: keep what is there.
        if (settings->status() == QSettings::FormatError)
            keepUnreadableStore(settings->fileName());
        return false;
    }

    settings->beginGroup(CommonSettingsName);
    if (!settings->contains(QStringLiteral("DisableLocalization"))) {
        settings->endGroup();
        return convertOldConfig(*settings, profiles);
    }
    avoidOverlappingMessages = settings->value(QStringLiteral("AvoidOverlappingMessages"), 1).toBool();
    disableLocalization = settings->value(QStringLiteral("DisableLocalization"), false).toBool();
    disableAutoUpdate = settings->value(QStringLiteral("DisableAutoUpdate"), false).toBool();
    numMenuOnLmk = settings->value(QStringLiteral("NumMenuOnLMK"), 0).toInt();
    settings->endGroup();

    initDataDirectory();
    ui.retranslateUi(this);
    commonSettingsToForm();

    const int size = settings->beginReadArray(ServersArrayName);
    for (int i = 0; i < size; ++i) {
        settings->setArrayIndex(i);
        profiles.append(readProfile(*settings, true));
    }
    settings->endArray();
    return true;
}

ProfileSettings Wardlet::readProfile(QSettings &settings, bool showMessages)
{
    const auto text = [&settings](const char *key, const QString &def = QString()) {
        return settings.value(QLatin1String(key), def).toString();
    };
    const auto flag
        = [&settings](const char *key, bool def) { return settings.value(QLatin1String(key), def).toBool(); };
    const auto number
        = [&settings](const char *key, int def) { return settings.value(QLatin1String(key), def).toInt(); };

    ProfileSettings p;
    p.ProfileName = text("ProfileName");
    p.ProfileEnabled = settings.value(QStringLiteral("ProfileEnabled"), 1).toBool();
    p.ServerAddress = text("ServerAddress");
    p.UseHTTPS = flag("UseHTTPS", false);
    p.ServerPort = p.UseHTTPS ? text("HTTPSPort", ServerSession::DefaultHttpsPort)
                              : text("HTTPPort", ServerSession::DefaultHttpPort);
    p.RequestPeriod = number("RequestPeriod", 15);
    p.AutoClose = flag("AutoClose", false);
    p.AutoCloseTime
        = settings.value(QStringLiteral("AutoCloseTime"), ServerSession::DefaultAutoCloseTime).toInt();
    p.UseUserDefExecDir = flag("UseUserDefExecDir", false);
    p.UserDefNagiosExecDir = p.UseUserDefExecDir
        ? normalisedExecDir(text("UserDefNagiosExecDir", ServerSession::DefaultExecDir))
        : ServerSession::DefaultExecDir;
    p.UseUserDefHostsRequest = flag("UseUserDefHostsRequest", false);
    p.UserDefHostsRequest = p.UseUserDefHostsRequest
        ? text("UserDefHostsRequest", ServerSession::DefaultHostsRequest)
        : ServerSession::DefaultHostsRequest;
    p.UseUserDefSrvcsRequest = flag("UseUserDefSrvcsRequest", false);
    p.UserDefServicesRequest = p.UseUserDefSrvcsRequest
        ? text("UserDefServicesRequest", ServerSession::DefaultServicesRequest)
        : ServerSession::DefaultServicesRequest;
    p.UseHTTPAuth = flag("UseHTTPAuth", false);
    p.Login = text("Login");
    p.Password = PasswordProtector().unprotect(text("Password"));
    p.AllExceptSpecifedHosts = flag("AllExceptSpecifedHosts", true);
    p.OnlyListedHosts = flag("OnlyListedHosts", false);
    p.HostsList = withoutAdjacentDuplicates(settings.value(QStringLiteral("HostsList")).toStringList());
    p.UseFilterRegExpHosts = flag("UseFilterRegExpHosts", false);
    p.AllExceptSpecifedSrvcs = flag("AllExceptSpecifedSrvcs", true);
    p.OnlyListedSrvcs = flag("OnlyListedSrvcs", false);
    p.ServicesList = withoutAdjacentDuplicates(settings.value(QStringLiteral("ServicesList")).toStringList());
    p.UseFilterRegExpSrvcs = flag("UseFilterRegExpSrvcs", false);
    p.UseBasicRegExpConfig = flag("UseBasicRegExpConfig", true);
    p.UseHostDownStat = flag("UseHostDownStat", true);
    p.UseHostUnreachStat = flag("UseHostUnreachStat", true);
    p.UseSrvCritStat = flag("UseSrvCritStat", true);
    p.UseSrvWarnStat = flag("UseSrvWarnStat", true);
    p.UseSrvUnknStat = flag("UseSrvUnknStat", false);
    p.UseUserDefHostsRegExp = flag("UseUserDefHostsRegExp", false);
    p.HostStatRxPos = number("HostStatRxPos", 1);
    p.HostLinkRxPos = number("HostLinkRxPos", 2);
    p.HostNameRxPos = number("HostNameRxPos", 3);
    p.UseUserDefSrvcsRegExp = flag("UseUserDefSrvcsRegExp", false);
    p.SrvStatRxPos = number("SrvStatRxPos", 1);
    p.SrvLinkRxPos = number("SrvLinkRxPos", 2);
    p.SrvNameRxPos = number("SrvNameRxPos", 3);
    if (p.UseBasicRegExpConfig) {
        makeBasicRegExps(p);
    } else {
        p.UserDefHostsRegExp = p.UseUserDefHostsRegExp
            ? text("UserDefHostsRegExp", ServerSession::DefaultHostsRegExp)
            : ServerSession::DefaultHostsRegExp;
        p.UserDefSrvcsRegExp = p.UseUserDefSrvcsRegExp
            ? text("UserDefSrvcsRegExp", ServerSession::DefaultServicesRegExp)
            : ServerSession::DefaultServicesRegExp;
    }
    p.EnableHostsMonitoring = flag("EnableHostsMonitoring", true);
    p.ShowHostsMessages = flag("ShowHostsMessages", true);
    p.EnableSrvcsMonitoring = flag("EnableSrvcsMonitoring", true);
    p.ShowSrvcsMessages = flag("ShowSrvcsMessages", true);
    p.PopupsStayOnTop = flag("PopupsStayOnTop", true);
    p.UseTrayMessages = flag("UseTrayMessages", false);
    p.OpenUrlFromTray = flag("OpenUrlFromTray", true);
    p.DisableSounds = flag("DisableSounds", false);
    p.FlashesInTray = flag("FlashesInTray", true);
    p.DenySSLCert = flag("DenySSLCert", true);
    p.IsValid = !p.ProfileEnabled || validateProfile(p, showMessages);
    return p;
}

int Wardlet::findProfileIndex(const QString &name)
{
    std::unique_ptr<QSettings> settings(openStore());
    const int size = settings->beginReadArray(ServersArrayName);
    int found = -1;
    for (int i = 0; i < size && found < 0; ++i) {
        settings->setArrayIndex(i);
        if (settings->value(QStringLiteral("ProfileName")).toString() == name)
            found = i;
    }
    settings->endArray();
    return found;
}

// Moves a store that cannot be parsed aside before defaults are written over
// it, so the profiles in it can still be recovered by hand.
bool Wardlet::keepUnreadableStore(const QString &fileName)
{
    const QString base = fileName + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = base;
    for (int n = 1; QFile::exists(copy); ++n)
        copy = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(fileName, copy))
        return false;
    showMessage(this, QMessageBox::Warning, tr("Wardlet: warning"),
        tr("The settings file could not be read, so the default configuration replaces it. "
           "The unreadable file is kept as:\n%1")
            .arg(copy));
    return true;
}

void Wardlet::writeDefaultConfig()
{
    std::unique_ptr<QSettings> settings(openStore());
    settings->beginGroup(CommonSettingsName);
    settings->setValue(QStringLiteral("AvoidOverlappingMessages"), 1);
    settings->setValue(QStringLiteral("DisableLocalization"), false);
    settings->setValue(QStringLiteral("DisableAutoUpdate"), false);
    settings->setValue(QStringLiteral("NumMenuOnLMK"), 0);
    settings->endGroup();
    settings->beginWriteArray(ServersArrayName, 0);
    settings->endArray();
}

void Wardlet::commonSettingsToForm()
{
    ui.cbAvoidOverlapMsgs->setChecked(avoidOverlappingMessages);
    ui.cbDisableAutoUpdate->setChecked(disableAutoUpdate);
    ui.cbDisableLocalization->setChecked(disableLocalization);
    if (numMenuOnLmk == HostOnLMK)
        ui.rbHostOnLMK->setChecked(true);
    else if (numMenuOnLmk == SrvcsOnLMK)
        ui.rbSrvcsOnLMK->setChecked(true);
    else
        ui.rbHostsAndSrvcsOnLMK->setChecked(true);
}

void Wardlet::makeBasicRegExps(ProfileSettings &profile)
{
    profile.UserDefHostsRegExp
        = ServerSession::basicHostsRegExp(profile.UseHostDownStat, profile.UseHostUnreachStat);
    profile.HostStatRxPos = 1;
    profile.HostLinkRxPos = 2;
    profile.HostNameRxPos = 3;

    profile.UserDefSrvcsRegExp = ServerSession::basicServicesRegExp(
        profile.UseSrvCritStat, profile.UseSrvWarnStat, profile.UseSrvUnknStat);
    profile.SrvStatRxPos = 1;
    profile.SrvLinkRxPos = 2;
    profile.SrvNameRxPos = 3;
}

ProfileSettings Wardlet::readProfileByName(const QString &name, bool showMessages)
{
    std::unique_ptr<QSettings> settings(openStore());
    if (name.isEmpty())
        return readProfile(*settings, showMessages);
    const int index = findProfileIndex(name);
    if (index < 0)
        return ProfileSettings {}; // empty texts and lists, every switch off
    settings->beginReadArray(ServersArrayName);
    settings->setArrayIndex(index);
    const ProfileSettings profile = readProfile(*settings, showMessages);
    settings->endArray();
    return profile;
}

void Wardlet::writeProfile(QSettings &settings, const ProfileSettings &p)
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
    put("Password", PasswordProtector().protect(p.Password));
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

void Wardlet::saveProfiles(const QString &name, bool all)
{
    std::unique_ptr<QSettings> settings(openStore());
    if (all) {
        settings->beginWriteArray(ServersArrayName);
        settings->remove(QString());
        settings->endArray();
        settings->beginWriteArray(ServersArrayName);
        for (int i = 0; i < sessions.size(); ++i) {
            settings->setArrayIndex(i);
            writeProfile(*settings, sessions.at(i)->settings);
        }
        settings->endArray();
        return;
    }

    ServerSession *session = nullptr;
    for (ServerSession *candidate : std::as_const(sessions)) {
        if (candidate->settings.ProfileName == name) {
            session = candidate;
            break;
        }
    }
    if (!session)
        return;
    const int size = settings->beginReadArray(ServersArrayName);
    settings->endArray();
    const int index = findProfileIndex(name);
    if (index < 0)
        return;

    const ProfileSettings profile = profileFromForm();
    settings->beginWriteArray(ServersArrayName);
    settings->setArrayIndex(index);
    writeProfile(*settings, profile);
    settings->setArrayIndex(size - 1); // keeps the stored size
    settings->endArray();
    settings->sync(); // the store holds the profile before its session restarts with it
    session->setSettings(profile);
}

void Wardlet::saveCommonSettings()
{
    std::unique_ptr<QSettings> settings(openStore());
    settings->beginGroup(CommonSettingsName);

    avoidOverlappingMessages = ui.cbAvoidOverlapMsgs->isChecked();
    settings->setValue(QStringLiteral("AvoidOverlappingMessages"), avoidOverlappingMessages);

    const bool localizationOff = ui.cbDisableLocalization->isChecked();
    if (localizationOff != disableLocalization) {
        disableLocalization = localizationOff;
        loadTranslations(!localizationOff);
        ui.retranslateUi(this);
        profileToForm(QString());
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
}

bool Wardlet::convertOldConfig(QSettings &settings, QList<ProfileSettings> &profiles)
{
    const QString address = settings.value(QStringLiteral("ServerAddress")).toString();
    if (address.isEmpty())
        return false;
    settings.setValue(QStringLiteral("ProfileName"), tr("Server <") + address + QLatin1Char('>'));

    ProfileSettings profile = readProfile(settings, true);
    // The older layout kept each filter list as one text joined by "|".
    for (QStringList *list : { &profile.HostsList, &profile.ServicesList }) {
        if (!list->isEmpty())
            *list = withoutAdjacentDuplicates(list->constFirst().split(QLatin1Char('|'), Qt::SkipEmptyParts));
    }
    if (!profile.IsValid) {
        showMessage(this, QMessageBox::Warning, tr("Wardlet: warning"),
            tr("Old configuration is found but is incorrect. Please reconfigure programm."));
        profile.ProfileEnabled = false;
    }

    avoidOverlappingMessages = true;
    disableLocalization = settings.value(QStringLiteral("DisableLocalization"), false).toBool();
    disableAutoUpdate = settings.value(QStringLiteral("DisableAutoUpdate"), false).toBool();
    numMenuOnLmk = settings.value(QStringLiteral("NumMenuOnLMK"), 0).toInt();
    settings.beginGroup(CommonSettingsName);
    settings.setValue(QStringLiteral("AvoidOverlappingMessages"), 1);
    settings.setValue(QStringLiteral("DisableLocalization"), disableLocalization);
    settings.setValue(QStringLiteral("DisableAutoUpdate"), disableAutoUpdate);
    settings.setValue(QStringLiteral("NumMenuOnLMK"), numMenuOnLmk);
    settings.endGroup();

    profiles.append(profile);
    settings.beginWriteArray(ServersArrayName);
    settings.setArrayIndex(0);
    writeProfile(settings, profile);
    settings.endArray();
    // The converted entry holds the password protected; no clear copy stays.
    settings.remove(QStringLiteral("Password"));
    settings.sync();

    initDataDirectory();
    ui.retranslateUi(this);
    commonSettingsToForm();
    return true;
}
