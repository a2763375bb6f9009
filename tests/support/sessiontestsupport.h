/*
 * Shared helpers for session tests. defaultProfile builds the baseline profile from
 * ServerSession's default constants, and readFixture loads saved pages from the test data folder.
 * ChangeRecorder stores what a session emits, and describe and names reduce those lists to strings
 * that a test can compare.
 */
#ifndef SESSIONTESTSUPPORT_H
#define SESSIONTESTSUPPORT_H

#include "serversession.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>

// A profile as the settings reader builds it when the user changed nothing.
inline ProfileSettings defaultProfile()
{
    ProfileSettings s {};
    s.ProfileName = QStringLiteral("Main");
    s.ProfileEnabled = true;
    s.ServerAddress = QStringLiteral("nagios.example.org");
    s.ServerPort = ServerSession::DefaultHttpPort;
    s.RequestPeriod = 60;
    s.AutoCloseTime = 10;
    s.UserDefNagiosExecDir = ServerSession::DefaultExecDir;
    s.UserDefHostsRequest = ServerSession::DefaultHostsRequest;
    s.UserDefServicesRequest = ServerSession::DefaultServicesRequest;
    s.AllExceptSpecifedHosts = true;
    s.AllExceptSpecifedSrvcs = true;
    s.UseBasicRegExpConfig = true;
    s.UseHostDownStat = s.UseHostUnreachStat = s.UseSrvCritStat = true;
    s.UserDefHostsRegExp = ServerSession::DefaultHostsRegExp;
    s.UserDefSrvcsRegExp = ServerSession::DefaultServicesRegExp;
    s.HostStatRxPos = s.SrvStatRxPos = 1;
    s.HostLinkRxPos = s.SrvLinkRxPos = 2;
    s.HostNameRxPos = s.SrvNameRxPos = 3;
    s.EnableHostsMonitoring = s.ShowHostsMessages = true;
    s.EnableSrvcsMonitoring = s.ShowSrvcsMessages = true;
    s.IsValid = true;
    return s;
}

inline QString readFixture(const QString &name)
{
    // WARDLET_TEST_DATA is joined with "/" as adjacent string literals. A missing file stops the
    // run through qFatal instead of yielding an empty page.
    QFile file(QStringLiteral(WARDLET_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Collects every change list a session emits.
struct ChangeRecorder
{
    explicit ChangeRecorder(ServerSession &session)
    {
        // The connection has no context object, so it lasts as long as the session does; the
        // recorder must outlive every emission.
        QObject::connect(&session, &ServerSession::newDataAvailable,
            [this](const QList<NagiosObjectInfo> &list) { emitted.append(list); });
    }
    // Holds one entry per emission in order, empty lists included.
    QList<QList<NagiosObjectInfo>> emitted;
};

// "+name" for a new problem, "-name" for one gone: compact change lists.
inline QStringList describe(const QList<NagiosObjectInfo> &list)
{
    // Any state other than ProblemState counts as gone: a problem "web" and a cleared "db" give
    // {"+web", "-db"}.
    QStringList out;
    for (const NagiosObjectInfo &info : list)
        out << (info.state == NagiosObjectInfo::ProblemState ? QLatin1Char('+') : QLatin1Char('-'))
                + info.name;
    return out;
}

inline QStringList names(const QList<NagiosObjectInfo> &list)
{
    QStringList out;
    for (const NagiosObjectInfo &info : list)
        out << info.name;
    return out;
}

#endif // SESSIONTESTSUPPORT_H
