// The objects menus of the tray icon.
#include "objectsmenu.h"
#include "urlopener.h"
#include "wardlet.h"

#include <QCursor>

// Builds the tray's objects menu. For each session whose profile is enabled, it adds a block of
// down hosts, of problem services, or both, each block headed by a link to the server's status
// page. It then opens the menu near the cursor. The chosen item's address is opened as a web link,
// or the configuration window opens when the item has no address.
void Wardlet::showObjectsMenu(int kind)
{
    ObjectsMenu menu;
    // Any other kind leaves the menu empty, so only the configuration item is shown.
    if (kind == AllObjects || kind == HostsOnly || kind == ServicesOnly) {
        for (const ServerSession *session : std::as_const(sessions)) {
            if (!session->settings.ProfileEnabled)
                continue;
            if (kind != ServicesOnly)
                addObjectsBlock(menu, *session, HostsOnly);
            if (kind != HostsOnly)
                addObjectsBlock(menu, *session, ServicesOnly);
        }
    }
    if (menu.isEmpty())
        menu.addItem(tr("No active profiles found. Click here to open configuration."), QString(), false);

    const QPoint cursor = QCursor::pos();
    const QSize hint = menu.sizeHint();
    const QSize screen = screenSize();
    int x = cursor.x();
    int y = cursor.y();
    // The menu flips to the cursor's left or above when it would pass the screen edge, and the
    // clamps below keep it on screen. For example, cursor x 1800, menu width 300 and screen width
    // 1920 give x 1500.
    if (x + hint.width() > screen.width())
        x -= hint.width();
    if (y + hint.height() > screen.height())
        y -= hint.height();
    x = qMax(0, x);
    y = qMax(0, y);

    activateWindow();
    connect(&menu, &QMenu::triggered, this, &Wardlet::hostsSrvcsMenuHandler);
    menu.exec(QPoint(x, y));
}

void Wardlet::addObjectsBlock(ObjectsMenu &menu, const ServerSession &session, int kind)
{
    const ProfileSettings &profile = session.settings;
    const bool hosts = kind == HostsOnly;
    menu.addSeparator();
    menu.addItem((hosts ? tr("Down hosts: ") : tr("Problem services: ")) + profile.ProfileName,
                 statusPageUrl(profile, kind), false);
    menu.addSeparator();

    // Disabled monitoring of this kind, or a session in error, gets one placeholder item instead
    // of object entries.
    if (!(hosts ? profile.EnableHostsMonitoring : profile.EnableSrvcsMonitoring)) {
        menu.addItem(tr("      < monitoring disabled >"), QString(), true);
        return;
    }
    if (session.inErrorState) {
        menu.addItem(tr("   < monitoring is impossible >"), QString(), true);
        return;
    }
    const QList<NagiosObjectInfo> objects = hosts ? session.downHosts() : session.problemServices();
    for (const NagiosObjectInfo &info : objects)
        menu.addItem(info.name, info.link, false);
    if (objects.isEmpty())
        menu.addItem(tr("      < empty >"), QString(), true);
}

QString Wardlet::statusPageUrl(const ProfileSettings &profile, int kind)
{
    QString url = profile.UseHTTPS ? QStringLiteral("https://") : QStringLiteral("http://");
    url += profile.ServerAddress;
    const QString defaultPort = profile.UseHTTPS ? QStringLiteral("443") : QStringLiteral("80");
    if (profile.ServerPort != defaultPort)
        url += QLatin1Char(':') + profile.ServerPort;
    url += profile.UserDefNagiosExecDir;
    url += kind == HostsOnly ? profile.UserDefHostsRequest : profile.UserDefServicesRequest;
    return url;
}

void Wardlet::hostsSrvcsMenuHandler(QAction *action)
{
    const QString address = action->data().toString();
    // Items added without an address, such as the no-active-profiles entry, open the configuration
    // window instead.
    if (address.isEmpty())
        showAndReadConfig(QStringLiteral(""));
    else
        UrlOpener::openWebLink(address);
}
