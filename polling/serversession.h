#ifndef SERVERSESSION_H
#define SERVERSESSION_H

#include "nagiosobjectinfo.h"
#include "profilesettings.h"

#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QTimer>

class HttpClient;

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

    void parseHostsStatus();
    void parseServicesStatus();
    bool isHostListed(const QString &hostName) const;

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

    // State read by the main widget.
    HttpClient *http = nullptr;
    QTimer timer;
    int hostsRequestId = 0;
    int servicesRequestId = 0;
    int connectWaitSeconds = 0;
    int transferSeconds = 0; // summed over the polls that found the requests still running
    quint64 lastProgressMark = 0; // the client's progress mark at the previous poll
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
    void connectHttpSignals();
    void disconnectHttpSignals();
    void waitForTransfer();
    void processHttpError();
    QString messagePrefix() const;
    void sendError(const QString &text, bool critical);
    void sendConnectionEstablished();
    void setErrorState(bool on);
};

#endif // SERVERSESSION_H
