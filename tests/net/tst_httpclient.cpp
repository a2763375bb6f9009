/*
 * Drives HttpClient against a local TestHttpServer, and a StalledListener that never completes a
 * connection, to pin down how its queue behaves. Each queued call returns an id, and the calls run
 * one at a time in call order. requestFinished reports each id, and one done signal ends the
 * queue. Reports records every requestFinished together with the body and status read at that
 * moment, so tests compare whole sequences rather than single signals. Faults, credentials, TLS,
 * limits and time-outs are set before setHost and get queue the work; in most tests the setHost
 * call is the first report, which is why indices into Reports start at 1.
 */
#include "httpclient.h"
#include "stalledlistener.h"
#include "testhttpserver.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

// Everything the client reported, in order.
struct Reports
{
    // One entry per requestFinished, in emission order; the four lists always stay the same length
    // because each signal appends to all of them.
    QList<int> ids;
    QList<bool> errors;
    QList<QByteArray> bodies;
    QList<int> statuses;

    // The body and status are read inside the slot, while they still belong to the request just
    // reported. The setUser and setHost entries get whatever the client holds then, which is why
    // tests skip them with mid(2) or at(1).
    explicit Reports(HttpClient *client)
    {
        QObject::connect(client, &HttpClient::requestFinished, client, [this, client](int id, bool error) {
            ids.append(id);
            errors.append(error);
            bodies.append(client->readAll());
            statuses.append(client->lastResponseStatus());
        });
    }
};

class TestHttpClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsQueueInOrder();
    void idsAreUniqueAcrossClients();
    void statusIsNoClientError_data();
    void statusIsNoClientError();
    void failureDropsQueuedRequests_data();
    void failureDropsQueuedRequests();
    void answersOneChallengePerRequest_data();
    void answersOneChallengePerRequest();
    void abortReportsRunningRequest();
    void abortWithoutRequestsIsSilent();
    void connectingUntilConnectionIsMade();
    void certificatePolicy_data();
    void certificatePolicy();
    void writesBodyToDevice();
    void closeRunsInQueue();
    void bodyLimit_data();
    void bodyLimit();
    void progressMarkMovesWithTheAnswer();
    void transferTimeout_data();
    void transferTimeout();
};

// Four queued calls with ids rising in call order: setUser, setHost, then the two gets. Only the
// gets reach the server, so bodies and statuses are compared from index 2 on.
void TestHttpClient::runsQueueInOrder()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage("/a?x=1", "first");
    server.setPage("/b", "second");

    HttpClient client;
    Reports reports(&client);
    QSignalSpy done(&client, &HttpClient::done);
    const int user = client.setUser("someone", "pw");
    const int host = client.setHost("127.0.0.1", HttpClient::ConnectionModeHttp, server.port());
    const int first = client.get("/a?x=1");
    const int second = client.get("/b");
    QVERIFY(user > 0);
    QVERIFY(host > user && first > host && second > first);
    QVERIFY(reports.ids.isEmpty()); // nothing is reported before the calls return

    // done fires once, with false, after the last queued call, and the connection stays open
    // afterwards.
    QVERIFY(done.wait());
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), false);
    QCOMPARE(reports.ids, QList<int>({ user, host, first, second }));
    QCOMPARE(reports.errors, QList<bool>({ false, false, false, false }));
    QCOMPARE(reports.bodies.mid(2), QList<QByteArray>({ "first", "second" }));
    QCOMPARE(reports.statuses.mid(2), QList<int>({ 200, 200 }));
    QCOMPARE(server.requests(), QStringList({ "/a?x=1", "/b" }));
    QCOMPARE(client.error(), HttpClient::NoError);
    QCOMPARE(client.state(), HttpClient::Connected);

    // Ids are never reused.
    const int third = client.get("/a?x=1");
    QVERIFY(third > second);
    QVERIFY(done.wait());
}

// Three clients in turn, three ids each, so nine distinct values must come out; ids that restarted
// per client would collide on the second client's setUser.
void TestHttpClient::idsAreUniqueAcrossClients()
{
    // A user that replaces its client must not meet an id of the old one again.
    QSet<int> seen;
    for (int i = 0; i < 3; ++i) {
        HttpClient client;
        for (const int id : { client.setUser("u"), client.setHost("127.0.0.1", 1), client.close() }) {
            QVERIFY2(!seen.contains(id), qPrintable(QString::number(id)));
            seen.insert(id);
        }
        // Ends the queue before the client goes out of scope; the loop never waits for done.
        client.abort();
    }
}

// Every status here, including a 401 that carries no challenge and a 302, must come back as a
// request without error that carries that status and body.
void TestHttpClient::statusIsNoClientError_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("bad request") << 400;
    QTest::newRow("unauthorized without a challenge") << 401;
    QTest::newRow("not found") << 404;
    QTest::newRow("teapot") << 418;
    QTest::newRow("bad gateway") << 502;
    QTest::newRow("server error") << 500;
    QTest::newRow("unavailable") << 503;
    QTest::newRow("forbidden") << 403;
    QTest::newRow("redirect is not followed") << 302;
}

void TestHttpClient::statusIsNoClientError()
{
    QFETCH(int, status);
    TestHttpServer server;
    QVERIFY(server.listen());
    // The page is served with the status under test; /next after it shows that the queue goes on.
    server.setPage("/page", "body text", status);
    server.setPage("/next", "next");

    HttpClient client;
    Reports reports(&client);
    QSignalSpy done(&client, &HttpClient::done);
    client.setHost("127.0.0.1", server.port());
    const int id = client.get("/page");
    client.get("/next");
    QVERIFY(done.wait());
    QCOMPARE(done.first().first().toBool(), false);
    // Three reports: setHost, /page and /next. Index 1 is the request with the status under test.
    QCOMPARE(reports.ids.size(), 3);
    QCOMPARE(reports.ids.at(1), id);
    QCOMPARE(reports.errors.at(1), false);
    QCOMPARE(reports.statuses.at(1), status);
    QCOMPARE(reports.bodies.at(1), QByteArray("body text"));
    QCOMPARE(reports.statuses.at(2), 200);
}

// Each row ends the first get with an error: "refused" uses a port nothing listens on, and the
// other rows make the server misbehave once connected.
void TestHttpClient::failureDropsQueuedRequests_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("expectedError");
    QTest::newRow("refused") << int(TestHttpServer::NoFault) << true << int(HttpClient::ConnectionRefused);
    QTest::newRow("closed without reply")
        << int(TestHttpServer::CloseWithoutReply) << false << int(HttpClient::UnexpectedClose);
    QTest::newRow("closed mid reply")
        << int(TestHttpServer::CloseMidReply) << false << int(HttpClient::UnexpectedClose);
    // Qt takes an answer without a status line for a closed connection.
    QTest::newRow("garbage") << int(TestHttpServer::Garbage) << false << int(HttpClient::UnexpectedClose);
}

void TestHttpClient::failureDropsQueuedRequests()
{
    QFETCH(int, fault);
    QFETCH(bool, refused);
    QFETCH(int, expectedError);
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setFault(TestHttpServer::Fault(fault));
    server.setPage("/hosts", QByteArray(4000, 'h'));
    const quint16 port = refused ? TestHttpServer::closedPort() : server.port();

    HttpClient client;
    Reports reports(&client);
    QSignalSpy done(&client, &HttpClient::done);
    client.setHost("127.0.0.1", HttpClient::ConnectionModeHttp, port);
    const int first = client.get("/hosts");
    client.get("/services");
    QVERIFY(done.wait());
    QCOMPARE(done.first().first().toBool(), true);
    // The host request, then the failed one; the request behind it is not reported.
    QCOMPARE(reports.ids.size(), 2);
    QCOMPARE(reports.ids.at(1), first);
    QCOMPARE(reports.errors.at(1), true);
    QCOMPARE(int(client.error()), expectedError);
    QVERIFY(!client.errorString().isEmpty());
    // /services never reached the server, so the failure dropped the rest of the queue instead of
    // running it.
    QVERIFY(!server.requests().contains("/services"));
    QCOMPARE(client.state(), HttpClient::Unconnected);
    // No second done within 200 ms, so the dropped request is not run later either.
    QVERIFY(!QTest::qWaitFor([&] { return done.count() > 1; }, 200));
}

// Only nagiosadmin with s3cret matches the server's credentials; a wrong password and an empty
// user must both fail with AuthenticationRequiredError.
void TestHttpClient::answersOneChallengePerRequest_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("expectFailure");
    QTest::newRow("right") << "nagiosadmin"
                           << "s3cret" << false;
    QTest::newRow("wrong password") << "nagiosadmin"
                                    << "guess" << true;
    QTest::newRow("none") << ""
                          << "" << true;
}

void TestHttpClient::answersOneChallengePerRequest()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, expectFailure);
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setCredentials("nagiosadmin", "s3cret");
    server.setPage("/status", "secret page");

    HttpClient client;
    Reports reports(&client);
    QSignalSpy done(&client, &HttpClient::done);
    client.setUser(user, password);
    client.setHost("127.0.0.1", server.port());
    const int id = client.get("/status");
    QVERIFY(done.wait());
    QCOMPARE(reports.ids.last(), id);
    QCOMPARE(reports.errors.last(), expectFailure);
    if (expectFailure) {
        QCOMPARE(client.error(), HttpClient::AuthenticationRequiredError);
    } else {
        QCOMPARE(reports.statuses.last(), 200);
        QCOMPARE(reports.bodies.last(), QByteArray("secret page"));
    }
    // At most the first try and one answer to the challenge, so a rejected password is not offered
    // again in a loop.
    QVERIFY(server.requestCount() <= 2);
}

// NoReply keeps the first get running. QTRY waits until the server has it, so abort hits a request
// in flight while /services is still queued.
void TestHttpClient::abortReportsRunningRequest()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setFault(TestHttpServer::NoReply);

    HttpClient client;
    Reports reports(&client);
    QSignalSpy done(&client, &HttpClient::done);
    client.setHost("127.0.0.1", server.port());
    const int first = client.get("/hosts");
    client.get("/services");
    QTRY_COMPARE(server.requestCount(), 1);

    client.abort();
    // Reported at once, from within abort().
    QCOMPARE(reports.ids.last(), first);
    QCOMPARE(reports.errors.last(), true);
    QCOMPARE(client.error(), HttpClient::Aborted);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), true);
    QVERIFY(!client.hasPendingRequests());
    // For 200 ms neither a later report nor a request for /services appears, so abort dropped
    // both.
    QVERIFY(!QTest::qWaitFor([&] { return reports.ids.last() != first || server.requestCount() > 1; }, 200));
}

// With an empty queue, abort emits neither requestFinished nor done.
void TestHttpClient::abortWithoutRequestsIsSilent()
{
    HttpClient client;
    QSignalSpy finished(&client, &HttpClient::requestFinished);
    QSignalSpy done(&client, &HttpClient::done);
    client.abort();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(done.count(), 0);
}

// The listener never completes the connection, so the state stays Connecting through the 300 ms
// wait, and only the setHost call has been reported.
void TestHttpClient::connectingUntilConnectionIsMade()
{
    StalledListener listener;
    QVERIFY(listener.listen());

    HttpClient client;
    QCOMPARE(client.state(), HttpClient::Unconnected);
    QSignalSpy finished(&client, &HttpClient::requestFinished);
    client.setHost("127.0.0.1", listener.port());
    const int id = client.get("/hosts");
    QTRY_COMPARE(client.state(), HttpClient::Connecting);
    QTest::qWait(300);
    QCOMPARE(client.state(), HttpClient::Connecting);
    QCOMPARE(finished.count(), 1); // only the host request

    client.abort();
    // abort reports the get that was waiting on the connection.
    QCOMPARE(finished.last().at(0).toInt(), id);
    QCOMPARE(client.state(), HttpClient::Unconnected);
}

void TestHttpClient::certificatePolicy_data()
{
    QTest::addColumn<bool>("verify");
    QTest::newRow("verifying") << true;
    QTest::newRow("not verifying") << false;
}

void TestHttpClient::certificatePolicy()
{
    QFETCH(bool, verify);
    TestHttpServer server;
    QVERIFY(server.listen(TestHttpServer::Https));
    server.setPage("/status", "over tls");

    HttpClient client;
    client.setVerifyPeer(verify);
    Reports reports(&client);
    QSignalSpy sslErrors(&client, &HttpClient::sslErrors);
    QSignalSpy done(&client, &HttpClient::done);
    client.setHost("127.0.0.1", HttpClient::ConnectionModeHttps, server.port());
    client.get("/status");
    QVERIFY(done.wait());

    QCOMPARE(sslErrors.count(), 1);
    const auto errors = sslErrors.first().first().value<QList<QSslError>>();
    QList<QSslError::SslError> kinds;
    for (const QSslError &e : errors)
        kinds.append(e.error());
    QVERIFY(kinds.contains(QSslError::SelfSignedCertificate));
    QVERIFY(kinds.contains(QSslError::HostNameMismatch));
    QCOMPARE(reports.errors.last(), verify);
    if (!verify) {
        QCOMPARE(reports.bodies.last(), QByteArray("over tls"));
        // The next request on the cached connection is not checked again.
        client.get("/status");
        QVERIFY(done.wait());
        QCOMPARE(reports.errors.last(), false);
    }
}

// A 300000-byte body goes into the QBuffer given to get, so readAll in the report then yields
// nothing.
void TestHttpClient::writesBodyToDevice()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    const QByteArray payload(300000, 'p');
    server.setPage("/file.bin", payload);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    HttpClient client;
    Reports reports(&client);
    QSignalSpy done(&client, &HttpClient::done);
    client.setHost("127.0.0.1", server.port());
    client.get("/file.bin", &buffer);
    QVERIFY(done.wait());
    QCOMPARE(buffer.data(), payload);
    QCOMPARE(reports.bodies.last(), QByteArray());
}

// close is queued like a request: its id follows the get's, it is reported after the get, and the
// state is Unconnected when done fires.
void TestHttpClient::closeRunsInQueue()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage("/a", "a");
    HttpClient client;
    Reports reports(&client);
    QSignalSpy done(&client, &HttpClient::done);
    client.setHost("127.0.0.1", server.port());
    const int get = client.get("/a");
    const int close = client.close();
    QVERIFY(close > get);
    QVERIFY(done.wait());
    QCOMPARE(reports.ids.mid(1), QList<int>({ get, close }));
    QCOMPARE(client.state(), HttpClient::Unconnected);
}

// limit equals setMaxBodySize below, 65536 bytes, so exactly that size fits and one byte more
// fails. The 200 MB page is streamed, so streamedBytes shows how far the server got before the
// client gave up.
void TestHttpClient::bodyLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("streamed");
    QTest::addColumn<bool>("fits");
    const qint64 limit = 64 * 1024;
    QTest::newRow("at the limit") << limit << false << true;
    QTest::newRow("one byte over") << limit + 1 << false << false;
    QTest::newRow("200 MB") << qint64(200) * 1024 * 1024 << true << false;
}

void TestHttpClient::bodyLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, streamed);
    QFETCH(bool, fits);
    TestHttpServer server;
    QVERIFY(server.listen());
    if (streamed)
        server.setStreamedPage("/big", "head", size);
    else
        server.setPage("/big", QByteArray(size, 'b'));
    server.setPage("/next", "next");

    HttpClient client;
    client.setMaxBodySize(64 * 1024);
    Reports reports(&client);
    QSignalSpy done(&client, &HttpClient::done);
    client.setHost("127.0.0.1", server.port());
    const int id = client.get("/big");
    client.get("/next");
    // 60 s leaves room for the 200 MB row.
    QVERIFY(done.wait(60000));
    QCOMPARE(reports.ids.at(1), id);
    QCOMPARE(reports.errors.at(1), !fits);
    if (fits) {
        QCOMPARE(reports.bodies.at(1).size(), size);
        QCOMPARE(reports.bodies.last(), QByteArray("next"));
        return;
    }
    QCOMPARE(client.error(), HttpClient::ResponseTooLarge);
    // The message carries the limit in bytes: 64 * 1024 = 65536.
    QCOMPARE(client.errorString(), QStringLiteral("The reply is larger than 65536 bytes"));
    QCOMPARE(reports.statuses.at(1), 200); // its headers had come
    QVERIFY(reports.bodies.at(1).isEmpty());
    QCOMPARE(reports.ids.size(), 2); // the rest of the queue is dropped
    if (streamed) // given up early: the server got nowhere near the end
        QVERIFY2(server.streamedBytes() < size / 4, qPrintable(QString::number(server.streamedBytes())));
}

// With HeadersThenSilence, the mark rises when the headers come and then stays still through 200
// ms of silence, so it moves only when part of the answer arrives.
void TestHttpClient::progressMarkMovesWithTheAnswer()
{
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage("/slow", "abcdef");
    server.setFault(TestHttpServer::HeadersThenSilence);

    HttpClient client;
    client.setHost("127.0.0.1", server.port());
    client.get("/slow");
    const quint64 start = client.progressMark();
    QTRY_VERIFY(client.progressMark() > start); // the headers
    const quint64 afterHeaders = client.progressMark();
    QTest::qWait(200);
    QCOMPARE(client.progressMark(), afterHeaders);
    client.abort();

    // The same six-byte page now comes in pieces, and the mark must rise with at least three of
    // them.
    server.setFault(TestHttpServer::Trickle);
    server.setTrickle(1, 20);
    QSignalSpy done(&client, &HttpClient::done);
    client.get("/slow");
    quint64 mark = client.progressMark();
    for (int piece = 0; piece < 3; ++piece) {
        QTRY_VERIFY(client.progressMark() > mark);
        mark = client.progressMark();
    }
    QTRY_COMPARE(done.count(), 1); // it may have come while the pieces were counted
    QCOMPARE(client.readAll(), QByteArray("abcdef"));
}

// The time-out is set to 400 ms below. The two faults that stop sending must end with TimedOut and
// a closed connection, while the trickle row succeeds.
void TestHttpClient::transferTimeout_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("timesOut");
    QTest::newRow("no answer") << int(TestHttpServer::NoReply) << true;
    QTest::newRow("headers, then silence") << int(TestHttpServer::HeadersThenSilence) << true;
    // Slower in all than the time-out, but never silent for that long.
    QTest::newRow("trickle") << int(TestHttpServer::Trickle) << false;
}

void TestHttpClient::transferTimeout()
{
    QFETCH(int, fault);
    QFETCH(bool, timesOut);
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setPage("/version", "1.2.0.2 http://a");
    server.setFault(TestHttpServer::Fault(fault));
    server.setTrickle(1, 50);

    HttpClient client;
    client.setTransferTimeout(400);
    Reports reports(&client);
    QSignalSpy done(&client, &HttpClient::done);
    client.setHost("127.0.0.1", server.port());
    client.get("/version");
    // 20 s leaves room for the trickled answer to finish.
    QVERIFY(done.wait(20000));
    QCOMPARE(reports.errors.last(), timesOut);
    if (timesOut) {
        QCOMPARE(client.error(), HttpClient::TimedOut);
        QCOMPARE(client.errorString(), QStringLiteral("Connection timed out"));
        QCOMPARE(client.state(), HttpClient::Unconnected);
    } else {
        QCOMPARE(reports.bodies.last(), QByteArray("1.2.0.2 http://a"));
    }
}

// A QCoreApplication is enough here: only the network and the event loop are used.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
