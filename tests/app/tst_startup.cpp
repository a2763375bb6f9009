// Start-up and shutdown: the three endings from prepared stores, the fatal
// unreadable store, placement, quitting and the destruction of the sessions.
#include "httpupdater.h"
#include "testhttpserver.h"
#include "traytestkit.h"
#include "wardlettestaccess.h"

#include <QProcess>
#include <QScreen>
#include <QtTest>

using namespace TrayTestKit;

namespace {

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Child mode: constructs the main widget over a store that cannot be written,
// prints the box it shows and lets the constructor end the process.
int runUnreadableStoreChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            printf("%s|%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
            fflush(stdout);
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(10);
    Wardlet w;
    printf("constructor returned\n");
    return 0;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement()
    {
        writeStore(QStringLiteral("disabled-only"));
        Wardlet w;
        const QSize screen = w.screen()->geometry().size();
        QCOMPARE(w.geometry().topLeft(), QPoint(screen.width() / 2 - 252, screen.height() / 2 - 220));
        QCOMPARE(w.geometry().size(), QSize(540, 440));
        QVERIFY(!w.isVisible());
        QCOMPARE(iconImage(w.windowIcon()), iconImage(QIcon(IconNormal)));
        // Without the close button hint X11 window managers offer no close.
        const Qt::WindowFlags hints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
        QCOMPARE(w.windowFlags() & hints, hints);
    }

    // A: the first start writes the default configuration, warns, opens the
    // configuration window and the new-profile dialog; no update check.
    void endingNoProfile()
    {
        writeStore(QString());
        BoxAnswerer answerer({QMessageBox::Ok});
        Wardlet w;
        WardletTestAccess access(w);
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.first().title, QStringLiteral("Wardlet: configuration error."));
        QCOMPARE(answerer.seen.first().text,
                 QStringLiteral("No profile configurations can be found. Please configure programm before using."));
        QCOMPARE(answerer.seen.first().icon, QMessageBox::Warning);
        QVERIFY(access.sessions().isEmpty());
        QVERIFY(access.ui().actionCheckUpdates->isEnabled());
        QVERIFY(!access.updateTimer().isActive());
        QSettings store(OrganizationName, ApplicationName);
        QCOMPARE(store.value(QStringLiteral("CommonSettings/NumMenuOnLMK")).toInt(), 0);
        QCOMPARE(store.value(QStringLiteral("NagiosServers/size")).toInt(), 0);
        QVERIFY(w.isVisible());
        QTRY_VERIFY(!answerer.otherWindows.isEmpty() || QApplication::topLevelWidgets().size() > 1);
        w.hide();
    }

    // B: profiles stored, none can start: the error balloon, the trouble sound
    // whatever the profiles say, the problem icon; no update check.
    void endingNoSession_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("warnings");
        QTest::newRow("only disabled profiles") << "disabled-only" << 0;
        QTest::newRow("profile failing the check") << "unchecked-profile" << 1;
    }
    void endingNoSession()
    {
        QFETCH(QString, fixture);
        QFETCH(int, warnings);
        writeStore(fixture);
        BoxAnswerer answerer({QMessageBox::Ok, QMessageBox::Ok});
        Wardlet w;
        WardletTestAccess access(w);
        QCOMPARE(answerer.seen.size(), warnings);
        if (warnings)
            QCOMPARE(answerer.seen.first().title, QStringLiteral("Wardlet: configuration error"));
        QCOMPARE(access.sessions().size(), 1);
        QCOMPARE(ServerSession::activeSessions, 0);
        // The balloon waits for the event loop, when the icon has its place.
        QVERIFY(access.lastBalloonTitle().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(access.lastBalloonTitle(), QStringLiteral("Wardlet: error"), 10000);
        QCOMPARE(access.lastBalloonText(), QStringLiteral("Can't launch any server profile."));
        QCOMPARE(access.lastBalloonIcon(), QSystemTrayIcon::Critical);
        access.forgetLastBalloon();
        QTest::qWait(2500); // longer than the wait for a docked icon: shown once only
        QVERIFY(access.lastBalloonTitle().isEmpty());
        QVERIFY(access.soundPlayer().lastPlayed().endsWith(QStringLiteral("/trouble.wav")));
        QCOMPARE(iconImage(access.trayIcon().icon()), iconImage(QIcon(IconProblem)));
        QCOMPARE(access.trayIcon().toolTip(), QStringLiteral("Wardlet\nNo active profiles found."));
        QVERIFY(access.ui().actionCheckUpdates->isEnabled());
        QVERIFY(!access.updateTimer().isActive());
        QVERIFY(!w.isVisible());
    }

    // C with two running sessions; "Exit" ends the loop with 0, and the
    // destructor deletes the sessions, which leave the counters.
    void exitAndDestruction()
    {
        TestHttpServer server;
        QVERIFY(server.listen());
        writeStore(QStringLiteral("two-profiles"), {{QStringLiteral("ENABLED1"), QStringLiteral("true")},
                                                   {QStringLiteral("ENABLED2"), QStringLiteral("true")},
                                                   {QStringLiteral("PORT1"), QString::number(server.port())},
                                                   {QStringLiteral("PORT2"), QString::number(server.port())},
                                                   {QStringLiteral("PERIOD"), QStringLiteral("600")},
                                                   {QStringLiteral("BALLOONS"), QStringLiteral("true")},
                                                   {QStringLiteral("HOSTS1"), QStringLiteral("true")},
                                                   {QStringLiteral("SERVICES2"), QStringLiteral("true")}});
        auto *w = new Wardlet;
        WardletTestAccess access(*w);
        QCOMPARE(ServerSession::activeSessions, 2);
        QVERIFY(!w->isVisible());
        QVERIFY(access.lastBalloonTitle().isEmpty());

        QTimer::singleShot(0, access.ui().actionQuit, &QAction::trigger);
        QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(99); }); // hang guard only
        QCOMPARE(QApplication::exec(), 0);
        const QPointer<HttpUpdater> updater = access.updater();
        QVERIFY(updater);
        delete w;
        QVERIFY2(!updater, "the update checker goes with the main widget");
        QCOMPARE(ServerSession::activeSessions, 0);
        QCOMPARE(ServerSession::erroneousSessions, 0);
    }

    // A store that cannot be read even after the default configuration was
    // written: the critical box, then exit code -1 without a tray icon.
    void unreadableStore()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("config"));
        QFile blocker(home.filePath(QStringLiteral("config/") + OrganizationName));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the settings folder belongs
        blocker.close();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--unreadable-store-child")});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 255); // -1 as the system reports it
        QVERIFY2(out.contains(QStringLiteral("Wardlet|Default configuration is created but can't be read.")),
                 qPrintable(out));
        QVERIFY(!out.contains(QStringLiteral("constructor returned")));
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--unreadable-store-child") == 0)
        return runUnreadableStoreChild(1, argv);
    TrayTestKit::isolateFromHome();
    QApplication app(argc, argv);
    TestStartup tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_startup.moc"
