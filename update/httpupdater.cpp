/*
 * Runs an update check and an update download through HttpClient, one transfer at a time. check()
 * requests path plus fileName from the configured host. checkFinished() then judges the status and
 * parses the reply into latestVersion and downloadUrl. downloadUpdate() writes a given address
 * into localFileName, and downloadFinished() judges that result. Both finishers free the client,
 * emit their signal, then call startPending() to start whatever was queued meanwhile; the
 * operation field gates every entry point.
 */
#include "httpupdater.h"

#include "httpclient.h"

#include <QFile>
#include <QRegExp>
#include <QStringList>
#include <QUrl>

namespace {
constexpr qint64 MaxVersionFileSize = 64 * 1024;
} // namespace

HttpUpdater::HttpUpdater(const QString &host, quint16 port, const QString &path, const QString &fileName,
    bool checkNow, bool useHttps, bool verifyCertificate)
    : QObject(nullptr)
    , useHttps(useHttps)
    , verifyCertificate(verifyCertificate)
    , host(host)
    , port(port)
    , path(path)
    , fileName(fileName)
{
    if (checkNow)
        check();
}

HttpUpdater::~HttpUpdater()
{
    delete http;
    delete file;
}

QString HttpUpdater::defaultHost()
{
    return QStringLiteral(WARDLET_UPDATE_HOST);
}

void HttpUpdater::setTransferTimeout(int msecs)
{
    transferTimeout = msecs;
}

void HttpUpdater::check()
{
    if (operation == Checking)
        return; // folded into the running check
    if (operation == Downloading) {
        // Setting the flag again while one is already queued still gives a single check after the
        // download.
        checkPending = true;
        return;
    }
    if (host.isEmpty() || path.isEmpty()) {
        error = true;
        errorString = tr("Invalid server address or path to update information.");
        Q_EMIT checkUpdateFinished();
        return;
    }
    operation = Checking;
    http = new HttpClient;
    http->setVerifyPeer(verifyCertificate);
    // The version file is one short line: a huge or hanging answer fails the check.
    http->setMaxBodySize(MaxVersionFileSize);
    http->setTransferTimeout(transferTimeout);
    connect(http, &HttpClient::done, this, &HttpUpdater::checkFinished);
    http->setHost(host, useHttps ? HttpClient::ConnectionModeHttps : HttpClient::ConnectionModeHttp, port);
    http->get(path + fileName);
}

void HttpUpdater::checkFinished(bool failed)
{
    // The size limit is the version file's: an answer with another status is
    // judged by its status, however long its body.
    const bool tooLarge = failed && http->error() == HttpClient::ResponseTooLarge;
    // A too-large body only counts when the status is 200. For example, ResponseTooLarge with
    // status 404 leaves error false here and falls to the HTTP-code message below, while
    // ResponseTooLarge with status 200 reports the client's error string.
    error = failed && !(tooLarge && http->lastResponseStatus() != 200);
    if (error) {
        errorString = http->errorString();
    } else if (http->lastResponseStatus() == 200) {
        if (!parseVersionInfo(http->readAllText())) {
            error = true;
            errorString = tr("Can't parse information about updates location.");
        }
    } else {
        error = true;
        errorString = tr("Can't get information about updates location. Server return HTTP code: ")
            + QString::number(http->lastResponseStatus());
    }
    disconnect(http, &HttpClient::done, this, &HttpUpdater::checkFinished);
    releaseHttp();
    // Emitting before startPending() lets slots read this check's result before a queued transfer
    // can overwrite error and errorString.
    Q_EMIT checkUpdateFinished();
    startPending();
}

bool HttpUpdater::parseVersionInfo(const QString &reply)
{
    rawReply = reply;
    // QRegExp: "." also matches line breaks and "$" only the very end, so the
    // address is the whole rest of the reply.
    QRegExp rx(QStringLiteral("^\\s*(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)\\s+(.+)$"));
    if (rx.indexIn(reply) < 0)
        return false;
    quint32 packed = 0;
    for (int i = 1; i <= 4; ++i)
        packed |= rx.cap(i).toUInt() << (8 * (4 - i)); // 0 when it does not fit
    latestVersion = packed;
    latestVersionString = QStringList({ rx.cap(1), rx.cap(2), rx.cap(3), rx.cap(4) }).join(QLatin1Char('.'));
    downloadUrl = rx.cap(5);
    return true;
}

void HttpUpdater::downloadUpdate(const QString &url)
{
    if (operation != Idle) {
        // Only the newest address is kept, so repeated requests during a transfer collapse into
        // one download of the last URL.
        downloadPending = true;
        pendingDownloadUrl = url;
        return;
    }
    startDownload(url);
}

void HttpUpdater::startDownload(const QString &url)
{
    // Failures before the transfer still emit downloadUpdateFinished() and leave operation Idle,
    // so a later request can start normally.
    if (localFileName.isEmpty()) {
        error = true;
        errorString = tr("Empty local filename for update file.");
        Q_EMIT downloadUpdateFinished();
        return;
    }
    file = new QFile(localFileName);
    if (!file->open(QIODevice::WriteOnly)) {
        // The file is freed and cleared here so downloadFinished() and the destructor never see a
        // half-set file.
        delete file;
        file = nullptr;
        error = true;
        errorString = tr("Can't create local file to store update.");
        Q_EMIT downloadUpdateFinished();
        return;
    }
    operation = Downloading;
    const QUrl address(url);
    const bool https = address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    http = new HttpClient;
    http->setVerifyPeer(verifyCertificate);
    connect(http, &HttpClient::done, this, &HttpUpdater::downloadFinished);
    http->setHost(address.host(), https ? HttpClient::ConnectionModeHttps : HttpClient::ConnectionModeHttp,
        quint16(address.port(0)));
    QString target = address.toString(
        QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded);
    // An address with only a host has an empty path, which is sent as "/".
    if (target.isEmpty())
        target = QStringLiteral("/");
    http->get(target, file);
}

void HttpUpdater::downloadFinished(bool failed)
{
    file->close();
    delete file;
    file = nullptr;
    error = failed;
    if (failed) {
        errorString = http->errorString();
    } else if (http->lastResponseStatus() != 200) {
        error = true;
        errorString = tr("Server response code: ") + QString::number(http->lastResponseStatus());
    }
    disconnect(http, &HttpClient::done, this, &HttpUpdater::downloadFinished);
    releaseHttp();
    Q_EMIT downloadUpdateFinished();
    startPending();
}

void HttpUpdater::releaseHttp()
{
    // The state is reset even when no client exists, so startPending() can run afterwards.
    operation = Idle;
    if (!http)
        return;
    http->close();
    // We are inside the client's own signal.
    http->deleteLater();
    http = nullptr;
}

void HttpUpdater::startPending()
{
    // The check is tried first; once it starts, operation is no longer Idle, so a pending download
    // waits for that check to finish.
    if (operation == Idle && checkPending) {
        checkPending = false;
        check();
    }
    if (operation == Idle && downloadPending) {
        downloadPending = false;
        startDownload(pendingDownloadUrl);
    }
}
