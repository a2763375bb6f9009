#ifndef WARDLET_H
#define WARDLET_H

#include "passwordprotector.h"
#include "profilesettings.h"
#include "serversession.h"
#include "settingsfilewriter.h"
#include "soundplayer.h"
#include "ui_wardlet.h"

#include <QDir>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class HttpUpdater;
class ObjectsMenu;
class QAction;
class QCloseEvent;
class QLineEdit;
class QListWidget;
class QSettings;
class RenameProfile;

// The main widget: configuration window, and owner of the sessions, the update
// checker, the tray icon and its menus, the translators and the data directory.
// Its source is split by concern into the wardlet_*.cpp files.
class Wardlet : public QWidget
{
    Q_OBJECT

public:
    enum TrayClickMode { HostsAndSrvcsOnLMK = 0, HostOnLMK = 1, SrvcsOnLMK = 2 };
    enum ObjectsMenuKind { AllObjects = 0, HostsOnly = 1, ServicesOnly = 2 };

    explicit Wardlet(QWidget *parent = nullptr);
    ~Wardlet() override;

protected:
    void closeEvent(QCloseEvent *event) override;

Q_SIGNALS:
    void closeAllInformWin();

private Q_SLOTS:
    void showAndReadConfig(const QString &profileName = QString());
    void useHttpsClicked(bool use);
    void useTrayMsgsClicked(bool use);
    void addHost();
    void delHost();
    void addService();
    void delService();
    bool isSavingConfigOk();
    void configSaveAndClose();
    void trayFlashed();
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void closeAllPopups();
    void showAbout();
    void checkUpdates();
    void checkUpdatesQuiet();
    void checkUpdateFinished();
    void serverProfileChanged(const QString &profileName);
    bool profileSave();
    void profileNew();
    void profileSetDefault();
    void profileDelete();
    void profileRename();
    void profileRenamed(const QString &newName);
    void newProfileName(const QString &newName);
    void onConfigModify();
    void onConfigModify(const QString &text);
    void newStatusData(const QList<NagiosObjectInfo> &infoList);
    void reciveInfoMessage(const QString &errorDescr, ServerSession::InfoMessageType msgType);
    void hostsSrvcsMenuHandler(QAction *action);
    void trayMessageClicked();

private:
    friend class WardletTestAccess; // tests observe the tray state through it

    // start-up and shutdown (wardlet.cpp)
    void placeWindow();
    // Size of the screen that holds the main widget; its origin on the desktop
    // is never added to the positions computed from it.
    QSize screenSize() const;
    void startSessions(const QList<ProfileSettings> &profiles);
    void finishStartup();
    void showStartupBalloon(int checksLeft);
    // Exit, and Yes in a critical box: the event loop ends at once with 0.
    static void endProgram();
    void connectSignals();
    // Rows of the connection table that other parts make again: a new
    // profile's session, and the profile selector around its own changes.
    void connectSession(ServerSession *session);
    void connectProfileSelector();
    void disconnectProfileSelector();

    // tray icon, tooltip and session messages (wardlet_tray.cpp)
    struct TrayMessage
    {
        QString title;
        QString text;
        QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
    };
    // A session's message with its sender, noted on arrival: the message may
    // wait its turn behind lists of changes, and the sender is known only then.
    struct SessionMessage
    {
        QString text;
        ServerSession::InfoMessageType type = ServerSession::InfoMessage;
        QPointer<ServerSession> session;
    };
    void createTrayIcon();
    void updateTrayIcon();
    void updateTrayToolTip();
    void showSessionMessage(const SessionMessage &message);
    void askAfterCriticalError(const QPointer<ServerSession> &session, const QString &errorDescr);
    // Every balloon goes through here: shown for 10000 ms and kept as the last one.
    void showTrayMessage(const QString &title, const QString &text, QSystemTrayIcon::MessageIcon icon);

    // announcements and pop-up windows (wardlet_announce.cpp)
    // A list of changes still to be announced, under the sending session's
    // settings as they were when the list arrived; or a session message, which
    // has no records and takes its turn among the lists.
    struct PendingChanges
    {
        ProfileSettings profile;
        QList<NagiosObjectInfo> records;
        qsizetype next = 0;
        std::optional<SessionMessage> message = std::nullopt;
    };
    // Announces waiting records a slice at a time, so a long list never holds
    // the event loop for long; each list ends with the tooltip rebuilt.
    void announcePendingChanges();
    void showWaitingMessage();
    void announceStatusChange(const ProfileSettings &profile, const NagiosObjectInfo &info);
    void startTrayFlashing(bool recovered);
    void calcNextPopupPos();
    QSize tilingFrame();
    bool waitForPopupFrame(const QPoint &placedAt);
    bool popupFrameStillAwaited();

    // objects menus (wardlet_menus.cpp)
    void showObjectsMenu(int kind);
    void addObjectsBlock(ObjectsMenu &menu, const ServerSession &session, int kind);
    static QString statusPageUrl(const ProfileSettings &profile, int kind);

    // update announcements (wardlet_updates.cpp)
    void showNewVersionBox();
    // A check the program starts by itself: quietUpdateCheck is left as it is.
    void startAutomaticUpdateCheck();
    void armUpdateTimer();

    // settings store: reading and conversion (wardlet_settings.cpp)
    bool readConfig(QList<ProfileSettings> &profiles);
    ProfileSettings readProfile(QSettings &settings, bool showMessages);
    // The profile where `settings` stands, under the name given.
    ProfileSettings readProfileNamed(QSettings &settings, const QString &name, bool showMessages);
    int findProfileIndex(const QString &name);
    void commonSettingsToForm();
    void makeBasicRegExps(ProfileSettings &profile);
    // A CGI directory as the user gave it, made to begin and end with "/".
    static QString normalisedExecDir(QString dir);
    ProfileSettings readProfileByName(const QString &name, bool showMessages);
    bool convertOldConfig(QSettings &settings, QList<ProfileSettings> &profiles);
    void writeConvertedConfig(QSettings &settings, const ProfileSettings &profile);

    // settings store: writing (wardlet_store.cpp)
    static std::unique_ptr<QSettings> openStore();
    static bool writeDefaultConfig();
    static QString storeFileName();
    enum StoreTrouble { StoreUnreadable, StoreProfilesUnread };
    bool keepStoreAside(const QString &fileName, StoreTrouble trouble);
    // Every writer changes a copy of the store (SettingsFileWriter); a write
    // refused or cut short leaves the store as it was and tells the user.
    bool writeStore(const SettingsFileWriter::Change &change);
    void warnStoreNotSaved(const QString &fileName);
    // The index of the first entry of that name, or -1.
    static int profileIndexIn(QSettings &settings, const QString &name);
    static int profileCount(QSettings &settings);
    // `storedPassword` is the value to keep when the record holds no password
    // or one that cannot be protected: what the entry holds now, unless the
    // user cleared the password.
    void writeProfile(QSettings &settings, const ProfileSettings &profile, const QString &storedPassword);
    QString passwordToStore(const ProfileSettings &profile, const QString &storedPassword);
    bool saveProfiles(const QString &name);
    // Removes the entry at `index` when it carries `name`, else the first
    // entry of that name.
    bool removeStoredProfile(int index, const QString &name);
    bool saveCommonSettings();

    // passwords that could not be read or stored (wardlet_passwords.cpp)
    struct PasswordTrouble
    {
        QString profileName;
        PasswordProtector::Problem problem;
    };
    // Each list is told in one box once its reading or writing has ended.
    void reportUnreadablePasswords();
    void reportUnstoredPasswords();
    void reportPasswordTroubles(
        QList<PasswordTrouble> &troubles, const QString &heading, const QString &advice);
    // message boxes (wardlet_boxes.cpp)
    // Every box that shows a name or list entry goes through these two; the
    // text format is explicit, so such a text never turns into markup.
    static void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
        const QString &text, Qt::TextFormat format = Qt::PlainText);
    static QMessageBox::StandardButton askQuestion(QWidget *parent, QMessageBox::Icon icon,
        const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton);

    // profile check (wardlet_profilecheck.cpp)
    bool validateProfile(ProfileSettings &profile, bool showMessages);
    QStringList listItemTexts(const QListWidget *list) const;

    friend class TestSettingsStore;
    friend class TestProfileCheck;

    // data directory, translators and sounds (wardlet_datadir.cpp)
    void initDataDirectory();
    void loadTranslations(bool enable);
    void playSound(const QString &fileName); // a file of dataDir, e.g. HostUpSound

    // configuration window (wardlet_config.cpp)
    void fitSizeToForm();
    // Sets the form's texts in the language now in force; the profile shown
    // and its unsaved edits stay as they are.
    void retranslateKeepingEdits();
    void profileToForm(const QString &name);
    ProfileSettings profileFromForm();
    void resetProfileForm(bool clear);
    void setProfileControlsDisabled(bool disabled);
    void createProfileActionsMenu();
    void connectModifySignals(QObject *parent);
    // keyboard focus (wardlet_focus.cpp)
    void linkTabCycle();
    ServerSession *findSessionByName(const QString &name) const;
    void addFilterEntry(
        QLineEdit *edit, QListWidget *list, const QString &warningStart, const QString &warningEnd);

    // profile management (wardlet_profiles.cpp)
    QMessageBox::StandardButton askToSaveChangedProfile();
    RenameProfile *openRenameWindow(const QString &title);
    void warnDuplicateProfileName(const QString &name);
    friend class TestConfigWindow;
    friend class TestProfileManagement;

    // Members, in declaration order.
    Ui_WardletClass ui;
    QList<ServerSession *> sessions;
    QTranslator qtTranslator;
    QTranslator appTranslator;
    QDir dataDir;
    QSystemTrayIcon trayIcon;
    QMenu trayMenu;
    QMenu profileMenu;
    QTimer flashTimer;
    QTimer updateTimer;
    QPoint popupPos;
    bool flashRecovered = false;
    bool quietUpdateCheck = true;
    const QString *flashIcon = nullptr;
    int flashTicksLeft = 0;
    QString lastTrayMessageUrl;
    std::unique_ptr<HttpUpdater> updater;
    QString currentProfileName;
    bool configModified = false;
    bool avoidOverlappingMessages = false;
    bool disableLocalization = false;
    bool disableAutoUpdate = false;
    int numMenuOnLmk = HostsAndSrvcsOnLMK;

    // settings store: false once the store could not be kept aside, so the
    // default configuration must not replace what it holds
    bool defaultConfigAllowed = true;
    // settings store: passwords that could not be read or stored, not yet told
    QList<PasswordTrouble> unreadablePasswords;
    QList<PasswordTrouble> unstoredPasswords;

    // pop-ups: the frame a window manager gave a shown one, learned once; how it
    // is measured (tests replace it), the waits for it so far, and the pop-up
    // whose successor was placed before it was known
    QSize popupFrame { 0, 0 };
    std::function<QSize()> popupFrameProbe;
    int popupFrameWaits = 0;
    std::optional<QPoint> placedWithoutFrame;

    // tray: the last balloon shown
    TrayMessage lastTrayMessage;
    SoundPlayer soundPlayer;

    // announcements: lists and session messages in arrival order, and the turn
    // that goes on with them
    std::deque<PendingChanges> pendingChanges;
    QTimer announceTimer;
};

#endif // WARDLET_H
