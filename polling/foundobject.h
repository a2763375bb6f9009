#ifndef FOUNDOBJECT_H
#define FOUNDOBJECT_H

#include <QList>
#include <QString>

// An object on a status page: a matching line that passed the profile's
// filter, with the fields a new record would take. Matching a page yields
// these in page order; comparing them with the held records comes after.
struct FoundObject
{
    QString name;
    QString key; // the name case-folded, for comparisons that ignore letter case
    QString statusText;
    QString link;
};

using FoundObjects = QList<FoundObject>;

#endif // FOUNDOBJECT_H
