/*
 * A queued HTTP client over QNetworkAccessManager. setUser, setHost, get and close each queue a
 * Request with a process-wide id and return it; requests run one at a time, started from the event
 * loop by scheduleStart and startNext. Every request ends in finishCurrent or abort, which emit
 * requestFinished for it and then either done or the next start. A failure drops the rest of the
 * queue. After each signal, a QPointer and abortCount show whether the slot deleted the client,
 * aborted, or already started another request; in those cases nothing more happens.
 */
#include "httpclient.h"

#include <QAuthenticator>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <utility>

namespace {

// Shared by every client, so that a user who replaces its client never meets an
// id of the old one again.
std::atomic<int> nextRequestId { 1 };

// Qt's errors that only restate the status of an answer.
bool isStatusError(QNetworkReply::NetworkError code)
{
    // The two ranges cover Qt's content and server error groups, the ones it raises for 4xx and
    // 5xx answers.
    return code == QNetworkReply::ProtocolInvalidOperationError
        || (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

HttpClient::Error mapError(QNetworkReply::NetworkError code, int status, bool challenged)
{
    // Qt turns 4xx and 5xx answers into errors; for us the answer itself is the
    // result, unless it turns down credentials that the server asked for.
    const bool refusedCredentials = code == QNetworkReply::AuthenticationRequiredError && challenged;
    // A 404 answer arrives as ContentNotFoundError with status 404 and counts as success, its page
    // being the result. A 401 counts as failure only when credentials were given, so the second
    // challenge went unanswered. With status 0 there was no answer, so the code goes through the
    // switch.
    if (status > 0 && isStatusError(code) && !refusedCredentials)
        return HttpClient::NoError;
    switch (code) {
    case QNetworkReply::NoError:
        return HttpClient::NoError;
    case QNetworkReply::HostNotFoundError:
        return HttpClient::HostNotFound;
    case QNetworkReply::ConnectionRefusedError:
        return HttpClient::ConnectionRefused;
    case QNetworkReply::RemoteHostClosedError:
        return HttpClient::UnexpectedClose;
    case QNetworkReply::OperationCanceledError:
        return HttpClient::Aborted;
    case QNetworkReply::AuthenticationRequiredError:
        return HttpClient::AuthenticationRequiredError;
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return HttpClient::ProxyAuthenticationRequiredError;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolInvalidOperationError:
        return HttpClient::InvalidResponseHeader;
    default:
        return HttpClient::UnknownError;
    }
}

QUrl requestUrl(const QString &host, HttpClient::ConnectionMode mode, quint16 port, const QString &target)
{
    QUrl url;
    const bool https = mode == HttpClient::ConnectionModeHttps;
    url.setScheme(https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host);
    // Port 0 means the scheme's default, 443 or 80.
    url.setPort(port != 0 ? port : (https ? 443 : 80));
    // Splits at the first '?', so "cgi-bin/status.cgi?host=all" gives path "/cgi-bin/status.cgi"
    // and query "host=all".
    const qsizetype queryStart = target.indexOf(QLatin1Char('?'));
    QString path = queryStart < 0 ? target : target.left(queryStart);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    url.setPath(path, QUrl::TolerantMode);
    if (queryStart >= 0)
        url.setQuery(target.mid(queryStart + 1), QUrl::TolerantMode);
    return url;
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , manager(new QNetworkAccessManager(this))
    , transferTimer(new QTimer(this))
{
    // Single-shot and restarted on each sign of progress, so it bounds a stall rather than the
    // whole transfer.
    transferTimer->setSingleShot(true);
    connect(
        transferTimer, &QTimer::timeout, this, [this] { failRunning(TimedOut, tr("Connection timed out")); });
    // Redirects are not followed; a 3xx answer is returned as the result.
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(
        manager, &QNetworkAccessManager::authenticationRequired, this, &HttpClient::onAuthenticationRequired);
}

HttpClient::~HttpClient()
{
    // Silent: whoever deletes the client no longer wants its reports.
    if (QNetworkReply *old = detachReply()) {
        old->abort();
        delete old;
    }
}

int HttpClient::setUser(const QString &user, const QString &pass)
{
    Request request;
    request.kind = Request::SetUser;
    request.text = user;
    request.password = pass;
    return enqueue(request);
}

int HttpClient::setHost(const QString &host, ConnectionMode connectionMode, quint16 hostPort)
{
    Request request;
    request.kind = Request::SetHost;
    request.text = host;
    request.mode = connectionMode;
    request.port = hostPort;
    return enqueue(request);
}

int HttpClient::setHost(const QString &host, quint16 hostPort)
{
    return setHost(host, ConnectionModeHttp, hostPort);
}

int HttpClient::get(const QString &path, QIODevice *to)
{
    Request request;
    request.kind = Request::Get;
    request.text = path;
    request.device = to;
    return enqueue(request);
}

int HttpClient::close()
{
    Request request;
    request.kind = Request::Close;
    return enqueue(request);
}

void HttpClient::setVerifyPeer(bool on)
{
    verify = on;
}

bool HttpClient::verifyPeer() const
{
    return verify;
}

void HttpClient::setMaxBodySize(qint64 bytes)
{
    maxBodySize = bytes;
}

void HttpClient::setTransferTimeout(int msecs)
{
    transferTimeout = msecs;
}

HttpClient::State HttpClient::state() const
{
    return currentState;
}

HttpClient::Error HttpClient::error() const
{
    return lastError;
}

QString HttpClient::errorString() const
{
    return lastErrorString.isEmpty() ? tr("Unknown error") : lastErrorString;
}

int HttpClient::lastResponseStatus() const
{
    return lastStatus;
}

QByteArray HttpClient::readAll()
{
    // The swap leaves body empty, so a second call returns nothing until more arrives.
    QByteArray data;
    data.swap(body);
    return data;
}

QString HttpClient::readAllText()
{
    QByteArray data = readAll();
    // Text ends at the first NUL, so "OK\0junk" reads as "OK".
    const qsizetype zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    return QString::fromUtf8(data);
}

bool HttpClient::hasPendingRequests() const
{
    return !queue.isEmpty();
}

quint64 HttpClient::progressMark() const
{
    return progress;
}

void HttpClient::abort()
{
    // With nothing queued, no signal is sent.
    if (queue.isEmpty())
        return;
    ++abortCount;
    // Only the head request gets requestFinished; the others cleared with it are dropped without a
    // report.
    const int id = queue.takeFirst().id;
    queue.clear();
    running = false;
    if (QNetworkReply *old = detachReply()) {
        takeBody(old); // what has come of the running request
        old->abort();
        old->deleteLater();
    } else {
        body.clear();
    }
    device = nullptr;
    currentState = Unconnected;
    lastError = Aborted;
    lastErrorString = tr("Request aborted");

    const quint64 myAbort = abortCount;
    QPointer<HttpClient> self(this);
    Q_EMIT requestFinished(id, true);
    // If the slot aborted again or started a request of its own, that call has already reported.
    if (!self || abortCount != myAbort || running)
        return;
    // The queue is non-empty here only if the slot queued new requests.
    if (queue.isEmpty())
        Q_EMIT done(true);
    else
        scheduleStart();
}

int HttpClient::enqueue(Request request)
{
    // Relaxed order is enough, since only uniqueness of the ids matters.
    request.id = nextRequestId.fetch_add(1, std::memory_order_relaxed);
    queue.append(request);
    scheduleStart();
    return request.id;
}

void HttpClient::scheduleStart()
{
    // Always from the event loop, so that no report arrives before the call
    // that queued the request has returned its id.
    if (running || startScheduled || queue.isEmpty())
        return;
    // startScheduled keeps many enqueue calls from posting more than one start.
    startScheduled = true;
    QTimer::singleShot(0, this, &HttpClient::startNext);
}

void HttpClient::startNext()
{
    startScheduled = false;
    if (running || queue.isEmpty())
        return;
    running = true;
    lastError = NoError;
    lastErrorString.clear();
    const Request request = queue.first();
    switch (request.kind) {
    // The setting requests finish at once inside startNext, which still runs from the event loop.
    case Request::SetUser:
        userName = request.text;
        password = request.password;
        finishCurrent(NoError, QString());
        break;
    case Request::SetHost:
        hostName = request.text;
        mode = request.mode;
        port = request.port;
        finishCurrent(NoError, QString());
        break;
    case Request::Close:
        // Dropping cached connections makes the next get open a fresh one; Unconnected survives
        // finishCurrent, which promotes only other states to Connected.
        manager->clearConnectionCache();
        currentState = Unconnected;
        finishCurrent(NoError, QString());
        break;
    case Request::Get:
        startGet(request);
        break;
    }
}

void HttpClient::startGet(const Request &request)
{
    // Per-request state is reset here, so nothing from the previous get leaks into this one.
    lastStatus = 0;
    body.clear();
    authAnswered = false;
    pendingSslErrors.clear();
    device = request.device;
    const QUrl url = requestUrl(hostName, mode, port, request.text);
    // An empty host or invalid URL fails without touching the network, and, like any failure,
    // clears the queue.
    if (hostName.isEmpty() || !url.isValid()) {
        finishCurrent(HostNotFound, tr("Host %1 not found").arg(hostName));
        return;
    }

    QNetworkRequest netRequest(url);
    // No redirects, no cache, no cookies sent or stored, and HTTP/1.1 only, so every poll is a
    // plain fresh request.
    netRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    netRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    netRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    netRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    netRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    currentState = Sending;
    reply = manager->get(netRequest);
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] { currentState = Connecting; });
    connect(reply, &QNetworkReply::requestSent, this, [this] { currentState = Reading; });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpClient::noteProgress);
    connect(reply, &QNetworkReply::readyRead, this, &HttpClient::onReplyReadyRead);
    connect(reply, &QNetworkReply::sslErrors, this, &HttpClient::onSslErrors);
    connect(reply, &QNetworkReply::finished, this, &HttpClient::onReplyFinished);
    // With a 1000-byte limit the buffer holds 1001, one byte past the limit, which is enough to
    // tell that the body is too large.
    if (maxBodySize > 0 && !device)
        reply->setReadBufferSize(maxBodySize + 1); // Qt need not fetch much more than we take
    if (transferTimeout > 0)
        transferTimer->start(transferTimeout);
}

void HttpClient::onReplyReadyRead()
{
    if (!reply)
        return;
    noteProgress();
    if (!takeBody(reply))
        failTooLarge();
}

void HttpClient::noteProgress()
{
    ++progress;
    if (transferTimeout > 0)
        transferTimer->start(transferTimeout);
}

// Moves what the reply holds to the device or into the body; false once the
// body is over its limit.
bool HttpClient::takeBody(QNetworkReply *from)
{
    if (device) {
        device->write(from->readAll());
        return true;
    }
    if (maxBodySize <= 0) {
        body += from->readAll();
        return true;
    }
    // Reads only up to one byte past the limit: with a limit of 100 and 60 held, at most 41 more,
    // and 101 bytes fail the check.
    body += from->read(maxBodySize + 1 - body.size());
    return body.size() <= maxBodySize;
}

void HttpClient::failTooLarge()
{
    failRunning(ResponseTooLarge, tr("The reply is larger than %1 bytes").arg(maxBodySize));
}

// Ends the running request with a failure found here rather than by Qt.
void HttpClient::failRunning(Error error, const QString &errorText)
{
    // Read before detachReply clears reply.
    if (reply) // its headers may have come already
        lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (QNetworkReply *old = detachReply()) {
        old->abort();
        old->deleteLater();
    }
    // A fresh array frees the memory instead of keeping its capacity.
    body = QByteArray();
    device = nullptr;
    finishCurrent(error, errorText);
}

void HttpClient::onSslErrors(const QList<QSslError> &errors)
{
    // With verification off the reply goes on; the errors are still gathered and reported once the
    // reply ends.
    if (!verify)
        reply->ignoreSslErrors();
    // Qt waits on this slot from its network thread, while our user may open a
    // dialog or delete us on the report; so it is made when the reply has ended.
    pendingSslErrors += errors;
}

void HttpClient::onAuthenticationRequired(QNetworkReply *challenged, QAuthenticator *authenticator)
{
    // Left unanswered, Qt fails the request with AuthenticationRequiredError.
    if (challenged != reply || authAnswered)
        return;
    // Answered once per request, so wrong credentials are not retried on every challenge.
    authAnswered = true;
    authenticator->setUser(userName);
    authenticator->setPassword(password);
}

void HttpClient::onReplyFinished()
{
    // Detaching first makes a late finished signal, after failRunning or abort, find no reply and
    // do nothing.
    QNetworkReply *finished = detachReply();
    if (!finished)
        return;
    // deleteLater, because the reply is still emitting the signal that called this slot.
    finished->deleteLater();
    lastStatus = finished->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!takeBody(finished)) {
        failTooLarge();
        return;
    }
    device = nullptr;
    if (!pendingSslErrors.isEmpty()) {
        const QList<QSslError> errors = std::exchange(pendingSslErrors, {});
        const quint64 myAbort = abortCount;
        QPointer<HttpClient> self(this);
        Q_EMIT sslErrors(errors);
        if (!self || abortCount != myAbort)
            return; // the request was aborted on the report
    }
    // Without a status line there is no answer to judge.
    const Error error = mapError(finished->error(), lastStatus, authAnswered);
    // A reply that Qt reports as fine but that has no status line is still a failure.
    if (error == NoError && lastStatus == 0)
        finishCurrent(InvalidResponseHeader, tr("Invalid HTTP response header"));
    else
        finishCurrent(error, finished->errorString());
}

QNetworkReply *HttpClient::detachReply()
{
    QNetworkReply *old = reply;
    reply = nullptr;
    transferTimer->stop();
    // Disconnecting stops the old reply's remaining signals from reaching this client, even while
    // it aborts.
    if (old)
        disconnect(old, nullptr, this, nullptr);
    return old;
}

void HttpClient::finishCurrent(Error error, const QString &errorText)
{
    // Needs a non-empty queue whose head is the request that ran.
    const int id = queue.takeFirst().id;
    running = false;
    const bool failed = error != NoError;
    if (failed) {
        // Queued requests after a failure never run and get no requestFinished of their own.
        queue.clear();
        currentState = Unconnected;
        lastError = error;
        lastErrorString = errorText;
    } else if (currentState != Unconnected) {
        // A successful get leaves the client Connected; a setting request on an Unconnected client
        // leaves it Unconnected.
        currentState = Connected;
    }

    const quint64 myAbort = abortCount;
    QPointer<HttpClient> self(this);
    Q_EMIT requestFinished(id, failed);
    if (!self || abortCount != myAbort || running)
        return;
    if (queue.isEmpty())
        Q_EMIT done(failed);
    else
        scheduleStart();
}
