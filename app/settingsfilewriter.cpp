#include "settingsfilewriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Another writer holds the lock only while it writes; one that died leaves a
// lock QLockFile sees as stale at once.
constexpr int LockWaitMs = 10000;
constexpr int MaxLinkHops = 40;

using Locks = std::vector<std::unique_ptr<QLockFile>>;

// The lock QSettings takes while it writes a file: its name's, as opened
// (another instance or a plain QSettings open the same name), and that of the
// file a link points to, for a QSettings opened on that file.
bool takeLocks(const QString &fileName, const QString &target, Locks &locks)
{
    QStringList names { QFileInfo(fileName).absoluteFilePath() };
    if (target != names.constFirst())
        names.append(target);
    for (const QString &name : std::as_const(names)) {
        auto lock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
        if (!lock->tryLock(LockWaitMs))
            return false;
        locks.push_back(std::move(lock));
    }
    return true;
}

// What a write that was cut short (a crash, a kill) left beside the file:
// the copies it worked on, and the locks and temporary files QSettings made
// for them. Called with the file's lock held, so no live writer's files go.
void removeLeftovers(const QString &target)
{
    const QFileInfo info(target);
    const QRegularExpression own(QLatin1Char('^') + QRegularExpression::escape(info.fileName())
        + QStringLiteral("\\.(new|check)-[A-Za-z0-9]{6}(\\..*)?$"));
    QDir folder(info.absolutePath());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (own.match(name).hasMatch())
            folder.remove(name);
    }
}

// Everything a write or a copy starts with: the file's locks, then the room
// beside it cleared of what cut writes left.
bool lockForWriting(const QString &fileName, const QString &target, Locks &locks)
{
    if (!takeLocks(fileName, target, locks))
        return false;
    removeLeftovers(target);
    return true;
}

// Names made for one write, removed when it ends; a finished write has
// renamed them away.
class TemporaryNames
{
public:
    TemporaryNames() = default;
    TemporaryNames(const TemporaryNames &) = delete;
    TemporaryNames &operator=(const TemporaryNames &) = delete;
    ~TemporaryNames()
    {
        for (const QString &name : std::as_const(names))
            QFile::remove(name);
    }

    // A new, empty, owner-only file beside the file; no cached contents
    // stand for its name. Empty when none can be made.
    QString fresh(const QString &pattern)
    {
        QTemporaryFile file(pattern);
        file.setAutoRemove(false);
        if (!file.open())
            return QString();
        names.append(file.fileName());
        return names.constLast();
    }

private:
    QStringList names;
};

// A value as the file states it. QSettings hands back what it was given until
// it reads the file again, and then texts and lists of texts: an empty list
// reads back as no value, a list of one as its text.
QStringList asWritten(const QVariant &value)
{
    if (!value.isValid())
        return {};
    const int type = value.typeId();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList)
        return value.toStringList();
    return { value.toString() };
}

QMap<QString, QStringList> contents(QSettings &settings)
{
    QMap<QString, QStringList> values;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        values.insert(key, asWritten(settings.value(key)));
    return values;
}

bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool readFile(const QString &fileName, QByteArray *bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Written and on the disk: a rename after it never shows a cut file.
bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
        && ::fsync(file.handle()) == 0;
}

// The replacement takes the file's permissions, and a time after the file's:
// QSettings takes a file of the same size and time for the one it cached. The
// time is read back, as a file system may keep whole seconds only (or two);
// always later, so that no two versions ever share one.
bool matchFile(const QString &replacement, const QFileInfo &file)
{
    if (!file.exists())
        return true;
    QFile::setPermissions(replacement, file.permissions());
    const QDateTime before = file.lastModified();
    QFile touched(replacement);
    for (const int step : { 0, 1, 1000, 2000 }) {
        if (step > 0 && (!touched.open(QIODevice::ReadOnly)
                || !touched.setFileTime(before.addMSecs(step), QFileDevice::FileModificationTime)))
            return false;
        touched.close();
        if (QFileInfo(replacement).lastModified() > before)
            return true;
    }
    return false;
}

} // namespace

bool SettingsFileWriter::write(const QString &fileName, const Change &change)
{
    const QString target = targetOf(fileName);
    const QFileInfo before(target);
    Locks locks;
    if (!QDir().mkpath(before.absolutePath()) || !lockForWriting(fileName, target, locks))
        return false;
    QByteArray original;
    if (before.exists() && (!before.isWritable() || !readFile(target, &original)))
        return false;

    TemporaryNames names;
    const QString staged = names.fresh(target + QStringLiteral(".new-XXXXXX"));
    if (staged.isEmpty() || !writeFile(staged, original))
        return false;
    QMap<QString, QStringList> meant;
    {
        QSettings next(staged, QSettings::IniFormat);
        // A file that does not parse shows in the status only once read and synced.
        next.allKeys();
        next.sync();
        if (next.status() != QSettings::NoError)
            return false;
        if (!change(next))
            return true;
        next.sync();
        if (next.status() != QSettings::NoError)
            return false;
        meant = contents(next);
    }
    const QString check = names.fresh(target + QStringLiteral(".check-XXXXXX"));
    if (check.isEmpty() || !renameOver(staged, check))
        return false;
    QSettings written(check, QSettings::IniFormat);
    if (contents(written) != meant || written.status() != QSettings::NoError)
        return false;
    return matchFile(check, before) && renameOver(check, target);
}

bool SettingsFileWriter::copy(const QString &from, const QString &to)
{
    const QString target = targetOf(from);
    Locks locks;
    if (!lockForWriting(from, target, locks))
        return false;
    QByteArray bytes;
    if (!readFile(target, &bytes))
        return false;
    TemporaryNames names;
    const QString copy = names.fresh(target + QStringLiteral(".new-XXXXXX"));
    QByteArray copied;
    return !copy.isEmpty() && QFile::setPermissions(copy, QFileInfo(target).permissions())
        && writeFile(copy, bytes) && readFile(copy, &copied) && copied == bytes && QFile::rename(copy, to);
}

QString SettingsFileWriter::targetOf(const QString &fileName)
{
    QString name = QFileInfo(fileName).absoluteFilePath();
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        const QFileInfo info(name);
        if (!info.isSymLink())
            break;
        name = info.symLinkTarget();
    }
    return name;
}
