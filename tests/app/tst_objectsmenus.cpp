// The tray's objects menus: their shapes for every click and profile state,
// what choosing an entry does, and where the menu opens.
#include "testhttpserver.h"
#include "traytestkit.h"
#include "wardlettestaccess.h"

#include <QCursor>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace TrayTestKit;

namespace {

NagiosObjectInfo record(int type, const QString &name, const QString &link)
{
    NagiosObjectInfo info{type, NagiosObjectInfo::ProblemState, name, link, QStringLiteral("CRITICAL"), {}};
    return info;
}

// Entries written compactly: "-" separator, "+text|data" enabled, "~text" disabled.
QStringList encode(const QList<MenuEntry> &entries)
{
    QStringList out;
    for (const MenuEntry &e : entries) {
        if (e.separator)
            out << QStringLiteral("-");
        else if (e.enabled)
            out << QLatin1Char('+') + e.text + QLatin1Char('|') + e.data;
        else
            out << QLatin1Char('~') + e.text + (e.data.isEmpty() ? QString() : QLatin1Char('|') + e.data);
    }
    return out;
}

} // namespace

class TestObjectsMenus : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Wardlet> start(const QHash<QString, QString> &overrides = {})
    {
        QHash<QString, QString> values{{QStringLiteral("ENABLED1"), QStringLiteral("true")},
                                       {QStringLiteral("ENABLED2"), QStringLiteral("true")},
                                       {QStringLiteral("PORT1"), QString::number(TestHttpServer::closedPort())},
                                       {QStringLiteral("PORT2"), QString::number(TestHttpServer::closedPort())},
                                       {QStringLiteral("PERIOD"), QStringLiteral("600")},
                                       {QStringLiteral("BALLOONS"), QStringLiteral("false")},
                                       {QStringLiteral("HOSTS1"), QStringLiteral("true")},
                                       {QStringLiteral("SERVICES2"), QStringLiteral("false")}};
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            values.insert(it.key(), it.value());
        writeStore(QStringLiteral("two-profiles"), values);
        auto w = std::make_unique<Wardlet>();
        WardletTestAccess access(*w);
        if (access.sessions().size() == 2) {
            ServerSession *alpha = access.sessions().at(0);
            alpha->objects = {record(NagiosObjectInfo::HostObject, QStringLiteral("web2"), QStringLiteral("http://n/h2")),
                              record(NagiosObjectInfo::ServiceObject, QStringLiteral("HTTP:web1"),
                                     QStringLiteral("http://n/s1")),
                              record(NagiosObjectInfo::HostObject, QStringLiteral("Web1"), QStringLiteral("http://n/h1"))};
        }
        return w;
    }

    QString alphaHosts() const
    {
        return QStringLiteral("http://127.0.0.1:") + port1 + QStringLiteral("/nagios/cgi-bin/")
               + ServerSession::DefaultHostsRequest;
    }

    QString port1;

private Q_SLOTS:
    void statusPageUrl_data()
    {
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("http default port") << false << "80" << int(Wardlet::HostsOnly)
                                           << "http://nagios.example/cgi/hosts?q";
        QTest::newRow("http other port") << false << "8080" << int(Wardlet::HostsOnly)
                                         << "http://nagios.example:8080/cgi/hosts?q";
        QTest::newRow("leading zero kept") << false << "080" << int(Wardlet::HostsOnly)
                                           << "http://nagios.example:080/cgi/hosts?q";
        QTest::newRow("https default port") << true << "443" << int(Wardlet::ServicesOnly)
                                            << "https://nagios.example/cgi/services?q";
        QTest::newRow("https on 80") << true << "80" << int(Wardlet::ServicesOnly)
                                     << "https://nagios.example:80/cgi/services?q";
        QTest::newRow("all objects means services") << false << "80" << int(Wardlet::AllObjects)
                                                    << "http://nagios.example/cgi/services?q";
    }
    void statusPageUrl()
    {
        QFETCH(bool, https);
        QFETCH(QString, port);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        ProfileSettings profile{};
        profile.UseHTTPS = https;
        profile.ServerAddress = QStringLiteral("nagios.example");
        profile.ServerPort = port;
        profile.UserDefNagiosExecDir = QStringLiteral("/cgi/");
        profile.UserDefHostsRequest = QStringLiteral("hosts?q");
        profile.UserDefServicesRequest = QStringLiteral("services?q");
        QCOMPARE(WardletTestAccess::statusPageUrl(profile, kind), expected);
    }

    void menuShapes_data()
    {
        QTest::addColumn<int>("lmk");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("shape"); // hosts, services, all, or none

        const int trigger = QSystemTrayIcon::Trigger;
        const int middle = QSystemTrayIcon::MiddleClick;
        QTest::newRow("lmk 0 left") << 0 << trigger << "all";
        QTest::newRow("lmk 0 middle") << 0 << middle << "none";
        QTest::newRow("lmk 1 left") << 1 << trigger << "hosts";
        QTest::newRow("lmk 1 middle") << 1 << middle << "services";
        QTest::newRow("lmk 2 left") << 2 << trigger << "services";
        QTest::newRow("lmk 2 middle") << 2 << middle << "hosts";
        QTest::newRow("lmk 7 left") << 7 << trigger << "services";
        QTest::newRow("lmk 7 middle") << 7 << middle << "none";
        QTest::newRow("double click") << 0 << int(QSystemTrayIcon::DoubleClick) << "none";
        QTest::newRow("context click") << 0 << int(QSystemTrayIcon::Context) << "none";
    }
    void menuShapes()
    {
        QFETCH(int, lmk);
        QFETCH(int, reason);
        QFETCH(QString, shape);

        auto w = start();
        WardletTestAccess access(*w);
        QCOMPARE(access.sessions().size(), 2);
        port1 = access.sessions().at(0)->settings.ServerPort;
        access.sessions().at(1)->inErrorState = true; // Beta: services off, hosts impossible
        access.numMenuOnLmk() = lmk;

        const QString betaPrefix = QStringLiteral("http://127.0.0.1:") + access.sessions().at(1)->settings.ServerPort
                                   + QStringLiteral("/nagios/cgi-bin/");
        const QString betaHosts = betaPrefix + ServerSession::DefaultHostsRequest;
        const QString alphaServices = QStringLiteral("http://127.0.0.1:") + port1 + QStringLiteral("/nagios/cgi-bin/")
                                      + ServerSession::DefaultServicesRequest;
        const QString betaServices = betaPrefix + ServerSession::DefaultServicesRequest;
        const QStringList alphaHostBlock{"-", "+Down hosts: Alpha|" + alphaHosts(), "-",
                                         "+Web1|http://n/h1", "+web2|http://n/h2"};
        const QStringList alphaServiceBlock{"-", "+Problem services: Alpha|" + alphaServices, "-",
                                            "+HTTP:web1|http://n/s1"};
        const QStringList betaHostBlock{"-", "+Down hosts: Beta && Co|" + betaHosts, "-",
                                        "~   < monitoring is impossible >"};
        const QStringList betaServiceBlock{"-", "+Problem services: Beta && Co|" + betaServices, "-",
                                           "~      < monitoring disabled >"};
        QStringList expected;
        if (shape == QLatin1String("all"))
            expected = alphaHostBlock + alphaServiceBlock + betaHostBlock + betaServiceBlock;
        else if (shape == QLatin1String("hosts"))
            expected = alphaHostBlock + betaHostBlock;
        else if (shape == QLatin1String("services"))
            expected = alphaServiceBlock + betaServiceBlock;

        QList<MenuEntry> entries;
        const bool opened = readPopupMenu(
            [&] { access.trayIconActivated(QSystemTrayIcon::ActivationReason(reason)); }, &entries);
        QCOMPARE(opened, shape != QLatin1String("none"));
        QCOMPARE(encode(entries), expected);
    }

    void emptyAndDisabledProfiles_data()
    {
        QTest::addColumn<QString>("enabled1");
        QTest::addColumn<QString>("enabled2");
        QTest::addColumn<bool>("clearAlpha");
        QTest::addColumn<QStringList>("expected");
        const QString noProfile = QStringLiteral("+No active profiles found. Click here to open configuration.|");
        QTest::newRow("no enabled profile") << "false" << "false" << false << QStringList{noProfile};
        QTest::newRow("disabled profile adds nothing")
            << "true" << "false" << true
            << QStringList{"-", "+Down hosts: Alpha|@HOSTS@", "-", "~      < empty >",
                           "-", "+Problem services: Alpha|@SERVICES@", "-", "~      < empty >"};
    }
    void emptyAndDisabledProfiles()
    {
        QFETCH(QString, enabled1);
        QFETCH(QString, enabled2);
        QFETCH(bool, clearAlpha);
        QFETCH(QStringList, expected);

        auto w = start({{QStringLiteral("ENABLED1"), enabled1}, {QStringLiteral("ENABLED2"), enabled2}});
        WardletTestAccess access(*w);
        port1 = access.sessions().at(0)->settings.ServerPort;
        if (clearAlpha)
            access.sessions().at(0)->objects.clear();
        const QString prefix = QStringLiteral("http://127.0.0.1:") + port1 + QStringLiteral("/nagios/cgi-bin/");
        expected.replaceInStrings(QStringLiteral("@HOSTS@"), prefix + ServerSession::DefaultHostsRequest);
        expected.replaceInStrings(QStringLiteral("@SERVICES@"), prefix + ServerSession::DefaultServicesRequest);

        QList<MenuEntry> entries;
        QVERIFY(readPopupMenu([&] { access.trayIconActivated(QSystemTrayIcon::Trigger); }, &entries));
        QCOMPARE(encode(entries), expected);
    }

    // Choosing an entry: web links go to the browser, other schemes nowhere,
    // the no-profile entry opens the configuration window.
    void choosingEntries_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("opened");
        QTest::newRow("host entry") << "http://n/h1" << 3 << "http://n/h1";
        QTest::newRow("hosts heading") << "http://n/h1" << 1 << "@HOSTS@";
        QTest::newRow("https link") << "https://n/h1?a=1&b=2" << 3 << "https://n/h1?a=1&b=2";
        QTest::newRow("file link refused") << "file:///etc/passwd" << 3 << "";
        QTest::newRow("scheme in capitals refused") << "HTTP://n/h1" << 3 << "";
    }
    void choosingEntries()
    {
        QFETCH(QString, link);
        QFETCH(int, entry);
        QFETCH(QString, opened);

        auto w = start({{QStringLiteral("ENABLED2"), QStringLiteral("false")}});
        WardletTestAccess access(*w);
        port1 = access.sessions().at(0)->settings.ServerPort;
        access.sessions().at(0)->objects = {record(NagiosObjectInfo::HostObject, QStringLiteral("Web1"), link)};
        access.numMenuOnLmk() = Wardlet::HostOnLMK;
        opened.replace(QStringLiteral("@HOSTS@"), alphaHosts());

        UrlCatcher catcher;
        QList<MenuEntry> entries;
        QVERIFY(readPopupMenu([&] { access.trayIconActivated(QSystemTrayIcon::Trigger); }, &entries, entry));
        if (opened.isEmpty()) {
            QVERIFY(catcher.opened.isEmpty());
        } else {
            QCOMPARE(catcher.opened.size(), 1);
            QCOMPARE(catcher.opened.first(), QUrl(opened));
        }
        QVERIFY(!w->isVisible());
    }

    void noProfileEntryOpensConfiguration()
    {
        auto w = start({{QStringLiteral("ENABLED1"), QStringLiteral("false")},
                        {QStringLiteral("ENABLED2"), QStringLiteral("false")}});
        WardletTestAccess access(*w);
        UrlCatcher catcher;
        QList<MenuEntry> entries;
        QVERIFY(readPopupMenu([&] { access.trayIconActivated(QSystemTrayIcon::Trigger); }, &entries, 0));
        QVERIFY(catcher.opened.isEmpty());
        QVERIFY(w->isVisible());
        w->close();
        QVERIFY(!w->isVisible());
    }

    // Opens to the lower right of the cursor, to its left or above near the
    // screen's edges, never at a negative coordinate.
    void placement_data()
    {
        QTest::addColumn<QString>("corner");
        QTest::newRow("top left") << "top left";
        QTest::newRow("bottom right") << "bottom right";
    }
    void placement()
    {
        QFETCH(QString, corner);
        auto w = start();
        WardletTestAccess access(*w);
        const QSize screen = w->screen()->geometry().size();
        const QPoint cursor = corner == QLatin1String("top left") ? QPoint(3, 4)
                                                                   : QPoint(screen.width() - 2, screen.height() - 2);
        QCursor::setPos(cursor);
        if (QCursor::pos() != cursor)
            QSKIP("the platform cannot place the cursor");
        QList<MenuEntry> entries;
        QPoint shownAt;
        QVERIFY(readPopupMenu([&] { access.trayIconActivated(QSystemTrayIcon::Trigger); }, &entries, -1,
                              &shownAt));
        QVERIFY(shownAt.x() >= 0 && shownAt.y() >= 0);
        if (corner == QLatin1String("top left")) {
            QCOMPARE(shownAt, cursor);
        } else {
            QVERIFY(shownAt.x() < cursor.x());
            QVERIFY(shownAt.y() < cursor.y());
        }
    }
};

WARDLET_TRAY_TEST_MAIN(TestObjectsMenus)
#include "tst_objectsmenus.moc"
