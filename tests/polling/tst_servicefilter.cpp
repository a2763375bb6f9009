/*
 * Data-driven Qt tests that pin down how a ServiceFilter splits a colon-separated entry and how it
 * matches a service and host pair. Each _data slot fills a table of named rows, and the slot of
 * the same name runs once per row, reading columns with QFETCH, so names and types must agree
 * between the two.
 */
#include "servicefilter.h"

#include <QtTest>

class TestServiceFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void matches_data();
    void matches();
};

void TestServiceFilter::parse_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QStringList>("hosts");
    QTest::addColumn<QString>("hostsString");
    // Rows expect empty parts between colons to be dropped, the first remaining part to become the
    // service and each later part a host, and hostsString to put a colon after every host.
    QTest::newRow("service only") << "SSH"
                                  << "SSH" << QStringList() << "";
    QTest::newRow("with hosts") << "SSH:web1:web2"
                                << "SSH" << QStringList({ "web1", "web2" }) << "web1:web2:";
    QTest::newRow("stray colons") << ":SSH::web1:"
                                  << "SSH" << QStringList({ "web1" }) << "web1:";
    QTest::newRow("empty") << ""
                           << "" << QStringList() << "";
    QTest::newRow("colons only") << ":::"
                                 << "" << QStringList() << "";
    // Nothing is trimmed: the host after "Root Disk:" keeps its leading space, in the list and in
    // hostsString.
    QTest::newRow("spaces kept") << "Root Disk: db1"
                                 << "Root Disk" << QStringList({ " db1" }) << " db1:";
}

void TestServiceFilter::parse()
{
    QFETCH(QString, entry);
    QFETCH(QString, service);
    QFETCH(QStringList, hosts);
    QFETCH(QString, hostsString);
    const ServiceFilter filter(entry);
    QCOMPARE(filter.service, service);
    QCOMPARE(filter.hosts, hosts);
    QCOMPARE(filter.hostsString(), hostsString);
}

void TestServiceFilter::matches_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("expected");

    // Plain rows expect the whole service name to be compared ignoring case, any host to pass when
    // none is listed, and pattern characters such as .* to count only as themselves.
    QTest::newRow("plain, any host") << "SSH" << false << "ssh"
                                     << "db9" << true;
    QTest::newRow("plain, whole name only") << "SSH" << false << "SSH2"
                                            << "db9" << false;
    QTest::newRow("plain, listed host") << "SSH:web1:web2" << false << "ssh"
                                        << "WEB2" << true;
    QTest::newRow("plain, other host") << "SSH:web1:web2" << false << "SSH"
                                       << "web3" << false;
    QTest::newRow("plain, leading colon") << ":SSH:" << false << "Ssh"
                                          << "any" << true;
    QTest::newRow("plain, trailing colons") << "SSH::" << false << "ssh"
                                            << "any" << true;
    QTest::newRow("plain, pattern chars literal") << "Disk.*" << false << "Disk /var"
                                                  << "h" << false;
    QTest::newRow("plain, pattern chars exact") << "Disk.*" << false << "disk.*"
                                                << "h" << true;
    // Regexp rows expect each pattern to be searched for anywhere in its text, ignoring case, so
    // ^db fits db1 and DB2 but not mydb.
    QTest::newRow("regexp, found inside") << "Disk:^db" << true << "Root Disk"
                                          << "db1" << true;
    QTest::newRow("regexp, host any case") << "Disk:^db" << true << "Root Disk"
                                           << "DB2" << true;
    QTest::newRow("regexp, host not at start") << "Disk:^db" << true << "Root Disk"
                                               << "mydb" << false;
    QTest::newRow("regexp, service missing") << "Disk:^db" << true << "Swap"
                                             << "db1" << false;
    // A service pattern that does not compile matches nothing, while a bad host pattern is only
    // skipped: web1 still passes via web, but with [db alone no host passes, even the literal [db.
    QTest::newRow("regexp, invalid service") << "(Disk:db" << true << "(Disk"
                                             << "db1" << false;
    QTest::newRow("regexp, invalid host skipped") << "Disk:[db:web" << true << "Disk"
                                                  << "web1" << true;
    QTest::newRow("regexp, only invalid host") << "Disk:[db" << true << "Disk"
                                               << "[db" << false;
    // In regexp mode the dot stands for any one character, so ^HTTP.$ fits HTTPS.
    QTest::newRow("regexp, dot is any char") << "^HTTP.$" << true << "HTTPS"
                                             << "h" << true;
    // An entry without any part names no service and matches nothing, even
    // an empty service name.
    QTest::newRow("colons only, plain") << "::" << false << ""
                                        << "" << false;
    QTest::newRow("colons only, regexp") << ":::" << true << "SSH"
                                         << "web1" << false;
    QTest::newRow("empty, regexp") << "" << true << "SSH"
                                   << "web1" << false;
}

void TestServiceFilter::matches()
{
    QFETCH(QString, entry);
    QFETCH(bool, regExp);
    QFETCH(QString, service);
    QFETCH(QString, host);
    QFETCH(bool, expected);
    // A fresh filter is built for each row, so no state carries over between rows.
    QCOMPARE(ServiceFilter(entry).matches(service, host, regExp), expected);
}

// Runs the suite without a GUI application; the moc include supplies the Q_OBJECT code for a class
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestServiceFilter)
#include "tst_servicefilter.moc"
