#include "urlopener.h"

#include <QDesktopServices>
#include <QUrl>

bool UrlOpener::isWebLink(const QString &address)
{
    return address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
}

bool UrlOpener::openWebLink(const QString &address)
{
    if (!isWebLink(address))
        return false;
    QDesktopServices::openUrl(QUrl(address));
    return true;
}
