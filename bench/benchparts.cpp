/*
 * Runs the benchmark parts. Each part's source file calls registerBenchPart from a static
 * initializer; main parses the options, runs the parts sorted by order, then prints the collected
 * figures when --summary is given and every failure to stderr. The exit status is 2 on an unknown
 * argument, 1 when any part reported a failure, and 0 otherwise.
 */
#include "benchparts.h"
#include "stormbench.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

QList<std::pair<int, BenchPart>> &parts()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initializers find it ready whatever order those initializers run in.
    static QList<std::pair<int, BenchPart>> list;
    return list;
}

QList<std::pair<QString, double>> figures;
QStringList failures;

QList<int> numbers(const QString &text)
{
    QList<int> list;
    for (const QString &n : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list << n.toInt();
    return list;
}

} // namespace

bool registerBenchPart(int order, BenchPart part)
{
    parts().append({ order, part });
    return true;
}

void addFigure(const QString &name, double value)
{
    figures.append({ name, value });
}

void benchFailed(const QString &reason)
{
    failures.append(reason);
}

int main(int argc, char *argv[])
{
    // The storm part shows pop-ups: offscreen, in a temporary home.
    StormBench::prepareEnvironment();
    QApplication app(argc, argv);
    BenchOptions options;
    bool summary = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A missing value reads as empty: --sizes and --turn-sizes then give an empty list, and
        // --repeats or --storm fall back to 1.
        const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (arg == QLatin1String("--summary")) {
            summary = true;
            continue;
        }
        if (arg == QLatin1String("--sizes"))
            options.sizes = numbers(value);
        else if (arg == QLatin1String("--turn-sizes"))
            options.turnSizes = numbers(value);
        else if (arg == QLatin1String("--repeats"))
            options.repeats = std::max(1, value.toInt());
        else if (arg == QLatin1String("--storm"))
            options.stormChanges = std::max(1, value.toInt());
        else {
            std::fprintf(stderr,
                "usage: bench_parse [--sizes N,N..] [--turn-sizes N,N..] [--repeats N] [--storm N] "
                "[--summary]\n");
            return 2;
        }
        // Skips the value just consumed by the option.
        ++i;
    }

    // stable_sort keeps registration order among parts that share an order number.
    std::stable_sort(
        parts().begin(), parts().end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &part : std::as_const(parts()))
        part.second(options);

    if (summary) {
        std::printf("\n");
        for (const auto &[name, value] : std::as_const(figures))
            std::printf("%s=%s\n", qPrintable(name), qPrintable(QString::number(value, 'f', 1)));
    }
    for (const QString &reason : std::as_const(failures))
        std::fprintf(stderr, "%s\n", qPrintable(reason));
    return failures.isEmpty() ? 0 : 1;
}
