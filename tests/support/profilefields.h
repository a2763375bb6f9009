/*
 * Maps field names to member access through one X-macro list, WARDLET_PROFILE_FIELDS, which is
 * expanded three times: into a name list, a getter and a setter. Adding a member to the list
 * therefore updates all three together. setProfileFields applies a whole map through the setter,
 * and validProfile supplies a starting record for tests to change.
 */
#ifndef PROFILEFIELDS_H
#define PROFILEFIELDS_H

#include "profilesettings.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Reaches the fields of a profile record by name, so test tables can list
// expected values and changes as maps.
// clang-format off
#define WARDLET_PROFILE_FIELDS(X) \
    X(ProfileName) X(ProfileEnabled) X(ServerAddress) X(ServerPort) \
    X(RequestPeriod) X(UseHTTPS) X(AutoClose) X(AutoCloseTime) \
    X(UseUserDefExecDir) X(UserDefNagiosExecDir) X(UseUserDefHostsRequest) X(UserDefHostsRequest) \
    X(UseUserDefSrvcsRequest) X(UserDefServicesRequest) X(UseHTTPAuth) X(Login) \
    X(Password) X(AllExceptSpecifedHosts) X(OnlyListedHosts) X(HostsList) \
    X(UseFilterRegExpHosts) X(AllExceptSpecifedSrvcs) X(OnlyListedSrvcs) X(ServicesList) \
    X(UseFilterRegExpSrvcs) X(UseBasicRegExpConfig) X(UseHostDownStat) X(UseHostUnreachStat) \
    X(UseSrvCritStat) X(UseSrvWarnStat) X(UseSrvUnknStat) X(UseUserDefHostsRegExp) \
    X(UserDefHostsRegExp) X(HostStatRxPos) X(HostLinkRxPos) X(HostNameRxPos) \
    X(UseUserDefSrvcsRegExp) X(UserDefSrvcsRegExp) X(SrvStatRxPos) X(SrvLinkRxPos) \
    X(SrvNameRxPos) X(EnableHostsMonitoring) X(ShowHostsMessages) X(EnableSrvcsMonitoring) \
    X(ShowSrvcsMessages) X(PopupsStayOnTop) X(UseTrayMessages) X(OpenUrlFromTray) \
    X(DisableSounds) X(FlashesInTray) X(DenySSLCert) X(IsValid)
// clang-format on

inline QStringList profileFieldNames()
{
    // Names come out in list order, spelled exactly as the members are.
    QStringList names;
#define WARDLET_NAME(f) names.append(QStringLiteral(#f));
    WARDLET_PROFILE_FIELDS(WARDLET_NAME)
#undef WARDLET_NAME
    return names;
}

// Each expansion is an if that returns on a match, so the lookup is a case-sensitive linear scan.
// A name that is not in the list gives an invalid QVariant.
inline QVariant profileField(const ProfileSettings &p, const QString &name)
{
#define WARDLET_GET(f)                                                                                       \
    if (name == QLatin1String(#f))                                                                           \
        return QVariant::fromValue(p.f);
    WARDLET_PROFILE_FIELDS(WARDLET_GET)
#undef WARDLET_GET
    return QVariant();
}

// The value is converted to the member's own type with QVariant::value, so a string "15" set on an
// int member becomes 15. A value that cannot be converted stores a default-constructed value, and
// an unknown name changes nothing.
inline void setProfileField(ProfileSettings &p, const QString &name, const QVariant &value)
{
#define WARDLET_SET(f)                                                                                       \
    if (name == QLatin1String(#f))                                                                           \
        p.f = value.value<decltype(p.f)>();
    WARDLET_PROFILE_FIELDS(WARDLET_SET)
#undef WARDLET_SET
}

inline void setProfileFields(ProfileSettings &p, const QVariantMap &fields)
{
    // Keys are applied in QVariantMap's sorted key order, and unknown keys pass through without
    // notice.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        setProfileField(p, it.key(), it.value());
}

// A profile that passes every rule of the profile check.
inline ProfileSettings validProfile()
{
    // Starts from ProfileSettings {}, so every field not set below keeps the value that
    // initialisation gives it.
    ProfileSettings p {};
    p.ProfileName = QStringLiteral("p");
    p.ProfileEnabled = true;
    p.ServerAddress = QStringLiteral("nagios.test");
    p.ServerPort = QStringLiteral("80");
    p.RequestPeriod = 15;
    p.AutoCloseTime = 10;
    p.UserDefNagiosExecDir = QStringLiteral("/nagios/cgi-bin/");
    p.UserDefHostsRequest = QStringLiteral("status.cgi?h");
    p.UserDefServicesRequest = QStringLiteral("status.cgi?s");
    p.AllExceptSpecifedHosts = true;
    p.AllExceptSpecifedSrvcs = true;
    p.UseBasicRegExpConfig = true;
    p.UseHostDownStat = true;
    p.UseHostUnreachStat = true;
    p.UseSrvCritStat = true;
    p.UseSrvWarnStat = true;
    // The pattern has three groups, so positions 1 to 3 set below each name a group that exists.
    p.UserDefHostsRegExp = QStringLiteral("(a)(b)(c)");
    p.UserDefSrvcsRegExp = QStringLiteral("(a)(b)(c)");
    p.HostStatRxPos = p.SrvStatRxPos = 1;
    p.HostLinkRxPos = p.SrvLinkRxPos = 2;
    p.HostNameRxPos = p.SrvNameRxPos = 3;
    p.EnableHostsMonitoring = p.ShowHostsMessages = true;
    p.EnableSrvcsMonitoring = p.ShowSrvcsMessages = true;
    p.PopupsStayOnTop = p.OpenUrlFromTray = p.FlashesInTray = p.DenySSLCert = true;
    p.IsValid = true;
    return p;
}

#endif // PROFILEFIELDS_H
