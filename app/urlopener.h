#ifndef URLOPENER_H
#define URLOPENER_H

#include <QCoreApplication>
#include <QString>

class QWidget;

// Hands web addresses to the desktop's URL handler. Addresses often come from a
// monitored server's page, so only plain web links are ever passed on: never a
// file, a script or another program's scheme.
class UrlOpener
{
    Q_DECLARE_TR_FUNCTIONS(UrlOpener)

public:
    static bool isWebLink(const QString &address);
    // Opens the address when it is a web link; returns whether it was handed
    // on. When the desktop cannot open it, the user is told so, in a box kept
    // above `from`, the window the link was chosen in (if any).
    static bool openWebLink(const QString &address, QWidget *from = nullptr);

private:
    static void reportUnopened(const QString &address, QWidget *from);
};

#endif // URLOPENER_H
