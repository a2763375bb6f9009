#ifndef TESTHTTPSERVER_H
#define TESTHTTPSERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server for tests, listening on 127.0.0.1 on a free port, in
// the test's own thread (serve it by running the event loop: QTRY_*, QSignalSpy::wait).
//
//   TestHttpServer server;
//   QVERIFY(server.listen());                     // or listen(TestHttpServer::Https)
//   server.setPage("/cgi/status.cgi?x=1", body);  // request target, query included
//   server.setPageFile("/v.txt", QFINDTESTDATA("data/version.txt"));
//   server.setCredentials("nagiosadmin", "secret"); // Basic auth for every page
//   server.setFault(TestHttpServer::CloseMidReply);
//   server.setFault("/cgi/status.cgi?x=1", TestHttpServer::NoReply); // this target only
//   server.setStreamedPage("/big.txt", "1.2.0.2 ", 200 * 1024 * 1024); // made as it is sent
//   ... server.port(), server.requestCount(), server.requests()
//
// Unknown targets get 404. Connections are kept alive unless the client asks
// otherwise. The HTTPS server uses the self-signed certificate in
// tests/data/ssl (subject "wardlet-test.invalid", so a client checking it sees
// a self-signed certificate whose name does not match 127.0.0.1).
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    enum Scheme { Http, Https };

    // How every following request is answered.
    enum Fault {
        NoFault, // serve the page
        CloseWithoutReply, // read the request, close without a byte
        CloseMidReply, // headers and half the body, then close
        Garbage, // bytes that are no HTTP response, then close
        NoReply, // read the request, never answer
        HeadersThenSilence, // the page's headers, then not a byte more
        Trickle, // the page's headers, then its body a little at a time (setTrickle)
        Challenge // 401 with a Basic challenge, whatever the credentials
    };

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    // port 0: any free port.
    bool listen(Scheme scheme = Http, quint16 port = 0);
    quint16 port() const;

    void setPage(const QString &target, const QByteArray &body, int status = 200);
    bool setPageFile(const QString &target, const QString &fileName, int status = 200);
    void removePage(const QString &target);
    void setCredentials(const QString &user, const QString &password);
    void setFault(Fault fault);
    // How requests for one target are answered, whatever setFault() says.
    void setFault(const QString &target, Fault fault);
    // Pace of Trickle: chunkBytes of the body every intervalMs (1 byte a second by default).
    void setTrickle(int chunkBytes, int intervalMs);
    // A page of size bytes, head first and filler after it, written only as fast
    // as the client takes it, so a huge page costs the test no memory.
    void setStreamedPage(const QString &target, const QByteArray &head, qint64 size, int status = 200);
    qint64 streamedBytes() const; // body bytes of streamed pages written so far

    int requestCount() const;
    QStringList requests() const; // request targets in arrival order
    QList<QByteArray> authorizations() const; // Authorization header of each request

    // A port on 127.0.0.1 where nothing listens (connections are refused).
    static quint16 closedPort();
    static QString certificateFile();
    static QString keyFile();

private:
    struct Page
    {
        QByteArray body;
        int status = 200;
    };

    void acceptConnections();
    void readRequests(QTcpSocket *socket);
    bool answer(QTcpSocket *socket, const QByteArray &head);
    void writeResponse(QTcpSocket *socket, int status, const QByteArray &body, bool keepAlive,
        const QByteArray &extraHeaders = QByteArray());
    void writeChallenge(QTcpSocket *socket, bool keepAlive);
    static QByteArray responseHead(
        int status, qint64 size, bool keepAlive, const QByteArray &extraHeaders = QByteArray());
    void trickle(QTcpSocket *socket, const QByteArray &body);
    void stream(QTcpSocket *socket, const QByteArray &head, qint64 size);

    QTcpServer *server = nullptr;
    struct StreamedPage
    {
        QByteArray head;
        qint64 size = 0;
        int status = 200;
    };

    QHash<QString, Page> pages;
    QHash<QString, StreamedPage> streamedPages;
    qint64 streamed = 0;
    int trickleBytes = 1;
    int trickleIntervalMs = 1000;
    QHash<QTcpSocket *, QByteArray> buffers;
    QString user;
    QString password;
    Fault fault = NoFault;
    QHash<QString, Fault> targetFaults;
    QStringList targets;
    QList<QByteArray> authHeaders;
};

#endif // TESTHTTPSERVER_H
