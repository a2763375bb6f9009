#include "linematcher.h"

#include "serversession.h"

#include <QSet>

namespace {

// Every expression the Basic switches can build, the defaults among them.
QSet<QString> builtInExpressions()
{
    QSet<QString> all { ServerSession::DefaultHostsRegExp, ServerSession::DefaultServicesRegExp };
    for (int bits = 0; bits < 8; ++bits) {
        all.insert(ServerSession::basicHostsRegExp(bits & 1, bits & 2));
        all.insert(ServerSession::basicServicesRegExp(bits & 1, bits & 2, bits & 4));
    }
    return all;
}

// QRegExp's rules where PCRE2's defaults differ: "." matches every character
// and "\s" every Unicode space (but for U+180E, no longer a space to QChar).
constexpr QRegularExpression::PatternOptions PcreOptions = QRegularExpression::CaseInsensitiveOption
    | QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption;

// Where a line allows several matches, QRegExp gives each group in turn the
// earliest start and then the latest end, while PCRE2 takes the first fit in
// the order its quantifiers try. In the built-in expressions every group
// follows a ".*" filler; with the fillers lazy and the groups greedy, PCRE2
// picks what QRegExp picks (a row of cells on one line, a ">" in a title).
QString pcrePattern(const QString &builtIn)
{
    return QString(builtIn).replace(QLatin1String(".*"), QLatin1String(".*?"));
}

// About 70 rows of a status page.
constexpr qsizetype PcreMinTextLength = 64 * 1024;

} // namespace

LineMatcher::LineMatcher(const QString &expression)
    : LineMatcher(expression, isBuiltIn(expression) ? PcreEngine : QRegExpEngine)
{
}

LineMatcher::LineMatcher(const QString &expression, Engine engine)
    : used(engine)
{
    if (used == PcreEngine) {
        re = QRegularExpression(pcrePattern(expression), PcreOptions);
        re.optimize();
    } else {
        rx = QRegExp(expression, Qt::CaseInsensitive, QRegExp::RegExp);
    }
}

bool LineMatcher::isBuiltIn(const QString &expression)
{
    static const QSet<QString> all = builtInExpressions();
    return all.contains(expression);
}

LineMatcher::Engine LineMatcher::engineFor(const QString &expression, qsizetype textLength)
{
    return textLength >= PcreMinTextLength && isBuiltIn(expression) ? PcreEngine : QRegExpEngine;
}

bool LineMatcher::match(const QString &line)
{
    if (used == QRegExpEngine)
        return rx.indexIn(line) != -1;
    found = re.match(QStringView(line));
    return found.hasMatch();
}

QString LineMatcher::capture(int pos) const
{
    if (used == QRegExpEngine) {
        if (pos < 0 || pos > rx.captureCount())
            return QString();
        const QString text = rx.cap(pos);
        return QString(text.constData(), text.size());
    }
    if (pos < 0 || pos > re.captureCount())
        return QString();
    return found.capturedView(pos).toString();
}
