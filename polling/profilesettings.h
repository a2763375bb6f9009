#ifndef PROFILESETTINGS_H
#define PROFILESETTINGS_H

#include <QString>
#include <QStringList>

// Value record of one server profile. Its builders (the settings reader and the
// configuration window) set every field; the texts always hold the value in force.
// A record built without them, such as the one a queued session message
// carries, has every switch off and every number 0.
struct ProfileSettings
{
    QString ProfileName;
    bool ProfileEnabled = false;
    QString ServerAddress;
    QString ServerPort;
    int RequestPeriod = 0;
    bool UseHTTPS = false;
    bool AutoClose = false;
    int AutoCloseTime = 0;
    bool UseUserDefExecDir = false;
    QString UserDefNagiosExecDir;
    bool UseUserDefHostsRequest = false;
    QString UserDefHostsRequest;
    bool UseUserDefSrvcsRequest = false;
    QString UserDefServicesRequest;
    bool UseHTTPAuth = false;
    QString Login;
    QString Password;
    bool AllExceptSpecifedHosts = false;
    bool OnlyListedHosts = false;
    QStringList HostsList;
    bool UseFilterRegExpHosts = false;
    bool AllExceptSpecifedSrvcs = false;
    bool OnlyListedSrvcs = false;
    QStringList ServicesList;
    bool UseFilterRegExpSrvcs = false;
    bool UseBasicRegExpConfig = false;
    bool UseHostDownStat = false;
    bool UseHostUnreachStat = false;
    bool UseSrvCritStat = false;
    bool UseSrvWarnStat = false;
    bool UseSrvUnknStat = false;
    bool UseUserDefHostsRegExp = false;
    QString UserDefHostsRegExp;
    int HostStatRxPos = 0;
    int HostLinkRxPos = 0;
    int HostNameRxPos = 0;
    bool UseUserDefSrvcsRegExp = false;
    QString UserDefSrvcsRegExp;
    int SrvStatRxPos = 0;
    int SrvLinkRxPos = 0;
    int SrvNameRxPos = 0;
    bool EnableHostsMonitoring = false;
    bool ShowHostsMessages = false;
    bool EnableSrvcsMonitoring = false;
    bool ShowSrvcsMessages = false;
    bool PopupsStayOnTop = false;
    bool UseTrayMessages = false;
    bool OpenUrlFromTray = false;
    bool DisableSounds = false;
    bool FlashesInTray = false;
    bool DenySSLCert = false;
    bool IsValid = false;
};

#endif // PROFILESETTINGS_H
