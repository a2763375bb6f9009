#include "nagiosobjectinfo.h"
#include "serversession.h"

#include <QtTest>

#include <algorithm>

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void equality_data();
    void equality();
    void removeFirstEqual();
    void nameOrder_data();
    void nameOrder();
    void constants_data();
    void constants();
    void profileCopyIsIndependent();
};

namespace {
NagiosObjectInfo info(const QString &name, int type = NagiosObjectInfo::HostObject,
    int state = NagiosObjectInfo::ProblemState, const QString &link = QString())
{
    return { type, state, name, link, QStringLiteral("HOSTDOWN"), QString() };
}
} // namespace

void TestRecords::equality_data()
{
    QTest::addColumn<NagiosObjectInfo>("a");
    QTest::addColumn<NagiosObjectInfo>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << info("web1") << info("web1") << true;
    QTest::newRow("letter case counts") << info("web1") << info("Web1") << false;
    QTest::newRow("host vs service") << info("web1") << info("web1", NagiosObjectInfo::ServiceObject)
                                     << false;
    QTest::newRow("state") << info("web1") << info("web1", 0, NagiosObjectInfo::RecoveredState) << false;
    NagiosObjectInfo other = info("web1", 0, 0, "http://x/");
    other.statusText = QStringLiteral("HOSTUNREACHABLE");
    QTest::newRow("link and status ignored") << info("web1") << other << true;
}

void TestRecords::equality()
{
    QFETCH(NagiosObjectInfo, a);
    QFETCH(NagiosObjectInfo, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
}

void TestRecords::removeFirstEqual()
{
    QList<NagiosObjectInfo> list { info("web1", 0, 0, "first"), info("web1", 0, 0, "second") };
    QVERIFY(list.removeOne(info("web1")));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).link, QStringLiteral("second"));
}

void TestRecords::nameOrder_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("case ignored") << QStringList({ "beta", "Alpha", "gamma" })
                                  << QStringList({ "Alpha", "beta", "gamma" });
    QTest::newRow("code units, not numbers")
        << QStringList({ "web2", "web10" }) << QStringList({ "web10", "web2" });
    QTest::newRow("underscore before b") << QStringList({ "ab", "a_b" }) << QStringList({ "a_b", "ab" });
    QTest::newRow("not locale") << QStringList({ "zeta", "\u00e9clair" })
                                << QStringList({ "zeta", "\u00e9clair" });
}

void TestRecords::nameOrder()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, sorted);
    QList<NagiosObjectInfo> list;
    for (const QString &name : input)
        list << info(name);
    std::sort(list.begin(), list.end(), objectInfoLessThan);
    QStringList out;
    for (const NagiosObjectInfo &i : list)
        out << i.name;
    QCOMPARE(out, sorted);
}

void TestRecords::constants_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exec dir") << ServerSession::DefaultExecDir << "/nagios/cgi-bin/";
    QTest::newRow("hosts request") << ServerSession::DefaultHostsRequest
                                   << "status.cgi?hostgroup=all&style=hostdetail&hoststatustypes=12&limit=0";
    QTest::newRow("services request")
        << ServerSession::DefaultServicesRequest << "status.cgi?host=all&servicestatustypes=28&limit=0";
    QTest::newRow("http port") << ServerSession::DefaultHttpPort << "80";
    QTest::newRow("https port") << ServerSession::DefaultHttpsPort << "443";
    QTest::newRow("auto close") << ServerSession::DefaultAutoCloseTime << "10";
    QTest::newRow("hosts template")
        << ServerSession::HostsRegExpTemplate
        << "^\\s*<td .*\\s?class=['\"](status_list)['\"]\\s?.*><a href=['\"](\\S+)['\"].*>(.+)</a>";
    QTest::newRow("services template")
        << ServerSession::ServicesRegExpTemplate
        << "^\\s*<TD .*\\s?class=['\"](status_list)['\"]\\s?.*><a href=['\"](\\S+)['\"].*>(.+)</a>";
    QTest::newRow("hosts expression")
        << ServerSession::DefaultHostsRegExp
        << "^\\s*<td .*\\s?class=['\"](statusHOSTDOWN|statusHOSTUNREACHABLE)['\"]\\s?.*>"
           "<a href=['\"](\\S+)['\"].*>(.+)</a>";
    QTest::newRow("services expression")
        << ServerSession::DefaultServicesRegExp
        << "^\\s*<TD .*\\s?class=['\"](statusBGCRITICAL)['\"]\\s?.*><a href=['\"](\\S+)['\"].*>(.+)</a>";
}

void TestRecords::constants()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(value, expected);
}

void TestRecords::profileCopyIsIndependent()
{
    ProfileSettings source {};
    source.ProfileName = QStringLiteral("Main");
    source.HostsList = QStringList({ QStringLiteral("web1") });
    source.UserDefNagiosExecDir = ServerSession::DefaultExecDir;
    source.UserDefHostsRequest = ServerSession::DefaultHostsRequest;
    ProfileSettings copy = source;
    copy.ProfileName += QStringLiteral("2");
    copy.HostsList << QStringLiteral("web2");
    QCOMPARE(source.ProfileName, QStringLiteral("Main"));
    QCOMPARE(source.HostsList, QStringList({ "web1" }));
    QCOMPARE(copy.UserDefNagiosExecDir + copy.UserDefHostsRequest,
        QStringLiteral(
            "/nagios/cgi-bin/status.cgi?hostgroup=all&style=hostdetail&hoststatustypes=12&limit=0"));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
