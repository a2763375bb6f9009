/*
 * Lets tests reach a Wardlet's inner state and methods. Each accessor forwards to exactly one
 * member or method of the wrapped widget. References are returned where a test may change the
 * state, and values or const pointers where it only reads. Because the accessor holds a reference,
 * the Wardlet must outlive it. Calls run the widget's own code with nothing added.
 */
#ifndef WARDLETTESTACCESS_H
#define WARDLETTESTACCESS_H

#include "wardlet.h"

// Lets the tray tests reach the main widget's state and private operations,
// so they can observe it without the program showing anything differently.
class WardletTestAccess
{
public:
    // Keeps a reference, not a copy, and takes no ownership.
    explicit WardletTestAccess(Wardlet &w) : w(w) {}

    Ui_WardletClass &ui() { return w.ui; }
    QList<ServerSession *> &sessions() { return w.sessions; }
    QSystemTrayIcon &trayIcon() { return w.trayIcon; }
    QMenu &trayMenu() { return w.trayMenu; }
    QTimer &flashTimer() { return w.flashTimer; }
    QTimer &updateTimer() { return w.updateTimer; }
    QTimer &announceTimer() { return w.announceTimer; }
    QPoint &popupPos() { return w.popupPos; }
    int flashTicksLeft() const { return w.flashTicksLeft; }
    const QString *flashIcon() const { return w.flashIcon; }
    QString &lastTrayMessageUrl() { return w.lastTrayMessageUrl; }
    QString lastBalloonTitle() const { return w.lastTrayMessage.title; }
    QString lastBalloonText() const { return w.lastTrayMessage.text; }
    QSystemTrayIcon::MessageIcon lastBalloonIcon() const { return w.lastTrayMessage.icon; }
    // Resets the remembered balloon to a default-constructed one, so a later read sees only
    // balloons shown after this call.
    void forgetLastBalloon() { w.lastTrayMessage = {}; }
    SoundPlayer &soundPlayer() { return w.soundPlayer; }
    // The raw pointer from the widget's owning pointer; it stays owned by the widget and is null
    // while the widget holds none.
    HttpUpdater *updater() { return w.updater.get(); }
    bool &quietUpdateCheck() { return w.quietUpdateCheck; }
    bool &avoidOverlappingMessages() { return w.avoidOverlappingMessages; }
    bool &disableAutoUpdate() { return w.disableAutoUpdate; }
    int &numMenuOnLmk() { return w.numMenuOnLmk; }
    QDir &dataDir() { return w.dataDir; }
    // Whether lists of changes are still waiting to be announced.
    bool announcing() const { return !w.pendingChanges.empty(); }
    // Replaces how a shown pop-up's frame is measured.
    std::function<QSize()> &popupFrameProbe() { return w.popupFrameProbe; }

    // Calling these directly drives the same code that timers and tray signals would run, without
    // waiting for those events.
    void updateTrayIcon() { w.updateTrayIcon(); }
    void updateTrayToolTip() { w.updateTrayToolTip(); }
    void calcNextPopupPos() { w.calcNextPopupPos(); }
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason) { w.trayIconActivated(reason); }
    void trayMessageClicked() { w.trayMessageClicked(); }
    void trayFlashed() { w.trayFlashed(); }
    void checkUpdates() { w.checkUpdates(); }
    void checkUpdatesQuiet() { w.checkUpdatesQuiet(); }
    void checkUpdateFinished() { w.checkUpdateFinished(); }
    void closeAllPopups() { w.closeAllPopups(); }
    static QString statusPageUrl(const ProfileSettings &profile, int kind)
    {
        return Wardlet::statusPageUrl(profile, kind);
    }

private:
    Wardlet &w;
};

#endif // WARDLETTESTACCESS_H
