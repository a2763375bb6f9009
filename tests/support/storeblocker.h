#ifndef STOREBLOCKER_H
#define STOREBLOCKER_H

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Makes every write of a settings file fail while it lives: the file's folder
// is moved aside and a regular file takes its name (tests run as root, so
// permission bits would not stop a write). The folder comes back untouched.
class StoreBlocker
{
public:
    explicit StoreBlocker(const QString &storeFile)
        : folder(QFileInfo(storeFile).absolutePath())
        , aside(folder + QStringLiteral(".aside"))
    {
        QFile blocker(folder);
        blocked = QDir().rename(folder, aside) && blocker.open(QIODevice::WriteOnly);
    }
    ~StoreBlocker()
    {
        QFile::remove(folder);
        QDir().rename(aside, folder);
    }
    StoreBlocker(const StoreBlocker &) = delete;
    StoreBlocker &operator=(const StoreBlocker &) = delete;

    bool isBlocked() const { return blocked; }

    // What the program tells when the store refuses a write.
    static QString refusedText(const QString &storeFile)
    {
        return QStringLiteral("The settings file %1 cannot be written. The change was not saved.")
            .arg(storeFile);
    }

private:
    QString folder;
    QString aside;
    bool blocked = false;
};

#endif // STOREBLOCKER_H
