#ifndef TESTPROFILE_H
#define TESTPROFILE_H

#include "profilesettings.h"
#include "serversession.h"

#include <QString>

// An enabled, valid profile for a test server on 127.0.0.1 with the default
// CGI directory, queries and expressions; tests change what they look at.
inline ProfileSettings testProfile(quint16 port, bool https = false)
{
    ProfileSettings p;
    p.ProfileName = QStringLiteral("Test server");
    p.ProfileEnabled = true;
    p.ServerAddress = QStringLiteral("127.0.0.1");
    // The port is stored as text; port 0 becomes the string "0".
    p.ServerPort = QString::number(port);
    p.RequestPeriod = 30;
    p.UseHTTPS = https;
    p.AutoClose = true;
    p.AutoCloseTime = 10;
    p.UseUserDefExecDir = false;
    // Each user-defined field gets the session's default while its Use flag stays false, so a test
    // that turns the flag on starts from the default text, not an empty one.
    p.UserDefNagiosExecDir = ServerSession::DefaultExecDir;
    p.UseUserDefHostsRequest = false;
    p.UserDefHostsRequest = ServerSession::DefaultHostsRequest;
    p.UseUserDefSrvcsRequest = false;
    p.UserDefServicesRequest = ServerSession::DefaultServicesRequest;
    p.UseHTTPAuth = false;
    p.AllExceptSpecifedHosts = true;
    p.OnlyListedHosts = false;
    p.UseFilterRegExpHosts = false;
    p.AllExceptSpecifedSrvcs = true;
    p.OnlyListedSrvcs = false;
    p.UseFilterRegExpSrvcs = false;
    p.UseBasicRegExpConfig = true;
    p.UseHostDownStat = true;
    p.UseHostUnreachStat = true;
    p.UseSrvCritStat = true;
    p.UseSrvWarnStat = false;
    p.UseSrvUnknStat = false;
    p.UseUserDefHostsRegExp = false;
    p.UserDefHostsRegExp = ServerSession::DefaultHostsRegExp;
    p.HostStatRxPos = 1;
    p.HostLinkRxPos = 2;
    p.HostNameRxPos = 3;
    p.UseUserDefSrvcsRegExp = false;
    p.UserDefSrvcsRegExp = ServerSession::DefaultServicesRegExp;
    p.SrvStatRxPos = 1;
    p.SrvLinkRxPos = 2;
    p.SrvNameRxPos = 3;
    p.EnableHostsMonitoring = true;
    p.ShowHostsMessages = true;
    p.EnableSrvcsMonitoring = true;
    p.ShowSrvcsMessages = true;
    p.PopupsStayOnTop = false;
    p.UseTrayMessages = false;
    p.OpenUrlFromTray = false;
    p.DisableSounds = true;
    p.FlashesInTray = false;
    p.DenySSLCert = true;
    // Set directly, because this function runs no validation over the fields above.
    p.IsValid = true;
    return p;
}

#endif // TESTPROFILE_H
