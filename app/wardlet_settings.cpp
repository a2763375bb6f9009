// The settings store: the general settings, the profile array and the older
// single-profile layout, read and written through a fresh QSettings each time.
#include "wardlet.h"

#include "httpupdater.h"
#include "passwordprotector.h"
#include "wardletconstants.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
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

// The ranges of the profile form's spin boxes; a stored value outside them
// (a hand-edited store) reads as the default, so no timer runs at 0 ms and no
// millisecond product overflows.
constexpr int MinRequestPeriod = 10;
constexpr int MaxRequestPeriod = 600;
constexpr int DefaultRequestPeriod = 15;
constexpr int MinAutoCloseTime = 1;
constexpr int MaxAutoCloseTime = 999;

bool holdsProfileEntries(QSettings &settings)
{
    settings.beginGroup(ServersArrayName);
    const bool entries = !settings.childGroups().isEmpty();
    settings.endGroup();
    return entries;
}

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

QString passwordProblemText(PasswordProtector::Problem problem)
{
    const QString key = QDir::toNativeSeparators(PasswordProtector::defaultKeyFilePath());
    switch (problem) {
    case PasswordProtector::KeyMissing:
        return Wardlet::tr("the key file %1 does not exist.").arg(key);
    case PasswordProtector::KeyNotCreated:
        return Wardlet::tr("the key file %1 cannot be created.").arg(key);
    case PasswordProtector::KeyUnreadable:
        return Wardlet::tr("the key file %1 cannot be read.").arg(key);
    case PasswordProtector::KeyWrongSize:
        return Wardlet::tr("the key file %1 is damaged: it must hold exactly %2 bytes.")
            .arg(key)
            .arg(PasswordProtector::keySize());
    case PasswordProtector::CryptoUnavailable:
        return Wardlet::tr("the encryption library cannot be started.");
    case PasswordProtector::ValueUnreadable:
        return Wardlet::tr("the stored value does not match the key file %1: it was stored with another key "
                           "or is damaged.")
            .arg(key);
    case PasswordProtector::NoProblem:
        break;
    }
    return QString();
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

QMessageBox::StandardButton Wardlet::askQuestion(QWidget *parent, QMessageBox::Icon icon,
    const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

QString Wardlet::storeFileName()
{
    return std::unique_ptr<QSettings>(openStore())->fileName();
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

void Wardlet::reportPasswordTroubles(
    QList<PasswordTrouble> &troubles, const QString &heading, const QString &advice)
{
    if (troubles.isEmpty())
        return;
    // One line per cause, naming its profiles in their order.
    QList<PasswordProtector::Problem> causes;
    QHash<int, QStringList> names;
    for (const PasswordTrouble &trouble : std::as_const(troubles)) {
        if (!causes.contains(trouble.problem))
            causes.append(trouble.problem);
        names[trouble.problem].append(QLatin1Char('\'') + trouble.profileName + QLatin1Char('\''));
    }
    troubles.clear();
    QString text = heading;
    for (PasswordProtector::Problem cause : std::as_const(causes))
        text += QLatin1Char('\n') + names.value(cause).join(QLatin1String(", ")) + QLatin1String(": ")
            + passwordProblemText(cause);
    showMessage(this, QMessageBox::Warning, tr("Wardlet: warning"), text + QLatin1Char('\n') + advice);
}

void Wardlet::reportUnreadablePasswords()
{
    reportPasswordTroubles(unreadablePasswords,
        tr("The stored HTTP password of these profiles cannot be read, so none is sent for them:"),
        tr("Enter the password again and save the profile: it is then stored anew. Until then the stored "
           "value is kept unchanged."));
}

void Wardlet::reportUnstoredPasswords()
{
    reportPasswordTroubles(unstoredPasswords,
        tr("The HTTP password of these profiles could not be stored, so the value stored before is kept:"),
        tr("Once the key file is put right, enter the password again and save the profile."));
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
            keepStoreAside(settings->fileName(), StoreUnreadable);
        return false;
    }

    settings->beginGroup(CommonSettingsName);
    if (!settings->contains(QStringLiteral("DisableLocalization"))) {
        settings->endGroup();
        if (convertOldConfig(*settings, profiles))
            return true;
        // The caller writes the default configuration next: keep the profiles.
        if (holdsProfileEntries(*settings))
            keepStoreAside(settings->fileName(), StoreProfilesUnread);
        return false;
    }
    avoidOverlappingMessages = settings->value(QStringLiteral("AvoidOverlappingMessages"), 1).toBool();
    disableLocalization = settings->value(QStringLiteral("DisableLocalization"), false).toBool();
    disableAutoUpdate = settings->value(QStringLiteral("DisableAutoUpdate"), false).toBool();
    numMenuOnLmk = settings->value(QStringLiteral("NumMenuOnLMK"), 0).toInt();
    settings->endGroup();

    initDataDirectory();
    ui.retranslateUi(this);
    commonSettingsToForm();

    unreadablePasswords.clear();
    const int size = settings->beginReadArray(ServersArrayName);
    for (int i = 0; i < size; ++i) {
        settings->setArrayIndex(i);
        profiles.append(readProfile(*settings, true));
    }
    settings->endArray();
    reportUnreadablePasswords();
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
    const auto numberIn = [&settings](const char *key, int min, int max, int def) {
        bool ok = false;
        const int value = settings.value(QLatin1String(key), def).toInt(&ok);
        return ok && value >= min && value <= max ? value : def;
    };

    ProfileSettings p;
    p.ProfileName = text("ProfileName");
    p.ProfileEnabled = settings.value(QStringLiteral("ProfileEnabled"), 1).toBool();
    p.ServerAddress = text("ServerAddress");
    p.UseHTTPS = flag("UseHTTPS", false);
    p.ServerPort = p.UseHTTPS ? text("HTTPSPort", ServerSession::DefaultHttpsPort)
                              : text("HTTPPort", ServerSession::DefaultHttpPort);
    p.RequestPeriod = numberIn("RequestPeriod", MinRequestPeriod, MaxRequestPeriod, DefaultRequestPeriod);
    p.AutoClose = flag("AutoClose", false);
    p.AutoCloseTime = numberIn(
        "AutoCloseTime", MinAutoCloseTime, MaxAutoCloseTime, ServerSession::DefaultAutoCloseTime.toInt());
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
    // A protected value that cannot be read is never a password; it is kept in
    // the store (see passwordToStore) and the user is told.
    PasswordProtector::Problem problem = PasswordProtector::NoProblem;
    p.Password = PasswordProtector().unprotect(text("Password"), &problem);
    if (problem != PasswordProtector::NoProblem && showMessages)
        unreadablePasswords.append({ p.ProfileName, problem });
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
    std::unique_ptr<QSettings> settings(openStore());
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
    std::unique_ptr<QSettings> settings(openStore());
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
    std::unique_ptr<QSettings> settings(openStore());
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

bool Wardlet::convertOldConfig(QSettings &settings, QList<ProfileSettings> &profiles)
{
    const QString address = settings.value(QStringLiteral("ServerAddress")).toString();
    if (address.isEmpty())
        return false;
    settings.setValue(QStringLiteral("ProfileName"), tr("Server <") + address + QLatin1Char('>'));

    unreadablePasswords.clear();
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
    profiles.append(profile);
    // Unsaved, the conversion still serves this run and comes again at the next start.
    if (storeWritable(settings)) {
        writeConvertedConfig(settings, profile);
        if (storeWritten(settings))
            reportUnstoredPasswords();
    }

    initDataDirectory();
    ui.retranslateUi(this);
    commonSettingsToForm();
    reportUnreadablePasswords();
    return true;
}

void Wardlet::writeConvertedConfig(QSettings &settings, const ProfileSettings &profile)
{
    settings.beginGroup(CommonSettingsName);
    settings.setValue(QStringLiteral("AvoidOverlappingMessages"), 1);
    settings.setValue(QStringLiteral("DisableLocalization"), disableLocalization);
    settings.setValue(QStringLiteral("DisableAutoUpdate"), disableAutoUpdate);
    settings.setValue(QStringLiteral("NumMenuOnLMK"), numMenuOnLmk);
    settings.endGroup();

    const QString oldPassword = settings.value(QStringLiteral("Password")).toString();
    settings.beginWriteArray(ServersArrayName);
    settings.setArrayIndex(0);
    writeProfile(settings, profile, oldPassword);
    const bool heldProtected
        = PasswordProtector::looksProtected(settings.value(QStringLiteral("Password")).toString());
    settings.endArray();
    // No clear copy of the password stays, but the old one goes only once the
    // converted entry holds it protected.
    if (heldProtected || oldPassword.isEmpty())
        settings.remove(QStringLiteral("Password"));
}
