#ifndef LINEMATCHER_H
#define LINEMATCHER_H

#include <QRegExp>
#include <QRegularExpression>
#include <QString>

// Matches the lines of a status page with a profile's line expression and hands
// out the captures of the last match. On a long page the expressions the
// program builds itself run on PCRE2 with JIT, which gives them the same
// captures as QRegExp several times faster. An expression the user wrote stays
// on QRegExp: the two engines pick different captures for some expressions,
// and a stored expression has to keep matching as it always did.
//
// Not shared between threads: each parse builds its own.
class LineMatcher
{
public:
    enum Engine { QRegExpEngine, PcreEngine };

    // The engine is the caller's choice: engineFor() for a page, either one to
    // compare the two. PcreEngine keeps QRegExp's captures for the built-in
    // expressions only.
    LineMatcher(const QString &expression, Engine engine);

    // One of the default expressions or of those built from the Basic switches.
    static bool isBuiltIn(const QString &expression);
    // The engine for matching a text of that length: PCRE2 pays off only on a
    // long page. On the short pages of a quiet network QRegExp is quick enough,
    // and the idle program never loads PCRE2's JIT compiler.
    static Engine engineFor(const QString &expression, qsizetype textLength);

    Engine engine() const { return used; }
    // Searches the line from its start, case-insensitively; only the first
    // match of a line counts.
    bool match(const QString &line);
    // Position 0 is the whole match; a position outside the expression's groups
    // gives an empty text. The text is a copy: the line may share a page's
    // characters.
    QString capture(int pos) const;

private:
    Engine used;
    QRegExp rx;
    QRegularExpression re;
    QRegularExpressionMatch found;
};

#endif // LINEMATCHER_H
