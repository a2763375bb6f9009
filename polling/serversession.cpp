#include "serversession.h"

#include "httpclient.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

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

ServerSession::ServerSession(const ProfileSettings &settings, bool startNow)
    : settings(settings)
{
    if (settings.ProfileEnabled && settings.IsValid && startNow)
        start();
}

ServerSession::~ServerSession()
{
    stop();
    setErrorState(false);
}

void ServerSession::start()
{
    if (active) {
        if (timer.isActive())
            return;
        // Resumed after a critical failure: the next poll follows one period later.
        authErrorGuard = false;
        firstHostsPass = true;
        firstServicesPass = true;
        timerStart();
        return;
    }
    if (!settings.IsValid)
        return;
    ++activeSessions;
    active = true;
    firstHostsPass = true;
    firstServicesPass = true;
    // One client, and so one connection, per started session. A profile that
    // allows faulty certificates gets a client that does not verify them.
    http = new HttpClient;
    http->setVerifyPeer(settings.DenySSLCert);
    connectHttpSignals();
    httpGetInfo();
    timerStart();
}

void ServerSession::stop()
{
    if (!active)
        return;
    connectWaitSeconds = 0;
    active = false;
    authErrorGuard = false;
    --activeSessions;
    // Disconnected first, so that no report of the old client reaches us.
    disconnectHttpSignals();
    dropPendingReplies();
    timer.stop();
    http->abort();
    // stop() may run inside one of the client's own signals (a nested event
    // loop of a message box), so the client goes once that has unwound.
    http->deleteLater();
    http = nullptr;
}

void ServerSession::restart()
{
    if (active)
        stop();
    start();
}

void ServerSession::timerStart()
{
    timer.start(settings.RequestPeriod * 1000);
}

void ServerSession::processTimer()
{
    timer.setInterval(settings.RequestPeriod * 1000);
    httpGetInfo();
}

void ServerSession::httpGetInfo()
{
    if (!http)
        return;
    // Requests never pile up behind one that hangs.
    if (http->hasPendingRequests()) {
        waitForTransfer();
        return;
    }
    // Nor go out while earlier outcomes wait for their turn: one of them may
    // yet halt the session.
    if (!replies.empty())
        return;
    if (settings.UseHTTPAuth)
        http->setUser(settings.Login, settings.Password);
    else
        http->setUser(QString(), QString());

    connectWaitSeconds = 0;
    transferSeconds = 0;
    lastProgressMark = http->progressMark();
    bool isNumber = false;
    quint16 port = settings.ServerPort.toUShort(&isNumber, 10);
    if (!isNumber)
        port = 0; // the mode's default port
    http->setHost(settings.ServerAddress,
        settings.UseHTTPS ? HttpClient::ConnectionModeHttps : HttpClient::ConnectionModeHttp, port);
    if (settings.EnableHostsMonitoring)
        hostsRequestId = http->get(settings.UserDefNagiosExecDir + settings.UserDefHostsRequest);
    if (settings.EnableSrvcsMonitoring)
        servicesRequestId = http->get(settings.UserDefNagiosExecDir + settings.UserDefServicesRequest);
}

// A poll that finds the previous requests still running. Polls that see nothing
// arrive add up as a connection attempt does, and half a minute of them is a
// time-out; a transfer that moves is left to finish, within a time limit.
void ServerSession::waitForTransfer()
{
    const bool connecting = http->state() == HttpClient::Connecting;
    const bool moved = !connecting && http->progressMark() != lastProgressMark;
    lastProgressMark = http->progressMark();
    transferSeconds += settings.RequestPeriod;
    connectWaitSeconds = moved ? 0 : connectWaitSeconds + settings.RequestPeriod;
    const bool overdue = !connecting && transferSeconds >= qMax(10 * settings.RequestPeriod, 300);
    if (connectWaitSeconds <= 29 && !overdue)
        return;
    connectWaitSeconds = 0;
    // A connection attempt may still succeed; a transfer that hangs is given up,
    // so that the next poll starts afresh.
    if (!connecting)
        abortClient();
    queueFailure(
        tr("HTTP error ocurred: connection is timed out.\nMonitoring for this profile is impossible."),
        false);
}

void ServerSession::setSettings(const ProfileSettings &newSettings)
{
    if (active)
        stop();
    // The problems belong to the server they came from.
    if (!newSettings.ProfileEnabled || newSettings.ServerAddress != settings.ServerAddress
        || newSettings.ServerPort != settings.ServerPort
        || newSettings.UserDefNagiosExecDir != settings.UserDefNagiosExecDir)
        objects.clear();
    setErrorState(false);
    authErrorGuard = false;
    connectionOk = true;
    settings = newSettings;
    const auto removeKind = [this](int type) {
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                          [type](const NagiosObjectInfo &info) { return info.type == type; }),
            objects.end());
    };
    if (!settings.EnableHostsMonitoring)
        removeKind(NagiosObjectInfo::HostObject);
    if (!settings.EnableSrvcsMonitoring)
        removeKind(NagiosObjectInfo::ServiceObject);
    if (settings.ProfileEnabled)
        start();
}

void ServerSession::connectHttpSignals()
{
    connect(http, &HttpClient::requestFinished, this, &ServerSession::processHttpFinished);
    connect(http, &HttpClient::sslErrors, this, &ServerSession::processSslErrors);
    connect(&timer, &QTimer::timeout, this, &ServerSession::processTimer);
}

void ServerSession::disconnectHttpSignals()
{
    disconnect(http, &HttpClient::requestFinished, this, &ServerSession::processHttpFinished);
    disconnect(http, &HttpClient::sslErrors, this, &ServerSession::processSslErrors);
    disconnect(&timer, &QTimer::timeout, this, &ServerSession::processTimer);
}

// Ends the client's work without its report of the request it ends: the
// session knows why it ended, and the report would re-enter it from within.
void ServerSession::abortClient()
{
    if (!http)
        return;
    const QSignalBlocker quiet(http);
    http->abort();
}

void ServerSession::processHttpFinished(int id, bool error)
{
    if (!http)
        return;
    const int status = http->lastResponseStatus();
    bool hostsReply = false;
    if (id == hostsRequestId) {
        if (!settings.EnableHostsMonitoring)
            return;
        hostsReply = true;
    } else if (id != servicesRequestId || !settings.EnableSrvcsMonitoring) {
        return; // host and credential steps, and requests that are no longer the latest
    }

    QString &page = hostsReply ? hostsPage : servicesPage;
    page = http->readAllText();

    ReplyOutcome outcome;
    outcome.type = hostsReply ? NagiosObjectInfo::HostObject : NagiosObjectInfo::ServiceObject;
    outcome.error = error;
    outcome.status = status;
    std::unique_ptr<QFutureWatcher<FoundObjects>> watcher;
    if (error) {
        outcome.clientError = http->error();
        outcome.clientErrorText = http->errorString();
    } else if (status == 200 && !page.isEmpty()) {
        // Matching a page is pure work on copies, and the longest part of a
        // reply; the GUI thread only compares its result with the held records.
        watcher = std::make_unique<QFutureWatcher<FoundObjects>>();
        // A dropped reply takes its watcher along, and with it this connection.
        connect(watcher.get(), &QFutureWatcherBase::finished, this, &ServerSession::handleReplies);
        watcher->setFuture(QtConcurrent::run(&ServerSession::findObjects, page, outcome.type, settings));
    }
    queueOutcome(outcome, std::move(watcher));
}

void ServerSession::queueOutcome(
    const Outcome &outcome, std::unique_ptr<QFutureWatcher<FoundObjects>> watcher)
{
    replies.push_back(PendingReply { outcome, std::move(watcher) });
    handleReplies();
}

// A failure found outside the replies comes after those received before it.
void ServerSession::queueFailure(const QString &text, bool critical)
{
    queueOutcome(Failure { text, critical });
}

// Handles the outcomes in arrival order, each once the ones before it are
// done, so that errors, messages and change lists come out as if every page
// were parsed the moment it arrived. Entered again from the nested event loops
// of the main widget's message boxes, so nothing is held across a signal.
void ServerSession::handleReplies()
{
    QPointer<ServerSession> self(this);
    while (self && !replies.empty()) {
        PendingReply &front = replies.front();
        if (!front.begun) {
            front.begun = true;
            const Outcome outcome = front.outcome;
            if (!front.watcher)
                replies.pop_front();
            beginOutcome(outcome);
            continue;
        }
        if (!front.watcher->isFinished())
            return; // its watcher calls again
        const FoundObjects found = front.watcher->result();
        const NagiosObjectInfo::ObjectType type = std::get<ReplyOutcome>(front.outcome).type;
        replies.pop_front();
        applyFoundObjects(type, found);
    }
}

void ServerSession::beginOutcome(const Outcome &outcome)
{
    if (const auto *failure = std::get_if<Failure>(&outcome))
        sendError(failure->text, failure->critical);
    else
        beginReply(std::get<ReplyOutcome>(outcome));
}

void ServerSession::beginReply(const ReplyOutcome &reply)
{
    if (reply.error) {
        processHttpError(reply.clientError, reply.clientErrorText);
        return;
    }
    if (reply.status == 200) {
        if (!connectionOk || (firstHostsPass && firstServicesPass))
            sendConnectionEstablished();
        return; // a page with text is applied once it is matched
    }
    sendError(tr("HTTP error ocurred: server '") + settings.ServerAddress + tr("' return error ")
            + QString::number(reply.status) + QLatin1Char('\n')
            + tr("Monitoring for this profile is impossible."),
        false);
}

// The outcomes of a stopped client are no longer ours; matching still running
// for them finishes unseen.
void ServerSession::dropPendingReplies()
{
    replies.clear();
}

void ServerSession::processHttpError(HttpClient::Error clientError, const QString &clientErrorText)
{
    switch (clientError) {
    case HttpClient::HostNotFound:
    case HttpClient::ConnectionRefused:
    case HttpClient::UnexpectedClose:
    case HttpClient::InvalidResponseHeader:
    case HttpClient::WrongContentLength:
    case HttpClient::ProxyAuthenticationRequiredError:
        sendError(tr("During the execution of the query\nan error occurred:\n") + QLatin1Char('\'')
                + clientErrorText + QLatin1Char('\''),
            false);
        break;
    case HttpClient::Aborted:
        break; // we aborted it ourselves
    case HttpClient::AuthenticationRequiredError: {
        // The report opens a modal box; further failures meanwhile stay quiet.
        if (authErrorGuard)
            break;
        authErrorGuard = true;
        QPointer<ServerSession> self(this);
        sendError(tr("HTTP error ocurred: invalid password or username.\nMonitoring for this profile is "
                     "impossible."),
            true);
        if (self)
            authErrorGuard = false;
        break;
    }
    default:
        sendError(
            tr("HTTP error ocurred: unidentified error.\nMonitoring for this profile is impossible."), false);
        break;
    }
}

void ServerSession::processSslErrors(const QList<QSslError> &sslErrorsList)
{
    if (!settings.DenySSLCert)
        return; // such a client does not verify certificates
    // Refused at once, so nothing goes over the connection; the failure itself
    // comes after the replies received before it.
    abortClient();
    QString text = tr("Server certificate ") + settings.ServerAddress + QLatin1Char(':') + settings.ServerPort
        + tr(" contains the following errors:\n");
    for (int i = 0; i < sslErrorsList.size(); ++i)
        text += QString::number(i + 1) + QStringLiteral(") ") + sslErrorsList.at(i).errorString()
            + QLatin1Char('\n');
    text += tr("On the tab \"Misc\" in configuration window, you can allow SSL certificates which contain "
               "errors.\n");
    queueFailure(text, true);
}

QString ServerSession::messagePrefix() const
{
    if (activeSessions > 1)
        return tr("Profile '") + settings.ProfileName + QStringLiteral("'\n");
    return QString();
}

void ServerSession::sendError(const QString &text, bool critical)
{
    // The first three non-critical failures after an established connection pass silently.
    if (!critical && errorCount <= 2) {
        ++errorCount;
        return;
    }
    setErrorState(true);
    if (critical) {
        timer.stop();
        abortClient();
    }
    objects.clear();
    if (!critical && !connectionOk)
        return; // this outage has been reported already
    connectionOk = false;
    Q_EMIT sendInformation(messagePrefix() + text, critical ? CriticalErrorMessage : ErrorMessage);
}

void ServerSession::sendConnectionEstablished()
{
    connectionOk = true;
    errorCount = 0;
    setErrorState(false);
    Q_EMIT sendInformation(messagePrefix() + tr("Connection with the server is established."), InfoMessage);
}

void ServerSession::setErrorState(bool on)
{
    if (on == inErrorState)
        return;
    inErrorState = on;
    erroneousSessions += on ? 1 : -1;
}
