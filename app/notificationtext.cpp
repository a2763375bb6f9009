/*
 * Decides whether a balloon text must be HTML-escaped before Qt shows it. The one-argument plain
 * asks serverReadsMarkup and escapes only when the desktop's notification server announces that it
 * reads markup.
 */
#include "notificationtext.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QGuiApplication>

QString NotificationText::plain(const QString &text)
{
    return plain(text, serverReadsMarkup());
}

QString NotificationText::plain(const QString &text, bool readsMarkup)
{
    // Without markup support the text goes through unchanged, since escaping would show the
    // entities literally.
    return readsMarkup ? escaped(text) : text;
}

QString NotificationText::escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Asked once per run: the same checks Qt makes before it sends balloons over
// D-Bus, then the server's own capabilities.
bool NotificationText::serverReadsMarkup()
{
    // The lambda runs on the first call only and its answer is kept for the rest of the process,
    // so a notification server started later is not noticed.
    static const bool readsMarkup = [] {
        const QString platform = QGuiApplication::platformName();
        // Other platforms answer false at once.
        if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
            return false;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface())
            return false;
        const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
        if (!bus.interface()->isServiceRegistered(watcher))
            return false;
        QDBusInterface watcherObject(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
        // Without a registered host no balloon goes through D-Bus, so nothing is escaped.
        if (!watcherObject.property("IsStatusNotifierHostRegistered").toBool())
            return false;
        QDBusInterface notifications(QStringLiteral("org.freedesktop.Notifications"),
                                     QStringLiteral("/org/freedesktop/Notifications"),
                                     QStringLiteral("org.freedesktop.Notifications"), bus);
        const QDBusReply<QStringList> capabilities = notifications.call(QStringLiteral("GetCapabilities"));
        // A failed or invalid call counts as no markup.
        return capabilities.isValid() && capabilities.value().contains(QLatin1String("body-markup"));
    }();
    return readsMarkup;
}
