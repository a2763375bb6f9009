#ifndef PAGELINES_H
#define PAGELINES_H

#include <QString>

// Calls f with each non-empty line of a page, split at line feeds; a carriage
// return before a line feed stays on its line. The line shares the page's
// characters instead of copying them, so nothing may keep it past the call.
template <typename F> void forEachPageLine(const QString &page, F f)
{
    const QChar *data = page.constData();
    const qsizetype size = page.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = page.indexOf(QLatin1Char('\n'), start);
        if (end == -1)
            end = size;
        if (end > start)
            f(QString::fromRawData(data + start, end - start));
        start = end + 1;
    }
}

#endif // PAGELINES_H
