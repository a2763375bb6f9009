#ifndef URLOPENER_H
#define URLOPENER_H

#include <QString>

// Hands web addresses to the desktop's URL handler. Addresses often come from a
// monitored server's page, so only plain web links are ever passed on: never a
// file, a script or another program's scheme.
class UrlOpener
{
public:
    static bool isWebLink(const QString &address);
    // Opens the address when it is a web link; returns whether it was handed on.
    static bool openWebLink(const QString &address);
};

#endif // URLOPENER_H
