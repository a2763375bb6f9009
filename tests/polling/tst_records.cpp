/*
 * Checks the plain records the polling code passes around, and the constants it builds requests
 * from. NagiosObjectInfo equality is tested directly and through QList::removeOne.
 * objectInfoLessThan is tested by sorting lists of names. The ServerSession string constants are
 * pinned to their literal text. ProfileSettings is checked for independent copies.
 * Default-constructed records, built in storage that was filled beforehand, must start with the
 * same arithmetic field values as value-initialised ones. Data-driven cases add their rows in the
 * _data slot and read them back with QFETCH in the slot of the same name.
 */
#include "nagiosobjectinfo.h"
#include "profilefields.h"
#include "serversession.h"

#include <QtTest>

#include <algorithm>
#include <new>
#include <type_traits>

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
    void recordsStartDefined();
};

namespace {
// Fills the record's members in declaration order. Callers vary only the name, type, state and
// link, so every other string is the same in every record.
NagiosObjectInfo info(const QString &name, int type = NagiosObjectInfo::HostObject,
    int state = NagiosObjectInfo::ProblemState, const QString &link = QString())
{
    return { type, state, name, link, QStringLiteral("HOSTDOWN"), QString() };
}

// Builds a record without an initialiser, as a member of a queued entry is,
// in storage that held other bytes, and hands it to `check`.
template <typename Record, typename Check> void onUsedStorage(Check check)
{
    // The storage is sized and aligned for Record and filled with 0xff. A field the default
    // constructor leaves unset keeps those bytes and so differs from the value-initialised copy.
    // The writes go through a volatile pointer so the compiler cannot drop them as dead stores
    // before the placement new.
    alignas(Record) unsigned char storage[sizeof(Record)];
    volatile unsigned char *bytes = storage;
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        bytes[i] = 0xff;
    // New without parentheses default-initialises the record. Writing Record() would
    // value-initialise it and zero the fields, and the check would then prove nothing.
    auto *record = new (storage) Record;
    check(*record);
    // An object made by placement new is never destroyed on its own, so its QString and list
    // members are released here.
    record->~Record();
}

// Compares a field byte by byte: reading a bool that holds no valid value
// would itself be undefined.
bool sameBytes(const void *field, const void *expected, std::size_t size)
{
    // The bytes are read through a volatile pointer, so the comparison sees what was actually
    // stored and not what the compiler assumes a fresh object holds.
    const auto *actual = static_cast<const volatile unsigned char *>(field);
    const auto *wanted = static_cast<const unsigned char *>(expected);
    for (std::size_t i = 0; i < size; ++i) {
        if (actual[i] != wanted[i])
            return false;
    }
    return true;
}
} // namespace

void TestRecords::equality_data()
{
    QTest::addColumn<NagiosObjectInfo>("a");
    QTest::addColumn<NagiosObjectInfo>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << info("web1") << info("web1") << true;
    // Names compare case-sensitively for equality, even though the sort order below ignores case.
    QTest::newRow("letter case counts") << info("web1") << info("Web1") << false;
    QTest::newRow("host vs service") << info("web1") << info("web1", NagiosObjectInfo::ServiceObject)
                                     << false;
    QTest::newRow("state") << info("web1") << info("web1", 0, NagiosObjectInfo::RecoveredState) << false;
    NagiosObjectInfo other = info("web1", 0, 0, "http://x/");
    other.statusText = QStringLiteral("HOSTUNREACHABLE");
    // Equality only needs the fields compared by the other rows, so link and statusText may
    // differ.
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
    // Both entries equal info("web1") because the link is ignored. The link tells which one
    // removeOne took out.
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
    // The names are compared character by character: "web10" comes first because '1' (0x31) is
    // below '2' (0x32).
    QTest::newRow("code units, not numbers")
        << QStringList({ "web2", "web10" }) << QStringList({ "web10", "web2" });
    // This row fixes how case is folded. In lower case '_' (0x5F) sorts before 'b' (0x62). Folding
    // to upper case would put 'B' (0x42) first and reverse the order.
    QTest::newRow("underscore before b") << QStringList({ "ab", "a_b" }) << QStringList({ "a_b", "ab" });
    // 'z' is 0x7A and 'é' is 0xE9, so a code-unit order keeps "zeta" first, where a locale
    // collation would put "éclair" first.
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
    // std::sort needs objectInfoLessThan to be a strict weak ordering, so two names equal apart
    // from case must compare false both ways.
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
    // The session tests build their request URLs from these same constants, so a change here moves
    // every served page path too.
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
    // The empty braces value-initialise the profile, so its switches and numbers start defined
    // before the strings are set.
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
    // The copy keeps the source's exec dir and request, and joined they form the full hosts URL
    // the session asks for.
    QCOMPARE(copy.UserDefNagiosExecDir + copy.UserDefHostsRequest,
        QStringLiteral(
            "/nagios/cgi-bin/status.cgi?hostgroup=all&style=hostdetail&hoststatustypes=12&limit=0"));
}

// Every switch and number of a record has a defined value from the start,
// the one a value-initialised record has.
void TestRecords::recordsStartDefined()
{
    // The value-initialised reference against which the default-constructed record is compared.
    const ProfileSettings profile {};
    onUsedStorage<ProfileSettings>([&](const ProfileSettings &built) {
// Runs once for each field that WARDLET_PROFILE_FIELDS lists. if constexpr discards the comparison
// for class-type fields such as strings, and #f names the failing field in the message.
#define WARDLET_SAME(f)                                                                                      \
    if constexpr (std::is_arithmetic_v<decltype(built.f)>)                                                   \
        QVERIFY2(sameBytes(&built.f, &profile.f, sizeof built.f), #f);
        WARDLET_PROFILE_FIELDS(WARDLET_SAME)
#undef WARDLET_SAME
    });
    const NagiosObjectInfo info {};
    onUsedStorage<NagiosObjectInfo>([&](const NagiosObjectInfo &built) {
        // Only the numeric type and state fields of NagiosObjectInfo are compared. Its strings are
        // built by their own constructors.
        QVERIFY(sameBytes(&built.type, &info.type, sizeof built.type));
        QVERIFY(sameBytes(&built.state, &info.state, sizeof built.state));
    });
}

// Runs the cases under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
