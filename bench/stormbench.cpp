/*
 * Drives one announcement storm through a real main widget. It writes a store with one disabled
 * profile, builds the widget and lets it settle, then, from inside an event loop, has that
 * profile's session emit a list of new service problems. A 5 ms precise probe timer records the
 * longest gap between its ticks and the time until the tray tooltip is rebuilt; resident memory
 * growth is split per change. measureStorm turns these figures into named summary values.
 */
#include "stormbench.h"

#include "benchparts.h"
#include "configfixture.h"
#include "isolatedhome.h"
#include "wardlet.h"
#include "wardlettestaccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int ProbeIntervalMs = 5;
constexpr int SettleMs = 300;

// One disabled profile: its session exists and can send a list, but polls nothing.
void writeStore()
{
    fixture::writeCommonSettings();
    // ProfileEnabled false keeps the session from polling, so the only list it sends is the one
    // emitted in run.
    fixture::writeProfiles({ fixture::profileEntry(QStringLiteral("storm"), 0,
        { { QStringLiteral("ProfileEnabled"), false }, { QStringLiteral("UseTrayMessages"), false },
            { QStringLiteral("FlashesInTray"), true }, { QStringLiteral("DisableSounds"), false },
            { QStringLiteral("AutoClose"), false } }) });
}

QList<NagiosObjectInfo> stormList(int changes)
{
    QList<NagiosObjectInfo> list;
    list.reserve(changes);
    for (int i = 0; i < changes; ++i) {
        // Four changes share a host: i = 9 gives host-2 and Check 1, so each host and service pair
        // appears once.
        const QString host = QStringLiteral("host-%1.example.org").arg(i / 4);
        const QString service = QStringLiteral("Check %1").arg(i % 4);
        list.append({ NagiosObjectInfo::ServiceObject, NagiosObjectInfo::ProblemState,
            service + QLatin1Char(':') + host,
            QStringLiteral("http://nagios.example.org/nagios/cgi-bin/extinfo.cgi?type=2&host=%1&service=%2")
                .arg(host, service),
            QStringLiteral("CRITICAL"), {} });
    }
    return list;
}

double residentKib()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

void spin(int ms)
{
    // A nested loop lets timers and posted events run for the given time.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

namespace StormBench {

void prepareEnvironment()
{
    // Only when unset or empty, so an explicitly chosen platform is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    isolatedHome();
    QStandardPaths::setTestModeEnabled(true);
}

Figures run(int changes)
{
    writeStore();
    Figures figures;
    figures.changes = changes;
    Wardlet w;
    WardletTestAccess access(w);
    ServerSession *session = access.sessions().value(0);
    // Without a session, every figure stays zero apart from changes.
    if (!session)
        return figures;
    const QList<NagiosObjectInfo> list = stormList(changes);
    spin(SettleMs);
    const double rssBefore = residentKib();

    // The list arrives inside the event loop, as a session's signal would;
    // the rebuilt tooltip marks the end of its announcements.
    access.trayIcon().setToolTip(QString());
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 start = 0;
    qint64 lastTick = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
        // start keeps a tooltip from counting before the list is sent; !figures.totalMs makes the
        // end be recorded, and the quit scheduled, only once.
        if (start && !figures.totalMs && !access.trayIcon().toolTip().isEmpty()) {
            figures.totalMs = double(now - start) / 1e6;
            // Keep probing while the last pop-ups are laid out and painted.
            QTimer::singleShot(SettleMs, &loop, &QEventLoop::quit);
        }
    });
    // Two probe intervals in, so the probe is already ticking when the storm begins.
    QTimer::singleShot(2 * ProbeIntervalMs, &loop, [&] {
        start = clock.nsecsElapsed();
        Q_EMIT session->newDataAvailable(list);
    });
    clock.start();
    probe.start(ProbeIntervalMs);
    loop.exec();
    probe.stop();
    figures.maxTurnMs = double(longest) / 1e6;

    // max(1, changes) keeps a zero count from dividing by zero.
    figures.popupRssKib = (residentKib() - rssBefore) / std::max(1, changes);
    access.closeAllPopups();
    // Deferred deletes are delivered so the closed pop-ups are destroyed before the widget goes
    // out of scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

} // namespace StormBench

namespace {

void measureStorm(const BenchOptions &options)
{
    const StormBench::Figures figures = StormBench::run(options.stormChanges);
    const QString prefix = QStringLiteral("storm_%1_").arg(figures.changes);
    addFigure(prefix + QStringLiteral("max_turn_ms"), figures.maxTurnMs);
    addFigure(prefix + QStringLiteral("total_ms"), figures.totalMs);
    addFigure(QStringLiteral("popup_rss_kib"), figures.popupRssKib);
}

const bool registered = registerBenchPart(30, measureStorm);

} // namespace
