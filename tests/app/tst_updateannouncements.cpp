// Update announcements: quiet and requested checks against a local version
// file, the new-version box, re-arming and the action's state. Every request
// of the program goes through a local server acting as its HTTP proxy, so the
// update location's real host is never contacted.
#include "httpupdater.h"
#include "testhttpserver.h"
#include "traytestkit.h"
#include "wardlettestaccess.h"

#include <QLabel>
#include <QNetworkProxy>
#include <QtTest>

using namespace TrayTestKit;

namespace {

// The proxy's pages and its request log are both keyed by this string, so every test that sets,
// removes or counts the version file goes through it; the port is written out as ":80" even though
// it is the default.
QString versionTarget()
{
    // The absolute form a client sends to its proxy.
    return QStringLiteral("http://") + HttpUpdater::defaultHost()
           + QStringLiteral(":80/projects/wardlet/latest-version-win32.txt");
}

const QString NewVersionText = QStringLiteral(
    "<font>New version of programm is available: 1.2.0.2<br>Current version: 1.2.0.1<br>Click <a "
    "href='http://dl.example/wardlet-1.2.0.2.tar.gz\n'>here</a> for download.</font>");

// Where a label shows a link, found as a user finds it: by moving the mouse
// over the label until the link is under it.
std::optional<QPoint> linkPosition(QLabel *label)
{
    // Written by the lambda below through its reference capture, so it becomes non-empty as soon
    // as any link is under the pointer.
    QString hovered;
    const QMetaObject::Connection watch
        = QObject::connect(label, &QLabel::linkHovered, label, [&](const QString &link) { hovered = link; });
    // The lambda holds a reference to a local, so the connection is dropped on every return path
    // before that local goes away.
    const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });
    // Scans every second pixel, row by row, starting one pixel in from the edge. A 300x40 label
    // gets at most 20 rows of 150 points, or 3000 move events, and the first point that hovers a
    // link is returned.
    for (int y = 1; y < label->height(); y += 2) {
        for (int x = 1; x < label->width(); x += 2) {
            const QPointF at(x, y);
            QMouseEvent move(
                QEvent::MouseMove, at, label->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers the move synchronously, so any linkHovered it causes has already
            // set hovered before the check below.
            QApplication::sendEvent(label, &move);
            if (!hovered.isEmpty())
                return QPoint(x, y);
        }
    }
    // No sampled point lay over a link; callers turn this into a failure with a message.
    return std::nullopt;
}

} // namespace

// One local server acts as the program's HTTP proxy for every test. Each test installs the version
// page it needs, builds a fresh Wardlet, drives a check through WardletTestAccess and inspects
// boxes, balloons, the check action and the update timer.
class TestUpdateAnnouncements : public QObject
{
    Q_OBJECT

private:
    // Pages and faults set by one test stay in place for the next, so each test sets or removes
    // the version page first.
    TestHttpServer proxy;

    // DisableAutoUpdate is written after writeStore, so this string value is the one the store
    // holds when Wardlet is built.
    void startDisabledOnly(const QString &noUpdate = QStringLiteral("false"))
    {
        writeStore(QStringLiteral("disabled-only"));
        QSettings store(OrganizationName, ApplicationName);
        store.setValue(QStringLiteral("CommonSettings/DisableAutoUpdate"), noUpdate);
    }

    // Waits until the running check has been announced.
    static void waitForCheck(WardletTestAccess &access)
    {
        // The action is disabled while a check runs, so its re-enabling marks the end. QTRY_VERIFY
        // keeps the event loop running until then, or fails after its default timeout.
        QTRY_VERIFY(access.ui().actionCheckUpdates->isEnabled());
    }

private Q_SLOTS:
    // Every request the program makes through the application proxy reaches the local server
    // instead of the real update host.
    void initTestCase()
    {
        QVERIFY(proxy.listen());
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
    }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("versionFile"); // empty: no such file (404); "-": nothing listens
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QString>("boxText");        // empty: no box
        QTest::addColumn<QString>("balloonText");    // empty: no balloon

        const QByteArray newer = "1.2.0.2 http://dl.example/wardlet-1.2.0.2.tar.gz\n";
        const QString latest = QStringLiteral("You are using the latest stable version of the program.");
        // Requested checks always report something. Quiet checks report only a newer version; for
        // same, lower, missing or unreachable files they show neither a box nor a balloon.
        QTest::newRow("newer, requested") << newer << false << NewVersionText << "";
        QTest::newRow("newer, quiet") << newer << true << NewVersionText << "";
        QTest::newRow("same, requested") << QByteArray("1.2.0.1 http://dl.example/x\n") << false << latest << "";
        QTest::newRow("same, quiet") << QByteArray("1.2.0.1 http://dl.example/x\n") << true << "" << "";
        QTest::newRow("lower, requested") << QByteArray("1.1.9.9 http://dl.example/x") << false << latest << "";
        QTest::newRow("lower, quiet") << QByteArray("0.9.0.0 http://dl.example/x") << true << "" << "";
        QTest::newRow("missing, requested")
            << QByteArray() << false << ""
            << "Can't get information about latest version: 'Can't get information about updates location. "
               "Server return HTTP code: 404'";
        QTest::newRow("missing, quiet") << QByteArray() << true << "" << "";
        // The '*' stands for any non-empty error text; the test matches it by prefix and closing
        // quote, not literally.
        QTest::newRow("unreachable, requested") << QByteArray("-") << false << ""
                                                << "Can't get information about latest version: '*'";
        QTest::newRow("unreachable, quiet") << QByteArray("-") << true << "" << "";
    }
    void outcomes()
    {
        QFETCH(QByteArray, versionFile);
        QFETCH(bool, quiet);
        QFETCH(QString, boxText);
        QFETCH(QString, balloonText);
        const bool unreachable = versionFile == "-";
        // The unreachable row also removes the page, so no earlier page can be served if a request
        // reaches the live server.
        if (versionFile.isEmpty() || unreachable)
            proxy.removePage(versionTarget());
        else
            proxy.setPage(versionTarget(), versionFile);
        // Points the application proxy at a port nothing listens on, so the check fails at
        // connection time.
        if (unreachable)
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                             TestHttpServer::closedPort()));
        // Puts the live server back as proxy even when a failed check returns early, so later
        // tests reach it.
        const auto restoreProxy = qScopeGuard([this] {
            QNetworkProxy::setApplicationProxy(
                QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
        });

        startDisabledOnly();
        Wardlet w;
        WardletTestAccess access(w);
        QVERIFY(access.ui().actionCheckUpdates->isEnabled()); // ending B starts no check
        QVERIFY(!access.updateTimer().isActive());
        // Ending B's balloon follows once the event loop runs.
        QTRY_COMPARE_WITH_TIMEOUT(
            access.lastBalloonText(), QStringLiteral("Can't launch any server profile."), 10000);
        // A marker that a check showing no balloon must leave in place, while a check that shows
        // one must clear it.
        access.lastTrayMessageUrl() = QStringLiteral("http://n/earlier");
        // Clears the start-up balloon, so an empty title later means this check showed none.
        access.forgetLastBalloon();

        // Answers each box with Ok and records what it saw, so the modal box cannot block the
        // test.
        BoxAnswerer answerer({QMessageBox::Ok});
        if (quiet)
            access.checkUpdatesQuiet();
        else
            access.checkUpdates();
        // The action is disabled at once, before the event loop has run, so the check is known to
        // be in progress.
        QVERIFY(!access.ui().actionCheckUpdates->isEnabled());
        waitForCheck(access);

        QCOMPARE(answerer.seen.size(), boxText.isEmpty() ? 0 : 1);
        if (!boxText.isEmpty()) {
            const SeenBox &box = answerer.seen.first();
            QCOMPARE(box.title, QStringLiteral("Wardlet"));
            QCOMPARE(box.text, boxText);
            QCOMPARE(box.icon, QMessageBox::Information);
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            // The answer to the user's own request takes the keyboard; news
            // of a quiet check waits until the user turns to it, whatever the
            // user is typing.
            QCOMPARE(box.askedForFocus, !quiet);
            QCOMPARE(box.acceptsFocus, !quiet);
        }
        if (balloonText.isEmpty()) {
            QVERIFY(access.lastBalloonTitle().isEmpty());
            QCOMPARE(access.lastTrayMessageUrl(), QStringLiteral("http://n/earlier"));
        } else {
            QCOMPARE(access.lastBalloonTitle(), QStringLiteral("Wardlet"));
            // For "...latest version: '*'", chopped(2) leaves the prefix "...latest version: '".
            // The real text must be at least two characters longer than that prefix, one error
            // character plus the closing quote, and must end with a quote.
            if (balloonText.endsWith(QLatin1String("'*'"))) {
                const QString prefix = balloonText.chopped(2);
                QVERIFY2(access.lastBalloonText().startsWith(prefix), qPrintable(access.lastBalloonText()));
                QVERIFY(access.lastBalloonText().size() > prefix.size() + 1);
                QVERIFY(access.lastBalloonText().endsWith(QLatin1Char('\'')));
            } else {
                QCOMPARE(access.lastBalloonText(), balloonText);
            }
            QCOMPARE(access.lastBalloonIcon(), QSystemTrayIcon::Warning);
            QVERIFY(access.lastTrayMessageUrl().isEmpty());
        }
        // Whatever the outcome, and whether the check was quiet or requested, the next check is
        // armed as quiet. The single-shot timer waits 86400000 ms, which is 24 hours.
        QVERIFY(access.quietUpdateCheck());
        QVERIFY(access.updateTimer().isActive());
        QVERIFY(access.updateTimer().isSingleShot());
        QCOMPARE(access.updateTimer().interval(), 86400000);
    }

    // With automatic checks off, a requested check still reports, and no
    // timer follows it.
    void requestedWithAutoUpdateOff()
    {
        // Same version as the current one, so only a requested check produces a box.
        proxy.setPage(versionTarget(), "1.2.0.1 http://dl.example/x\n");
        startDisabledOnly(QStringLiteral("true"));
        Wardlet w;
        WardletTestAccess access(w);
        BoxAnswerer answerer({QMessageBox::Ok});
        access.checkUpdates();
        waitForCheck(access);
        QCOMPARE(answerer.seen.size(), 1);
        // With DisableAutoUpdate set to "true", the requested check still answers but no daily
        // timer is armed.
        QVERIFY(!access.updateTimer().isActive());
    }

    // A check that hangs ends as a failure and gives the action back.
    void stalledCheckEnablesActionAgain()
    {
        proxy.setPage(versionTarget(), "1.2.0.2 http://dl.example/x\n");
        // The server sends headers and then nothing more, so only the transfer timeout can end the
        // request.
        proxy.setFault(TestHttpServer::HeadersThenSilence);
        // Restores NoFault on every exit, so later tests get full replies.
        const auto restoreProxy = qScopeGuard([this] { proxy.setFault(TestHttpServer::NoFault); });
        startDisabledOnly();
        Wardlet w;
        WardletTestAccess access(w);
        // A 300 ms transfer timeout lets the stalled reply end well within waitForCheck's polling
        // time.
        access.updater()->setTransferTimeout(300);
        access.forgetLastBalloon();
        access.checkUpdates();
        QVERIFY(!access.ui().actionCheckUpdates->isEnabled());
        waitForCheck(access);
        QCOMPARE(access.lastBalloonText(),
                 QStringLiteral("Can't get information about latest version: 'Connection timed out'"));
        // A failed check still re-arms the daily timer while automatic checks are on.
        QVERIFY(access.updateTimer().isActive());
    }

    // The version file is outside input: its address cannot add markup, and
    // only a web address is ever opened from the box.
    void newVersionBoxIsSafe_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("opens");
        // The quote and the angle brackets must arrive as &#39;, &gt; and &lt;, and the address is
        // still opened once.
        QTest::newRow("quote and markup") << QByteArray("http://x/'><b>bold</b>") << "http://x/&#39;&gt;&lt;b&gt;bold&lt;/b&gt;"
                                          << true;
        // A file: address is shown unchanged, but the catcher must record nothing.
        QTest::newRow("file address") << QByteArray("file:///etc/passwd") << "file:///etc/passwd" << false;
    }
    void newVersionBoxIsSafe()
    {
        QFETCH(QByteArray, address);
        QFETCH(QString, shown);
        QFETCH(bool, opens);
        proxy.setPage(versionTarget(), "1.3.0.0 " + address);
        startDisabledOnly();
        Wardlet w;
        WardletTestAccess access(w);
        UrlCatcher catcher;
        QString text;
        bool clicked = false;
        QTimer poll;
        // Polls every 10 ms for the modal box and handles only the first one it finds; clicked
        // guards against acting twice.
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || clicked)
                return;
            clicked = true;
            text = box->text();
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            // The label must not open links on its own, so every click goes through the program,
            // which chooses what to open.
            QVERIFY(!label->openExternalLinks());
            // The emitted link ends in a newline, yet the check below expects the opened URL to
            // equal the address without it.
            Q_EMIT label->linkActivated(QString::fromUtf8(address) + QLatin1Char('\n'));
            box->accept();
        });
        // Started before the check so that it fires inside whatever event loop runs while the
        // modal box is shown.
        poll.start(10);
        access.checkUpdatesQuiet();
        waitForCheck(access);
        QVERIFY(clicked);
        // The text is tested as markup, so an unescaped quote in the address would end the href
        // early and fail here.
        QVERIFY2(text.contains(QStringLiteral("<a href='") + shown + QStringLiteral("'>here</a>")), qPrintable(text));
        QCOMPARE(catcher.opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(catcher.opened.first(), QUrl(QString::fromUtf8(address)));
    }

    // A click on "here" opens the address; where the desktop cannot open it,
    // the same warning as for any other link says so.
    void newVersionLinkClicked_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("keyboard"); // Tab to the link and Return, instead of a click
        QTest::newRow("with a browser") << true << false;
        QTest::newRow("without a browser") << false << false;
        QTest::newRow("by keyboard, without a browser") << false << true;
    }
    void newVersionLinkClicked()
    {
        QFETCH(bool, browser);
        QFETCH(bool, keyboard);
        const QString address = QStringLiteral("http://dl.example/wardlet-1.3.0.0.tar.gz");
        proxy.setPage(versionTarget(), "1.3.0.0 " + address.toUtf8() + '\n');
        startDisabledOnly();
        Wardlet w;
        WardletTestAccess access(w);
        // Without a catcher, the row expects the program's warning box instead of an opened URL.
        std::optional<UrlCatcher> catcher;
        if (browser)
            catcher.emplace();

        // QPointer turns null if the update box is deleted, so a later box is never compared with
        // a stale pointer.
        QPointer<QMessageBox> updateBox;
        bool clicked = false;
        QStringList warnings;
        bool boxesOnTop = true;
        bool warningAboveBox = true;
        QTimer poll;
        // The first modal box becomes the update box. Any other modal box is the warning, which is
        // recorded and dismissed. Once the link has been used and the update box is active again,
        // it is accepted to end the check.
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                return;
            } else if (!updateBox) {
                updateBox = box;
                boxesOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                // Clicked from a timer of its own: the warning opens in a nested loop.
                QTimer::singleShot(0, box, [&, box] {
                    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                    if (keyboard) {
                        // At most four Tabs move focus to the text label; if focus never reaches
                        // it, the test fails rather than pressing Return on a button.
                        for (int tabs = 0; tabs < 4 && box->focusWidget() != label; ++tabs)
                            QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
                        QVERIFY2(box->focusWidget() == label, "Tab never reaches the text");
                        QTest::keyClick(label, Qt::Key_Tab); // from the text to its link
                        QTest::keyClick(label, Qt::Key_Return);
                        clicked = true;
                        return;
                    }
                    // The mouse path looks for the link by hovering, as a user would, instead of
                    // using a fixed position.
                    const std::optional<QPoint> at = linkPosition(label);
                    QVERIFY2(at, "the mouse finds no link in the box");
                    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, *at);
                    clicked = true;
                });
            } else if (box != updateBox) {
                // Recorded as "title|text", the form the expected warning list uses.
                warnings.append(box->windowTitle() + QLatin1Char('|') + box->text());
                boxesOnTop = boxesOnTop && box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                // The warning must be a transient child of the update box's window so that it
                // opens above it.
                warningAboveBox = box->windowHandle()->transientParent() == updateBox->windowHandle();
                box->button(QMessageBox::Ok)->click();
            } else if (clicked) {
                // Reached only after the link was used and any warning was closed, which leaves
                // the update box active again.
                box->accept();
            }
        });
        poll.start(10);
        access.checkUpdatesQuiet();
        waitForCheck(access);
        QVERIFY(clicked);
        // Pop-ups may stay on top: neither box may open behind them.
        QVERIFY(boxesOnTop);
        QVERIFY(warningAboveBox);
        if (browser) {
            // Exactly one open request, for the address exactly as the version file gave it.
            QCOMPARE(catcher->opened, QList<QUrl> { QUrl(address) });
            QVERIFY(warnings.isEmpty());
        } else {
            // The warning title is the program name followed by ": warning", and the text is a
            // fixed sentence, a newline and the address.
            QCOMPARE(warnings,
                QStringList {
                    QStringLiteral("Wardlet: warning|The address could not be opened:\n") + address });
        }
    }

    // Start-up with a running profile: a quiet check at once and the daily
    // timer; with automatic checks off, neither.
    void startupCheck_data()
    {
        QTest::addColumn<bool>("autoUpdateOff");
        QTest::newRow("automatic checks on") << false;
        QTest::newRow("automatic checks off") << true;
    }
    void startupCheck()
    {
        QFETCH(bool, autoUpdateOff);
        proxy.setPage(versionTarget(), "1.2.0.1 http://dl.example/x\n");
        // Of these keys, only NOUPDATE changes between rows; it follows autoUpdateOff.
        writeStore(QStringLiteral("one-profile"),
                   {{QStringLiteral("TILE"), QStringLiteral("true")},
                    {QStringLiteral("NOUPDATE"), autoUpdateOff ? QStringLiteral("true") : QStringLiteral("false")},
                    {QStringLiteral("LMK"), QStringLiteral("0")},
                    {QStringLiteral("PORT"), QString::number(TestHttpServer::closedPort())},
                    {QStringLiteral("PERIOD"), QStringLiteral("600")},
                    {QStringLiteral("BALLOONS"), QStringLiteral("true")},
                    {QStringLiteral("NOSOUND"), QStringLiteral("true")},
                    {QStringLiteral("AUTOCLOSE"), QStringLiteral("false")}});
        // The proxy's request log persists across tests, so this baseline makes the count below
        // refer to this start-up only.
        const int before = proxy.requests().count(versionTarget());
        // Created before the window, so any box from the start-up check is answered.
        BoxAnswerer answerer({QMessageBox::Ok});
        Wardlet w;
        WardletTestAccess access(w);
        QCOMPARE(ServerSession::activeSessions, 1);
        // The action stays enabled only when no start-up check began, which is the case with
        // automatic checks off.
        QCOMPARE(access.ui().actionCheckUpdates->isEnabled(), autoUpdateOff);
        QCOMPARE(access.updateTimer().isActive(), !autoUpdateOff);
        if (!autoUpdateOff) {
            QCOMPARE(access.updateTimer().interval(), 86400000);
            waitForCheck(access);
            // Exactly one request for the version file per start-up check.
            QCOMPARE(proxy.requests().count(versionTarget()), before + 1);
        }
        // The version file lists the current version, so a quiet check shows no box.
        QVERIFY(answerer.seen.isEmpty()); // quiet: the current version is not reported
    }
};

WARDLET_TRAY_TEST_MAIN(TestUpdateAnnouncements)
#include "tst_updateannouncements.moc"
