#ifndef PROFILESETTINGS_H
#define PROFILESETTINGS_H

#include <QString>
#include <QStringList>

// Value record of one server profile. Its builders (the settings reader and the
// configuration window) set every field; the texts always hold the value in force.
struct ProfileSettings
{
    QString ProfileName;
    bool ProfileEnabled;
    QString ServerAddress;
    QString ServerPort;
    int RequestPeriod;
    bool UseHTTPS;
    bool AutoClose;
    int AutoCloseTime;
    bool UseUserDefExecDir;
    QString UserDefNagiosExecDir;
    bool UseUserDefHostsRequest;
    QString UserDefHostsRequest;
    bool UseUserDefSrvcsRequest;
    QString UserDefServicesRequest;
    bool UseHTTPAuth;
    QString Login;
    QString Password;
    bool AllExceptSpecifedHosts;
    bool OnlyListedHosts;
    QStringList HostsList;
    bool UseFilterRegExpHosts;
    bool AllExceptSpecifedSrvcs;
    bool OnlyListedSrvcs;
    QStringList ServicesList;
    bool UseFilterRegExpSrvcs;
    bool UseBasicRegExpConfig;
    bool UseHostDownStat;
    bool UseHostUnreachStat;
    bool UseSrvCritStat;
    bool UseSrvWarnStat;
    bool UseSrvUnknStat;
    bool UseUserDefHostsRegExp;
    QString UserDefHostsRegExp;
    int HostStatRxPos;
    int HostLinkRxPos;
    int HostNameRxPos;
    bool UseUserDefSrvcsRegExp;
    QString UserDefSrvcsRegExp;
    int SrvStatRxPos;
    int SrvLinkRxPos;
    int SrvNameRxPos;
    bool EnableHostsMonitoring;
    bool ShowHostsMessages;
    bool EnableSrvcsMonitoring;
    bool ShowSrvcsMessages;
    bool PopupsStayOnTop;
    bool UseTrayMessages;
    bool OpenUrlFromTray;
    bool DisableSounds;
    bool FlashesInTray;
    bool DenySSLCert;
    bool IsValid;
};

#endif // PROFILESETTINGS_H
