// Status page parsing, change detection and the host and service filters of
// ServerSession.
#include "pagelines.h"
#include "serversession.h"
#include "servicefilter.h"

#include <QRegExp>
#include <QSet>
#include <QStringView>

#include <algorithm>

namespace {

bool hostListed(const ProfileSettings &s, const QString &hostName)
{
    if (!s.UseFilterRegExpHosts)
        return s.HostsList.contains(hostName, Qt::CaseInsensitive);
    for (const QString &entry : s.HostsList) {
        const QRegExp rx(entry, Qt::CaseInsensitive, QRegExp::RegExp);
        if (rx.isValid() && rx.indexIn(hostName) != -1)
            return true;
    }
    return false;
}

bool hostPasses(const ProfileSettings &s, const QString &hostName)
{
    const bool listed = hostListed(s, hostName);
    return !((listed && s.AllExceptSpecifedHosts) || (!listed && s.OnlyListedHosts));
}

bool servicePasses(const ProfileSettings &s, const QString &serviceName, const QString &hostName)
{
    const bool matched
        = std::any_of(s.ServicesList.cbegin(), s.ServicesList.cend(), [&](const QString &entry) {
              return ServiceFilter(entry).matches(serviceName, hostName, s.UseFilterRegExpSrvcs);
          });
    return !((matched && s.AllExceptSpecifedSrvcs) || (!matched && s.OnlyListedSrvcs));
}

// Capture by a position from the profile: 0 is the whole match, anything
// outside the expression's groups is empty. The matched line shares the page's
// characters, so the capture is copied out before a record keeps it.
QString capture(const QRegExp &rx, int pos)
{
    if (pos < 0 || pos > rx.captureCount())
        return QString();
    const QString text = rx.cap(pos);
    return QString(text.constData(), text.size());
}

QString objectLink(const ProfileSettings &s, const QString &href)
{
    const QString defaultPort = s.UseHTTPS ? ServerSession::DefaultHttpsPort : ServerSession::DefaultHttpPort;
    QString link = s.UseHTTPS ? QStringLiteral("https://") : QStringLiteral("http://");
    link += s.ServerAddress;
    if (s.ServerPort != defaultPort)
        link += QLatin1Char(':') + s.ServerPort;
    return link + s.UserDefNagiosExecDir + href;
}

// The fields a matching line contributes to a record. Status and link are
// only worked out for an object not held yet.
struct FoundObject
{
    QString name;
    QString statusText;
    QString link;
};

class HostRules
{
public:
    explicit HostRules(const ProfileSettings &s)
        : s(s)
    {
    }

    static constexpr int type = NagiosObjectInfo::HostObject;
    const QString &expression() const { return s.UserDefHostsRegExp; }
    bool announced() const { return s.ShowHostsMessages; }

    bool identify(const QRegExp &rx, FoundObject &found) const
    {
        found.name = capture(rx, s.HostNameRxPos);
        return hostPasses(s, found.name);
    }

    void complete(const QRegExp &rx, FoundObject &found) const
    {
        found.statusText = capture(rx, s.HostStatRxPos).remove(QStringLiteral("status"), Qt::CaseSensitive);
        found.link = objectLink(s, capture(rx, s.HostLinkRxPos));
    }

    bool stillPasses(const QString &name) const { return hostPasses(s, name); }

private:
    const ProfileSettings &s;
};

class ServiceRules
{
public:
    // "$" inside the brackets is the dollar sign: a host parameter that ends
    // the link yields no host.
    explicit ServiceRules(const ProfileSettings &s)
        : s(s)
        , hostRx(QStringLiteral("host=(\\S+)[&$]"), Qt::CaseSensitive, QRegExp::RegExp)
    {
    }

    static constexpr int type = NagiosObjectInfo::ServiceObject;
    const QString &expression() const { return s.UserDefSrvcsRegExp; }
    bool announced() const { return s.ShowSrvcsMessages; }

    bool identify(const QRegExp &rx, FoundObject &found)
    {
        found.link = capture(rx, s.SrvLinkRxPos); // made absolute by complete()
        if (hostRx.indexIn(found.link) == -1)
            return false;
        const QString host = hostRx.cap(1);
        const QString service = capture(rx, s.SrvNameRxPos);
        if (!servicePasses(s, service, host))
            return false;
        found.name = service + QLatin1Char(':') + host;
        return true;
    }

    void complete(const QRegExp &rx, FoundObject &found) const
    {
        found.statusText = capture(rx, s.SrvStatRxPos).remove(QStringLiteral("statusBG"), Qt::CaseSensitive);
        found.link = objectLink(s, found.link);
    }

    // A held name is "service:host"; a service name with a colon of its own
    // is seen here only up to that colon.
    bool stillPasses(const QString &name) const
    {
        const QString service = name.section(QLatin1Char(':'), 0, 0);
        const QString host = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
        return servicePasses(s, service, host);
    }

private:
    const ProfileSettings &s;
    QRegExp hostRx;
};

// Adds the page's new objects of one kind to `objects`, removes the held ones
// no longer on it, and returns the changes to announce. Names are compared
// case-folded through hash sets so a parse stays linear in the page.
template <typename Rules>
QList<NagiosObjectInfo> detectChanges(const QString &page, QList<NagiosObjectInfo> &objects, Rules &rules)
{
    QList<NagiosObjectInfo> changes;
    QSet<QString> held;
    for (const NagiosObjectInfo &info : std::as_const(objects)) {
        if (info.type == Rules::type)
            held.insert(info.name.toCaseFolded());
    }

    const QRegExp rx(rules.expression(), Qt::CaseInsensitive, QRegExp::RegExp);
    QSet<QString> seen;
    seen.reserve(held.size());
    FoundObject found;
    forEachPageLine(page, [&](const QString &line) {
        if (rx.indexIn(line) == -1 || !rules.identify(rx, found))
            return;
        QString key = found.name.toCaseFolded();
        seen.insert(key);
        if (held.contains(key))
            return; // the first-seen record stays as it was
        held.insert(std::move(key));
        rules.complete(rx, found);
        NagiosObjectInfo info { Rules::type, NagiosObjectInfo::ProblemState, found.name, found.link,
            found.statusText, QString() };
        if (rules.announced())
            changes.append(info);
        objects.append(std::move(info));
    });

    if (seen.size() == held.size())
        return changes; // every held name of this kind is still there

    QList<NagiosObjectInfo> kept;
    kept.reserve(objects.size());
    for (const NagiosObjectInfo &info : std::as_const(objects)) {
        if (info.type != Rules::type || seen.contains(info.name.toCaseFolded())) {
            kept.append(info);
            continue;
        }
        if (rules.announced() && rules.stillPasses(info.name)) {
            NagiosObjectInfo gone = info;
            gone.state = NagiosObjectInfo::RecoveredState;
            changes.append(gone);
        }
    }
    objects = kept;
    return changes;
}

QList<NagiosObjectInfo> sortedOfType(const QList<NagiosObjectInfo> &objects, int type)
{
    QList<NagiosObjectInfo> list;
    for (const NagiosObjectInfo &info : objects) {
        if (info.type == type)
            list.append(info);
    }
    std::sort(list.begin(), list.end(), objectInfoLessThan);
    return list;
}

int countOfType(const QList<NagiosObjectInfo> &objects, int type)
{
    return int(std::count_if(objects.cbegin(), objects.cend(),
        [type](const NagiosObjectInfo &info) { return info.type == type; }));
}

} // namespace

bool ServerSession::isHostListed(const QString &hostName) const
{
    return hostListed(settings, hostName);
}

void ServerSession::parseHostsStatus()
{
    // Held copies: a slot connected to newDataAvailable may replace either.
    const QString page = hostsPage;
    if (page.isEmpty())
        return;
    HostRules rules(settings);
    const QList<NagiosObjectInfo> changes = detectChanges(page, objects, rules);
    if (changes.isEmpty() && !firstHostsPass)
        return;
    firstHostsPass = false;
    Q_EMIT newDataAvailable(changes);
}

void ServerSession::parseServicesStatus()
{
    const QString page = servicesPage;
    if (page.isEmpty())
        return;
    ServiceRules rules(settings);
    const QList<NagiosObjectInfo> changes = detectChanges(page, objects, rules);
    if (changes.isEmpty() && !firstServicesPass)
        return;
    firstServicesPass = false;
    Q_EMIT newDataAvailable(changes);
}

QList<NagiosObjectInfo> ServerSession::downHosts() const
{
    return sortedOfType(objects, NagiosObjectInfo::HostObject);
}

QList<NagiosObjectInfo> ServerSession::problemServices() const
{
    return sortedOfType(objects, NagiosObjectInfo::ServiceObject);
}

int ServerSession::downHostsCount() const
{
    return countOfType(objects, NagiosObjectInfo::HostObject);
}

int ServerSession::problemServicesCount() const
{
    return countOfType(objects, NagiosObjectInfo::ServiceObject);
}
