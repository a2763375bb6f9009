#ifndef HTTPCLIENT_H
#define HTTPCLIENT_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>

class QAuthenticator;
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Small asynchronous HTTP client with a request queue, on top of one
// QNetworkAccessManager. Every call (setUser, setHost, get, close) is queued and
// returns an id, unique among all clients of the process; queued calls run one
// after another and each is reported by requestFinished(), done() follows when
// the queue is empty. A failed request drops everything queued behind it without
// a report, so a failing server costs its user one failure per batch.
//
// An HTTP status other than 200 is not a client error: the request finishes
// normally and lastResponseStatus() tells the status. Only a 401 to credentials
// the server asked for is AuthenticationRequiredError.
//
// Signals may be answered by calling abort(); do not delete the client from a
// slot connected to it, use deleteLater().
class HttpClient : public QObject
{
    Q_OBJECT

public:
    enum ConnectionMode { ConnectionModeHttp, ConnectionModeHttps };
    Q_ENUM(ConnectionMode)

    // Connecting: a new connection is being opened and the request is not sent yet.
    enum State { Unconnected, Sending, Connecting, Reading, Connected };
    Q_ENUM(State)

    enum Error {
        NoError = 0,
        UnknownError = 1,
        HostNotFound = 2,
        ConnectionRefused = 3,
        UnexpectedClose = 4,
        InvalidResponseHeader = 5,
        WrongContentLength = 6,
        Aborted = 7,
        AuthenticationRequiredError = 8,
        ProxyAuthenticationRequiredError = 9,
        ResponseTooLarge = 10,
        TimedOut = 11
    };
    Q_ENUM(Error)

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // Credentials answer the server's first challenge of each request; a second
    // challenge fails the request with AuthenticationRequiredError.
    int setUser(const QString &userName, const QString &password = QString());
    // Port 0 means the default port of the mode.
    int setHost(const QString &hostName, ConnectionMode mode, quint16 port = 0);
    int setHost(const QString &hostName, quint16 port = 80);
    // path is the request target: path and query, sent as given. With a device
    // the body is written to it instead of being kept for readAll().
    int get(const QString &path, QIODevice *to = nullptr);
    // Closes the idle connection once the requests before it have run.
    int close();

    // Without verification every certificate error of every reply is ignored.
    // Qt caches TLS connections per host and port with the configuration they
    // were made with, so this is decided per client, not per request.
    void setVerifyPeer(bool verify);
    bool verifyPeer() const;
    // A body longer than this fails its request with ResponseTooLarge as soon as
    // it is passed; 0 (the default) takes any size. Bodies written to a device are not limited.
    void setMaxBodySize(qint64 bytes);
    // A request that receives nothing for this long fails with TimedOut; 0 (the
    // default) waits for ever.
    void setTransferTimeout(int msecs);

    State state() const;
    Error error() const;
    QString errorString() const;
    // Status code of the response to the request that finished last, also when
    // it failed after its headers; 0 if it got none.
    int lastResponseStatus() const;
    // Body of the request that finished last; reading it empties it.
    QByteArray readAll();
    // The same body as text: UTF-8 up to its first zero byte.
    QString readAllText();
    bool hasPendingRequests() const;
    // Grows whenever the running request receives something (its headers or a
    // piece of its body): two samples tell whether a transfer moved between them.
    quint64 progressMark() const;

public Q_SLOTS:
    // Reports the running (or first queued) request as Aborted and drops the rest.
    void abort();

Q_SIGNALS:
    void requestFinished(int id, bool error);
    void done(bool error);
    // Certificate errors of a request, reported right before its requestFinished();
    // abort() here makes it end as Aborted.
    void sslErrors(const QList<QSslError> &errors);

private:
    struct Request
    {
        enum Kind { SetUser, SetHost, Get, Close };
        Kind kind = Get;
        int id = 0;
        QString text; // user name, host name or path
        QString password;
        ConnectionMode mode = ConnectionModeHttp;
        quint16 port = 0;
        QPointer<QIODevice> device;
    };

    int enqueue(Request request);
    void scheduleStart();
    void startNext();
    void startGet(const Request &request);
    void onReplyFinished();
    void onReplyReadyRead();
    void noteProgress();
    bool takeBody(QNetworkReply *from);
    void failRunning(Error error, const QString &errorText);
    void failTooLarge();
    void onSslErrors(const QList<QSslError> &errors);
    void onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
    void finishCurrent(Error error, const QString &errorText);
    QNetworkReply *detachReply();

    QNetworkAccessManager *manager;
    QList<Request> queue; // the head is running while running is set
    bool running = false;
    bool startScheduled = false;
    quint64 abortCount = 0;

    QString userName;
    QString password;
    QString hostName;
    ConnectionMode mode = ConnectionModeHttp;
    quint16 port = 0;
    bool verify = true;
    qint64 maxBodySize = 0;
    int transferTimeout = 0;
    quint64 progress = 0;
    QTimer *transferTimer;

    QNetworkReply *reply = nullptr;
    QPointer<QIODevice> device;
    bool authAnswered = false;
    QList<QSslError> pendingSslErrors;
    State currentState = Unconnected;
    Error lastError = NoError;
    QString lastErrorString;
    int lastStatus = 0;
    QByteArray body;
};

#endif // HTTPCLIENT_H
