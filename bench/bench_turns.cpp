// How long the event loop is held while a session of the program polls a
// local server that serves generated pages: a short repeating timer probes
// the loop, and its longest gap bounds the longest turn.
#include "benchparts.h"
#include "httpclient.h"
#include "linematcher.h"
#include "nagiospages.h"
#include "serversession.h"
#include "testhttpserver.h"
#include "testprofile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int ProbeIntervalMs = 5;
constexpr int Polls = 3; // the first finds every row new, the others nothing changed

// The HTTP server runs in a thread of its own, so that serving the pages does
// not count against the session's event loop.
class PageServer
{
public:
    PageServer(const QByteArray &hostsPage, const QByteArray &servicesPage)
    {
        server->setPage(ServerSession::DefaultExecDir + ServerSession::DefaultHostsRequest, hostsPage);
        server->setPage(ServerSession::DefaultExecDir + ServerSession::DefaultServicesRequest, servicesPage);
        server->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            server, [this] { listening = server->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~PageServer()
    {
        QMetaObject::invokeMethod(
            server, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    quint16 port() const { return listening ? server->port() : 0; }

private:
    QThread thread;
    TestHttpServer *server = new TestHttpServer;
    bool listening = false;
};

// The longest gap between two ticks of a timer that wants to run every 5 ms.
class TurnProbe
{
public:
    TurnProbe()
    {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        timer.start(ProbeIntervalMs);
    }
    double longestMs() const { return double(longest) / 1e6; }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

ProfileSettings pollingProfile(quint16 port, bool builtIn)
{
    ProfileSettings s = testProfile(port);
    s.RequestPeriod = 3600; // the polls are driven here
    if (!builtIn) {
        // As a user might write them: the same matches, on QRegExp.
        s.UserDefHostsRegExp.replace(QLatin1String("<a href"), QLatin1String("<a\\shref"));
        s.UserDefSrvcsRegExp.replace(QLatin1String("<a href"), QLatin1String("<a\\shref"));
    }
    return s;
}

struct Turns
{
    double longestMs = 0;
    double pollMs = 0; // the slowest poll, request to last change applied
};

Turns pollAndProbe(quint16 port, bool builtIn, int rows)
{
    const ProfileSettings profile = pollingProfile(port, builtIn);
    if (LineMatcher::isBuiltIn(profile.UserDefHostsRegExp) != builtIn)
        benchFailed(QStringLiteral("the expression does not pick the engine meant"));
    Turns turns;
    TurnProbe probe;
    ServerSession session(profile, false);
    QElapsedTimer poll;
    for (int i = 0; i < Polls; ++i) {
        poll.start();
        if (i == 0)
            session.start(); // polls at once
        else
            QMetaObject::invokeMethod(&session, "processTimer");
        session.timer.stop();
        while (!session.http || session.http->hasPendingRequests() || session.hasPendingReplies())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        turns.pollMs = std::max(turns.pollMs, double(poll.nsecsElapsed()) / 1e6);
    }
    turns.longestMs = probe.longestMs();
    if (session.downHostsCount() != rows || session.problemServicesCount() != rows)
        benchFailed(QStringLiteral("polling %1 rows: %2 hosts and %3 services held")
                        .arg(rows)
                        .arg(session.downHostsCount())
                        .arg(session.problemServicesCount()));
    return turns;
}

void measureTurns(const BenchOptions &options)
{
    std::printf("Longest event-loop turn while a session polls 127.0.0.1 (%d polls, probe every %d ms):\n\n"
                "| rows per page | built-in: longest turn (ms) | built-in: slowest poll (ms) | "
                "user expression: longest turn (ms) | user expression: slowest poll (ms) |\n"
                "|---:|---:|---:|---:|---:|\n",
        Polls, ProbeIntervalMs);
    for (const int rows : options.turnSizes) {
        const PageServer server(
            NagiosPages::hostsPage(rows).toUtf8(), NagiosPages::servicesPage(rows).toUtf8());
        if (!server.port()) {
            benchFailed(QStringLiteral("the local server does not listen"));
            return;
        }
        const Turns builtIn = pollAndProbe(server.port(), true, rows);
        const Turns user = pollAndProbe(server.port(), false, rows);
        std::printf("| %d | %.0f | %.0f | %.0f | %.0f |\n", rows, builtIn.longestMs, builtIn.pollMs,
            user.longestMs, user.pollMs);
        std::fflush(stdout);
        addFigure(QStringLiteral("max_turn_ms_%1").arg(rows), std::max(builtIn.longestMs, user.longestMs));
    }
    std::printf("\n");
}

const bool registered = registerBenchPart(20, measureTurns);

} // namespace
