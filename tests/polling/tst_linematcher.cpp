// The two line engines: which expressions run on PCRE2, and that PCRE2 gives
// them exactly QRegExp's captures on saved and generated status pages.
#include "linematcher.h"
#include "nagiospages.h"
#include "pagelines.h"
#include "serversession.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

class TestLineMatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void engineChoice_data();
    void engineChoice();
    void userExpressionKeepsQRegExpCaptures();
    void generatedRowsMatchSavedPages();
    void equalCaptures_data();
    void equalCaptures();
};

namespace {

QString readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(fileName));
    return QString::fromUtf8(file.readAll());
}

// Every expression the Basic switches can build, one per combination.
QStringList basicExpressions()
{
    QStringList all;
    for (int bits = 0; bits < 4; ++bits)
        all << ServerSession::basicHostsRegExp(bits & 1, bits & 2);
    for (int bits = 0; bits < 8; ++bits)
        all << ServerSession::basicServicesRegExp(bits & 1, bits & 2, bits & 4);
    return all;
}

QString allLineEnds(QString page, const QString &lineEnd)
{
    return page.replace(QLatin1Char('\n'), lineEnd);
}

// A page whose line feeds were lost after its first cell: every row on one line.
QString rowsOnOneLine(QString page)
{
    const qsizetype firstCell = page.indexOf(QLatin1String("<td "));
    return page.left(firstCell) + page.mid(firstCell).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Nagios 3 printed its tags and attributes in capitals.
QString capitals(QString page)
{
    return page.replace(QLatin1String("<td "), QLatin1String("<TD "))
        .replace(QLatin1String("class="), QLatin1String("CLASS="))
        .replace(QLatin1String("<a href="), QLatin1String("<A HREF="))
        .replace(QLatin1String("</a>"), QLatin1String("</A>"));
}

// Lines that allow more than one match: a ">" in the title, a second link
// after the name, indented lines and names outside ASCII.
QString awkwardCells(QString page)
{
    page.replace(QLatin1String("title='"), QLatin1String("title='a>b "))
        .replace(QLatin1String("&nbsp;</td>"),
            QLatin1String("&nbsp;<a href='notes.cgi?n=1'><img src='n.gif'></a></td>"))
        .replace(QLatin1String("</a></td>"), QLatin1String("</a> <a href='x'>+</a></td>"))
        .replace(QLatin1String("host-1."), QStringLiteral("сервер-1."));
    QStringList lines = page.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line.prepend(QStringLiteral(" \t\u00a0"));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TestLineMatcher::engineChoice_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("pcre");

    QTest::newRow("default hosts") << ServerSession::DefaultHostsRegExp << true;
    QTest::newRow("default services") << ServerSession::DefaultServicesRegExp << true;
    const QStringList basic = basicExpressions();
    for (int i = 0; i < basic.size(); ++i)
        QTest::addRow("basic %d", i) << basic.at(i) << true;
    QTest::newRow("template itself") << ServerSession::HostsRegExpTemplate << false;
    QTest::newRow("default with a user's change")
        << QString(ServerSession::DefaultHostsRegExp).replace("HOSTDOWN", "HOSTPENDING") << false;
    QTest::newRow("expert expression") << "(a|ab)(c|bcd)(d*)" << false;
    QTest::newRow("empty") << "" << false;
}

void TestLineMatcher::engineChoice()
{
    QFETCH(QString, expression);
    QFETCH(bool, pcre);
    QCOMPARE(LineMatcher::isBuiltIn(expression), pcre);
    // A page of a few rows is matched by QRegExp whatever the expression.
    QCOMPARE(LineMatcher::engineFor(expression, 64 * 1024),
        pcre ? LineMatcher::PcreEngine : LineMatcher::QRegExpEngine);
    QCOMPARE(LineMatcher::engineFor(expression, 64 * 1024 - 1), LineMatcher::QRegExpEngine);
}

// PCRE2 would give "a", "bcd" and "", however long the page.
void TestLineMatcher::userExpressionKeepsQRegExpCaptures()
{
    const QString expression = QStringLiteral("(a|ab)(c|bcd)(d*)");
    LineMatcher rx(expression, LineMatcher::engineFor(expression, 1024 * 1024));
    QVERIFY(rx.match(QStringLiteral("abcd")));
    QCOMPARE(QStringList({ rx.capture(1), rx.capture(2), rx.capture(3) }), QStringList({ "ab", "c", "d" }));
}

// The generated pages of the benchmark and of equalCaptures are the saved
// pages' markup, not an approximation of it.
void TestLineMatcher::generatedRowsMatchSavedPages()
{
    using namespace NagiosPages;
    const QString hosts = head(Hosts)
        + hostRow("web1", "10.0.0.11", "DOWN", true, "CRITICAL - Host Unreachable (10.0.0.11)")
        + hostRow("db-2", "10.0.1.2", "UNREACHABLE", false, "CRITICAL - Network Unreachable (10.0.1.2)")
        + hostRow("mail.example.org", "10.0.0.25", "DOWN", true, "PING CRITICAL - Packet loss = 100%")
        + tail(Hosts, 3);
    QCOMPARE(hosts, readFile(QStringLiteral(WARDLET_TEST_DATA "/hosts-down.html")));

    const QString services = head(Services)
        + serviceRow("web1", true, "HTTP", "CRITICAL", true,
            "connect to address 10.0.0.11 and port 80: Connection refused")
        + serviceRow("web1", false, "Root Disk", "WARNING", false,
            "DISK WARNING - free space: / 812 MB (9% inode=71%)");
    QVERIFY(readFile(QStringLiteral(WARDLET_TEST_DATA "/services-problems.html")).startsWith(services));
}

void TestLineMatcher::equalCaptures_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("matchesSome");

    const QStringList fixtures = QDir(QStringLiteral(WARDLET_TEST_DATA)).entryList({ "*.html" }, QDir::Files);
    QVERIFY(fixtures.size() >= 5);
    for (const QString &name : fixtures) {
        QTest::addRow("saved %s", qPrintable(name))
            << readFile(QStringLiteral(WARDLET_TEST_DATA "/") + name) << (name != "hosts-none.html");
    }

    // Every status each switch stands for, and those no switch selects.
    const QString hosts = NagiosPages::hostsPage(24, { "DOWN", "UNREACHABLE", "UP", "PENDING" });
    const QString services
        = NagiosPages::servicesPage(40, { "CRITICAL", "WARNING", "UNKNOWN", "OK", "PENDING" });
    const QList<std::pair<const char *, QString (*)(QString)>> variants {
        { "Nagios 4", [](QString page) { return page; } },
        { "CRLF", [](QString page) { return allLineEnds(page, QStringLiteral("\r\n")); } },
        { "capitals", capitals },
        { "double quotes", [](QString page) { return page.replace(QLatin1Char('\''), QLatin1Char('"')); } },
        { "rows on one line", rowsOnOneLine },
        { "awkward cells", awkwardCells },
    };
    for (const auto &[variant, transform] : variants) {
        QTest::addRow("hosts, %s", variant) << transform(hosts) << true;
        QTest::addRow("services, %s", variant) << transform(services) << true;
    }

    // Characters on which PCRE2's defaults differ from QRegExp: U+017F (long s)
    // is "s" to PCRE2's case folding only, U+180E a space to PCRE2's "\s" only.
    const QChar longS(0x017F);
    const QChar mongolianVowelSeparator(0x180E);
    QTest::newRow("long s in the class attribute")
        << QStringLiteral("<td cla%1s='statusHOSTDOWN'><a href='x'>h</a>").arg(longS) << false;
    QTest::newRow("long s in the status")
        << QStringLiteral("<td class='%1tatusBGCRITICAL'><a href='x'>h</a>").arg(longS) << false;
    QTest::newRow("U+180E before the row")
        << QStringLiteral("%1<td class='statusHOSTDOWN'><a href='x'>h</a>").arg(mongolianVowelSeparator)
        << false;
    QTest::newRow("U+180E in the link")
        << QStringLiteral("<td class='statusBGCRITICAL'><a href='x%1'>h</a>").arg(mongolianVowelSeparator)
        << true;
}

// Each line, with every built-in expression: the same lines match, with the
// same whole match and groups.
void TestLineMatcher::equalCaptures()
{
    QFETCH(QString, page);
    QFETCH(bool, matchesSome);

    QStringList expressions = basicExpressions();
    expressions << ServerSession::DefaultHostsRegExp << ServerSession::DefaultServicesRegExp;
    QStringList differences;
    int matches = 0;
    for (const QString &expression : std::as_const(expressions)) {
        LineMatcher qregexp(expression, LineMatcher::QRegExpEngine);
        LineMatcher pcre(expression, LineMatcher::PcreEngine);
        forEachPageLine(page, [&](const QString &line) {
            const bool matched = qregexp.match(line);
            if (pcre.match(line) != matched) {
                differences << QStringLiteral("match %1: %2").arg(matched).arg(line);
                return;
            }
            if (!matched)
                return;
            ++matches;
            for (int pos = 0; pos <= 4; ++pos) {
                if (pcre.capture(pos) != qregexp.capture(pos))
                    differences << QStringLiteral("group %1: \"%2\" instead of \"%3\" in %4")
                                       .arg(pos)
                                       .arg(pcre.capture(pos), qregexp.capture(pos), line);
            }
        });
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 3).join(QLatin1Char('\n'))));
    QCOMPARE(matches > 0, matchesSome);
}

QTEST_GUILESS_MAIN(TestLineMatcher)
#include "tst_linematcher.moc"
