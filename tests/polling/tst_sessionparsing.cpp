/*
 * Qt tests of how a ServerSession turns a hosts or services status page into its objects list and
 * announces changes. Each test assigns hostsPage or servicesPage directly, runs parseHostsStatus
 * or parseServicesStatus, and checks the held records and the change lists a ChangeRecorder
 * caught. In those lists, describe() marks new records with '+' and gone ones with '-'. Records
 * persist across parses in one session, so several tests parse pages in sequence to show that only
 * differences are announced. The tests also cover link building, host extraction from service
 * links, line ends, page length and malformed input.
 */
#include "sessiontestsupport.h"

#include <QtTest>

using Info = NagiosObjectInfo;

class TestSessionParsing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstHostsPage();
    void emptyPageChangesNothing();
    void noMatchingLine();
    void laterPageKeepsFirstSeenRecords();
    void hostAnnouncementsOff();
    void onlyTheParsedKindIsTouched();
    void objectLink_data();
    void objectLink();
    void servicesPage();
    void serviceHostFromLink_data();
    void serviceHostFromLink();
    void serviceWithColonRecheck();
    void windowsLineEnds();
    void statusInCapitals();
    void sameRowsEitherSideOfPageLength_data();
    void sameRowsEitherSideOfPageLength();
    void filterChangeDropsSilently();
    void badInput_data();
    void badInput();
    void accessors();
};

namespace {

// One status-cell line as a Nagios 4 host detail page prints it.
QString hostLine(const QString &name, const QString &cls = QStringLiteral("statusHOSTDOWN"))
{
    // %2 fills both the host parameter and the link text. The trailing newline ends the row's
    // line, which the one-match-per-line rule in badInput depends on.
    return QStringLiteral("<td align=left valign=center class='%1'><a href='extinfo.cgi?type=1&host=%2' "
                          "title='10.0.0.1'>%2</a>&nbsp;</td>\n")
        .arg(cls, name);
}

QString serviceLine(const QString &service, const QString &href)
{
    // The href is inserted unchanged, so rows can probe how the host is read from it. The status
    // class is always statusBGCRITICAL, which the default expression accepts.
    return QStringLiteral(
        "<td align='left' valign=center class='statusBGCRITICAL'><a href='%1'>%2</a></td>\n")
        .arg(href, service);
}

} // namespace

void TestSessionParsing::firstHostsPage()
{
    // The service positions differ, so a hosts parse that read them would fail.
    ProfileSettings profile = defaultProfile();
    profile.SrvStatRxPos = 2;
    profile.SrvLinkRxPos = 3;
    profile.SrvNameRxPos = 1;
    ServerSession session(profile, false);
    ChangeRecorder rec(session);
    session.hostsPage = readFixture(QStringLiteral("hosts-down.html"));
    session.parseHostsStatus();

    QCOMPARE(rec.emitted.size(), 1);
    // The first parse emits one list with every row as new, in page order.
    QCOMPARE(describe(rec.emitted.at(0)), QStringList({ "+web1", "+db-2", "+mail.example.org" }));
    const Info &db = rec.emitted.at(0).at(1);
    QCOMPARE(db.type, int(Info::HostObject));
    // The status text is the class without its 'status' prefix, as hostLine's statusHOSTDOWN gives
    // HOSTDOWN in other tests.
    QCOMPARE(db.statusText, QStringLiteral("HOSTUNREACHABLE"));
    // The relative extinfo.cgi href is made absolute with the scheme, server and cgi-bin path.
    QCOMPARE(
        db.link, QStringLiteral("http://nagios.example.org/nagios/cgi-bin/extinfo.cgi?type=1&host=db-2"));
    QVERIFY(db.extraText.isEmpty());
    QCOMPARE(names(session.objects), QStringList({ "web1", "db-2", "mail.example.org" }));
    // The first-pass flag is now cleared; emptyPageChangesNothing shows that an empty page leaves
    // it set.
    QVERIFY(!session.firstHostsPass);

    // The same page again changes nothing and emits nothing.
    session.parseHostsStatus();
    // A repeat parse with no differences emits no list at all. Only the first pass emits
    // unconditionally, as noMatchingLine shows with an empty list.
    QCOMPARE(rec.emitted.size(), 1);
    QCOMPARE(session.objects.size(), 3);
}

void TestSessionParsing::emptyPageChangesNothing()
{
    ServerSession session(defaultProfile(), false);
    ChangeRecorder rec(session);
    session.objects.append({ Info::HostObject, Info::ProblemState, "web1", "l", "HOSTDOWN", QString() });
    // An empty page is skipped entirely: nothing is emitted, the held record stays and the
    // first-pass flag survives.
    session.hostsPage.clear();
    session.parseHostsStatus();
    QVERIFY(rec.emitted.isEmpty());
    QCOMPARE(session.objects.size(), 1);
    QVERIFY(session.firstHostsPass);

    // The next non-empty page is still the first pass.
    session.hostsPage = readFixture(QStringLiteral("hosts-down.html"));
    session.parseHostsStatus();
    QCOMPARE(rec.emitted.size(), 1);
    // web1 was already held, so this first pass announces only the two new hosts.
    QCOMPARE(describe(rec.emitted.at(0)), QStringList({ "+db-2", "+mail.example.org" }));
}

void TestSessionParsing::noMatchingLine()
{
    ServerSession session(defaultProfile(), false);
    ChangeRecorder rec(session);
    session.hostsPage = readFixture(QStringLiteral("hosts-none.html"));
    session.parseHostsStatus();
    // On the first pass, a page with no matching row still emits one list, which is empty.
    QCOMPARE(rec.emitted.size(), 1);
    QVERIFY(rec.emitted.at(0).isEmpty());

    session.hostsPage = readFixture(QStringLiteral("hosts-down.html"));
    session.parseHostsStatus();
    session.hostsPage = readFixture(QStringLiteral("hosts-none.html"));
    session.parseHostsStatus();
    QCOMPARE(rec.emitted.size(), 3);
    QCOMPARE(describe(rec.emitted.at(2)), QStringList({ "-web1", "-db-2", "-mail.example.org" }));
    // A gone record is announced with the status it last had.
    QCOMPARE(rec.emitted.at(2).at(0).statusText, QStringLiteral("HOSTDOWN"));
    QVERIFY(session.objects.isEmpty());
}

void TestSessionParsing::laterPageKeepsFirstSeenRecords()
{
    ServerSession session(defaultProfile(), false);
    ChangeRecorder rec(session);
    // WEB1 follows the fixture rows. Names are compared case blind, so it merges into web1, which
    // keeps its first-seen spelling.
    session.hostsPage = readFixture(QStringLiteral("hosts-down.html")) + hostLine(QStringLiteral("WEB1"));
    session.parseHostsStatus();
    QCOMPARE(session.objects.size(), 3); // the same host twice gives one record

    session.hostsPage = readFixture(QStringLiteral("hosts-later.html"));
    session.parseHostsStatus();
    QCOMPARE(rec.emitted.size(), 2);
    // New problems in page order first, then the ones gone in list order.
    QCOMPARE(describe(rec.emitted.at(1)), QStringList({ "+backup*01", "-db-2" }));
    // Survivors keep their list position and their first-seen status and link, and the new host is
    // appended.
    QCOMPARE(names(session.objects), QStringList({ "web1", "mail.example.org", "backup*01" }));
    const Info &web1 = session.objects.at(0);
    QCOMPARE(web1.statusText, QStringLiteral("HOSTDOWN"));
    QVERIFY(web1.link.endsWith("host=web1"));

    // A name with wildcard characters vanishes and comes back like any other.
    session.hostsPage = readFixture(QStringLiteral("hosts-down.html"));
    session.parseHostsStatus();
    QCOMPARE(rec.emitted.size(), 3);
    QCOMPARE(describe(rec.emitted.at(2)), QStringList({ "+db-2", "-backup*01" }));
    session.hostsPage = readFixture(QStringLiteral("hosts-later.html"));
    session.parseHostsStatus();
    QCOMPARE(rec.emitted.size(), 4);
    QCOMPARE(describe(rec.emitted.at(3)), QStringList({ "+backup*01", "-db-2" }));
}

void TestSessionParsing::hostAnnouncementsOff()
{
    ProfileSettings s = defaultProfile();
    s.ShowHostsMessages = false;
    ServerSession session(s, false);
    ChangeRecorder rec(session);
    session.hostsPage = readFixture(QStringLiteral("hosts-down.html"));
    session.parseHostsStatus();
    session.hostsPage = readFixture(QStringLiteral("hosts-later.html"));
    session.parseHostsStatus();
    // With host messages off, the first pass still emits its empty list and the later change emits
    // none, yet objects is updated all the same.
    QCOMPARE(rec.emitted.size(), 1);
    QVERIFY(rec.emitted.at(0).isEmpty());
    QCOMPARE(names(session.objects), QStringList({ "web1", "mail.example.org", "backup*01" }));
}

void TestSessionParsing::onlyTheParsedKindIsTouched()
{
    ServerSession session(defaultProfile(), false);
    ChangeRecorder rec(session);
    session.hostsPage = readFixture(QStringLiteral("hosts-down.html"));
    session.parseHostsStatus();
    // A services page that lists no problem leaves the host records alone.
    session.servicesPage = readFixture(QStringLiteral("hosts-none.html"));
    session.parseServicesStatus();
    QCOMPARE(rec.emitted.size(), 2);
    QVERIFY(rec.emitted.at(1).isEmpty());
    QCOMPARE(session.downHostsCount(), 3);
    // A host named like a held service's full name is no match for it.
    session.objects.append({ Info::ServiceObject, Info::ProblemState, "web1", "l", "CRITICAL", QString() });
    session.hostsPage = readFixture(QStringLiteral("hosts-none.html"));
    session.parseHostsStatus();
    // Clearing the hosts removes only host-type records, so the service record survives.
    QCOMPARE(session.downHostsCount(), 0);
    QCOMPARE(session.problemServicesCount(), 1);
}

void TestSessionParsing::objectLink_data()
{
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("expected");
    const QString tail = QStringLiteral("nagios.example.org%1/nagios/cgi-bin/extinfo.cgi?type=1&host=web1");
    // The port appears in the link only when it differs from the scheme's default, 80 for http and
    // 443 for https. The comparison is on the text, so 080 is written out.
    QTest::newRow("http on 80") << false << "80"
                                << "http://" + tail.arg("");
    QTest::newRow("https on 443") << true << "443"
                                  << "https://" + tail.arg("");
    QTest::newRow("https on 80") << true << "80"
                                 << "https://" + tail.arg(":80");
    QTest::newRow("http on 8080") << false << "8080"
                                  << "http://" + tail.arg(":8080");
    QTest::newRow("http on 080") << false << "080"
                                 << "http://" + tail.arg(":080");
}

void TestSessionParsing::objectLink()
{
    QFETCH(bool, https);
    QFETCH(QString, port);
    QFETCH(QString, expected);
    ProfileSettings s = defaultProfile();
    s.UseHTTPS = https;
    s.ServerPort = port;
    ServerSession session(s, false);
    session.hostsPage = hostLine(QStringLiteral("web1"));
    session.parseHostsStatus();
    QCOMPARE(session.objects.size(), 1);
    QCOMPARE(session.objects.at(0).link, expected);
}

void TestSessionParsing::servicesPage()
{
    // The host positions differ, so a services parse that read them would fail.
    ProfileSettings profile = defaultProfile();
    profile.HostStatRxPos = 3;
    profile.HostLinkRxPos = 1;
    profile.HostNameRxPos = 2;
    ServerSession session(profile, false);
    ChangeRecorder rec(session);
    session.servicesPage = readFixture(QStringLiteral("services-problems.html"));
    session.parseServicesStatus();
    QCOMPARE(rec.emitted.size(), 1);
    // WARNING and UNKNOWN rows do not match the default expression; the row
    // whose link ends with its host parameter is dropped.
    QCOMPARE(describe(rec.emitted.at(0)),
        QStringList({ "+HTTP:web1", "+MySQL:db-2", "+SMTP:25:mail.example.org",
            "+IMAP:mail.example.org&service=IMAP" }));
    const Info &http = session.objects.at(0);
    QCOMPARE(http.type, int(Info::ServiceObject));
    QCOMPARE(http.statusText, QStringLiteral("CRITICAL"));
    // The link copies the href text: this row's href has plain ampersands, and the next row keeps
    // its &amp; entities verbatim.
    QCOMPARE(http.link,
        QStringLiteral("http://nagios.example.org/nagios/cgi-bin/extinfo.cgi?type=2&host=web1&service=HTTP"));
    QCOMPARE(session.objects.at(1).link,
        QStringLiteral(
            "http://nagios.example.org/nagios/cgi-bin/extinfo.cgi?type=2&amp;host=db-2&amp;service=MySQL"));

    // The basic expression for every problem status catches the rest.
    ProfileSettings s = session.settings;
    // The template's status_list placeholder, replaced by three problem classes, gives an
    // expression that also accepts WARNING and UNKNOWN rows.
    s.UserDefSrvcsRegExp = QString(ServerSession::ServicesRegExpTemplate)
                               .replace("status_list", "statusBGCRITICAL|statusBGWARNING|statusBGUNKNOWN");
    session.settings = s;
    session.parseServicesStatus();
    // Reparsing with the wider expression adds only the two rows the default missed, appended
    // after the four held records.
    QCOMPARE(rec.emitted.size(), 2);
    QCOMPARE(describe(rec.emitted.at(1)), QStringList({ "+Root Disk:web1", "+Load:mail.example.org" }));
    // Index 4 is Root Disk:web1, the first of the appended records.
    QCOMPARE(session.objects.at(4).statusText, QStringLiteral("WARNING"));
}

void TestSessionParsing::serviceHostFromLink_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("expected"); // record name; empty: line skipped
    // The record name is the service, a colon, then the host read from the link's host= parameter.
    QTest::newRow("plain") << "extinfo.cgi?type=2&host=web1&service=HTTP"
                           << "HTTP:web1";
    QTest::newRow("entities") << "extinfo.cgi?type=2&amp;host=web1&amp;service=HTTP"
                              << "HTTP:web1";
    // With host= as the last parameter and nothing after it, no host is found and the line is
    // skipped.
    QTest::newRow("host last") << "extinfo.cgi?type=2&service=HTTP&host=web1"
                               << "";
    // The host runs up to the last '&' in the link, so a parameter after service folds
    // '&service=HTTP' into the host.
    QTest::newRow("param after service") << "extinfo.cgi?type=2&host=web1&service=HTTP&x=1"
                                         << "HTTP:web1&service=HTTP";
    // A literal '$' after the name ends the host as '&' would.
    QTest::newRow("dollar ends host") << "extinfo.cgi?host=web1$"
                                      << "HTTP:web1";
    QTest::newRow("no host") << "extinfo.cgi?type=2&service=HTTP"
                             << "";
    // host= is matched case sensitively, so HOST= finds no host and the line is skipped.
    QTest::newRow("HOST= in capitals") << "extinfo.cgi?type=2&HOST=web1&service=HTTP"
                                       << "";
}

void TestSessionParsing::serviceHostFromLink()
{
    QFETCH(QString, href);
    QFETCH(QString, expected);
    ServerSession session(defaultProfile(), false);
    session.servicesPage = serviceLine(QStringLiteral("HTTP"), href);
    session.parseServicesStatus();
    QCOMPARE(names(session.objects), expected.isEmpty() ? QStringList() : QStringList(expected));
}

void TestSessionParsing::serviceWithColonRecheck()
{
    // Only services matched by "first" are reported; the held "first:second"
    // service is re-checked as service "first" on host h when it vanishes.
    ProfileSettings s = defaultProfile();
    s.AllExceptSpecifedSrvcs = false;
    s.OnlyListedSrvcs = true;
    s.UseFilterRegExpSrvcs = true;
    s.ServicesList = QStringList({ QStringLiteral("^first") });
    ServerSession session(s, false);
    ChangeRecorder rec(session);
    // The record name joins the link text and the host, giving first:second:h.
    session.servicesPage = serviceLine("first:second", "extinfo.cgi?type=2&host=h&service=first%3Asecond");
    session.parseServicesStatus();
    QCOMPARE(names(session.objects), QStringList({ "first:second:h" }));

    s.ServicesList = QStringList({ QStringLiteral("^first$") }); // the full name would fail this
    session.settings = s;
    session.servicesPage = readFixture(QStringLiteral("hosts-none.html"));
    session.parseServicesStatus();
    QCOMPARE(rec.emitted.size(), 2);
    QCOMPARE(describe(rec.emitted.at(1)), QStringList({ "-first:second:h" }));
}

void TestSessionParsing::windowsLineEnds()
{
    ServerSession lf(defaultProfile(), false), crlf(defaultProfile(), false);
    lf.hostsPage = readFixture(QStringLiteral("hosts-down.html"));
    // Each \n becomes \r\n. Names, status and links must equal the LF parse, so no \r may end up
    // in a captured group.
    crlf.hostsPage = QString(lf.hostsPage).replace("\n", "\r\n");
    lf.parseHostsStatus();
    crlf.parseHostsStatus();
    QCOMPARE(names(crlf.objects), names(lf.objects));
    QCOMPARE(crlf.objects.at(0).statusText, QStringLiteral("HOSTDOWN"));
    QCOMPARE(crlf.objects.at(0).link, lf.objects.at(0).link);

    lf.servicesPage = readFixture(QStringLiteral("services-problems.html"));
    crlf.servicesPage = QString(lf.servicesPage).replace("\n", "\r\n");
    lf.parseServicesStatus();
    crlf.parseServicesStatus();
    QCOMPARE(names(crlf.objects), names(lf.objects));
}

void TestSessionParsing::statusInCapitals()
{
    ServerSession session(defaultProfile(), false);
    session.hostsPage = readFixture(QStringLiteral("hosts-capitals.html"));
    session.parseHostsStatus();
    QCOMPARE(session.objects.size(), 1);
    // Here the status text is kept whole, so the 'status' prefix removal seen in firstHostsPage
    // does not apply to this spelling.
    QCOMPARE(session.objects.at(0).statusText, QStringLiteral("STATUSHOSTDOWN"));
}

void TestSessionParsing::sameRowsEitherSideOfPageLength_data()
{
    QTest::addColumn<bool>("hosts");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("found");

    // U+017F (long s) is no "s", and U+180E no space, to QRegExp.
    const QChar longS(0x017F);
    const QChar mongolianVowelSeparator(0x180E);
    QTest::newRow("host") << true << hostLine("web1") << QStringList({ "+web1" });
    QTest::newRow("long s in the class attribute")
        << true << hostLine("web1").replace("class=", QStringLiteral("cla%1s=").arg(longS)) << QStringList();
    QTest::newRow("long s in the status") << false
                                          << serviceLine("HTTP", "extinfo.cgi?type=2&host=web1&service=HTTP")
                                                 .replace("statusBG", QStringLiteral("%1tatusBG").arg(longS))
                                          << QStringList();
    QTest::newRow("U+180E before the row")
        << true << mongolianVowelSeparator + hostLine("web1") << QStringList();
    const QString hostWithSeparator = QStringLiteral("web1%1").arg(mongolianVowelSeparator);
    // Inside the host parameter, U+180E is an ordinary character and stays in the record name.
    QTest::newRow("U+180E in the link")
        << false << serviceLine("HTTP", "extinfo.cgi?type=2&host=" + hostWithSeparator + "&service=HTTP")
        << QStringList({ "+HTTP:" + hostWithSeparator });
}

// A page of 64 KiB or more is matched by another engine; its rows are the same.
void TestSessionParsing::sameRowsEitherSideOfPageLength()
{
    QFETCH(bool, hosts);
    QFETCH(QString, line);
    QFETCH(QStringList, found);
    // 4096 copies of the 16-character filler line add 65536 characters, so line + filler reaches
    // 64 KiB while line alone stays under it.
    const QString filler = QStringLiteral("<!-- filler -->\n").repeated(64 * 1024 / 16);
    for (const QString &page : { line, line + filler }) {
        ServerSession session(defaultProfile(), false);
        ChangeRecorder rec(session);
        (hosts ? session.hostsPage : session.servicesPage) = page;
        hosts ? session.parseHostsStatus() : session.parseServicesStatus();
        QCOMPARE(rec.emitted.size(), 1);
        QCOMPARE(describe(rec.emitted.at(0)), found);
    }
}

void TestSessionParsing::filterChangeDropsSilently()
{
    ServerSession session(defaultProfile(), false);
    ChangeRecorder rec(session);
    session.hostsPage = readFixture(QStringLiteral("hosts-down.html"));
    session.parseHostsStatus();

    // Excluding web1 now: it leaves without an announcement, while db-2,
    // gone from the page but still let through, is announced.
    session.settings.HostsList = QStringList({ QStringLiteral("WEB1") });
    // web1 is on the page but now excluded, mail.example.org still passes, and db-2 is absent.
    session.hostsPage = hostLine(QStringLiteral("web1")) + hostLine(QStringLiteral("mail.example.org"));
    session.parseHostsStatus();
    QCOMPARE(rec.emitted.size(), 2);
    QCOMPARE(describe(rec.emitted.at(1)), QStringList({ "-db-2" }));
    // Excluded web1 leaves objects as well, though nothing announces it.
    QCOMPARE(names(session.objects), QStringList({ "mail.example.org" }));
}

void TestSessionParsing::badInput_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("namePos");
    QTest::addColumn<QStringList>("expected"); // host record names

    const QString defaultRx = ServerSession::DefaultHostsRegExp;
    const QString page = readFixture(QStringLiteral("hosts-down.html"));
    // A page whose line feeds were lost: host rows in one 1 MB line.
    QString oneLine;
    for (int i = 0; oneLine.size() < 1024 * 1024; ++i)
        oneLine += hostLine(QStringLiteral("host%1").arg(i)).chopped(1) + QLatin1Char(' ');
    oneLine += hostLine(QStringLiteral("last-host")).chopped(1);
    QString garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += QChar(char16_t((i * 7919) % 0x250)); // NULs, controls, Latin, IPA
    // A NUL inside the last row's name; the expected record keeps it.
    garbage += QLatin1Char('\n')
        + hostLine(QStringLiteral("web1")).replace("web1", QString("we") + QChar(0) + "b1");

    QTest::newRow("not html") << "Internal Server Error\nThe server encountered an internal error.\n"
                              << defaultRx << 3 << QStringList();
    QTest::newRow("binary with NUL") << garbage << defaultRx << 3
                                     << QStringList({ QString("we") + QChar(0) + "b1" });
    // One match per line: the name group runs from the first row's link text
    // to the last row's, a defined result without a crash or a stall.
    const qsizetype nameStart = oneLine.indexOf(QLatin1String(">host0<")) + 1;
    const QString longName = oneLine.mid(nameStart, oneLine.lastIndexOf(QLatin1String("</a>")) - nameStart);
    QTest::newRow("1 MB single line") << oneLine << defaultRx << 3 << QStringList({ longName });
    // An invalid expression finds no row, so the held record is dropped and nothing is added.
    QTest::newRow("invalid expression") << page << "(<td" << 3 << QStringList();
    // With a name position past the groups or negative, each of the three rows yields an empty
    // name. These names merge into one record.
    QTest::newRow("position beyond groups") << page << defaultRx << 9 << QStringList({ "" });
    QTest::newRow("negative position") << page << defaultRx << -1 << QStringList({ "" });
    // Position 0 takes the whole match as the name.
    QTest::newRow("whole match") << hostLine("web1") << "<a [^>]*>web1" << 0
                                 << QStringList(
                                        { "<a href='extinfo.cgi?type=1&host=web1' title='10.0.0.1'>web1" });
    // An empty expression has no group 1, so again every row yields an empty name and one record
    // remains.
    QTest::newRow("empty expression") << page << "" << 1 << QStringList({ "" });
}

void TestSessionParsing::badInput()
{
    QFETCH(QString, page);
    QFETCH(QString, expression);
    QFETCH(int, namePos);
    QFETCH(QStringList, expected);
    ProfileSettings s = defaultProfile();
    s.UserDefHostsRegExp = expression;
    s.HostNameRxPos = namePos;
    ServerSession session(s, false);
    ChangeRecorder rec(session);
    // The seeded record appears on no page, so every row must announce it gone. This shows each
    // bad input still completes a full parse.
    session.objects.append({ Info::HostObject, Info::ProblemState, "held", "l", "HOSTDOWN", QString() });
    session.hostsPage = page;
    session.parseHostsStatus();
    QCOMPARE(rec.emitted.size(), 1);
    QCOMPARE(names(session.objects), expected);
    QVERIFY(describe(rec.emitted.at(0)).contains(QStringLiteral("-held")));
}

void TestSessionParsing::accessors()
{
    ServerSession session(defaultProfile(), false);
    session.hostsPage = hostLine("web2") + hostLine("Web1") + hostLine("web10");
    session.servicesPage = serviceLine("HTTP", "extinfo.cgi?type=2&host=web2&service=HTTP");
    session.parseServicesStatus();
    // Services are parsed first, so the service record precedes the hosts in objects.
    session.parseHostsStatus();
    // downHosts returns the host records sorted by name, while objects keeps parse order.
    QCOMPARE(names(session.downHosts()), QStringList({ "Web1", "web10", "web2" }));
    QCOMPARE(names(session.problemServices()), QStringList({ "HTTP:web2" }));
    QCOMPARE(session.downHostsCount(), 3);
    QCOMPARE(session.problemServicesCount(), 1);
    QCOMPARE(
        names(session.objects), QStringList({ "HTTP:web2", "web2", "Web1", "web10" })); // never reordered
}

QTEST_GUILESS_MAIN(TestSessionParsing)
#include "tst_sessionparsing.moc"
