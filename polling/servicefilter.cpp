/*
 * Splits a service filter entry into a service and its hosts, and tests a service on a host
 * against it, either as case-insensitive partial-match patterns or as plain names compared
 * ignoring case.
 */
#include "servicefilter.h"

#include <QRegExp>

ServiceFilter::ServiceFilter(const QString &entry)
{
    // Leading, trailing and doubled colons carry no meaning.
    hosts = entry.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // For example, "HTTP:web1:web2" gives service "HTTP" with hosts [web1, web2], and "::HTTP::"
    // gives "HTTP" with no hosts.
    if (!hosts.isEmpty())
        service = hosts.takeFirst();
}

bool ServiceFilter::matches(const QString &serviceName, const QString &hostName, bool useRegExp) const
{
    // An entry made of colons only names no service; as a pattern it would
    // match everything, so it matches nothing instead.
    if (service.isEmpty())
        return false;
    return useRegExp ? matchesRegExp(serviceName, hostName) : matchesPlain(serviceName, hostName);
}

QString ServiceFilter::hostsString() const
{
    // Each host is followed by a colon, for example "web1:web2:"; with no hosts the result is
    // empty.
    QString text;
    for (const QString &host : hosts)
        text += host + QLatin1Char(':');
    return text;
}

bool ServiceFilter::matchesRegExp(const QString &serviceName, const QString &hostName) const
{
    const QRegExp serviceRx(service, Qt::CaseInsensitive, QRegExp::RegExp);
    // An invalid service pattern matches nothing. An invalid host pattern is skipped, and the
    // remaining host patterns still count.
    if (!serviceRx.isValid() || serviceRx.indexIn(serviceName) == -1)
        return false;
    if (hosts.isEmpty())
        return true;
    for (const QString &host : hosts) {
        const QRegExp hostRx(host, Qt::CaseInsensitive, QRegExp::RegExp);
        if (hostRx.isValid() && hostRx.indexIn(hostName) != -1)
            return true;
    }
    return false;
}

bool ServiceFilter::matchesPlain(const QString &serviceName, const QString &hostName) const
{
    if (serviceName.toLower() != service.toLower())
        return false;
    if (hosts.isEmpty())
        return true;
    return hosts.contains(hostName, Qt::CaseInsensitive);
}
