// The configuration window driven as a user would: opening it on each profile,
// editing, Ok, the switches' reactions, the filter lists and the modified flag.

#include "configfixture.h"
#include "storeblocker.h"
#include "wardlet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <memory>

using namespace fixture;

// Qt Test runs each private slot below as a test function, calling init() before and cleanup()
// after each one. The fixture helpers used here without a declaration, such as wardlet, boxes,
// server, retype and readEntries, are reached through the privately inherited WindowTestBase or
// the fixture namespace.
class TestConfigWindow : public QObject, private WindowTestBase
{
    Q_OBJECT

private Q_SLOTS:
    // Rebuilds the store and a fresh window before every test, so no test sees the edits or saved
    // entries of another.
    void init();
    void cleanup();

    // Each *_data slot fills a table of rows; Qt Test then runs the slot of the same name once per
    // row, and QFETCH reads that row's columns.
    void showsEveryProfile_data();
    void showsEveryProfile();
    void openWhileVisibleKeepsEdits();
    void okSavesOneEntry();
    void okRefusedByCheck();
    void okWithLanguageSwitch_data();
    void okWithLanguageSwitch();
    void okRefusedByStore();
    void recordFromForm_data();
    void recordFromForm();
    void recognitionFromForm();
    void httpsSwitch();
    void sslChoiceFollowsLoads_data();
    void sslChoiceFollowsLoads();
    void trayMessagesSwitch_data();
    void trayMessagesSwitch();
    void framesFollowRecord();
    void filterEntries_data();
    void filterEntries();
    void modifiedFlag();
    void refusedNestedSwitchKeepsEditedProfile();
    void tabCycle_data();
    void tabCycle();

private:
    // Asserts that every control of the profile pages shows the matching field of p. The first
    // mismatch ends the calling test.
    void compareFormWith(const ProfileSettings &p);
    // Case-sensitive lookup among the window's sessions, so "alpha" and "Alpha" find different
    // sessions; returns nullptr when no profile has that name.
    ServerSession *session(const QString &name) const;
    // Reaches straight into the window's generated form, so tests drive the same widgets a user
    // would.
    Ui_WardletClass &ui() const { return wardlet->ui; }
    // Reads the window's own modified flag, the one that decides whether a save prompt appears.
    bool modified() const { return wardlet->configModified; }
};

void TestConfigWindow::init()
{
    // Starts from an empty store, then writes the common settings and profiles the window will
    // read when it is built.
    clearStore();
    writeCommonSettings();
    // Every profile points at the fixture's local server, so sessions that start requesting talk
    // to it.
    const quint16 port = server.port();
    // Store order is Alpha, Beta, alpha, and tests index entries and combo rows by it (1 is always
    // Beta). Alpha has one host and one service for the filter tests; Beta keeps the defaults.
    writeProfiles({
        profileEntry(QStringLiteral("Alpha"), port,
            { { QStringLiteral("HostsList"), QStringList { QStringLiteral("webserver") } },
                { QStringLiteral("ServicesList"), QStringList { QStringLiteral("disk") } } }),
        profileEntry(QStringLiteral("Beta"), port),
        // Differs from the first only in case; every switch away from its default.
        profileEntry(QStringLiteral("alpha"), port,
            { { QStringLiteral("ProfileEnabled"), false },
                { QStringLiteral("ServerAddress"), QStringLiteral("nagios.example") },
                { QStringLiteral("UseHTTPS"), true }, { QStringLiteral("HTTPSPort"), QStringLiteral("8443") },
                { QStringLiteral("RequestPeriod"), 45 }, { QStringLiteral("AutoClose"), true },
                { QStringLiteral("AutoCloseTime"), 25 }, { QStringLiteral("UseUserDefExecDir"), true },
                { QStringLiteral("UserDefNagiosExecDir"), QStringLiteral("/cgi/") },
                { QStringLiteral("UseUserDefHostsRequest"), true },
                { QStringLiteral("UserDefHostsRequest"), QStringLiteral("status.cgi?h") },
                { QStringLiteral("UseUserDefSrvcsRequest"), true },
                { QStringLiteral("UserDefServicesRequest"), QStringLiteral("status.cgi?s") },
                { QStringLiteral("UseHTTPAuth"), true },
                { QStringLiteral("Login"), QStringLiteral("nagiosadmin") },
                { QStringLiteral("Password"), QStringLiteral("secret") },
                { QStringLiteral("AllExceptSpecifedHosts"), false },
                { QStringLiteral("OnlyListedHosts"), true },
                { QStringLiteral("HostsList"),
                    QStringList { QStringLiteral("zeta"), QStringLiteral("eta") } },
                { QStringLiteral("UseFilterRegExpHosts"), true },
                { QStringLiteral("AllExceptSpecifedSrvcs"), false },
                { QStringLiteral("OnlyListedSrvcs"), true }, { QStringLiteral("UseFilterRegExpSrvcs"), true },
                { QStringLiteral("UseBasicRegExpConfig"), false },
                { QStringLiteral("UseHostDownStat"), false }, { QStringLiteral("UseSrvUnknStat"), true },
                { QStringLiteral("UseUserDefHostsRegExp"), true },
                { QStringLiteral("UserDefHostsRegExp"), QStringLiteral("^(a)(b)(c)$") },
                { QStringLiteral("HostStatRxPos"), 3 }, { QStringLiteral("HostLinkRxPos"), 1 },
                { QStringLiteral("HostNameRxPos"), 2 }, { QStringLiteral("SrvStatRxPos"), 7 },
                { QStringLiteral("EnableHostsMonitoring"), false },
                { QStringLiteral("ShowSrvcsMessages"), false }, { QStringLiteral("PopupsStayOnTop"), false },
                { QStringLiteral("UseTrayMessages"), true }, { QStringLiteral("OpenUrlFromTray"), false },
                { QStringLiteral("DisableSounds"), true }, { QStringLiteral("FlashesInTray"), false },
                { QStringLiteral("DenySSLCert"), false } }),
    });
    // The answerer is created before the window, so it already exists for any message box the
    // window raises.
    boxes = std::make_unique<BoxAnswerer>();
    wardlet = std::make_unique<Wardlet>();
    // The window loads one session per stored entry when it is constructed; three here proves the
    // store was written as intended.
    QCOMPARE(wardlet->sessions.size(), 3);
}

void TestConfigWindow::cleanup()
{
    // Shared teardown from the base, run after every test whether it passed or not.
    tearDown();
}

ServerSession *TestConfigWindow::session(const QString &name) const
{
    // The first session whose name matches exactly wins. Names are compared with QString ==, which
    // takes case into account.
    for (ServerSession *s : std::as_const(wardlet->sessions)) {
        if (s->settings.ProfileName == name)
            return s;
    }
    return nullptr;
}

// Collects item texts in row order, so a comparison checks both the entries and the order in which
// they are shown.
static QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

void TestConfigWindow::compareFormWith(const ProfileSettings &p)
{
    // The checks run in form order. Paired radio buttons are compared both ways, so exactly one of
    // each pair has to be checked.
    Ui_WardletClass &f = ui();
    QCOMPARE(f.cboxProfileName->currentText(), p.ProfileName);
    QCOMPARE(f.cbProfileEnabled->isChecked(), p.ProfileEnabled);
    QCOMPARE(f.edServerAddress->text(), p.ServerAddress);
    QCOMPARE(f.cbUseHttps->isChecked(), p.UseHTTPS);
    QCOMPARE(f.edServerPort->text(), p.ServerPort);
    QCOMPARE(f.spinBoxPeriod->value(), p.RequestPeriod);
    QCOMPARE(f.cbAutoClose->isChecked(), p.AutoClose);
    QCOMPARE(f.spinBoxClose->value(), p.AutoCloseTime);
    QCOMPARE(f.cbExecDir->isChecked(), p.UseUserDefExecDir);
    QCOMPARE(f.edExecDir->text(), p.UserDefNagiosExecDir);
    QCOMPARE(f.cbHostsRequest->isChecked(), p.UseUserDefHostsRequest);
    QCOMPARE(f.edHostsRequest->text(), p.UserDefHostsRequest);
    QCOMPARE(f.cbServicesRequest->isChecked(), p.UseUserDefSrvcsRequest);
    QCOMPARE(f.edServicesRequest->text(), p.UserDefServicesRequest);
    QCOMPARE(f.cbUseHTTPAuth->isChecked(), p.UseHTTPAuth);
    QCOMPARE(f.edLogin->text(), p.Login);
    QCOMPARE(f.edPassword->text(), p.Password);
    QCOMPARE(f.rbAllExceptSpecifedHosts->isChecked(), p.AllExceptSpecifedHosts);
    QCOMPARE(f.rbOnlyListedHosts->isChecked(), p.OnlyListedHosts);
    // The form shows list entries sorted, so the stored order is sorted before comparing. For
    // example, alpha's stored zeta, eta is shown as eta, zeta.
    QStringList hosts = p.HostsList;
    hosts.sort();
    QCOMPARE(listTexts(f.listHosts), hosts);
    // After a load, the add fields start empty rather than carrying text over from a previous
    // profile.
    QVERIFY(f.edAddHost->text().isEmpty());
    QCOMPARE(f.cbUseFilterRegExpHosts->isChecked(), p.UseFilterRegExpHosts);
    QCOMPARE(f.rbAllExceptSpecifedSrvcs->isChecked(), p.AllExceptSpecifedSrvcs);
    QCOMPARE(f.rbOnlyListedSrvcs->isChecked(), p.OnlyListedSrvcs);
    QStringList services = p.ServicesList;
    services.sort();
    QCOMPARE(listTexts(f.listServices), services);
    QVERIFY(f.edAddService->text().isEmpty());
    QCOMPARE(f.cbUseFilterRegExpSrvcs->isChecked(), p.UseFilterRegExpSrvcs);
    QCOMPARE(f.rbBaseRegExpConfig->isChecked(), p.UseBasicRegExpConfig);
    QCOMPARE(f.rbExpertRegExpConfig->isChecked(), !p.UseBasicRegExpConfig);
    // Only the frame of the chosen recognition mode is enabled, so the fields of the other mode
    // cannot be edited.
    QCOMPARE(f.frameBasicRegExpConf->isEnabled(), p.UseBasicRegExpConfig);
    QCOMPARE(f.frameExpertRegExpConf->isEnabled(), !p.UseBasicRegExpConfig);
    QCOMPARE(f.cbHostDownStat->isChecked(), p.UseHostDownStat);
    QCOMPARE(f.cbHostUnreachStat->isChecked(), p.UseHostUnreachStat);
    QCOMPARE(f.cbServiceCritStat->isChecked(), p.UseSrvCritStat);
    QCOMPARE(f.cbServiceWarnStat->isChecked(), p.UseSrvWarnStat);
    QCOMPARE(f.cbServiceUnknownStat->isChecked(), p.UseSrvUnknStat);
    QCOMPARE(f.cbHostsRegExp->isChecked(), p.UseUserDefHostsRegExp);
    QCOMPARE(f.edHostsRegExp->text(), p.UserDefHostsRegExp);
    // Positions are shown as decimal text, so a stored 3 must appear as "3".
    QCOMPARE(f.edHostStatRxPos->text(), QString::number(p.HostStatRxPos));
    QCOMPARE(f.edHostLinkRxPos->text(), QString::number(p.HostLinkRxPos));
    QCOMPARE(f.edHostNameRxPos->text(), QString::number(p.HostNameRxPos));
    QCOMPARE(f.cbSrvcsRegExp->isChecked(), p.UseUserDefSrvcsRegExp);
    QCOMPARE(f.edSrvcsRegExp->text(), p.UserDefSrvcsRegExp);
    QCOMPARE(f.edSrvStatRxPos->text(), QString::number(p.SrvStatRxPos));
    QCOMPARE(f.edSrvLinkRxPos->text(), QString::number(p.SrvLinkRxPos));
    QCOMPARE(f.edSrvNameRxPos->text(), QString::number(p.SrvNameRxPos));
    QCOMPARE(f.cbEnableHosts->isChecked(), p.EnableHostsMonitoring);
    QCOMPARE(f.cbShowHosts->isChecked(), p.ShowHostsMessages);
    QCOMPARE(f.cbEnableSrvcs->isChecked(), p.EnableSrvcsMonitoring);
    QCOMPARE(f.cbShowSrvcs->isChecked(), p.ShowSrvcsMessages);
    QCOMPARE(f.cbPopupsStayOnTop->isChecked(), p.PopupsStayOnTop);
    QCOMPARE(f.cbUseTrayMessages->isChecked(), p.UseTrayMessages);
    QCOMPARE(f.cbOpenUrlFromTray->isChecked(), p.OpenUrlFromTray);
    QCOMPARE(f.cbFlashInTray->isChecked(), p.FlashesInTray);
    QCOMPARE(f.cbDisableSounds->isChecked(), p.DisableSounds);
    QCOMPARE(f.rbDenyInvalidCert->isChecked(), p.DenySSLCert);
    QCOMPARE(f.rbAllowInvalidCert->isChecked(), !p.DenySSLCert);
}

// An empty or unknown name falls back to the first profile. A name differing only in case opens
// that exact profile, not Alpha.
void TestConfigWindow::showsEveryProfile_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first") << QString() << QStringLiteral("Alpha");
    QTest::newRow("by name") << QStringLiteral("Beta") << QStringLiteral("Beta");
    QTest::newRow("name differing in case") << QStringLiteral("alpha") << QStringLiteral("alpha");
    QTest::newRow("unknown name") << QStringLiteral("Nobody") << QStringLiteral("Alpha");
}

void TestConfigWindow::showsEveryProfile()
{
    QFETCH(QString, requested);
    QFETCH(QString, shown);

    // Shows the window and loads the requested profile into the form.
    wardlet->showAndReadConfig(requested);
    QVERIFY(wardlet->isVisible());
    // Both tab widgets reopen on their first page.
    QCOMPARE(ui().tabMain->currentIndex(), 0);
    QCOMPARE(ui().tabConfig->currentIndex(), 0);
    // All three profiles are listed in store order, including the one that differs from Alpha only
    // in case.
    QCOMPARE(ui().cboxProfileName->count(), 3);
    QCOMPARE(ui().cboxProfileName->itemText(2), QStringLiteral("alpha"));
    QCOMPARE(wardlet->currentProfileName, shown);
    // Loading a profile into the form must not count as an edit.
    QVERIFY(!modified());
    compareFormWith(session(shown)->settings);

    // The window is placed from the screen size. On a 1920×1080 screen the left edge is 960 − 252
    // = 708 and the top is 540 − 220 = 320.
    const QRect screen = wardlet->screen()->geometry();
    QCOMPARE(wardlet->geometry().left(), screen.width() / 2 - 252);
    QCOMPARE(wardlet->geometry().top(), screen.height() / 2 - 220);
    QCOMPARE(wardlet->width(), 540);
    // At least the requested 440 pixels, and tall enough for every page.
    QVERIFY(wardlet->height() >= 440);
    QVERIFY(wardlet->height() >= wardlet->minimumSizeHint().height());

    // alpha has every switch away from its default, so it exercises the loaded values that differ
    // from Beta's.
    if (shown == QLatin1String("alpha")) {
        // The stored port wins over the default that the HTTPS switch writes.
        QCOMPARE(ui().edServerPort->text(), QStringLiteral("8443"));
        QCOMPARE(ui().edExecDir->text(), QStringLiteral("/cgi/"));
        QCOMPARE(listTexts(ui().listHosts), (QStringList { QStringLiteral("eta"), QStringLiteral("zeta") }));
        // alpha uses HTTPS, so its certificate choice box is open.
        QVERIFY(ui().grBoxSsl->isEnabled());
        QCOMPARE(ui().edHostStatRxPos->text(), QStringLiteral("3"));
    }
}

void TestConfigWindow::openWhileVisibleKeepsEdits()
{
    // The first call opens the window; the second, made while it is visible, leaves the form and
    // the flag as they are.
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    retype(ui().edServerAddress, QStringLiteral("edited.example"));
    // Also changes a control on the General settings page, to check that Cancel drops edits there
    // too.
    QTest::mouseClick(ui().cbAvoidOverlapMsgs, Qt::LeftButton);
    QVERIFY(modified());

    wardlet->showAndReadConfig(QStringLiteral("Alpha"));
    QCOMPARE(wardlet->currentProfileName, QStringLiteral("Beta"));
    QCOMPARE(ui().edServerAddress->text(), QStringLiteral("edited.example"));
    QVERIFY(modified());

    // Cancel drops the edits of both pages.
    const bool avoidOverlap = ui().cbAvoidOverlapMsgs->isChecked();
    ui().btnCancel->click();
    QVERIFY(!wardlet->isVisible());
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // Beta's stored address comes back, so Cancel wrote nothing to the store or the form.
    QCOMPARE(ui().edServerAddress->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(ui().cbAvoidOverlapMsgs->isChecked(), !avoidOverlap);
    QVERIFY(!modified());
}

void TestConfigWindow::okSavesOneEntry()
{
    // Snapshot of every entry, used to prove that Ok touches only Beta's entry.
    const QList<QVariantMap> before = readEntries();
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // Switches to the hosts page before typing into its add field.
    ui().tabConfig->setCurrentIndex(1);
    retype(ui().edServerAddress, QStringLiteral("localhost"));
    QTest::keyClicks(ui().edAddHost, QStringLiteral("router"));
    // Return in the add field adds the typed host, the same as the Add button.
    QTest::keyClick(ui().edAddHost, Qt::Key_Return);
    ui().cbEnableSrvcs->click();
    ui().spinBoxPeriod->setValue(120);
    // Ticks the switch, since Beta has it off, so the directory text is used. Ok then wraps
    // "nagios/cgi" in slashes to give "/nagios/cgi/".
    ui().cbExecDir->click();
    ui().edExecDir->setText(QStringLiteral("nagios/cgi"));
    QVERIFY(modified());

    ui().btnOk->click();
    QVERIFY(!wardlet->isVisible());
    QVERIFY(!modified());

    const QList<QVariantMap> after = readEntries();
    // Still three entries: Ok rewrote Beta in place rather than appending a new entry.
    QCOMPARE(storedSize(), 3);
    QCOMPARE(after.size(), 3);
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[2], before[2]);
    // Beta is entry 1 by the order written in init().
    const QVariantMap &beta = after[1];
    QCOMPARE(beta.value(QStringLiteral("ProfileName")).toString(), QStringLiteral("Beta"));
    QCOMPARE(beta.value(QStringLiteral("ServerAddress")).toString(), QStringLiteral("localhost"));
    QCOMPARE(beta.value(QStringLiteral("RequestPeriod")).toInt(), 120);
    // Stored false after one click, so Beta starts with services monitoring on.
    QCOMPARE(beta.value(QStringLiteral("EnableSrvcsMonitoring")).toBool(), false);
    QCOMPARE(
        beta.value(QStringLiteral("HostsList")).toStringList(), QStringList { QStringLiteral("router") });
    QCOMPARE(beta.value(QStringLiteral("UserDefNagiosExecDir")).toString(), QStringLiteral("/nagios/cgi/"));

    // Ok also updates the in-memory session: it has the new values, is valid, and is active.
    const ServerSession *s = wardlet->sessions.at(1);
    QCOMPARE(s->settings.ProfileName, QStringLiteral("Beta"));
    QCOMPARE(s->settings.ServerAddress, QStringLiteral("localhost"));
    QCOMPARE(s->settings.RequestPeriod, 120);
    QCOMPARE(s->settings.EnableSrvcsMonitoring, false);
    QCOMPARE(s->settings.UserDefNagiosExecDir, QStringLiteral("/nagios/cgi/"));
    QVERIFY(s->settings.IsValid);
    QVERIFY(s->active);
}

void TestConfigWindow::okRefusedByCheck()
{
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // An empty address fails the check that Ok runs before saving.
    ui().edServerAddress->clear();
    // The answer is queued before the click because the box is modal; the answerer replies to the
    // next box that appears.
    boxes->answer(QMessageBox::Ok);
    ui().btnOk->click();
    // Exactly one box: the check reports its first problem and stops.
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].text, QStringLiteral("No server address of Nagios found."));
    // The window stays open with the edit, and the store keeps Beta's old address.
    QVERIFY(wardlet->isVisible());
    QCOMPARE(
        readEntries().at(1).value(QStringLiteral("ServerAddress")).toString(), QStringLiteral("127.0.0.1"));
}

void TestConfigWindow::okWithLanguageSwitch_data()
{
    // index is the profile's position in the store, used to pick its entry before and after Ok.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("switchLanguage");
    QTest::newRow("first profile") << "Alpha" << 0 << false;
    QTest::newRow("first profile, language switched") << "Alpha" << 0 << true;
    QTest::newRow("another profile") << "Beta" << 1 << false;
    QTest::newRow("another profile, language switched") << "Beta" << 1 << true;
}

// Ok with "Disable localization" changed saves just what Ok saves without it.
void TestConfigWindow::okWithLanguageSwitch()
{
    QFETCH(QString, profile);
    QFETCH(int, index);
    QFETCH(bool, switchLanguage);
    const QList<QVariantMap> before = readEntries();
    // The same edits are made in every row, so the only difference between rows is the language
    // switch.
    wardlet->showAndReadConfig(profile);
    retype(ui().edServerAddress, QStringLiteral("edited.example"));
    retype(ui().edServerPort, QStringLiteral("8081"));
    // Page 4 holds the sound switch. Changing main tab to General settings then shows the
    // localization box.
    ui().tabConfig->setCurrentIndex(4);
    ui().cbDisableSounds->click();
    ui().tabMain->setCurrentIndex(1);
    // Each row expects the stored setting to end as !switchLanguage, so it starts true and one
    // click turns it off.
    if (switchLanguage)
        ui().cbDisableLocalization->click();

    ui().btnOk->click();
    // No box at all, so the switch neither asks anything nor blocks the save.
    QVERIFY(boxes->seen.isEmpty());
    QVERIFY(!wardlet->isVisible());
    QVERIFY(!modified());
    const QList<QVariantMap> after = readEntries();
    QCOMPARE(after.size(), 3);
    // The expected entry is the old one with three keys replaced. The port goes under HTTPPort
    // because neither profile uses HTTPS.
    QVariantMap expected = before[index];
    expected.insert(QStringLiteral("ServerAddress"), QStringLiteral("edited.example"));
    expected.insert(QStringLiteral("HTTPPort"), QStringLiteral("8081"));
    expected.insert(QStringLiteral("DisableSounds"), true);
    // Values are compared as strings, so a stored int and a stored string holding the same number
    // are equal. Keys not in the old entry are not checked.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(after[index].value(it.key()).toString(), it.value().toString());
    // Every other profile's entry stays exactly as it was.
    for (int i = 0; i < after.size(); ++i) {
        if (i != index)
            QCOMPARE(after[i], before[i]);
    }
    QCOMPARE(session(profile)->settings.ServerAddress, QStringLiteral("edited.example"));
    // Reads the common setting straight from QSettings, independent of the window.
    QCOMPARE(QSettings(OrganizationName, ApplicationName)
                 .value(QStringLiteral("CommonSettings/DisableLocalization"))
                 .toBool(),
        !switchLanguage);
}

// A store that refuses the write: the user is told, and the window stays open
// with the edits and the modified flag; the store and the session stay as they
// were until a later Ok succeeds.
void TestConfigWindow::okRefusedByStore()
{
    // Raw bytes, so any partial write during the refused attempts would show as a difference.
    const QByteArray stored = storeBytes();
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    retype(ui().edServerAddress, QStringLiteral("edited.example"));
    // The expected warning text comes from the blocker helper for this store path.
    const QString notSaved = StoreBlocker::refusedText(storePath());
    {
        StoreBlocker blocker(storePath());
        QVERIFY(blocker.isBlocked());
        boxes->answer(QMessageBox::Ok);
        ui().btnOk->click();
        QCOMPARE(boxes->seen.size(), 1);
        QCOMPARE(boxes->seen[0].text, notSaved);
        // The refusal is shown as a warning, not as a question the user must answer.
        QCOMPARE(boxes->seen[0].icon, QMessageBox::Warning);
        QVERIFY(wardlet->isVisible());
        QVERIFY(modified());

        // Saving the profile alone is refused the same way.
        boxes->answer(QMessageBox::Ok);
        // The profile-only save goes through the same write and gets the same refusal, again
        // keeping the flag set.
        ui().actionSaveProfile->trigger();
        QCOMPARE(boxes->seen.size(), 2);
        QCOMPARE(boxes->seen[1].text, notSaved);
        QVERIFY(modified());
    }
    // Neither refused attempt changed the store, the session or the form's edited text.
    QCOMPARE(storeBytes(), stored);
    QCOMPARE(session(QStringLiteral("Beta"))->settings.ServerAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(ui().edServerAddress->text(), QStringLiteral("edited.example"));

    // With the store writable again, the same edit is saved and the window closes.
    ui().btnOk->click();
    QVERIFY(!wardlet->isVisible());
    QCOMPARE(readEntries().at(1).value(QStringLiteral("ServerAddress")).toString(),
        QStringLiteral("edited.example"));
}

void TestConfigWindow::recordFromForm_data()
{
    // execDir is what the record must hold for the typed execDirText. hostsQuery is both what is
    // typed and what is expected while the query switch is on.
    QTest::addColumn<bool>("execDirOn");
    QTest::addColumn<QString>("execDirText");
    QTest::addColumn<QString>("execDir");
    QTest::addColumn<bool>("queriesOn");
    QTest::addColumn<QString>("hostsQuery");
    // Worked cases: "nagios/cgi-bin" becomes "/nagios/cgi-bin/", "/cgi/" stays as it is, ""
    // becomes "/". With the switch off, the text is dropped for the default.
    QTest::newRow("slashes added") << true << "nagios/cgi-bin"
                                   << "/nagios/cgi-bin/" << false << ServerSession::DefaultHostsRequest;
    QTest::newRow("slashes kept") << true << "/cgi/"
                                  << "/cgi/" << true << "q?a=1";
    QTest::newRow("empty becomes root") << true << ""
                                        << "/" << true << "q";
    QTest::newRow("switch off") << false << "other" << ServerSession::DefaultExecDir << false
                                << ServerSession::DefaultHostsRequest;
}

void TestConfigWindow::recordFromForm()
{
    QFETCH(bool, execDirOn);
    QFETCH(QString, execDirText);
    QFETCH(QString, execDir);
    QFETCH(bool, queriesOn);
    QFETCH(QString, hostsQuery);

    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // Values are set from the program here; profileFromForm reads whatever the widgets hold at the
    // moment it is called.
    ui().cbExecDir->setChecked(execDirOn);
    ui().edExecDir->setText(execDirText);
    ui().cbHostsRequest->setChecked(queriesOn);
    // With the query switch off, the typed text must be replaced by the default query.
    ui().edHostsRequest->setText(queriesOn ? hostsQuery : QStringLiteral("ignored"));
    ui().cbServicesRequest->setChecked(queriesOn);
    ui().edServicesRequest->setText(QStringLiteral("svc?x"));
    ui().edLogin->setText(QStringLiteral("user"));
    ui().edPassword->setText(QStringLiteral("pw"));
    ui().edServerPort->setText(QStringLiteral("8080"));

    // Builds a record from the form without saving or touching the session.
    const ProfileSettings p = wardlet->profileFromForm();
    QCOMPARE(p.ProfileName, QStringLiteral("Beta"));
    QCOMPARE(p.UserDefNagiosExecDir, execDir);
    QCOMPARE(p.UserDefHostsRequest, hostsQuery);
    QCOMPARE(p.UserDefServicesRequest,
        queriesOn ? QStringLiteral("svc?x") : ServerSession::DefaultServicesRequest);
    // Kept even while authentication is off.
    QVERIFY(!p.UseHTTPAuth);
    QCOMPARE(p.Login, QStringLiteral("user"));
    QCOMPARE(p.Password, QStringLiteral("pw"));
    // The port is taken as typed, even though Beta does not use HTTPS.
    QCOMPARE(p.ServerPort, QStringLiteral("8080"));
    QVERIFY(p.IsValid);
}

void TestConfigWindow::recognitionFromForm()
{
    // Beta uses the basic recognition mode, so the edits below to expert fields must be ignored at
    // first.
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    ui().edHostStatRxPos->setText(QStringLiteral("7"));
    // An empty position field is read as 0 once the expert mode is chosen.
    ui().edSrvNameRxPos->clear();
    ui().cbHostsRegExp->setChecked(true);
    ui().edHostsRegExp->setText(QStringLiteral("mine"));
    ui().cbServiceWarnStat->setChecked(false);

    // Basic: the built expressions and 1, 2, 3 whatever the fields hold.
    ProfileSettings p = wardlet->profileFromForm();
    // In basic mode the default expressions are used and positions are fixed at 1, 2, 3, ignoring
    // the 7 and the empty field.
    QVERIFY(p.UseBasicRegExpConfig);
    QCOMPARE(p.UserDefHostsRegExp, ServerSession::DefaultHostsRegExp);
    QCOMPARE(p.UserDefSrvcsRegExp, ServerSession::DefaultServicesRegExp);
    QCOMPARE(QList<int>({ p.HostStatRxPos, p.HostLinkRxPos, p.HostNameRxPos }), QList<int>({ 1, 2, 3 }));
    QCOMPARE(QList<int>({ p.SrvStatRxPos, p.SrvLinkRxPos, p.SrvNameRxPos }), QList<int>({ 1, 2, 3 }));

    // Advanced: own text where the switch is on, the default where it is off.
    ui().rbExpertRegExpConfig->setChecked(true);
    // The services expression switch is off for Beta, so this text is not used even in expert
    // mode.
    ui().edSrvcsRegExp->setText(QStringLiteral("not used"));
    p = wardlet->profileFromForm();
    QVERIFY(!p.UseBasicRegExpConfig);
    QCOMPARE(p.UserDefHostsRegExp, QStringLiteral("mine"));
    QCOMPARE(p.UserDefSrvcsRegExp, ServerSession::DefaultServicesRegExp);
    QCOMPARE(p.HostStatRxPos, 7);
    // The cleared field gives 0, not an error or the old value.
    QCOMPARE(p.SrvNameRxPos, 0);
}

void TestConfigWindow::httpsSwitch()
{
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // Any typed port is replaced when HTTPS is switched: ticking writes 443, unticking writes 80.
    ui().edServerPort->setText(QStringLiteral("8080"));
    ui().cbUseHttps->click();
    QCOMPARE(ui().edServerPort->text(), QStringLiteral("443"));
    QVERIFY(ui().grBoxSsl->isEnabled());
    // Clicking a switch counts as an edit.
    QVERIFY(modified());
    ui().cbUseHttps->click();
    QCOMPARE(ui().edServerPort->text(), QStringLiteral("80"));
    QVERIFY(!ui().grBoxSsl->isEnabled());
}

// Whatever was shown before, the certificate choice is open exactly while the
// HTTPS box is ticked, after every load of a profile into the form. Beta is
// plain HTTP, alpha HTTPS.
void TestConfigWindow::sslChoiceFollowsLoads_data()
{
    // Each row is a list of steps: "open X", "show X" to pick X in the combo, "click HTTPS",
    // "close", "new profile"; anything else restores the defaults.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("HTTP-only profile on first open") << QStringList { "open Beta" };
    QTest::newRow("HTTPS profile on first open") << QStringList { "open alpha" };
    QTest::newRow("HTTP-only after HTTPS") << QStringList { "open alpha", "show Beta", "show alpha" };
    QTest::newRow("after HTTPS was unticked on another")
        << QStringList { "open alpha", "click HTTPS", "show Beta", "show alpha" };
    QTest::newRow("reopened after an unsaved tick")
        << QStringList { "open Beta", "click HTTPS", "close", "open Beta" };
    QTest::newRow("new profile before any open") << QStringList { "new profile" };
    QTest::newRow("defaults after HTTPS") << QStringList { "open alpha", "defaults" };
}

void TestConfigWindow::sslChoiceFollowsLoads()
{
    QFETCH(QStringList, steps);
    for (const QString &step : std::as_const(steps)) {
        // Takes every word after the first, so "open Beta" gives "Beta". Steps without a name
        // ignore the result.
        const QString name = step.section(QLatin1Char(' '), 1);
        if (step.startsWith(QLatin1String("open "))) {
            wardlet->showAndReadConfig(name);
        } else if (step.startsWith(QLatin1String("show "))) {
            // Switching away from an edited profile asks whether to save it. The No answer is
            // queued only when the prompt will appear, since every queued answer must be used.
            if (modified())
                boxes->answer(QMessageBox::No); // save the edited profile?
            // Picking a combo row loads that profile into the form.
            ui().cboxProfileName->setCurrentIndex(ui().cboxProfileName->findText(name));
            QCOMPARE(wardlet->currentProfileName, name);
        } else if (step == QLatin1String("click HTTPS")) {
            ui().cbUseHttps->click();
        } else if (step == QLatin1String("close")) {
            ui().btnCancel->click();
        } else if (step == QLatin1String("new profile")) {
            ui().actionNewProfile->trigger();
            // Answers the name prompt of the new profile.
            answerRename(QStringLiteral("Gamma"));
            QCOMPARE(wardlet->currentProfileName, QStringLiteral("Gamma"));
        } else {
            // Defaults are set only after a Yes to the confirmation.
            boxes->answer(QMessageBox::Yes); // set the defaults?
            ui().actionSetDefaultSettings->trigger();
        }
        // Every queued answer was used up, so each step raised exactly the boxes it was expected
        // to raise.
        QCOMPARE(boxes->pending(), 0);
        // The invariant checked after every step: the certificate box is enabled exactly when
        // HTTPS is ticked.
        QVERIFY2(ui().grBoxSsl->isEnabled() == ui().cbUseHttps->isChecked(), qPrintable(step));
    }
}

void TestConfigWindow::trayMessagesSwitch_data()
{
    QTest::addColumn<bool>("autoClose");
    QTest::newRow("auto-close on") << true;
    QTest::newRow("auto-close off") << false;
}

void TestConfigWindow::trayMessagesSwitch()
{
    QFETCH(bool, autoClose);
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // Set first so that turning tray messages off later restores the right auto-close state for
    // each row.
    ui().cbAutoClose->setChecked(autoClose);

    // Beta starts with tray messages off, so this first click turns them on and disables the popup
    // controls.
    ui().cbUseTrayMessages->click();
    QVERIFY(!ui().cbAutoClose->isEnabled());
    QVERIFY(!ui().spinBoxClose->isEnabled());
    QVERIFY(!ui().lbMinutes->isEnabled());
    QVERIFY(!ui().cbPopupsStayOnTop->isEnabled());
    QVERIFY(ui().cbOpenUrlFromTray->isEnabled());

    // The second click turns them off again; only the open-from-tray option is disabled.
    ui().cbUseTrayMessages->click();
    QVERIFY(ui().cbAutoClose->isEnabled());
    QCOMPARE(ui().spinBoxClose->isEnabled(), autoClose);
    // The label is only ever enabled again together with a checked auto-close.
    QCOMPARE(ui().lbMinutes->isEnabled(), autoClose);
    QVERIFY(ui().cbPopupsStayOnTop->isEnabled());
    QVERIFY(!ui().cbOpenUrlFromTray->isEnabled());
}

void TestConfigWindow::framesFollowRecord()
{
    // alpha is in expert mode with hosts monitoring off and authentication on, which sets the
    // enabled state of each control below.
    wardlet->showAndReadConfig(QStringLiteral("alpha"));
    QVERIFY(ui().frameExpertRegExpConf->isEnabled());
    QVERIFY(!ui().frameBasicRegExpConf->isEnabled());
    QVERIFY(ui().edHostsRegExp->isEnabled());
    QVERIFY(!ui().cbShowHosts->isEnabled());
    QVERIFY(ui().edLogin->isEnabled());

    // No edits were made, so switching to Beta raises no save prompt and flips every enabled
    // state.
    ui().cboxProfileName->setCurrentIndex(1);
    QCOMPARE(wardlet->currentProfileName, QStringLiteral("Beta"));
    QVERIFY(!ui().frameExpertRegExpConf->isEnabled());
    QVERIFY(ui().frameBasicRegExpConf->isEnabled());
    QVERIFY(ui().cbShowHosts->isEnabled());
    QVERIFY(!ui().edLogin->isEnabled());
    QVERIFY(!ui().grBoxSsl->isEnabled());
}

void TestConfigWindow::filterEntries_data()
{
    QTest::addColumn<bool>("hosts");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("warningStart");
    // warningStart is the part of the duplicate warning before the quoted name.
    QTest::newRow("hosts") << true << "webserver"
                           << "Host with name \"";
    QTest::newRow("services") << false << "disk"
                              << "Service \"";
}

void TestConfigWindow::filterEntries()
{
    QFETCH(bool, hosts);
    QFETCH(QString, existing);
    QFETCH(QString, warningStart);

    wardlet->showAndReadConfig(QStringLiteral("Alpha"));
    // Page 1 holds the hosts filter, page 2 the services filter.
    ui().tabConfig->setCurrentIndex(hosts ? 1 : 2);
    QLineEdit *edit = hosts ? ui().edAddHost : ui().edAddService;
    QListWidget *list = hosts ? ui().listHosts : ui().listServices;
    QPushButton *add = hosts ? ui().btnAddHost : ui().btnAddService;
    QPushButton *del = hosts ? ui().btnDelHost : ui().btnDelService;

    // A name that differs only in case is a duplicate; the typed text stays.
    const QString shouted = existing.toUpper();
    edit->setText(shouted);
    // Queued before the click so the modal warning is answered.
    boxes->answer(QMessageBox::Ok);
    add->click();
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QStringLiteral("Wardlet: warning"));
    // The full message for the hosts row reads: Host with name "WEBSERVER" was already added to
    // the list.
    QCOMPARE(boxes->seen[0].text, warningStart + shouted + "\" was already added to the list.");
    QCOMPARE(boxes->seen[0].format, Qt::PlainText); // an entry such as <b>x</b> shows as typed
    QCOMPARE(listTexts(list), QStringList { existing });
    QCOMPARE(edit->text(), shouted);

    // Leading blanks make another entry; Return adds too; the list stays sorted.
    edit->setText(QStringLiteral("  ") + existing);
    // Leading blanks are kept, so this is a new entry, and a successful add clears the field.
    add->click();
    QVERIFY(edit->text().isEmpty());
    QTest::keyClicks(edit, QStringLiteral("aaa"));
    QTest::keyClick(edit, Qt::Key_Return);
    edit->setText(QStringLiteral("zzz"));
    add->click();
    // An empty field adds nothing and raises no box.
    add->click(); // empty: nothing
    // Sorted with the blank-led entry first, since a space sorts before letters: "  webserver",
    // "aaa", "webserver", "zzz".
    QCOMPARE(listTexts(list),
        (QStringList {
            QStringLiteral("  ") + existing, QStringLiteral("aaa"), existing, QStringLiteral("zzz") }));

    // With nothing selected, Delete leaves all four entries.
    del->click(); // nothing selected: nothing happens
    QCOMPARE(list->count(), 4);
    // Deleting with several rows selected removes all of them; here "aaa" and "zzz".
    list->item(1)->setSelected(true);
    list->item(3)->setSelected(true);
    del->click();
    QCOMPARE(listTexts(list), (QStringList { QStringLiteral("  ") + existing, existing }));

    const ProfileSettings p = wardlet->profileFromForm();
    // The record takes the list in its shown order.
    QCOMPARE(hosts ? p.HostsList : p.ServicesList, listTexts(list));
}

void TestConfigWindow::modifiedFlag()
{
    wardlet->showAndReadConfig(QStringLiteral("Alpha"));
    QVERIFY(!modified());

    // The General settings page is not watched.
    ui().tabMain->setCurrentIndex(1);
    // Controls on the General settings page leave the profile's modified flag alone.
    ui().cbDisableAutoUpdate->click();
    ui().rbSrvcsOnLMK->click();
    QVERIFY(!modified());
    ui().tabMain->setCurrentIndex(0);

    // Pairs a label for the failure message with one user action.
    struct Edit
    {
        const char *what;
        std::function<void()> act;
    };
    // Each action must raise the flag alone: the flag is cleared before every one.
    const QList<Edit> edits {
        { "typing in an add field", [this] { QTest::keyClicks(ui().edAddHost, QStringLiteral("x")); } },
        { "a spin box", [this] { ui().spinBoxPeriod->setValue(ui().spinBoxPeriod->value() - 1); } },
        { "a radio button", [this] { ui().rbOnlyListedSrvcs->click(); } },
        { "the enable box", [this] { ui().cbProfileEnabled->click(); } },
        { "a check box", [this] { ui().cbDisableSounds->click(); } },
        { "the Delete button", [this] { ui().btnDelService->click(); } },
    };
    for (const Edit &e : edits) {
        // Cleared directly, so each action starts from an unmodified state.
        wardlet->configModified = false;
        e.act();
        QVERIFY2(modified(), e.what);
    }

    // Setting values from the program raises no flag, except through spin boxes.
    wardlet->configModified = false;
    // Programmatic changes to check boxes and line edits leave the flag down.
    ui().cbUseHTTPAuth->setChecked(true);
    ui().edServerAddress->setText(QStringLiteral("x"));
    QVERIFY(!modified());
}

void TestConfigWindow::refusedNestedSwitchKeepsEditedProfile()
{
    // Showing the first profile while Beta is edited and cannot be saved (as a
    // refill after the localisation switch does) keeps Beta in the form.
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    ui().tabConfig->setCurrentIndex(4);
    ui().cbFlashInTray->click();
    ui().edServerAddress->clear();
    QVERIFY(modified());

    // Two answers, used in order: Yes to the save prompt, then Ok to the refusal.
    boxes->answer(QMessageBox::Yes); // save Beta?
    boxes->answer(QMessageBox::Ok); // the check refuses the empty address
    // An empty name asks for the first profile, the same as the refill after a localization
    // switch.
    wardlet->profileToForm(QString());
    QCOMPARE(boxes->seen.size(), 2);
    // The prompt names the profile being left, Beta.
    QCOMPARE(boxes->seen[0].title, QStringLiteral("Wardlet: configuration changed"));
    QCOMPARE(
        boxes->seen[0].text, QStringLiteral("Configuration of profile 'Beta' was changed. Save changes?"));
    QCOMPARE(boxes->seen[1].text, QStringLiteral("No server address of Nagios found."));

    // The refused save stops the switch: the combo, the current name, the flag and both edits all
    // stay Beta's.
    QCOMPARE(ui().cboxProfileName->currentText(), QStringLiteral("Beta"));
    QCOMPARE(wardlet->currentProfileName, QStringLiteral("Beta"));
    QVERIFY(modified());
    QVERIFY(ui().edServerAddress->text().isEmpty());
    // Not checked after one click, so Beta's default is checked and the edit was kept.
    QVERIFY(!ui().cbFlashInTray->isChecked());
    // Alpha's lists did not slip in under Beta's name.
    QCOMPARE(ui().listHosts->count(), 0);

    // Once corrected, the save stores Beta's edits under Beta and nothing else.
    const QList<QVariantMap> before = readEntries();
    // With a valid address, profileSave succeeds and writes only entry 1.
    retype(ui().edServerAddress, QStringLiteral("beta.example"));
    QVERIFY(wardlet->profileSave());
    const QList<QVariantMap> after = readEntries();
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[2], before[2]);
    QCOMPARE(after[1].value(QStringLiteral("ServerAddress")).toString(), QStringLiteral("beta.example"));
    // Beta's edit is stored, and Alpha's hosts did not get into Beta's entry.
    QCOMPARE(after[1].value(QStringLiteral("FlashesInTray")).toBool(), false);
    QVERIFY(after[1].value(QStringLiteral("HostsList")).toStringList().isEmpty());
}

// Every control a keyboard user can reach on the shown pages: enabled, visible
// and taking Tab; a control with a focus proxy is reached through the proxy.
static QList<QWidget *> tabReachable(QWidget *window)
{
    // Widgets on hidden tab pages are not visible, so only the shown pages count.
    QList<QWidget *> reachable;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // The TabFocus bit is set for both tab and strong focus policies. Widgets with a proxy are
        // left out because focus lands on the proxy instead.
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled())
            reachable.append(w);
    }
    return reachable;
}

void TestConfigWindow::tabCycle_data()
{
    QTest::addColumn<int>("mainPage");
    QTest::addColumn<int>("configPage");
    // An empty list checks only the cycle, not any order.
    QTest::addColumn<QStringList>("inOrder"); // the form's chain, as far as shown
    QTest::newRow("server") << 0 << 0 << QStringList();
    QTest::newRow("filtering hosts") << 0 << 1
                                     << QStringList { "rbAllExceptSpecifedHosts", "rbOnlyListedHosts",
                                            "listHosts", "edAddHost", "btnAddHost", "btnDelHost" };
    QTest::newRow("filtering services")
        << 0 << 2
        << QStringList { "rbAllExceptSpecifedSrvcs", "rbOnlyListedSrvcs", "listServices", "edAddService",
               "btnAddService", "btnDelService" };
    QTest::newRow("statuses") << 0 << 3 << QStringList();
    // tabConfig appears in the middle of the misc page's chain, so focus passes through the inner
    // tab bar between the groups.
    QTest::newRow("misc") << 0 << 4
                          << QStringList { "cbEnableHosts", "cbShowHosts", "cbEnableSrvcs", "cbShowSrvcs",
                                 "tabConfig", "cbUseTrayMessages", "cbDisableSounds" };
    QTest::newRow("general settings") << 1 << 0 << QStringList();
}

// Tab from the first control runs once through every control of the shown
// pages and comes back to it.
void TestConfigWindow::tabCycle()
{
    QFETCH(int, mainPage);
    QFETCH(int, configPage);
    QFETCH(QStringList, inOrder);
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    ui().tabConfig->setCurrentIndex(configPage);
    ui().tabMain->setCurrentIndex(mainPage);
    // The first control of the shown main page. The cast gives both branches of the conditional
    // one type.
    QWidget *start = mainPage == 0 ? static_cast<QWidget *>(ui().cboxProfileName) : ui().cbAvoidOverlapMsgs;
    start->setFocus(Qt::TabFocusReason);
    QCOMPARE(wardlet->focusWidget(), start);

    const QList<QWidget *> reachable = tabReachable(wardlet.get());
    QList<QWidget *> visited { start };
    QStringList names { start->objectName() };
    // At most twice the number of reachable controls, so a chain that never returns to start ends
    // the loop instead of spinning.
    for (int step = 0; step < 2 * reachable.size(); ++step) {
        wardlet->focusNextChild();
        QWidget *now = wardlet->focusWidget();
        // Returning to start closes the cycle.
        if (now == start)
            break;
        // Visiting a control twice before getting back means a loop that leaves start out; the
        // message lists the path taken.
        QVERIFY2(!visited.contains(now),
            qPrintable(names.join(' ') + QStringLiteral(" then again ") + now->objectName()));
        visited.append(now);
        names.append(now->objectName());
    }
    // Fails when the bound ran out before Tab came back to start.
    QVERIFY2(
        wardlet->focusWidget() == start, qPrintable(QStringLiteral("no way back from: ") + names.join(' ')));
    for (QWidget *w : reachable)
        QVERIFY2(visited.contains(w),
            qPrintable(QStringLiteral("never reached: ") + w->objectName() + QStringLiteral(" in ")
                + names.join(' ')));
    // No duplicates and every reachable control visited, so equal sizes mean nothing outside the
    // reachable set was visited.
    QCOMPARE(visited.size(), reachable.size());
    // Shift+Tab runs the same cycle backwards.
    for (qsizetype back = visited.size() - 1; back >= 0; --back) {
        // From start, Shift+Tab reaches the last control visited, then goes back through the list
        // until it lands on start at index 0.
        wardlet->focusPreviousChild();
        QCOMPARE(wardlet->focusWidget(), visited.at(back));
    }
    // A control listed with a focus proxy (the inner tab widget) is passed as its proxy.
    int last = -1;
    for (const QString &name : std::as_const(inOrder)) {
        QWidget *listed = wardlet->findChild<QWidget *>(name);
        QVERIFY2(listed, qPrintable(name));
        // indexOf gives −1 for a control never visited, which is not greater than the previous
        // position, so the check fails.
        const int at = visited.indexOf(listed->focusProxy() ? listed->focusProxy() : listed);
        QVERIFY2(
            at > last, qPrintable(name + QStringLiteral(" out of the form's order: ") + names.join(' ')));
        last = at;
    }
}

WARDLET_WINDOW_TEST_MAIN(TestConfigWindow)

#include "tst_configwindow.moc"
