// The tray icon, its tooltip and menu, the answers to session messages and
// the balloon link.
#include "about.h"
#include "boxrecorder.h"
#include "informationwindow.h"
#include "notificationtext.h"
#include "renameprofile.h"
#include "testhttpserver.h"
#include "traytestkit.h"
#include "wardlettestaccess.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace TrayTestKit;

namespace {

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool showsIcon(QSystemTrayIcon &tray, const QString &resource)
{
    return iconImage(tray.icon()) == iconImage(QIcon(resource));
}

NagiosObjectInfo host(const QString &name)
{
    return {NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, name, QStringLiteral("http://n/") + name,
            QStringLiteral("HOSTDOWN"), {}};
}

// The window of that class that is on screen now, if any.
template <typename Window> QWidget *shownWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<Window *>(window) && window->isVisible())
            return window;
    }
    return nullptr;
}

// Notes which top-level windows are raised, in order.
class RaiseRecorder : public QObject
{
public:
    RaiseRecorder() { qApp->installEventFilter(this); }
    QStringList raised; // class names

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow() && event->type() == QEvent::ZOrderChange)
            raised.append(QString::fromLatin1(widget->metaObject()->className()));
        return false;
    }
};

// Whether a shown window is on top, as the widget and its native window say.
bool keptOnTop(const QWidget *window)
{
    return window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
        && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// Hands the next message box that waits for an answer to `answer`, within
// the box's own event loop.
void onNextBox(QTimer &poll, const std::function<void(QMessageBox *)> &answer)
{
    QObject::connect(&poll, &QTimer::timeout, &poll, [&poll, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        answer(box);
    });
    poll.start(1);
}

// Whether the last native window shown asked to stay on top as it was shown:
// the window manager files it by the state it maps with.
class ShownOnTop : public QObject
{
public:
    ShownOnTop() { qApp->installEventFilter(this); }
    bool onTop = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWindowType())
            onTop = static_cast<QWindow *>(watched)->flags().testFlag(Qt::WindowStaysOnTopHint);
        return QObject::eventFilter(watched, event);
    }
};

// The class-wide session counters, put back after a test that sets them.
struct CounterGuard
{
    int active = ServerSession::activeSessions;
    int erroneous = ServerSession::erroneousSessions;
    ~CounterGuard()
    {
        ServerSession::activeSessions = active;
        ServerSession::erroneousSessions = erroneous;
    }
};

} // namespace

class TestTrayState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Wardlet> start(bool bothEnabled = true)
    {
        writeStore(QStringLiteral("two-profiles"), {{QStringLiteral("ENABLED1"), QStringLiteral("true")},
                                                   {QStringLiteral("ENABLED2"), bothEnabled ? "true" : "false"},
                                                   {QStringLiteral("PORT1"), QString::number(TestHttpServer::closedPort())},
                                                   {QStringLiteral("PORT2"), QString::number(TestHttpServer::closedPort())},
                                                   {QStringLiteral("PERIOD"), QStringLiteral("600")},
                                                   {QStringLiteral("BALLOONS"), QStringLiteral("true")},
                                                   {QStringLiteral("HOSTS1"), QStringLiteral("true")},
                                                   {QStringLiteral("SERVICES2"), QStringLiteral("true")}});
        return std::make_unique<Wardlet>();
    }

private Q_SLOTS:
    void trayIconAndMenu()
    {
        auto w = start();
        WardletTestAccess access(*w);
        QVERIFY(access.trayIcon().isVisible());
        QCOMPARE(access.trayIcon().contextMenu(), &access.trayMenu());
        QCOMPARE(access.trayIcon().toolTip(), QStringLiteral("Wardlet"));
        QVERIFY(showsIcon(access.trayIcon(), IconNormal));

        Ui_WardletClass &ui = access.ui();
        const QList<QAction *> actions = access.trayMenu().actions();
        QCOMPARE(actions.size(), 8);
        const QList<QAction *> expected{ui.actionConfig, nullptr, ui.actionCheckUpdates, ui.actionAbout,
                                        nullptr, ui.actionCloseAll, nullptr, ui.actionQuit};
        for (int i = 0; i < actions.size(); ++i) {
            if (expected.at(i))
                QCOMPARE(actions.at(i), expected.at(i));
            else
                QVERIFY(actions.at(i)->isSeparator());
        }
        QVERIFY(!ui.actionEmpty->isEnabled());
        QVERIFY(!ui.actionUnmonitored->isEnabled());
    }

    void stateIcon_data()
    {
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("erroneous");
        QTest::addColumn<QString>("icon");
        QTest::newRow("none active") << 0 << 0 << IconProblem;
        QTest::newRow("none active, stale error count") << 0 << 1 << IconProblem;
        QTest::newRow("all well") << 2 << 0 << IconNormal;
        QTest::newRow("some in error") << 2 << 1 << IconServerProblem;
        QTest::newRow("all in error") << 2 << 2 << IconProblem;
        QTest::newRow("one of one in error") << 1 << 1 << IconProblem;
    }
    void stateIcon()
    {
        QFETCH(int, active);
        QFETCH(int, erroneous);
        QFETCH(QString, icon);
        auto w = start();
        WardletTestAccess access(*w);
        CounterGuard guard;
        ServerSession::activeSessions = active;
        ServerSession::erroneousSessions = erroneous;
        access.updateTrayIcon();
        QVERIFY(showsIcon(access.trayIcon(), icon));
    }

    void toolTip()
    {
        auto w = start();
        WardletTestAccess access(*w);
        QCOMPARE(ServerSession::activeSessions, 2);
        access.sessions().at(0)->objects = {host(QStringLiteral("a")), host(QStringLiteral("b"))};
        access.sessions().at(1)->objects = {host(QStringLiteral("c"))};
        access.updateTrayToolTip();
        const QStringList lines = access.trayIcon().toolTip().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QStringLiteral("Wardlet"));
        QCOMPARE(lines.at(1), QStringLiteral("Active profiles: 2"));
        QCOMPARE(lines.at(2), QStringLiteral("Hosts down count: 3"));
        QCOMPARE(lines.at(3), QStringLiteral("Problem services: 0"));
        QVERIFY2(QRegularExpression(QStringLiteral("^Last update: \\d\\d:\\d\\d:\\d\\d \\d\\d\\.\\d\\d\\.\\d{4}$"))
                     .match(lines.at(4))
                     .hasMatch(),
                 qPrintable(lines.at(4)));

        CounterGuard guard;
        ServerSession::activeSessions = 0;
        access.updateTrayToolTip();
        QCOMPARE(access.trayIcon().toolTip(), QStringLiteral("Wardlet\nNo active profiles found."));
    }

    // Every session message empties the balloon link and chooses the icon;
    // information and error messages become balloons, errors with the sound.
    void sessionMessages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("trouble");
        QTest::newRow("information") << int(ServerSession::InfoMessage) << "Wardlet: information"
                                     << int(QSystemTrayIcon::Information) << false;
        QTest::newRow("error") << int(ServerSession::ErrorMessage) << "Wardlet: error"
                               << int(QSystemTrayIcon::Critical) << true;
        QTest::newRow("kind 1") << 1 << "" << int(QSystemTrayIcon::NoIcon) << false;
    }
    void sessionMessages()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(bool, trouble);
        auto w = start();
        WardletTestAccess access(*w);
        ServerSession *beta = access.sessions().at(1); // its profile has DisableSounds set
        access.lastTrayMessageUrl() = QStringLiteral("http://n/earlier");
        access.forgetLastBalloon();
        access.trayIcon().setIcon(QIcon(IconHostDown1));
        const QString text = QStringLiteral("Profile 'Alpha'\n<b>Connection</b> & more");

        Q_EMIT beta->sendInformation(text, ServerSession::InfoMessageType(type));

        QVERIFY(access.lastTrayMessageUrl().isEmpty());
        QVERIFY(showsIcon(access.trayIcon(), IconNormal));
        QCOMPARE(access.lastBalloonTitle(), title);
        QCOMPARE(access.lastBalloonText(), title.isEmpty() ? QString() : text);
        QCOMPARE(int(access.lastBalloonIcon()), icon);
        QCOMPARE(access.soundPlayer().lastPlayed().endsWith(QStringLiteral("/trouble.wav")), trouble);
        if (type == ServerSession::ErrorMessage)
            QVERIFY(access.trayIcon().toolTip().startsWith(QStringLiteral("Wardlet\nActive profiles: 2")));
    }

    // Pop-ups may stay on top of every window: each box and window the
    // program opens while one is shown is stacked above it; a box is kept
    // above the pop-up whose link opened it. Windows opened without such
    // pop-ups are ordinary ones.
    void opensAbovePopups_data()
    {
        QTest::addColumn<QString>("opens");
        QTest::addColumn<bool>("popupOnTop"); // a pop-up that stays on top is shown first
        QTest::addColumn<bool>("onTop");
        QTest::newRow("link warning") << "link" << true << true;
        QTest::newRow("critical box") << "critical" << true << true;
        QTest::newRow("critical box, ordinary pop-up") << "critical" << false << true;
        QTest::newRow("About") << "about" << true << true;
        QTest::newRow("About, ordinary pop-up") << "about" << false << false;
        QTest::newRow("configuration window") << "config" << true << true;
        QTest::newRow("configuration window, ordinary pop-up") << "config" << false << false;
        QTest::newRow("rename window") << "rename" << true << true;
        QTest::newRow("rename window, ordinary pop-up") << "rename" << false << true;
    }
    void opensAbovePopups()
    {
        QFETCH(QString, opens);
        QFETCH(bool, popupOnTop);
        QFETCH(bool, onTop);
        auto w = start();
        WardletTestAccess access(*w);
        if (opens == QLatin1String("config")) {
            // Opened once above pop-ups: the flag is decided afresh at each opening.
            w->setWindowFlag(Qt::WindowStaysOnTopHint, !onTop);
        }
        ProfileSettings profile {};
        profile.PopupsStayOnTop = popupOnTop;
        auto *popup = new InformationWindow(nullptr, host(QStringLiteral("web1")), profile, QPoint(100, 100));
        const auto closePopup = qScopeGuard([popup] {
            popup->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });

        BoxRecorder recorder;
        QWidget *window = nullptr;
        if (opens == QLatin1String("link")) {
            Q_EMIT popup->findChild<QLabel *>(QStringLiteral("lbHostLink"))
                ->linkActivated(QStringLiteral("http://n/x"));
        } else if (opens == QLatin1String("critical")) {
            Q_EMIT access.sessions().at(1)->sendInformation(
                QStringLiteral("Authentication failed"), ServerSession::CriticalErrorMessage);
        } else if (opens == QLatin1String("about")) {
            access.ui().actionAbout->trigger();
            window = shownWindow<About>();
        } else if (opens == QLatin1String("config")) {
            access.ui().actionConfig->trigger();
            window = w.get();
        } else {
            access.ui().actionNewProfile->trigger();
            window = shownWindow<RenameProfile>();
        }

        if (window) {
            QVERIFY(window->isVisible());
            QCOMPARE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
            window->close();
            w->hide();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes.first().flags.testFlag(Qt::WindowStaysOnTopHint), onTop);
        if (opens == QLatin1String("link"))
            QCOMPARE(recorder.boxes.first().keptAbove, popup->windowHandle());
        w->hide();
    }

    // A pop-up may close by itself while the warning about its link waits:
    // the warning stays, unharmed, until it is answered.
    void popupClosesUnderItsWarning()
    {
        ProfileSettings profile {};
        profile.PopupsStayOnTop = true;
        QPointer<InformationWindow> popup
            = new InformationWindow(nullptr, host(QStringLiteral("web1")), profile, QPoint(100, 100));
        QTimer closer;
        connect(&closer, &QTimer::timeout, &closer, [&] {
            if (!qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) || !popup)
                return;
            popup->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        closer.start(1); // its turn comes before the recorder's first answer, after 10 ms
        BoxRecorder recorder;
        Q_EMIT popup->findChild<QLabel *>(QStringLiteral("lbHostLink"))
            ->linkActivated(QStringLiteral("http://n/x"));
        QVERIFY(!popup);
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes.first().text, QStringLiteral("The address could not be opened:\nhttp://n/x"));
    }

    // A modal window is never buried, and never raised: a raise hands it the
    // keyboard under some window managers. The rename window, opened from a
    // configuration window that took the on-top hint from an earlier pop-up
    // or not, is on top and a dialog (X11 then keeps it above the program's
    // windows; elsewhere it is transient for the configuration window). Pop-ups
    // that arrive later, with a box over it or not, raise no window. Meanwhile
    // the configuration window stays on top as well, still shown: a window
    // manager may keep a dialog in its owner's layer.
    void modalWindowsStayAbovePopups_data()
    {
        QTest::addColumn<bool>("popupFirst"); // the configuration window opens while a pop-up is shown
        QTest::newRow("opened above a pop-up") << true;
        QTest::newRow("opened without pop-ups") << false;
    }
    void modalWindowsStayAbovePopups()
    {
        QFETCH(bool, popupFirst);
        auto w = start();
        WardletTestAccess access(*w);
        ProfileSettings profile {};
        profile.PopupsStayOnTop = true;
        QList<QPointer<InformationWindow>> popups;
        const auto popup = [&] {
            popups.append(
                new InformationWindow(nullptr, host(QStringLiteral("web1")), profile, QPoint(100, 100)));
        };
        const auto cleanUp = qScopeGuard([&] {
            for (InformationWindow *window : std::as_const(popups)) {
                if (window)
                    window->close();
            }
            if (QWidget *rename = shownWindow<RenameProfile>())
                rename->close();
            w->hide();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        if (popupFirst)
            popup();
        access.ui().actionConfig->trigger();
        QCOMPARE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), popupFirst);
        if (popupFirst)
            popups.takeFirst()->close();

        access.ui().actionRenameProfile->trigger();
        QWidget *rename = shownWindow<RenameProfile>();
        QVERIFY(rename);
        QVERIFY(rename->isModal());
        QVERIFY(rename->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // X11 marks only a dialog as transient for its window.
        QCOMPARE(rename->windowType(), Qt::Dialog);
        QVERIFY(rename->windowHandle());
        QCOMPARE(rename->windowHandle()->transientParent(), w->windowHandle());
        QVERIFY(keptOnTop(w.get()));

        RaiseRecorder recorder;
        popup();
        QCOMPARE(recorder.raised, QStringList());

        // An empty name brings a warning over the rename window.
        bool warned = false;
        QTimer poll;
        onNextBox(poll, [&](QMessageBox *box) {
            warned = true;
            popup();
            box->button(QMessageBox::Ok)->click();
        });
        rename->findChild<QDialogButtonBox *>(QStringLiteral("bboxOkCancel"))
            ->button(QDialogButtonBox::Ok)
            ->click();
        QVERIFY(warned);
        QCOMPARE(recorder.raised, QStringList());
        QVERIFY(rename->isVisible());
        QVERIFY(keptOnTop(w.get()));

        // Cancelled: the configuration window is as it was opened.
        rename->findChild<QDialogButtonBox *>(QStringLiteral("bboxOkCancel"))
            ->button(QDialogButtonBox::Cancel)
            ->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shownWindow<RenameProfile>());
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), popupFirst);
        QCOMPARE(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), popupFirst);
    }

    // A box that the user asked for over the configuration window belongs to
    // it, and keeps it on top as the modal windows do. The one that a poll
    // opens belongs to the program as a whole, so that window managers list it
    // in Alt+Tab and never hand it the keyboard for a click in the window;
    // Qt still blocks the window while it waits.
    void boxesOverConfigurationWindow_data()
    {
        QTest::addColumn<bool>("critical"); // else the question before deleting a profile
        QTest::newRow("critical box") << true;
        QTest::newRow("delete question") << false;
    }
    void boxesOverConfigurationWindow()
    {
        QFETCH(bool, critical);
        auto w = start();
        WardletTestAccess access(*w);
        const auto cleanUp = qScopeGuard([&] { w->hide(); });
        access.ui().actionConfig->trigger();
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        bool onTopMeanwhile = false;
        bool boxOnTop = false;
        bool blockedMeanwhile = false;
        const QWindow *belongsTo = nullptr;
        ShownOnTop shown;
        QTimer poll;
        onNextBox(poll, [&](QMessageBox *box) {
            onTopMeanwhile = keptOnTop(w.get());
            boxOnTop = QTest::qWaitFor([box] { return keptOnTop(box); });
            blockedMeanwhile = QApplication::activeModalWidget() == box && box->windowModality() == Qt::ApplicationModal;
            belongsTo = box->windowHandle()->transientParent();
            box->button(QMessageBox::No)->click();
        });
        if (critical) {
            Q_EMIT access.sessions().at(1)->sendInformation(
                QStringLiteral("Authentication failed"), ServerSession::CriticalErrorMessage);
        } else {
            access.ui().actionDeleteProfile->trigger();
        }
        QVERIFY(blockedMeanwhile);
        QVERIFY(boxOnTop);
        // One the program opens on its own is put on top once it is on screen.
        QCOMPARE(shown.onTop, !critical);
        QCOMPARE(onTopMeanwhile, !critical);
        QCOMPARE(belongsTo, critical ? nullptr : w->windowHandle());
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // The critical box: its text and buttons, and each answer.
    void criticalBox_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No resumes polling") << int(QMessageBox::No);
        QTest::newRow("Cancel opens the profile") << int(QMessageBox::Cancel);
        QTest::newRow("Escape acts as Cancel") << int(QMessageBox::NoButton);
    }
    void criticalBox()
    {
        QFETCH(int, answer);
        auto w = start();
        WardletTestAccess access(*w);
        ServerSession *beta = access.sessions().at(1);
        beta->stop(); // a session stops before it sends a critical message
        QVERIFY(!beta->timer.isActive());

        BoxAnswerer answerer({QMessageBox::StandardButton(answer)});
        Q_EMIT beta->sendInformation(QStringLiteral("Authentication <failed>"),
                                     ServerSession::CriticalErrorMessage);

        QCOMPARE(answerer.seen.size(), 1);
        const SeenBox &box = answerer.seen.first();
        QCOMPARE(box.title, QStringLiteral("Wardlet: error"));
        QCOMPARE(box.text, QStringLiteral("Authentication <failed>\n\"Yes\" - terminate programm's execution.\n"
                                          "\"No\" - continue programm's execution without changing "
                                          "configuration.\n\"Cancel\" - open settings."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.defaultButton, QMessageBox::Cancel);
        // A poll opened it: a keystroke meant for another program must not
        // answer it, even once it is on screen (see criticalBoxLeavesKeysWhereTheUserIs).
        QVERIFY(!box.askedForFocus);
        QVERIFY(!box.acceptsFocus);
        QVERIFY(access.soundPlayer().lastPlayed().endsWith(QStringLiteral("/trouble.wav")));

        if (answer == QMessageBox::No) {
            QVERIFY(beta->timer.isActive());
            QVERIFY(!w->isVisible());
        } else {
            QVERIFY(!beta->timer.isActive());
            QVERIFY(w->isVisible());
            QCOMPARE(access.ui().cboxProfileName->currentText(), QStringLiteral("Beta & Co"));
            w->hide();
        }
    }

    // The program never gives the critical box the keyboard: Qt hands it on
    // to a modal window from the window that window blocks, so keys typed into
    // the configuration window would answer the box. The window system gives
    // it the keyboard when the user turns to it; the offscreen platform has no
    // window manager to show that, and activates every window it shows.
    void criticalBoxLeavesKeysWhereTheUserIs()
    {
        auto w = start();
        WardletTestAccess access(*w);
        const auto cleanUp = qScopeGuard([&] {
            w->hide();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        access.ui().actionConfig->trigger();
        QLineEdit *address = access.ui().edServerAddress;
        const QString typedBefore = address->text();
        QWindow *config = w->windowHandle();
        QWindow *focusAfterHandOn = nullptr;
        bool answeredByKeys = false;
        QTimer poll;
        onNextBox(poll, [&](QMessageBox *box) {
            QWindow *handle = box->windowHandle();
            if (!QTest::qWaitForWindowExposed(handle))
                return box->reject();
            // The user is in the configuration window, as the window system says.
            config->requestActivate();
            if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == config; }))
                return box->reject();
            handle->requestActivate(); // what Qt does when that window gains or loses the focus
            QCoreApplication::processEvents();
            focusAfterHandOn = QGuiApplication::focusWindow();
            for (const Qt::Key key : { Qt::Key_Y, Qt::Key_N, Qt::Key_C, Qt::Key_Escape, Qt::Key_Return })
                QTest::keyClick(QGuiApplication::focusWindow(), key);
            answeredByKeys = !box->isVisible();
            if (box->isVisible())
                box->button(QMessageBox::No)->click();
        });
        Q_EMIT access.sessions().at(1)->sendInformation(
            QStringLiteral("Authentication failed"), ServerSession::CriticalErrorMessage);
        QCOMPARE(focusAfterHandOn, config);
        QVERIFY(!answeredByKeys);
        QCOMPARE(address->text(), typedBefore);
        QVERIFY(access.sessions().at(1)->timer.isActive()); // answered No, by the click
    }

    // A pop-up that arrives while the critical box waits raises no window and
    // leaves the keyboard where it was: the box is kept above it by the
    // window system instead.
    void popupOverCriticalBoxRaisesNothing()
    {
        auto w = start();
        WardletTestAccess access(*w);
        ProfileSettings profile {};
        profile.PopupsStayOnTop = true;
        QPointer<InformationWindow> popup;
        const auto cleanUp = qScopeGuard([&] {
            if (popup)
                popup->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        RaiseRecorder recorder;
        bool boxFocused = true;
        QTimer poll;
        onNextBox(poll, [&](QMessageBox *box) {
            popup = new InformationWindow(nullptr, host(QStringLiteral("web1")), profile, QPoint(100, 100));
            QCoreApplication::processEvents();
            boxFocused = QGuiApplication::focusWindow() == box->windowHandle();
            box->button(QMessageBox::No)->click();
        });
        Q_EMIT access.sessions().at(1)->sendInformation(
            QStringLiteral("Authentication failed"), ServerSession::CriticalErrorMessage);
        QVERIFY(popup);
        QCOMPARE(recorder.raised, QStringList());
        QVERIFY(!boxFocused);
    }

    // Exit, and Yes in a critical box, end the event loop at once with 0,
    // whatever windows are open: none is asked to close first, as one that
    // refuses (the configuration window only hides) would keep the program
    // running. Unsaved edits are dropped without a question.
    void quitEndsProgram_data()
    {
        QTest::addColumn<bool>("throughExit"); // else Yes in a critical box
        QTest::addColumn<int>("windows"); // 0 none, 1 configuration, 2 and the rename window
        QTest::newRow("Exit, no window") << true << 0;
        QTest::newRow("Exit, configuration window") << true << 1;
        QTest::newRow("Exit, rename window") << true << 2;
        QTest::newRow("Yes, no window") << false << 0;
        QTest::newRow("Yes, configuration window") << false << 1;
        QTest::newRow("Yes, rename window") << false << 2;
    }
    void quitEndsProgram()
    {
        QFETCH(bool, throughExit);
        QFETCH(int, windows);
        auto w = start();
        WardletTestAccess access(*w);
        const auto cleanUp = qScopeGuard([&] {
            if (QWidget *rename = shownWindow<RenameProfile>())
                rename->close();
            w->hide();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        if (windows > 0) {
            access.ui().actionConfig->trigger();
            QTest::keyClicks(access.ui().edAddHost, QStringLiteral("router"));
        }
        if (windows > 1) {
            access.ui().actionRenameProfile->trigger();
            QVERIFY(shownWindow<RenameProfile>());
        }

        ServerSession *alpha = access.sessions().at(0);
        QTimer::singleShot(0, w.get(), [&] {
            if (throughExit)
                access.ui().actionQuit->trigger();
            else
                Q_EMIT alpha->sendInformation(
                    QStringLiteral("Certificate error"), ServerSession::CriticalErrorMessage);
        });
        // Its first look comes after the message is sent: the box is the
        // first modal window it meets, and the rename window stays.
        BoxAnswerer answerer;
        if (!throughExit)
            answerer.add(QMessageBox::Yes);
        // Guards against a hang only: a working quit ends the loop with 0 long before.
        QTimer hang;
        hang.setSingleShot(true);
        connect(&hang, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        hang.start(20000);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(answerer.seen.size(), throughExit ? 0 : 1);
        QVERIFY(answerer.otherWindows.isEmpty());
        QCOMPARE(w->isVisible(), windows > 0);
        QCOMPARE(shownWindow<RenameProfile>() != nullptr, windows > 1);
    }

    // Exit from the tray while a critical box waits: the box goes unanswered,
    // which is no Cancel, so the configuration window does not open on the way out.
    void exitWhileCriticalBoxWaits()
    {
        auto w = start();
        WardletTestAccess access(*w);
        const auto cleanUp = qScopeGuard([&] {
            w->hide();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        ServerSession *alpha = access.sessions().at(0);
        QTimer::singleShot(0, w.get(), [&] {
            Q_EMIT alpha->sendInformation(QStringLiteral("Certificate error"), ServerSession::CriticalErrorMessage);
        });
        QTimer poll;
        bool boxShown = false;
        onNextBox(poll, [&](QMessageBox *) {
            boxShown = true;
            access.ui().actionQuit->trigger();
        });
        QTimer hang; // guards against a hang only
        hang.setSingleShot(true);
        connect(&hang, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        hang.start(20000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(boxShown);
        QVERIFY(!w->isVisible());
    }

    // Only links that begin with http:// or https:// are ever opened.
    void balloonClick_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://n/extinfo.cgi?type=1&host=web1" << true;
        QTest::newRow("https") << "https://n/x" << true;
        QTest::newRow("capitals") << "HTTP://n/x" << false;
        QTest::newRow("http without slashes") << "http:n/x" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("leading blank") << " http://n/x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void balloonClick()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        auto w = start();
        WardletTestAccess access(*w);
        UrlCatcher catcher;
        access.lastTrayMessageUrl() = link;
        Q_EMIT access.trayIcon().messageClicked();
        QCOMPARE(catcher.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(catcher.opened.first(), QUrl(link));
    }

    // With no browser the desktop cannot open the link: the user is told,
    // with the address shown as it is, never as markup.
    void unopenedLinkIsReported()
    {
        auto w = start();
        WardletTestAccess access(*w);
        const QString link = QStringLiteral("http://n/extinfo.cgi?host=<b>web1</b>&x=%1");
        access.lastTrayMessageUrl() = link;
        BoxRecorder recorder;
        Q_EMIT access.trayIcon().messageClicked(); // offscreen has no URL handler
        QCOMPARE(recorder.boxes.size(), 1);
        const BoxRecorder::Box &box = recorder.boxes.first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Wardlet: warning"));
        QCOMPARE(box.text, QStringLiteral("The address could not be opened:\n") + link);
        QCOMPARE(box.format, Qt::PlainText);
    }

    // A change balloon leaves its link; the next session message forgets it.
    void balloonLinkForgotten()
    {
        auto w = start(false);
        WardletTestAccess access(*w);
        ServerSession *alpha = access.sessions().at(0);
        Q_EMIT alpha->newDataAvailable({host(QStringLiteral("web1"))});
        QCOMPARE(access.lastTrayMessageUrl(), QStringLiteral("http://n/web1"));
        Q_EMIT alpha->sendInformation(QStringLiteral("Connection with the server is established."),
                                      ServerSession::InfoMessage);
        UrlCatcher catcher;
        Q_EMIT access.trayIcon().messageClicked();
        QVERIFY(catcher.opened.isEmpty());
    }

    // Balloon texts stay plain: escaped for a notification server that reads
    // markup, handed on unchanged everywhere else (here: no such server).
    void balloonTextStaysPlain()
    {
        const QString text = QStringLiteral("Name: <a href=\"file:///x\">web</a> & co");
        const QString escaped
            = QStringLiteral("Name: &lt;a href=&quot;file:///x&quot;&gt;web&lt;/a&gt; &amp; co");
        QCOMPARE(NotificationText::escaped(text), escaped);
        QCOMPARE(NotificationText::plain(text, true), escaped);
        QCOMPARE(NotificationText::plain(text, false), text);
        QCOMPARE(NotificationText::plain(text), text);
    }

    void closingHidesOnly()
    {
        auto w = start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QPointer<Wardlet> alive(w.get());
        QVERIFY(!w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive);
        QVERIFY(!w->isVisible());
    }
};

WARDLET_TRAY_TEST_MAIN(TestTrayState)
#include "tst_traystate.moc"
