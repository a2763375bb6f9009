/*
 * Checks the About window: its English and Russian texts, window flags, fixed size and centred
 * place, that it deletes itself when closed, and that each label's text fits in its label. Every
 * test builds its own window. The translation tests install a QTranslator before building the
 * window and remove it afterwards, so later tests start untranslated.
 */
#include "about.h"

#include <QPointer>
#include <QScreen>
#include <QTranslator>
#include <QtTest>

// The About window in English and Russian, its place and its lifetime.
class TestAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void englishTexts();
    void windowShape();
    void closesAndDeletesItself();
    void russianTexts();
    void textsShowWhole_data();
    void textsShowWhole();
};

void TestAbout::englishTexts()
{
    About about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
    auto label
        = [&about](const char *name) { return about.findChild<QLabel *>(QLatin1String(name))->text(); };
    QCOMPARE(label("lbVersion"), QStringLiteral("Wardlet v 1.2.0.1"));
    QCOMPARE(label("lbDate"), QStringLiteral("Release date: 09.08.2009"));
    QCOMPARE(label("lbAutor"), QStringLiteral("Author: ") + AboutInfo::Author);
    QVERIFY(label("lbAbout").contains(QStringLiteral("Programm for monitoring <a href=\"")
        + AboutInfo::NagiosWebSite + QStringLiteral("\">")));
    QVERIFY(label("lbAbout").contains(QStringLiteral(">Nagios</span></a>")));
    QVERIFY(label("lbHomePage").contains(QStringLiteral("Web page:")));
    QVERIFY(label("lbHomePage")
                .contains(QStringLiteral("<a href=\"") + AboutInfo::ProductWebPage + QStringLiteral("\">")));
    QVERIFY(label("lbHomePage").contains(AboutInfo::ProductWebPageText + QStringLiteral("</span></a>")));
    QCOMPARE(about.findChild<QPushButton *>(QStringLiteral("btnClose"))->text(), QStringLiteral("Close"));
}

void TestAbout::windowShape()
{
    About about;
    QVERIFY(about.isWindow());
    QVERIFY(!about.parentWidget());
    const Qt::WindowFlags flags = about.windowFlags();
    for (Qt::WindowType hint :
        { Qt::MSWindowsFixedSizeDialogHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint })
        QVERIFY(flags.testFlag(hint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint) && !flags.testFlag(Qt::WindowMaximizeButtonHint));
    // X11 window managers grant closing only when asked, and everything when nothing is asked.
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // The minimum size equals the maximum, so the window cannot be resized from its 298 by 102
    // size.
    QCOMPARE(about.size(), QSize(298, 102));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.windowModality(), Qt::NonModal);
    QCOMPARE(about.font().pointSize(), 10);
    const QRect screen = about.screen()->geometry();
    // The centre uses integer halves of the screen size and the window size. For example, a 1024
    // by 768 screen gives (512 - 149, 384 - 51) = (363, 333). Only the screen's size is used, not
    // its origin.
    QCOMPARE(about.pos(), QPoint(screen.width() / 2 - 298 / 2, screen.height() / 2 - 102 / 2));
}

void TestAbout::closesAndDeletesItself()
{
    // A QPointer turns null once its window is deleted, so QTRY_VERIFY waits for the deferred
    // deletion after closing.
    QPointer<About> first = new About;
    QPointer<About> second = new About;
    first->show();
    second->show();
    first->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    QTRY_VERIFY(first.isNull());
    // Closing one window leaves the other open and visible.
    QVERIFY(second && second->isVisible());
    second->close(); // the title bar's close button ends the same way
    QTRY_VERIFY(second.isNull());
}

void TestAbout::russianTexts()
{
    QTranslator russian;
    QVERIFY(russian.load(QStringLiteral(":/translators/WardletLang_ru.qm")));
    // The translator is installed before the window is built, because the texts are taken at
    // construction.
    QCoreApplication::installTranslator(&russian);
    About opened;
    QCOMPARE(opened.windowTitle(), QStringLiteral("О программе..."));
    auto label = [](About &about, const char *name) {
        return about.findChild<QLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(label(opened, "lbVersion"), QStringLiteral("Wardlet версия 1.2.0.1"));
    QCOMPARE(label(opened, "lbDate"), QStringLiteral("Дата выпуска: 09.08.2009"));
    QCOMPARE(label(opened, "lbAutor"), QStringLiteral("Автор: ") + AboutInfo::Author);
    QVERIFY(label(opened, "lbAbout")
                .contains(QStringLiteral("Программа для мониторинга <a href=\"") + AboutInfo::NagiosWebSite));
    QVERIFY(label(opened, "lbHomePage").contains(AboutInfo::ProductWebPage));
    QCOMPARE(opened.findChild<QPushButton *>(QStringLiteral("btnClose"))->text(), QStringLiteral("Закрыть"));

    // Localisation turned off: a new window is English, the open one stays.
    QCoreApplication::removeTranslator(&russian);
    About later;
    QCOMPARE(later.windowTitle(), QStringLiteral("About..."));
    // Removing the translator does not retranslate a window that is already open.
    QCOMPARE(opened.windowTitle(), QStringLiteral("О программе..."));
}

void TestAbout::textsShowWhole_data()
{
    QTest::addColumn<QString>("translation");
    // An empty path installs no translator, which tests the built-in English texts.
    QTest::newRow("English") << QString();
    QTest::newRow("Russian") << QStringLiteral(":/translators/WardletLang_ru.qm");
}

// The window keeps its fixed size, so every line has to fit in it as it is.
void TestAbout::textsShowWhole()
{
    QFETCH(QString, translation);
    QTranslator translator;
    if (!translation.isEmpty()) {
        QVERIFY(translator.load(translation));
        QCoreApplication::installTranslator(&translator);
    }
    About about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QList<QLabel *> labels = about.findChildren<QLabel *>();
    // The count pins the number of labels, so adding a label to the window means changing this
    // number.
    QCOMPARE(labels.size(), 5);
    for (const QLabel *label : labels)
        QVERIFY2(label->sizeHint().width() <= label->contentsRect().width(), qPrintable(label->objectName()));
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
