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
// and "\s" every Unicode space.
constexpr QRegularExpression::PatternOptions PcreOptions = QRegularExpression::CaseInsensitiveOption
    | QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption;

// PCRE2's case folding also takes U+017F (long s) for "s", and its "\s" takes
// U+180E, no longer a space to QChar; QRegExp takes neither.
QString pcreEscape(QChar escaped)
{
    if (escaped == QLatin1Char('s'))
        return QStringLiteral("[^\\S\\x{180E}]");
    if (escaped == QLatin1Char('S'))
        return QStringLiteral("[\\S\\x{180E}]");
    return QLatin1Char('\\') + escaped;
}

QString pcreLiteral(QChar c)
{
    if (c == QLatin1Char('s') || c == QLatin1Char('S'))
        return QStringLiteral("(?-i:[sS])");
    return c;
}

// Where a line allows several matches, QRegExp gives each group in turn the
// earliest start and then the latest end, while PCRE2 takes the first fit in
// the order its quantifiers try. In the built-in expressions every group
// follows a ".*" filler; with the fillers lazy and the groups greedy, PCRE2
// picks what QRegExp picks (a row of cells on one line, a ">" in a title).
// The built-in expressions' bracket classes hold quotes only: copied as they are.
QString pcrePattern(const QString &builtIn)
{
    QString pattern;
    for (qsizetype i = 0; i < builtIn.size(); ++i) {
        const QChar c = builtIn.at(i);
        if (c == QLatin1Char('\\') && i + 1 < builtIn.size()) {
            pattern += pcreEscape(builtIn.at(++i));
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = builtIn.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype next = end < 0 ? builtIn.size() : end + 1;
            pattern += QStringView(builtIn).mid(i, next - i);
            i = next - 1;
        } else if (QStringView(builtIn).mid(i, 2) == QLatin1String(".*")) {
            pattern += QLatin1String(".*?");
            ++i;
        } else {
            pattern += pcreLiteral(c);
        }
    }
    return pattern;
}

// About 70 rows of a status page.
constexpr qsizetype PcreMinTextLength = 64 * 1024;

} // namespace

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
