// Status page parsing, change detection and the host and service filters of
// ServerSession.
#include "linematcher.h"
#include "pagelines.h"
#include "serversession.h"
#include "servicefilter.h"

#include <QRegExp>
#include <QSet>
#include <QStringView>

#include <algorithm>

namespace {

// Without UseFilterRegExpHosts a host is listed when HostsList holds its exact name, ignoring
// case. With it, each entry is a case-insensitive pattern that need only match part of the name.
// An invalid pattern is skipped rather than failing the list, and an empty list lists nothing.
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

// A listed host is dropped under AllExceptSpecifedHosts and an unlisted one under OnlyListedHosts;
// with neither switch set, every host passes. For example, listed with AllExceptSpecifedHosts on
// gives !(true || …), which is false.
bool hostPasses(const ProfileSettings &s, const QString &hostName)
{
    const bool listed = hostListed(s, hostName);
    return !((listed && s.AllExceptSpecifedHosts) || (!listed && s.OnlyListedHosts));
}

// The same rule for services: an entry counts when a ServiceFilter built from any ServicesList
// entry accepts this service on this host. An empty list matches nothing, so then only
// OnlyListedSrvcs can drop a service.
bool servicePasses(const ProfileSettings &s, const QString &serviceName, const QString &hostName)
{
    const bool matched
        = std::any_of(s.ServicesList.cbegin(), s.ServicesList.cend(), [&](const QString &entry) {
              return ServiceFilter(entry).matches(serviceName, hostName, s.UseFilterRegExpSrvcs);
          });
    return !((matched && s.AllExceptSpecifedSrvcs) || (!matched && s.OnlyListedSrvcs));
}

// Builds the absolute link from the scheme, address, optional port, exec dir and the page's
// relative href. The port is left out when its text equals the scheme's default port text; the
// comparison is textual, not numeric.
QString objectLink(const ProfileSettings &s, const QString &href)
{
    const QString defaultPort = s.UseHTTPS ? ServerSession::DefaultHttpsPort : ServerSession::DefaultHttpPort;
    QString link = s.UseHTTPS ? QStringLiteral("https://") : QStringLiteral("http://");
    link += s.ServerAddress;
    if (s.ServerPort != defaultPort)
        link += QLatin1Char(':') + s.ServerPort;
    return link + s.UserDefNagiosExecDir + href;
}

// The policy that the findObjects and detectChanges templates are built with. It holds a reference
// to the settings, so it must not outlive them.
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

    // Only the name is captured before filtering, so a filtered-out line costs no link or status
    // work; returning false skips the line.
    bool identify(const LineMatcher &rx, FoundObject &found) const
    {
        found.name = rx.capture(s.HostNameRxPos);
        return hostPasses(s, found.name);
    }

    void complete(const LineMatcher &rx, FoundObject &found) const
    {
        // Every "status" is cut from the captured class, for example "statusHOSTDOWN" becomes
        // "HOSTDOWN".
        found.statusText = rx.capture(s.HostStatRxPos).remove(QStringLiteral("status"), Qt::CaseSensitive);
        found.link = objectLink(s, rx.capture(s.HostLinkRxPos));
    }

    bool stillPasses(const QString &name) const { return hostPasses(s, name); }

private:
    const ProfileSettings &s;
};

// A service's host comes from the host parameter of its link, not from a capture group.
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

    bool identify(const LineMatcher &rx, FoundObject &found)
    {
        found.link = rx.capture(s.SrvLinkRxPos); // made absolute by complete()
        // A link with no host parameter that hostRx can find drops the line entirely, before the
        // service filter is consulted.
        if (hostRx.indexIn(found.link) == -1)
            return false;
        const QString host = hostRx.cap(1);
        const QString service = rx.capture(s.SrvNameRxPos);
        if (!servicePasses(s, service, host))
            return false;
        // For example, service "HTTP" on host "web1" is held as "HTTP:web1".
        found.name = service + QLatin1Char(':') + host;
        return true;
    }

    void complete(const LineMatcher &rx, FoundObject &found) const
    {
        // Every "statusBG" is cut, so "statusBGCRITICAL" becomes "CRITICAL". The relative link
        // kept by identify() is only now made absolute.
        found.statusText = rx.capture(s.SrvStatRxPos).remove(QStringLiteral("statusBG"), Qt::CaseSensitive);
        found.link = objectLink(s, found.link);
    }

    // A held name is "service:host"; a service name with a colon of its own
    // is seen here only up to that colon.
    bool stillPasses(const QString &name) const
    {
        // The service is taken up to the first colon and the host after the last one: "a:b:web1"
        // gives service "a" and host "web1".
        const QString service = name.section(QLatin1Char(':'), 0, 0);
        const QString host = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
        return servicePasses(s, service, host);
    }

private:
    const ProfileSettings &s;
    QRegExp hostRx;
};

// The objects on a page of one kind, in page order. Pure work on its
// arguments, so it may run on any thread.
template <typename Rules> FoundObjects findObjects(const QString &page, Rules &rules)
{
    // One matcher is built per page and reused on every line; its engine is picked from the
    // expression and the page size. Duplicate lines are kept here and merged by detectChanges.
    FoundObjects objects;
    const QString &expression = rules.expression();
    LineMatcher rx(expression, LineMatcher::engineFor(expression, page.size()));
    forEachPageLine(page, [&](const QString &line) {
        FoundObject found;
        if (!rx.match(line) || !rules.identify(rx, found))
            return;
        rules.complete(rx, found);
        // The case-folded key is what detectChanges compares, so "Web1" and "WEB1" count as one
        // object.
        found.key = found.name.toCaseFolded();
        objects.append(std::move(found));
    });
    return objects;
}

// Adds the page's new objects of one kind to `objects`, removes the held ones
// no longer on it, and returns the changes to announce. Names are compared
// case-folded through hash sets so this stays linear in the page.
template <typename Rules>
QList<NagiosObjectInfo> detectChanges(
    const FoundObjects &found, QList<NagiosObjectInfo> &objects, const Rules &rules)
{
    QList<NagiosObjectInfo> changes;
    QSet<QString> held;
    // Only names of this kind are seeded, so the other kind's records are never touched.
    for (const NagiosObjectInfo &info : std::as_const(objects)) {
        if (info.type == Rules::type)
            held.insert(info.name.toCaseFolded());
    }

    QSet<QString> seen;
    seen.reserve(held.size());
    for (const FoundObject &object : found) {
        seen.insert(object.key);
        // Because each new key is added to held, a name that appears twice on one page is added
        // only once.
        if (held.contains(object.key))
            continue; // the first-seen record stays as it was
        held.insert(object.key);
        NagiosObjectInfo info { Rules::type, NagiosObjectInfo::ProblemState, object.name, object.link,
            object.statusText, QString() };
        // Records are always added, even when they are not announced, so the counts and lists stay
        // correct with announcements off.
        if (rules.announced())
            changes.append(info);
        objects.append(std::move(info));
    }

    // Every seen key was put into held, so seen is a subset of held, and equal sizes mean nothing
    // is missing. For example, held {a,b} and found [a] gives 1 against 2, so the list is rebuilt.
    if (seen.size() == held.size())
        return changes; // every held name of this kind is still there

    QList<NagiosObjectInfo> kept;
    kept.reserve(objects.size());
    for (const NagiosObjectInfo &info : std::as_const(objects)) {
        if (info.type != Rules::type || seen.contains(info.name.toCaseFolded())) {
            kept.append(info);
            continue;
        }
        // A vanished object is announced as recovered only if it still passes the filter. An
        // object dropped because the filter changed leaves silently.
        if (rules.announced() && rules.stillPasses(info.name)) {
            NagiosObjectInfo gone = info;
            gone.state = NagiosObjectInfo::RecoveredState;
            changes.append(gone);
        }
    }
    objects = kept;
    return changes;
}

// An expression template with its status list replaced by the chosen
// statuses, in the order given.
QString withStatuses(
    const QString &regExpTemplate, std::initializer_list<std::pair<bool, const char *>> choices)
{
    // The chosen statuses are joined with "|" and replace "status_list" in a copy of the template.
    // For example, only hostDown chosen gives "statusHOSTDOWN"; nothing chosen substitutes an
    // empty string.
    QStringList chosen;
    for (const auto &[chosenOne, status] : choices) {
        if (chosenOne)
            chosen << QLatin1String(status);
    }
    return QString(regExpTemplate)
        .replace(QStringLiteral("status_list"), chosen.join(QLatin1Char('|')), Qt::CaseSensitive);
}

// Returns a sorted copy; objects itself keeps its insertion order.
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

QString ServerSession::basicHostsRegExp(bool hostDown, bool hostUnreachable)
{
    return withStatuses(HostsRegExpTemplate,
        { { hostDown, "statusHOSTDOWN" }, { hostUnreachable, "statusHOSTUNREACHABLE" } });
}

QString ServerSession::basicServicesRegExp(bool critical, bool warning, bool unknown)
{
    return withStatuses(ServicesRegExpTemplate,
        { { critical, "statusBGCRITICAL" }, { warning, "statusBGWARNING" }, { unknown, "statusBGUNKNOWN" } });
}

FoundObjects ServerSession::findObjects(const QString &page, int type, const ProfileSettings &settings)
{
    // Any type other than HostObject is parsed as services.
    if (type == NagiosObjectInfo::HostObject) {
        HostRules rules(settings);
        return ::findObjects(page, rules);
    }
    ServiceRules rules(settings);
    return ::findObjects(page, rules);
}

void ServerSession::parseHostsStatus()
{
    // An empty stored page is not parsed at all, so it emits nothing and the first pass stays
    // pending.
    if (!hostsPage.isEmpty())
        applyFoundObjects(
            NagiosObjectInfo::HostObject, findObjects(hostsPage, NagiosObjectInfo::HostObject, settings));
}

void ServerSession::parseServicesStatus()
{
    if (!servicesPage.isEmpty())
        applyFoundObjects(NagiosObjectInfo::ServiceObject,
            findObjects(servicesPage, NagiosObjectInfo::ServiceObject, settings));
}

void ServerSession::applyFoundObjects(NagiosObjectInfo::ObjectType type, const FoundObjects &found)
{
    QList<NagiosObjectInfo> changes;
    bool &firstPass = type == NagiosObjectInfo::HostObject ? firstHostsPass : firstServicesPass;
    if (type == NagiosObjectInfo::HostObject)
        changes = detectChanges(found, objects, HostRules(settings));
    else
        changes = detectChanges(found, objects, ServiceRules(settings));
    // The first pass of each kind emits even an empty list, so listeners hear once that the kind
    // was read. After that, an empty list of changes is not emitted.
    if (changes.isEmpty() && !firstPass)
        return;
    firstPass = false;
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
