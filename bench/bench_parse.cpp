// Parse cost against the floor of matching the same lines with the same
// expression: first parse (every row new), second parse (nothing changed)
// and a bare scan, for hosts and services pages of growing size.
#include "pagelines.h"
#include "serversession.h"
#include "stormbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegExp>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

ProfileSettings benchProfile()
{
    ProfileSettings s {};
    s.ProfileName = QStringLiteral("bench");
    s.ProfileEnabled = s.IsValid = true;
    s.ServerAddress = QStringLiteral("nagios.example.org");
    s.ServerPort = ServerSession::DefaultHttpPort;
    s.UserDefNagiosExecDir = ServerSession::DefaultExecDir;
    s.AllExceptSpecifedHosts = s.AllExceptSpecifedSrvcs = true;
    s.UserDefHostsRegExp = ServerSession::DefaultHostsRegExp;
    s.UserDefSrvcsRegExp = ServerSession::DefaultServicesRegExp;
    s.HostStatRxPos = s.SrvStatRxPos = 1;
    s.HostLinkRxPos = s.SrvLinkRxPos = 2;
    s.HostNameRxPos = s.SrvNameRxPos = 3;
    s.EnableHostsMonitoring = s.ShowHostsMessages = true;
    s.EnableSrvcsMonitoring = s.ShowSrvcsMessages = true;
    return s;
}

const char *pageHead = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
                       "<title>Current Network Status</title>\n</head>\n<body class='status'>\n"
                       "<table border=0 width=100% class='status'>\n";
const char *pageTail = "</table>\n</body>\n</html>\n";

// A host detail row: the status cell line among some twenty other lines.
QString hostsPage(int rows)
{
    QString page = QString::fromLatin1(pageHead);
    for (int i = 0; i < rows; ++i) {
        const QString name = QStringLiteral("host-%1.example.org").arg(i);
        const QString cls
            = i % 3 ? QStringLiteral("statusHOSTDOWN") : QStringLiteral("statusHOSTUNREACHABLE");
        page += QStringLiteral(
            "<tr>\n<td class='%1'><table border=0 width='100%' cellpadding=0 cellspacing=0>\n<tr>\n"
            "<td align='left'>\n<table border=0 cellpadding=0 cellspacing=0>\n<tr>\n"
            "<td align=left valign=center class='%1'><a href='extinfo.cgi?type=1&host=%2' "
            "title='10.%3.%4.%5'>%2</a>&nbsp;</td>\n"
            "</tr>\n</table>\n</td>\n<td align=right valign=center>\n"
            "<table border=0 cellpadding=0 cellspacing=0>\n<tr>\n"
            "<td><a href='status.cgi?host=%2'><img src='/nagios/images/status2.gif' border=0 "
            "alt='View Service Details For This Host'></a></td>\n"
            "</tr>\n</table>\n</td>\n</tr>\n</table>\n</td>\n"
            "<td class='%1'>DOWN</td>\n<td class='statusOdd' nowrap>05-12-2024 10:24:41</td>\n"
            "<td class='statusOdd' nowrap>0d  1h 12m 40s</td>\n"
            "<td class='statusOdd' valign='center'>CRITICAL - Host Unreachable&nbsp;</td>\n</tr>\n")
                    .arg(cls, name)
                    .arg(i / 65536)
                    .arg(i / 256 % 256)
                    .arg(i % 256);
    }
    return page + QString::fromLatin1(pageTail);
}

// A service detail row; every fourth service starts a new host.
QString servicesPage(int rows)
{
    QString page = QString::fromLatin1(pageHead);
    for (int i = 0; i < rows; ++i) {
        const QString host = QStringLiteral("host-%1.example.org").arg(i / 4);
        const QString service = QStringLiteral("Check %1").arg(i % 4);
        page += QStringLiteral(
            "<tr>\n<td class='statusOdd'><table border=0 width='100%' cellpadding=0>\n"
            "<tr>\n<td align=left valign=center class='statusOdd'>"
            "<a href='extinfo.cgi?type=1&host=%1' title='%1'>%1</a></td>\n</tr>\n</table>\n"
            "</td>\n<td class='statusBGCRITICAL'><table border=0 width='100%' cellspacing=0>\n"
            "<tr>\n<td align='left'>\n<table border=0 cellspacing=0 cellpadding=0>\n<tr>\n"
            "<td align='left' valign=center class='statusBGCRITICAL'>"
            "<a href='extinfo.cgi?type=2&host=%1&service=%2'>%3</a></td>\n"
            "</tr>\n</table>\n</td>\n</tr>\n</table></td>\n"
            "<td class='statusCRITICAL'>CRITICAL</td>\n"
            "<td class='statusBGCRITICAL' nowrap>05-12-2024 10:25:12</td>\n"
            "<td class='statusBGCRITICAL' nowrap>0d  0h 41m  9s</td>\n"
            "<td class='statusBGCRITICAL' align='center'>3/3</td>\n"
            "<td class='statusBGCRITICAL' valign='center'>Connection refused&nbsp;</td>\n"
            "</tr>\n")
                    .arg(host, QString(service).replace(' ', '+'), service);
    }
    return page + QString::fromLatin1(pageTail);
}

// The floor: the same line walk and expression, without records or names.
int bareScan(const QString &page, const QString &expression)
{
    const QRegExp rx(expression, Qt::CaseInsensitive, QRegExp::RegExp);
    int matches = 0;
    forEachPageLine(page, [&](const QString &line) {
        if (rx.indexIn(line) != -1)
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
    double first = 1e300, second = 1e300, floor = 1e300;
    int records = 0, matches = 0;
};

Result measure(bool hosts, int rows, int repeats)
{
    const QString page = hosts ? hostsPage(rows) : servicesPage(rows);
    const ProfileSettings settings = benchProfile();
    Result r;
    for (int i = 0; i < repeats; ++i) {
        ServerSession session(settings, false);
        (hosts ? session.hostsPage : session.servicesPage) = page;
        auto parse = [&] { hosts ? session.parseHostsStatus() : session.parseServicesStatus(); };
        r.first = std::min(r.first, millis(parse));
        r.second = std::min(r.second, millis(parse));
        r.records = int(session.objects.size());
        const QString &expression = hosts ? settings.UserDefHostsRegExp : settings.UserDefSrvcsRegExp;
        r.floor = std::min(r.floor, millis([&] { r.matches = bareScan(page, expression); }));
    }
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    StormBench::prepareEnvironment();
    QApplication app(argc, argv);
    QList<int> sizes { 1000, 10000, 100000 };
    int repeats = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &n : args.at(i + 1).split(QLatin1Char(',')))
                sizes << n.toInt();
        } else if (args.at(i) == QLatin1String("--repeats")) {
            repeats = std::max(1, args.at(i + 1).toInt());
        }
    }

    std::printf("| page | rows | first parse (ms) | second parse (ms) | bare scan (ms) | first/scan | "
                "second/scan | peak RSS (MiB) |\n|---|---:|---:|---:|---:|---:|---:|---:|\n");
    bool ok = true;
    for (const bool hosts : { true, false }) {
        for (const int rows : sizes) {
            resetPeakRss();
            const Result r = measure(hosts, rows, repeats);
            std::printf("| %s | %d | %.1f | %.1f | %.1f | %.2f | %.2f | %.0f |\n",
                hosts ? "hosts" : "services", rows, r.first, r.second, r.floor, r.first / r.floor,
                r.second / r.floor, peakRssMiB());
            std::fflush(stdout);
            // Every row is a problem of its own, so each one must become a record.
            ok = ok && r.records == rows && r.matches == rows;
        }
    }
    if (!ok)
        std::fprintf(stderr, "record count differs from the rows generated\n");
    StormBench::printSummary(args);
    return ok ? 0 : 1;
}
