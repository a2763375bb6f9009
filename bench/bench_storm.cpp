// An announcement storm through the main widget (see stormbench.h).
#include "benchparts.h"
#include "stormbench.h"

namespace {

void measureStorm(const BenchOptions &options)
{
    const QStringList lines = StormBench::summaryLines(StormBench::run(options.stormChanges));
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        addFigure(line.left(equals), line.mid(equals + 1).toDouble());
    }
}

const bool registered = registerBenchPart(30, measureStorm);

} // namespace
