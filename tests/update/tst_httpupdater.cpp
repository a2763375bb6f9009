/*
 * Tests HttpUpdater against the local TestHttpServer. Each test starts a server, gives it a
 * version file or a fault, runs a check or a download, and compares the updater's public result
 * fields with what the server sent. Checks go through runCheck, which waits for
 * checkUpdateFinished, and downloads wait for downloadUpdateFinished. Versions are compared as
 * packed numbers: per the expected values, the four dotted fields are shifted by 24, 16, 8 and 0
 * bits and OR-ed together.
 */
#include "httpupdater.h"
#include "testhttpserver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString VersionPath = QStringLiteral("/projects/wardlet/");
const QString VersionFile = QStringLiteral("latest-version-win32.txt");
const QString VersionTarget = VersionPath + VersionFile;
// 1<<24 | 2<<16 | 0<<8 | 1 = 16777216 + 131072 + 1; expected versions are written relative to this
// number.
const quint32 OwnVersion = 16908289; // 1.2.0.1

} // namespace

class TestHttpUpdater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultHostIsConfigured();
    void readsVersionFile_data();
    void readsVersionFile();
    void reportsFailures_data();
    void reportsFailures();
    void emptyLocationFailsAtOnce_data();
    void emptyLocationFailsAtOnce();
    void stalledCheckFails_data();
    void stalledCheckFails();
    void versionFileIsBounded_data();
    void versionFileIsBounded();
    void failedCheckKeepsEarlierVersion();
    void checkDuringCheckIsFolded();
    void checkNowStartsAtOnce();
    void talksHttpsWhenAsked_data();
    void talksHttpsWhenAsked();
    void downloadsIntoLocalFile_data();
    void downloadsIntoLocalFile();
    void downloadWithoutUsableFileFails();

private:
    // Runs one check against the server and waits for its end.
    static bool runCheck(HttpUpdater &updater);
};

bool TestHttpUpdater::runCheck(HttpUpdater &updater)
{
    QSignalSpy finished(&updater, &HttpUpdater::checkUpdateFinished);
    updater.check();
    // The count is read before waiting because a check can finish inside check() itself, as
    // emptyLocationFailsAtOnce shows; waiting first would miss that signal. More than one signal
    // also fails.
    return finished.count() == 1 || (finished.wait(20000) && finished.count() == 1);
}

void TestHttpUpdater::defaultHostIsConfigured()
{
    // Also proves the build gave the updater a non-empty host, so the next line guards a
    // build-time definition that expands to nothing.
    QCOMPARE(HttpUpdater::defaultHost(), QStringLiteral(WARDLET_EXPECTED_UPDATE_HOST));
    QVERIFY(!HttpUpdater::defaultHost().isEmpty());
}

void TestHttpUpdater::readsVersionFile_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("versionString");
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QString>("url");

    const QString url = QStringLiteral("http://example.invalid/wardlet-1.2.0.2.zip");
    QTest::newRow("newer") << QByteArray("1.2.0.2 http://example.invalid/wardlet-1.2.0.2.zip") << true
                           << "1.2.0.2" << OwnVersion + 1 << url;
    // The fourth field is 10 against the own version's 1, so the expected value is OwnVersion + 9.
    QTest::newRow("two-digit build") << QByteArray("1.2.0.10 u") << true << "1.2.0.10" << OwnVersion + 9
                                     << "u";
    // 300 is 0x12C, so 300<<16 already sets bit 24; OR-ing in the leading 1 changes nothing, and
    // the next row yields the same number.
    QTest::newRow("300 overlaps the first byte")
        << QByteArray("1.300.0.0 u") << true << "1.300.0.0" << ((1u << 24) | (300u << 16)) << "u";
    QTest::newRow("same as 0.300.0.0")
        << QByteArray("0.300.0.0 u") << true << "0.300.0.0" << (300u << 16) << "u";
    QTest::newRow("leading white space and line breaks")
        << QByteArray(" \r\n\t1.2.0.2\thttp://a") << true << "1.2.0.2" << OwnVersion + 1 << "http://a";
    // Everything after the separating white space is kept as the address, line breaks included.
    QTest::newRow("trailing line break kept")
        << QByteArray("1.2.0.2 http://a\n") << true << "1.2.0.2" << OwnVersion + 1 << "http://a\n";
    QTest::newRow("further lines kept") << QByteArray("1.2.0.2 http://a\r\nmore") << true << "1.2.0.2"
                                        << OwnVersion + 1 << "http://a\r\nmore";
    // The CR ends the version, and the lone LF left over becomes the address.
    QTest::newRow("CRLF only: LF is the address")
        << QByteArray("1.2.0.2\r\n") << true << "1.2.0.2" << OwnVersion + 1 << "\n";
    QTest::newRow("leading zeros kept")
        << QByteArray("01.02.00.01 u") << true << "01.02.00.01" << OwnVersion << "u";
    // 4294967296 does not fit in 32 bits and counts as 0, leaving only the last field: 1.
    QTest::newRow("number beyond 32 bits is 0")
        << QByteArray("4294967296.0.0.1 u") << true << "4294967296.0.0.1" << 1u << "u";
    // The explicit length 21 keeps the bytes after the zero byte in the body; the parser still
    // stops at it.
    QTest::newRow("text ends at zero byte")
        << QByteArray("1.2.0.2 http://a\0tail", 21) << true << "1.2.0.2" << OwnVersion + 1 << "http://a";
    QTest::newRow("invalid UTF-8 in address") << QByteArray("1.2.0.2 http://a/\xff\xfe") << true << "1.2.0.2"
                                              << OwnVersion + 1 << QString::fromUtf8("http://a/\xff\xfe");
    QTest::newRow("three numbers") << QByteArray("1.2.0 http://a") << false << "" << 0u << "";
    // The version is followed by white space but no address, so parsing fails.
    QTest::newRow("one white space only") << QByteArray("1.2.0.2 ") << false << "" << 0u << "";
    QTest::newRow("text before version") << QByteArray("v1.2.0.2 http://a") << false << "" << 0u << "";
    QTest::newRow("empty") << QByteArray() << false << "" << 0u << "";
    // The length 17 is needed because a literal starting with a zero byte would otherwise be
    // empty.
    QTest::newRow("zero byte first") << QByteArray("\0"
                                                   "1.2.0.2 http://a",
        17) << false << "" << 0u << "";
    QTest::newRow("html page") << QByteArray("<html><body>1.2.0.2 x</body></html>") << false << "" << 0u
                               << "";
}

void TestHttpUpdater::readsVersionFile()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, parsed);
    QFETCH(QString, versionString);
    QFETCH(quint32, version);
    QFETCH(QString, url);

    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage(VersionTarget, body);
    HttpUpdater updater("127.0.0.1", server.port(), VersionPath, VersionFile);
    // Each row uses a fresh updater, so the failure branch below checks that a failed parse leaves
    // the version fields at their starting values.
    QVERIFY(runCheck(updater));
    // Exactly one request per check, for the path and file joined as given to the constructor.
    QCOMPARE(server.requests(), QStringList({ VersionTarget }));
    QCOMPARE(updater.error, !parsed);
    if (parsed) {
        QCOMPARE(updater.latestVersionString, versionString);
        QCOMPARE(updater.latestVersion, version);
        QCOMPARE(updater.downloadUrl, url);
    } else {
        QCOMPARE(updater.errorString, QStringLiteral("Can't parse information about updates location."));
        QCOMPARE(updater.latestVersionString, QString());
        QCOMPARE(updater.latestVersion, 0u);
    }
}

void TestHttpUpdater::reportsFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("refused");
    // For these rows any non-empty text passes, because the text comes from the network layer.
    QTest::addColumn<QString>("errorText"); // empty: the client's own text

    const QString code
        = QStringLiteral("Can't get information about updates location. Server return HTTP code: ");
    // Whatever error Qt attaches to them, these are answers of the server.
    for (const int status : { 400, 401, 403, 404, 418, 500, 502, 503 })
        QTest::addRow("%d", status) << status << int(TestHttpServer::NoFault) << false
                                    << code + QString::number(status);
    // closedPort refuses connections, so the request never reaches the server, and its status of
    // 200 plays no part.
    QTest::newRow("refused") << 200 << int(TestHttpServer::NoFault) << true << QString();
    QTest::newRow("closed mid reply") << 200 << int(TestHttpServer::CloseMidReply) << false << QString();
    QTest::newRow("garbage") << 200 << int(TestHttpServer::Garbage) << false << QString();
}

void TestHttpUpdater::reportsFailures()
{
    QFETCH(int, status);
    QFETCH(int, fault);
    QFETCH(bool, refused);
    QFETCH(QString, errorText);

    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage(VersionTarget, "1.2.0.2 http://a", status);
    server.setFault(TestHttpServer::Fault(fault));
    HttpUpdater updater(
        "127.0.0.1", refused ? TestHttpServer::closedPort() : server.port(), VersionPath, VersionFile);
    QVERIFY(runCheck(updater));
    QVERIFY(updater.error);
    if (errorText.isEmpty())
        QVERIFY(!updater.errorString.isEmpty());
    else
        QCOMPARE(updater.errorString, errorText);
    QCOMPARE(updater.latestVersion, 0u);
}

void TestHttpUpdater::emptyLocationFailsAtOnce_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::newRow("no host") << QString() << VersionPath;
    QTest::newRow("no path") << QStringLiteral("127.0.0.1") << QString();
}

// Port 80 is never contacted: the location is rejected before any request.
void TestHttpUpdater::emptyLocationFailsAtOnce()
{
    QFETCH(QString, host);
    QFETCH(QString, path);
    HttpUpdater updater(host, 80, path, VersionFile);
    QSignalSpy finished(&updater, &HttpUpdater::checkUpdateFinished);
    updater.check();
    // Compared without waiting, which shows the signal is emitted inside check().
    QCOMPARE(finished.count(), 1);
    QVERIFY(updater.error);
    QCOMPARE(updater.errorString, QStringLiteral("Invalid server address or path to update information."));
}

void TestHttpUpdater::stalledCheckFails_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("fails");
    QTest::newRow("no answer") << int(TestHttpServer::NoReply) << true;
    QTest::newRow("headers, then silence") << int(TestHttpServer::HeadersThenSilence) << true;
    // Slower in all than the time-out, but never silent for that long.
    QTest::newRow("trickle") << int(TestHttpServer::Trickle) << false;
}

void TestHttpUpdater::stalledCheckFails()
{
    QFETCH(int, fault);
    QFETCH(bool, fails);
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage(VersionTarget, "1.2.0.2 http://a");
    server.setFault(TestHttpServer::Fault(fault));
    // One byte every 50 ms: the 16-byte body takes about 800 ms in all, twice the 400 ms time-out.
    // Yet no gap is longer than 50 ms, so only Trickle succeeds. This shows the time-out measures
    // silence, not total duration.
    server.setTrickle(1, 50);
    HttpUpdater updater("127.0.0.1", server.port(), VersionPath, VersionFile);
    updater.setTransferTimeout(400);
    QVERIFY(runCheck(updater));
    QCOMPARE(updater.error, fails);
    if (fails)
        QCOMPARE(updater.errorString, QStringLiteral("Connection timed out"));
    else
        QCOMPARE(updater.latestVersion, OwnVersion + 1);
}

void TestHttpUpdater::versionFileIsBounded_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("streamed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errorText"); // empty: parsed

    // Exactly 65536 bytes parse, and 65537 fail with the "larger than" text.
    const qint64 limit = 64 * 1024;
    const QString tooLarge = QStringLiteral("The reply is larger than 65536 bytes");
    const QString code
        = QStringLiteral("Can't get information about updates location. Server return HTTP code: ");
    QTest::newRow("64 KiB") << limit << false << 200 << QString();
    QTest::newRow("64 KiB and a byte") << limit + 1 << false << 200 << tooLarge;
    // The streamed page is generated as it is sent, so 200 MB costs the test no memory.
    QTest::newRow("200 MB") << qint64(200) * 1024 * 1024 << true << 200 << tooLarge;
    // The status is judged first: the limit is the version file's.
    QTest::newRow("404, 64 KiB and a byte") << limit + 1 << false << 404 << code + "404";
    QTest::newRow("500, 200 MB") << qint64(200) * 1024 * 1024 << true << 500 << code + "500";
}

// The version file is one line; a huge answer is not read.
void TestHttpUpdater::versionFileIsBounded()
{
    QFETCH(qint64, size);
    QFETCH(bool, streamed);
    QFETCH(int, status);
    QFETCH(QString, errorText);
    const QByteArray head = "1.2.0.2 http://a/";
    TestHttpServer server;
    QVERIFY(server.listen());
    if (streamed)
        server.setStreamedPage(VersionTarget, head, size, status);
    else
        server.setPage(VersionTarget, head + QByteArray(size - head.size(), 'x'), status);
    HttpUpdater updater("127.0.0.1", server.port(), VersionPath, VersionFile);
    QVERIFY(runCheck(updater));
    QCOMPARE(updater.error, !errorText.isEmpty());
    if (errorText.isEmpty()) {
        QCOMPARE(updater.latestVersion, OwnVersion + 1);
        return;
    }
    QCOMPARE(updater.errorString, errorText);
    QCOMPARE(updater.latestVersion, 0u);
    if (streamed) // given up early: the server got nowhere near the end
        QVERIFY2(server.streamedBytes() < size / 4, qPrintable(QString::number(server.streamedBytes())));
}

void TestHttpUpdater::failedCheckKeepsEarlierVersion()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    // The sequence is one good check, an unparseable file, then a 404. After that, the fields must
    // still hold the first check's values while error and errorString describe the last failure.
    server.setPage(VersionTarget, "1.2.0.2 http://a");
    HttpUpdater updater("127.0.0.1", server.port(), VersionPath, VersionFile);
    QVERIFY(runCheck(updater));
    QVERIFY(!updater.error);

    server.setPage(VersionTarget, "not a version");
    QVERIFY(runCheck(updater));
    QVERIFY(updater.error);
    server.removePage(VersionTarget);
    QVERIFY(runCheck(updater));
    QVERIFY(updater.error);
    QVERIFY(updater.errorString.endsWith("404"));
    QCOMPARE(updater.latestVersionString, QStringLiteral("1.2.0.2"));
    QCOMPARE(updater.latestVersion, OwnVersion + 1);
    QCOMPARE(updater.downloadUrl, QStringLiteral("http://a"));

    // A good check clears the error again.
    server.setPage(VersionTarget, "1.2.0.3 http://b");
    QVERIFY(runCheck(updater));
    QVERIFY(!updater.error);
    QCOMPARE(updater.latestVersion, OwnVersion + 2);
}

void TestHttpUpdater::checkDuringCheckIsFolded()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage(VersionTarget, "1.2.0.2 http://a");
    HttpUpdater updater("127.0.0.1", server.port(), VersionPath, VersionFile);
    QSignalSpy finished(&updater, &HttpUpdater::checkUpdateFinished);
    // The second call comes while the first request is still open. Exactly one finished signal
    // within the next 300 ms and one server request show the two calls were merged.
    updater.check();
    updater.check();
    QVERIFY(finished.wait());
    QVERIFY(!QTest::qWaitFor([&] { return finished.count() > 1; }, 300));
    QCOMPARE(server.requestCount(), 1);
    QVERIFY(!updater.error);

    // Once it has finished, the next check runs on its own.
    QVERIFY(runCheck(updater));
    QCOMPARE(server.requestCount(), 2);
}

void TestHttpUpdater::checkNowStartsAtOnce()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage(VersionTarget, "1.2.0.2 http://a");
    // No check() call follows: with this fifth argument set to true, the constructor starts a
    // check by itself, and the wait below sees its end.
    HttpUpdater updater("127.0.0.1", server.port(), VersionPath, VersionFile, true);
    QSignalSpy finished(&updater, &HttpUpdater::checkUpdateFinished);
    QVERIFY(finished.wait());
    QCOMPARE(updater.latestVersion, OwnVersion + 1);
}

void TestHttpUpdater::talksHttpsWhenAsked_data()
{
    QTest::addColumn<bool>("verify");
    QTest::newRow("not verifying") << false;
    QTest::newRow("verifying a self-signed certificate") << true;
}

void TestHttpUpdater::talksHttpsWhenAsked()
{
    QFETCH(bool, verify);
    TestHttpServer server;
    QVERIFY(server.listen(TestHttpServer::Https));
    server.setPage(VersionTarget, "1.2.0.2 http://a");
    // The server speaks HTTPS only. With the seventh argument true, the check must fail because
    // the test certificate is self-signed and names another host. With it false, the check
    // succeeds.
    HttpUpdater updater("127.0.0.1", server.port(), VersionPath, VersionFile, false, true, verify);
    QVERIFY(runCheck(updater));
    QCOMPARE(updater.error, verify);
    if (!verify)
        QCOMPARE(updater.latestVersion, OwnVersion + 1);
}

void TestHttpUpdater::downloadsIntoLocalFile_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("200") << 200;
    QTest::newRow("404") << 404;
}

void TestHttpUpdater::downloadsIntoLocalFile()
{
    QFETCH(int, status);
    TestHttpServer server;
    QVERIFY(server.listen());
    const QByteArray payload(100000, 'z');
    // The query is part of the target, so the request must keep it to be found; the requests
    // compared below show it does.
    server.setPage("/files/wardlet.zip?v=2", payload, status);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    HttpUpdater updater("127.0.0.1", server.port(), VersionPath, VersionFile);
    updater.localFileName = dir.filePath("update.zip");
    QSignalSpy finished(&updater, &HttpUpdater::downloadUpdateFinished);
    updater.downloadUpdate(QStringLiteral("http://127.0.0.1:%1/files/wardlet.zip?v=2").arg(server.port()));
    QVERIFY(finished.wait());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(server.requests(), QStringList({ "/files/wardlet.zip?v=2" }));
    QFile file(updater.localFileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Even on 404 the body is written to the file, and only error and errorString mark the
    // failure.
    QCOMPARE(file.readAll(), payload); // whatever the server sent
    QCOMPARE(updater.error, status != 200);
    if (status != 200)
        QCOMPARE(updater.errorString, QStringLiteral("Server response code: 404"));
}

void TestHttpUpdater::downloadWithoutUsableFileFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    HttpUpdater updater("127.0.0.1", 80, VersionPath, VersionFile);
    QSignalSpy finished(&updater, &HttpUpdater::downloadUpdateFinished);

    // Port 1 is never contacted. Both failures below are reported inside downloadUpdate(), as the
    // counts compared without waiting show.
    updater.downloadUpdate("http://127.0.0.1:1/x");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(updater.errorString, QStringLiteral("Empty local filename for update file."));

    updater.localFileName = dir.path(); // a folder cannot be opened as a file
    updater.downloadUpdate("http://127.0.0.1:1/x");
    QCOMPARE(finished.count(), 2);
    QVERIFY(updater.error);
    QCOMPARE(updater.errorString, QStringLiteral("Can't create local file to store update."));
}

// Tests need no GUI application. The moc include is required because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestHttpUpdater)
#include "tst_httpupdater.moc"
