#ifndef HTTPUPDATER_H
#define HTTPUPDATER_H

#include <QObject>
#include <QString>

class HttpClient;
class QFile;

// Fetches the one-line version file ("<a>.<b>.<c>.<d> <download address>") and
// keeps the latest version it names. One transfer at a time: a check() while a
// check runs is folded into it (one checkUpdateFinished() for both); a check or
// download asked for while the other kind runs starts when that one has finished.
class HttpUpdater : public QObject
{
    Q_OBJECT

public:
    HttpUpdater(const QString &host, quint16 port, const QString &path, const QString &fileName,
        bool checkNow = false, bool useHttps = false, bool verifyCertificate = true);
    ~HttpUpdater() override;

    // The update location's host, chosen when the program is configured
    // (CMake cache variable WARDLET_UPDATE_HOST).
    static QString defaultHost();

    void downloadUpdate(const QString &url);
    // A check whose reply receives nothing for this long fails (30 s by default).
    void setTransferTimeout(int msecs);

    // Result of the last check (or download), read after its finishing signal.
    bool error = false;
    QString errorString;
    QString latestVersionString;
    quint32 latestVersion = 0;
    QString downloadUrl;

    // Target of downloadUpdate().
    QString localFileName;

public Q_SLOTS:
    void check();

Q_SIGNALS:
    void checkUpdateFinished();
    void downloadUpdateFinished();

private Q_SLOTS:
    void checkFinished(bool error);
    void downloadFinished(bool error);

private:
    enum Operation { Idle, Checking, Downloading };

    bool parseVersionInfo(const QString &reply);
    void releaseHttp();
    void startPending();
    void startDownload(const QString &url);

    HttpClient *http = nullptr;
    bool useHttps;
    bool verifyCertificate;
    QString host;
    quint16 port;
    QString path;
    QString fileName;
    QString rawReply;
    QFile *file = nullptr;
    int transferTimeout = 30000;

    Operation operation = Idle;
    bool checkPending = false;
    bool downloadPending = false;
    QString pendingDownloadUrl;
};

#endif // HTTPUPDATER_H
