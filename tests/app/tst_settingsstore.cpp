/*
 * Tests, through QtTest, how Wardlet reads and writes its INI settings store. Each test writes a
 * fixture at the user-scope QSettings path inside an isolated home and drives the shared Wardlet:
 * reading, saving one profile, removing, renaming, adding, general settings, default
 * configuration, old-layout conversion and copies kept aside. It then checks three things: the
 * file on disk, the profiles returned, and the message boxes held in recorder->boxes. One Wardlet
 * and one recorder live for the whole run. init removes the store, the password key and the
 * recorded boxes before every test, but leaves the Wardlet's members and form as the previous test
 * left them. The helpers read the file back as raw bytes or through a fresh QSettings, so the
 * checks see what is on disk rather than what the program holds.
 */
#include "wardlet.h"

#include "boxrecorder.h"
#include "filesizelimit.h"
#include "httpupdater.h"
#include "isolatedhome.h"
#include "passwordprotector.h"
#include "profilefields.h"
#include "storeblocker.h"
#include "wardletconstants.h"

#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

// Settings files are written by the tests themselves; passwords are only
// checked with QVERIFY2 so that a failure never prints one.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Each xxx_data slot fills the rows for the test slot of the same name, and QtTest runs that
    // test once per row, fetching the columns with QFETCH.
    void layouts_data();
    void layouts();
    void defaultConfiguration();
    void generalSettings_data();
    void generalSettings();
    void readProfile_data();
    void readProfile();
    void findProfileIndex_data();
    void findProfileIndex();
    void readProfileByName();
    void makeBasicRegExps_data();
    void makeBasicRegExps();
    void roundTrip();
    void writtenKeys();
    void removeStoredProfile_data();
    void removeStoredProfile();
    void saveOneProfile_data();
    void saveOneProfile();
    void saveOneProfileUnknownName();
    void entryStoredAgainStartsEmpty();
    void strayLineInTheStore_data();
    void strayLineInTheStore();
    void emptyEntriesAreNoProfiles();
    void linkedStoreStaysALink_data();
    void linkedStoreStaysALink();
    void saveCommonSettings();
    void convertOldLayout_data();
    void convertOldLayout();
    void convertNothingToConvert();
    void passwordNeverStoredInClear();
    void legacyPasswordRewrittenProtected();
    void unreadablePasswordIsKept_data();
    void unreadablePasswordIsKept();
    void typedPasswordReplacesUnreadable();
    void passwordWithoutKeyIsNotBlanked_data();
    void passwordWithoutKeyIsNotBlanked();
    void convertWithoutKeyKeepsOldPassword();
    void unreadableStoreIsKept();
    void failedWritesAreReported_data();
    void failedWritesAreReported();

private:
    // The static helpers touch only files: the store, copies beside it and the password key. read,
    // setSessions and storeSessions act on the shared Wardlet w.
    static QString storePath();
    static void writeStore(const QByteArray &ini);
    static void clearStore();
    static QByteArray storeText();
    static QVariant stored(const QString &key);
    static QByteArray entryIni(const QByteArray &lines, int entry = 1);
    static QByteArray fileBytes(const QString &path);
    static void writeFile(const QString &path, const QByteArray &bytes);
    static void removeKey();
    QList<ProfileSettings> read();
    void setSessions(const QList<ProfileSettings> &profiles);
    void storeSessions();
    static ProfileSettings richProfile();

    // Made before w in initTestCase and reset after it in cleanupTestCase, so it exists for the
    // Wardlet's whole lifetime, construction and destruction included.
    std::unique_ptr<BoxRecorder> recorder;
    // The one Wardlet under test. Tests set its members and form widgets directly, and a later
    // test sees whatever an earlier one left there, apart from what init clears.
    std::unique_ptr<Wardlet> w;
};

QString TestSettingsStore::storePath()
{
    // Built independently of the program. initTestCase checks that it equals the file name of the
    // program's native user-scope QSettings, so the helpers and the program address the same file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Taluvex/Wardlet.conf");
}

// QSettings caches a file it has read and re-reads it when its size or time
// changes: every fixture gets a time of its own.
void TestSettingsStore::writeStore(const QByteArray &ini)
{
    // Counts calls over the whole run, so fixture n gets a time of now minus (100000 - n) seconds:
    // the first now minus 99999, the second now minus 99998. The times always lie in the past and
    // strictly rise.
    static int written = 0;
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    QFile file(storePath());
    // Truncate keeps no tail of an earlier, longer fixture. A failed QVERIFY here records the
    // failure and returns from this helper only, not from the calling test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ini);
    QVERIFY(file.setFileTime(
        QDateTime::currentDateTime().addSecs(-100000 + ++written), QFileDevice::FileModificationTime));
}

void TestSettingsStore::clearStore()
{
    QDir dir(QFileInfo(storePath()).absolutePath());
    // Removes the store and every file whose name starts with it, so copies kept aside as
    // Wardlet.conf.profiles-* or Wardlet.conf.unreadable-* do not carry over into the next test's
    // counts.
    for (const QString &name : dir.entryList({ QStringLiteral("Wardlet.conf*") }, QDir::Files | QDir::System))
        dir.remove(name);
}

QByteArray TestSettingsStore::storeText()
{
    QFile file(storePath());
    // Gives an empty array when the store cannot be opened, so a missing store compares equal to
    // an empty fixture, as in the "empty store" row of layouts.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariant TestSettingsStore::stored(const QString &key)
{
    // A fresh QSettings per call reads the file as it is now. An absent key gives an invalid
    // QVariant, which the tests use to prove that a key was not written.
    return QSettings(storePath(), QSettings::IniFormat).value(key);
}

// The keys of one array entry, in the current layout.
QByteArray TestSettingsStore::entryIni(const QByteArray &lines, int entry)
{
    // Always starts with CommonSettings holding DisableLocalization. The layouts rows show that
    // this key is what makes a store readable, so every entryIni fixture is readable.
    QByteArray ini = "[CommonSettings]\nDisableLocalization=false\n\n[NagiosServers]\n";
    // Each non-empty line gets the entry number and a backslash in front, the INI spelling of
    // array keys. For example "ProfileName=a\nX=1\n" with entry 1 gives 1\ProfileName=a and 1\X=1.
    for (const QByteArray &line : lines.split('\n')) {
        if (!line.isEmpty())
            ini += QByteArray::number(entry) + '\\' + line + '\n';
    }
    // size equals the entry number, so with the default entry 1 the array holds exactly this
    // entry. Tests that need more entries replace "size=1" with further keys and a larger size.
    ini += "size=" + QByteArray::number(entry) + '\n';
    return ini;
}

QByteArray TestSettingsStore::fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSettingsStore::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Unlike writeStore, this sets no file time. It is used for the key file and for the real file
    // behind a link.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Whatever stands at the key's path, file or folder.
void TestSettingsStore::removeKey()
{
    const QString key = PasswordProtector::defaultKeyFilePath();
    // Both calls run because either may do nothing: the damaged-key tests put a folder at the
    // key's path, which QFile::remove does not delete, while removeRecursively does not delete a
    // plain file.
    QFile::remove(key);
    QDir(key).removeRecursively();
}

QList<ProfileSettings> TestSettingsStore::read()
{
    QList<ProfileSettings> profiles;
    // QVERIFY returns from the function it stands in. Wrapping it in a lambda lets this helper
    // still return whatever readConfig left in the list, after recording a failed read.
    [&] { QVERIFY(w->readConfig(profiles)); }();
    return profiles;
}

// Writes the sessions' records as the whole profile array, each entry the way
// the program writes one, keeping the password the entry holds.
void TestSettingsStore::storeSessions()
{
    // The lambda writes the whole array. Password is read after setArrayIndex(i), so it is entry
    // i's value as stored before this rewrite; that value goes to writeProfile with the session's
    // record. unreadablePasswordIsKept relies on such values coming back byte for byte.
    QVERIFY(w->writeStore([this](QSettings &settings) {
        settings.beginWriteArray(ServersArrayName);
        for (int i = 0; i < w->sessions.size(); ++i) {
            settings.setArrayIndex(i);
            w->writeProfile(
                settings, w->sessions[i]->settings, settings.value(QStringLiteral("Password")).toString());
        }
        settings.endArray();
        return true;
    }));
    // Runs after the whole rewrite. passwordWithoutKeyIsNotBlanked expects exactly one warning box
    // in total when the password of a rewritten entry cannot be stored.
    w->reportUnstoredPasswords();
}

void TestSettingsStore::setSessions(const QList<ProfileSettings> &profiles)
{
    // sessions holds raw pointers, which are deleted here before the list is cleared. Each new
    // ServerSession is built from a copy of the profile, with false as its second argument.
    qDeleteAll(w->sessions);
    w->sessions.clear();
    for (const ProfileSettings &profile : profiles)
        w->sessions.append(new ServerSession(profile, false));
}

// Every field away from its default.
ProfileSettings TestSettingsStore::richProfile()
{
    // Starts from validProfile. UseBasicRegExpConfig is off, so the own expressions and the
    // positions below (3,1,2 for hosts and 2,3,1 for services) must survive a write and read
    // unchanged instead of being reset to 1,2,3.
    ProfileSettings p = validProfile();
    p.ProfileName = QStringLiteral("rich");
    p.ProfileEnabled = false;
    p.ServerAddress = QStringLiteral("mon.example");
    p.ServerPort = QStringLiteral("8443");
    p.RequestPeriod = 42;
    p.UseHTTPS = true;
    p.AutoClose = true;
    p.AutoCloseTime = 7;
    p.UseUserDefExecDir = true;
    p.UserDefNagiosExecDir = QStringLiteral("/cgi/");
    p.UseUserDefHostsRequest = true;
    p.UseUserDefSrvcsRequest = true;
    p.UseHTTPAuth = true;
    p.Login = QStringLiteral("user");
    // roundTrip and passwordNeverStoredInClear search the raw store for this exact text to prove
    // it never appears there in clear.
    p.Password = QStringLiteral("Secr3t-value");
    p.AllExceptSpecifedHosts = false;
    p.OnlyListedHosts = true;
    p.HostsList = QStringList { QStringLiteral("h1"), QStringLiteral("h2") };
    p.UseFilterRegExpHosts = true;
    p.AllExceptSpecifedSrvcs = false;
    p.OnlyListedSrvcs = true;
    p.ServicesList = QStringList { QStringLiteral("disk:h1") };
    p.UseFilterRegExpSrvcs = true;
    p.UseBasicRegExpConfig = false;
    p.UseHostDownStat = false;
    p.UseHostUnreachStat = false;
    p.UseSrvCritStat = false;
    p.UseSrvWarnStat = false;
    p.UseSrvUnknStat = true;
    p.UseUserDefHostsRegExp = true;
    p.UserDefHostsRegExp = QStringLiteral("<td (x)(y)(z)");
    p.HostStatRxPos = 3;
    p.HostLinkRxPos = 1;
    p.HostNameRxPos = 2;
    p.UseUserDefSrvcsRegExp = true;
    p.UserDefSrvcsRegExp = QStringLiteral("<TD (s)(l)(n)");
    p.SrvStatRxPos = 2;
    p.SrvLinkRxPos = 3;
    p.SrvNameRxPos = 1;
    p.EnableHostsMonitoring = false;
    p.ShowHostsMessages = false;
    p.EnableSrvcsMonitoring = false;
    p.ShowSrvcsMessages = false;
    p.PopupsStayOnTop = false;
    p.UseTrayMessages = true;
    p.OpenUrlFromTray = false;
    p.DisableSounds = true;
    p.FlashesInTray = false;
    p.DenySSLCert = false;
    p.IsValid = true;
    return p;
}

void TestSettingsStore::initTestCase()
{
    // Fails at once unless the program's settings path is storePath: native format, user scope,
    // the organisation and the application names. That path must also lie inside the isolated
    // home, so no test can reach a real user's settings.
    QVERIFY(
        QSettings(QSettings::NativeFormat, QSettings::UserScope, OrganizationName, ApplicationName).fileName()
        == storePath());
    QVERIFY(storePath().startsWith(isolatedHome().path()));
    // Made before the Wardlet, so any box the constructor raises is recorded.
    recorder = std::make_unique<BoxRecorder>();
    // One disabled profile: the start-up opens no window and starts nothing.
    writeStore(entryIni("ProfileName=idle\nProfileEnabled=false\n"));
    // Built only once the fixture exists, so the constructor finds a readable store holding just
    // the one disabled profile.
    w = std::make_unique<Wardlet>();
}

void TestSettingsStore::init()
{
    // Runs before every test: no store, no key file or folder, no recorded boxes. The Wardlet's
    // members and form widgets are not reset here.
    clearStore();
    removeKey();
    recorder->boxes.clear();
}

void TestSettingsStore::cleanupTestCase()
{
    // Reverses the creation order, so the recorder outlives the Wardlet.
    w.reset();
    recorder.reset();
}

void TestSettingsStore::layouts_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("profiles");

    // Only the rows holding DisableLocalization under CommonSettings are readable. An array alone,
    // with neither that key nor old-layout keys at the top level, is unreadable.
    QTest::newRow("empty store") << QByteArray() << false << 0;
    QTest::newRow("common settings, no array")
        << QByteArray("[CommonSettings]\nDisableLocalization=false\n") << true << 0;
    QTest::newRow("group without DisableLocalization") << QByteArray(
        "[CommonSettings]\nAvoidOverlappingMessages=false\nDisableAutoUpdate=true\nNumMenuOnLMK=2\n")
                                                       << false << 0;
    QTest::newRow("entries but neither layout")
        << QByteArray("[NagiosServers]\n1\\ProfileName=a\n1\\ServerAddress=x\nsize=1\n") << false << 0;
    // entryIni writes entry 1 with size=1; the replace appends entry 2 and raises size to 2.
    QTest::newRow("current layout, two entries")
        << entryIni("ProfileName=a\nProfileEnabled=false\n").replace("size=1", "2\\ProfileName=b\nsize=2")
        << true << 2;
}

void TestSettingsStore::layouts()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, readable);
    QFETCH(int, profiles);
    // For the empty row no file is written at all, so readConfig meets a missing store.
    if (!ini.isEmpty())
        writeStore(ini);
    // These are the opposites of what the "group without DisableLocalization" row stores. If
    // anything were taken over from that unreadable store, the checks below would fail.
    w->avoidOverlappingMessages = true;
    w->disableAutoUpdate = false;
    w->numMenuOnLmk = 0;

    QList<ProfileSettings> list;
    QCOMPARE(w->readConfig(list), readable);
    QCOMPARE(list.size(), profiles);
    if (!readable) {
        // Nothing of an unrecognised store is taken over.
        QCOMPARE(w->avoidOverlappingMessages, true);
        QCOMPARE(w->disableAutoUpdate, false);
        QCOMPARE(w->numMenuOnLmk, 0);
        // An unreadable store is not rewritten. For the empty row both sides are empty, because
        // storeText gives an empty array for a missing file.
        QCOMPARE(storeText(), ini);
    }
}

void TestSettingsStore::defaultConfiguration()
{
    // Entries beneath the array survive but are no longer counted.
    writeStore("[NagiosServers]\n1\\ProfileName=orphan\nsize=1\n[CommonSettings]\nNumMenuOnLMK=2\n");
    // An array without DisableLocalization makes the store unreadable. writeDefaultConfig must
    // then make it readable, with no profiles and default general settings, overriding
    // NumMenuOnLMK=2.
    QList<ProfileSettings> list;
    QVERIFY(!w->readConfig(list));
    Wardlet::writeDefaultConfig();
    QVERIFY(w->readConfig(list));
    QVERIFY(list.isEmpty());
    QCOMPARE(w->avoidOverlappingMessages, true);
    QCOMPARE(w->disableLocalization, false);
    QCOMPARE(w->disableAutoUpdate, false);
    QCOMPARE(w->numMenuOnLmk, 0);

    const QByteArray text = storeText();
    // The raw text is checked as well as the values: AvoidOverlappingMessages is written as the
    // number 1, while the other two booleans are written as the words true and false.
    QVERIFY2(text.contains("AvoidOverlappingMessages=1\n"), text);
    QVERIFY2(text.contains("DisableLocalization=false\n"), text);
    QVERIFY2(text.contains("DisableAutoUpdate=false\n"), text);
    QVERIFY2(text.contains("NumMenuOnLMK=0\n"), text);
    // The size read back is 0, while entry 1's ProfileName is still in the file. That proves the
    // orphan entry was left in place but no longer counted.
    QCOMPARE(stored(QStringLiteral("NagiosServers/size")).toInt(), 0);
    QVERIFY2(text.contains("size=0\n"), text);
    QCOMPARE(stored(QStringLiteral("NagiosServers/1/ProfileName")).toString(), QStringLiteral("orphan"));

    // The entries are no longer read, so the store was first kept aside whole.
    QCOMPARE(recorder->boxes.size(), 1);
    QCOMPARE(recorder->boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(recorder->boxes.first().title, QStringLiteral("Wardlet: warning"));
    // The copy is found by its name pattern, and exactly one must exist. Its full path must appear
    // in the warning, and it must still hold the orphan entry, so the user can recover it.
    const QStringList copies = QDir(QFileInfo(storePath()).absolutePath())
                                   .entryList({ QStringLiteral("Wardlet.conf.profiles-*") }, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = QFileInfo(storePath()).absolutePath() + QLatin1Char('/') + copies.first();
    QVERIFY2(recorder->boxes.first().text.contains(copy), qPrintable(recorder->boxes.first().text));
    QVERIFY(fileBytes(copy).contains("1\\ProfileName=orphan"));
}

void TestSettingsStore::generalSettings_data()
{
    QTest::addColumn<QByteArray>("common");
    QTest::addColumn<bool>("avoid");
    QTest::addColumn<bool>("noLocalization");
    QTest::addColumn<bool>("noAutoUpdate");
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("radio");

    // The last column names the radio button expected checked: 0 and the unknown 7 give
    // rbHostsAndSrvcsOnLMK, 1 gives rbHostOnLMK, and 2 gives rbSrvcsOnLMK. numMenuOnLmk still
    // keeps 7 as read. An absent AvoidOverlappingMessages reads as true, and 1 and 0 read as
    // booleans.
    QTest::newRow("only DisableLocalization")
        << QByteArray("DisableLocalization=false\n") << true << false << false << 0 << "rbHostsAndSrvcsOnLMK";
    QTest::newRow("integer 1 and host menu")
        << QByteArray("AvoidOverlappingMessages=1\nDisableLocalization=0\nNumMenuOnLMK=1\n") << true << false
        << false << 1 << "rbHostOnLMK";
    QTest::newRow("booleans and services menu")
        << QByteArray("AvoidOverlappingMessages=false\nDisableLocalization=true\nDisableAutoUpdate=true\n"
                      "NumMenuOnLMK=2\n")
        << false << true << true << 2 << "rbSrvcsOnLMK";
    QTest::newRow("menu 7 stays 7") << QByteArray("DisableLocalization=false\nNumMenuOnLMK=7\n") << true
                                    << false << false << 7 << "rbHostsAndSrvcsOnLMK";
}

void TestSettingsStore::generalSettings()
{
    QFETCH(QByteArray, common);
    QFETCH(bool, avoid);
    QFETCH(bool, noLocalization);
    QFETCH(bool, noAutoUpdate);
    QFETCH(int, menu);
    QFETCH(QString, radio);
    // Before reading, a button other than the expected one is checked: rbSrvcsOnLMK unless that
    // one is expected, in which case rbHostOnLMK. The read must move the selection for the last
    // check to pass.
    w->ui.rbSrvcsOnLMK->setChecked(radio != QLatin1String("rbSrvcsOnLMK"));
    w->ui.rbHostOnLMK->setChecked(radio == QLatin1String("rbSrvcsOnLMK"));
    writeStore("[CommonSettings]\n" + common);
    read();
    QCOMPARE(w->avoidOverlappingMessages, avoid);
    QCOMPARE(w->disableLocalization, noLocalization);
    QCOMPARE(w->disableAutoUpdate, noAutoUpdate);
    QCOMPARE(w->numMenuOnLmk, menu);
    QCOMPARE(w->ui.cbAvoidOverlapMsgs->isChecked(), avoid);
    QCOMPARE(w->ui.cbDisableLocalization->isChecked(), noLocalization);
    QCOMPARE(w->ui.cbDisableAutoUpdate->isChecked(), noAutoUpdate);
    // findChild looks the button up by the object name given in the radio column.
    QVERIFY(w->findChild<QRadioButton *>(radio)->isChecked());
}

void TestSettingsStore::readProfile_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<QStringList>("boxes");

    // The basic services expression under the default switches: critical and warning, but not
    // unknown, matching UseSrvUnknStat=false in the defaults below.
    const QString basicServices
        = QString(ServerSession::ServicesRegExpTemplate)
              .replace(QStringLiteral("status_list"), QStringLiteral("statusBGCRITICAL|statusBGWARNING"));
    // The expected value of every field after reading an entry that holds only ProfileName.
    // IsValid is false because there is no server address, which also raises the one box of the
    // first row.
    const QVariantMap defaults {
        { "ProfileName", QStringLiteral("only name") },
        { "ProfileEnabled", true },
        { "ServerAddress", QString() },
        { "ServerPort", QStringLiteral("80") },
        { "RequestPeriod", 15 },
        { "UseHTTPS", false },
        { "AutoClose", false },
        { "AutoCloseTime", 10 },
        { "UseUserDefExecDir", false },
        { "UserDefNagiosExecDir", ServerSession::DefaultExecDir },
        { "UseUserDefHostsRequest", false },
        { "UserDefHostsRequest", ServerSession::DefaultHostsRequest },
        { "UseUserDefSrvcsRequest", false },
        { "UserDefServicesRequest", ServerSession::DefaultServicesRequest },
        { "UseHTTPAuth", false },
        { "Login", QString() },
        { "AllExceptSpecifedHosts", true },
        { "OnlyListedHosts", false },
        { "HostsList", QStringList() },
        { "UseFilterRegExpHosts", false },
        { "AllExceptSpecifedSrvcs", true },
        { "OnlyListedSrvcs", false },
        { "ServicesList", QStringList() },
        { "UseFilterRegExpSrvcs", false },
        { "UseBasicRegExpConfig", true },
        { "UseHostDownStat", true },
        { "UseHostUnreachStat", true },
        { "UseSrvCritStat", true },
        { "UseSrvWarnStat", true },
        { "UseSrvUnknStat", false },
        { "UseUserDefHostsRegExp", false },
        { "UserDefHostsRegExp", ServerSession::DefaultHostsRegExp },
        { "HostStatRxPos", 1 },
        { "HostLinkRxPos", 2 },
        { "HostNameRxPos", 3 },
        { "UseUserDefSrvcsRegExp", false },
        { "UserDefSrvcsRegExp", basicServices },
        { "SrvStatRxPos", 1 },
        { "SrvLinkRxPos", 2 },
        { "SrvNameRxPos", 3 },
        { "EnableHostsMonitoring", true },
        { "ShowHostsMessages", true },
        { "EnableSrvcsMonitoring", true },
        { "ShowSrvcsMessages", true },
        { "PopupsStayOnTop", true },
        { "UseTrayMessages", false },
        { "OpenUrlFromTray", true },
        { "DisableSounds", false },
        { "FlashesInTray", true },
        { "DenySSLCert", true },
        { "IsValid", false },
    };
    // A name and an address are enough for a valid, enabled profile. Most rows add keys to this
    // and list only the fields they check.
    const QByteArray valid = "ProfileName=p\nServerAddress=mon\n";
    const QStringList none;

    QTest::newRow("only a name: every default")
        << QByteArray("ProfileName=only name\n") << defaults
        << QStringList { "Profile 'only name': No server address of Nagios found." };
    // A disabled profile needs no address: it is valid and raises no box.
    QTest::newRow("disabled, no address: valid, no box")
        << QByteArray("ProfileName=d\nProfileEnabled=0\n") << QVariantMap { { "IsValid", true } } << none;
    // Which port key is read depends on UseHTTPS. With HTTPS on, only HTTPSPort counts, so
    // HTTPPort=8080 is ignored and the missing HTTPS port becomes 443.
    QTest::newRow("HTTPS reads HTTPSPort only")
        << valid + "UseHTTPS=true\nHTTPPort=8080\n"
        << QVariantMap { { "ServerPort", QStringLiteral("443") }, { "IsValid", true } } << none;
    QTest::newRow("HTTPS with its port") << valid + "UseHTTPS=true\nHTTPPort=8080\nHTTPSPort=8443\n"
                                         << QVariantMap { { "ServerPort", QStringLiteral("8443") } } << none;
    QTest::newRow("HTTP reads HTTPPort only")
        << valid + "UseHTTPS=false\nHTTPSPort=8443\nHTTPPort=8080\n"
        << QVariantMap { { "ServerPort", QStringLiteral("8080") } } << none;
    // An empty port is replaced by the scheme's default, 443 for HTTPS or 80 for HTTP, but only in
    // an enabled profile; the disabled row keeps the empty string.
    QTest::newRow("empty HTTPS port repaired")
        << valid + "UseHTTPS=1\nHTTPSPort=\n"
        << QVariantMap { { "ServerPort", QStringLiteral("443") } } << none;
    QTest::newRow("empty HTTP port repaired")
        << valid + "HTTPPort=\n"
        << QVariantMap { { "ServerPort", QStringLiteral("80") } } << none;
    QTest::newRow("empty port of a disabled profile stays")
        << valid + "ProfileEnabled=false\nHTTPPort=\n"
        << QVariantMap { { "ServerPort", QString() } } << none;
    // 70000 is above 65535, the largest TCP port, so the profile is invalid and the box quotes the
    // value read.
    QTest::newRow("port out of range")
        << valid + "HTTPPort=70000\n"
        << QVariantMap { { "IsValid", false } }
        << QStringList { "Profile 'p': Invalid server port number Nagios: 70000" };
    // UserDefNagiosExecDir is taken only when UseUserDefExecDir is on, and then it is wrapped in
    // slashes. "cgi", "cgi/" and "/cgi" all become "/cgi/", and an empty one becomes "/".
    QTest::newRow("exec dir ignored when off")
        << valid + "UserDefNagiosExecDir=/cgi/\n"
        << QVariantMap { { "UserDefNagiosExecDir", ServerSession::DefaultExecDir } } << none;
    QTest::newRow("exec dir gets both slashes")
        << valid + "UseUserDefExecDir=true\nUserDefNagiosExecDir=cgi\n"
        << QVariantMap { { "UserDefNagiosExecDir", "/cgi/" } } << none;
    QTest::newRow("exec dir gets a leading slash")
        << valid + "UseUserDefExecDir=true\nUserDefNagiosExecDir=cgi/\n"
        << QVariantMap { { "UserDefNagiosExecDir", "/cgi/" } } << none;
    QTest::newRow("exec dir gets a trailing slash")
        << valid + "UseUserDefExecDir=true\nUserDefNagiosExecDir=/cgi\n"
        << QVariantMap { { "UserDefNagiosExecDir", "/cgi/" } } << none;
    QTest::newRow("empty exec dir becomes a slash")
        << valid + "UseUserDefExecDir=true\nUserDefNagiosExecDir=\n"
        << QVariantMap { { "UserDefNagiosExecDir", "/" } } << none;
    // Own host and service queries count only with their switches on; otherwise the defaults
    // stand, whatever is stored.
    QTest::newRow("queries ignored when off")
        << valid + "UserDefHostsRequest=h.cgi\nUserDefServicesRequest=s.cgi\n"
        << QVariantMap { { "UserDefHostsRequest", ServerSession::DefaultHostsRequest },
               { "UserDefServicesRequest", ServerSession::DefaultServicesRequest } }
        << none;
    QTest::newRow("own queries") << valid
            + "UseUserDefHostsRequest=true\nUserDefHostsRequest=h.cgi\nUseUserDefSrvcsRequest=true\n"
              "UserDefServicesRequest=s.cgi\n"
                                 << QVariantMap { { "UserDefHostsRequest", "h.cgi" },
                                        { "UserDefServicesRequest", "s.cgi" } }
                                 << none;
    // Only neighbouring repeats are dropped: "a, a, b, a" gives a, b, a. Case counts, so "a, A, A"
    // gives a, A.
    QTest::newRow("adjacent duplicates dropped")
        << valid + "HostsList=a, a, b, a\nServicesList=a, A, A\n"
        << QVariantMap { { "HostsList", QStringList { "a", "b", "a" } },
               { "ServicesList", QStringList { "a", "A" } } }
        << none;
    // Without a comma, QSettings returns a single string rather than a list; the reader must still
    // give a one-item list.
    QTest::newRow("single text reads as a list")
        << valid + "HostsList=solo\n"
        << QVariantMap { { "HostsList", QStringList { "solo" } } } << none;
    // With UseBasicRegExpConfig on, stored expressions and positions are discarded. The positions
    // become 1, 2, 3, and the expressions are built from the status switches: here critical and
    // unknown, since warning is off.
    QTest::newRow("basic recognition overrides positions and expressions")
        << valid
            + "UseBasicRegExpConfig=true\nUseUserDefHostsRegExp=true\nUserDefHostsRegExp=foo\n"
              "HostStatRxPos=5\nHostLinkRxPos=6\nHostNameRxPos=7\nSrvStatRxPos=5\nSrvLinkRxPos=6\n"
              "SrvNameRxPos=7\nUseSrvCritStat=true\nUseSrvWarnStat=false\nUseSrvUnknStat=true\n"
        << QVariantMap { { "UserDefHostsRegExp", ServerSession::DefaultHostsRegExp },
               { "UserDefSrvcsRegExp",
                   QString(ServerSession::ServicesRegExpTemplate)
                       .replace(QStringLiteral("status_list"),
                           QStringLiteral("statusBGCRITICAL|statusBGUNKNOWN")) },
               { "HostStatRxPos", 1 }, { "HostLinkRxPos", 2 }, { "HostNameRxPos", 3 }, { "SrvStatRxPos", 1 },
               { "SrvLinkRxPos", 2 }, { "SrvNameRxPos", 3 }, { "IsValid", true } }
        << none;
    // With both host switches off, the host status list is empty. The template gets an empty
    // replacement and the profile is rejected with a box.
    QTest::newRow("basic without host statuses is rejected")
        << valid + "UseHostDownStat=false\nUseHostUnreachStat=false\n"
        << QVariantMap { { "UserDefHostsRegExp",
                             QString(ServerSession::HostsRegExpTemplate)
                                 .replace(QStringLiteral("status_list"), QString()) },
               { "IsValid", false } }
        << QStringList { "Profile 'p': Not specified no status for the host!" };
    // In expert mode the positions are taken as stored, but an expression is used only when its
    // own switch is on; otherwise the default expression stands.
    QTest::newRow("expert, own switch off: default expressions")
        << valid
            + "UseBasicRegExpConfig=false\nUserDefHostsRegExp=foo\nUserDefSrvcsRegExp=bar\n"
              "HostStatRxPos=5\nSrvNameRxPos=9\n"
        << QVariantMap { { "UserDefHostsRegExp", ServerSession::DefaultHostsRegExp },
               { "UserDefSrvcsRegExp", ServerSession::DefaultServicesRegExp }, { "HostStatRxPos", 5 },
               { "SrvNameRxPos", 9 } }
        << none;
    QTest::newRow("expert, own expressions")
        << valid
            + "UseBasicRegExpConfig=false\nUseUserDefHostsRegExp=true\nUserDefHostsRegExp=(h)\n"
              "UseUserDefSrvcsRegExp=true\nUserDefSrvcsRegExp=(s)\n"
        << QVariantMap { { "UserDefHostsRegExp", "(h)" }, { "UserDefSrvcsRegExp", "(s)" } } << none;
    // The switch is on but no expression is stored, so the default is used again.
    QTest::newRow("expert, missing own expression: default")
        << valid + "UseBasicRegExpConfig=false\nUseUserDefHostsRegExp=true\n"
        << QVariantMap { { "UserDefHostsRegExp", ServerSession::DefaultHostsRegExp } } << none;
    // 0 reads as false and 5 as true. Text that is not a number falls back to the defaults, 15 and
    // 10.
    QTest::newRow("facility conversions")
        << valid + "ProfileEnabled=0\nUseHTTPS=0\nAutoClose=5\nRequestPeriod=abc\nAutoCloseTime=x\n"
        << QVariantMap { { "ProfileEnabled", false }, { "UseHTTPS", false }, { "AutoClose", true },
               { "RequestPeriod", 15 }, { "AutoCloseTime", 10 } }
        << none;
    // The form's ranges: 10 to 600 seconds, 1 to 999 minutes.
    QTest::newRow("period and auto-close at the lower limits")
        << valid + "RequestPeriod=10\nAutoCloseTime=1\n"
        << QVariantMap { { "RequestPeriod", 10 }, { "AutoCloseTime", 1 } } << none;
    QTest::newRow("period and auto-close at the upper limits")
        << valid + "RequestPeriod=600\nAutoCloseTime=999\n"
        << QVariantMap { { "RequestPeriod", 600 }, { "AutoCloseTime", 999 } } << none;
    // Zero, values just outside the form's ranges and negative values all give the defaults, not
    // the nearest limit.
    QTest::newRow("zero: defaults") << valid + "RequestPeriod=0\nAutoCloseTime=0\n"
                                    << QVariantMap { { "RequestPeriod", 15 }, { "AutoCloseTime", 10 } }
                                    << none;
    QTest::newRow("just outside: defaults")
        << valid + "RequestPeriod=9\nAutoCloseTime=1000\n"
        << QVariantMap { { "RequestPeriod", 15 }, { "AutoCloseTime", 10 } } << none;
    QTest::newRow("negative: defaults")
        << valid + "RequestPeriod=-5\nAutoCloseTime=-1\n"
        << QVariantMap { { "RequestPeriod", 15 }, { "AutoCloseTime", 10 } } << none;
    // 2147484 × 1000 = 2147484000 passes the signed 32-bit limit of 2147483647. 71583 × 60000 =
    // 4294980000 passes even the unsigned limit of 4294967295. Both values are also above the
    // form's maxima, and the test expects the defaults.
    QTest::newRow("millisecond overflow: defaults")
        << valid + "RequestPeriod=2147484\nAutoCloseTime=71583\n"
        << QVariantMap { { "RequestPeriod", 15 }, { "AutoCloseTime", 10 } } << none;
    // 99999999999 does not fit an int, and "1e3" is not an integer text; the test expects the
    // defaults for both.
    QTest::newRow("beyond an int: defaults")
        << valid + "RequestPeriod=99999999999\nAutoCloseTime=1e3\n"
        << QVariantMap { { "RequestPeriod", 15 }, { "AutoCloseTime", 10 } } << none;
}

void TestSettingsStore::readProfile()
{
    QFETCH(QByteArray, keys);
    QFETCH(QVariantMap, expected);
    QFETCH(QStringList, boxes);
    // Each row's keys become entry 1 of a current-layout store.
    writeStore(entryIni(keys));
    const QList<ProfileSettings> profiles = read();
    QCOMPARE(profiles.size(), 1);
    // Only the fields the row lists are compared, looked up by name through profileField.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(profileField(profiles.first(), it.key()), it.value());
    // The box texts must match the row in order, with none expected for most rows. Every box
    // raised must be a warning with the configuration-error title.
    QCOMPARE(recorder->texts(), boxes);
    for (const BoxRecorder::Box &box : std::as_const(recorder->boxes)) {
        QCOMPARE(box.title, QStringLiteral("Wardlet: configuration error"));
        QCOMPARE(box.icon, QMessageBox::Warning);
    }
}

void TestSettingsStore::findProfileIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // In the store, entry 1 has no name, entries 2 and 3 are both "twin", and entry 4 is "TWIN".
    // Indices are 0-based: the first twin is at 1, the exact-case TWIN at 3, the empty name
    // matches the unnamed entry at 0, and an unknown name gives -1.
    QTest::newRow("first of two equal names") << "twin" << 1;
    QTest::newRow("case counts") << "TWIN" << 3;
    QTest::newRow("empty matches a missing name") << "" << 0;
    QTest::newRow("unknown") << "nobody" << -1;
}

void TestSettingsStore::findProfileIndex()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    writeStore("[NagiosServers]\n1\\ServerAddress=x\n2\\ProfileName=twin\n3\\ProfileName=twin\n"
               "4\\ProfileName=TWIN\nsize=4\n");
    QCOMPARE(w->findProfileIndex(name), index);
}

void TestSettingsStore::readProfileByName()
{
    // Two array entries, plus a [General] group whose keys QSettings places at the top level,
    // where the older layout kept its one profile.
    writeStore(entryIni("ProfileName=a\nServerAddress=one\n")
                   .replace("size=1",
                       "2\\ProfileName=b\n"
                       "2\\ServerAddress=two\nsize=2")
        + "[General]\nProfileName=top\nServerAddress=three\n");
    QCOMPARE(w->readProfileByName(QStringLiteral("b"), false).ServerAddress, QStringLiteral("two"));
    // An empty name reads the top-level keys, giving the address "three".
    QCOMPARE(w->readProfileByName(QString(), false).ServerAddress, QStringLiteral("three"));
    // An unknown name gives a record with an empty name, address and host list, and raises no box.
    const ProfileSettings missing = w->readProfileByName(QStringLiteral("zzz"), false);
    QVERIFY(missing.ProfileName.isEmpty() && missing.ServerAddress.isEmpty() && missing.HostsList.isEmpty());
    QVERIFY(recorder->boxes.isEmpty());
}

void TestSettingsStore::makeBasicRegExps_data()
{
    QTest::addColumn<QVariantMap>("switches");
    QTest::addColumn<QString>("hosts");
    QTest::addColumn<QString>("services");
    // none switches every status off. with() copies it and turns on only the keys given, so each
    // row states exactly which switches are on.
    const QVariantMap none { { "UseHostDownStat", false }, { "UseHostUnreachStat", false },
        { "UseSrvCritStat", false }, { "UseSrvWarnStat", false }, { "UseSrvUnknStat", false } };
    auto with = [&none](const QVariantMap &on) {
        QVariantMap map = none;
        for (auto it = on.cbegin(); it != on.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    };
    // The expected lists keep a fixed order, joined by bars: down before unreachable, then
    // critical, warning, unknown. With nothing on, both lists are empty.
    QTest::newRow("nothing") << none << ""
                             << "";
    QTest::newRow("all") << with({ { "UseHostDownStat", true }, { "UseHostUnreachStat", true },
        { "UseSrvCritStat", true }, { "UseSrvWarnStat", true }, { "UseSrvUnknStat", true } })
                         << "statusHOSTDOWN|statusHOSTUNREACHABLE"
                         << "statusBGCRITICAL|statusBGWARNING|statusBGUNKNOWN";
    QTest::newRow("unreachable only, critical only")
        << with({ { "UseHostUnreachStat", true }, { "UseSrvCritStat", true } }) << "statusHOSTUNREACHABLE"
        << "statusBGCRITICAL";
    QTest::newRow("down only, warning and unknown")
        << with({ { "UseHostDownStat", true }, { "UseSrvWarnStat", true }, { "UseSrvUnknStat", true } })
        << "statusHOSTDOWN"
        << "statusBGWARNING|statusBGUNKNOWN";
}

void TestSettingsStore::makeBasicRegExps()
{
    QFETCH(QVariantMap, switches);
    QFETCH(QString, hosts);
    QFETCH(QString, services);
    // richProfile's own expressions and its positions other than 1,2,3 make any reset visible.
    ProfileSettings p = richProfile();
    setProfileFields(p, switches);
    const ProfileSettings before = p;
    w->makeBasicRegExps(p);
    QCOMPARE(p.UserDefHostsRegExp,
        QString(ServerSession::HostsRegExpTemplate).replace(QStringLiteral("status_list"), hosts));
    QCOMPARE(p.UserDefSrvcsRegExp,
        QString(ServerSession::ServicesRegExpTemplate).replace(QStringLiteral("status_list"), services));
    QCOMPARE(QList<int>({ p.HostStatRxPos, p.HostLinkRxPos, p.HostNameRxPos }), QList<int>({ 1, 2, 3 }));
    QCOMPARE(QList<int>({ p.SrvStatRxPos, p.SrvLinkRxPos, p.SrvNameRxPos }), QList<int>({ 1, 2, 3 }));
    // Every field whose name contains neither RegExp nor RxPos must be equal before and after, so
    // makeBasicRegExps touches only expressions and positions.
    for (const QString &field : profileFieldNames()) {
        if (!field.contains(QLatin1String("RegExp")) && !field.contains(QLatin1String("RxPos")))
            QVERIFY2(profileField(p, field) == profileField(before, field), qPrintable(field));
    }
}

void TestSettingsStore::roundTrip()
{
    // A readable store with no profiles; storeSessions then writes the whole array.
    writeStore("[CommonSettings]\nDisableLocalization=false\n");
    // The second profile uses HTTP on 8080, covering the other port key, since richProfile uses
    // HTTPS on 8443.
    ProfileSettings http = richProfile();
    http.ProfileName = QStringLiteral("http one");
    http.UseHTTPS = false;
    http.ServerPort = QStringLiteral("8080");
    setSessions({ richProfile(), http });
    storeSessions();

    const QList<ProfileSettings> profiles = read();
    QCOMPARE(profiles.size(), 2);
    const QList<ProfileSettings> expected { richProfile(), http };
    // Every field, by name, must read back as written, with no box. That holds only because
    // richProfile keeps basic recognition off and stays valid.
    for (int i = 0; i < 2; ++i) {
        for (const QString &field : profileFieldNames()) {
            if (field == QLatin1String("Password"))
                QVERIFY2(profiles[i].Password == expected[i].Password, "password differs");
            else
                QCOMPARE(profileField(profiles[i], field), profileField(expected[i], field));
        }
    }
    QVERIFY(recorder->boxes.isEmpty());
}

void TestSettingsStore::writtenKeys()
{
    writeStore("[CommonSettings]\nDisableLocalization=false\n");
    // The stale expression is replaced by makeBasicRegExps before saving, so the written
    // expression must equal the default hosts expression.
    ProfileSettings p = validProfile();
    p.ProfileName = QStringLiteral("basic");
    p.UserDefHostsRegExp = QStringLiteral("stale");
    w->makeBasicRegExps(p);
    setSessions({ p });
    storeSessions();

    QSettings settings(storePath(), QSettings::IniFormat);
    settings.beginReadArray(ServersArrayName);
    settings.setArrayIndex(0);
    const QStringList keys = settings.childKeys();
    // 51 keys per entry. There is only the port key of the scheme in use (HTTPPort, as UseHTTPS is
    // off) and no IsValid, which the reading rows show is worked out on reading.
    QCOMPARE(keys.size(), 51);
    QVERIFY(keys.contains(QStringLiteral("HTTPPort")));
    QVERIFY(!keys.contains(QStringLiteral("HTTPSPort")));
    QVERIFY(!keys.contains(QStringLiteral("IsValid")));
    QCOMPARE(
        settings.value(QStringLiteral("UserDefNagiosExecDir")).toString(), ServerSession::DefaultExecDir);
    QCOMPARE(
        settings.value(QStringLiteral("UserDefHostsRegExp")).toString(), ServerSession::DefaultHostsRegExp);
    QCOMPARE(settings.value(QStringLiteral("HostNameRxPos")).toString(), QStringLiteral("3"));
    settings.endArray();
    const QByteArray text = storeText();
    // In the raw text, numbers are written unquoted and booleans as the words true or false.
    QVERIFY2(text.contains("1\\RequestPeriod=15\n"), "integers are written as numbers");
    QVERIFY2(text.contains("1\\UseHTTPS=false\n"), "booleans are written as booleans");
}

void TestSettingsStore::removeStoredProfile_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("removed");
    const QStringList three { "a", "b", "c" };
    // Columns: the stored names, the session index and name passed in, and the 0-based entry
    // expected to go (-1 for none). When index and name disagree, the first entry with that name
    // goes (c, at 2). With twins, the index chooses. An unknown name removes nothing, yet the call
    // still succeeds.
    QTest::newRow("the middle one") << three << 1 << "b" << 1;
    QTest::newRow("the only one") << QStringList { "a" } << 0 << "a" << 0;
    QTest::newRow("out of step: the first of the name") << three << 0 << "c" << 2;
    QTest::newRow("twins: the one at the index") << QStringList { "t", "t", "c" } << 1 << "t" << 1;
    QTest::newRow("no such name: nothing") << three << 1 << "x" << -1;
}

// One entry goes; every other keeps each key and value it holds, whether the
// program knows the key or would read the value otherwise, renumbered.
void TestSettingsStore::removeStoredProfile()
{
    QFETCH(QStringList, names);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, removed);
    QByteArray ini = "[CommonSettings]\nDisableLocalization=false\n[NagiosServers]\n";
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        // Entry n gets its name, HTTPSPort=44n, RequestPeriod=n, a key the program does not know,
        // and a password text. A period of 1 to 3 would read back as 15, so a rewrite through the
        // reader would change it.
        ini += n + "\\ProfileName=" + names[i].toUtf8() + "\n" + n + "\\HTTPSPort=44" + n + "\n" + n
            + "\\RequestPeriod=" + n + "\n" + n + "\\CustomKey=keep-" + n + "\n" + n
            + "\\Password=not-readable-" + n + "\n";
    }
    writeStore(ini + "size=" + QByteArray::number(names.size()) + "\n");
    QList<QMap<QString, QVariant>> expected;
    {
        // Before the removal, every key and value of each kept entry is recorded. This QSettings
        // ends with the block, before the program writes.
        QSettings settings(storePath(), QSettings::IniFormat);
        settings.beginReadArray(ServersArrayName);
        for (int i = 0; i < names.size(); ++i) {
            settings.setArrayIndex(i);
            QMap<QString, QVariant> entry;
            for (const QString &key : settings.childKeys())
                entry.insert(key, settings.value(key));
            if (i != removed)
                expected.append(entry);
        }
        settings.endArray();
    }

    QVERIFY(w->removeStoredProfile(index, name));
    QSettings settings(storePath(), QSettings::IniFormat);
    // beginReadArray returns the size. Each remaining entry must hold exactly the recorded keys,
    // shifted down one place after the removed entry.
    QCOMPARE(settings.beginReadArray(ServersArrayName), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        settings.setArrayIndex(i);
        QCOMPARE(settings.childKeys().size(), expected[i].size());
        for (auto it = expected[i].cbegin(); it != expected[i].cend(); ++it)
            QCOMPARE(settings.value(it.key()), it.value());
    }
    settings.endArray();
    // childGroups counts the numbered groups really in the file, so no stale entry may be left
    // beyond the new size.
    settings.beginGroup(ServersArrayName);
    QCOMPARE(settings.childGroups().size(), expected.size());
    QVERIFY(recorder->boxes.isEmpty());
}

void TestSettingsStore::saveOneProfile_data()
{
    QTest::addColumn<bool>("https");
    QTest::newRow("HTTP") << false;
    QTest::newRow("HTTPS") << true;
}

// The record comes from the profile form; whatever it holds, only its own
// entry changes and the neighbours and the size stay.
void TestSettingsStore::saveOneProfile()
{
    QFETCH(bool, https);
    // Entry 2 holds both port keys, so the test can see the key for the form's scheme overwritten
    // and the other one left.
    writeStore("[CommonSettings]\nDisableLocalization=false\n[NagiosServers]\n1\\ProfileName=first\n"
               "1\\ServerAddress=one\n2\\ProfileName=middle\n2\\HTTPPort=8080\n2\\HTTPSPort=8443\n"
               "3\\ProfileName=last\n3\\ServerAddress=three\nsize=3\n");
    ProfileSettings first = validProfile(), middle = validProfile(), last = validProfile();
    first.ProfileName = QStringLiteral("first");
    middle.ProfileName = QStringLiteral("middle");
    last.ProfileName = QStringLiteral("last");
    setSessions({ first, middle, last });
    // The form is edited for "middle"; profileFromForm gives the record the save is expected to
    // store.
    w->currentProfileName = QStringLiteral("middle");
    w->ui.cbUseHttps->setChecked(https);
    w->ui.edServerPort->setText(QStringLiteral("9999"));
    w->ui.edServerAddress->setText(QStringLiteral("new address"));
    const ProfileSettings expected = w->profileFromForm();

    w->saveProfiles(QStringLiteral("middle"));
    QCOMPARE(stored("NagiosServers/size").toInt(), 3);
    QCOMPARE(stored("NagiosServers/1/ServerAddress").toString(), QStringLiteral("one"));
    QCOMPARE(stored("NagiosServers/3/ServerAddress").toString(), QStringLiteral("three"));
    // The neighbours are not rewritten. They never had UseHTTPS, and writtenKeys shows that a
    // rewrite of an entry writes that key.
    QVERIFY(!stored("NagiosServers/1/UseHTTPS").isValid());
    QVERIFY(!stored("NagiosServers/3/UseHTTPS").isValid());
    QCOMPARE(stored("NagiosServers/2/ServerAddress").toString(), expected.ServerAddress);
    QCOMPARE(stored("NagiosServers/2/UseHTTPS").toBool(), expected.UseHTTPS);
    // The port goes under the key of the record's own scheme; the other one stays.
    const QString portKey = expected.UseHTTPS ? "NagiosServers/2/HTTPSPort" : "NagiosServers/2/HTTPPort";
    const QString otherKey = expected.UseHTTPS ? "NagiosServers/2/HTTPPort" : "NagiosServers/2/HTTPSPort";
    QCOMPARE(stored(portKey).toString(), expected.ServerPort);
    QCOMPARE(
        stored(otherKey).toString(), expected.UseHTTPS ? QStringLiteral("8080") : QStringLiteral("8443"));
    // Session 1 now holds the saved record; session 0 keeps its own.
    QCOMPARE(w->sessions[1]->settings.ServerAddress, expected.ServerAddress);
    QCOMPARE(w->sessions[0]->settings.ServerAddress, first.ServerAddress);
}

// A save for a session whose entry another instance removed meanwhile stores
// the profile as an entry again: what the user sees is what is stored. A name
// without a session writes nothing.
void TestSettingsStore::saveOneProfileUnknownName()
{
    // CustomKey, unknown to the program, shows whether the stored entry was left alone.
    const QByteArray ini = entryIni("ProfileName=stored only\nCustomKey=kept\n");
    writeStore(ini);
    ProfileSettings sessionOnly = validProfile();
    sessionOnly.ProfileName = QStringLiteral("session only");
    setSessions({ sessionOnly });
    w->currentProfileName = QStringLiteral("session only");
    w->ui.edServerAddress->setText(QStringLiteral("changed"));
    QVERIFY(w->saveProfiles(QStringLiteral("stored only"))); // no such session
    // The store is byte for byte unchanged.
    QCOMPARE(storeText(), ini);

    QVERIFY(w->saveProfiles(QStringLiteral("session only"))); // no such entry
    // The profile is appended as entry 2, with size 2, after the untouched entry 1.
    QCOMPARE(stored("NagiosServers/size").toInt(), 2);
    QCOMPARE(stored("NagiosServers/1/CustomKey").toString(), QStringLiteral("kept"));
    QCOMPARE(stored("NagiosServers/2/ProfileName").toString(), QStringLiteral("session only"));
    QCOMPARE(stored("NagiosServers/2/ServerAddress").toString(), QStringLiteral("changed"));
    QCOMPARE(w->sessions[0]->settings.ServerAddress, QStringLiteral("changed"));
    QVERIFY(recorder->boxes.isEmpty());
}

// The entry a deleted profile is stored again in may hold keys an earlier
// entry left there (a hand-edited size): none of them stays with it, least of
// all another server's password.
void TestSettingsStore::entryStoredAgainStartsEmpty()
{
    // A real protected value made with the current key: if it stayed in the entry, it would read
    // back as a working password.
    const QString otherPassword = PasswordProtector().protect(QStringLiteral("other-server-secret"));
    QVERIFY(!otherPassword.isEmpty());
    // Entry 2's keys are added after entryIni's size=1. The next check confirms size is still 1,
    // so entry 2 lies beyond the array.
    writeStore(entryIni("ProfileName=first\nServerAddress=one\n")
        + "[NagiosServers]\n2\\ProfileName=left behind\n2\\Password=" + otherPassword.toUtf8()
        + "\n2\\HTTPSPort=9443\n2\\CustomKey=left\n");
    QCOMPARE(stored("NagiosServers/size").toInt(), 1);
    ProfileSettings first = validProfile(), gone = validProfile();
    first.ProfileName = QStringLiteral("first");
    gone.ProfileName = QStringLiteral("gone");
    setSessions({ first, gone });
    w->currentProfileName = QStringLiteral("gone");
    w->ui.edServerAddress->setText(QStringLiteral("two"));
    w->ui.cbUseHttps->setChecked(false);
    // The password field is empty and HTTPS is off, so any password or HTTPSPort in entry 2
    // afterwards can only come from the old keys.
    w->ui.edPassword->clear();

    QVERIFY(w->saveProfiles(QStringLiteral("gone")));
    QCOMPARE(stored("NagiosServers/size").toInt(), 2);
    QCOMPARE(stored("NagiosServers/2/ProfileName").toString(), QStringLiteral("gone"));
    QVERIFY2(stored("NagiosServers/2/Password").toString().isEmpty(), "another server's password stayed");
    QVERIFY(!stored("NagiosServers/2/HTTPSPort").isValid());
    QVERIFY(!stored("NagiosServers/2/CustomKey").isValid());
    QCOMPARE(stored("NagiosServers/1/ServerAddress").toString(), QStringLiteral("one"));
    // Read back through the program: the second profile has no password and the typed address.
    const QList<ProfileSettings> profiles = read();
    QCOMPARE(profiles.size(), 2);
    QVERIFY2(profiles[1].Password.isEmpty(), "another server's password would be sent");
    QCOMPARE(profiles[1].ServerAddress, QStringLiteral("two"));
    QVERIFY(recorder->boxes.isEmpty());
}

void TestSettingsStore::strayLineInTheStore_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("profiles");
    const QByteArray profile = entryIni("ProfileName=p\nServerAddress=m\n");
    // The stray line starts with a backslash or a slash, either before or inside CommonSettings.
    QTest::newRow("with the general settings") << "\\ot=web\n" + profile << 1;
    QTest::newRow("in the general settings")
        << QByteArray(profile).replace("[NagiosServers]", "/ot=web\n[NagiosServers]") << 1;
    // With no general settings at all, the store is unreadable and needs the default
    // configuration.
    QTest::newRow("without the general settings") << QByteArray("\\ot=web\n") << 0;
}

// A hand-edited line QSettings cannot read back: the store is read, saved
// and, without general settings, given the defaults at start-up, as any
// other; the line goes with the first write.
void TestSettingsStore::strayLineInTheStore()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, profiles);
    writeStore(ini);
    QList<ProfileSettings> read;
    // After a failed read, the test requires defaultConfigAllowed before writing the defaults and
    // reading again.
    if (!w->readConfig(read)) {
        QVERIFY(w->defaultConfigAllowed);
        QVERIFY(Wardlet::writeDefaultConfig());
        QVERIFY(w->readConfig(read));
    }
    QCOMPARE(read.size(), profiles);
    if (profiles > 0) {
        setSessions(read);
        w->currentProfileName = QStringLiteral("p");
        w->ui.edServerAddress->setText(QStringLiteral("changed"));
        QVERIFY(w->saveProfiles(QStringLiteral("p")));
        QCOMPARE(stored("NagiosServers/1/ServerAddress").toString(), QStringLiteral("changed"));
        QCOMPARE(stored("CommonSettings/DisableLocalization").toString(), QStringLiteral("false"));
    }
    // After the save or the default write, the stray key no longer appears in the raw text, and no
    // box was raised.
    QVERIFY(!storeText().contains("ot=web"));
    QCOMPARE(recorder->texts(), QStringList());
}

// A hand-edited size beyond the entries: the entries without a single key are
// no profiles, and the sessions stand for the entries that hold keys.
void TestSettingsStore::emptyEntriesAreNoProfiles()
{
    // Only entries 2, 5 and 9 hold keys, under a size of 1000. Reading gives three profiles in
    // file order, and the twin at list position 1 is the one with address "second".
    writeStore("[CommonSettings]\nDisableLocalization=false\n[NagiosServers]\n"
               "2\\ProfileName=twin\n2\\ServerAddress=first\n"
               "5\\ProfileName=twin\n5\\ServerAddress=second\n"
               "9\\ProfileName=other\n9\\ServerAddress=third\nsize=1000\n");
    const QList<ProfileSettings> profiles = read();
    QCOMPARE(recorder->texts(), QStringList());
    QCOMPARE(profiles.size(), 3);
    QCOMPARE(profiles[1].ServerAddress, QStringLiteral("second"));

    // The session at position 1 is the second twin.
    QVERIFY(w->removeStoredProfile(1, QStringLiteral("twin")));
    QSettings settings(storePath(), QSettings::IniFormat);
    settings.beginGroup(ServersArrayName);
    QStringList addresses;
    // After the removal, the surviving groups hold, in order, "first" and "third": the second twin
    // went and the first twin stayed.
    for (const QString &entry : settings.childGroups())
        addresses.append(settings.value(entry + QStringLiteral("/ServerAddress")).toString());
    QCOMPARE(addresses, (QStringList { "first", "third" }));
}

void TestSettingsStore::linkedStoreStaysALink_data()
{
    QTest::addColumn<bool>("folderLinked"); // else the store itself is the link
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("keptAside");
    const QByteArray current = entryIni("ProfileName=p\nServerAddress=m\n");
    // garbage holds each byte value from 0 to 255 once, followed by an entry, and is the fixture
    // of the unreadable-store rows.
    QByteArray garbage;
    for (int i = 0; i < 256; ++i)
        garbage += char(i);
    // Each scenario runs twice, once with the store file linked and once with its whole folder
    // linked. writer chooses the code path; keptAside is the name pattern of a copy expected
    // beside the target, empty when none.
    for (const bool folderLinked : { false, true }) {
        const QString layout
            = folderLinked ? QStringLiteral("linked folder, ") : QStringLiteral("linked store, ");
        QTest::newRow(qPrintable(layout + QStringLiteral("one profile")))
            << folderLinked << "one profile" << current << QString();
        // An old-layout store with a plain top-level password, converted on reading.
        QTest::newRow(qPrintable(layout + QStringLiteral("conversion")))
            << folderLinked << "conversion"
            << QByteArray(
                   "[General]\nServerAddress=monitor\nUseHTTPAuth=true\nLogin=admin\nPassword=plain-secret\n")
            << QString();
        QTest::newRow(qPrintable(layout + QStringLiteral("first start")))
            << folderLinked << "start-up" << QByteArray() << QString();
        // An array without general settings cannot be read and is kept aside before the defaults
        // are written, as in defaultConfiguration.
        QTest::newRow(qPrintable(layout + QStringLiteral("profiles kept aside")))
            << folderLinked << "start-up" << QByteArray("[NagiosServers]\n1\\ProfileName=p\nsize=1\n")
            << "Wardlet.conf.profiles-*";
        QTest::newRow(qPrintable(layout + QStringLiteral("unreadable store kept aside")))
            << folderLinked << "start-up" << garbage + "\n[NagiosServers]\n1\\ProfileName=p\nsize=1\n"
            << "Wardlet.conf.unreadable-*";
    }
}

// Settings kept in a dotfiles repository and linked into place, the store
// itself or the program's folder (as GNU Stow links them): every write goes
// to the real file at once, and the link stays.
void TestSettingsStore::linkedStoreStaysALink()
{
    QFETCH(bool, folderLinked);
    QFETCH(QString, writer);
    QFETCH(QByteArray, ini);
    QFETCH(QString, keptAside);
    // The real files live in a temporary folder under the isolated home, which is removed when the
    // test ends.
    QTemporaryDir dotfiles(isolatedHome().filePath(QStringLiteral("dotfiles-XXXXXX")));
    const QString target = dotfiles.filePath(QStringLiteral("Wardlet.conf"));
    const QString folder = QFileInfo(storePath()).absolutePath();
    // The guard runs on every exit, a failed check included. It puts a real folder back where a
    // folder link stood, so later tests write into a normal folder.
    const auto restore = qScopeGuard([&] {
        if (QFileInfo(folder).isSymLink())
            QVERIFY(QFile::remove(folder) && QDir().mkpath(folder));
    });
    // Either the config folder, with whatever it held, is replaced by a link to the temporary
    // folder, or only the store path becomes a link to target, which may not exist yet.
    if (folderLinked)
        QVERIFY(QDir(folder).removeRecursively() && QFile::link(dotfiles.path(), folder));
    else
        QVERIFY(QFile::link(target, storePath()));
    if (!ini.isEmpty())
        writeFile(target, ini);
    // The form is edited for profile "p", the name the "one profile" writer saves.
    setSessions({ validProfile() });
    w->currentProfileName = QStringLiteral("p");
    w->ui.edServerAddress->setText(QStringLiteral("changed"));

    QList<ProfileSettings> profiles;
    if (writer == QLatin1String("one profile")) {
        QVERIFY(w->saveProfiles(QStringLiteral("p")));
    } else if (writer == QLatin1String("conversion")) {
        profiles = read();
    } else {
        // This is the start-up path: the read fails (no file, an array without general settings,
        // or unreadable bytes) and then the defaults are written.
        QVERIFY(!w->readConfig(profiles));
        QVERIFY(Wardlet::writeDefaultConfig());
    }

    // A box appears exactly when a copy is kept aside; any other box would be a write error.
    QVERIFY(recorder->boxes.isEmpty() == keptAside.isEmpty()); // no "cannot be written"
    // The link must still be a link, and the store must resolve to the target. Writes therefore
    // went through the link instead of replacing it with a regular file.
    QVERIFY(QFileInfo(folderLinked ? folder : storePath()).isSymLink());
    QCOMPARE(QFileInfo(storePath()).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
    QSettings settings(target, QSettings::IniFormat);
    if (writer == QLatin1String("one profile"))
        QCOMPARE(settings.value("NagiosServers/1/ServerAddress").toString(), QStringLiteral("changed"));
    else
        QCOMPARE(settings.value("CommonSettings/AvoidOverlappingMessages").toInt(), 1);
    if (writer == QLatin1String("conversion"))
        QVERIFY(!settings.contains("Password"));
    QStringList expected { QStringLiteral("Wardlet.conf") };
    if (!keptAside.isEmpty()) {
        const QStringList copies = QDir(dotfiles.path()).entryList({ keptAside }, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(fileBytes(dotfiles.filePath(copies.first())), ini);
        expected.append(copies.first());
    }
    // Lists every file in the temporary folder, hidden ones included, so a temporary file left
    // behind by a write would show up.
    QStringList left = QDir(dotfiles.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeOne(QStringLiteral("Wardlet.key")); // the password key, made beside the store
    QCOMPARE(left, expected);
}

void TestSettingsStore::saveCommonSettings()
{
    // NumMenuOnLMK=7 lies outside 0 to 2, so reading checks rbHostsAndSrvcsOnLMK.
    writeStore(
        "[CommonSettings]\nAvoidOverlappingMessages=1\nDisableLocalization=true\nDisableAutoUpdate=true\n"
        "NumMenuOnLMK=7\n");
    read();
    QVERIFY(w->ui.rbHostsAndSrvcsOnLMK->isChecked());
    // The store says true; the member is told otherwise, so a write would show.
    w->disableLocalization = false;
    // The checkbox agrees with the member, so localization counts as unchanged. The overlap box is
    // cleared so that its write shows. The auto-update box matches the true read from the store,
    // so that setting is unchanged and the running timer must stay.
    w->ui.cbDisableLocalization->setChecked(false);
    w->ui.cbAvoidOverlapMsgs->setChecked(false);
    w->ui.cbDisableAutoUpdate->setChecked(true);
    w->updateTimer.start(1000000);
    w->saveCommonSettings();
    // DisableLocalization keeps the stored true because checkbox and member agree;
    // AvoidOverlappingMessages is written from its cleared box.
    QCOMPARE(stored("CommonSettings/DisableLocalization").toString(), QStringLiteral("true"));
    QCOMPARE(stored("CommonSettings/AvoidOverlappingMessages").toString(), QStringLiteral("false"));
    // The menu number is taken from the checked radio button, rbHostsAndSrvcsOnLMK, giving 0 both
    // in the store and in the member.
    QCOMPARE(stored("CommonSettings/NumMenuOnLMK").toInt(), 0);
    QCOMPARE(w->numMenuOnLmk, 0);
    QCOMPARE(w->avoidOverlappingMessages, false);
    QVERIFY2(w->updateTimer.isActive(), "an unchanged setting leaves the timer alone");

    // Toggling: the form texts are set again and the setting is written; the
    // profile in the form, typed edits included, stays as it is.
    setSessions({ richProfile() });
    // Now the localization checkbox differs from the member, so the setting toggles. rbSrvcsOnLMK
    // makes the menu 2, and auto-update is checked while the member says it is on.
    w->disableLocalization = true;
    w->ui.cbDisableLocalization->setChecked(false);
    w->ui.edServerAddress->setText(QStringLiteral("typed"));
    w->ui.rbSrvcsOnLMK->setChecked(true);
    w->ui.cbDisableAutoUpdate->setChecked(true);
    w->disableAutoUpdate = false;
    w->saveCommonSettings();
    QCOMPARE(w->disableLocalization, false);
    QCOMPARE(stored("CommonSettings/DisableLocalization").toString(), QStringLiteral("false"));
    // The typed address survives the retranslation of the form.
    QCOMPARE(w->ui.edServerAddress->text(), QStringLiteral("typed"));
    QCOMPARE(stored("CommonSettings/NumMenuOnLMK").toInt(), 2);
    QCOMPARE(w->disableAutoUpdate, true);
    QVERIFY2(!w->updateTimer.isActive(), "switching automatic checks off stops the timer");
    QCOMPARE(stored("CommonSettings/DisableAutoUpdate").toString(), QStringLiteral("true"));

    // Switching automatic checks back on checks at once and arms the daily timer.
    QTcpServer closed; // a local port that nobody answers once closed
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // The updater points at the closed local port, so the check the save starts can finish without
    // reaching any outside server; the spy waits for checkUpdateFinished.
    w->updater = std::make_unique<HttpUpdater>(
        QStringLiteral("127.0.0.1"), port, QStringLiteral("/"), QStringLiteral("v.txt"));
    QSignalSpy finished(w->updater.get(), &HttpUpdater::checkUpdateFinished);
    w->ui.actionCheckUpdates->setEnabled(true);
    w->ui.cbDisableAutoUpdate->setChecked(false);
    w->saveCommonSettings();
    QCOMPARE(w->disableAutoUpdate, false);
    // The save disables the check-for-updates action.
    QVERIFY(!w->ui.actionCheckUpdates->isEnabled());
    QVERIFY(w->updateTimer.isActive());
    QVERIFY(w->updateTimer.isSingleShot());
    // 86400000 ms is 24 hours: a single-shot timer for the next daily check.
    QCOMPARE(w->updateTimer.interval(), 86400000);
    QVERIFY(finished.wait(10000));
    QCOMPARE(stored("CommonSettings/DisableAutoUpdate").toString(), QStringLiteral("false"));
}

void TestSettingsStore::convertOldLayout_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("storedEnabled");

    // The old layout keeps its keys under [General], which QSettings places at the top level.
    // "a|b||b" gives a and b: the empty item and the neighbouring repeat go. The profile name is
    // made from the address.
    QTest::newRow("lists joined by bars")
        << QByteArray("[General]\nServerAddress=monitor\nHostsList=a|b||b\nServicesList=x\nLogin=u\n"
                      "Password=legacy-pass\nDisableLocalization=false\nDisableAutoUpdate=true\n"
                      "NumMenuOnLMK=2\n")
        << QVariantMap { { "ProfileName", "Server <monitor>" }, { "HostsList", QStringList { "a", "b" } },
               { "ServicesList", QStringList { "x" } }, { "Login", "u" }, { "IsValid", true },
               { "ProfileEnabled", true } }
        << QStringList() << true;
    // The comma makes QSettings return a list, so only its first item, "a|a|b", is split, giving a
    // and b; "c" is dropped.
    QTest::newRow("further list items dropped")
        << QByteArray("[General]\nServerAddress=m\nHostsList=a|a|b, c\n")
        << QVariantMap { { "HostsList", QStringList { "a", "b" } } } << QStringList() << true;
    // Port 70000 makes the converted profile invalid. It is stored disabled, and two boxes follow:
    // the profile error, then the warning to reconfigure.
    QTest::newRow("invalid profile stored disabled")
        << QByteArray("[General]\nServerAddress=monitor\nHTTPPort=70000\n")
        << QVariantMap { { "IsValid", false }, { "ProfileEnabled", false } }
        << QStringList { "Profile 'Server <monitor>': Invalid server port number Nagios: 70000",
               "Old configuration is found but is incorrect. Please reconfigure programm." }
        << false;
}

void TestSettingsStore::convertOldLayout()
{
    QFETCH(QByteArray, ini);
    QFETCH(QVariantMap, expected);
    QFETCH(QStringList, boxes);
    QFETCH(bool, storedEnabled);
    writeStore(ini);
    const QList<ProfileSettings> profiles = read();
    QCOMPARE(profiles.size(), 1);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(profileField(profiles.first(), it.key()), it.value());
    QCOMPARE(recorder->texts(), boxes);
    if (boxes.size() == 2)
        QCOMPARE(recorder->boxes.last().title, QStringLiteral("Wardlet: warning"));

    // The conversion writes the current layout: general settings plus one entry holding the
    // converted lists.
    QVERIFY2(storeText().contains("AvoidOverlappingMessages=1\n"), storeText());
    QVERIFY(stored("CommonSettings/DisableLocalization").isValid());
    QCOMPARE(stored("NagiosServers/size").toInt(), 1);
    QCOMPARE(stored("NagiosServers/1/ProfileEnabled").toBool(), storedEnabled);
    QCOMPARE(stored("NagiosServers/1/HostsList").toStringList(), profiles.first().HostsList);
    QVERIFY2(stored("ServerAddress").isValid(), "the old keys remain");
    QVERIFY2(!stored("Password").isValid(), "the top-level password is removed");
    QCOMPARE(w->avoidOverlappingMessages, true);

    // The next start reads the current layout directly.
    recorder->boxes.clear();
    // Boxes from the conversion are cleared first; the second read finds the current layout and
    // still gives one profile.
    QCOMPARE(read().size(), 1);
}

void TestSettingsStore::convertNothingToConvert()
{
    // An empty ServerAddress under [General] counts as no old profile. The read fails, the store
    // stays as written, and no box is raised.
    const QByteArray ini = "[General]\nServerAddress=\nHostsList=a\n";
    writeStore(ini);
    QList<ProfileSettings> profiles;
    QVERIFY(!w->readConfig(profiles));
    QVERIFY(profiles.isEmpty());
    QCOMPARE(storeText(), ini);
    QVERIFY(recorder->boxes.isEmpty());
}

void TestSettingsStore::passwordNeverStoredInClear()
{
    writeStore("[CommonSettings]\nDisableLocalization=false\n");
    setSessions({ richProfile() });
    storeSessions();
    QVERIFY2(!storeText().contains(richProfile().Password.toUtf8()), "the store holds the password in clear");
    // The stored value must look protected, and reading must decrypt it back to the original.
    QVERIFY(PasswordProtector::looksProtected(stored("NagiosServers/1/Password").toString()));
    QVERIFY2(read().first().Password == richProfile().Password, "the password does not read back");

    // The first protect made the key inside the isolated home. Its permission bits must be exactly
    // 0600: read and write for the owner only.
    struct stat st;
    const QByteArray key = QFile::encodeName(PasswordProtector::defaultKeyFilePath());
    QVERIFY(PasswordProtector::defaultKeyFilePath().startsWith(isolatedHome().path()));
    QCOMPARE(::stat(key.constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
}

void TestSettingsStore::legacyPasswordRewrittenProtected()
{
    writeStore(
        entryIni("ProfileName=p\nServerAddress=m\nUseHTTPAuth=true\nLogin=u\nPassword=plain-legacy\n"));
    const QList<ProfileSettings> profiles = read();
    // A plain stored password is used as it stands and keeps a profile with authentication on
    // valid; the next rewrite stores it protected.
    QVERIFY2(profiles.first().Password == QStringLiteral("plain-legacy"), "a plain value reads as it stands");
    QVERIFY(profiles.first().IsValid);
    setSessions(profiles);
    storeSessions();
    QVERIFY2(!storeText().contains("plain-legacy"), "rewritten in clear");
    QVERIFY2(read().first().Password == QStringLiteral("plain-legacy"), "the password does not read back");
}

void TestSettingsStore::unreadablePasswordIsKept_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("why");
    // Each row names a way the key is damaged and the reason text the notice must carry, with %1
    // standing for the key path.
    QTest::newRow("key file missing") << "missing"
                                      << "the key file %1 does not exist.";
    QTest::newRow("key file with a line break")
        << "line break"
        << "the key file %1 is damaged: it must hold exactly 32 bytes.";
    QTest::newRow("a folder at the key's place") << "folder"
                                                 << "the key file %1 cannot be read.";
    QTest::newRow("another key") << "other key"
                                 << "the stored value does not match the key file %1";
}

// A protected value that cannot be read is never taken as the password and
// never re-encrypted: a rewrite keeps it as it stands, the key file is left
// alone, and the passwords come back once the key is put right.
void TestSettingsStore::unreadablePasswordIsKept()
{
    QFETCH(QString, damage);
    QFETCH(QString, why);
    const QString keyPath = PasswordProtector::defaultKeyFilePath();
    // Both values are protected with the real key, which the first protect creates. Its 32 bytes
    // are saved so the key can be restored later.
    const QString first = PasswordProtector().protect(QStringLiteral("secret-a"));
    const QString second = PasswordProtector().protect(QStringLiteral("secret-b"));
    const QByteArray key = fileBytes(keyPath);
    QCOMPARE(key.size(), 32);
    writeStore(
        entryIni("ProfileName=first\nServerAddress=m\nUseHTTPAuth=true\nLogin=u\nPassword=" + first.toUtf8()
            + "\n")
            .replace("size=1",
                "2\\ProfileName=second\n2\\ServerAddress=n\n2\\Password=" + second.toUtf8() + "\nsize=2"));
    // The key then goes, and the row's damage is applied: nothing, the key plus a line break (33
    // bytes), a folder, or 32 bytes of another key.
    removeKey();
    if (damage == QLatin1String("line break"))
        writeFile(keyPath, key + '\n');
    else if (damage == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(keyPath));
    else if (damage == QLatin1String("other key"))
        writeFile(keyPath, QByteArray(32, 'k'));
    // damaged is empty for the missing and folder rows, because fileBytes gives an empty array
    // when the path cannot be read.
    const QByteArray damaged = fileBytes(keyPath);

    const QList<ProfileSettings> profiles = read();
    QCOMPARE(profiles.size(), 2);
    QVERIFY2(profiles[0].Password.isEmpty() && profiles[1].Password.isEmpty(),
        "a value that cannot be read is no password");
    QVERIFY(!profiles[0].IsValid); // authentication on, and no password to send
    QVERIFY(profiles[1].IsValid);
    // Told once, after the profile check: which profiles, which file, what is wrong.
    QCOMPARE(recorder->texts().value(0), QStringLiteral("Profile 'first': Not specified HTTP password."));
    QCOMPARE(recorder->boxes.size(), 2);
    const BoxRecorder::Box notice = recorder->boxes[1];
    QCOMPARE(notice.title, QStringLiteral("Wardlet: warning"));
    QCOMPARE(notice.icon, QMessageBox::Warning);
    QCOMPARE(notice.format, Qt::PlainText);
    // The notice names both profiles, quoted and comma-separated, followed by the reason with the
    // key path.
    QVERIFY2(notice.text.contains(QStringLiteral("'first', 'second': ") + why.arg(keyPath)),
        qPrintable(notice.text));
    QVERIFY2(notice.text.contains(QStringLiteral("Enter the password again")), qPrintable(notice.text));

    // Both entries written anew: both values stay.
    setSessions(profiles);
    storeSessions();
    QCOMPARE(stored("NagiosServers/1/Password").toString(), first);
    QCOMPARE(stored("NagiosServers/2/Password").toString(), second);
    // The rewrite raises no further box.
    QCOMPARE(recorder->boxes.size(), 2);
    // The key's place stays exactly as it was damaged: no key made, the folder still there, or the
    // same bytes.
    if (damage == QLatin1String("missing"))
        QVERIFY2(!QFileInfo::exists(keyPath), "no password needed a key");
    else if (damage == QLatin1String("folder"))
        QVERIFY(QFileInfo(keyPath).isDir());
    else
        QVERIFY2(fileBytes(keyPath) == damaged, "the key file was replaced");

    // The key put right while the program runs: the next rewrite still keeps
    // both, as no password of theirs was ever in use.
    removeKey();
    // The correct key is written back.
    writeFile(keyPath, key);
    storeSessions();
    QCOMPARE(stored("NagiosServers/1/Password").toString(), first);
    QCOMPARE(stored("NagiosServers/2/Password").toString(), second);
    recorder->boxes.clear();
    // Reading now decrypts both values, with no box.
    const QList<ProfileSettings> again = read();
    QVERIFY2(
        again[0].Password == QStringLiteral("secret-a") && again[1].Password == QStringLiteral("secret-b"),
        "the passwords do not read back with the key put right");
    QVERIFY(recorder->boxes.isEmpty());
}

void TestSettingsStore::typedPasswordReplacesUnreadable()
{
    // Protected with a key stored under another file name, so the default key cannot read the
    // value.
    const QString elsewhere = PasswordProtector(isolatedHome().filePath(QStringLiteral("other.key")))
                                  .protect(QStringLiteral("old"));
    writeStore(entryIni("ProfileName=p\nServerAddress=m\nPassword=" + elsewhere.toUtf8() + "\n"));
    const QList<ProfileSettings> profiles = read();
    QVERIFY2(profiles.first().Password.isEmpty(), "a value of another key is no password");
    setSessions(profiles);

    // Saved with the password field left empty: the stored value stays.
    w->currentProfileName = QStringLiteral("p");
    w->ui.edServerAddress->setText(QStringLiteral("m"));
    w->ui.edPassword->clear();
    w->saveProfiles(QStringLiteral("p"));
    QCOMPARE(stored("NagiosServers/1/Password").toString(), elsewhere);

    // A typed password replaces it, protected with this user's key.
    w->ui.edPassword->setText(QStringLiteral("typed-new"));
    w->saveProfiles(QStringLiteral("p"));
    // The new value is protected and differs from the value made with the other key.
    QVERIFY(PasswordProtector::looksProtected(stored("NagiosServers/1/Password").toString()));
    QVERIFY(stored("NagiosServers/1/Password").toString() != elsewhere);
    recorder->boxes.clear();
    QVERIFY2(read().first().Password == QStringLiteral("typed-new"), "the typed password does not read back");
    QVERIFY(recorder->boxes.isEmpty());

    // A password in use that the user clears is cleared.
    w->ui.edPassword->clear();
    // Saving with the password field cleared now stores an empty value.
    w->saveProfiles(QStringLiteral("p"));
    QVERIFY(stored("NagiosServers/1/Password").toString().isEmpty());
}

void TestSettingsStore::passwordWithoutKeyIsNotBlanked_data()
{
    QTest::addColumn<bool>("storedPlain");
    QTest::addColumn<bool>("all");
    // The rows combine a plain or a protected stored value with either a single save through the
    // form or a rewrite of every entry.
    QTest::newRow("plain value, profile saved") << true << false;
    QTest::newRow("plain value, every profile rewritten") << true << true;
    QTest::newRow("protected value, profile saved") << false << false;
    QTest::newRow("protected value, every profile rewritten") << false << true;
}

// No key can be had (a folder stands at its path): a save keeps the value
// stored before and says that the password could not be stored.
void TestSettingsStore::passwordWithoutKeyIsNotBlanked()
{
    QFETCH(bool, storedPlain);
    QFETCH(bool, all);
    const QString keyPath = PasswordProtector::defaultKeyFilePath();
    // For the protected rows the value is made with a real key first. Its bytes are kept, so the
    // key can be restored at the end.
    const QString before
        = storedPlain ? QStringLiteral("plain-old") : PasswordProtector().protect(QStringLiteral("secret-a"));
    const QByteArray key = fileBytes(keyPath);
    removeKey();
    // A folder at the key's path means no key can be read or created.
    QVERIFY(QDir().mkpath(keyPath));
    writeStore(entryIni("ProfileName=p\nServerAddress=m\nPassword=" + before.toUtf8() + "\n"));
    setSessions(read());
    // Boxes from the read are dropped, so only the box raised by the save is counted; a protected
    // value cannot be read without the key.
    recorder->boxes.clear();

    // The protector's warning is expected here. QTest::ignoreMessage also fails the test if the
    // message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No usable key")));
    if (all) {
        w->sessions.first()->settings.Password = QStringLiteral("typed-new");
        storeSessions();
    } else {
        w->currentProfileName = QStringLiteral("p");
        w->ui.edServerAddress->setText(QStringLiteral("m"));
        w->ui.edPassword->setText(QStringLiteral("typed-new"));
        w->saveProfiles(QStringLiteral("p"));
        QVERIFY2(
            w->sessions.first()->settings.Password == QStringLiteral("typed-new"), "not in use for this run");
    }
    QVERIFY2(stored("NagiosServers/1/Password").toString() == before, "the stored password was not kept");
    QVERIFY(!storeText().contains("typed-new"));
    QVERIFY(QFileInfo(keyPath).isDir());
    QCOMPARE(recorder->boxes.size(), 1);
    QCOMPARE(recorder->boxes[0].title, QStringLiteral("Wardlet: warning"));
    // Only the first two lines of the box are compared: the heading and the line for profile p.
    QCOMPARE(recorder->boxes[0].text.section(QLatin1Char('\n'), 0, 1),
        QStringLiteral(
            "The HTTP password of these profiles could not be stored, so the value stored before is "
            "kept:\n'p': the key file %1 cannot be read.")
            .arg(keyPath));

    // For the protected rows, putting the key back shows that the kept value is still the
    // original.
    if (!storedPlain) {
        removeKey();
        writeFile(keyPath, key);
        QVERIFY2(
            read().first().Password == QStringLiteral("secret-a"), "the kept password does not read back");
    }
}

// The older layout's password leaves the top level only once the converted
// entry holds it protected; until then it stays there, and in the entry.
void TestSettingsStore::convertWithoutKeyKeepsOldPassword()
{
    // A folder at the key's path before the old layout is read, so the converted entry cannot be
    // protected.
    QVERIFY(QDir().mkpath(PasswordProtector::defaultKeyFilePath()));
    writeStore("[General]\nServerAddress=monitor\nUseHTTPAuth=true\nLogin=u\nPassword=legacy-pass\n");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No usable key")));
    const QList<ProfileSettings> profiles = read();
    QVERIFY2(profiles.first().Password == QStringLiteral("legacy-pass"), "the old password is not in use");
    QVERIFY2(stored("Password").toString() == QStringLiteral("legacy-pass"), "the old password was removed");
    QVERIFY2(stored("NagiosServers/1/Password").toString() == QStringLiteral("legacy-pass"),
        "the converted entry lost the password");
    // One box names the converted profile, 'Server <monitor>', as the one whose password could not
    // be stored.
    QCOMPARE(recorder->boxes.size(), 1);
    QVERIFY2(recorder->boxes[0].text.contains(QStringLiteral("'Server <monitor>': the key file")),
        qPrintable(recorder->boxes[0].text));

    // With a key, the next write protects it.
    removeKey();
    // With the folder gone a key can be made: reading and rewriting now store the password
    // protected.
    setSessions(read());
    storeSessions();
    QVERIFY(PasswordProtector::looksProtected(stored("NagiosServers/1/Password").toString()));
    QVERIFY2(read().first().Password == QStringLiteral("legacy-pass"), "the password does not read back");
}

void TestSettingsStore::unreadableStoreIsKept()
{
    // Each byte value from 0 to 255 once, followed by an entry that must not be lost.
    QByteArray garbage;
    for (int i = 0; i < 256; ++i)
        garbage += char(i);
    garbage += "\n[NagiosServers]\n1\\ProfileName=precious\nsize=1\n";
    writeStore(garbage);
    QList<ProfileSettings> profiles;
    QVERIFY(!w->readConfig(profiles));
    // The failed read has already raised the one box before writeDefaultConfig runs.
    QCOMPARE(recorder->boxes.size(), 1);
    Wardlet::writeDefaultConfig();

    QCOMPARE(recorder->boxes.first().icon, QMessageBox::Warning);
    const QStringList copies = QDir(QFileInfo(storePath()).absolutePath())
                                   .entryList({ QStringLiteral("Wardlet.conf.unreadable-*") }, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = QFileInfo(storePath()).absolutePath() + QLatin1Char('/') + copies.first();
    QVERIFY2(recorder->boxes.first().text.contains(copy), qPrintable(recorder->boxes.first().text));
    QFile kept(copy);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The copy is byte for byte what was written.
    QCOMPARE(kept.readAll(), garbage);

    QVERIFY(w->readConfig(profiles));
    QVERIFY(profiles.isEmpty());
    QCOMPARE(stored("NagiosServers/size").toInt(), 0);
    // The defaults replace the unreadable content: no profiles, and the entry's name is gone from
    // the store.
    QVERIFY(!storeText().contains("precious"));
}

void TestSettingsStore::failedWritesAreReported_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("limited");
    // Every writer runs twice: once with the store's folder blocked and once under a 4096-byte
    // file-size limit.
    const char *writers[] = { "one profile", "profile removed", "profile renamed", "profile added",
        "general settings", "default configuration", "conversion", "copy kept aside" };
    for (const char *writer : writers) {
        QTest::addRow("%s, folder blocked", writer) << QString::fromLatin1(writer) << false;
        QTest::addRow("%s, 4 KiB file-size limit", writer) << QString::fromLatin1(writer) << true;
    }
}

// A store that cannot be written, or a write cut short (as on a full disk,
// where QSettings itself reports no error): the writer says so, naming the
// file, the store stays byte for byte as it was, nothing written is left
// beside it, and the program keeps what the store holds.
void TestSettingsStore::failedWritesAreReported()
{
    QFETCH(QString, writer);
    QFETCH(bool, limited);
    const bool conversion = writer == QLatin1String("conversion");
    // Over 4 KiB, so that a cut write would show.
    const QByteArray ini = (conversion ? QByteArray("[General]\nServerAddress=monitor\n")
                                       : entryIni("ProfileName=p\nServerAddress=m\n"))
        + "[Unknown]\nFiller=" + QByteArray(5000, 'x') + "\n";
    // The [Unknown] filler pushes the file past the limit. Conversion rows start from the old
    // layout and the others from a current-layout entry.
    writeStore(ini);
    setSessions({ validProfile() });
    // A snapshot of the session and of the setting, to show that nothing changes in memory after a
    // failed write.
    const ProfileSettings before = w->sessions.first()->settings;
    const bool avoidOverlapping = w->avoidOverlappingMessages;
    w->currentProfileName = QStringLiteral("p");
    w->ui.edServerAddress->setText(QStringLiteral("changed"));
    // The checkbox is flipped, so the general-settings writer has a change to store.
    w->ui.cbAvoidOverlapMsgs->setChecked(!avoidOverlapping);
    // The conversion works on the settings object that has read the store.
    QSettings oldLayout(storePath(), QSettings::IniFormat);
    oldLayout.childKeys();

    bool saved = false; // the writers without a result show it in the store
    QList<ProfileSettings> converted;
    // Each writer runs while the limit or the blocker is in place. saved stays false for the
    // writers that return nothing, and for those the unchanged store shows the failure.
    const auto write = [&] {
        if (writer == QLatin1String("one profile"))
            saved = w->saveProfiles(QStringLiteral("p"));
        else if (writer == QLatin1String("profile removed"))
            saved = w->removeStoredProfile(0, QStringLiteral("p"));
        else if (writer == QLatin1String("profile renamed"))
            w->profileRenamed(QStringLiteral("q"));
        else if (writer == QLatin1String("profile added"))
            w->newProfileName(QStringLiteral("n"));
        else if (writer == QLatin1String("general settings"))
            saved = w->saveCommonSettings();
        else if (writer == QLatin1String("default configuration"))
            saved = Wardlet::writeDefaultConfig();
        else if (writer == QLatin1String("copy kept aside"))
            saved = w->keepStoreAside(storePath(), Wardlet::StoreProfilesUnread);
        else
            QVERIFY(w->convertOldConfig(oldLayout, converted));
    };
    if (limited) {
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        write();
    } else {
        StoreBlocker blocker(storePath());
        QVERIFY(blocker.isBlocked());
        write();
    }
    // The store keeps its bytes, and the folder holds only the store: no temporary file or copy
    // kept aside is left.
    QVERIFY(!saved);
    QCOMPARE(storeText(), ini);
    QCOMPARE(QDir(QFileInfo(storePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("Wardlet.conf") });
    QCOMPARE(w->sessions.size(), 1);
    QCOMPARE(w->sessions.first()->settings.ServerAddress, before.ServerAddress);
    QCOMPARE(w->sessions.first()->settings.ProfileName, before.ProfileName);
    QCOMPARE(w->currentProfileName, QStringLiteral("p"));
    if (!conversion)
        QCOMPARE(w->avoidOverlappingMessages, avoidOverlapping);
    if (writer == QLatin1String("default configuration") || writer == QLatin1String("copy kept aside")) {
        QVERIFY(recorder->boxes.isEmpty()); // the constructor tells, as it goes on to read
        return;
    }
    QCOMPARE(recorder->boxes.size(), 1);
    QCOMPARE(recorder->boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(recorder->boxes[0].title, QStringLiteral("Wardlet: warning"));
    // The same refusal text, naming the store path, is expected for both the blocked folder and
    // the size limit.
    QCOMPARE(recorder->boxes[0].text, StoreBlocker::refusedText(storePath()));
    if (conversion) {
        // This run still has the converted profile; the next start converts again.
        QCOMPARE(converted.size(), 1);
        QCOMPARE(converted.first().ServerAddress, QStringLiteral("monitor"));
    }
}

WARDLET_ISOLATED_TEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
