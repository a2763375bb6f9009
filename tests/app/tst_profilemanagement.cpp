// Profile management driven through the configuration window: new, rename,
// default settings, delete, switching with unsaved edits, and the rename window.

#include "configfixture.h"
#include "filesizelimit.h"
#include "passwordprotector.h"
#include "storeblocker.h"
#include "wardlet.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <memory>

using namespace fixture;

// Drives the profile actions of a Wardlet window against a store written by the fixture. Each slot
// builds its own store and window, queues answers for the message boxes in advance, and then
// checks the store, the sessions, the selector and the form. wardlet, boxes and server are used
// here without being declared in this class.
class TestProfileManagement : public QObject, private WindowTestBase
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before every test slot, so each slot starts from a freshly written store
    // and an empty box answerer.
    void init();
    // QtTest calls cleanup after every test slot, including one that failed part way.
    void cleanup();

    void newProfile();
    void newProfileDuplicateAndCancel();
    // Each _data slot adds the rows that QtTest feeds, one run per row, to the slot of the same
    // name without the suffix.
    void newProfileSavePrompt_data();
    void newProfileSavePrompt();
    void rename();
    void renameRefused();
    void windowAgainKeepsOwnerOnTop_data();
    void windowAgainKeepsOwnerOnTop();
    void setDefault();
    void deleteProfile();
    void deleteLastProfile();
    void firstStartWithoutProfiles();
    void switchWithUnsavedEdits_data();
    void switchWithUnsavedEdits();
    void saveWithoutActiveSession();
    void renameWindow();
    void newProfileHoldsOnlyItsName();
    void refusedWritesChangeNothing();
    void refusedDeleteKeepsStoreInStep();
    void deleteAndRenameKeepOtherEntries();
    void namesShowAsPlainText();

private:
    // Writes the given profiles first and only then builds the Wardlet. The constructor already
    // reads the store, as the start-up boxes in firstStartWithoutProfiles show, so profiles
    // written after construction would not be loaded.
    void start(const QList<QVariantMap> &entries);
    // Gives the tests direct access to the generated form widgets held by the Wardlet.
    Ui_WardletClass &ui() const { return wardlet->ui; }
    // The flag that the save prompts depend on. Several tests clear or check it to see whether an
    // action counts as an unsaved edit.
    bool modified() const { return wardlet->configModified; }
    // Profile names in the order of the Wardlet's session list. They are compared with the
    // selector and the store to prove the three stay in the same order.
    QStringList sessionNames() const;
    // Texts of the profile combo box from index 0 upward.
    QStringList selectorItems() const;
};

void TestProfileManagement::init()
{
    // The store is emptied before the common settings are written, so no profiles are left over
    // from the previous slot.
    clearStore();
    writeCommonSettings();
    // A new answerer per slot. Queued answers and seen boxes from one slot therefore never leak
    // into the next.
    boxes = std::make_unique<BoxAnswerer>();
}

void TestProfileManagement::start(const QList<QVariantMap> &entries)
{
    // Profiles must be stored before construction, because the Wardlet loads them when it is
    // built.
    writeProfiles(entries);
    wardlet = std::make_unique<Wardlet>();
}

void TestProfileManagement::cleanup()
{
    // Releases what the base class set up for the slot.
    tearDown();
}

QStringList TestProfileManagement::sessionNames() const
{
    QStringList names;
    // Uses std::as_const so that the range loop does not detach the Qt container.
    for (const ServerSession *s : std::as_const(wardlet->sessions))
        names.append(s->settings.ProfileName);
    return names;
}

QStringList TestProfileManagement::selectorItems() const
{
    QStringList items;
    // Reads every item of the selector by index. An empty selector gives an empty list.
    for (int i = 0; i < ui().cboxProfileName->count(); ++i)
        items.append(ui().cboxProfileName->itemText(i));
    return items;
}

static QString plain(const QVariant &value)
{
    // Brings values of different types to one string form so that they compare equal. For example,
    // true and "true" both give "true", 90 and "90" both give "90", and the list {"a","b"} gives
    // "a|b". QStringList is special-cased because toString on a list would not give its items.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char('|'))
                                                    : value.toString();
}

// Every key of `part` stands in `whole` with the same value.
static bool holdsEntry(const QVariantMap &whole, const QVariantMap &part)
{
    // Only the keys of part are checked, so extra keys in whole are allowed.
    for (auto it = part.cbegin(); it != part.cend(); ++it) {
        // A key missing from whole yields an invalid QVariant, which reads as an empty string. It
        // therefore matches a part value that is itself empty.
        if (plain(whole.value(it.key())) != plain(it.value())) {
            // Names the first differing key and both raw values in the test log, since the QVERIFY
            // that uses this function only reports false.
            qWarning() << "differs:" << it.key() << whole.value(it.key()) << it.value();
            return false;
        }
    }
    return true;
}

// The same keys with the same values, however each was read.
static bool sameEntry(const QVariantMap &a, const QVariantMap &b)
{
    // QMap::keys is sorted, so equal key lists mean equal key sets. With the keys equal, comparing
    // b's values against a is enough in both directions.
    return a.keys() == b.keys() && holdsEntry(a, b);
}

static QStringList storedNames()
{
    QStringList names;
    // Reads the store afresh each time, so the names reflect what has been written so far.
    const QList<QVariantMap> entries = readEntries();
    for (const QVariantMap &entry : entries)
        names.append(entry.value(QStringLiteral("ProfileName")).toString());
    return names;
}

void TestProfileManagement::newProfile()
{
    // One profile, Alpha, pointing at the test server's port.
    start({ profileEntry(QStringLiteral("Alpha"), server.port()) });
    wardlet->showAndReadConfig();
    // Moves the form away from its defaults: tab 3 and expert regular expressions. Then the flag
    // is cleared, so a later true flag and the base-regexp check can only come from profileNew
    // itself.
    ui().tabConfig->setCurrentIndex(3);
    ui().rbExpertRegExpConfig->setChecked(true);
    wardlet->configModified = false;

    // profileNew opens the name window instead of creating the profile at once.
    wardlet->profileNew();
    const QList<RenameProfile *> windows = renameWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Enter new profile name"));
    QVERIFY(windows[0]->isModal());
    const QRect main = wardlet->geometry();
    // The window must be centred on the main window, using integer halves. For example, a main
    // window at x 100 with width 800 and a window 300 wide give 100 + 400 - 150 = 350.
    QCOMPARE(windows[0]->pos(),
        QPoint(main.x() + main.width() / 2 - windows[0]->width() / 2,
            main.y() + main.height() / 2 - windows[0]->height() / 2));

    // Confirming the name closes the window and creates the profile.
    answerRename(QStringLiteral("Beta"));
    QVERIFY(renameWindows().isEmpty());

    const QList<QVariantMap> entries = readEntries();
    QCOMPARE(entries.size(), 2);
    // The whole map is compared, so the new entry must hold ProfileName and nothing else until it
    // is saved.
    QCOMPARE(entries[1], (QVariantMap { { QStringLiteral("ProfileName"), QStringLiteral("Beta") } }));
    QCOMPARE(selectorItems(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    QCOMPARE(ui().cboxProfileName->currentIndex(), 1);
    QCOMPARE(wardlet->currentProfileName, QStringLiteral("Beta"));
    // The new session is appended after Alpha, keeping the same order as the selector and the
    // store.
    QCOMPARE(sessionNames(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    // The new session is neither running nor valid until it is saved, yet the form counts as
    // modified so that a later switch will ask about it.
    QVERIFY(!wardlet->sessions[1]->active);
    QVERIFY(!wardlet->sessions[1]->settings.IsValid);
    QVERIFY(modified());
    // The form shows the defaults with an empty address waiting for input.
    QVERIFY(ui().edServerAddress->text().isEmpty());
    QVERIFY(ui().rbBaseRegExpConfig->isChecked());
    // The new profile's form shows port 80 and period 15, not the values Alpha had.
    QCOMPARE(ui().edServerPort->text(), QStringLiteral("80"));
    QCOMPARE(ui().spinBoxPeriod->value(), 15);
    QCOMPARE(wardlet->focusWidget(), ui().edServerAddress);

    // Saving it stores every key and starts its session.
    retype(ui().edServerAddress, QStringLiteral("localhost"));
    // Points the new profile at the test server so that its session can start after the save.
    ui().edServerPort->setText(QString::number(server.port()));
    // profileSave reports success by returning true, and it clears the modified flag.
    QVERIFY(wardlet->profileSave());
    QVERIFY(!modified());
    QCOMPARE(readEntries()[1].value(QStringLiteral("ServerAddress")).toString(), QStringLiteral("localhost"));
    // DenySSLCert appears only after the save, which shows that the save writes the full set of
    // keys and not just the name.
    QVERIFY(readEntries()[1].contains(QStringLiteral("DenySSLCert")));
    QVERIFY(wardlet->sessions[1]->active);
}

void TestProfileManagement::newProfileDuplicateAndCancel()
{
    start({ profileEntry(QStringLiteral("Alpha"), server.port()) });
    wardlet->showAndReadConfig();

    wardlet->profileNew();
    // Answers are queued before the action that raises the box. Here Ok dismisses the
    // duplicate-name error.
    boxes->answer(QMessageBox::Ok);
    answerRename(QStringLiteral("Alpha"));
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QStringLiteral("Wardlet: configuration error"));
    QCOMPARE(boxes->seen[0].text,
        QStringLiteral("Profile name 'Alpha' is already exist.\nPlease enter another name."));
    // A refused name writes nothing, so the store still holds Alpha alone.
    QCOMPARE(storedNames(), QStringList { QStringLiteral("Alpha") });

    // A fresh window follows; Cancel there leaves everything as it was.
    QCOMPARE(renameWindows().size(), 1);
    // Cancel in the fresh window ends the new-profile request.
    clickBox(renameWindows().first(), QDialogButtonBox::Cancel);
    // Runs the pending deferred deletions, so that the closed name window is really destroyed
    // before the windows are counted again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(renameWindows().isEmpty());
    QCOMPARE(storedNames(), QStringList { QStringLiteral("Alpha") });
    QCOMPARE(wardlet->sessions.size(), 1);
    QCOMPARE(selectorItems(), QStringList { QStringLiteral("Alpha") });
    // The form still shows Alpha's stored address and is not marked modified, so the cancelled
    // request left no trace.
    QCOMPARE(ui().edServerAddress->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(!modified());
}

void TestProfileManagement::newProfileSavePrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("checkFails");
    QTest::addColumn<bool>("windowOpens");
    QTest::addColumn<QString>("storedAddress");
    // Each row holds: the answer to the save question, whether the save check then fails, whether
    // the name window must open, and the address expected in the store. Only an answered Yes with
    // a passing check stores the edit.
    QTest::newRow("no") << int(QMessageBox::No) << false << true << "127.0.0.1";
    QTest::newRow("yes") << int(QMessageBox::Yes) << false << true << "edited.example";
    QTest::newRow("yes, check fails") << int(QMessageBox::Yes) << true << false << "127.0.0.1";
}

void TestProfileManagement::newProfileSavePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, checkFails);
    QFETCH(bool, windowOpens);
    QFETCH(QString, storedAddress);

    start({ profileEntry(QStringLiteral("Alpha"), server.port()) });
    wardlet->showAndReadConfig();
    // An unsaved edit makes profileNew ask about saving first.
    retype(ui().edServerAddress, QStringLiteral("edited.example"));
    if (checkFails) {
        // Turning HTTP authentication on without a login makes the save check fail. Leaving tab 2
        // showing lets the test see that the check moves to tab 0.
        ui().cbUseHTTPAuth->click();
        ui().tabConfig->setCurrentIndex(2);
    }

    // The first queued answer goes to the save question. The extra Ok dismisses the check error
    // when that row expects one.
    boxes->answer(QMessageBox::StandardButton(answer));
    if (checkFails)
        boxes->answer(QMessageBox::Ok);
    wardlet->profileNew();
    // The save question comes before any name window.
    QCOMPARE(boxes->seen[0].title, QStringLiteral("Wardlet: configuration changed"));
    QCOMPARE(
        boxes->seen[0].text, QStringLiteral("Configuration of profile 'Alpha' was changed. Save changes?"));
    // A failed check stops profileNew, so no name window opens.
    QCOMPARE(renameWindows().size(), windowOpens ? 1 : 0);
    QCOMPARE(readEntries()[0].value(QStringLiteral("ServerAddress")).toString(), storedAddress);
    // The flag stays set when the user declines or the check fails. In the "yes" row, No is false
    // and checkFails is false, so modified must be false.
    QCOMPARE(modified(), answer == QMessageBox::No || checkFails);
    // The form keeps the edited text in all rows, because the name window has not been answered
    // yet.
    QCOMPARE(ui().edServerAddress->text(), QStringLiteral("edited.example"));
    if (checkFails) {
        QCOMPARE(boxes->seen[1].text, QStringLiteral("Not specified HTTP username."));
        // The failed check moves to tab 0 and puts the focus on the login field that needs input.
        QCOMPARE(ui().tabConfig->currentIndex(), 0);
        QCOMPARE(wardlet->focusWidget(), ui().edLogin);
    }
}

void TestProfileManagement::rename()
{
    start({ profileEntry(QStringLiteral("Alpha"), server.port()),
        profileEntry(QStringLiteral("Beta"), server.port()),
        profileEntry(QStringLiteral("Gamma"), server.port()) });
    // Shows the middle profile, so both neighbours can be checked as untouched.
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // An unsaved edit before renaming. The rename must neither save it nor ask about it.
    retype(ui().edServerAddress, QStringLiteral("unsaved.example"));
    const QList<QVariantMap> before = readEntries();

    wardlet->profileRename();
    QCOMPARE(renameWindows().size(), 1);
    // The window title names the profile being renamed.
    QCOMPARE(renameWindows()[0]->windowTitle(), QStringLiteral("Enter new name for profile 'Beta'"));
    answerRename(QStringLiteral("Delta"));

    const QList<QVariantMap> after = readEntries();
    QCOMPARE(storedSize(), 3);
    // The neighbours are compared as whole maps, so renaming must not rewrite them in any way.
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[2], before[2]);
    QVariantMap renamed = before[1];
    renamed.insert(QStringLiteral("ProfileName"), QStringLiteral("Delta"));
    // The renamed entry equals its old self with only ProfileName changed. The unsaved address is
    // not written.
    QCOMPARE(after[1], renamed);
    QCOMPARE(sessionNames(),
        (QStringList { QStringLiteral("Alpha"), QStringLiteral("Delta"), QStringLiteral("Gamma") }));
    QCOMPARE(selectorItems(),
        (QStringList { QStringLiteral("Alpha"), QStringLiteral("Delta"), QStringLiteral("Gamma") }));
    // The selector stays on the renamed profile, at the same index.
    QCOMPARE(ui().cboxProfileName->currentIndex(), 1);
    QCOMPARE(wardlet->currentProfileName, QStringLiteral("Delta"));
    // The other edits stay in the form, unsaved, and no question came up.
    QVERIFY(modified());
    QCOMPARE(ui().edServerAddress->text(), QStringLiteral("unsaved.example"));
    QVERIFY(boxes->seen.isEmpty());
    // The session keeps its stored address. The form edit reaches the session only through a save.
    QCOMPARE(wardlet->sessions[1]->settings.ServerAddress, QStringLiteral("127.0.0.1"));

    // They are saved under the new name.
    QVERIFY(wardlet->profileSave());
    QCOMPARE(readEntries()[1].value(QStringLiteral("ServerAddress")).toString(),
        QStringLiteral("unsaved.example"));
    // After the save the store names and session names are in the same order.
    QCOMPARE(storedNames(), sessionNames());
}

void TestProfileManagement::renameRefused()
{
    start({ profileEntry(QStringLiteral("Alpha"), server.port()),
        profileEntry(QStringLiteral("Beta"), server.port()) });
    // Two profiles, with Beta showing.
    wardlet->showAndReadConfig(QStringLiteral("Beta"));

    // Its own name counts as taken; a fresh window follows.
    wardlet->profileRename();
    boxes->answer(QMessageBox::Ok);
    answerRename(QStringLiteral("Beta"));
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].text,
        QStringLiteral("Profile name 'Beta' is already exist.\nPlease enter another name."));
    QCOMPARE(renameWindows().size(), 1);
    QCOMPARE(renameWindows()[0]->windowTitle(), QStringLiteral("Enter new name for profile 'Beta'"));
    // The fresh window is closed so that the next part starts with no name window open.
    closeRenameWindows();

    // The shown profile gone from the store: nothing is renamed.
    QSettings(OrganizationName, ApplicationName)
        .setValue(QStringLiteral("NagiosServers/2/ProfileName"), QStringLiteral("Other"));
    wardlet->profileRename();
    boxes->answer(QMessageBox::Ok);
    answerRename(QStringLiteral("Delta"));
    QCOMPARE(boxes->seen.size(), 2);
    // A missing profile is reported with a critical icon, unlike the duplicate-name warning.
    QCOMPARE(boxes->seen[1].icon, QMessageBox::Critical);
    QCOMPARE(boxes->seen[1].text, QStringLiteral("Can't find profile with name 'Beta' in configuration."));
    // The store keeps the outside change, while the sessions and the selector keep the old name.
    QCOMPARE(storedNames(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Other") }));
    QCOMPARE(sessionNames(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    QCOMPARE(ui().cboxProfileName->currentText(), QStringLiteral("Beta"));
}

void TestProfileManagement::windowAgainKeepsOwnerOnTop_data()
{
    // false runs profileNew and true runs profileRename. Both end at the same duplicate-name path.
    QTest::addColumn<bool>("rename"); // else a new profile
    QTest::newRow("new profile") << false;
    QTest::newRow("rename") << true;
}

// A taken name brings the warning and a fresh window while the first window
// is still shown, and that one closes last. The configuration window stays on
// top as long as any of them is open, so that the fresh window is not buried
// by later pop-ups, and is an ordinary window again once the last one closes.
void TestProfileManagement::windowAgainKeepsOwnerOnTop()
{
    QFETCH(bool, rename);
    start({ profileEntry(QStringLiteral("Alpha"), server.port()),
        profileEntry(QStringLiteral("Beta"), server.port()) });
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // Both the widget's flags and its native window's flags must carry the hint, so that the flag
    // is not only set on the widget.
    const auto onTop = [this] {
        return wardlet->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
            && wardlet->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    };
    // The window is an ordinary one before any name window opens.
    QVERIFY(!onTop());

    if (rename)
        wardlet->profileRename();
    else
        wardlet->profileNew();
    // The hint is set as soon as the first name window opens.
    QVERIFY(onTop());
    boxes->answer(QMessageBox::Ok);
    // Alpha is taken in both rows: as a new name, and as Beta's new name.
    answerRename(QStringLiteral("Alpha"));
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(renameWindows().size(), 1);
    QVERIFY(onTop());

    closeRenameWindows();
    // Changing window flags on a shown widget hides it in Qt, so this checks that the window was
    // shown again after the hint was removed.
    QVERIFY(wardlet->isVisible());
    QVERIFY(!wardlet->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!wardlet->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestProfileManagement::setDefault()
{
    // Alpha stores a period of 90 and tray messages on, values that differ from the defaults
    // checked below.
    start({ profileEntry(QStringLiteral("Alpha"), server.port(),
        { { QStringLiteral("RequestPeriod"), 90 }, { QStringLiteral("UseTrayMessages"), true } }) });
    wardlet->showAndReadConfig();
    const QList<QVariantMap> before = readEntries();

    // No to the confirmation leaves the form and the flag as they were.
    boxes->answer(QMessageBox::No);
    wardlet->profileSetDefault();
    QCOMPARE(boxes->seen[0].title, QStringLiteral("Wardlet: changing configuration"));
    QCOMPARE(boxes->seen[0].text,
        QStringLiteral("This action will set default configuration for profile 'Alpha'. Confirm?"));
    QCOMPARE(ui().spinBoxPeriod->value(), 90);
    QVERIFY(!modified());

    boxes->answer(QMessageBox::Yes);
    wardlet->profileSetDefault();
    // After Yes, the form shows the defaults: period 15, tray messages off, port 80. The profile
    // name and the server address are kept.
    QCOMPARE(ui().spinBoxPeriod->value(), 15);
    QVERIFY(!ui().cbUseTrayMessages->isChecked());
    QCOMPARE(ui().edServerPort->text(), QStringLiteral("80"));
    QCOMPARE(ui().cboxProfileName->currentText(), QStringLiteral("Alpha"));
    QCOMPARE(ui().edServerAddress->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(modified());
    // Setting defaults only fills the form, so the store is byte-for-byte unchanged until a save.
    QCOMPARE(readEntries(), before);
}

void TestProfileManagement::deleteProfile()
{
    // Beta gets its own period, so its entry differs from its neighbours.
    start({ profileEntry(QStringLiteral("Alpha"), server.port()),
        profileEntry(QStringLiteral("Beta"), server.port(), { { QStringLiteral("RequestPeriod"), 77 } }),
        profileEntry(QStringLiteral("Gamma"), server.port()) });
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // Kept so that the session object's destruction can be watched after the delete.
    ServerSession *beta = wardlet->sessions[1];
    QVERIFY(beta->active);
    const QList<QVariantMap> before = readEntries();

    // No to the delete warning changes neither the store nor the sessions.
    boxes->answer(QMessageBox::No);
    wardlet->profileDelete();
    QCOMPARE(boxes->seen[0].title, QStringLiteral("Wardlet: warning"));
    QCOMPARE(
        boxes->seen[0].text, QStringLiteral("Really delete profile 'Beta'? This operation can't be undone."));
    QCOMPARE(readEntries(), before);
    QCOMPARE(wardlet->sessions.size(), 3);

    // activeSessions is a count shared by all sessions, so it is read just before the delete.
    const int activeBefore = ServerSession::activeSessions;
    // A QPointer turns null when the object is destroyed, which proves that the session was
    // deleted and not just removed from the list.
    QPointer<ServerSession> watched(beta);
    // An unsaved edit to the shown profile. The delete drops it without a save question, as the
    // final box count of 2 shows.
    retype(ui().edServerAddress, QStringLiteral("dropped.example"));
    boxes->answer(QMessageBox::Yes);
    wardlet->profileDelete();
    QVERIFY(watched.isNull());
    QCOMPARE(ServerSession::activeSessions, activeBefore - 1);
    // The other entries stay as they were stored, renumbered.
    const QList<QVariantMap> after = readEntries();
    QCOMPARE(after.size(), 2);
    QCOMPARE(storedSize(), 2);
    // The entries are compared through sameEntry, which matches values by their string form,
    // because the rewritten entries are checked by content rather than by exact QVariant type.
    QVERIFY(sameEntry(after[0], before[0]));
    QVERIFY(sameEntry(after[1], before[2]));
    QCOMPARE(sessionNames(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Gamma") }));
    QCOMPARE(selectorItems(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Gamma") }));
    // After the delete the first remaining profile is shown, with its stored values and no
    // modified flag.
    QCOMPARE(wardlet->currentProfileName, QStringLiteral("Alpha"));
    QCOMPARE(ui().edServerAddress->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(ui().spinBoxPeriod->value(), 600);
    QVERIFY(!modified());
    // Only the two delete warnings were shown, one answered No and one answered Yes.
    QCOMPARE(boxes->seen.size(), 2);
}

void TestProfileManagement::deleteLastProfile()
{
    start({ profileEntry(QStringLiteral("Alpha"), server.port()) });
    wardlet->showAndReadConfig();
    // Tab 2 is shown, so the reset to tab 0 can be seen.
    ui().tabConfig->setCurrentIndex(2);

    // Yes confirms the delete, and Ok dismisses the "no profiles" message that follows.
    boxes->answer(QMessageBox::Yes);
    boxes->answer(QMessageBox::Ok);
    wardlet->profileDelete();
    QCOMPARE(boxes->seen.size(), 2);
    QCOMPARE(boxes->seen[1].title, QStringLiteral("Wardlet"));
    QCOMPARE(
        boxes->seen[1].text, QStringLiteral("No profiles of Nagios servers found. Please add a profile."));
    QCOMPARE(storedSize(), 0);
    QVERIFY(wardlet->sessions.isEmpty());
    QCOMPARE(ui().cboxProfileName->count(), 0);
    QVERIFY(ui().edServerAddress->text().isEmpty());
    // With no profile left, everything that acts on a profile is disabled and only New stays
    // enabled.
    QVERIFY(!ui().tabConfig->isEnabled());
    QVERIFY(!ui().cboxProfileName->isEnabled());
    QVERIFY(!ui().cbProfileEnabled->isEnabled());
    QVERIFY(!ui().actionSaveProfile->isEnabled());
    QVERIFY(!ui().actionDeleteProfile->isEnabled());
    QVERIFY(ui().actionNewProfile->isEnabled());
    // The form is put back on its first tab and is not marked modified.
    QCOMPARE(ui().tabConfig->currentIndex(), 0);
    QVERIFY(!modified());

    // The new-profile window is up; a name there brings the controls back.
    answerRename(QStringLiteral("Fresh"));
    QVERIFY(ui().tabConfig->isEnabled());
    QVERIFY(ui().cboxProfileName->isEnabled());
    QVERIFY(ui().actionRenameProfile->isEnabled());
    // The new name becomes the only stored profile and the only selector item.
    QCOMPARE(storedNames(), QStringList { QStringLiteral("Fresh") });
    QCOMPARE(selectorItems(), QStringList { QStringLiteral("Fresh") });
}

void TestProfileManagement::firstStartWithoutProfiles()
{
    clearStore();
    // The start-up warning, then the window with the new-profile question.
    boxes->answer(QMessageBox::Ok);
    wardlet = std::make_unique<Wardlet>();
    QCOMPARE(boxes->seen.size(), 1);
    QVERIFY(wardlet->isVisible());
    // The window opens with its profile controls disabled, and a name window is already waiting.
    QVERIFY(!ui().tabConfig->isEnabled());
    QVERIFY(!ui().actionSaveProfile->isEnabled());
    QCOMPARE(renameWindows().size(), 1);

    // Ok with the empty form saves nothing and keeps the window.
    closeRenameWindows();
    boxes->answer(QMessageBox::Ok);
    // With no profile, Ok is refused with the empty-name message, and the window stays open.
    ui().btnOk->click();
    QCOMPARE(boxes->seen.last().text, QStringLiteral("Profile name can't be empty."));
    QVERIFY(wardlet->isVisible());
    // Nothing is written to the store.
    QCOMPARE(storedSize(), 0);
}

void TestProfileManagement::switchWithUnsavedEdits_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("checkFails");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("storedAddress");
    // Each row holds: the answer to the save question, whether the save check fails, the profile
    // shown after the switch, and Alpha's address in the store afterwards. Only a failed check
    // keeps Alpha shown.
    QTest::newRow("no") << int(QMessageBox::No) << false << "Gamma"
                        << "127.0.0.1";
    QTest::newRow("yes") << int(QMessageBox::Yes) << false << "Gamma"
                         << "edited.example";
    QTest::newRow("yes, check fails") << int(QMessageBox::Yes) << true << "Alpha"
                                      << "127.0.0.1";
}

void TestProfileManagement::switchWithUnsavedEdits()
{
    QFETCH(int, answer);
    QFETCH(bool, checkFails);
    QFETCH(QString, shown);
    QFETCH(QString, storedAddress);

    start({ profileEntry(QStringLiteral("Alpha"), server.port()),
        profileEntry(QStringLiteral("Gamma"), server.port(), { { QStringLiteral("RequestPeriod"), 30 } }) });
    wardlet->showAndReadConfig();
    retype(ui().edServerAddress, QStringLiteral("edited.example"));
    if (checkFails) {
        // Toggling the hosts request and emptying its text makes the save check fail with the
        // hosts message.
        ui().cbHostsRequest->click();
        ui().edHostsRequest->clear();
    }

    // The first answer goes to the save question, and Ok dismisses the check error in the failing
    // row.
    boxes->answer(QMessageBox::StandardButton(answer));
    if (checkFails)
        boxes->answer(QMessageBox::Ok);
    // Selecting another item is enough to start the switch and its save question.
    ui().cboxProfileName->setCurrentIndex(1);

    QCOMPARE(
        boxes->seen[0].text, QStringLiteral("Configuration of profile 'Alpha' was changed. Save changes?"));
    QCOMPARE(ui().cboxProfileName->currentText(), shown);
    QCOMPARE(wardlet->currentProfileName, shown);
    QCOMPARE(readEntries()[0].value(QStringLiteral("ServerAddress")).toString(), storedAddress);
    // The session takes the stored address, so a declined edit never reaches it.
    QCOMPARE(wardlet->sessions[0]->settings.ServerAddress, storedAddress);
    // Only a failed check leaves the edits pending. No drops them and Yes saves them.
    QCOMPARE(modified(), checkFails);
    if (checkFails) {
        // The switch is cancelled, so the edit stays in the form for the user to correct.
        QCOMPARE(boxes->seen[1].text, QStringLiteral("No request for the status of hosts."));
        QCOMPARE(ui().edServerAddress->text(), QStringLiteral("edited.example"));
    } else {
        // Gamma's own period of 30 shows that the form now holds Gamma.
        QCOMPARE(ui().spinBoxPeriod->value(), 30);
        QCOMPARE(ui().edServerAddress->text(), QStringLiteral("127.0.0.1"));
        // Back on the first profile: the dropped or saved edit shows as stored.
        ui().cboxProfileName->setCurrentIndex(0);
        QCOMPARE(ui().edServerAddress->text(), storedAddress);
    }
}

void TestProfileManagement::saveWithoutActiveSession()
{
    // Every profile disabled: the save stands, then the error balloon and the
    // trouble sound, although the profile turns sounds off.
    start({ profileEntry(QStringLiteral("Alpha"), server.port(),
        { { QStringLiteral("ProfileEnabled"), false }, { QStringLiteral("DisableSounds"), true } }) });
    // The only profile is disabled, so no session is running before the save.
    QCOMPARE(ServerSession::activeSessions, 0);
    wardlet->showAndReadConfig();
    // Cleared so that only a message raised by this save is seen.
    wardlet->lastTrayMessage = {};
    // The sound counts whether it is reported as played or as skipped. Exactly one of the two is
    // expected.
    QSignalSpy sounds(&wardlet->soundPlayer, &SoundPlayer::played);
    QSignalSpy skipped(&wardlet->soundPlayer, &SoundPlayer::skipped);
    retype(ui().edServerAddress, QStringLiteral("saved.example"));

    ui().btnOk->click();
    // Ok hides the window even though no active profile exists.
    QVERIFY(!wardlet->isVisible());
    QCOMPARE(
        readEntries()[0].value(QStringLiteral("ServerAddress")).toString(), QStringLiteral("saved.example"));
    QCOMPARE(wardlet->lastTrayMessage.title, QStringLiteral("Wardlet: error"));
    QCOMPARE(wardlet->lastTrayMessage.text, QStringLiteral("Active profiles is not found."));
    // The error balloon carries no URL.
    QCOMPARE(wardlet->lastTrayMessage.icon, QSystemTrayIcon::Critical);
    QVERIFY(wardlet->lastTrayMessageUrl.isEmpty());
    QCOMPARE(sounds.size() + skipped.size(), 1);
    const QList<QVariant> sound = sounds.isEmpty() ? skipped.first() : sounds.first();
    // The first signal argument is the sound's path.
    QVERIFY(sound.first().toString().endsWith(QStringLiteral("/trouble.wav")));

    // With an active profile the same save is quiet.
    wardlet->lastTrayMessage = {};
    wardlet->showAndReadConfig();
    // Enabling the profile makes the next Ok start its session.
    ui().cbProfileEnabled->click();
    ui().btnOk->click();
    QCOMPARE(ServerSession::activeSessions, 1);
    QVERIFY(wardlet->lastTrayMessage.title.isEmpty());
    // The count is still 1, so this second save made no sound.
    QCOMPARE(sounds.size() + skipped.size(), 1);
}

void TestProfileManagement::renameWindow()
{
    // A window with no parent, tested on its own.
    auto *window = new RenameProfile();
    // Turns null once the window deletes itself, which is how self-deletion is checked.
    QPointer<RenameProfile> alive(window);
    QSignalSpy names(window, &RenameProfile::emitNewName);
    window->show();
    QCOMPARE(window->windowModality(), Qt::ApplicationModal);
    // The window has a fixed size of 300 by 47.
    QCOMPARE(window->size(), QSize(300, 47));

    // An empty name is refused in the window itself; blanks are a name.
    boxes->answer(QMessageBox::Ok);
    clickBox(window, QDialogButtonBox::Ok);
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QStringLiteral("Wardlet: configuration error"));
    QCOMPARE(boxes->seen[0].text, QStringLiteral("Profile name can't be empty."));
    QVERIFY(window->isVisible());
    QCOMPARE(names.size(), 0);

    typeName(window, QStringLiteral("  "));
    // Return in the name field confirms the name, just as Ok does.
    QTest::keyClick(window->findChild<QLineEdit *>(QStringLiteral("edNewName")), Qt::Key_Return);
    QCOMPARE(names.size(), 1);
    // The name is sent exactly as typed, blanks included.
    QCOMPARE(names[0][0].toString(), QStringLiteral("  "));
    // The window deletes itself through a deferred delete, which only happens once the posted
    // events are run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());

    // Cancel, or Escape, closes and then sends the empty name.
    for (const bool escape : { false, true }) {
        window = new RenameProfile();
        alive = window;
        QSignalSpy cancelled(window, &RenameProfile::emitNewName);
        bool visibleWhenSent = true;
        // Records whether the window was still visible when the signal came, to prove it closes
        // before sending.
        connect(window, &RenameProfile::emitNewName, this,
            [&] { visibleWhenSent = alive && alive->isVisible(); });
        window->show();
        if (escape) {
            // The window is activated and waited for before Escape is sent to its name field.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window->findChild<QLineEdit *>(QStringLiteral("edNewName")), Qt::Key_Escape);
        } else {
            clickBox(window, QDialogButtonBox::Cancel);
        }
        QCOMPARE(cancelled.size(), 1);
        // Cancel and Escape each send the empty string, which the receiver treats as a cancel.
        QVERIFY(cancelled[0][0].toString().isEmpty());
        QVERIFY(!visibleWhenSent);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
    }

    // Closing the frame sends nothing.
    window = new RenameProfile();
    alive = window;
    QSignalSpy closed(window, &RenameProfile::emitNewName);
    window->show();
    // Closing by the frame also deletes the window but emits nothing.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
    QCOMPARE(closed.size(), 0);
}

// A store whose general settings lack "DisableLocalization" gets the default
// configuration: its profiles are first kept in a copy, and a new profile at
// the old first index inherits nothing from the entry that stood there.
void TestProfileManagement::newProfileHoldsOnlyItsName()
{
    clearStore();
    {
        QSettings settings(OrganizationName, ApplicationName);
        settings.setValue(QStringLiteral("CommonSettings/NumMenuOnLMK"), 2);
    }
    writeProfiles({ profileEntry(QStringLiteral("Old"), server.port(),
        { { QStringLiteral("ServerAddress"), QStringLiteral("old.example") },
            { QStringLiteral("HTTPPort"), QStringLiteral("8080") }, { QStringLiteral("UseHTTPAuth"), true },
            { QStringLiteral("Login"), QStringLiteral("olduser") } }) });
    // Snapshot of the file as it was before the Wardlet started, compared with the kept copy
    // below.
    const QByteArray original = storeBytes();

    boxes->answer(QMessageBox::Ok); // the store kept aside
    boxes->answer(QMessageBox::Ok); // no profile configurations
    wardlet = std::make_unique<Wardlet>();
    QCOMPARE(boxes->seen.size(), 2);
    QCOMPARE(boxes->seen[0].title, QStringLiteral("Wardlet: warning"));
    const QDir folder = QFileInfo(storePath()).dir();
    // The copy sits next to the store with a name that starts Wardlet.conf.profiles-, and exactly
    // one such file exists.
    const QStringList copies = folder.entryList({ QStringLiteral("Wardlet.conf.profiles-*") }, QDir::Files);
    QCOMPARE(copies.size(), 1);
    // The warning names the full path of the copy.
    QVERIFY2(boxes->seen[0].text.contains(folder.filePath(copies.first())), qPrintable(boxes->seen[0].text));
    QFile copy(folder.filePath(copies.first()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The copy is byte-for-byte the store as it was before start-up.
    QCOMPARE(copy.readAll(), original);
    // No profile is loaded from the old entries.
    QVERIFY(wardlet->sessions.isEmpty());

    answerRename(QStringLiteral("Fresh"));
    const QList<QVariantMap> entries = readEntries();
    QCOMPARE(entries.size(), 1);
    // The new entry at index 0 holds its name only, with none of Old's keys.
    QCOMPARE(entries[0], (QVariantMap { { QStringLiteral("ProfileName"), QStringLiteral("Fresh") } }));
    const ProfileSettings &fresh = wardlet->sessions.first()->settings;
    // The session's settings are defaults too: no address, port 80, no authentication, no login.
    QVERIFY(fresh.ServerAddress.isEmpty());
    QCOMPARE(fresh.ServerPort, QStringLiteral("80"));
    QVERIFY(!fresh.UseHTTPAuth);
    QVERIFY(fresh.Login.isEmpty());
    QCOMPARE(ui().edServerPort->text(), QStringLiteral("80"));
    // Removes the copy so that leftover files do not change the copy count in later runs.
    copy.remove();
}

// New, rename and delete while the store cannot be written: each says so and
// leaves the store, the sessions and the selector as they were.
void TestProfileManagement::refusedWritesChangeNothing()
{
    start({ profileEntry(QStringLiteral("Alpha"), server.port()),
        profileEntry(QStringLiteral("Beta"), server.port()) });
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    // Snapshot of the file, compared byte-for-byte after the refused writes.
    const QByteArray stored = storeBytes();
    const QString notSaved = StoreBlocker::refusedText(storePath());
    {
        StoreBlocker blocker(storePath());
        QVERIFY(blocker.isBlocked());
        // Ok dismisses the refusal box that profileNew's write raises.
        boxes->answer(QMessageBox::Ok);
        wardlet->profileNew();
        answerRename(QStringLiteral("Gamma"));
        boxes->answer(QMessageBox::Ok);
        wardlet->profileRename();
        answerRename(QStringLiteral("Delta"));
        // Yes confirms the delete, and Ok dismisses its refusal.
        boxes->answer(QMessageBox::Yes);
        boxes->answer(QMessageBox::Ok);
        wardlet->profileDelete();
    }
    // Four boxes: the refusals for New and Rename, the delete confirmation, and the delete
    // refusal.
    QCOMPARE(boxes->seen.size(), 4);
    QCOMPARE(boxes->seen[0].text, notSaved);
    QCOMPARE(boxes->seen[1].text, notSaved);
    QCOMPARE(boxes->seen[3].text, notSaved);
    // The file is unchanged byte for byte.
    QCOMPARE(storeBytes(), stored);
    QCOMPARE(sessionNames(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    QCOMPARE(selectorItems(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    QCOMPARE(wardlet->currentProfileName, QStringLiteral("Beta"));
    // The shown profile's session still runs.
    QVERIFY(wardlet->sessions[1]->active);
}

// A delete cut short by a file-size limit (as on a full disk) is refused and
// leaves the profile in the store as in the window: a later save writes
// exactly what the user sees.
void TestProfileManagement::refusedDeleteKeepsStoreInStep()
{
    // Over 4 KiB together, so that a cut write would show.
    const QVariantMap filler { { QStringLiteral("Filler"), QString(2500, QLatin1Char('x')) } };
    // Three entries, each carrying a 2500-character filler, come to at least 7500 characters,
    // beyond the 4096-byte limit below.
    start({ profileEntry(QStringLiteral("Alpha"), server.port(), filler),
        profileEntry(QStringLiteral("Beta"), server.port(), filler),
        profileEntry(QStringLiteral("Gamma"), server.port(), filler) });
    wardlet->showAndReadConfig(QStringLiteral("Beta"));
    const QList<QVariantMap> before = readEntries();
    const QByteArray stored = storeBytes();
    {
        // The limit holds only inside this scope.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        boxes->answer(QMessageBox::Yes);
        boxes->answer(QMessageBox::Ok);
        wardlet->profileDelete();
    }
    QCOMPARE(boxes->seen.size(), 2);
    // A write cut short is refused with the same text as a blocked store.
    QCOMPARE(boxes->seen[1].text, StoreBlocker::refusedText(storePath()));
    // The store is unchanged, so no partial file replaced it.
    QCOMPARE(storeBytes(), stored);
    const QStringList all { QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma") };
    QCOMPARE(sessionNames(), all);
    QCOMPARE(selectorItems(), all);

    // Saving another profile after the refused delete must write Beta and Gamma back as they were.
    ui().cboxProfileName->setCurrentIndex(0);
    retype(ui().edServerAddress, QStringLiteral("edited.example"));
    QVERIFY(wardlet->profileSave());
    const QList<QVariantMap> after = readEntries();
    QCOMPARE(after.size(), 3);
    QCOMPARE(after[0].value(QStringLiteral("ServerAddress")).toString(), QStringLiteral("edited.example"));
    // The unsaved entries come back unchanged, Beta included.
    QVERIFY(sameEntry(after[1], before[1]));
    QVERIFY(sameEntry(after[2], before[2]));
}

// Deleting or renaming a profile changes that entry only: every other one
// keeps its stored keys and values, its own password among them, whatever the
// names (a hand-edited store may repeat one).
void TestProfileManagement::deleteAndRenameKeepOtherEntries()
{
    QTemporaryDir elsewhere;
    // Passwords protected with a key the Wardlet does not use, so it cannot read them, yet must
    // still keep them as stored.
    PasswordProtector otherKey(elsewhere.filePath(QStringLiteral("other.key")));
    const QString a = otherKey.protect(QStringLiteral("password-A"));
    const QString b = otherKey.protect(QStringLiteral("password-B"));
    boxes->answer(QMessageBox::Ok); // the passwords that cannot be read
    // Two entries share the name alpha, each with its own login and password.
    start(
        { profileEntry(QStringLiteral("alpha"), server.port(),
              { { QStringLiteral("Login"), QStringLiteral("u-alpha") }, { QStringLiteral("Password"), a } }),
            profileEntry(QStringLiteral("alpha"), server.port(),
                { { QStringLiteral("Login"), QStringLiteral("u-beta") }, { QStringLiteral("Password"), b } }),
            profileEntry(QStringLiteral("gamma"), server.port(),
                { { QStringLiteral("CustomKey"), QStringLiteral("keep-me") },
                    { QStringLiteral("RequestPeriod"), 5 } }) });
    // One box, for the unreadable passwords.
    QCOMPARE(boxes->seen.size(), 1);
    // The first entry named alpha is shown.
    wardlet->showAndReadConfig(QStringLiteral("alpha"));
    const QList<QVariantMap> before = readEntries();

    boxes->answer(QMessageBox::Yes);
    // The shown entry is deleted. The second alpha keeps its own login and password, so the
    // entries are not matched by name.
    wardlet->profileDelete();
    QList<QVariantMap> after = readEntries();
    QCOMPARE(after.size(), 2);
    // The remaining entries move up one index but keep every key and value.
    QVERIFY(sameEntry(after[0], before[1]));
    QVERIFY(sameEntry(after[1], before[2]));

    // Index 1 is gamma after the delete.
    ui().cboxProfileName->setCurrentIndex(1);
    wardlet->profileRename();
    answerRename(QStringLiteral("delta"));
    // The rename must change gamma's name only, keeping CustomKey and RequestPeriod.
    QVariantMap renamed = before[2];
    renamed.insert(QStringLiteral("ProfileName"), QStringLiteral("delta"));
    after = readEntries();
    // The other alpha is untouched by the rename.
    QVERIFY(sameEntry(after[0], before[1]));
    QVERIFY(sameEntry(after[1], renamed));
}

// A name in a box is shown as it was typed, never as markup.
void TestProfileManagement::namesShowAsPlainText()
{
    // A name that would render as bold if a box treated it as rich text.
    const QString name = QStringLiteral("<b>x</b>");
    start({ profileEntry(name, server.port()) });
    wardlet->showAndReadConfig();
    retype(ui().edServerAddress, QStringLiteral("edited.example"));

    boxes->answer(QMessageBox::No); // save the edited profile?
    wardlet->profileNew();
    boxes->answer(QMessageBox::Ok); // the name is taken
    boxes->answer(QMessageBox::No); // and the question comes again
    // The name is already stored, so it is refused.
    answerRename(name);
    // Closes the fresh window that the refusal opened.
    closeRenameWindows();
    // No to setting defaults, and No to the delete.
    boxes->answer(QMessageBox::No);
    wardlet->profileSetDefault();
    boxes->answer(QMessageBox::No);
    wardlet->profileDelete();
    // Moves the stored name away, so the rename cannot find the shown profile.
    QSettings(OrganizationName, ApplicationName)
        .setValue(QStringLiteral("NagiosServers/1/ProfileName"), QStringLiteral("Other"));
    wardlet->profileRename();
    boxes->answer(QMessageBox::Ok); // not found
    answerRename(QStringLiteral("Delta"));

    // Six boxes: the save question, the taken name, the save question again, set default, delete,
    // and not found.
    QCOMPARE(boxes->seen.size(), 6);
    for (const SeenBox &box : std::as_const(boxes->seen)) {
        QVERIFY2(box.text.contains(name), qPrintable(box.text));
        // Every box is set to plain text, so the name is shown as it was typed.
        QCOMPARE(box.format, Qt::PlainText);
    }
}

WARDLET_WINDOW_TEST_MAIN(TestProfileManagement)

#include "tst_profilemanagement.moc"
