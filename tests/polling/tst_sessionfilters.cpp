/*
 * Table-driven Qt tests of how a ServerSession decides whether a host or service passes the
 * profile's filter lists. hostListed calls isHostListed directly for each list and plain-or-regexp
 * switch. The two pass-rule tests set the all-except and only-listed switches on a copy of
 * defaultProfile, parse a fixture page straight into the session and compare the names held in
 * objects. Every row builds a fresh session, so no record or setting carries over between rows.
 */
#include "sessiontestsupport.h"

#include <QtTest>

// The host list lookup and the pass rules, as the page parsers apply them.
class TestSessionFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostListed_data();
    void hostListed();
    void hostPassRule_data();
    void hostPassRule();
    void servicePassRule_data();
    void servicePassRule();
};

// In plain mode an entry must equal the whole name, case ignored, and '*' is an ordinary
// character. In regexp mode an entry matches anywhere in the name unless anchored, case ignored,
// and an invalid pattern is skipped instead of ending the lookup.
void TestSessionFilters::hostListed_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("expected");

    QTest::newRow("plain, case ignored") << QStringList({ "Web1" }) << false << "web1" << true;
    QTest::newRow("plain, whole name") << QStringList({ "Web1" }) << false << "web10" << false;
    QTest::newRow("plain, star literal") << QStringList({ "web*" }) << false << "web1" << false;
    QTest::newRow("plain, star exact") << QStringList({ "web*" }) << false << "WEB*" << true;
    QTest::newRow("plain, empty list") << QStringList() << false << "web1" << false;
    QTest::newRow("regexp, inside") << QStringList({ "web" }) << true << "myweb" << true;
    QTest::newRow("regexp, case ignored") << QStringList({ "web" }) << true << "WEB2" << true;
    QTest::newRow("regexp, anchored") << QStringList({ "^web1$" }) << true << "WEB1" << true;
    QTest::newRow("regexp, anchored miss") << QStringList({ "^web1$" }) << true << "web10" << false;
    // '[db' is invalid and passed over, and the next entry 'db' still matches db1. With '(db'
    // alone nothing is left to match, even though the host text equals the pattern.
    QTest::newRow("regexp, invalid skipped") << QStringList({ "[db", "db" }) << true << "db1" << true;
    QTest::newRow("regexp, only invalid") << QStringList({ "(db" }) << true << "(db" << false;
    // An empty pattern matches any host, so a single empty entry in regexp mode lists every host.
    QTest::newRow("regexp, empty entry") << QStringList({ "" }) << true << "anything" << true;
    QTest::newRow("regexp, dot any char") << QStringList({ "^db.1$" }) << true << "db-1" << true;
}

void TestSessionFilters::hostListed()
{
    QFETCH(QStringList, list);
    QFETCH(bool, regExp);
    QFETCH(QString, host);
    QFETCH(bool, expected);
    ProfileSettings s = defaultProfile();
    s.HostsList = list;
    s.UseFilterRegExpHosts = regExp;
    const ServerSession session(s, false);
    QCOMPARE(session.isHostListed(host), expected);
}

// The fixture yields web1, db-2 and mail.example.org, and the entry DB-2 matches db-2 case blind.
// All-except drops the listed hosts, only-listed keeps just them, both switches together keep
// none, and neither switch keeps all.
void TestSessionFilters::hostPassRule_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("allExcept");
    QTest::addColumn<bool>("onlyListed");
    QTest::addColumn<QStringList>("expected"); // hosts held after parsing web1, db-2, mail.example.org

    const QStringList all({ "web1", "db-2", "mail.example.org" });
    QTest::newRow("defaults") << QStringList() << true << false << all;
    QTest::newRow("all except") << QStringList({ "DB-2" }) << true << false
                                << QStringList({ "web1", "mail.example.org" });
    QTest::newRow("only listed") << QStringList({ "DB-2" }) << false << true << QStringList({ "db-2" });
    QTest::newRow("both switches") << QStringList({ "DB-2" }) << true << true << QStringList();
    QTest::newRow("neither switch") << QStringList({ "DB-2" }) << false << false << all;
}

void TestSessionFilters::hostPassRule()
{
    QFETCH(QStringList, list);
    QFETCH(bool, allExcept);
    QFETCH(bool, onlyListed);
    QFETCH(QStringList, expected);
    ProfileSettings s = defaultProfile();
    s.HostsList = list;
    s.AllExceptSpecifedHosts = allExcept;
    s.OnlyListedHosts = onlyListed;
    ServerSession session(s, false);
    // The page is assigned directly and parsed with no fetch, so the filter is the only thing that
    // differs between rows.
    session.hostsPage = readFixture(QStringLiteral("hosts-down.html"));
    session.parseHostsStatus();
    QCOMPARE(names(session.objects), expected);
}

// A service entry is split at its colon into a service part and an optional host part. An entry
// with no host part matches that service on any host, and matching ignores case.
void TestSessionFilters::servicePassRule_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<bool>("allExcept");
    QTest::addColumn<bool>("onlyListed");
    QTest::addColumn<QStringList>("expected");

    const QStringList all(
        { "HTTP:web1", "MySQL:db-2", "SMTP:25:mail.example.org", "IMAP:mail.example.org&service=IMAP" });
    QTest::newRow("defaults") << QStringList() << false << true << false << all;
    QTest::newRow("all except, any host") << QStringList({ "http" }) << false << true << false << all.mid(1);
    // HTTP:web2 names a host that HTTP:web1 is not on, so it drops nothing, while MySQL:DB-2 drops
    // the db-2 row.
    QTest::newRow("all except, on a host") << QStringList({ "HTTP:web2", "MySQL:DB-2" }) << false << true
                                           << false << QStringList({ "HTTP:web1", all.at(2), all.at(3) });
    // HTTP:web1 passes through the bare HTTP entry even though the earlier HTTP:web2 entry names
    // the same service on another host. The other services match neither entry.
    QTest::newRow("first match ends search")
        << QStringList({ "HTTP:web2", "HTTP" }) << false << false << true << QStringList({ "HTTP:web1" });
    // The colon splits entries, so a service named SMTP:25 cannot be listed
    // whole; its name as the page gives it is not split.
    QTest::newRow("plain colon name")
        << QStringList({ "SMTP:25" }) << false << false << true << QStringList();
    // The part before the colon, '^(http|mysql)$', is tested against the service and '^web|^db'
    // against the host, so only the first two records pass.
    QTest::newRow("regexp") << QStringList({ "^(http|mysql)$:^web|^db" }) << true << false << true
                            << all.mid(0, 2);
    // '(HTTP' is an invalid service pattern, so the entry matches nothing and only-listed keeps no
    // record.
    QTest::newRow("regexp, invalid service")
        << QStringList({ "(HTTP:web1" }) << true << false << true << QStringList();
    QTest::newRow("colons-only entry skipped") << QStringList({ ":::", "" }) << false << true << false << all;
    // Unlike an empty host entry in regexp mode, a colons-only service entry matches nothing, so
    // only-listed keeps no record.
    QTest::newRow("colons-only entry, regexp")
        << QStringList({ "::" }) << true << false << true << QStringList();
    QTest::newRow("both switches") << QStringList({ "HTTP" }) << false << true << true << QStringList();
    QTest::newRow("neither switch") << QStringList({ "HTTP" }) << false << false << false << all;
}

void TestSessionFilters::servicePassRule()
{
    QFETCH(QStringList, list);
    QFETCH(bool, regExp);
    QFETCH(bool, allExcept);
    QFETCH(bool, onlyListed);
    QFETCH(QStringList, expected);
    ProfileSettings s = defaultProfile();
    s.ServicesList = list;
    s.UseFilterRegExpSrvcs = regExp;
    s.AllExceptSpecifedSrvcs = allExcept;
    s.OnlyListedSrvcs = onlyListed;
    ServerSession session(s, false);
    // Under the default expression this fixture yields the four names in `all`, in page order.
    session.servicesPage = readFixture(QStringLiteral("services-problems.html"));
    session.parseServicesStatus();
    QCOMPARE(names(session.objects), expected);
}

QTEST_GUILESS_MAIN(TestSessionFilters)
#include "tst_sessionfilters.moc"
