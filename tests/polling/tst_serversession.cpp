/*
 * Drives ServerSession against a local TestHttpServer, a StalledListener or a port with nothing
 * listening. It checks what the session emits through sendInformation and newDataAvailable,
 * together with its counters and internal fields, which the tests read and sometimes set directly.
 * Most cases stop the poll timer and call processTimer by name instead. settle then runs the event
 * loop until the HttpClient queue is empty and every reply has been handled. MatchingHeld blocks
 * the global thread pool so that page matching stays pending, which makes the order of reports,
 * failures and stale results visible. init demands that the static activeSessions and
 * erroneousSessions counts are zero, so each case must leave no session running or in error.
 */
#include "httpclient.h"
#include "serversession.h"
#include "stalledlistener.h"
#include "testhttpserver.h"
#include "testprofile.h"

#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSslError>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

// Each expected text is compared exactly, so any change to the session's wording has to be made
// here as well.
const QString Established = QStringLiteral("Connection with the server is established.");
const QString AuthText = QStringLiteral(
    "HTTP error ocurred: invalid password or username.\nMonitoring for this profile is impossible.");
const QString TimeoutText = QStringLiteral(
    "HTTP error ocurred: connection is timed out.\nMonitoring for this profile is impossible.");
const QString QueryErrorStart = QStringLiteral("During the execution of the query\nan error occurred:\n'");
const QString MiscSentence = QStringLiteral(
    "On the tab \"Misc\" in configuration window, you can allow SSL certificates which contain errors.\n");

// The path the session requests for hosts, for example
// "/nagios/cgi-bin/status.cgi?hostgroup=all&style=hostdetail&hoststatustypes=12&limit=0".
QString hostsTarget()
{
    return ServerSession::DefaultExecDir + ServerSession::DefaultHostsRequest;
}

QString servicesTarget()
{
    return ServerSession::DefaultExecDir + ServerSession::DefaultServicesRequest;
}

// Reads the fixture as raw bytes, because the server sends bytes. A missing file aborts the whole
// run through qFatal.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(WARDLET_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Serves the saved status pages: three hosts down and some problem services.
void servePages(TestHttpServer &server)
{
    server.setPage(hostsTarget(), fixture("hosts-down.html"));
    server.setPage(servicesTarget(), fixture("services-problems.html"));
}

// For example, 404 gives "...return error 404\nMonitoring for this profile is impossible." The
// text assumes the session names the server 127.0.0.1.
QString statusText(int status)
{
    return QStringLiteral("HTTP error ocurred: server '127.0.0.1' return error %1\n"
                          "Monitoring for this profile is impossible.")
        .arg(status);
}

// What a session told the main widget.
struct Messages
{
    // texts and kinds grow together, so the same index gives the text and the type of one message.
    QStringList texts;
    QList<ServerSession::InfoMessageType> kinds;

    explicit Messages(ServerSession &session)
    {
        // Using the session as the context object ties the connection's lifetime to the session.
        QObject::connect(&session, &ServerSession::sendInformation, &session,
            [this](const QString &text, ServerSession::InfoMessageType kind) {
                texts.append(text);
                kinds.append(kind);
            });
    }
};

// Runs the event loop until the session's client has worked off its queue and
// the session has handled every reply (pages are matched on a worker thread).
bool settle(ServerSession &session)
{
    // Times out after 20 s. The condition needs a live client, so it returns false for a stopped
    // session whose http is null. hasPendingReplies also covers pages still waiting to be matched.
    return QTest::qWaitFor(
        [&] { return session.http && !session.http->hasPendingRequests() && !session.hasPendingReplies(); },
        20000);
}

// One tick of the poll timer, driven by the test.
bool poll(ServerSession &session)
{
    // With a default connection in the same thread the slot runs before invokeMethod returns, so
    // settle waits for this very poll. The slot is looked up by name at run time: if processTimer
    // is renamed, invokeMethod fails and nothing polls.
    QMetaObject::invokeMethod(&session, "processTimer");
    return settle(session);
}

// Runs the event loop until the running transfer has received something more.
bool moved(ServerSession &session, quint64 since)
{
    // progressMark grows as the client receives data. The wait ends once it has passed the mark
    // taken earlier.
    return QTest::qWaitFor([&] { return session.http->progressMark() > since; }, 20000);
}

NagiosObjectInfo record(int type, const QString &name)
{
    return NagiosObjectInfo { type, NagiosObjectInfo::ProblemState, name, QString(), QString(), QString() };
}

// Keeps pages from being matched until released: the global thread pool, where
// sessions match their pages, gets one thread and a task that waits.
class MatchingHeld
{
public:
    // The current thread limit is saved so the destructor can restore it for later cases.
    MatchingHeld()
        : savedMaxThreads(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        // With one thread, this task takes it and blocks on the gate. Any matching task started
        // later queues behind it until release.
        QThreadPool::globalInstance()->start([this] { gate.acquire(); });
    }
    ~MatchingHeld()
    {
        // The gate is released before waitForDone, or the wait would block on the held task
        // forever. Waiting also lets queued matches finish before the limit is restored.
        release();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(savedMaxThreads);
    }
    void release()
    {
        // The flag makes release safe to call twice, so the semaphore gets at most one permit.
        if (!released)
            gate.release();
        released = true;
    }

private:
    QSemaphore gate;
    bool released = false;
    int savedMaxThreads;
};

// Messages and change lists of a session in the order they came.
struct Events
{
    QStringList list;

    explicit Events(ServerSession &session)
    {
        // The slot takes only the text. Qt allows a slot with fewer arguments than the signal.
        QObject::connect(&session, &ServerSession::sendInformation, &session,
            [this](const QString &text) { list.append(QStringLiteral("message: ") + text); });
        QObject::connect(&session, &ServerSession::newDataAvailable, &session,
            [this](const QList<NagiosObjectInfo> &changes) {
                // A problem record is written " +name" and any other state " -name", for example
                // "changes: +backup*01 -db-2". An empty list leaves just "changes:".
                QString entry = QStringLiteral("changes:");
                for (const NagiosObjectInfo &info : changes)
                    entry += (info.state == NagiosObjectInfo::ProblemState ? QStringLiteral(" +")
                                                                           : QStringLiteral(" -"))
                        + info.name;
                list.append(entry);
            });
    }
};

// Runs the event loop until both replies of a poll are in, not yet handled.
bool repliesWaiting(ServerSession &session)
{
    // Unlike settle, this waits for replies that have arrived but are not yet handled. It is meant
    // for use with MatchingHeld: without the hold, handling could end first and the wait would run
    // out.
    return QTest::qWaitFor(
        [&] { return session.http && !session.http->hasPendingRequests() && session.hasPendingReplies(); },
        20000);
}

} // namespace

class TestServerSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lifecycle();
    void goodPagesAndEstablishedMessage();
    void failures_data();
    void failures();
    void goodRepliesDoNotRestoreAllowance();
    void connectTimeoutIsSummedOverPolls_data();
    void connectTimeoutIsSummedOverPolls();
    void stalledReplyIsTimeout_data();
    void stalledReplyIsTimeout();
    void slowPageStillArrives();
    void credentials_data();
    void credentials();
    void authFailureReportedOnceWhileOpen();
    void certificate_data();
    void certificate();
    void staleRepliesIgnored();
    void setSettingsKeepsOrDropsProblems_data();
    void setSettingsKeepsOrDropsProblems();
    void setSettingsLeavesErrorState();
    void setSettingsWithoutHostsKeepsFirstServicesReply();
    void twoActiveSessions();
    void badBodies_data();
    void badBodies();
    void repliesHandledInArrivalOrder();
    void failuresWaitForEarlierPages_data();
    void failuresWaitForEarlierPages();
    void staleMatchesDropped_data();
    void staleMatchesDropped();
};

void TestServerSession::init()
{
    // A case that leaves a session active or erroneous fails here, at the start of the next case.
    QCOMPARE(ServerSession::activeSessions, 0);
    QCOMPARE(ServerSession::erroneousSessions, 0);
}

void TestServerSession::cleanup()
{
    // Let deleted clients go before the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestServerSession::lifecycle()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    ProfileSettings profile = testProfile(server.port());

    // Built with false, the session stays idle: it has no client and is not counted.
    ServerSession notNow(profile, false);
    QCOMPARE(ServerSession::activeSessions, 0);
    QVERIFY(!notNow.active);
    QVERIFY(!notNow.http);

    profile.ProfileEnabled = false;
    // Passing true does not start a disabled profile.
    ServerSession disabled(profile, true);
    QCOMPARE(ServerSession::activeSessions, 0);

    profile.ProfileEnabled = true;
    profile.IsValid = false;
    ServerSession invalid(profile, true);
    // start() leaves a session with an invalid profile inactive.
    invalid.start();
    QCOMPARE(ServerSession::activeSessions, 0);
    QVERIFY(!invalid.active);

    notNow.start();
    QCOMPARE(ServerSession::activeSessions, 1);
    QVERIFY(notNow.active && notNow.timer.isActive());
    // The interval is RequestPeriod in milliseconds, as setSettingsKeepsOrDropsProblems also
    // checks.
    QCOMPARE(notNow.timer.interval(), 30000);
    HttpClient *client = notNow.http;
    QVERIFY(client);
    const int hostsId = notNow.hostsRequestId;
    QVERIFY(hostsId > 0 && notNow.servicesRequestId > hostsId); // polled at once

    notNow.start(); // running: nothing changes
    QCOMPARE(ServerSession::activeSessions, 1);
    QCOMPARE(notNow.http, client);
    QCOMPARE(notNow.hostsRequestId, hostsId);

    notNow.stop();
    QCOMPARE(ServerSession::activeSessions, 0);
    QVERIFY(!notNow.http && !notNow.timer.isActive() && !notNow.active);
    // A second stop must not push the count below zero.
    notNow.stop();
    QCOMPARE(ServerSession::activeSessions, 0);

    notNow.restart();
    QCOMPARE(ServerSession::activeSessions, 1);
    QVERIFY(notNow.http);
    QVERIFY(settle(notNow));
    // Each poll sends the hosts request first, then the services request.
    QCOMPARE(server.requests().mid(0, 2), QStringList({ hostsTarget(), servicesTarget() }));
}

void TestServerSession::goodPagesAndEstablishedMessage()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    ServerSession session(testProfile(server.port()), true);
    // The constructor has already sent the first poll. Stopping the timer leaves later polls to
    // poll().
    session.timer.stop();
    Messages messages(session);
    QSignalSpy changes(&session, &ServerSession::newDataAvailable);

    QVERIFY(settle(session));
    QCOMPARE(messages.texts, QStringList({ Established }));
    QCOMPARE(messages.kinds.first(), ServerSession::InfoMessage);
    // The first pass emits once per page, whether or not anything changed.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(session.downHostsCount(), 3);
    QVERIFY(session.problemServicesCount() > 0);
    QVERIFY(!session.inErrorState);
    QCOMPARE(session.hostsPage, QString::fromUtf8(fixture("hosts-down.html")));

    QVERIFY(poll(session));
    QCOMPARE(messages.texts.size(), 1); // once per start
    // After the first pass, newDataAvailable fires only when the problem list changes, and both
    // pages are unchanged here.
    QCOMPARE(changes.count(), 2); // nothing changed
    QCOMPARE(
        server.requests(), QStringList({ hostsTarget(), servicesTarget(), hostsTarget(), servicesTarget() }));

    // The restart sends the Established message again.
    session.restart();
    QVERIFY(settle(session));
    QCOMPARE(messages.texts, QStringList({ Established, Established }));
}

void TestServerSession::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text"); // ends with "'" when only its start is fixed
    // A failed request drops the rest of its poll; an error status does not, so
    // both pages of the poll count.
    QTest::addColumn<int>("pollOfReport");

    // Whatever error Qt attaches to them, these are answers of the server.
    for (const int status : { 400, 401, 403, 404, 418, 500, 502, 503 })
        QTest::addRow("%d", status) << status << int(TestHttpServer::NoFault) << false << statusText(status)
                                    << 2;
    // No server listens on the refused port, so the status in this row is never served.
    QTest::newRow("refused") << 200 << int(TestHttpServer::NoFault) << true << QueryErrorStart << 4;
    QTest::newRow("closed without reply")
        << 200 << int(TestHttpServer::CloseWithoutReply) << false << QueryErrorStart << 4;
    QTest::newRow("closed mid reply")
        << 200 << int(TestHttpServer::CloseMidReply) << false << QueryErrorStart << 4;
    QTest::newRow("garbage") << 200 << int(TestHttpServer::Garbage) << false << QueryErrorStart << 4;
}

// Three silent failures, one report per outage, and the way back.
void TestServerSession::failures()
{
    QFETCH(int, status);
    QFETCH(int, fault);
    QFETCH(bool, refused);
    QFETCH(QString, text);
    QFETCH(int, pollOfReport);

    // The closed port is taken before any server exists. The refused case opens a server on it
    // later to recover.
    const quint16 refusedPort = TestHttpServer::closedPort();
    auto server = std::make_unique<TestHttpServer>();
    if (!refused) {
        QVERIFY(server->listen());
        server->setPage(hostsTarget(), fixture("hosts-down.html"), status);
        server->setPage(servicesTarget(), fixture("services-problems.html"), status);
        server->setFault(TestHttpServer::Fault(fault));
    }
    const quint16 port = refused ? refusedPort : server->port();

    ServerSession session(testProfile(port), true);
    session.timer.stop();
    Messages messages(session);
    // This record survives the silent failures and is cleared only when the failure is reported.
    session.objects.append(record(NagiosObjectInfo::HostObject, "kept until reported"));

    QVERIFY(settle(session));
    // Error statuses count two errors per poll (hosts and services), so the counts are 2 after
    // poll 1 and the report comes on poll 2. A failed request counts one error per poll, so the
    // count is capped at 3 after polls 1 to 3 and the report comes on poll 4, the fourth error.
    for (int i = 2; i < pollOfReport; ++i)
        QVERIFY(poll(session));
    QCOMPARE(session.errorCount, pollOfReport == 4 ? 3 : 2);
    QVERIFY(messages.texts.isEmpty());
    QVERIFY(!session.inErrorState);
    QCOMPARE(session.objects.size(), 1);

    QVERIFY(poll(session));
    QCOMPARE(session.errorCount, 3);
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(messages.kinds.first(), ServerSession::ErrorMessage);
    // A row whose text ends with a quote fixes only the start. The client's own error text sits
    // between the quotes.
    if (text.endsWith(QLatin1Char('\''))) {
        QVERIFY2(messages.texts.first().startsWith(text), qPrintable(messages.texts.first()));
        QVERIFY(messages.texts.first().endsWith(QLatin1Char('\'')));
        QVERIFY(messages.texts.first().size() > text.size() + 1); // the client's own text
    } else {
        QCOMPARE(messages.texts.first(), text);
    }
    QVERIFY(session.inErrorState);
    QCOMPARE(ServerSession::erroneousSessions, 1);
    QVERIFY(session.objects.isEmpty());
    // The error does not change the poll period.
    QVERIFY(session.timer.interval() == 30000);

    QVERIFY(poll(session));
    QVERIFY(poll(session));
    QCOMPARE(messages.texts.size(), 1); // reported once per outage
    QCOMPARE(ServerSession::erroneousSessions, 1);

    // The server recovers.
    if (refused) {
        // The new server listens on the port that refused before, so the session's unchanged
        // profile reaches it.
        server = std::make_unique<TestHttpServer>();
        QVERIFY(server->listen(TestHttpServer::Http, refusedPort));
    }
    server->setFault(TestHttpServer::NoFault);
    servePages(*server);
    QVERIFY(poll(session));
    QCOMPARE(messages.texts.size(), 2);
    QCOMPARE(messages.texts.last(), Established);
    QCOMPARE(messages.kinds.last(), ServerSession::InfoMessage);
    QVERIFY(!session.inErrorState);
    QCOMPARE(ServerSession::erroneousSessions, 0);
    // Leaving the error state resets the error count.
    QCOMPARE(session.errorCount, 0);
    QCOMPARE(session.downHostsCount(), 3);
}

void TestServerSession::goodRepliesDoNotRestoreAllowance()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    ServerSession session(testProfile(server.port()), true);
    session.timer.stop();
    Messages messages(session);
    QVERIFY(settle(session));
    QCOMPARE(messages.texts, QStringList({ Established }));

    server.setFault(TestHttpServer::CloseWithoutReply);
    // Each dropped connection counts one error, so these two polls bring the count to 2.
    QVERIFY(poll(session));
    QVERIFY(poll(session));
    QCOMPARE(session.errorCount, 2);
    server.setFault(TestHttpServer::NoFault);
    QVERIFY(poll(session));
    // A good poll in between does not lower the count, so the next failure is the third error and
    // the one after it is reported.
    QCOMPARE(session.errorCount, 2);
    server.setFault(TestHttpServer::CloseWithoutReply);
    QVERIFY(poll(session)); // third: still silent
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(poll(session));
    QCOMPARE(messages.texts.size(), 2);
    QCOMPARE(messages.kinds.last(), ServerSession::ErrorMessage);
}

void TestServerSession::connectTimeoutIsSummedOverPolls_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("pollsPerTimeout");
    // The rows expect a time-out on the poll where the summed periods first reach 30 s. At 10 s
    // that is three polls (10, 20, 30). At 29 s it is two polls (29, then 58). At 30 s or 45 s it
    // is one poll.
    QTest::newRow("10 s") << 10 << 3;
    QTest::newRow("15 s") << 15 << 2;
    QTest::newRow("29 s") << 29 << 2;
    QTest::newRow("30 s") << 30 << 1;
    QTest::newRow("45 s") << 45 << 1;
}

void TestServerSession::connectTimeoutIsSummedOverPolls()
{
    QFETCH(int, period);
    QFETCH(int, pollsPerTimeout);
    // With this listener the client stays in the Connecting state, as checked below, so every poll
    // finds the same attempt still running.
    StalledListener listener;
    QVERIFY(listener.listen());
    ProfileSettings profile = testProfile(listener.port());
    profile.RequestPeriod = period;

    ServerSession session(profile, true);
    session.timer.stop();
    Messages messages(session);
    QTRY_COMPARE(session.http->state(), HttpClient::Connecting);
    const int hostsId = session.hostsRequestId;

    // Time-outs 1 to 3 pass silently; the fourth is reported.
    for (int timeout = 1; timeout <= 4; ++timeout) {
        for (int i = 1; i < pollsPerTimeout; ++i) {
            QMetaObject::invokeMethod(&session, "processTimer");
            // Each silent poll adds one period to the wait and leaves the error count unchanged.
            QCOMPARE(session.connectWaitSeconds, i * period);
            QCOMPARE(session.errorCount, timeout - 1);
        }
        QMetaObject::invokeMethod(&session, "processTimer");
        QCOMPARE(session.connectWaitSeconds, 0);
        // The time-out resets the wait. qMin reflects the error count stopping at 3 while the
        // fourth time-out is reported.
        QCOMPARE(session.errorCount, qMin(timeout, 3));
        QCOMPARE(messages.texts.size(), timeout == 4 ? 1 : 0);
    }
    QCOMPARE(messages.texts.first(), TimeoutText);
    QCOMPARE(messages.kinds.first(), ServerSession::ErrorMessage);
    QVERIFY(session.inErrorState);
    // No request was sent meanwhile, and the attempt is still running.
    QCOMPARE(session.hostsRequestId, hostsId);
    QCOMPARE(session.http->state(), HttpClient::Connecting);
}

void TestServerSession::stalledReplyIsTimeout_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("pollsPerTimeout"); // after the poll that sent the requests

    // Silent polls add up as a connection attempt does; the poll that sees the
    // headers arrive is not silent.
    QTest::newRow("no answer, 30 s") << int(TestHttpServer::NoReply) << 30 << 1;
    QTest::newRow("no answer, 10 s") << int(TestHttpServer::NoReply) << 10 << 3;
    QTest::newRow("headers then silence, 30 s") << int(TestHttpServer::HeadersThenSilence) << 30 << 2;
    // The first poll sees the headers arrive and does not count, so each row needs one poll more
    // than the matching NoReply row.
    QTest::newRow("headers then silence, 10 s") << int(TestHttpServer::HeadersThenSilence) << 10 << 4;
    // Moving, but for longer than ten periods or five minutes, whichever is longer.
    QTest::newRow("trickle, 30 s") << int(TestHttpServer::Trickle) << 30 << 10;
    QTest::newRow("trickle, 10 s") << int(TestHttpServer::Trickle) << 10 << 30;
    QTest::newRow("trickle, 60 s") << int(TestHttpServer::Trickle) << 60 << 10;
}

// A transfer that hangs is a time-out under the error rule, and is abandoned.
void TestServerSession::stalledReplyIsTimeout()
{
    QFETCH(int, fault);
    QFETCH(int, period);
    QFETCH(int, pollsPerTimeout);
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    server.setFault(TestHttpServer::Fault(fault));
    server.setTrickle(1, 20);
    ProfileSettings profile = testProfile(server.port());
    profile.RequestPeriod = period;

    ServerSession session(profile, true);
    session.timer.stop();
    Messages messages(session);
    // Time-outs 1 to 3 pass silently; the fourth is reported.
    for (int timeout = 1; timeout <= 4; ++timeout) {
        if (timeout > 1)
            QMetaObject::invokeMethod(&session, "processTimer"); // starts afresh
        quint64 mark = session.http->progressMark();
        const int hostsId = session.hostsRequestId;
        // Only the hosts request of each round reaches the server. The services request would have
        // queued behind it, and that never happens.
        QTRY_COMPARE(server.requestCount(), timeout);
        // Reading means the connection is up, so these rounds test the transfer time-out, not the
        // connect time-out.
        QTRY_COMPARE(session.http->state(), HttpClient::Reading); // connected, not connecting
        for (int i = 1; i <= pollsPerTimeout; ++i) {
            // A trickle moves before every poll. HeadersThenSilence moves only before the first
            // poll, when its headers come in.
            if (fault == TestHttpServer::Trickle || (fault == TestHttpServer::HeadersThenSilence && i == 1))
                QVERIFY(moved(session, mark));
            mark = session.http->progressMark();
            QVERIFY(session.http->hasPendingRequests());
            QMetaObject::invokeMethod(&session, "processTimer");
            QCOMPARE(session.errorCount, i < pollsPerTimeout ? timeout - 1 : qMin(timeout, 3));
        }
        QCOMPARE(messages.texts.size(), timeout == 4 ? 1 : 0);
        // Nothing was queued behind the stuck request, and it is given up.
        QCOMPARE(session.hostsRequestId, hostsId);
        QVERIFY(!session.http->hasPendingRequests());
        QCOMPARE(session.connectWaitSeconds, 0);
        // Waits a short while and checks that the abandoned request was not sent again on its own.
        QTest::qWait(50);
        QCOMPARE(server.requestCount(), timeout);
    }
    QCOMPARE(messages.texts.first(), TimeoutText);
    QCOMPARE(messages.kinds.first(), ServerSession::ErrorMessage);
    QVERIFY(session.inErrorState);

    // The server behaves again.
    server.setFault(TestHttpServer::NoFault);
    // The next poll after the server behaves again restores the session.
    QVERIFY(poll(session));
    QCOMPARE(messages.texts, QStringList({ TimeoutText, Established }));
    QCOMPARE(session.downHostsCount(), 3);
}

// A transfer that keeps moving is left to finish, even over many polls.
void TestServerSession::slowPageStillArrives()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    server.setFault(TestHttpServer::Trickle);
    // The page arrives in small pieces over a long time, so it takes many polls to complete.
    server.setTrickle(1024, 50);
    ProfileSettings profile = testProfile(server.port());
    profile.RequestPeriod = 10;

    ServerSession session(profile, true);
    session.timer.stop();
    Messages messages(session);
    int polls = 0;
    // Each poll happens only after new data arrived, so the transfer always looks alive. Thirty
    // polls at a 10 s period match the 300 s trickle limit.
    while (session.http->hasPendingRequests() && polls < 30) {
        const quint64 mark = session.http->progressMark();
        QVERIFY(QTest::qWaitFor(
            [&] { return session.http->progressMark() > mark || !session.http->hasPendingRequests(); },
            20000));
        if (!session.http->hasPendingRequests())
            break;
        QMetaObject::invokeMethod(&session, "processTimer");
        ++polls;
    }
    QVERIFY(settle(session));
    QVERIFY2(polls > 10, qPrintable(QString::number(polls))); // both pages took many polls
    // Polls made while a request is pending send nothing new, so each page was requested once.
    QCOMPARE(server.requests(), QStringList({ hostsTarget(), servicesTarget() }));
    QCOMPARE(messages.texts, QStringList({ Established }));
    QCOMPARE(session.errorCount, 0);
    QCOMPARE(session.downHostsCount(), 3);
    QVERIFY(session.problemServicesCount() > 0);
}

void TestServerSession::credentials_data()
{
    QTest::addColumn<bool>("useAuth");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << true << "s3cret" << true;
    QTest::newRow("wrong") << true << "guess" << false;
    // Without authentication, the server's credential check refuses the request.
    QTest::newRow("none") << false << "" << false;
}

void TestServerSession::credentials()
{
    QFETCH(bool, useAuth);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    server.setCredentials("nagiosadmin", "s3cret");
    ProfileSettings profile = testProfile(server.port());
    profile.UseHTTPAuth = useAuth;
    profile.Login = QStringLiteral("nagiosadmin");
    profile.Password = password;

    ServerSession session(profile, true);
    Messages messages(session);
    QVERIFY(settle(session));
    if (accepted) {
        QCOMPARE(messages.texts, QStringList({ Established }));
        QVERIFY(session.timer.isActive());
        return;
    }
    // Critical at once, even as the first failure after the start.
    QCOMPARE(messages.texts, QStringList({ AuthText }));
    // A credentials failure is critical on the first occurrence, without the three-error
    // allowance. The timer stops, but the session stays active and counted.
    QCOMPARE(messages.kinds.first(), ServerSession::CriticalErrorMessage);
    QVERIFY(!session.timer.isActive());
    QVERIFY(session.inErrorState);
    QVERIFY(session.active);
    QCOMPARE(ServerSession::activeSessions, 1);
    // The guard is cleared once the report has been delivered.
    QVERIFY(!session.authErrorGuard);

    // Resumed: the timer runs again, the next poll is one period away.
    const int hostsId = session.hostsRequestId;
    // On an active session whose timer is stopped, start() only restarts the timer. It sends no
    // request, so the request id is unchanged.
    session.start();
    QVERIFY(session.timer.isActive());
    QCOMPARE(session.hostsRequestId, hostsId);
}

void TestServerSession::authFailureReportedOnceWhileOpen()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    server.setCredentials("nagiosadmin", "s3cret");
    ProfileSettings profile = testProfile(server.port());
    profile.UseHTTPAuth = true;
    profile.Login = QStringLiteral("nagiosadmin");
    profile.Password = QStringLiteral("wrong");

    // The session is not started yet, so the handler below is connected before the first poll can
    // report.
    ServerSession session(profile, false);
    int reports = 0;
    int pollsWhileOpen = 0;
    // The main widget's box runs a nested event loop while the report is open;
    // a poll that fails the same way meanwhile must not report again.
    connect(&session, &ServerSession::sendInformation, this, [&] {
        ++reports;
        if (reports > 1)
            return;
        // The guard is set while the report is being delivered, and the failed request has already
        // been dropped from the queue.
        QVERIFY(session.authErrorGuard);
        QVERIFY(!session.http->hasPendingRequests()); // aborted before the report
        const int before = server.requestCount();
        QMetaObject::invokeMethod(&session, "processTimer");
        QVERIFY(settle(session));
        // The poll made during the report does reach the server, but its failure must not produce
        // a second report.
        if (server.requestCount() > before)
            ++pollsWhileOpen;
    });
    session.start();
    // Waits for the first report and for the guard to clear after its emit has returned.
    QVERIFY(QTest::qWaitFor([&] { return reports > 0 && !session.authErrorGuard; }, 20000));
    QCOMPARE(pollsWhileOpen, 1);
    QCOMPARE(reports, 1);
}

void TestServerSession::certificate_data()
{
    QTest::addColumn<bool>("denyFaultyCertificate");
    QTest::newRow("DenySSLCert on") << true;
    QTest::newRow("DenySSLCert off") << false;
}

void TestServerSession::certificate()
{
    QFETCH(bool, denyFaultyCertificate);
    TestHttpServer server;
    QVERIFY(server.listen(TestHttpServer::Https));
    servePages(server);
    ProfileSettings profile = testProfile(server.port(), true);
    profile.DenySSLCert = denyFaultyCertificate;

    ServerSession session(profile, true);
    Messages messages(session);
    // Waits for the report itself. settle follows so that any replies are handled as well.
    QVERIFY(QTest::qWaitFor([&] { return !messages.texts.isEmpty(); }, 20000));
    QVERIFY(settle(session));
    QCOMPARE(messages.texts.size(), 1);
    if (!denyFaultyCertificate) {
        QCOMPARE(messages.texts.first(), Established);
        QCOMPARE(session.downHostsCount(), 3);
        return;
    }

    const QString text = messages.texts.first();
    QCOMPARE(messages.kinds.first(), ServerSession::CriticalErrorMessage);
    const QString head = QStringLiteral("Server certificate 127.0.0.1:%1 contains the following errors:\n")
                             .arg(server.port());
    QVERIFY2(text.startsWith(head), qPrintable(text));
    QVERIFY(text.endsWith(MiscSentence));
    // Takes the part between the header and the closing sentence. It holds one numbered line per
    // certificate error.
    const QStringList lines = text.mid(head.size(), text.size() - head.size() - MiscSentence.size())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QString selfSigned = QSslError(QSslError::SelfSignedCertificate).errorString();
    const QString mismatch = QSslError(QSslError::HostNameMismatch).errorString();
    QVERIFY(lines.at(0).startsWith("1) ") && lines.at(1).startsWith("2) "));
    // The two errors may come in either order, so they are compared as a set after "1) " and "2) "
    // are cut off.
    QCOMPARE(
        QSet<QString>({ lines.at(0).mid(3), lines.at(1).mid(3) }), QSet<QString>({ selfSigned, mismatch }));
    QVERIFY(!session.timer.isActive());
    QCOMPARE(session.downHostsCount(), 0);
    QVERIFY(!server.requests().contains(hostsTarget())); // nothing went over the unchecked connection
}

void TestServerSession::staleRepliesIgnored()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    ServerSession session(testProfile(server.port()), true);
    session.timer.stop();
    Messages messages(session);
    QVERIFY(settle(session));
    const QString hostsPage = session.hostsPage;
    const QString servicesPage = session.servicesPage;
    const int objects = session.objects.size();

    // The poll ids in this session are positive, and 9999 was never issued. Both stale ids are
    // sent with error set and with it clear.
    const int stale = session.hostsRequestId - 1; // the host step of the poll
    for (bool error : { true, false }) {
        QMetaObject::invokeMethod(&session, "processHttpFinished", Q_ARG(int, stale), Q_ARG(bool, error));
        QMetaObject::invokeMethod(&session, "processHttpFinished", Q_ARG(int, 9999), Q_ARG(bool, error));
    }
    // A reply of a kind whose monitoring was switched off meanwhile.
    session.settings.EnableHostsMonitoring = false;
    // An id that is current, for a kind whose monitoring was switched off, must be ignored like a
    // stale one.
    QMetaObject::invokeMethod(
        &session, "processHttpFinished", Q_ARG(int, session.hostsRequestId), Q_ARG(bool, true));
    QCOMPARE(session.hostsPage, hostsPage);
    QCOMPARE(session.servicesPage, servicesPage);
    QCOMPARE(session.errorCount, 0);
    QCOMPARE(session.objects.size(), objects);
    // Only the Established message from the first pass remains, so no stale reply reported
    // anything.
    QCOMPARE(messages.texts.size(), 1);
}

void TestServerSession::setSettingsKeepsOrDropsProblems_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("keepHost");
    QTest::addColumn<bool>("keepService");
    QTest::addColumn<bool>("startsAgain");
    // A new period or host filter keeps both problems. Changing the port, address or CGI directory
    // drops both. Switching one kind off drops only that kind's problems.
    QTest::newRow("period only") << "period" << true << true << true;
    QTest::newRow("filters only") << "filters" << true << true << true;
    QTest::newRow("port 80 to 080") << "port" << false << false << true;
    QTest::newRow("address") << "address" << false << false << true;
    QTest::newRow("CGI directory") << "cgi" << false << false << true;
    QTest::newRow("disabled") << "disabled" << false << false << false;
    QTest::newRow("host monitoring off") << "no hosts" << false << true << true;
    QTest::newRow("service monitoring off") << "no services" << true << false << true;
}

void TestServerSession::setSettingsKeepsOrDropsProblems()
{
    QFETCH(QString, change);
    QFETCH(bool, keepHost);
    QFETCH(bool, keepService);
    QFETCH(bool, startsAgain);

    // Replies are never awaited here: the case looks at the state right after the call.
    StalledListener listener;
    QVERIFY(listener.listen());
    ProfileSettings profile = testProfile(listener.port());
    // The port is set to "80" so that the "080" row names the same number with different text. The
    // rows expect that text change alone to drop the problems.
    profile.ServerPort = QStringLiteral("80");
    // Not started by the constructor. The rows expect setSettings to start the session unless the
    // profile is disabled.
    ServerSession session(profile, false);
    // One host and one service problem, so the counts read 1 when a problem is kept and 0 when it
    // is dropped.
    session.objects = { record(NagiosObjectInfo::HostObject, "web1"),
        record(NagiosObjectInfo::ServiceObject, "HTTP:web1") };

    ProfileSettings next = profile;
    if (change == "period")
        next.RequestPeriod = 60;
    else if (change == "filters")
        next.HostsList = QStringList({ "web1" });
    else if (change == "port")
        next.ServerPort = QStringLiteral("080");
    else if (change == "address")
        next.ServerAddress = QStringLiteral("127.0.0.2");
    else if (change == "cgi")
        next.UserDefNagiosExecDir = QStringLiteral("/cgi-bin/nagios3/");
    else if (change == "disabled")
        next.ProfileEnabled = false;
    else if (change == "no hosts")
        next.EnableHostsMonitoring = false;
    else if (change == "no services")
        next.EnableSrvcsMonitoring = false;

    session.setSettings(next);
    QCOMPARE(session.downHostsCount(), keepHost ? 1 : 0);
    QCOMPARE(session.problemServicesCount(), keepService ? 1 : 0);
    QCOMPARE(session.active, startsAgain);
    QCOMPARE(ServerSession::activeSessions, startsAgain ? 1 : 0);
    QCOMPARE(session.settings.ServerPort, next.ServerPort);
    if (startsAgain) {
        // The first poll is immediate, and asks only for the enabled kinds.
        QCOMPARE(session.hostsRequestId > 0, next.EnableHostsMonitoring);
        QCOMPARE(session.servicesRequestId > 0, next.EnableSrvcsMonitoring);
        QCOMPARE(session.timer.interval(), next.RequestPeriod * 1000);
    }
}

void TestServerSession::setSettingsLeavesErrorState()
{
    const quint16 port = TestHttpServer::closedPort();
    ServerSession session(testProfile(port), true);
    session.timer.stop();
    Messages messages(session);
    QVERIFY(settle(session));
    // Nothing listens on the port, so each poll counts one error. The first pass plus three polls
    // makes four errors, and the fourth is reported.
    for (int i = 0; i < 3; ++i)
        QVERIFY(poll(session));
    QVERIFY(session.inErrorState);
    QCOMPARE(ServerSession::erroneousSessions, 1);
    QCOMPARE(messages.texts.size(), 1);

    TestHttpServer server;
    QVERIFY(server.listen(TestHttpServer::Http, port));
    servePages(server);
    // Passing the unchanged settings is enough to clear the error state and to poll again.
    session.setSettings(session.settings);
    QVERIFY(!session.inErrorState);
    QCOMPARE(ServerSession::erroneousSessions, 0);
    QVERIFY(session.connectionOk);
    QCOMPARE(session.errorCount, 3); // the allowance is not given back
    QVERIFY(settle(session));
    // The poll started by setSettings reaches the new server and sends Established.
    QCOMPARE(messages.texts.last(), Established);
    QCOMPARE(session.downHostsCount(), 3);
}

// The first request of the new client must not be taken for a stale reply of
// the old one's: with host monitoring off, it is the services page.
void TestServerSession::setSettingsWithoutHostsKeepsFirstServicesReply()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    ServerSession session(testProfile(server.port()), true);
    session.timer.stop();
    Messages messages(session);
    QSignalSpy changes(&session, &ServerSession::newDataAvailable);
    QVERIFY(settle(session));
    QCOMPARE(changes.count(), 2);

    ProfileSettings next = session.settings;
    next.EnableHostsMonitoring = false;
    session.setSettings(next);
    QVERIFY(settle(session));
    QCOMPARE(messages.texts, QStringList({ Established, Established }));
    QCOMPARE(changes.count(), 3); // the first pass reports its list, empty or not
    QVERIFY(session.problemServicesCount() > 0);
}

void TestServerSession::twoActiveSessions()
{
    TestHttpServer good;
    QVERIFY(good.listen());
    servePages(good);
    ProfileSettings first = testProfile(good.port());
    first.ProfileName = QStringLiteral("Alpha");
    ProfileSettings second = testProfile(TestHttpServer::closedPort());
    second.ProfileName = QStringLiteral("Beta");

    ServerSession alpha(first, true);
    // Kept on the heap so the session can be destroyed while it is still in the error state.
    auto beta = std::make_unique<ServerSession>(second, true);
    alpha.timer.stop();
    beta->timer.stop();
    QCOMPARE(ServerSession::activeSessions, 2);
    Messages alphaMessages(alpha);
    Messages betaMessages(*beta);
    QVERIFY(settle(alpha));
    QVERIFY(settle(*beta));
    // beta points at a closed port, so its first pass plus three polls reach the fourth error and
    // report it once.
    for (int i = 0; i < 3; ++i)
        QVERIFY(poll(*beta));

    // While two sessions are active, each message starts with the profile's name.
    QCOMPARE(alphaMessages.texts, QStringList({ "Profile 'Alpha'\n" + Established }));
    QCOMPARE(betaMessages.texts.size(), 1);
    QVERIFY(betaMessages.texts.first().startsWith("Profile 'Beta'\n" + QueryErrorStart));
    QCOMPARE(ServerSession::erroneousSessions, 1);

    // Deleting the session in the error state takes it out of both counts.
    beta.reset();
    QCOMPARE(ServerSession::erroneousSessions, 0);
    QCOMPARE(ServerSession::activeSessions, 1);

    alpha.restart();
    QVERIFY(settle(alpha));
    QCOMPARE(alphaMessages.texts.last(), Established); // alone again: no prefix
}

void TestServerSession::badBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("downHosts");
    QTest::addColumn<int>("established"); // an empty page leaves the first pass open

    const QByteArray page = fixture("hosts-down.html");
    const QByteArray line = "<td align=left valign=center class='statusHOSTDOWN'>"
                            "<a href='extinfo.cgi?type=1&host=late' title='x'>late</a>&nbsp;</td>\n";
    // The NUL ends the page. The three rows before it are matched, and the appended host after it
    // is not.
    QTest::newRow("zero byte ends the page") << (page + QByteArray(1, '\0') + line) << 3 << 1;
    // A NUL first leaves an empty page: no hosts, and the row expects two Established messages.
    QTest::newRow("zero byte first") << (QByteArray(1, '\0') + page) << 0 << 2;
    // Invalid bytes do not stop the page, so the host after them is the fourth one found.
    QTest::newRow("invalid UTF-8") << (page + QByteArray("\xff\xfe\xc3(") + "\n" + line) << 4 << 1;
    QByteArray huge = page;
    const QByteArray filler = "<tr><td class='statusEven'>nothing to see here</td></tr>\n";
    // Reserved up front so the roughly 50 MB buffer is not reallocated on every append.
    huge.reserve(50 * 1024 * 1024 + page.size());
    while (huge.size() < 50 * 1024 * 1024)
        huge += filler;
    huge += line;
    // None of the filler rows match, and the host line after 50 MB of them is still found.
    QTest::newRow("50 MB") << huge << 4 << 1;
}

void TestServerSession::badBodies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, downHosts);
    QFETCH(int, established);
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage(hostsTarget(), body);
    server.setPage(servicesTarget(), fixture("services-problems.html"));
    ServerSession session(testProfile(server.port()), true);
    session.timer.stop();
    Messages messages(session);
    QVERIFY(settle(session));
    // Builds a list holding Established as many times as the row's established count.
    QCOMPARE(messages.texts, QStringList(established, Established));
    QCOMPARE(session.downHostsCount(), downHosts);
    // The stored page never contains a NUL character.
    QVERIFY(!session.hostsPage.contains(QChar(0)));
}

// Pages are matched off the GUI thread, but what a session reports comes out
// as if each reply were handled whole on arrival.
void TestServerSession::repliesHandledInArrivalOrder()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    // The hold is created before the session, so the first poll's pages queue for matching behind
    // the blocked task.
    auto held = std::make_unique<MatchingHeld>();
    ServerSession session(testProfile(server.port()), true);
    session.timer.stop();
    Events events(session);

    // The first good reply tells at once; the second, though neither page is
    // parsed yet, does not tell again.
    QVERIFY(repliesWaiting(session));
    QCOMPARE(events.list, QStringList({ "message: " + Established }));
    held->release();
    QVERIFY(settle(session));
    QCOMPARE(events.list.size(), 3);
    // The three down hosts from hosts-down.html, in page order.
    QCOMPARE(events.list.at(1), QStringLiteral("changes: +web1 +db-2 +mail.example.org"));
    QVERIFY(events.list.at(2).startsWith(QStringLiteral("changes: +HTTP:web1")));

    // A failure that follows a good page comes after that page's changes, and
    // empties the problem list after it was applied.
    server.setPage(hostsTarget(), fixture("hosts-later.html"));
    server.setPage(servicesTarget(), fixture("services-problems.html"), 404);
    // The 404 is then the fourth error, so it is reported at once rather than counted silently.
    session.errorCount = 3; // the allowance is used up
    events.list.clear();
    // Destroying the old hold waits for the pool and restores its size. The new hold blocks
    // matching again for this poll.
    held.reset();
    held = std::make_unique<MatchingHeld>();
    QMetaObject::invokeMethod(&session, "processTimer");
    QVERIFY(repliesWaiting(session));
    // The 404 has already arrived, yet nothing is emitted while the hosts page still waits for
    // matching.
    QVERIFY(events.list.isEmpty());
    held->release();
    QVERIFY(settle(session));
    QCOMPARE(events.list, QStringList({ "changes: +backup*01 -db-2", "message: " + statusText(404) }));
    QVERIFY(session.objects.isEmpty());
    QVERIFY(session.inErrorState);
}

void TestServerSession::failuresWaitForEarlierPages_data()
{
    QTest::addColumn<int>("servicesFault");
    QTest::addColumn<bool>("hangs");
    QTest::addColumn<QString>("message");
    QTest::newRow("time-out") << int(TestHttpServer::NoReply) << true << TimeoutText;
    QTest::newRow("refused credentials") << int(TestHttpServer::Challenge) << false << AuthText;
}

// A failure found while a page of the same poll is still being matched comes
// after that page's changes, and then empties the list for good; polls
// meanwhile send nothing, so a critical failure halts the session before a
// later poll began.
void TestServerSession::failuresWaitForEarlierPages()
{
    QFETCH(int, servicesFault);
    QFETCH(bool, hangs);
    QFETCH(QString, message);
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    ProfileSettings profile = testProfile(server.port());
    profile.UseHTTPAuth = true;
    profile.Login = QStringLiteral("nagiosadmin");
    profile.Password = QStringLiteral("s3cret");
    ServerSession session(profile, true);
    session.timer.stop();
    Events events(session);
    QVERIFY(settle(session));

    server.setPage(hostsTarget(), fixture("hosts-later.html"));
    // The fault is set for the services path only, so the hosts page of the same poll is served
    // normally.
    server.setFault(servicesTarget(), TestHttpServer::Fault(servicesFault));
    session.errorCount = 3; // the allowance is used up
    events.list.clear();
    MatchingHeld held;
    QMetaObject::invokeMethod(&session, "processTimer");
    // The hosts page waits for its matching; the services request hangs, or
    // its refusal waits behind the page.
    QVERIFY(QTest::qWaitFor(
        [&] {
            // For a hanging request, four requests means this poll's services request has reached
            // the server (two from the first pass, two from this poll). A refusal instead leaves
            // the client's queue empty while the hosts page is held.
            return session.hasPendingReplies()
                && (hangs ? server.requestCount() == 4 : !session.http->hasPendingRequests());
        },
        20000));
    const int requests = server.requestCount();
    // With a 30 s period, the first of these polls sees the hosts page arrive
    // and the second finds a hanging request timed out.
    QMetaObject::invokeMethod(&session, "processTimer");
    QMetaObject::invokeMethod(&session, "processTimer");
    // The two polls sent nothing, and the hanging request has been given up.
    QVERIFY(!session.http->hasPendingRequests());
    held.release();
    QVERIFY(settle(session));
    QCOMPARE(events.list, QStringList({ "changes: +backup*01 -db-2", "message: " + message }));
    // No request was sent after the failure, which matters most for the critical credentials
    // failure.
    QCOMPARE(server.requestCount(), requests);
    QVERIFY(session.objects.isEmpty());
    QVERIFY(session.inErrorState);
}

void TestServerSession::staleMatchesDropped_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("stop") << "stop";
    QTest::newRow("restart") << "restart";
    QTest::newRow("new settings") << "settings";
}

// Pages whose matching finishes after the session was stopped, restarted or
// given new settings belong to the old client: they change nothing.
void TestServerSession::staleMatchesDropped()
{
    QFETCH(QString, action);
    TestHttpServer server;
    QVERIFY(server.listen());
    servePages(server);
    // The hold is created before the session, so both pages of the first poll are still waiting
    // for matching when the action is taken.
    MatchingHeld held;
    ServerSession session(testProfile(server.port()), true);
    session.timer.stop();
    Events events(session);
    QVERIFY(repliesWaiting(session));
    events.list.clear();

    // What the new client finds: no problems.
    server.setPage(hostsTarget(), fixture("hosts-none.html"));
    // The services path also serves the empty hosts page, so no service rows match and the change
    // list stays empty.
    server.setPage(servicesTarget(), fixture("hosts-none.html"));
    if (action == "stop") {
        session.stop();
    } else if (action == "restart") {
        session.restart();
        session.timer.stop();
    } else {
        const ProfileSettings same = session.settings;
        session.setSettings(same);
        session.timer.stop();
    }
    held.release();
    // Lets the old client's matches finish. processEvents then delivers their results to the
    // session on this thread, where they must be dropped.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // A stopped session has no client, so settle would return false for it.
    if (action != "stop")
        QVERIFY(settle(session));
    QCOMPARE(events.list,
        action == "stop" ? QStringList()
                         : QStringList({ "message: " + Established, "changes:", "changes:" }));
    QVERIFY(session.objects.isEmpty());
}

// Runs the cases under a QCoreApplication, so the event loop that timers, sockets and queued
// results need is available without a GUI.
QTEST_GUILESS_MAIN(TestServerSession)
#include "tst_serversession.moc"
