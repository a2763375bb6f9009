#include "serversession.h"

// Textual defaults of a profile. The default queries ask for every row: stock
// Nagios 4 cuts status pages after its result limit unless "limit=0" is given.
const QString ServerSession::DefaultExecDir = QStringLiteral("/nagios/cgi-bin/");
const QString ServerSession::DefaultHostsRequest =
    QStringLiteral("status.cgi?hostgroup=all&style=hostdetail&hoststatustypes=12&limit=0");
const QString ServerSession::DefaultServicesRequest =
    QStringLiteral("status.cgi?host=all&servicestatustypes=28&limit=0");
const QString ServerSession::DefaultHttpPort = QStringLiteral("80");
const QString ServerSession::DefaultHttpsPort = QStringLiteral("443");
const QString ServerSession::DefaultAutoCloseTime = QStringLiteral("10");
const QString ServerSession::HostsRegExpTemplate = QStringLiteral(
    R"re(^\s*<td .*\s?class=['"](status_list)['"]\s?.*><a href=['"](\S+)['"].*>(.+)</a>)re");
const QString ServerSession::ServicesRegExpTemplate = QStringLiteral(
    R"re(^\s*<TD .*\s?class=['"](status_list)['"]\s?.*><a href=['"](\S+)['"].*>(.+)</a>)re");
const QString ServerSession::DefaultHostsRegExp = QStringLiteral(
    R"re(^\s*<td .*\s?class=['"](statusHOSTDOWN|statusHOSTUNREACHABLE)['"]\s?.*><a href=['"](\S+)['"].*>(.+)</a>)re");
const QString ServerSession::DefaultServicesRegExp = QStringLiteral(
    R"re(^\s*<TD .*\s?class=['"](statusBGCRITICAL)['"]\s?.*><a href=['"](\S+)['"].*>(.+)</a>)re");

int ServerSession::activeSessions = 0;
int ServerSession::erroneousSessions = 0;

// --- placeholders, replaced as the session is built -------------------------
ServerSession::ServerSession(const ProfileSettings &settings, bool startNow) : settings(settings)
{
    Q_UNUSED(startNow);
}
ServerSession::~ServerSession() = default;
void ServerSession::setSettings(const ProfileSettings &newSettings) { settings = newSettings; }
void ServerSession::start() {}
void ServerSession::stop() {}
void ServerSession::restart() {}
void ServerSession::processHttpFinished(int, bool) {}
void ServerSession::processSslErrors(const QList<QSslError> &) {}
void ServerSession::processTimer() {}
void ServerSession::httpGetInfo() {}
void ServerSession::timerStart() {}
void ServerSession::connectHttpSignals() {}
void ServerSession::disconnectHttpSignals() {}
void ServerSession::sendError(const QString &, bool) {}
void ServerSession::sendConnectionEstablished() {}
void ServerSession::setErrorState(bool) {}
