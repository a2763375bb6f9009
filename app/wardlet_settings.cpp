// Reading the settings store: the general settings, the profile array and the
// older single-profile layout, which is converted into the current one.
#include "wardlet.h"

#include "passwordprotector.h"
#include "wardletconstants.h"

#include <QSettings>

#include <memory>

namespace {

// Runs of equal neighbours shrink to their first item; the order stays.
QStringList withoutAdjacentDuplicates(const QStringList &list)
{
    QStringList result;
    for (const QString &item : list) {
        // Each item is compared only with the last one kept, so a repeat that is not next to its
        // twin survives: ["a", "a", "b", "a"] gives ["a", "b", "a"].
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

// Tells whether the profile array holds any entry. The group is relative to the current one, so
// the caller must be at the top level, as readConfig is after its endGroup.
bool holdsProfileEntries(QSettings &settings)
{
    settings.beginGroup(ServersArrayName);
    const bool entries = !settings.childGroups().isEmpty();
    settings.endGroup();
    return entries;
}

} // namespace

// Makes sure the directory has a leading and a trailing slash: "nagios/cgi-bin" becomes
// "/nagios/cgi-bin/", and an empty text becomes "/".
QString Wardlet::normalisedExecDir(QString dir)
{
    if (!dir.startsWith(QLatin1Char('/')))
        dir.prepend(QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir.append(QLatin1Char('/'));
    return dir;
}

// Returns true when the store held general settings or an older layout was converted; on false,
// nothing has been added to profiles. defaultConfigAllowed is set only on the two false paths that
// call keepStoreAside.
bool Wardlet::readConfig(QList<ProfileSettings> &profiles)
{
    std::unique_ptr<QSettings> settings = openStore();
    // A file that does not parse shows in the status only once it has been
    // read and synced.
    settings->childGroups();
    settings->sync();
    // Any status other than FormatError, an access error among them, returns false without putting
    // the store aside, and defaultConfigAllowed is left as it was.
    if (settings->status() != QSettings::NoError) {
        // The caller writes the default configuration next: keep what is there.
        if (settings->status() == QSettings::FormatError)
            defaultConfigAllowed = keepStoreAside(settings->fileName(), StoreUnreadable);
        return false;
    }

    settings->beginGroup(CommonSettingsName);
    // The presence of this key marks the current layout. Without it, the store is either the older
    // layout or one that holds only profiles. The group is closed first so that convertOldConfig
    // reads the older keys at the top level.
    if (!settings->contains(QStringLiteral("DisableLocalization"))) {
        settings->endGroup();
        if (convertOldConfig(*settings, profiles))
            return true;
        // The caller writes the default configuration next: keep the profiles.
        if (holdsProfileEntries(*settings))
            defaultConfigAllowed = keepStoreAside(settings->fileName(), StoreProfilesUnread);
        return false;
    }
    // A missing key gives 1, so overlapping messages are avoided by default.
    avoidOverlappingMessages = settings->value(QStringLiteral("AvoidOverlappingMessages"), 1).toBool();
    disableLocalization = settings->value(QStringLiteral("DisableLocalization"), false).toBool();
    disableAutoUpdate = settings->value(QStringLiteral("DisableAutoUpdate"), false).toBool();
    numMenuOnLmk = settings->value(QStringLiteral("NumMenuOnLMK"), 0).toInt();
    settings->endGroup();

    initDataDirectory();
    ui.retranslateUi(this);
    // commonSettingsToForm reads the members set just above, so it must come after them.
    commonSettingsToForm();

    // Cleared here so that the report covers only this read; readProfile called with true appends
    // every password it cannot read.
    unreadablePasswords.clear();
    const int size = settings->beginReadArray(ServersArrayName);
    for (int i = 0; i < size; ++i) {
        settings->setArrayIndex(i);
        // An entry without a single key (a hand-edited size) is no profile.
        if (!settings->allKeys().isEmpty())
            profiles.append(readProfile(*settings, true));
    }
    settings->endArray();
    reportUnreadablePasswords();
    return true;
}

ProfileSettings Wardlet::readProfile(QSettings &settings, bool showMessages)
{
    // A missing ProfileName gives an empty name.
    return readProfileNamed(settings, settings.value(QStringLiteral("ProfileName")).toString(), showMessages);
}

ProfileSettings Wardlet::readProfileNamed(QSettings &settings, const QString &name, bool showMessages)
{
    const auto text = [&settings](const char *key, const QString &def = QString()) {
        return settings.value(QLatin1String(key), def).toString();
    };
    const auto flag
        = [&settings](const char *key, bool def) { return settings.value(QLatin1String(key), def).toBool(); };
    const auto number
        = [&settings](const char *key, int def) { return settings.value(QLatin1String(key), def).toInt(); };
    // A stored value that is not a number, or one outside [min, max], falls back to def. For
    // RequestPeriod, "0" and "abc" both read as 15, while 600 is kept.
    const auto numberIn = [&settings](const char *key, int min, int max, int def) {
        bool ok = false;
        const int value = settings.value(QLatin1String(key), def).toInt(&ok);
        return ok && value >= min && value <= max ? value : def;
    };

    ProfileSettings p;
    p.ProfileName = name;
    p.ProfileEnabled = settings.value(QStringLiteral("ProfileEnabled"), 1).toBool();
    p.ServerAddress = text("ServerAddress");
    p.UseHTTPS = flag("UseHTTPS", false);
    // UseHTTPS has to be read first because it chooses which port key is read; writeProfile writes
    // only the key that matches.
    p.ServerPort = p.UseHTTPS ? text("HTTPSPort", ServerSession::DefaultHttpsPort)
                              : text("HTTPPort", ServerSession::DefaultHttpPort);
    p.RequestPeriod = numberIn("RequestPeriod", MinRequestPeriod, MaxRequestPeriod, DefaultRequestPeriod);
    p.AutoClose = flag("AutoClose", false);
    p.AutoCloseTime = numberIn(
        "AutoCloseTime", MinAutoCloseTime, MaxAutoCloseTime, ServerSession::DefaultAutoCloseTime.toInt());
    p.UseUserDefExecDir = flag("UseUserDefExecDir", false);
    // While the user-defined directory is off, the stored text is ignored and the default is used.
    // While it is on, the text is normalised.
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
    // Whatever unprotect returns becomes the password. A problem is queued for the report only
    // when showMessages is true.
    p.Password = PasswordProtector().unprotect(text("Password"), &problem);
    if (problem != PasswordProtector::NoProblem && showMessages)
        unreadablePasswords.append({ p.ProfileName, problem });
    p.AllExceptSpecifedHosts = flag("AllExceptSpecifedHosts", true);
    p.OnlyListedHosts = flag("OnlyListedHosts", false);
    // The stored list is read as is, and only repeats that sit next to each other are collapsed.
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
    // These positions are read even when the basic configuration is chosen; in that case
    // makeBasicRegExps then sets them to 1, 2 and 3.
    p.HostStatRxPos = number("HostStatRxPos", 1);
    p.HostLinkRxPos = number("HostLinkRxPos", 2);
    p.HostNameRxPos = number("HostNameRxPos", 3);
    p.UseUserDefSrvcsRegExp = flag("UseUserDefSrvcsRegExp", false);
    p.SrvStatRxPos = number("SrvStatRxPos", 1);
    p.SrvLinkRxPos = number("SrvLinkRxPos", 2);
    p.SrvNameRxPos = number("SrvNameRxPos", 3);
    // The basic expressions are built from the status flags, so those flags must already be read.
    // The stored expressions are read only when the basic configuration is off.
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
    // A disabled profile counts as valid without being validated, so it never raises a validation
    // message.
    p.IsValid = !p.ProfileEnabled || validateProfile(p, showMessages);
    return p;
}

int Wardlet::findProfileIndex(const QString &name)
{
    // Opens a store of its own for the lookup. Returns -1 when no entry has that name, and the
    // first match when several do.
    return profileIndexIn(*openStore(), name);
}
void Wardlet::commonSettingsToForm()
{
    ui.cbAvoidOverlapMsgs->setChecked(avoidOverlappingMessages);
    ui.cbDisableAutoUpdate->setChecked(disableAutoUpdate);
    ui.cbDisableLocalization->setChecked(disableLocalization);
    // Any other stored number, out-of-range ones included, selects the hosts-and-services choice.
    if (numMenuOnLmk == HostOnLMK)
        ui.rbHostOnLMK->setChecked(true);
    else if (numMenuOnLmk == SrvcsOnLMK)
        ui.rbSrvcsOnLMK->setChecked(true);
    else
        ui.rbHostsAndSrvcsOnLMK->setChecked(true);
}

// The basic expressions always place status, link and name in groups 1, 2 and 3, whatever
// positions were stored.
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
    std::unique_ptr<QSettings> settings = openStore();
    // An empty name reads the keys at the top level of the store rather than an array entry.
    if (name.isEmpty())
        return readProfile(*settings, showMessages);
    // The index comes from a separate store object and is then applied to this one.
    const int index = findProfileIndex(name);
    if (index < 0)
        return ProfileSettings {}; // empty texts and lists, every switch off
    settings->beginReadArray(ServersArrayName);
    settings->setArrayIndex(index);
    const ProfileSettings profile = readProfile(*settings, showMessages);
    settings->endArray();
    return profile;
}

bool Wardlet::convertOldConfig(QSettings &settings, QList<ProfileSettings> &profiles)
{
    // The older layout kept ServerAddress at the top level. Without it there is nothing to
    // convert, and nothing has been changed at that point.
    const QString address = settings.value(QStringLiteral("ServerAddress")).toString();
    if (address.isEmpty())
        return false;
    // Read-only here: the settings object stands on the store itself.
    const QString name = tr("Server <") + address + QLatin1Char('>');
    unreadablePasswords.clear();
    ProfileSettings profile = readProfileNamed(settings, name, true);
    // The older layout kept each filter list as one text joined by "|".
    for (QStringList *list : { &profile.HostsList, &profile.ServicesList }) {
        if (!list->isEmpty())
            *list = withoutAdjacentDuplicates(list->constFirst().split(QLatin1Char('|'), Qt::SkipEmptyParts));
    }
    // An invalid profile is kept but disabled, so it is stored without being monitored.
    if (!profile.IsValid) {
        showMessage(this, QMessageBox::Warning, tr("Wardlet: warning"),
            tr("Old configuration is found but is incorrect. Please reconfigure programm."));
        profile.ProfileEnabled = false;
    }

    // The older layout has no such setting; true matches the 1 that writeConvertedConfig stores.
    avoidOverlappingMessages = true;
    disableLocalization = settings.value(QStringLiteral("DisableLocalization"), false).toBool();
    disableAutoUpdate = settings.value(QStringLiteral("DisableAutoUpdate"), false).toBool();
    numMenuOnLmk = settings.value(QStringLiteral("NumMenuOnLMK"), 0).toInt();
    profiles.append(profile);
    // Unsaved, the conversion still serves this run and comes again at the next start.
    const bool written = writeStore([this, &profile](QSettings &store) {
        writeConvertedConfig(store, profile);
        return true;
    });
    // Only after a successful write: writeStore clears unstoredPasswords when it fails.
    if (written)
        reportUnstoredPasswords();

    // The same steps as the end of readConfig, in the same order.
    initDataDirectory();
    ui.retranslateUi(this);
    commonSettingsToForm();
    reportUnreadablePasswords();
    return true;
}

void Wardlet::writeConvertedConfig(QSettings &settings, const ProfileSettings &profile)
{
    settings.setValue(QStringLiteral("ProfileName"), profile.ProfileName);
    settings.beginGroup(CommonSettingsName);
    settings.setValue(QStringLiteral("AvoidOverlappingMessages"), 1);
    settings.setValue(QStringLiteral("DisableLocalization"), disableLocalization);
    settings.setValue(QStringLiteral("DisableAutoUpdate"), disableAutoUpdate);
    settings.setValue(QStringLiteral("NumMenuOnLMK"), numMenuOnLmk);
    settings.endGroup();

    // Read before the array is written, so that writeProfile can keep this value when the
    // profile's password is empty or cannot be protected.
    const QString oldPassword = settings.value(QStringLiteral("Password")).toString();
    settings.beginWriteArray(ServersArrayName);
    settings.setArrayIndex(0);
    writeProfile(settings, profile, oldPassword);
    // Read while still at array index 0, so it checks the value the converted entry actually
    // holds.
    const bool heldProtected
        = PasswordProtector::looksProtected(settings.value(QStringLiteral("Password")).toString());
    settings.endArray();
    // No clear copy of the password stays, but the old one goes only once the
    // converted entry holds it protected.
    if (heldProtected || oldPassword.isEmpty())
        settings.remove(QStringLiteral("Password"));
}
