#ifndef SERVERSESSION_H
#define SERVERSESSION_H

#include "foundobject.h"
#include "httpclient.h"
#include "nagiosobjectinfo.h"
#include "profilesettings.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>
#include <variant>

// Polls one server profile: fetches its hosts and services status pages on a
// timer, keeps the current problem set and reports changes and connection state.
// The main widget reads the public state directly.
class ServerSession : public QObject
{
    Q_OBJECT

public:
    enum InfoMessageType { InfoMessage = 0, ErrorMessage = 2, CriticalErrorMessage = 3 };
    Q_ENUM(InfoMessageType)

    ServerSession(const ProfileSettings &settings, bool startNow);
    ~ServerSession() override;

    void setSettings(const ProfileSettings &settings);

    QList<NagiosObjectInfo> downHosts() const;
    QList<NagiosObjectInfo> problemServices() const;
    int downHostsCount() const;
    int problemServicesCount() const;

    // Parse the stored page at once. Replies go through the same steps, with
    // the matching done on a worker thread.
    void parseHostsStatus();
    void parseServicesStatus();
    bool isHostListed(const QString &hostName) const;
    // Outcomes received but not yet handled, as they wait for the matching of
    // a page. Only tests and the benchmark ask.
    bool hasPendingReplies() const { return !replies.empty(); }

    // The line expressions the Basic status switches build from the templates.
    static QString basicHostsRegExp(bool hostDown, bool hostUnreachable);
    static QString basicServicesRegExp(bool critical, bool warning, bool unknown);
    // The objects of a page of one kind (NagiosObjectInfo::ObjectType) that
    // pass the profile's filter, in page order. Touches nothing but its
    // arguments, so it runs on any thread.
    static FoundObjects findObjects(const QString &page, int type, const ProfileSettings &settings);

    static const QString DefaultExecDir;
    static const QString DefaultHostsRequest;
    static const QString DefaultServicesRequest;
    static const QString DefaultHttpPort;
    static const QString DefaultHttpsPort;
    static const QString DefaultAutoCloseTime;
    static const QString HostsRegExpTemplate;
    static const QString ServicesRegExpTemplate;
    static const QString DefaultHostsRegExp;
    static const QString DefaultServicesRegExp;

    static int activeSessions;
    static int erroneousSessions;

    // The session's record. The main widget reads settings, active and
    // inErrorState; the other fields are public only for the tests, which
    // observe and arrange a session through them.
    HttpClient *http = nullptr;
    QTimer timer;
    int hostsRequestId = 0;
    int servicesRequestId = 0;
    int connectWaitSeconds = 0;
    bool authErrorGuard = false;
    QString hostsPage;
    QString servicesPage;
    bool connectionOk = true;
    bool inErrorState = false;
    bool active = false;
    bool firstHostsPass = true;
    bool firstServicesPass = true;
    int errorCount = 0;
    ProfileSettings settings;
    QList<NagiosObjectInfo> objects;

public Q_SLOTS:
    void start();
    void stop();
    void restart();

Q_SIGNALS:
    void newDataAvailable(const QList<NagiosObjectInfo> &infoList);
    void sendInformation(const QString &errorDescr,
                         ServerSession::InfoMessageType msgType = ServerSession::InfoMessage);

private Q_SLOTS:
    void processHttpFinished(int id, bool error);
    void processSslErrors(const QList<QSslError> &sslErrorsList);
    void processTimer();
    void httpGetInfo();
    void timerStart();

private:
    // A reply to the latest request of a kind.
    struct ReplyOutcome
    {
        NagiosObjectInfo::ObjectType type = NagiosObjectInfo::HostObject;
        bool error = false;
        int status = 0;
        HttpClient::Error clientError = HttpClient::NoError;
        QString clientErrorText;
    };
    // A failure found by the session rather than in a reply: a time-out or a
    // refused certificate.
    struct Failure
    {
        QString text;
        bool critical = false;
    };
    using Outcome = std::variant<ReplyOutcome, Failure>;
    // Every outcome is handled in arrival order, each once the ones before it
    // are done; a good page with text is matched on a worker meanwhile.
    struct PendingReply
    {
        Outcome outcome;
        std::unique_ptr<QFutureWatcher<FoundObjects>> watcher; // set while a page is matched
        bool begun = false;
    };

    void connectHttpSignals();
    void disconnectHttpSignals();
    void abortClient();
    void waitForTransfer();
    void queueOutcome(const Outcome &outcome, std::unique_ptr<QFutureWatcher<FoundObjects>> watcher = {});
    void queueFailure(const QString &text, bool critical);
    void handleReplies();
    void beginOutcome(const Outcome &outcome);
    void beginReply(const ReplyOutcome &reply);
    void dropPendingReplies();
    void applyFoundObjects(NagiosObjectInfo::ObjectType type, const FoundObjects &found);
    void processHttpError(HttpClient::Error clientError, const QString &clientErrorText);
    QString messagePrefix() const;
    void sendError(const QString &text, bool critical);
    void sendConnectionEstablished();
    void setErrorState(bool on);

    int transferSeconds = 0; // summed over the polls that found the requests still running
    quint64 lastProgressMark = 0; // the client's progress mark at the previous poll
    std::deque<PendingReply> replies;
};

#endif // SERVERSESSION_H
