// Matching and parse cost of generated Nagios 4 pages: the built-in
// expression matched with QRegExp and with QRegularExpression side by side,
// and the session's first parse (every row new) and second parse (nothing
// changed) against the floor of matching the same lines.
#include "benchparts.h"
#include "linematcher.h"
#include "nagiospages.h"
#include "pagelines.h"
#include "serversession.h"
#include "testprofile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The same line walk and expression as a parse, without records or names.
int bareScan(const QString &page, const QString &expression, LineMatcher::Engine engine)
{
    LineMatcher rx(expression, engine);
    int matches = 0;
    forEachPageLine(page, [&](const QString &line) {
        if (rx.match(line))
            ++matches;
    });
    return matches;
}

double millis(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Peak resident set since the last reset, in MiB. Heap kept from an earlier
// size is handed back first so it does not count for the next one.
void resetPeakRss()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double peakRssMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

struct Result
{
    double qregexp = 1e300, pcre = 1e300, first = 1e300, second = 1e300;
    int records = 0, matches = 0, pcreMatches = 0;
};

Result measure(bool hosts, int rows, int repeats)
{
    const QString page = hosts ? NagiosPages::hostsPage(rows) : NagiosPages::servicesPage(rows);
    const ProfileSettings settings = testProfile(80);
    const QString &expression = hosts ? settings.UserDefHostsRegExp : settings.UserDefSrvcsRegExp;
    Result r;
    for (int i = 0; i < repeats; ++i) {
        r.qregexp = std::min(
            r.qregexp, millis([&] { r.matches = bareScan(page, expression, LineMatcher::QRegExpEngine); }));
        r.pcre = std::min(
            r.pcre, millis([&] { r.pcreMatches = bareScan(page, expression, LineMatcher::PcreEngine); }));
        ServerSession session(settings, false);
        (hosts ? session.hostsPage : session.servicesPage) = page;
        auto parse = [&] { hosts ? session.parseHostsStatus() : session.parseServicesStatus(); };
        r.first = std::min(r.first, millis(parse));
        r.second = std::min(r.second, millis(parse));
        r.records = int(session.objects.size());
    }
    return r;
}

void measureParsing(const BenchOptions &options)
{
    std::printf(
        "| page | rows | QRegExp scan (ms) | QRegularExpression scan (ms) | speedup | first parse (ms) | "
        "second parse (ms) | first/scan | second/scan | peak RSS (MiB) |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    double worstGrowth = 0;
    for (const bool hosts : { true, false }) {
        const char *kind = hosts ? "hosts" : "services";
        QHash<int, double> firstParse;
        for (const int rows : options.sizes) {
            resetPeakRss();
            const Result r = measure(hosts, rows, options.repeats);
            std::printf("| %s | %d | %.1f | %.1f | %.1f | %.1f | %.1f | %.2f | %.2f | %.0f |\n", kind, rows,
                r.qregexp, r.pcre, r.qregexp / r.pcre, r.first, r.second, r.first / r.pcre, r.second / r.pcre,
                peakRssMiB());
            std::fflush(stdout);
            addFigure(QStringLiteral("%1_%2_speedup").arg(QLatin1String(kind)).arg(rows), r.qregexp / r.pcre);
            // Every row is a problem of its own, so each one must become a record.
            if (r.records != rows || r.matches != rows || r.pcreMatches != rows)
                benchFailed(QStringLiteral("%1 page, %2 rows: %3 records, %4 and %5 matching lines")
                                .arg(QLatin1String(kind))
                                .arg(rows)
                                .arg(r.records)
                                .arg(r.matches)
                                .arg(r.pcreMatches));
            firstParse.insert(rows, r.first);
            if (firstParse.contains(rows / 10) && rows % 10 == 0)
                worstGrowth = std::max(worstGrowth, r.first / firstParse.value(rows / 10));
        }
    }
    if (worstGrowth > 0)
        addFigure(QStringLiteral("max_10x_rows_time_ratio"), worstGrowth);
    std::printf("\n");
}

const bool registered = registerBenchPart(10, measureParsing);

} // namespace
