/*
 * Checks Wardlet's profile validation at two levels: validateProfile() on a ProfileSettings
 * record, with message boxes on or off, and isSavingConfigOk() on the configuration form that
 * fillForm() fills. One window is built in initTestCase() over an isolated settings home that
 * holds a single disabled profile. init() empties the BoxRecorder's list, so each test reads only
 * the boxes it caused. Each row of rules_data() starts from validProfile(), applies its changes
 * through setProfileFields() and names the first rule expected to fail. The record level checks
 * the box's text, icon, title and format; the form level also checks the tab pages and the control
 * that receives focus.
 */
#include "wardlet.h"

#include "boxrecorder.h"
#include "isolatedhome.h"
#include "profilefields.h"
#include "wardletconstants.h"

#include <QSettings>
#include <QSslSocket>
#include <QTest>

#include <memory>

// Both levels of the profile check run the same table: the changes to a valid
// profile, the rule that fails first (0: none) and its message.
class TestProfileCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void recordLevel_data() { rules_data(); }
    void recordLevel();
    void formLevel_data() { rules_data(); }
    void formLevel();
    void emptyPortRecord_data();
    void emptyPortRecord();
    void emptyPortForm_data();
    void emptyPortForm();
    void listMessages();
    void sslMessageIsRichTextWithLink();

private:
    void rules_data();
    void fillForm(const ProfileSettings &p);

    std::unique_ptr<BoxRecorder> recorder;
    std::unique_ptr<Wardlet> w;
};

void TestProfileCheck::initTestCase()
{
    recorder = std::make_unique<BoxRecorder>();
    // One disabled profile: the start-up opens no window and starts nothing.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, OrganizationName, ApplicationName);
    // The settings file must lie inside the isolated home, so the test never writes to the user's
    // real settings.
    QVERIFY(settings.fileName().startsWith(isolatedHome().path()));
    settings.setValue(QStringLiteral("CommonSettings/DisableLocalization"), false);
    // A one-entry servers array is written, holding a disabled profile named "idle".
    settings.beginWriteArray(ServersArrayName);
    settings.setArrayIndex(0);
    settings.setValue(QStringLiteral("ProfileName"), QStringLiteral("idle"));
    settings.setValue(QStringLiteral("ProfileEnabled"), false);
    settings.endArray();
    settings.sync();
    w = std::make_unique<Wardlet>();
    // The window is shown and exposed because the form tests read its focused control and current
    // tabs.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestProfileCheck::init()
{
    recorder->boxes.clear();
}

void TestProfileCheck::cleanupTestCase()
{
    // The window is released before the recorder that watched its boxes.
    w.reset();
    recorder.reset();
}

// An empty formMessage means the form shows the same text as the record check. Rows with formToo
// false are skipped at the form level.
void TestProfileCheck::rules_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("formMessage"); // when it differs
    QTest::addColumn<bool>("formToo"); // the form can hold the values

    // The form's port message has no ": value" ending, unlike the record's message.
    const QString port = QStringLiteral("Invalid server port number Nagios.");
    const QVariantMap expert { { "UseBasicRegExpConfig", false } };
    // with() merges two maps, and a key in the second map overrides the first. The rows for rules
    // 8 and 9 use it on top of expert, and the last status row shows that rules 10 and 11 are not
    // applied under expert.
    auto with = [](QVariantMap base, const QVariantMap &more) {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };

    QTest::newRow("valid") << QVariantMap() << 0 << ""
                           << "" << true;
    // Every field is empty here, yet only rule 1 is reported, so the check stops at the first
    // failing rule.
    QTest::newRow("1 everything empty") << QVariantMap { { "ProfileName", "" }, { "ServerAddress", "" },
        { "ServerPort", "" }, { "UseHTTPAuth", true }, { "Login", "" }, { "Password", "" } }
                                        << 1 << "Profile name can't be empty."
                                        << "" << true;
    QTest::newRow("2 no address") << QVariantMap { { "ServerAddress", "" } } << 2
                                  << "No server address of Nagios found."
                                  << "" << true;
    // Ports 0, 65536 and 99999 fit in the form field but fall outside 1 to 65535. The rows further
    // on show that 1, 65535 and "080" pass.
    for (const char *bad : { "0", "65536", "99999" })
        QTest::newRow(qPrintable(QStringLiteral("3 port %1").arg(QLatin1String(bad))))
            << QVariantMap { { "ServerPort", bad } } << 3
            << "Invalid server port number Nagios: " + QString::fromLatin1(bad) << port << true;
    // -1, "abc" and "80a" fail as text. formToo false skips them at the form level.
    for (const char *bad : { "-1", "abc", "80a" })
        QTest::newRow(qPrintable(QStringLiteral("3 port %1").arg(QLatin1String(bad))))
            << QVariantMap { { "ServerPort", bad } } << 3
            << "Invalid server port number Nagios: " + QString::fromLatin1(bad) << port << false;
    for (const char *good : { "1", "65535", "080" })
        QTest::newRow(qPrintable(QStringLiteral("port %1 passes").arg(QLatin1String(good))))
            << QVariantMap { { "ServerPort", good } } << 0 << ""
            << "" << true;
    QTest::newRow("4 own hosts query empty")
        << QVariantMap { { "UseUserDefHostsRequest", true }, { "UserDefHostsRequest", "" } } << 4
        << "No request for the status of hosts."
        << "" << true;
    // Empty custom queries are accepted as long as their switches stay off.
    QTest::newRow("query empty but switched off")
        << QVariantMap { { "UserDefHostsRequest", "" }, { "UserDefServicesRequest", "" } } << 0 << ""
        << "" << true;
    QTest::newRow("5 own services query empty")
        << QVariantMap { { "UseUserDefSrvcsRequest", true }, { "UserDefServicesRequest", "" } } << 5
        << "No request for the status of services."
        << "" << true;
    // With authentication on, rule 6 needs a user name and rule 7 a password. Each row supplies
    // the other value so that only one rule fails, and without authentication a lone login is
    // accepted.
    QTest::newRow("6 no user name") << QVariantMap { { "UseHTTPAuth", true }, { "Password", "pw" } } << 6
                                    << "Not specified HTTP username."
                                    << "" << true;
    QTest::newRow("7 no password") << QVariantMap { { "UseHTTPAuth", true }, { "Login", "u" } } << 7
                                   << "Not specified HTTP password."
                                   << "" << true;
    QTest::newRow("no credentials without authentication") << QVariantMap { { "Login", "u" } } << 0 << ""
                                                           << "" << true;
    // Rules 6 and 8 both fail here, and rule 6 is reported because the rules are checked in number
    // order.
    QTest::newRow("6 before 8") << with(
        expert, { { "UseHTTPAuth", true }, { "UseUserDefHostsRegExp", true }, { "UserDefHostsRegExp", "(" } })
                                << 6 << "Not specified HTTP username."
                                << "" << true;
    QTest::newRow("8 own hosts expression empty")
        << with(expert, { { "UseUserDefHostsRegExp", true }, { "UserDefHostsRegExp", "" } }) << 8
        << "Not a valid regular expression to analyze the status of hosts."
        << "" << true;
    QTest::newRow("8 own hosts expression unbalanced")
        << with(expert, { { "UseUserDefHostsRegExp", true }, { "UserDefHostsRegExp", "(a" } }) << 8
        << "Not a valid regular expression to analyze the status of hosts."
        << "" << true;
    QTest::newRow("bad expression not switched on")
        << with(expert, { { "UserDefHostsRegExp", "(a" }, { "UserDefSrvcsRegExp", "" } }) << 0 << ""
        << "" << true;
    QTest::newRow("9 own services expression")
        << with(expert, { { "UseUserDefSrvcsRegExp", true }, { "UserDefSrvcsRegExp", "[a" } }) << 9
        << "Not a valid regular expression to analyze the status of services."
        << "" << true;
    // Rule 10 needs at least one host status and rule 11 at least one service status.
    QTest::newRow("10 no host status")
        << QVariantMap { { "UseHostDownStat", false }, { "UseHostUnreachStat", false } } << 10
        << "Not specified no status for the host!"
        << "" << true;
    QTest::newRow("11 no service status")
        << QVariantMap { { "UseSrvCritStat", false }, { "UseSrvWarnStat", false } } << 11
        << "Not specified no status for the service!"
        << "" << true;
    // An unknown status on its own is enough to satisfy rule 11.
    QTest::newRow("unknown alone is a status") << QVariantMap { { "UseSrvCritStat", false },
        { "UseSrvWarnStat", false }, { "UseSrvUnknStat", true } }
                                               << 0 << ""
                                               << "" << true;
    QTest::newRow("no statuses in the expert recognition") << with(expert,
        { { "UseHostDownStat", false }, { "UseHostUnreachStat", false }, { "UseSrvCritStat", false },
            { "UseSrvWarnStat", false } }) << 0 << ""
                                                           << "" << true;
    // Rule 12 can only fail where the OpenSSL libraries are missing.
    QTest::newRow("12 HTTPS") << QVariantMap { { "UseHTTPS", true }, { "ServerPort", "443" } }
                              << (QSslSocket::supportsSsl() ? 0 : 12) << ""
                              << "" << true;
    // The message quotes each bad entry followed by a space, in list order, and leaves out valid
    // entries such as "ok".
    QTest::newRow("13 bad host entries")
        << QVariantMap { { "UseFilterRegExpHosts", true }, { "HostsList", QStringList { "a(", "ok", "b[" } } }
        << 13 << "Incorrect regular expression(s) in the list of hosts: 'a(' 'b[' "
        << "" << true;
    // A list is checked only when its filter switch is on. An empty service entry and "disk:h.*"
    // are both accepted.
    QTest::newRow("bad host entries without expressions")
        << QVariantMap { { "HostsList", QStringList { "a(" } }, { "UseFilterRegExpSrvcs", true },
               { "ServicesList", QStringList { "", "disk:h.*" } } }
        << 0 << ""
        << "" << true;
    // Only the services filter is on, so the bad host entry is ignored and rule 14 is reported.
    QTest::newRow("14 bad service entry")
        << QVariantMap { { "UseFilterRegExpSrvcs", true }, { "ServicesList", QStringList { "disk(:h1" } },
               { "HostsList", QStringList { "a(" } } }
        << 14 << "Incorrect regular expression(s) in the list of services: 'disk(:h1' "
        << "" << true;
}

// Rules 13 and 14 do not fail the record: validateProfile() returns true and shows an information
// box. Rules 1 to 12 return false and show a plain-text warning prefixed by the profile name.
void TestProfileCheck::recordLevel()
{
    QFETCH(QVariantMap, changes);
    QFETCH(int, rule);
    QFETCH(QString, message);
    ProfileSettings p = validProfile();
    setProfileFields(p, changes);

    // validateProfile() can change the profile it is given, for example by filling an empty port.
    // The quiet call therefore gets a copy, so p reaches the second call as it was built.
    ProfileSettings quiet = p;
    QCOMPARE(w->validateProfile(quiet, false), rule == 0 || rule >= 13);
    QVERIFY2(recorder->boxes.isEmpty(), "no box without messages");

    QCOMPARE(w->validateProfile(p, true), rule == 0 || rule >= 13);
    if (rule == 0) {
        QVERIFY(recorder->boxes.isEmpty());
    } else if (rule >= 13) {
        QCOMPARE(recorder->texts(), QStringList { message });
        QCOMPARE(recorder->boxes.first().icon, QMessageBox::Information);
        QCOMPARE(recorder->boxes.first().title, QStringLiteral("Wardlet: warning"));
    } else {
        // An empty name is shown as "<empty name>". The everything-empty row thus expects "Profile
        // '<empty name>': Profile name can't be empty."
        const QString name = p.ProfileName.isEmpty() ? QStringLiteral("<empty name>") : p.ProfileName;
        QCOMPARE(recorder->texts(), QStringList { "Profile '" + name + "': " + message });
        QCOMPARE(recorder->boxes.first().icon, QMessageBox::Warning);
        QCOMPARE(recorder->boxes.first().title, QStringLiteral("Wardlet: configuration error"));
        QCOMPARE(recorder->boxes.first().format, Qt::PlainText);
    }
}

// Copies every field the rules read into its control, so the form sees the same profile as the
// record check. The selector gets an item only for a non-empty name, which leaves it empty for
// rule 1. Ending on main tab 1, configuration page 4 and focus on OK makes any switch to another
// page or control visible.
void TestProfileCheck::fillForm(const ProfileSettings &p)
{
    Ui_WardletClass &ui = w->ui;
    ui.cboxProfileName->clear();
    if (!p.ProfileName.isEmpty())
        ui.cboxProfileName->addItem(p.ProfileName);
    ui.edServerAddress->setText(p.ServerAddress);
    // Ticking HTTPS puts its default port in the field: tick first, then the port.
    ui.cbUseHttps->setChecked(p.UseHTTPS);
    ui.edServerPort->setText(p.ServerPort);
    ui.cbHostsRequest->setChecked(p.UseUserDefHostsRequest);
    ui.edHostsRequest->setText(p.UserDefHostsRequest);
    ui.cbServicesRequest->setChecked(p.UseUserDefSrvcsRequest);
    ui.edServicesRequest->setText(p.UserDefServicesRequest);
    ui.cbUseHTTPAuth->setChecked(p.UseHTTPAuth);
    ui.edLogin->setText(p.Login);
    ui.edPassword->setText(p.Password);
    ui.rbBaseRegExpConfig->setChecked(p.UseBasicRegExpConfig);
    ui.rbExpertRegExpConfig->setChecked(!p.UseBasicRegExpConfig);
    ui.cbHostDownStat->setChecked(p.UseHostDownStat);
    ui.cbHostUnreachStat->setChecked(p.UseHostUnreachStat);
    ui.cbServiceCritStat->setChecked(p.UseSrvCritStat);
    ui.cbServiceWarnStat->setChecked(p.UseSrvWarnStat);
    ui.cbServiceUnknownStat->setChecked(p.UseSrvUnknStat);
    ui.cbHostsRegExp->setChecked(p.UseUserDefHostsRegExp);
    ui.edHostsRegExp->setText(p.UserDefHostsRegExp);
    ui.cbSrvcsRegExp->setChecked(p.UseUserDefSrvcsRegExp);
    ui.edSrvcsRegExp->setText(p.UserDefSrvcsRegExp);
    ui.cbUseFilterRegExpHosts->setChecked(p.UseFilterRegExpHosts);
    ui.listHosts->clear();
    ui.listHosts->addItems(p.HostsList);
    ui.cbUseFilterRegExpSrvcs->setChecked(p.UseFilterRegExpSrvcs);
    ui.listServices->clear();
    ui.listServices->addItems(p.ServicesList);
    ui.tabMain->setCurrentIndex(1);
    ui.tabConfig->setCurrentIndex(4);
    ui.btnOk->setFocus();
}

void TestProfileCheck::formLevel()
{
    QFETCH(QVariantMap, changes);
    QFETCH(int, rule);
    QFETCH(QString, message);
    QFETCH(QString, formMessage);
    QFETCH(bool, formToo);
    if (!formToo)
        QSKIP("the port field's input mask cannot hold this text");
    ProfileSettings p = validProfile();
    setProfileFields(p, changes);
    fillForm(p);
    // Only the everything-empty row clears the port, and this keeps the port notice out of that
    // row's boxes.
    if (p.ServerPort.isEmpty())
        w->ui.edServerPort->setText(QStringLiteral("80")); // the empty port has its own test

    const bool ok = w->isSavingConfigOk();
    // At the form level, rules 13 and 14 do stop the save, unlike at the record level.
    QCOMPARE(ok, rule == 0);
    if (ok) {
        QVERIFY(recorder->boxes.isEmpty());
        QCOMPARE(w->ui.tabMain->currentIndex(), 1);
        QCOMPARE(w->ui.tabConfig->currentIndex(), 4);
        return;
    }
    // Both tables are indexed by the rule number minus one. Rule 8, for example, opens
    // configuration page 3 and focuses edHostsRegExp. Rules 10 and 11 both point at
    // frameBasicRegExpConf, rule 12 at cbUseHttps on page 0, and rules 13 and 14 at the lists on
    // pages 1 and 2.
    static const int pages[] = { 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 0, 1, 2 };
    static const char *controls[] = { "cboxProfileName", "edServerAddress", "edServerPort", "edHostsRequest",
        "edServicesRequest", "edLogin", "edPassword", "edHostsRegExp", "edSrvcsRegExp",
        "frameBasicRegExpConf", "frameBasicRegExpConf", "cbUseHttps", "listHosts", "listServices" };
    // Every failure switches the main tabs back to page 0.
    QCOMPARE(w->ui.tabMain->currentIndex(), 0);
    QCOMPARE(w->ui.tabConfig->currentIndex(), pages[rule - 1]);
    QVERIFY(w->focusWidget());
    QCOMPARE(w->focusWidget()->objectName(), QString::fromLatin1(controls[rule - 1]));
    QCOMPARE(recorder->texts(), QStringList { formMessage.isEmpty() ? message : formMessage });
    QCOMPARE(recorder->boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(recorder->boxes.first().title, QStringLiteral("Wardlet: configuration error"));
}

// At the record level an empty port is filled with the scheme's default, 80 or 443, and no box
// appears even with messages on.
void TestProfileCheck::emptyPortRecord_data()
{
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("port");
    QTest::newRow("HTTP") << false << "80";
    QTest::newRow("HTTPS") << true << "443";
}

void TestProfileCheck::emptyPortRecord()
{
    QFETCH(bool, https);
    QFETCH(QString, port);
    ProfileSettings p = validProfile();
    p.UseHTTPS = https;
    p.ServerPort.clear();
    QVERIFY(w->validateProfile(p, true));
    QCOMPARE(p.ServerPort, port);
    QVERIFY(recorder->boxes.isEmpty());

    // A failure before the port leaves it alone.
    p.ServerPort.clear();
    p.ServerAddress.clear();
    // With the address empty, rule 2 fails first, so the port is never reached and stays empty.
    QVERIFY(!w->validateProfile(p, false));
    QVERIFY(p.ServerPort.isEmpty());
}

void TestProfileCheck::emptyPortForm_data()
{
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("laterRuleFails");
    QTest::newRow("HTTP") << false << "80" << false;
    QTest::newRow("HTTPS") << true << "443" << false;
    QTest::newRow("then a later rule") << false << "80" << true;
}

// At the form level an empty port does show an information box, and the default is written into
// the field before the later rules run. laterRuleFails turns authentication on, which adds the
// rule 6 warning after the port notice.
void TestProfileCheck::emptyPortForm()
{
    QFETCH(bool, https);
    QFETCH(QString, port);
    QFETCH(bool, laterRuleFails);
    ProfileSettings p = validProfile();
    p.UseHTTPS = https;
    p.ServerPort.clear();
    p.UseHTTPAuth = laterRuleFails;
    fillForm(p);
    QVERIFY(w->ui.edServerPort->text().isEmpty());

    // The save succeeds only when no later rule fails. Either way, the field holds the default
    // afterwards.
    QCOMPARE(w->isSavingConfigOk(), !laterRuleFails);
    QCOMPARE(w->ui.edServerPort->text(), port);
    QStringList expected { "Server port is not specified and will be installed in the default." };
    if (laterRuleFails)
        expected.append("Not specified HTTP username.");
    QCOMPARE(recorder->texts(), expected);
    // The first box is always the port notice, so it has the information icon and the warning
    // title.
    QCOMPARE(recorder->boxes.first().icon, QMessageBox::Information);
    QCOMPARE(recorder->boxes.first().title, QStringLiteral("Wardlet: warning"));
    // Only a successful save leaves the tabs where fillForm() put them.
    if (!laterRuleFails) {
        QCOMPARE(w->ui.tabMain->currentIndex(), 1);
        QCOMPARE(w->ui.tabConfig->currentIndex(), 4);
    }

    // No profile in the selector: rule 1 before any port handling.
    recorder->boxes.clear();
    p.ProfileName.clear();
    fillForm(p);
    // A single box is expected, so the port notice does not come before the name check.
    QVERIFY(!w->isSavingConfigOk());
    QCOMPARE(recorder->texts(), QStringList { "Profile name can't be empty." });
    QCOMPARE(w->focusWidget()->objectName(), QStringLiteral("cboxProfileName"));
}

// Each list has its own box, hosts first; entries that look like markup stay text.
void TestProfileCheck::listMessages()
{
    // Each list yields its own information box, and validateProfile() still returns true because
    // rules 13 and 14 never fail the record.
    ProfileSettings p = validProfile();
    p.UseFilterRegExpHosts = true;
    p.HostsList = QStringList { "<td(" };
    p.UseFilterRegExpSrvcs = true;
    p.ServicesList = QStringList { "x[", "y(" };
    QVERIFY(w->validateProfile(p, true));
    QCOMPARE(recorder->texts(),
        QStringList({ "Incorrect regular expression(s) in the list of hosts: '<td(' ",
            "Incorrect regular expression(s) in the list of services: "
            "'x[' 'y(' " }));
    QCOMPARE(recorder->boxes.first().format, Qt::PlainText);
}

// Without the OpenSSL libraries, the HTTPS rule fails with a rich-text message that holds a link.
// The profile name is escaped, "<b>" becoming "&lt;b&gt;", so the name adds no markup of its own.
void TestProfileCheck::sslMessageIsRichTextWithLink()
{
    if (QSslSocket::supportsSsl())
        QSKIP("the OpenSSL libraries are present here; rule 12 cannot fail");
    ProfileSettings p = validProfile();
    p.ProfileName = QStringLiteral("<b>name");
    p.UseHTTPS = true;
    QVERIFY(!w->validateProfile(p, true));
    const BoxRecorder::Box box = recorder->boxes.first();
    QCOMPARE(box.format, Qt::RichText);
    QVERIFY(
        box.text.startsWith("Profile '&lt;b&gt;name': <font>You can obtain the necessary libraries for work "
                            "using HTTPS can <a href='https://"));
    QVERIFY(box.text.endsWith("'>here</a>.The work using HTTPS is impossible now.</font>"));
}

WARDLET_ISOLATED_TEST_MAIN(TestProfileCheck)
#include "tst_profilecheck.moc"
