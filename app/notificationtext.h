#ifndef NOTIFICATIONTEXT_H
#define NOTIFICATIONTEXT_H

#include <QString>

// Keeps balloon texts plain. Under a StatusNotifierItem host Qt hands balloons
// to the desktop's notification server, and a server that announces
// "body-markup" reads the text as markup, links included: names from a status
// page must not turn into markup there.
class NotificationText
{
public:
    // The balloon text as it should be handed to Qt.
    static QString plain(const QString &text);
    // The same for a server that does, or does not, read markup.
    static QString plain(const QString &text, bool readsMarkup);
    // The text for a server that reads markup: every markup character escaped.
    static QString escaped(const QString &text);

private:
    static bool serverReadsMarkup();
};

#endif // NOTIFICATIONTEXT_H
