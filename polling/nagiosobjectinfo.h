#ifndef NAGIOSOBJECTINFO_H
#define NAGIOSOBJECTINFO_H

#include <QList>
#include <QString>

// One problem host or service found on a status page.
struct NagiosObjectInfo
{
    enum ObjectType { HostObject = 0, ServiceObject = 1 };
    enum ObjectState { ProblemState = 0, RecoveredState = 1 };

    int type = HostObject;
    int state = ProblemState;
    QString name; // host name, or "service:host"
    QString link;
    QString statusText;
    QString extraText; // nothing fills it; kept for the record's shape

    // Identity within a list: name with letter case counting, type and state.
    bool operator==(const NagiosObjectInfo &other) const
    {
        return name == other.name && type == other.type && state == other.state;
    }
};

// Name order of the sorted lists: lower-case names, code unit by code unit.
bool objectInfoLessThan(const NagiosObjectInfo &a, const NagiosObjectInfo &b);

#endif // NAGIOSOBJECTINFO_H
