/*
 * Builds the main window form on a fresh QWidget before every test and deletes it afterwards. It
 * checks the generated Ui classes only through what setupUi and retranslateUi leave behind: sizes
 * and limits, the fourteen actions, tab pages, start states, input masks, spin ranges, the enable
 * links between switches and the widgets they govern, radio-driven frames, shortcuts, focus order
 * and what retranslation resets. Widgets are reached through the ui members or by object name with
 * findChild, so a renamed widget fails its lookup. The three smaller forms are built on local
 * widgets within one test.
 */
#include "ui_about.h"
#include "ui_informationwindow.h"
#include "ui_renameprofile.h"
#include "ui_wardlet.h"

#include <QSignalSpy>
#include <QtTest>

// The designer forms as built by their generated classes: object names,
// limits, start states and the connections the forms make themselves.
class TestForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new form for each test keeps checked boxes, typed text and shown windows from one test out
    // of the next.
    void init();
    // ui keeps pointers into the deleted form until the next init calls setupUi again, so ui must
    // not be used between the two.
    void cleanup();

    void objectNameOnlyWhenUnset();
    void windowLimits();
    void actions_data();
    void actions();
    void tabs();
    void startStates_data();
    void startStates();
    void masks_data();
    void masks();
    void spinRanges();
    void connections_data();
    void connections();
    void basicAndExpertFrames();
    void returnClicksAdd();
    void shortcutsAndCancel();
    void tabOrder();
    void retranslateEmptiesEightLineEdits();
    void smallForms();

private:
    QWidget *form = nullptr;
    // Reused across tests; each setupUi call overwrites every widget pointer it holds.
    Ui_WardletClass ui;
};

void TestForms::init()
{
    form = new QWidget;
    ui.setupUi(form);
}

void TestForms::cleanup()
{
    delete form;
    form = nullptr;
}

void TestForms::objectNameOnlyWhenUnset()
{
    // setupUi names the widget only when it has no name yet, but it still sets the window title,
    // as the second form shows.
    QCOMPARE(form->objectName(), QStringLiteral("WardletClass"));
    QWidget named;
    named.setObjectName(QStringLiteral("mine"));
    Ui_WardletClass other;
    other.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("mine"));
    QCOMPARE(named.windowTitle(), QStringLiteral("Wardlet"));
}

void TestForms::windowLimits()
{
    QCOMPARE(form->size(), QSize(540, 440));
    QCOMPARE(form->minimumSize(), QSize(540, 440));
    QCOMPARE(form->maximumSize(), QSize(800, 3400));
    QCOMPARE(form->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(form->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(form->windowModality(), Qt::NonModal);
    // Resizes are clamped by the minimum and maximum sizes: 100x100 grows to 540x440 and 5000x5000
    // shrinks to 800x3400.
    form->resize(100, 100);
    QCOMPARE(form->size(), QSize(540, 440));
    form->resize(5000, 5000);
    QCOMPARE(form->size(), QSize(800, 3400));
    QCOMPARE(ui.tabMain->font().pointSize(), 10);
    QCOMPARE(ui.tabConfig->font().pointSize(), 10);
    QCOMPARE(ui.listHosts->font().pointSize(), 10);
    QCOMPARE(ui.listServices->font().pointSize(), 10);
    QCOMPARE(ui.edServerPort->minimumWidth(), 55);
    QCOMPARE(ui.edServerPort->maximumWidth(), 55);
    QCOMPARE(ui.edHostStatRxPos->maximumWidth(), 45);
    QCOMPARE(ui.frameBasicRegExpConf->maximumHeight(), 80);
    // Either the size hint or an explicit minimum height must reach 23, so the check holds whether
    // the height comes from the style or from the form.
    for (QWidget *w : { static_cast<QWidget *>(ui.edServerAddress), static_cast<QWidget *>(ui.spinBoxClose),
             static_cast<QWidget *>(ui.edPassword) })
        QVERIFY(w->minimumSizeHint().height() >= 23 || w->minimumHeight() >= 23);
}

void TestForms::actions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("quit") << "actionQuit"
                          << "Exit"
                          << "Exit" << false;
    QTest::newRow("config") << "actionConfig"
                            << "Configuration"
                            << "Configuration" << true;
    QTest::newRow("about") << "actionAbout"
                           << "About"
                           << "About" << false;
    QTest::newRow("hosts") << "actionHostsDownList"
                           << "List of down hosts"
                           << "List of down hosts" << false;
    QTest::newRow("services") << "actionSrvcsProblemsList"
                              << "List of problem services"
                              << "List of problem services" << false;
    QTest::newRow("empty") << "actionEmpty"
                           << "         < empty >"
                           << "< empty >" << false;
    QTest::newRow("closeAll") << "actionCloseAll"
                              << "Close all messages"
                              << "Close all messages" << false;
    QTest::newRow("unmonitored") << "actionUnmonitored"
                                 << "< monitoring disabled >"
                                 << "< monitoring disabled >" << false;
    // Without a tooltip of its own, Qt shows the text.
    QTest::newRow("updates") << "actionCheckUpdates"
                             << "Check for updates"
                             << "Check for updates" << false;
    QTest::newRow("new") << "actionNewProfile"
                         << "New profile"
                         << "Create new profile" << true;
    QTest::newRow("save") << "actionSaveProfile"
                          << "Save profile"
                          << "Save current profile" << true;
    QTest::newRow("delete") << "actionDeleteProfile"
                            << "Delete profile"
                            << "Delete current profile" << true;
    QTest::newRow("default") << "actionSetDefaultSettings"
                             << "Default settings"
                             << "Set default settings for current profile" << true;
    QTest::newRow("rename") << "actionRenameProfile"
                            << "Rename profile"
                            << "Rename current profile" << true;
}

void TestForms::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, hasIcon);
    // Checked in every row: the form owns exactly fourteen actions as direct children, one per
    // row.
    QCOMPARE(form->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size(), 14);
    auto *action = form->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->toolTip(), toolTip);
    // Only the configuration action and the profile actions carry an icon.
    QCOMPARE(!action->icon().isNull(), hasIcon);
    QVERIFY(action->isEnabled());
    QVERIFY(!action->isCheckable());
    QVERIFY(action->shortcut().isEmpty());
    // The form itself adds none of the actions to a widget, menu or button.
    QVERIFY(action->associatedObjects().isEmpty());
}

void TestForms::tabs()
{
    // Pairs of page widget and tab label, in tab order.
    const QList<QPair<QWidget *, QString>> mainTabs
        = { { ui.tabServersConfig, "Servers settings" }, { ui.tabCommonMain, "General settings" } };
    const QList<QPair<QWidget *, QString>> configTabs = { { ui.tabConfigServer, "Server" },
        { ui.tabConfigHosts, "Filtering hosts" }, { ui.tabConfigServices, "Filtering service" },
        { ui.tabConfigRegExp, "Statuses" }, { ui.tabMisc, "Misc" } };
    QCOMPARE(ui.tabMain->count(), mainTabs.size());
    for (int i = 0; i < mainTabs.size(); ++i) {
        QCOMPARE(ui.tabMain->widget(i), mainTabs[i].first);
        QCOMPARE(ui.tabMain->tabText(i), mainTabs[i].second);
    }
    QCOMPARE(ui.tabConfig->count(), configTabs.size());
    for (int i = 0; i < configTabs.size(); ++i) {
        QCOMPARE(ui.tabConfig->widget(i), configTabs[i].first);
        QCOMPARE(ui.tabConfig->tabText(i), configTabs[i].second);
        // Only the Misc tab, at index 4, has a tooltip.
        QCOMPARE(ui.tabConfig->tabToolTip(i).isEmpty(), i != 4);
    }
    QCOMPARE(ui.tabConfig->tabToolTip(4), QStringLiteral("Различные конфигурационные параметры"));
    // The configuration tabs sit inside the servers settings page, and the OK/Cancel strip sits
    // outside both tab widgets.
    QVERIFY(ui.tabServersConfig->isAncestorOf(ui.tabConfig));
    QCOMPARE(ui.tabConfig->tabPosition(), QTabWidget::North);
    QCOMPARE(ui.tabMain->currentIndex(), 0);
    QCOMPARE(ui.tabConfig->currentIndex(), 0);
    QVERIFY(ui.grBoxSsl->parentWidget() == ui.tabMisc);
    QVERIFY(!ui.wSaveCancel->isAncestorOf(ui.tabMain) && ui.wSaveCancel->isAncestorOf(ui.btnOk));
}

void TestForms::startStates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    // Enabled although the switch that governs them is off: the form only
    // reacts to toggles, never to a state that is merely there.
    for (const char *on : { "cbShowHosts", "cbShowSrvcs", "cbPopupsStayOnTop", "frameBasicRegExpConf",
             "frameExpertRegExpConf", "grBoxSsl", "label_4", "label_5", "edAddHost", "edAddService" })
        QTest::newRow(on) << on << true;
    for (const char *off : { "spinBoxClose", "edExecDir", "edHostsRequest", "edServicesRequest", "edLogin",
             "edPassword", "edHostsRegExp", "edSrvcsRegExp", "edHostStatRxPos", "edHostLinkRxPos",
             "edHostNameRxPos", "edSrvStatRxPos", "edSrvLinkRxPos", "edSrvNameRxPos", "cbOpenUrlFromTray" })
        QTest::newRow(off) << off << false;
}

void TestForms::startStates()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    // findChild searches recursively by default, so widgets nested in tabs and frames are found
    // too.
    auto *w = form->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->isEnabled(), enabled);

    // Every switch starts off, except the two "all except specified" modes.
    const auto boxes = form->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : boxes) {
        const bool expected = b == ui.rbAllExceptSpecifedHosts || b == ui.rbAllExceptSpecifedSrvcs;
        QCOMPARE(b->isChecked(), expected);
    }
    QVERIFY(!ui.cboxProfileName->isEditable());
    QCOMPARE(ui.cboxProfileName->count(), 0);
    QVERIFY(!ui.tbActionsProfiles->menu());
    QCOMPARE(ui.edPassword->echoMode(), QLineEdit::Password);
    // Both add buttons are marked default; returnClicksAdd relies on Return reaching them.
    QVERIFY(ui.btnAddHost->isDefault() && ui.btnAddService->isDefault());
    for (QListWidget *list : { ui.listHosts, ui.listServices }) {
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(list->isSortingEnabled());
        QVERIFY(!list->wordWrap());
        QCOMPARE(list->count(), 0);
    }
}

void TestForms::masks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // "99999" takes up to five digits and drops other characters, so "8a0x8" keeps "808" and
    // "1234567" keeps "12345". The mask "0" keeps a single digit, so "72" keeps "7".
    QTest::newRow("port digits") << "edServerPort"
                                 << "8080"
                                 << "8080";
    QTest::newRow("port at most five") << "edServerPort"
                                       << "1234567"
                                       << "12345";
    QTest::newRow("port no letters") << "edServerPort"
                                     << "8a0x8"
                                     << "808";
    QTest::newRow("capture one digit") << "edHostStatRxPos"
                                       << "72"
                                       << "7";
    QTest::newRow("capture no letter") << "edSrvNameRxPos"
                                       << "x"
                                       << "";
    QTest::newRow("capture zero") << "edHostLinkRxPos"
                                  << "0"
                                  << "0";
}

void TestForms::masks()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto *edit = form->findChild<QLineEdit *>(name);
    QVERIFY(edit);
    // Masked edits may start disabled and may hold blank placeholders, so the edit is enabled and
    // typing starts at the first position.
    edit->setEnabled(true);
    edit->setFocus();
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, typed);
    // Unfilled mask positions show as blanks, which trimmed removes before comparing.
    QCOMPARE(edit->text().trimmed(), kept);
    // A blank fill character is Qt's default, so inputMask() leaves off "; ".
    const QString mask
        = name == QLatin1String("edServerPort") ? QStringLiteral("99999") : QStringLiteral("0");
    QCOMPARE(edit->inputMask(), mask);
}

void TestForms::spinRanges()
{
    QCOMPARE(ui.spinBoxPeriod->minimum(), 10);
    QCOMPARE(ui.spinBoxPeriod->maximum(), 600);
    QCOMPARE(ui.spinBoxPeriod->value(), 10);
    QCOMPARE(ui.spinBoxClose->minimum(), 1);
    QCOMPARE(ui.spinBoxClose->maximum(), 999);
    QCOMPARE(ui.spinBoxClose->value(), 1);
    QCOMPARE(ui.spinBoxPeriod->singleStep(), 1);
    QCOMPARE(ui.spinBoxClose->singleStep(), 1);
    ui.spinBoxPeriod->setValue(5);
    QCOMPARE(ui.spinBoxPeriod->value(), 10);
    ui.spinBoxClose->setValue(1000);
    QCOMPARE(ui.spinBoxClose->value(), 999);
}

void TestForms::connections_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QStringList>("followers"); // setEnabled(checked)
    QTest::addColumn<QStringList>("opposites"); // setDisabled(checked)
    QTest::newRow("autoClose") << "cbAutoClose" << QStringList { "spinBoxClose" } << QStringList();
    QTest::newRow("execDir") << "cbExecDir" << QStringList { "edExecDir" } << QStringList();
    QTest::newRow("hostsRequest") << "cbHostsRequest" << QStringList { "edHostsRequest" } << QStringList();
    QTest::newRow("servicesRequest") << "cbServicesRequest" << QStringList { "edServicesRequest" }
                                     << QStringList();
    QTest::newRow("auth") << "cbUseHTTPAuth" << QStringList { "edPassword", "edLogin" } << QStringList();
    QTest::newRow("hostsRegExp") << "cbHostsRegExp"
                                 << QStringList { "edHostLinkRxPos", "edHostNameRxPos", "edHostStatRxPos",
                                        "edHostsRegExp" }
                                 << QStringList();
    QTest::newRow("srvcsRegExp") << "cbSrvcsRegExp"
                                 << QStringList { "edSrvLinkRxPos", "edSrvStatRxPos", "edSrvcsRegExp",
                                        "edSrvNameRxPos" }
                                 << QStringList();
    QTest::newRow("enableSrvcs") << "cbEnableSrvcs" << QStringList { "cbShowSrvcs" } << QStringList();
    QTest::newRow("enableHosts") << "cbEnableHosts" << QStringList { "cbShowHosts" } << QStringList();
    // One switch drives in both directions here: the tray-message box enables cbOpenUrlFromTray
    // and disables cbPopupsStayOnTop.
    QTest::newRow("trayMessages") << "cbUseTrayMessages" << QStringList { "cbOpenUrlFromTray" }
                                  << QStringList { "cbPopupsStayOnTop" };
    // Switches that drive nothing in the form.
    QTest::newRow("https") << "cbUseHttps" << QStringList() << QStringList();
}

void TestForms::connections()
{
    QFETCH(QString, sender);
    QFETCH(QStringList, followers);
    QFETCH(QStringList, opposites);
    auto *box = form->findChild<QCheckBox *>(sender);
    QVERIFY(box);
    // The SSL group and the two labels must not be touched by any switch, which is checked after
    // the loop.
    const bool sslBefore = ui.grBoxSsl->isEnabled();
    // The box starts unchecked, so the first true is a real toggle, and the following false and
    // true check both directions again.
    for (bool checked : { true, false, true }) {
        box->setChecked(checked);
        for (const QString &name : followers)
            QVERIFY2(form->findChild<QWidget *>(name)->isEnabled() == checked, qPrintable(name));
        for (const QString &name : opposites)
            QVERIFY2(form->findChild<QWidget *>(name)->isEnabled() == !checked, qPrintable(name));
    }
    QCOMPARE(ui.grBoxSsl->isEnabled(), sslBefore);
    QVERIFY(ui.label_4->isEnabled() && ui.label_5->isEnabled());
}

void TestForms::basicAndExpertFrames()
{
    form->show(); // exclusive radio groups act on visible buttons alike, but be real
    // Each frame follows its own radio button's toggle. Basic starts unchecked, so checking expert
    // toggles nothing on the basic side, while checking basic afterwards unchecks expert and
    // disables its frame.
    ui.rbExpertRegExpConfig->setChecked(true);
    QVERIFY(ui.frameExpertRegExpConf->isEnabled());
    QVERIFY(ui.frameBasicRegExpConf->isEnabled()); // never toggled yet
    ui.rbBaseRegExpConfig->setChecked(true);
    QVERIFY(!ui.rbExpertRegExpConfig->isChecked());
    QVERIFY(ui.frameBasicRegExpConf->isEnabled());
    QVERIFY(!ui.frameExpertRegExpConf->isEnabled());
    QVERIFY(!ui.label_8->isEnabled()); // follows the frame
    ui.rbExpertRegExpConfig->setChecked(true);
    QVERIFY(!ui.frameBasicRegExpConf->isEnabled());
    QVERIFY(!ui.cbHostDownStat->isEnabled());
    QVERIFY(ui.frameExpertRegExpConf->isEnabled());
    // Fields inside the expert frame also need their own switch.
    QVERIFY(!ui.edHostsRegExp->isEnabled());
    ui.cbHostsRegExp->setChecked(true);
    QVERIFY(ui.edHostsRegExp->isEnabled());
    // Back in basic mode the expert frame is disabled, and a disabled parent disables
    // edHostsRegExp even though its own switch is still checked.
    ui.rbBaseRegExpConfig->setChecked(true);
    QVERIFY(!ui.edHostsRegExp->isEnabled());
}

void TestForms::returnClicksAdd()
{
    QSignalSpy hostClicks(ui.btnAddHost, &QPushButton::clicked);
    QSignalSpy serviceClicks(ui.btnAddService, &QPushButton::clicked);
    // Return in each edit must click only its own add button, never the other one.
    QTest::keyClick(ui.edAddHost, Qt::Key_Return);
    QCOMPARE(hostClicks.count(), 1);
    QCOMPARE(serviceClicks.count(), 0);
    QTest::keyClick(ui.edAddService, Qt::Key_Return);
    QCOMPARE(serviceClicks.count(), 1);
    QCOMPARE(hostClicks.count(), 1);
}

void TestForms::shortcutsAndCancel()
{
    // Both delete buttons share the Delete key, and Escape is bound to Cancel.
    QCOMPARE(ui.btnDelHost->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(ui.btnDelService->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(ui.btnCancel->shortcut(), QKeySequence(Qt::Key_Escape));
    QVERIFY(ui.btnOk->shortcut().isEmpty());
    form->show();
    // The window has to be shown and exposed first, so that hiding it after Cancel is observable.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    ui.btnCancel->click();
    QVERIFY(form->isHidden());
}

void TestForms::tabOrder()
{
    const QList<QWidget *> chain
        = { ui.rbAllExceptSpecifedHosts, ui.rbOnlyListedHosts, ui.listHosts, ui.edAddHost, ui.btnAddHost,
              ui.btnDelHost, ui.rbAllExceptSpecifedSrvcs, ui.rbOnlyListedSrvcs, ui.listServices,
              ui.edAddService, ui.btnAddService, ui.btnDelService, ui.cbEnableHosts, ui.cbShowHosts,
              ui.cbEnableSrvcs, ui.cbShowSrvcs, ui.tabConfig, ui.cbUseTrayMessages, ui.cbDisableSounds };
    // Walks Qt's focus chain between each pair of neighbours in the expected order.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        // The next widget of the chain follows, at most after the current
        // widget's own focusable children (the tab bar of tabConfig).
        QWidget *next = chain[i]->nextInFocusChain();
        // Skips focusable descendants of the current widget, such as the tab bar of tabConfig, but
        // stops at any other widget.
        while (next != chain[i + 1] && chain[i]->isAncestorOf(next))
            next = next->nextInFocusChain();
        QVERIFY2(next == chain[i + 1], qPrintable(chain[i]->objectName()));
    }
}

void TestForms::retranslateEmptiesEightLineEdits()
{
    // Exactly these eight edits are expected to be blanked by retranslateUi; every other line edit
    // keeps its text.
    const QStringList emptied = { "edServerAddress", "edServerPort", "edExecDir", "edHostsRequest",
        "edServicesRequest", "edLogin", "edPassword", "edHostsRegExp" };
    const auto edits = form->findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits)
        edit->setText(edit->inputMask().isEmpty() ? QStringLiteral("text") : QStringLiteral("3"));
    // States of other kinds are changed here to show that retranslateUi leaves them alone.
    ui.spinBoxPeriod->setValue(77);
    ui.cbUseHttps->setChecked(true);
    ui.rbOnlyListedHosts->setChecked(true);
    ui.listHosts->addItem(QStringLiteral("host"));
    ui.listHosts->item(0)->setSelected(true);
    ui.cboxProfileName->addItem(QStringLiteral("p"));

    ui.retranslateUi(form);

    int empty = 0;
    for (QLineEdit *edit : edits) {
        const bool expectEmpty = emptied.contains(edit->objectName());
        QVERIFY2(edit->text().isEmpty() == expectEmpty, qPrintable(edit->objectName()));
        // The bool adds 0 or 1, so the total must come to the eight listed names.
        empty += expectEmpty;
        if (!expectEmpty && !edit->inputMask().isEmpty())
            QCOMPARE(edit->text(), QStringLiteral("3")); // re-applied mask keeps a fitting value
    }
    QCOMPARE(empty, 8);
    QCOMPARE(ui.spinBoxPeriod->value(), 77);
    QVERIFY(ui.cbUseHttps->isChecked());
    QVERIFY(ui.rbOnlyListedHosts->isChecked());
    QVERIFY(ui.listHosts->item(0)->isSelected());
    QCOMPARE(ui.cboxProfileName->currentText(), QStringLiteral("p"));
}

void TestForms::smallForms()
{
    QWidget popup;
    Ui_InformationWindowClass info;
    // The popup is fixed at 280x121, its auto-close box starts disabled and unchecked, and its Ok
    // button closes it.
    info.setupUi(&popup);
    QCOMPARE(popup.objectName(), QStringLiteral("InformationWindowClass"));
    QCOMPARE(popup.minimumSize(), QSize(280, 121));
    QCOMPARE(popup.maximumSize(), QSize(280, 121));
    QVERIFY(popup.autoFillBackground());
    QCOMPARE(info.lbType->text(), QStringLiteral(" Status:"));
    QCOMPARE(info.label_2->text(), QStringLiteral(" Time:"));
    QVERIFY(!info.cbAutoClose->isEnabled() && !info.cbAutoClose->isChecked());
    QCOMPARE(info.cbAutoClose->text(), QStringLiteral("Close automatically"));
    QCOMPARE(info.closeButton->text(), QStringLiteral("Ok"));
    QVERIFY(!info.closeButton->isDefault());
    QVERIFY(info.lbHostLink->openExternalLinks());
    QCOMPARE(info.lbHostLink->alignment(), Qt::AlignCenter);
    popup.show();
    info.closeButton->click();
    QVERIFY(popup.isHidden());

    QWidget rename;
    Ui_RenameProfileClass ren;
    ren.setupUi(&rename);
    QCOMPARE(rename.objectName(), QStringLiteral("RenameProfileClass"));
    // The rename form is application-modal, with its height fixed at 47 and its width free from
    // 300 up.
    QCOMPARE(rename.windowModality(), Qt::ApplicationModal);
    QCOMPARE(rename.size(), QSize(300, 47));
    QCOMPARE(rename.minimumSize(), QSize(300, 47));
    QCOMPARE(rename.maximumSize(), QSize(QWIDGETSIZE_MAX, 47));
    QCOMPARE(rename.windowTitle(), QStringLiteral("Enter new profile name..."));
    QCOMPARE(ren.bboxOkCancel->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(ren.bboxOkCancel->maximumHeight(), 22);
    QVERIFY(ren.edNewName->text().isEmpty());
    rename.show();
    // The button box's Cancel must hide the form.
    ren.bboxOkCancel->button(QDialogButtonBox::Cancel)->click();
    QVERIFY(rename.isHidden());

    QWidget about;
    Ui_AboutClass ab;
    ab.setupUi(&about);
    QCOMPARE(about.objectName(), QStringLiteral("AboutClass"));
    QCOMPARE(about.minimumSize(), QSize(298, 102));
    QCOMPARE(about.maximumSize(), QSize(298, 102));
    QCOMPARE(ab.frame->frameShape(), QFrame::Panel);
    QCOMPARE(ab.frame->frameShadow(), QFrame::Sunken);
    // The about form's close button is both default and auto-default, and it must close the form.
    QVERIFY(ab.btnClose->isDefault() && ab.btnClose->autoDefault());
    QVERIFY(ab.lbHomePage->hasMouseTracking());
    QVERIFY(ab.lbAbout->openExternalLinks() && ab.lbHomePage->openExternalLinks());
    about.show();
    ab.btnClose->click();
    QVERIFY(about.isHidden());
}

// QTEST_MAIN provides a QApplication here, which the widget forms need.
QTEST_MAIN(TestForms)
#include "tst_forms.moc"
