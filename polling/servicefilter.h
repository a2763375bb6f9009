#ifndef SERVICEFILTER_H
#define SERVICEFILTER_H

#include <QString>
#include <QStringList>

// One entry of a profile's service filter list: "service[:host[:host...]]".
// Built afresh from the entry text whenever the entry is evaluated.
class ServiceFilter
{
public:
    explicit ServiceFilter(const QString &entry);

    bool matches(const QString &serviceName, const QString &hostName, bool useRegExp) const;
    QString hostsString() const;

    QString service;
    QStringList hosts; // empty: the entry applies on every host

private:
    bool matchesRegExp(const QString &serviceName, const QString &hostName) const;
    bool matchesPlain(const QString &serviceName, const QString &hostName) const;
};

#endif // SERVICEFILTER_H
