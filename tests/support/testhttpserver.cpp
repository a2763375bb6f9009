/*
 * Serves scripted HTTP/1.1 replies on the loopback address for tests. listen creates a plain or
 * TLS server, and acceptConnections gives each socket an entry in buffers. readRequests cuts the
 * buffered bytes at each blank line and hands every request head to answer, in arrival order.
 * answer records the target and the Authorization header, then tries, in this order, a per-target
 * or global fault, the Basic credential check, a streamed page, a stored page, and finally a 404.
 * A socket without an entry in buffers is ignored, which is how a finished connection stops being
 * answered; only request heads are parsed.
 */
#include "testhttpserver.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

QByteArray reasonPhrase(int status)
{
    // Codes outside the table get the word "Status", so the status line stays well formed for any
    // number.
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 418:
        return "I'm a teapot";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    // name must be lower case, because header names are lowered before comparing. The first
    // matching line wins, and a missing header gives an empty array. For example, "Authorization:
    // Basic YTpi" yields "Basic YTpi".
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

} // namespace

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
}

TestHttpServer::~TestHttpServer() = default;

QString TestHttpServer::certificateFile()
{
    return QStringLiteral(WARDLET_TEST_DATA "/ssl/test-cert.pem");
}

QString TestHttpServer::keyFile()
{
    return QStringLiteral(WARDLET_TEST_DATA "/ssl/test-key.pem");
}

bool TestHttpServer::listen(Scheme scheme, quint16 listenPort)
{
    // Https reads the PEM certificate and the RSA key first, and returns false with no server made
    // if either file cannot be opened. VerifyNone keeps clients from being asked for a
    // certificate.
    if (scheme == Https) {
        QFile certFile(certificateFile());
        QFile keyFileHandle(keyFile());
        if (!certFile.open(QIODevice::ReadOnly) || !keyFileHandle.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
        config.setPrivateKey(QSslKey(keyFileHandle.readAll(), QSsl::Rsa, QSsl::Pem));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto *sslServer = new QSslServer(this);
        sslServer->setSslConfiguration(config);
        server = sslServer;
    } else {
        server = new QTcpServer(this);
    }
    // The same signal serves both kinds of server; for QSslServer it comes once the handshake has
    // finished. Port 0 lets the system pick a port, which port() then reads back.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, &TestHttpServer::acceptConnections);
    return server->listen(QHostAddress::LocalHost, listenPort);
}

quint16 TestHttpServer::port() const
{
    // Returns 0 until listen has run.
    return server ? server->serverPort() : 0;
}

void TestHttpServer::setPage(const QString &target, const QByteArray &body, int status)
{
    // Targets match the request target exactly, query string included. A second call for the same
    // target replaces the page.
    pages.insert(target, Page { body, status });
}

bool TestHttpServer::setPageFile(const QString &target, const QString &fileName, int status)
{
    QFile file(fileName);
    // An unreadable file returns false and leaves the page map unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    setPage(target, file.readAll(), status);
    return true;
}

void TestHttpServer::removePage(const QString &target)
{
    pages.remove(target);
}

void TestHttpServer::setCredentials(const QString &userName, const QString &pass)
{
    // An empty user name turns the credential check off.
    user = userName;
    password = pass;
}

void TestHttpServer::setFault(Fault newFault)
{
    fault = newFault;
}

void TestHttpServer::setFault(const QString &target, Fault targetFault)
{
    // A per-target fault overrides the global fault for that target only.
    targetFaults.insert(target, targetFault);
}

void TestHttpServer::setTrickle(int chunkBytes, int intervalMs)
{
    trickleBytes = chunkBytes;
    trickleIntervalMs = intervalMs;
}

void TestHttpServer::setStreamedPage(const QString &target, const QByteArray &head, qint64 size, int status)
{
    // The reply is head followed by 'x' filler bytes up to size in total. A streamed page wins
    // over a stored page for the same target.
    streamedPages.insert(target, StreamedPage { head, size, status });
}

qint64 TestHttpServer::streamedBytes() const
{
    return streamed;
}

int TestHttpServer::requestCount() const
{
    // Counts every parsed head, faulted and refused requests included.
    return int(targets.size());
}

QStringList TestHttpServer::requests() const
{
    return targets;
}

QList<QByteArray> TestHttpServer::authorizations() const
{
    // Holds one entry per request, empty when the header was absent, so it lines up index by index
    // with requests().
    return authHeaders;
}

quint16 TestHttpServer::closedPort()
{
    // Bind and let go: nothing listens there right after.
    QTcpServer probe;
    // Returns 0 when even binding fails.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void TestHttpServer::acceptConnections()
{
    while (server->hasPendingConnections()) {
        QTcpSocket *socket = server->nextPendingConnection();
        buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequests(socket); });
        // Dropping the buffer entry here also turns any late readyRead into a no-op.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers.remove(socket);
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected are read at once, because that signal
        // may not fire again for them.
        if (socket->bytesAvailable() > 0)
            readRequests(socket);
    }
}

void TestHttpServer::readRequests(QTcpSocket *socket)
{
    // Sockets whose entry was dropped after a closing reply or a fault get no further answers.
    if (!buffers.contains(socket))
        return;
    QByteArray &buffer = buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        // Pipelined requests are answered one head at a time. With "GET /a HTTP/1.1\r\n\r\nGET /b"
        // in the buffer, /a is answered and "GET /b" waits for the rest of its head.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        // The buffer reference is reused only when answer returns true, and every path that drops
        // the entry returns false.
        if (!answer(socket, head))
            return; // the connection is gone or will say nothing more
    }
}

bool TestHttpServer::answer(QTcpSocket *socket, const QByteArray &head)
{
    // Splitting on LF and then trimming removes the CR of each CRLF line end.
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines)
        line = line.trimmed();
    // The target is the second word of the request line. A malformed line gives an empty target,
    // which is still recorded.
    const QList<QByteArray> requestLine = lines.value(0).split(' ');
    const QString target = QString::fromLatin1(requestLine.value(1));
    targets.append(target);
    const QByteArray authorization = headerValue(lines, "authorization");
    authHeaders.append(authorization);
    // The connection is kept alive unless the client sends Connection: close, matched
    // case-insensitively.
    const bool keepAlive = headerValue(lines, "connection").toLower() != "close";

    // Faults are applied before the credential check, so they hit requests with any Authorization
    // header or none.
    switch (targetFaults.value(target, fault)) {
    case NoFault:
        break;
    case Challenge:
        writeChallenge(socket, keepAlive);
        return keepAlive;
    case CloseWithoutReply:
        buffers.remove(socket);
        socket->disconnectFromHost();
        return false;
    case NoReply:
        // Nothing is written, and the connection stays open with its buffer entry.
        return false;
    case Garbage:
        socket->write("SSH-2.0-not-a-web-server\r\n\x01\x02\x03 garbage garbage\r\n\r\n");
        buffers.remove(socket);
        socket->disconnectFromHost();
        return false;
    case HeadersThenSilence:
    case Trickle: {
        // Without a stored page the reply announces a 1000-byte body of 'x' with status 200. The
        // headers promise the whole body, so a client waiting for it gets only silence or a slow
        // trickle.
        const QByteArray body = pages.value(target, Page { QByteArray(1000, 'x'), 200 }).body;
        const int status = pages.value(target, Page { QByteArray(), 200 }).status;
        socket->write(responseHead(status, body.size(), keepAlive));
        if (fault == Trickle)
            trickle(socket, body);
        return false;
    }
    case CloseMidReply: {
        const QByteArray body = pages.value(target, Page { QByteArray(1000, 'x'), 200 }).body;
        // Content-Length promises 1000 bytes more than the body, then half the body is sent and
        // the connection is closed. The default 1000-byte body announces 2000 bytes and delivers
        // 500. The status line is 200 whatever the page's status.
        QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
            + QByteArray::number(body.size() + 1000) + "\r\n\r\n" + body.left(body.size() / 2);
        socket->write(reply);
        buffers.remove(socket);
        socket->disconnectFromHost();
        return false;
    }
    }

    if (!user.isEmpty()) {
        // The header must match exactly. User "a" with password "b" expects "Basic YTpi", the
        // base64 of "a:b"; anything else gets the 401 challenge, and the connection stays as the
        // client asked.
        const QByteArray expected = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
        if (authorization != expected) {
            writeChallenge(socket, keepAlive);
            return keepAlive;
        }
    }
    const auto streamedPage = streamedPages.constFind(target);
    if (streamedPage != streamedPages.constEnd()) {
        socket->write(responseHead(streamedPage->status, streamedPage->size, keepAlive));
        stream(socket, streamedPage->head, streamedPage->size);
        // Returns false, so no further pipelined head on this connection is answered in this call.
        return false;
    }
    const auto page = pages.constFind(target);
    if (page == pages.constEnd())
        writeResponse(socket, 404, "<html><body>Not found</body></html>", keepAlive);
    else
        writeResponse(socket, page->status, page->body, keepAlive);
    return keepAlive;
}

QByteArray TestHttpServer::responseHead(
    int status, qint64 size, bool keepAlive, const QByteArray &extraHeaders)
{
    // size is passed apart from any body, so streamed replies can announce a length they never
    // hold in memory. Each extra header must end with CRLF.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "Content-Type: text/html; charset=UTF-8\r\n";
    head += "Content-Length: " + QByteArray::number(size) + "\r\n";
    head += extraHeaders;
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    return head;
}

void TestHttpServer::writeResponse(
    QTcpSocket *socket, int status, const QByteArray &body, bool keepAlive, const QByteArray &extraHeaders)
{
    socket->write(responseHead(status, body.size(), keepAlive, extraHeaders));
    socket->write(body);
    // Without keep-alive the buffer entry goes first, so later bytes are ignored.
    // disconnectFromHost waits for pending writes to be sent before it closes.
    if (!keepAlive) {
        buffers.remove(socket);
        socket->disconnectFromHost();
    }
}

void TestHttpServer::writeChallenge(QTcpSocket *socket, bool keepAlive)
{
    writeResponse(socket, 401, "<html><body>Authorization required</body></html>", keepAlive,
        "WWW-Authenticate: Basic realm=\"Nagios Access\"\r\n");
}

void TestHttpServer::trickle(QTcpSocket *socket, const QByteArray &body)
{
    // The timer is a child of the socket, so it goes away with it. The count lives in a shared_ptr
    // because copied captures of a non-mutable lambda cannot change. With a 1000-byte body and
    // 100-byte chunks, ten ticks send everything and the timer is then deleted.
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, body, sent] {
        socket->write(body.mid(*sent, trickleBytes));
        *sent += trickleBytes;
        if (*sent >= body.size())
            timer->deleteLater();
    });
    timer->start(trickleIntervalMs);
}

void TestHttpServer::stream(QTcpSocket *socket, const QByteArray &head, qint64 size)
{
    // Only about four filler blocks (256 KiB) are queued at a time, so a very large size never
    // sits in memory.
    const QByteArray filler(64 * 1024, 'x');
    auto written = std::make_shared<qint64>(0);
    // Topped up whenever the socket has handed most of its buffer to the kernel.
    const auto fill = [this, socket, head, size, filler, written] {
        while (*written < size && socket->bytesToWrite() < 4 * filler.size()) {
            // Head bytes go out first from their current offset, then whole filler blocks from
            // offset 0. With a 10-byte head and a size of 100000, the writes are 10, 65536 and
            // 34454 bytes.
            const QByteArray &source = *written < head.size() ? head : filler;
            const qint64 offset = *written < head.size() ? *written : 0;
            const qint64 n = qMin(size - *written, qint64(source.size()) - offset);
            socket->write(source.constData() + offset, n);
            *written += n;
            // streamed is a running total across every streamed reply of this server.
            streamed += n;
        }
    };
    // With the socket as context, refills stop once the socket is destroyed. The first fill runs
    // right away because no bytesWritten has happened yet.
    connect(socket, &QTcpSocket::bytesWritten, socket, fill);
    fill();
}
