#include "wardlet.h"

#include "httpupdater.h"
#include "wardletconstants.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <cstdlib>

namespace {
const QString UpdatePath = QStringLiteral("/projects/wardlet/");
const QString UpdateFileName = QStringLiteral("latest-version-win32.txt");
constexpr int TrayDockCheckMs = 50;
constexpr int TrayDockChecks = 40;
} // namespace

Wardlet::Wardlet(QWidget *parent)
    // Under X11 the close button is a function of its own that the window
    // manager grants only when asked for; closing only hides the window.
    : QWidget(parent,
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    ui.setupUi(this);
    linkTabCycle();
    placeWindow();
    setWindowIcon(QIcon(IconNormal));
    createProfileActionsMenu();
    quietUpdateCheck = true;

    QList<ProfileSettings> profiles;
    if (!readConfig(profiles)) {
        if (!defaultConfigAllowed || !writeDefaultConfig())
            warnStoreNotSaved(storeFileName());
        if (!readConfig(profiles)) {
            showMessage(this, QMessageBox::Critical, ProductTitle,
                tr("Default configuration is created but can't be read."));
            std::exit(-1);
        }
    }
    popupPos = QPoint(100, 100);
    updater = std::make_unique<HttpUpdater>(
        HttpUpdater::defaultHost(), 80, UpdatePath, UpdateFileName, false, false, true);
    startSessions(profiles);
    createTrayIcon();
    connectSignals();
    finishStartup();
}

Wardlet::~Wardlet()
{
    // Sessions go first: each stops and leaves the class-wide counters.
    qDeleteAll(sessions);
    sessions.clear();
}

QSize Wardlet::screenSize() const
{
    const QScreen *shownOn = screen();
    return shownOn ? shownOn->geometry().size() : QSize();
}

// Centred from the size of the screen that holds the window.
void Wardlet::placeWindow()
{
    const QSize size = screenSize();
    setGeometry(size.width() / 2 - 252, size.height() / 2 - 220, 505, 440);
}

void Wardlet::startSessions(const QList<ProfileSettings> &profiles)
{
    for (const ProfileSettings &profile : profiles)
        sessions.append(new ServerSession(profile, true));
}

void Wardlet::finishStartup()
{
    if (sessions.isEmpty()) {
        showMessage(this, QMessageBox::Warning, tr("Wardlet: configuration error."),
            tr("No profile configurations can be found. Please configure programm before using."));
        showAndReadConfig(QStringLiteral(""));
        configModified = false;
        profileNew();
    } else if (ServerSession::activeSessions <= 0) {
        updateTrayToolTip();
        // The icon is docked only once the event loop runs; a balloon shown
        // now would point at the corner of the screen.
        QTimer::singleShot(0, this, [this] { showStartupBalloon(TrayDockChecks); });
        playSound(TroubleSound);
        updateTrayIcon();
    } else if (!disableAutoUpdate) {
        startAutomaticUpdateCheck();
    }
}

// An X11 tray docks the icon a little after it is shown: until then its
// place is the desktop's origin (or none at all). Waits for a place, within
// reason; a tray that never gives one still gets the balloon.
void Wardlet::showStartupBalloon(int checksLeft)
{
    const QRect place = trayIcon.geometry();
    const bool placed = !place.isEmpty() && !place.topLeft().isNull();
    if (!placed && checksLeft > 0 && QSystemTrayIcon::isSystemTrayAvailable()) {
        QTimer::singleShot(TrayDockCheckMs, this, [this, checksLeft] { showStartupBalloon(checksLeft - 1); });
        return;
    }
    lastTrayMessageUrl.clear();
    showTrayMessage(tr("Wardlet: error"), tr("Can't launch any server profile."), QSystemTrayIcon::Critical);
}

// Not QApplication::quit(): that first asks every window to close and gives
// up when one refuses, as the configuration window does by hiding instead.
void Wardlet::endProgram()
{
    QCoreApplication::exit(0);
}

void Wardlet::closeEvent(QCloseEvent *event)
{
    hide();
    event->ignore();
}

void Wardlet::connectSignals()
{
    connect(ui.btnAddHost, &QAbstractButton::clicked, this, &Wardlet::addHost);
    connect(ui.btnDelHost, &QAbstractButton::clicked, this, &Wardlet::delHost);
    connect(ui.btnAddService, &QAbstractButton::clicked, this, &Wardlet::addService);
    connect(ui.btnDelService, &QAbstractButton::clicked, this, &Wardlet::delService);
    connect(ui.btnOk, &QAbstractButton::clicked, this, &Wardlet::configSaveAndClose);
    connect(ui.actionQuit, &QAction::triggered, this, &Wardlet::endProgram);
    connect(ui.actionConfig, &QAction::triggered, this, [this] { showAndReadConfig(); });
    connect(ui.actionCloseAll, &QAction::triggered, this, &Wardlet::closeAllPopups);
    connect(ui.actionAbout, &QAction::triggered, this, &Wardlet::showAbout);
    connect(&trayIcon, &QSystemTrayIcon::messageClicked, this, &Wardlet::trayMessageClicked);
    connect(&flashTimer, &QTimer::timeout, this, &Wardlet::trayFlashed);
    announceTimer.setSingleShot(true);
    connect(&announceTimer, &QTimer::timeout, this, &Wardlet::announcePendingChanges);
    connect(ui.cbUseTrayMessages, &QAbstractButton::toggled, this, &Wardlet::useTrayMsgsClicked);
    connect(updater.get(), &HttpUpdater::checkUpdateFinished, this, &Wardlet::checkUpdateFinished);
    connect(ui.actionCheckUpdates, &QAction::triggered, this, &Wardlet::checkUpdates);
    connect(&updateTimer, &QTimer::timeout, this, &Wardlet::checkUpdatesQuiet);
    connectProfileSelector();
    connect(ui.cbUseHttps, &QAbstractButton::toggled, this, &Wardlet::useHttpsClicked);
    connect(ui.actionSaveProfile, &QAction::triggered, this, &Wardlet::profileSave);
    connect(ui.actionSetDefaultSettings, &QAction::triggered, this, &Wardlet::profileSetDefault);
    connect(ui.actionNewProfile, &QAction::triggered, this, &Wardlet::profileNew);
    connect(ui.actionDeleteProfile, &QAction::triggered, this, &Wardlet::profileDelete);
    connect(ui.actionRenameProfile, &QAction::triggered, this, &Wardlet::profileRename);
    connectModifySignals(ui.tabServersConfig);
    for (ServerSession *session : std::as_const(sessions))
        connectSession(session);
}

void Wardlet::connectSession(ServerSession *session)
{
    connect(session, &ServerSession::newDataAvailable, this, &Wardlet::newStatusData);
    connect(session, &ServerSession::sendInformation, this, &Wardlet::reciveInfoMessage);
}

// The selector reports the profile by its text, as the index changes.
void Wardlet::connectProfileSelector()
{
    connect(ui.cboxProfileName, &QComboBox::currentIndexChanged, this,
            [this](int index) { serverProfileChanged(ui.cboxProfileName->itemText(index)); });
}

void Wardlet::disconnectProfileSelector()
{
    disconnect(ui.cboxProfileName, &QComboBox::currentIndexChanged, this, nullptr);
}
