// The configuration window and the messages that point into it, in English
// and in the embedded Russian translation (the system language of this test),
// and the titles of the windows whose width stays whatever the title.
#include "about.h"
#include "configfixture.h"
#include "informationwindow.h"
#include "wardlettestaccess.h"

#include <QSignalSpy>
#include <QSslError>
#include <QTabBar>
#include <QtTest>

using namespace fixture;

class TestTranslatedWindow : public QObject, public WindowTestBase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tearDown(); }

    void certificateMessageNamesTab_data();
    void certificateMessageNamesTab();
    void tabStripFits_data();
    void tabStripFits();
    void fixedWidthTitlesFit();

private:
    struct TitledWindow
    {
        QString title;
        int width;
    };
    QList<TitledWindow> fixedWidthWindows(bool russian);
    void start(bool russian);
    QString miscTabText();
    // Switches the language as the user does: the general settings page, then Ok.
    void switchToRussian();
};

void TestTranslatedWindow::start(bool russian)
{
    clearStore();
    writeCommonSettings();
    QSettings(OrganizationName, ApplicationName)
        .setValue(CommonSettingsName + QStringLiteral("/DisableLocalization"), !russian);
    writeProfiles({ profileEntry(QStringLiteral("Alpha"), server.port(),
        { { QStringLiteral("UseHTTPS"), true },
            { QStringLiteral("HTTPSPort"), QString::number(server.port()) },
            { QStringLiteral("DenySSLCert"), true } }) });
    boxes = std::make_unique<BoxAnswerer>();
    wardlet = std::make_unique<Wardlet>();
    QCoreApplication::processEvents(); // the posted language change
}

QString TestTranslatedWindow::miscTabText()
{
    Ui_WardletClass &ui = WardletTestAccess(*wardlet).ui();
    return ui.tabConfig->tabText(ui.tabConfig->indexOf(ui.tabMisc));
}

void TestTranslatedWindow::switchToRussian()
{
    WardletTestAccess access(*wardlet);
    access.ui().actionConfig->trigger();
    access.ui().cbDisableLocalization->setChecked(false);
    access.ui().btnOk->click();
    QVERIFY(!wardlet->isVisible());
    QCoreApplication::processEvents();
}

void TestTranslatedWindow::certificateMessageNamesTab_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<bool>("switched"); // started in English, switched in the window
    QTest::newRow("English") << false << false;
    QTest::newRow("Russian") << true << false;
    QTest::newRow("switched to Russian") << false << true;
}

// The message names the tab as it reads in the window, whatever the language.
void TestTranslatedWindow::certificateMessageNamesTab()
{
    QFETCH(bool, russian);
    QFETCH(bool, switched);
    start(russian);
    if (switched)
        switchToRussian();
    const QString tab = miscTabText();
    QCOMPARE(tab == QStringLiteral("Misc"), !(russian || switched));

    ServerSession *session = WardletTestAccess(*wardlet).sessions().first();
    QSignalSpy messages(session, &ServerSession::sendInformation);
    boxes->answer(QMessageBox::No);
    QMetaObject::invokeMethod(session, "processSslErrors", Qt::DirectConnection,
        Q_ARG(QList<QSslError>, { QSslError(QSslError::SelfSignedCertificate) }));
    QCOMPARE(messages.count(), 1);
    const QString text = messages.first().first().toString();
    QVERIFY2(text.contains(QLatin1Char('"') + tab + QLatin1Char('"')), qPrintable(text));
    if (!russian && !switched)
        QVERIFY(text.endsWith(QStringLiteral("On the tab \"Misc\" in configuration window, you can allow SSL "
                                             "certificates which contain errors.\n")));
    else
        QVERIFY2(text.contains(QStringLiteral("На вкладке \"") + tab + QLatin1Char('"')), qPrintable(text));
    QCOMPARE(boxes->seen.size(), 1);
    QVERIFY(boxes->seen.first().text.startsWith(text));
}

void TestTranslatedWindow::tabStripFits_data()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("English") << false;
    QTest::newRow("Russian") << true;
}

// Every tab of the profile pages shows in full, without scroll arrows: the
// window grows to the right as far as the form allows.
void TestTranslatedWindow::tabStripFits()
{
    QFETCH(bool, russian);
    start(russian);
    WardletTestAccess access(*wardlet);
    access.ui().actionConfig->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(wardlet.get()));
    const QTabBar *tabs = access.ui().tabConfig->tabBar();
    QVERIFY(tabs->sizeHint().width() <= tabs->width());
    QVERIFY(wardlet->width() <= 800);
    if (!russian)
        QCOMPARE(wardlet->width(), 540);
    const QSize screen = wardlet->screen()->geometry().size();
    QCOMPARE(wardlet->geometry().left(), screen.width() / 2 - 252);
    wardlet->hide();
}

// The pop-up, the new-profile window and About, as the program opens them.
QList<TestTranslatedWindow::TitledWindow> TestTranslatedWindow::fixedWidthWindows(bool russian)
{
    start(russian);
    QList<TitledWindow> windows;
    const auto take = [&windows](QWidget *window) {
        windows.append({ window->windowTitle(), window->width() });
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    ProfileSettings profile;
    take(new InformationWindow(nullptr,
        { NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, QStringLiteral("web1"),
            QStringLiteral("http://n/web1"), QStringLiteral("HOSTDOWN"), {} },
        profile, QPoint(100, 100)));
    WardletTestAccess(*wardlet).ui().actionNewProfile->trigger();
    const QList<RenameProfile *> renames = renameWindows();
    if (renames.size() == 1)
        take(renames.first());
    take(new About);
    return windows;
}

// A window manager cuts a title that is wider than the window leaves it, and
// these windows do not grow for one. A translated title fits wherever the
// English one does when it is no wider; a short one may be wider still, up to
// half the window, about what icewm's title bar, with the most buttons, leaves.
// Measured in the bold application font, as title bars are drawn in bold.
void TestTranslatedWindow::fixedWidthTitlesFit()
{
    const QList<TitledWindow> english = fixedWidthWindows(false);
    tearDown();
    const QList<TitledWindow> russian = fixedWidthWindows(true);
    QCOMPARE(english.size(), 3);
    QCOMPARE(russian.size(), english.size());
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    for (int i = 0; i < russian.size(); ++i) {
        const QString &title = russian[i].title;
        QVERIFY2(title != english[i].title, qPrintable(title));
        const int width = metrics.horizontalAdvance(title);
        QVERIFY2(width <= metrics.horizontalAdvance(english[i].title) || width <= russian[i].width / 2,
            qPrintable(title));
    }
}

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    isolateHome(home);
    QStandardPaths::setTestModeEnabled(true);
    // Russian is the system language; the general setting decides whether it is used.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    qputenv("LANG", "ru_RU.UTF-8");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestTranslatedWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translatedwindow.moc"
