#ifndef BENCHPARTS_H
#define BENCHPARTS_H

// The parse benchmark is made of parts, each in its own source file: a part
// prints its table and adds its figures, which `--summary` prints last, one
// "name=value" line each, for scripts to read. A part registers itself:
//
//   static const bool registered = registerBenchPart(30, measureSomething);

#include <QList>
#include <QString>

struct BenchOptions
{
    QList<int> sizes { 1000, 2000, 10000, 100000 }; // rows per generated page
    QList<int> turnSizes { 1000, 2000, 10000, 100000 }; // rows while a session polls
    int repeats = 3; // best of this many runs
    int stormChanges = 2000; // changes in one announcement storm
};

using BenchPart = void (*)(const BenchOptions &options);

// Parts run in ascending order.
bool registerBenchPart(int order, BenchPart part);
void addFigure(const QString &name, double value);
// Marks the run as failed (wrong result, not a slow one), with the reason.
void benchFailed(const QString &reason);

#endif // BENCHPARTS_H
