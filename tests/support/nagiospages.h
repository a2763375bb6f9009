/*
 * Builds status pages as strings from three pieces: head gives the shared page top plus the table
 * header for the kind, a row function per kind gives each table row, and tail closes the table
 * with a totals line. hostsPage and servicesPage chain these in that order for a given row count.
 * Host names and addresses come from hostName and address, so row i always maps to the same host.
 * The only state kept between calls is the service name list inside servicesPage, so the same
 * arguments always give the same page.
 */
#ifndef NAGIOSPAGES_H
#define NAGIOSPAGES_H

// Status pages in the markup of Nagios Core 4 status.cgi, row for row as the
// saved pages in tests/data print them (same cells, attributes and lengths),
// for tests and the parse benchmark.

#include <QString>
#include <QStringList>

namespace NagiosPages {

// Chooses the header and the totals wording. Hosts gives a five-column header and Services a
// six-column one.
enum Kind { Hosts, Services };

inline QString head(Kind kind)
{
    // Shared top of the page up to the end of the info table; pages of both kinds start with
    // exactly these characters.
    QString page = QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n<head>\n"
        "<link rel=\"shortcut icon\" href=\"/nagios/images/favicon.ico\" type=\"image/ico\">\n"
        "<meta http-equiv=\"Pragma\" content=\"no-cache\">\n<title>Current Network Status</title>\n"
        "<link rel='stylesheet' type='text/css' href='/nagios/stylesheets/common.css'>\n"
        "<link rel='stylesheet' type='text/css' href='/nagios/stylesheets/status.css'>\n</head>\n"
        "<body class='status'>\n<table border=0 width=100% cellspacing=0 cellpadding=0>\n<tr>\n"
        "<td align=left valign=top width=33%>\n<div class='infoBox'>\n"
        "<div class='infoBoxTitle'>Current Network Status</div>\n"
        "Last Updated: Sun May 12 10:26:07 CEST 2024<br>\nUpdated every 90 seconds<br>\n"
        "Nagios&reg; Core&trade; 4.4.14 - <a href='https://www.nagios.org' target='_new' "
        "class='homepageURL'>www.nagios.org</a><br>\nLogged in as <i>nagiosadmin</i><br>\n</div>\n</td>\n"
        "</tr>\n</table>\n");
    if (kind == Hosts)
        return page
            + QStringLiteral(
                "<div align='center' class='statusTitle'>Host Status Details For All Host Groups</div>\n"
                "<table border=0 width=100% class='status'>\n<tr>\n<th class='status'>Host&nbsp;<a "
                "href='status.cgi?hostgroup=all&style=hostdetail&hoststatustypes=12&limit=0&sorttype=1&"
                "sortoption=1'><img src='/nagios/images/up.gif' border=0 alt='Sort by host name "
                "(ascending)' title='Sort by host name (ascending)'></a></th>\n"
                "<th class='status'>Status&nbsp;</th>\n<th class='status'>Last Check&nbsp;</th>\n"
                "<th class='status'>Duration&nbsp;</th>\n<th class='status'>Status Information</th>\n"
                "</tr>\n");
    // Any value other than Hosts takes the services header.
    return page
        + QStringLiteral(
            "<div align='center' class='statusTitle'>Service Status Details For All Hosts</div>\n"
            "<table border=0 width=100% class='status'>\n<tr>\n<th class='status'>Host&nbsp;<a "
            "href='status.cgi?host=all&servicestatustypes=28&limit=0&sorttype=1&sortoption=1'><img "
            "src='/nagios/images/up.gif' border=0 alt='Sort by host name (ascending)' title='Sort by host "
            "name (ascending)'></a></th>\n<th class='status'>Service&nbsp;</th>\n"
            "<th class='status'>Status&nbsp;</th>\n<th class='status'>Last Check&nbsp;</th>\n"
            "<th class='status'>Duration&nbsp;</th>\n<th class='status'>Status Information</th>\n</tr>\n");
}

inline QString tail(Kind kind, int rows)
{
    // The first arg call fills both %1 markers with the row count, and the second fills %2 with
    // the kind word, so tail(Hosts, 3) ends with "Results 1 - 3 of 3 Matching Hosts". A count of 0
    // still prints "Results 1 - 0 of 0".
    return QStringLiteral("</table>\n<div class='itemTotalsTitle'>Results 1 - %1 of %1 Matching %2</div>\n"
                          "</body>\n</html>\n")
        .arg(rows)
        .arg(kind == Hosts ? QStringLiteral("Hosts") : QStringLiteral("Services"));
}

// state: DOWN, UNREACHABLE, UP or PENDING.
inline QString hostRow(
    const QString &name, const QString &address, const QString &state, bool odd, const QString &output)
{
    // The cell class follows the state, e.g. DOWN gives statusHOSTDOWN, and it is used on the name
    // cell and the status cell.
    const QString cls = QStringLiteral("statusHOST") + state;
    // When odd is true, statusOdd goes on the check time, duration and output cells. The page
    // builders pass i % 2 == 0, so the first row is statusOdd.
    const QString even = odd ? QStringLiteral("statusOdd") : QStringLiteral("statusEven");
    // The six-argument arg fills %1 to %6 in one pass, so a name or output that contains % text is
    // not substituted again. The address appears only as the link title.
    return QStringLiteral(
        "<tr>\n<td class='%1'><table border=0 width='100%' cellpadding=0 cellspacing=0>\n<tr>\n"
        "<td align='left'>\n<table border=0 cellpadding=0 cellspacing=0>\n<tr>\n"
        "<td align=left valign=center class='%1'><a href='extinfo.cgi?type=1&host=%2' "
        "title='%3'>%2</a>&nbsp;</td>\n</tr>\n</table>\n</td>\n<td align=right valign=center>\n"
        "<table border=0 cellpadding=0 cellspacing=0>\n<tr>\n<td><a href='status.cgi?host=%2'><img "
        "src='/nagios/images/status2.gif' border=0 alt='View Service Details For This Host' title='View "
        "Service Details For This Host'></a></td>\n</tr>\n</table>\n</td>\n</tr>\n</table>\n</td>\n"
        "<td class='%1'>%4</td>\n<td class='%5' nowrap>05-12-2024 10:24:41</td>\n"
        "<td class='%5' nowrap>0d  1h 12m 40s</td>\n<td class='%5' valign='center'>%6&nbsp;</td>\n</tr>\n")
        .arg(cls, name, address, state, even, output);
}

// state: CRITICAL, WARNING, UNKNOWN, OK or PENDING. The host cell is filled
// only on the first row of a host.
inline QString serviceRow(const QString &host, bool firstOfHost, const QString &service, const QString &state,
    bool odd, const QString &output)
{
    // The zebra class; it also styles the host cell whatever the state.
    const QString even = odd ? QStringLiteral("statusOdd") : QStringLiteral("statusEven");
    const bool problem = state == QLatin1String("CRITICAL") || state == QLatin1String("WARNING")
        || state == QLatin1String("UNKNOWN");
    // Problem states get a background class such as statusBGCRITICAL on the service, time, attempt
    // and output cells. OK and PENDING keep the zebra class.
    const QString bg = problem ? QStringLiteral("statusBG") + state : even;
    // Later rows of the same host get an empty cell, so every row has the same number of cells.
    const QString hostCell = firstOfHost
        ? QStringLiteral("<td class='%1'><table border=0 width='100%' cellpadding=0 cellspacing=0>\n<tr>\n"
                         "<td align='left'>\n<table border=0 cellpadding=0 cellspacing=0>\n<tr>\n"
                         "<td align=left valign=center class='%1'><a href='extinfo.cgi?type=1&host=%2' "
                         "title='%2'>%2</a></td>\n</tr>\n</table>\n</td>\n</tr>\n</table>\n</td>\n")
              .arg(even, host)
        : QStringLiteral("<td class='%1'></td>\n").arg(even);
    // Spaces become '+' only in the link query: "Root Disk" links as service=Root+Disk, while the
    // link text keeps the space.
    QString href = service;
    href.replace(QLatin1Char(' '), QLatin1Char('+'));
    // The status cell's class is "status" plus the state, e.g. statusCRITICAL. Check time,
    // duration and attempt count are the same fixed texts on every row.
    return QStringLiteral("<tr>\n") + hostCell
        + QStringLiteral(
            "<td class='%1'><table border=0 width='100%' cellspacing=0 cellpadding=0>\n<tr>\n"
            "<td align='left'>\n<table border=0 cellspacing=0 cellpadding=0>\n<tr>\n"
            "<td align='left' valign=center class='%1'><a href='extinfo.cgi?type=2&host=%2&service=%3'>%4</a>"
            "</td>\n</tr>\n</table>\n</td>\n<td align=right class='%1'>\n"
            "<table border=0 cellspacing=0 "
            "cellpadding=0>\n<tr>\n</tr>\n</table>\n</td>\n</tr>\n</table></td>\n"
            "<td class='status%5'>%5</td>\n<td class='%1' nowrap>05-12-2024 10:25:12</td>\n"
            "<td class='%1' nowrap>0d  0h 41m  9s</td>\n<td class='%1' align='center'>3/3</td>\n"
            "<td class='%1' valign='center'>%6&nbsp;</td>\n</tr>\n")
              .arg(bg, host, href, service, state, output);
}

// Gives row i's host name, e.g. host-7.example.org. servicesPage passes i / 4, so four rows share
// one host.
inline QString hostName(int i)
{
    return QStringLiteral("host-%1.example.org").arg(i);
}

inline QString address(int i)
{
    return QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256);
}

// Hosts in the given states, taken in turn.
inline QString hostsPage(int rows,
    const QStringList &states
    = { QStringLiteral("DOWN"), QStringLiteral("DOWN"), QStringLiteral("UNREACHABLE") })
{
    // When rows <= 0 the page is just the head and the tail.
    QString page = head(Hosts);
    for (int i = 0; i < rows; ++i) {
        // states is cycled by row, so it must not be empty when rows > 0. With the default list,
        // rows 0 and 1 are DOWN, row 2 is UNREACHABLE and row 3 is DOWN again.
        const QString &state = states.at(i % states.size());
        // Only UNREACHABLE changes the output wording; every other state, UP included, gets the
        // Host Unreachable text.
        const QString output = state == QLatin1String("UNREACHABLE")
            ? QStringLiteral("CRITICAL - Network Unreachable (%1)").arg(address(i))
            : QStringLiteral("CRITICAL - Host Unreachable (%1)").arg(address(i));
        page += hostRow(hostName(i), address(i), state, i % 2 == 0, output);
    }
    return page + tail(Hosts, rows);
}

// Four services per host, in the given states taken in turn.
inline QString servicesPage(int rows, const QStringList &states = { QStringLiteral("CRITICAL") })
{
    // Row i shows service i % 4 of host i / 4. Row 5, for example, is Root Disk on
    // host-1.example.org, and only rows with i % 4 == 0 carry a filled host cell.
    static const QStringList services { QStringLiteral("HTTP"), QStringLiteral("Root Disk"),
        QStringLiteral("SMTP:25"), QStringLiteral("Swap") };
    QString page = head(Services);
    for (int i = 0; i < rows; ++i) {
        // States cycle apart from the services. With {CRITICAL, OK}, HTTP and SMTP:25 are CRITICAL
        // and Root Disk and Swap are OK on every host, because four is even. The output names port
        // 80 and the host's address whatever the service.
        page += serviceRow(hostName(i / 4), i % 4 == 0, services.at(i % 4), states.at(i % states.size()),
            i % 2 == 0,
            QStringLiteral("connect to address %1 and port 80: Connection refused").arg(address(i / 4)));
    }
    // The totals line counts rows, not hosts: 8 service rows give "Results 1 - 8 of 8 Matching
    // Services".
    return page + tail(Services, rows);
}

} // namespace NagiosPages

#endif // NAGIOSPAGES_H
