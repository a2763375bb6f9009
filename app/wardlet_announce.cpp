// Announcing changes: balloons or pop-up windows, flashing and sounds.
#include "informationwindow.h"
#include "wardlet.h"
#include "wardletconstants.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>

namespace {
constexpr int FlashTicks = 12;
constexpr int FlashIntervalMs = 400;
constexpr int PopupWidth = 280;
constexpr int PopupHeight = 121;
constexpr int FirstPopupPos = 100;
constexpr int CascadeStep = 15;
// One slice of announcements: short enough that the tray stays responsive,
// and few enough pop-ups that laying out and painting them is short as well.
constexpr int SliceBudgetMs = 20;
constexpr int SliceMaxAnnouncements = 16;
// A window manager frames a new pop-up within a few turns of the event loop;
// tiling waits that long for the first frame, once, and then does without.
constexpr int PopupFrameWaitMs = 20;
constexpr int MaxPopupFrameWaits = 10;

// How much a window manager's frame adds to a shown pop-up; null while no
// pop-up has one yet.
QSize shownPopupFrame()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (const QWidget *widget : widgets) {
        if (!qobject_cast<const InformationWindow *>(widget) || !widget->isVisible())
            continue;
        const QSize frame = widget->frameGeometry().size() - widget->geometry().size();
        if (!frame.isNull())
            return frame;
    }
    return QSize(0, 0);
}
} // namespace

void Wardlet::newStatusData(const QList<NagiosObjectInfo> &infoList)
{
    auto *session = qobject_cast<ServerSession *>(sender());
    if (!session)
        return;
    // A list that finds nothing waiting starts at once; otherwise it waits its turn.
    const bool idle = pendingChanges.empty();
    pendingChanges.push_back({ session->settings, infoList });
    if (idle)
        announcePendingChanges();
}

void Wardlet::announcePendingChanges()
{
    if (popupFrameStillAwaited())
        return;
    QElapsedTimer slice;
    slice.start();
    int announced = 0;
    while (!pendingChanges.empty()) {
        PendingChanges &pending = pendingChanges.front();
        if (pending.message) {
            showWaitingMessage();
            return;
        }
        if (pending.next < pending.records.size()) {
            const QPoint placedAt = popupPos;
            announceStatusChange(pending.profile, pending.records.at(pending.next++));
            ++announced;
            if (!pending.profile.UseTrayMessages && waitForPopupFrame(placedAt))
                return;
        }
        if (pending.next == pending.records.size()) {
            pendingChanges.pop_front();
            updateTrayToolTip();
        }
        if (announced == SliceMaxAnnouncements || slice.hasExpired(SliceBudgetMs)) {
            if (!pendingChanges.empty())
                announceTimer.start(0);
            return;
        }
    }
}

// The message at the head of the queue. Its box, if it has one, runs a nested
// event loop, so the entries behind it are handed to the next turn first. The
// message of a session deleted while it waited is dropped.
void Wardlet::showWaitingMessage()
{
    const SessionMessage message = *pendingChanges.front().message;
    pendingChanges.pop_front();
    if (!pendingChanges.empty())
        announceTimer.start(0);
    if (message.session)
        showSessionMessage(message);
}

void Wardlet::announceStatusChange(const ProfileSettings &profile, const NagiosObjectInfo &info)
{
    const bool recovered = info.state == NagiosObjectInfo::RecoveredState;
    const bool isHost = info.type == NagiosObjectInfo::HostObject;

    if (profile.UseTrayMessages) {
        lastTrayMessageUrl = profile.OpenUrlFromTray ? info.link : QString();
        QString text;
        if (ServerSession::activeSessions > 1)
            text = tr("Profile '") + profile.ProfileName + QStringLiteral("'\n");
        text += tr("Name: ") + info.name + QLatin1Char('\n') + tr("Status: ")
            + InformationWindow::shownStatus(info);
        const QString title = tr("Change status of ") + (isHost ? tr("host") : tr("service"));
        showTrayMessage(title, text, recovered ? QSystemTrayIcon::Information : QSystemTrayIcon::Critical);
    } else {
        auto *window = new InformationWindow(nullptr, info, profile, popupPos);
        calcNextPopupPos();
        connect(this, &Wardlet::closeAllInformWin, window, &QWidget::close);
    }

    if (profile.FlashesInTray)
        startTrayFlashing(recovered);
    if (!profile.DisableSounds)
        playSound(recovered ? HostUpSound : HostDownSound);
}

void Wardlet::startTrayFlashing(bool recovered)
{
    flashTicksLeft = FlashTicks;
    flashTimer.stop();
    flashRecovered = recovered;
    flashIcon = recovered ? &IconHostUp1 : &IconHostDown1;
    trayIcon.setIcon(QIcon(*flashIcon));
    flashTimer.setSingleShot(false);
    flashTimer.start(FlashIntervalMs);
}

void Wardlet::trayFlashed()
{
    --flashTicksLeft;
    if (flashTicksLeft <= 0) {
        flashTimer.stop();
        updateTrayIcon();
        return;
    }
    if (!flashIcon)
        return;
    if (flashRecovered)
        flashIcon = flashIcon == &IconHostUp1 ? &IconHostUp2 : &IconHostUp1;
    else
        flashIcon = flashIcon == &IconHostDown1 ? &IconHostDown2 : &IconHostDown1;
    trayIcon.setIcon(QIcon(*flashIcon));
}

void Wardlet::calcNextPopupPos()
{
    const int width = screenSize().width();
    const int height = screenSize().height();
    int x = popupPos.x();
    int y = popupPos.y();

    if (!avoidOverlappingMessages) {
        x = x + 400 > width ? FirstPopupPos : x + CascadeStep;
        y = y + 220 > height ? FirstPopupPos : y + CascadeStep;
    } else {
        const QSize frame = tilingFrame();
        const int hframe = frame.width();
        const int vframe = frame.height();
        if (x + 2 * PopupWidth <= width) {
            x += PopupWidth + hframe;
        } else {
            x = FirstPopupPos;
            y = y + 2 * PopupHeight > height ? FirstPopupPos : y + PopupHeight + vframe;
        }
    }
    popupPos = QPoint(x, y);
}

// The frame that tiling leaves room for. The main widget has no frame until it
// has been shown, which a normal start never does; a shown pop-up's frame is
// the one that counts.
QSize Wardlet::tilingFrame()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    if (!frame.isNull())
        return frame;
    if (popupFrame.isNull())
        popupFrame = popupFrameProbe ? popupFrameProbe() : shownPopupFrame();
    return popupFrame;
}

// After a pop-up was placed while tiling knew no frame: pauses announcing until
// the window manager has framed it, so its successor can be placed again.
bool Wardlet::waitForPopupFrame(const QPoint &placedAt)
{
    if (!avoidOverlappingMessages || popupFrameWaits >= MaxPopupFrameWaits || !tilingFrame().isNull())
        return false;
    placedWithoutFrame = placedAt;
    announceTimer.start(PopupFrameWaitMs);
    return true;
}

// On resuming after such a pause: true while the frame is still to come.
bool Wardlet::popupFrameStillAwaited()
{
    if (!placedWithoutFrame)
        return false;
    if (tilingFrame().isNull() && ++popupFrameWaits < MaxPopupFrameWaits) {
        announceTimer.start(PopupFrameWaitMs);
        return true;
    }
    popupPos = *placedWithoutFrame;
    placedWithoutFrame.reset();
    calcNextPopupPos();
    return false;
}

void Wardlet::closeAllPopups()
{
    // Pop-ups not yet shown go too; balloons and the lists' tooltips stay.
    for (PendingChanges &pending : pendingChanges) {
        if (!pending.profile.UseTrayMessages)
            pending.next = pending.records.size();
    }
    Q_EMIT closeAllInformWin();
}
