// Announcing changes: pop-up windows and balloons with their texts, flashing,
// sounds and the placement of pop-ups; end to end against a local status server.
#include "informationwindow.h"
#include "testhttpserver.h"
#include "traytestkit.h"
#include "wardlettestaccess.h"

#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace TrayTestKit;

namespace {

NagiosObjectInfo object(int type, int state, const QString &name, const QString &link = QString(),
                        const QString &status = QStringLiteral("CRITICAL"))
{
    return {type, state, name, link.isEmpty() ? QStringLiteral("http://n/") + name : link, status, {}};
}

QList<InformationWindow *> popups()
{
    QList<InformationWindow *> found;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *popup = qobject_cast<InformationWindow *>(widget);
        if (popup && popup->isVisible())
            found.append(popup);
    }
    return found;
}

void closeAllPopupsNow()
{
    const QList<InformationWindow *> open = popups();
    for (InformationWindow *popup : open)
        popup->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString label(InformationWindow *popup, const char *name)
{
    return popup->findChild<QLabel *>(QLatin1String(name))->text();
}

// Every pop-up as it is shown, in order: its anchor and its place. Given the
// main widget, it also notes the balloons and message boxes among them.
class PopupRecorder : public QObject
{
public:
    explicit PopupRecorder(WardletTestAccess *access = nullptr)
        : access(access)
    {
        qApp->installEventFilter(this);
    }
    QStringList anchors;
    QList<QPoint> places;
    // Anchors, "balloon: " + title and "box: " + first line, in the order shown.
    QStringList shown;

    // A balloon has no event of its own: it is noticed by what comes after it.
    void noteBalloon()
    {
        if (!access || access->lastBalloonTitle() == balloonTitle)
            return;
        balloonTitle = access->lastBalloonTitle();
        shown.append(QStringLiteral("balloon: ") + balloonTitle);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            noteBalloon();
            shown.append(QStringLiteral("box: ") + box->text().section(QLatin1Char('\n'), 0, 0));
        } else if (auto *popup = qobject_cast<InformationWindow *>(watched)) {
            noteBalloon();
            anchors.append(label(popup, "lbHostLink"));
            places.append(popup->geometry().topLeft());
            shown.append(anchors.last());
        }
        return false;
    }

private:
    WardletTestAccess *access;
    QString balloonTitle;
};

// A long list of changes: problems and recoveries taking turns.
QList<NagiosObjectInfo> changeList(const QString &prefix, int count)
{
    QList<NagiosObjectInfo> list;
    for (int i = 0; i < count; ++i)
        list.append(object(NagiosObjectInfo::ServiceObject,
            i % 2 ? NagiosObjectInfo::RecoveredState : NagiosObjectInfo::ProblemState,
            prefix + QString::number(i)));
    return list;
}

QString anchorOf(const NagiosObjectInfo &info)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(info.link, info.name);
}

// Status pages in Nagios 4 markup, one problem row per object.
QByteArray hostsPage(const QStringList &down)
{
    QByteArray page = "<html><body><table border=0 width=100% class='status'>\n";
    for (const QString &name : down)
        page += "<tr>\n<td align=left valign=center class='statusHOSTDOWN'><a href='extinfo.cgi?type=1&host="
                + name.toUtf8() + "' title='10.0.0.1'>" + name.toUtf8() + "</a>&nbsp;</td>\n</tr>\n";
    return page + "</table></body></html>\n";
}

QByteArray servicesPage(const QStringList &critical)
{
    QByteArray page = "<html><body><table border=0 width=100% class='status'>\n";
    for (const QString &entry : critical) {
        const QStringList parts = entry.split(QLatin1Char('@')); // service@host
        page += "<tr>\n<td class='statusBGCRITICAL' align='left'><a href='extinfo.cgi?type=2&host="
                + parts.at(1).toUtf8() + "&service=" + parts.at(0).toUtf8() + "'>" + parts.at(0).toUtf8()
                + "</a></td>\n</tr>\n";
    }
    return page + "</table></body></html>\n";
}

// A stored period is at least 10 seconds; the sessions here poll every second.
void pollEverySecond(WardletTestAccess &access)
{
    for (ServerSession *session : access.sessions()) {
        session->settings.RequestPeriod = 1;
        if (session->timer.isActive())
            session->timer.start(1000);
    }
}

QString hostsTarget()
{
    return QStringLiteral("/nagios/cgi-bin/") + ServerSession::DefaultHostsRequest;
}

QString servicesTarget()
{
    return QStringLiteral("/nagios/cgi-bin/") + ServerSession::DefaultServicesRequest;
}

} // namespace

class TestAnnouncements : public QObject
{
    Q_OBJECT

private:
    QHash<QString, QString> oneProfile(quint16 port) const
    {
        return {{QStringLiteral("TILE"), QStringLiteral("false")},   {QStringLiteral("NOUPDATE"), QStringLiteral("true")},
                {QStringLiteral("LMK"), QStringLiteral("0")},         {QStringLiteral("PORT"), QString::number(port)},
                {QStringLiteral("PERIOD"), QStringLiteral("10")},     {QStringLiteral("BALLOONS"), QStringLiteral("false")},
                {QStringLiteral("NOSOUND"), QStringLiteral("false")}, {QStringLiteral("AUTOCLOSE"), QStringLiteral("true")}};
    }

    // Two profiles whose sessions exist but poll nothing; both announce with pop-ups.
    static void writeTwoIdleProfiles()
    {
        writeStore(QStringLiteral("two-profiles"),
            { { QStringLiteral("ENABLED1"), QStringLiteral("false") },
                { QStringLiteral("ENABLED2"), QStringLiteral("false") },
                { QStringLiteral("PERIOD"), QStringLiteral("600") },
                { QStringLiteral("BALLOONS"), QStringLiteral("false") } });
    }

private Q_SLOTS:
    void cleanup() { closeAllPopupsNow(); }

    // A problem that appears on the page becomes a red pop-up; when it goes
    // away, a green "Host UP" one. Each flashes and plays its sound.
    void popupsFromPolls()
    {
        TestHttpServer server;
        QVERIFY(server.listen());
        server.setPage(hostsTarget(), hostsPage({QStringLiteral("web1")}));
        server.setPage(servicesTarget(), servicesPage({}));
        writeStore(QStringLiteral("one-profile"), oneProfile(server.port()));
        Wardlet w;
        WardletTestAccess access(w);
        QCOMPARE(ServerSession::activeSessions, 1);
        pollEverySecond(access);

        QTRY_COMPARE(popups().size(), 1);
        InformationWindow *down = popups().first();
        QCOMPARE(label(down, "lbObjectName"), QStringLiteral(" Hostname:"));
        QCOMPARE(label(down, "lbStatus"), QStringLiteral("HOSTDOWN"));
        const QString link = QStringLiteral("http://127.0.0.1:%1/nagios/cgi-bin/extinfo.cgi?type=1&amp;host=web1")
                                 .arg(server.port());
        QCOMPARE(label(down, "lbHostLink"), QStringLiteral("<a href=\"") + link + QStringLiteral("\">web1</a>"));
        QVERIFY(down->styleSheet().contains(QStringLiteral("background: red")));
        QCOMPARE(down->windowTitle(), QStringLiteral("Wardlet: change of status"));
        QCOMPARE(*access.flashIcon(), IconHostDown1);
        QVERIFY(access.flashTimer().isActive());
        QVERIFY(access.soundPlayer().lastPlayed().endsWith(QStringLiteral("/HostDown.wav")));
        QVERIFY(access.trayIcon().toolTip().contains(QStringLiteral("Hosts down count: 1")));
        closeAllPopupsNow();

        server.setPage(hostsTarget(), hostsPage({}));
        QTRY_COMPARE(popups().size(), 1);
        InformationWindow *up = popups().first();
        QCOMPARE(label(up, "lbStatus"), QStringLiteral("Host UP"));
        QVERIFY(up->styleSheet().contains(QStringLiteral("background: LimeGreen")));
        QCOMPARE(*access.flashIcon(), IconHostUp1);
        QVERIFY(access.soundPlayer().lastPlayed().endsWith(QStringLiteral("/HostUp.wav")));
        QVERIFY(access.trayIcon().toolTip().contains(QStringLiteral("Hosts down count: 0")));
    }

    // With balloons, a service problem and its recovery; with two active
    // profiles the text starts with the profile line.
    void balloonsFromPolls_data()
    {
        QTest::addColumn<bool>("twoProfiles");
        QTest::newRow("one active profile") << false;
        QTest::newRow("two active profiles") << true;
    }
    void balloonsFromPolls()
    {
        QFETCH(bool, twoProfiles);
        TestHttpServer server;
        QVERIFY(server.listen());
        server.setPage(hostsTarget(), hostsPage({}));
        server.setPage(servicesTarget(), servicesPage({QStringLiteral("HTTP@web1")}));
        TestHttpServer quiet;
        QVERIFY(quiet.listen());
        quiet.setPage(hostsTarget(), hostsPage({}));
        quiet.setPage(servicesTarget(), servicesPage({}));
        writeStore(QStringLiteral("two-profiles"),
                   {{QStringLiteral("ENABLED1"), QStringLiteral("true")},
                    {QStringLiteral("ENABLED2"), twoProfiles ? QStringLiteral("true") : QStringLiteral("false")},
                    {QStringLiteral("PORT1"), QString::number(server.port())},
                    {QStringLiteral("PORT2"), QString::number(quiet.port())},
                    {QStringLiteral("PERIOD"), QStringLiteral("10")},
                    {QStringLiteral("BALLOONS"), QStringLiteral("true")},
                    {QStringLiteral("HOSTS1"), QStringLiteral("true")},
                    {QStringLiteral("SERVICES2"), QStringLiteral("true")}});
        Wardlet w;
        WardletTestAccess access(w);
        pollEverySecond(access);
        const QString prefix = twoProfiles ? QStringLiteral("Profile 'Alpha'\n") : QString();

        QTRY_COMPARE(access.lastBalloonTitle(), QStringLiteral("Change status of service"));
        QCOMPARE(access.lastBalloonText(), prefix + QStringLiteral("Name: HTTP:web1\nStatus: CRITICAL"));
        QCOMPARE(access.lastBalloonIcon(), QSystemTrayIcon::Critical);
        QCOMPARE(access.lastTrayMessageUrl(),
                 QStringLiteral("http://127.0.0.1:%1/nagios/cgi-bin/extinfo.cgi?type=2&host=web1&service=HTTP")
                     .arg(server.port()));
        QVERIFY(popups().isEmpty());

        access.forgetLastBalloon();
        server.setPage(servicesTarget(), servicesPage({}));
        QTRY_COMPARE(access.lastBalloonText(), prefix + QStringLiteral("Name: HTTP:web1\nStatus: Service UP"));
        QCOMPARE(access.lastBalloonIcon(), QSystemTrayIcon::Information);
        QCOMPARE(*access.flashIcon(), IconHostUp1);
    }

    // Several records: one pop-up each at successive places; the last record
    // decides the flashing pair; an empty list only rebuilds the tooltip.
    void severalRecords()
    {
        writeStore(QStringLiteral("one-profile"), oneProfile(TestHttpServer::closedPort()));
        Wardlet w;
        WardletTestAccess access(w);
        ServerSession *session = access.sessions().first();
        session->settings.RequestPeriod = 600;
        access.trayIcon().setToolTip(QString());

        Q_EMIT session->newDataAvailable({});
        QVERIFY(popups().isEmpty());
        QVERIFY(access.trayIcon().toolTip().startsWith(QStringLiteral("Wardlet\n")));
        QVERIFY(!access.flashTimer().isActive());

        const QPoint first = access.popupPos();
        QCOMPARE(first, QPoint(100, 100));
        Q_EMIT session->newDataAvailable(
            {object(NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, QStringLiteral("a"), {},
                    QStringLiteral("HOSTDOWN")),
             object(NagiosObjectInfo::ServiceObject, NagiosObjectInfo::RecoveredState, QStringLiteral("HTTP:b"))});
        // A list is shown in slices of time: on a busy machine the second
        // pop-up may come a turn of the event loop later.
        QTRY_VERIFY(!access.announcing());
        const QList<InformationWindow *> open = popups();
        QCOMPARE(open.size(), 2);
        QList<QPoint> places{open.at(0)->geometry().topLeft(), open.at(1)->geometry().topLeft()};
        std::sort(places.begin(), places.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
        QCOMPARE(places.at(0), QPoint(100, 100));
        QCOMPARE(places.at(1), QPoint(115, 115));
        QCOMPARE(access.popupPos(), QPoint(130, 130));
        QCOMPARE(*access.flashIcon(), IconHostUp1);
        QVERIFY(access.soundPlayer().lastPlayed().endsWith(QStringLiteral("/HostUp.wav")));

        // "Close all messages" closes every pop-up, and they delete themselves.
        QPointer<InformationWindow> one(open.at(0));
        access.closeAllPopups();
        QVERIFY(popups().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!one);
        access.closeAllPopups(); // none open: nothing happens
    }

    // Long lists from two sessions, arriving one after the other: the pop-ups
    // come in list order, at the places that placing them one by one gives.
    void longListsKeepOrderAndPlaces_data()
    {
        QTest::addColumn<bool>("tile");
        QTest::newRow("cascade") << false;
        QTest::newRow("tiling") << true;
    }
    void longListsKeepOrderAndPlaces()
    {
        QFETCH(bool, tile);
        writeTwoIdleProfiles();
        Wardlet w;
        WardletTestAccess access(w);
        access.avoidOverlappingMessages() = tile;
        // Pop-ups have a frame here, which tiling steps by: one shown first
        // lets the placing by hand below step by it too.
        Q_EMIT access.sessions().at(0)->newDataAvailable(changeList(QStringLiteral("f"), 1));
        QTRY_VERIFY(!access.announcing());
        closeAllPopupsNow();
        access.popupPos() = QPoint(100, 100);
        const QList<NagiosObjectInfo> first = changeList(QStringLiteral("a"), 150);
        const QList<NagiosObjectInfo> second = changeList(QStringLiteral("b"), 40);

        QStringList anchors;
        QList<QPoint> places;
        for (const NagiosObjectInfo &info : first + second) {
            anchors.append(anchorOf(info));
            places.append(access.popupPos());
            access.calcNextPopupPos();
        }
        const QPoint after = access.popupPos();
        access.popupPos() = QPoint(100, 100);

        PopupRecorder recorder;
        Q_EMIT access.sessions().at(0)->newDataAvailable(first);
        Q_EMIT access.sessions().at(1)->newDataAvailable(second);
        QTRY_VERIFY(!access.announcing());
        QCOMPARE(recorder.anchors, anchors);
        QCOMPARE(recorder.places, places);
        QCOMPARE(access.popupPos(), after);
        QCOMPARE(popups().size(), anchors.size());
    }

    // A long list is announced over several turns of the event loop; the
    // tooltip is rebuilt once its last record is announced, and the flashing
    // and sound are those of the last record.
    void stormSpreadOverTurns()
    {
        writeTwoIdleProfiles();
        Wardlet w;
        WardletTestAccess access(w);
        const QList<NagiosObjectInfo> storm = changeList(QStringLiteral("s"), 120);
        PopupRecorder recorder;
        access.trayIcon().setToolTip(QString());

        Q_EMIT access.sessions().first()->newDataAvailable(storm);
        QVERIFY(!recorder.anchors.isEmpty());
        QVERIFY(recorder.anchors.size() < storm.size());
        QVERIFY(access.trayIcon().toolTip().isEmpty());
        int turns = 0;
        while (access.announcing() && turns < 1000) {
            QCoreApplication::processEvents();
            ++turns;
        }
        QVERIFY(turns > 1);
        QCOMPARE(recorder.anchors.size(), storm.size());
        QVERIFY(access.trayIcon().toolTip().startsWith(QStringLiteral("Wardlet\n")));
        QCOMPARE(*access.flashIcon(), IconHostUp1);
        QVERIFY(access.soundPlayer().lastPlayed().endsWith(QStringLiteral("/HostUp.wav")));
    }

    // One sound per record, in order, under the settings the list arrived
    // with: a list keeps its sounds when the profile silences them later.
    void soundsPerList()
    {
        writeTwoIdleProfiles();
        Wardlet w;
        WardletTestAccess access(w);
        ServerSession *session = access.sessions().first();
        const QList<NagiosObjectInfo> loud = changeList(QStringLiteral("l"), 100);
        QSignalSpy sounds(&access.soundPlayer(), &SoundPlayer::played);

        Q_EMIT session->newDataAvailable(loud);
        session->settings.DisableSounds = true;
        Q_EMIT session->newDataAvailable(changeList(QStringLiteral("q"), 10));
        QTRY_VERIFY(!access.announcing());
        QCOMPARE(sounds.size(), loud.size());
        for (int i = 0; i < loud.size(); ++i) {
            const QString sound = sounds.at(i).at(0).toString();
            QVERIFY(sound.endsWith(i % 2 ? QStringLiteral("/HostUp.wav") : QStringLiteral("/HostDown.wav")));
        }
    }

    // "Close all messages" also drops the pop-ups not yet shown, with their
    // flashing and sound; a waiting list of balloons is still shown.
    void closeAllDropsWaitingPopups()
    {
        writeTwoIdleProfiles();
        Wardlet w;
        WardletTestAccess access(w);
        ServerSession *balloons = access.sessions().at(1);
        balloons->settings.UseTrayMessages = true;
        balloons->settings.DisableSounds = false;
        const QList<NagiosObjectInfo> storm = changeList(QStringLiteral("c"), 100);
        PopupRecorder recorder;
        QSignalSpy sounds(&access.soundPlayer(), &SoundPlayer::played);

        Q_EMIT access.sessions().at(0)->newDataAvailable(storm);
        Q_EMIT balloons->newDataAvailable(changeList(QStringLiteral("n"), 3));
        access.closeAllPopups();
        const qsizetype shown = recorder.anchors.size();
        QVERIFY(shown < storm.size());
        QVERIFY(popups().isEmpty());
        QTRY_VERIFY(!access.announcing());
        QCOMPARE(recorder.anchors.size(), shown);
        QVERIFY(popups().isEmpty());
        QCOMPARE(sounds.size(), shown + 3);
        QCOMPARE(access.lastBalloonText(), QStringLiteral("Name: n2\nStatus: CRITICAL"));
    }

    // A session's message takes its turn behind every list that arrived before
    // it, of whichever session, and comes before the lists that follow it.
    void sessionMessageWaitsItsTurn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("information") << int(ServerSession::InfoMessage) << "balloon: Wardlet: information";
        QTest::newRow("error") << int(ServerSession::ErrorMessage) << "balloon: Wardlet: error";
        QTest::newRow("critical") << int(ServerSession::CriticalErrorMessage) << "box: Beta failed";
    }
    void sessionMessageWaitsItsTurn()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        writeTwoIdleProfiles();
        Wardlet w;
        WardletTestAccess access(w);
        ServerSession *alpha = access.sessions().at(0);
        ServerSession *beta = access.sessions().at(1);
        // With no active profile the start-up has a balloon of its own.
        QTRY_COMPARE(access.lastBalloonText(), QStringLiteral("Can't launch any server profile."));
        access.forgetLastBalloon();
        PopupRecorder recorder(&access);
        BoxAnswerer answerer({ QMessageBox::Cancel });
        const QList<NagiosObjectInfo> before = changeList(QStringLiteral("a"), 120);
        const QList<NagiosObjectInfo> after = changeList(QStringLiteral("b"), 5);

        Q_EMIT alpha->newDataAvailable(before);
        Q_EMIT beta->sendInformation(QStringLiteral("Beta failed"), ServerSession::InfoMessageType(kind));
        Q_EMIT alpha->newDataAvailable(after);
        QTRY_VERIFY(!access.announcing());
        recorder.noteBalloon();

        QStringList expected;
        for (const NagiosObjectInfo &info : before)
            expected.append(anchorOf(info));
        expected.append(shown);
        for (const NagiosObjectInfo &info : after)
            expected.append(anchorOf(info));
        QCOMPARE(recorder.shown, expected);
        if (kind == ServerSession::CriticalErrorMessage) {
            // The answer goes to the session that sent the message.
            QTRY_COMPARE(answerer.seen.size(), 1);
            QCOMPARE(access.ui().cboxProfileName->currentText(), QStringLiteral("Beta & Co"));
            w.hide();
        }
    }

    // The profile may change while its critical message waits its turn: No
    // resumes the session only as its current settings say, and the message
    // of a deleted session is dropped unseen.
    void waitingCriticalMessageMeetsChangedProfile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("boxShown");
        QTest::addColumn<bool>("running");
        QTest::newRow("profile disabled") << "disable" << true << false;
        QTest::newRow("period changed") << "period" << true << true;
        QTest::newRow("profile deleted") << "delete" << false << false;
    }
    void waitingCriticalMessageMeetsChangedProfile()
    {
        QFETCH(QString, change);
        QFETCH(bool, boxShown);
        QFETCH(bool, running);
        // Beta polls a closed port: its first failure passes silently.
        writeStore(QStringLiteral("two-profiles"),
            { { QStringLiteral("ENABLED1"), QStringLiteral("false") },
                { QStringLiteral("ENABLED2"), QStringLiteral("true") },
                { QStringLiteral("PORT2"), QString::number(TestHttpServer::closedPort()) },
                { QStringLiteral("PERIOD"), QStringLiteral("600") },
                { QStringLiteral("BALLOONS"), QStringLiteral("false") } });
        Wardlet w;
        WardletTestAccess access(w);
        ServerSession *alpha = access.sessions().at(0);
        QPointer<ServerSession> beta = access.sessions().at(1);
        QVERIFY(beta->active);
        beta->timer.stop(); // as a critical failure leaves it
        BoxAnswerer answerer;
        if (change == QLatin1String("delete"))
            answerer.add(QMessageBox::Yes); // delete Beta?
        answerer.add(QMessageBox::No); // the critical box

        Q_EMIT alpha->newDataAvailable(changeList(QStringLiteral("a"), 40));
        Q_EMIT beta->sendInformation(QStringLiteral("Beta failed"), ServerSession::CriticalErrorMessage);
        QVERIFY(access.announcing());
        Ui_WardletClass &ui = access.ui();
        ui.actionConfig->trigger();
        ui.cboxProfileName->setCurrentIndex(1);
        if (change == QLatin1String("disable")) {
            ui.cbProfileEnabled->click();
            ui.btnOk->click();
        } else if (change == QLatin1String("period")) {
            ui.spinBoxPeriod->setValue(300);
            ui.btnOk->click();
        } else {
            // The confirmation box's event loop would carry the queue on for
            // as long as the box is open: held, the message still waits.
            access.announceTimer().stop();
            ui.actionDeleteProfile->trigger();
            QVERIFY(!beta);
            w.hide();
            access.announceTimer().start(0);
        }
        QVERIFY(!w.isVisible());
        QVERIFY(access.announcing());
        QTRY_VERIFY(!access.announcing());

        QStringList titles;
        for (const SeenBox &box : std::as_const(answerer.seen))
            titles.append(box.text.section(QLatin1Char('\n'), 0, 0));
        QCOMPARE(titles.contains(QStringLiteral("Beta failed")), boxShown);
        if (!beta)
            return;
        QCOMPARE(beta->active, running);
        QCOMPARE(beta->timer.isActive(), running);
        QCOMPARE(ServerSession::activeSessions, running ? 1 : 0);
        if (running)
            QCOMPARE(beta->settings.RequestPeriod, 300);
    }

    // The main widget may go while lists are still waiting: nothing more is shown.
    void destroyedWhileAnnouncing()
    {
        writeTwoIdleProfiles();
        auto *w = new Wardlet;
        WardletTestAccess access(*w);
        PopupRecorder recorder;
        Q_EMIT access.sessions().first()->newDataAvailable(changeList(QStringLiteral("d"), 100));
        QVERIFY(access.announcing());
        delete w;
        const qsizetype shown = recorder.anchors.size();
        QTest::qWait(50);
        QCOMPARE(recorder.anchors.size(), shown);
    }

    // Page text is outside input: no markup reaches the pop-up's labels.
    void popupEscapesPageText()
    {
        writeStore(QStringLiteral("one-profile"), oneProfile(TestHttpServer::closedPort()));
        Wardlet w;
        WardletTestAccess access(w);
        Q_EMIT access.sessions().first()->newDataAvailable(
            {object(NagiosObjectInfo::ServiceObject, NagiosObjectInfo::ProblemState, QStringLiteral("<b>x</b>:h&1"),
                    QStringLiteral("http://n/\"><img src=x>"), QStringLiteral("<i>CRIT</i>"))});
        InformationWindow *popup = popups().value(0);
        QVERIFY(popup);
        QCOMPARE(label(popup, "lbHostLink"),
                 QStringLiteral("<a href=\"http://n/&quot;&gt;&lt;img src=x&gt;\">&lt;b&gt;x&lt;/b&gt;:h&amp;1</a>"));
        auto *status = popup->findChild<QLabel *>(QStringLiteral("lbStatus"));
        QCOMPARE(status->text(), QStringLiteral("<i>CRIT</i>"));
        QCOMPARE(status->textFormat(), Qt::PlainText);
        QCOMPARE(label(popup, "lbObjectName"), QStringLiteral(" Name of service:"));

        UrlCatcher catcher;
        Q_EMIT popup->findChild<QLabel *>(QStringLiteral("lbHostLink"))->linkActivated(QStringLiteral("file:///etc/passwd"));
        QVERIFY(catcher.opened.isEmpty());
        Q_EMIT popup->findChild<QLabel *>(QStringLiteral("lbHostLink"))->linkActivated(QStringLiteral("http://n/x"));
        QCOMPARE(catcher.opened.size(), 1);
    }

    void popupWindow_data()
    {
        QTest::addColumn<bool>("autoClose");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("auto-close, on top") << true << true;
        QTest::newRow("stays, normal") << false << false;
    }
    void popupWindow()
    {
        QFETCH(bool, autoClose);
        QFETCH(bool, onTop);
        ProfileSettings profile{};
        profile.AutoClose = autoClose;
        profile.AutoCloseTime = 10;
        profile.PopupsStayOnTop = onTop;
        auto *popup = new InformationWindow(
            nullptr, object(NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, QStringLiteral("h")), profile,
            QPoint(130, 145));
        QPointer<InformationWindow> alive(popup);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->geometry(), QRect(130, 145, 280, 121));
        const Qt::WindowFlags flags = popup->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint) && flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), onTop);
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        // X11 window managers grant closing only when asked, and everything when nothing is asked.
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Shown without taking the keyboard from the window in use (the
        // offscreen platform activates every window, so only the request shows).
        QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
        // Nor does it accept the keyboard once on screen, for a window manager
        // that activates it all the same; a click still opens its link.
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QVERIFY(!asksForFocus(popup));
        QVERIFY(popup->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        UrlCatcher catcher;
        auto *link = popup->findChild<QLabel *>(QStringLiteral("lbHostLink"));
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center()); // the anchor is centred
        QCOMPARE(catcher.opened, QList<QUrl> { QUrl(QStringLiteral("http://n/h")) });

        auto *box = popup->findChild<QCheckBox *>(QStringLiteral("cbAutoClose"));
        QTimer *timer = &popup->autoCloseTimer;
        QCOMPARE(box->isEnabled(), autoClose);
        QCOMPARE(box->isChecked(), autoClose);
        if (autoClose) {
            QVERIFY(timer->isActive());
            QVERIFY(timer->isSingleShot());
            QCOMPARE(timer->interval(), 600000);
            box->setChecked(false); // removing the tick stops the countdown for good
            QVERIFY(!timer->isActive());
            QVERIFY(!box->isEnabled());
        }
        popup->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
    }

    void autoCloseTimerClosesPopup()
    {
        ProfileSettings profile{};
        profile.AutoClose = true;
        profile.AutoCloseTime = 0; // no waiting in a test: the timer fires at once
        QPointer<InformationWindow> popup(new InformationWindow(
            nullptr, object(NagiosObjectInfo::HostObject, NagiosObjectInfo::RecoveredState, QStringLiteral("h")),
            profile, QPoint(100, 100)));
        QTRY_VERIFY(!popup);
    }

    // Flashing: the first icon at once, the pair alternating per tick, the
    // state icon back at the 12th tick; a newer record's pair wins.
    void flashing()
    {
        writeStore(QStringLiteral("one-profile"), oneProfile(TestHttpServer::closedPort()));
        Wardlet w;
        WardletTestAccess access(w);
        access.trayIcon().setVisible(false);
        ServerSession *session = access.sessions().first();
        session->settings.UseTrayMessages = true;

        Q_EMIT session->newDataAvailable({object(NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, QStringLiteral("a"))});
        QCOMPARE(access.flashTimer().interval(), 400);
        QVERIFY(!access.flashTimer().isSingleShot());
        QCOMPARE(access.flashTicksLeft(), 12);
        QCOMPARE(*access.flashIcon(), IconHostDown1);
        access.trayFlashed();
        QCOMPARE(*access.flashIcon(), IconHostDown2);

        Q_EMIT session->newDataAvailable({object(NagiosObjectInfo::HostObject, NagiosObjectInfo::RecoveredState, QStringLiteral("a"))});
        QCOMPARE(access.flashTicksLeft(), 12);
        QCOMPARE(*access.flashIcon(), IconHostUp1);
        QStringList shown;
        for (int tick = 1; tick <= 11; ++tick) {
            access.trayFlashed();
            shown << (*access.flashIcon() == IconHostUp1 ? QStringLiteral("1") : QStringLiteral("2"));
        }
        QCOMPARE(shown.join(QString()), QStringLiteral("21212121212"));
        QVERIFY(access.flashTimer().isActive());
        access.trayFlashed();
        QVERIFY(!access.flashTimer().isActive());
        const auto image = [](const QIcon &icon) {
            return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        QCOMPARE(image(access.trayIcon().icon()), image(QIcon(IconNormal)));
    }

    // Without FlashesInTray nothing flashes; with DisableSounds nothing plays.
    void profileSwitches()
    {
        writeStore(QStringLiteral("one-profile"), oneProfile(TestHttpServer::closedPort()));
        Wardlet w;
        WardletTestAccess access(w);
        ServerSession *session = access.sessions().first();
        session->settings.FlashesInTray = false;
        session->settings.DisableSounds = true;
        session->settings.UseTrayMessages = true;
        session->settings.OpenUrlFromTray = false;
        access.lastTrayMessageUrl() = QStringLiteral("http://n/old");
        QSignalSpy sounds(&access.soundPlayer(), &SoundPlayer::played);
        Q_EMIT session->newDataAvailable({object(NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, QStringLiteral("a"))});
        QVERIFY(!access.flashTimer().isActive());
        QCOMPARE(sounds.count(), 0);
        QVERIFY(access.lastTrayMessageUrl().isEmpty());
        QCOMPARE(access.lastBalloonText(), QStringLiteral("Name: a\nStatus: CRITICAL"));
    }

    // Pop-up placement: cascading and tiling over the screen that holds the
    // main widget, from its size alone.
    void popupPlacement_data()
    {
        QTest::addColumn<bool>("tile");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        const QSize s = QGuiApplication::primaryScreen()->geometry().size();
        const int W = s.width();
        const int H = s.height();
        QTest::newRow("cascade step") << false << QPoint(100, 100) << QPoint(115, 115);
        QTest::newRow("cascade at the right edge") << false << QPoint(W - 400, 300) << QPoint(W - 385, 315);
        QTest::newRow("cascade past the right edge") << false << QPoint(W - 399, 300) << QPoint(100, 315);
        QTest::newRow("cascade past the lower edge") << false << QPoint(300, H - 219) << QPoint(315, 100);
        QTest::newRow("cascade past both") << false << QPoint(W - 399, H - 219) << QPoint(100, 100);
        QTest::newRow("tile next column") << true << QPoint(100, 100) << QPoint(380, 100);
        QTest::newRow("tile last column") << true << QPoint(W - 560, 250) << QPoint(W - 280, 250);
        QTest::newRow("tile next row") << true << QPoint(W - 559, 250) << QPoint(100, 371);
        QTest::newRow("tile last row") << true << QPoint(W - 559, H - 242) << QPoint(100, H - 121);
        QTest::newRow("tile back to the top") << true << QPoint(W - 559, H - 241) << QPoint(100, 100);
    }
    void popupPlacement()
    {
        QFETCH(bool, tile);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        writeStore(QStringLiteral("one-profile"), oneProfile(TestHttpServer::closedPort()));
        Wardlet w;
        WardletTestAccess access(w);
        QCOMPARE(w.frameGeometry().size(), w.geometry().size()); // a window never shown has no frame
        access.avoidOverlappingMessages() = tile;
        access.popupPos() = from;
        access.calcNextPopupPos();
        QCOMPARE(access.popupPos(), to);
    }

    // The main widget is never shown in a normal start, so it has no frame:
    // tiling then steps by the frame of a shown pop-up, and the frames of
    // neighbours touch without covering one another.
    void tilingUsesShownPopupFrame_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<bool>("sameRow");
        const QSize s = QGuiApplication::primaryScreen()->geometry().size();
        QTest::newRow("next column") << QPoint(100, 100) << true;
        QTest::newRow("next row") << QPoint(s.width() - 559, 250) << false;
    }
    void tilingUsesShownPopupFrame()
    {
        QFETCH(QPoint, from);
        QFETCH(bool, sameRow);
        writeStore(QStringLiteral("one-profile"), oneProfile(TestHttpServer::closedPort()));
        Wardlet w;
        WardletTestAccess access(w);
        access.avoidOverlappingMessages() = true;
        access.popupPos() = from;
        ServerSession *session = access.sessions().first();
        Q_EMIT session->newDataAvailable(
            { object(NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, QStringLiteral("a")) });
        Q_EMIT session->newDataAvailable(
            { object(NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, QStringLiteral("b")) });
        QList<InformationWindow *> open = popups();
        QCOMPARE(open.size(), 2);
        std::sort(open.begin(), open.end(), [](QWidget *a, QWidget *b) {
            return a->geometry().top() * 10000 + a->geometry().left()
                < b->geometry().top() * 10000 + b->geometry().left();
        });
        const QRect first = open.at(0)->frameGeometry();
        const QRect second = open.at(1)->frameGeometry();
        QVERIFY(first.size() != open.at(0)->geometry().size()); // the platform gave a frame
        QCOMPARE(w.frameGeometry().size(), w.geometry().size());
        if (sameRow) {
            QCOMPARE(second.top(), first.top());
            QCOMPARE(second.left(), first.right() + 1);
        } else {
            QCOMPARE(open.at(1)->geometry().left(), 100);
            QCOMPARE(second.top(), first.bottom() + 1);
        }
    }

    // Under a window manager a pop-up is framed only after the event loop ran:
    // tiling waits for that frame before placing the next one, or, when none
    // comes, places them without and never waits again.
    void tilingWaitsForLateFrame_data()
    {
        QTest::addColumn<int>("probesWithoutFrame");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<QPoint>("third");
        QTest::newRow("frame after three probes") << 3 << QPoint(384, 100) << QPoint(100, 245);
        QTest::newRow("no frame ever") << 1000 << QPoint(380, 100) << QPoint(100, 221);
    }
    void tilingWaitsForLateFrame()
    {
        QFETCH(int, probesWithoutFrame);
        QFETCH(QPoint, second);
        QFETCH(QPoint, third);
        QVERIFY(QGuiApplication::primaryScreen()->geometry().width() < 944); // the third starts a row
        writeStore(QStringLiteral("one-profile"), oneProfile(TestHttpServer::closedPort()));
        Wardlet w;
        WardletTestAccess access(w);
        access.avoidOverlappingMessages() = true;
        access.popupPos() = QPoint(100, 100);
        int probes = 0;
        access.popupFrameProbe() = [&probes, probesWithoutFrame] {
            return ++probes > probesWithoutFrame ? QSize(4, 24) : QSize(0, 0);
        };
        ServerSession *session = access.sessions().first();
        const auto host = [](const char *name) {
            return object(NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, QLatin1String(name));
        };
        Q_EMIT session->newDataAvailable({ host("a"), host("b"), host("c") });
        QCOMPARE(popups().size(), 1);
        QTRY_COMPARE(popups().size(), 3);
        QTRY_VERIFY(!access.announcing());
        QList<QPoint> places;
        for (const InformationWindow *popup : popups())
            places.append(popup->geometry().topLeft());
        std::sort(places.begin(), places.end(),
            [](QPoint a, QPoint b) { return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x()); });
        QCOMPARE(places, (QList<QPoint> { QPoint(100, 100), second, third }));

        // Known or given up on, the frame holds nothing back any more: a list
        // still waiting for it would keep the next list waiting too. Lists of
        // one are each shown whole as they come, however long a pop-up takes
        // to show, so the count does not depend on the slices of time.
        Q_EMIT session->newDataAvailable({ host("d") });
        Q_EMIT session->newDataAvailable({ host("e") });
        QCOMPARE(popups().size(), 5);
    }
};

WARDLET_TRAY_TEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
