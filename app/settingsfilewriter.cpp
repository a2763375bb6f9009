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

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Another writer holds the lock only while it writes; one that died leaves a
// lock QLockFile sees as stale at once.
constexpr int LockWaitMs = 10000;
// As many links as the system follows before it gives up on a name.
constexpr int MaxLinkHops = 40;

using Locks = std::vector<std::unique_ptr<QLockFile>>;

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// A name as the system gave it; null when its text would stand for another
// name (bytes that are not UTF-8 do not survive the way back).
QString exactName(const QByteArray &bytes)
{
    const QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) == bytes)
        return name;
    errno = EILSEQ;
    return QString();
}

// The path with every link resolved by the system; null when it cannot be,
// with errno telling why.
QString realPath(const QString &path)
{
    char *resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return QString();
    const QString real = exactName(resolved);
    const int error = errno;
    std::free(resolved);
    errno = error;
    return real;
}

// A folder as the system finds it, every link in it (a folder that is a
// link included) resolved. Folders not made yet are taken as named, below
// the nearest one that is there. Null when the system would not get there.
QString realFolder(const QString &folder)
{
    QString there = folder;
    QString below;
    for (;;) {
        const QString real = realPath(there);
        const int error = errno;
        if (!real.isNull())
            return below.isEmpty() ? real : joined(real, below);
        const qsizetype slash = there.lastIndexOf(QLatin1Char('/'));
        const QString part = there.mid(slash + 1);
        if (error != ENOENT || slash <= 0 || part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();
        below = below.isEmpty() ? part : part + QLatin1Char('/') + below;
        there.truncate(slash);
    }
}

// The text of a link, as stored; empty for a name that is no link or is not
// there yet. False when the system cannot tell.
bool readLink(const QString &name, QString *text)
{
    QByteArray bytes(PATH_MAX, Qt::Uninitialized);
    const ssize_t length
        = ::readlink(QFile::encodeName(name).constData(), bytes.data(), size_t(bytes.size()));
    if (length < 0) {
        const int error = errno;
        text->clear();
        return error == EINVAL || error == ENOENT;
    }
    *text = exactName(bytes.left(length));
    return !text->isNull() && length < bytes.size();
}

bool sameFile(const QString &one, const struct stat &other)
{
    struct stat info;
    return ::stat(QFile::encodeName(one).constData(), &info) == 0 && info.st_dev == other.st_dev
        && info.st_ino == other.st_ino;
}

// The system opens the name at the target: the same file when there is one,
// no file at either when there is none. Anything else (more links on the way
// than it follows, a folder it cannot search) and it would not get there.
bool openedAtTarget(const QString &fileName, const QString &target)
{
    struct stat opened;
    if (::stat(QFile::encodeName(fileName).constData(), &opened) == 0)
        return sameFile(target, opened);
    if (errno != ENOENT)
        return false;
    struct stat there;
    return ::lstat(QFile::encodeName(target).constData(), &there) != 0 && errno == ENOENT;
}

// The lock QSettings takes while it writes a file: its name's, as opened
// (another instance or a plain QSettings open the same name), and that of the
// file a link points to, for a QSettings opened on that file. Through a linked
// folder the two names are one lock file, taken once: QLockFile would wait
// out a lock its own process holds.
bool takeLocks(const QString &fileName, const QString &target, Locks &locks)
{
    const QFileInfo opened(QFileInfo(fileName).absoluteFilePath());
    const QString openedFolder = realFolder(opened.absolutePath());
    if (openedFolder.isEmpty())
        return false;
    QStringList names { joined(openedFolder, opened.fileName()) + QStringLiteral(".lock") };
    if (target + QStringLiteral(".lock") != names.constFirst())
        names.append(target + QStringLiteral(".lock"));
    for (const QString &name : std::as_const(names)) {
        auto lock = std::make_unique<QLockFile>(name);
        if (!lock->tryLock(LockWaitMs))
            return false;
        locks.push_back(std::move(lock));
    }
    return true;
}

// The names of one write's copies: hidden and marked as this program's, so
// that no file of the user's is ever taken for one.
QString temporaryPattern(const QString &target, const char *kind)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".wardlet-")
        + QLatin1String(kind) + QStringLiteral("-XXXXXX");
}

// What a write that was cut short (a crash, a kill) left beside the file:
// the copies it worked on, and the lock and temporary file QSettings made
// for each. Called with the file's lock held, so no live writer's files go.
void removeLeftovers(const QString &target)
{
    const QFileInfo info(target);
    const QString random = QStringLiteral("[A-Za-z0-9]{6}");
    const QRegularExpression own(QStringLiteral("^\\.") + QRegularExpression::escape(info.fileName())
        + QStringLiteral("\\.wardlet-(new|check)-") + random + QStringLiteral("(\\.lock|\\.") + random
        + QStringLiteral(")?$"));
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

// QSettings' own name of a key: "a//b/" and "a/b" are one key to it.
QString plainKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// A hand-edited line that QSettings lists under a key it cannot read back
// (a stray slash or backslash in the name), or under another spelling of a
// key that is there, would be written under another name, or as a line that
// no longer parses: such lines go, and every key keeps the value QSettings
// reads for it.
void dropStrayKeys(QSettings &settings)
{
    QVariantMap readable;
    bool stray = false;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        const QString plain = plainKey(key);
        if (!plain.isEmpty() && settings.contains(plain))
            readable.insert(plain, settings.value(plain));
        stray = stray || plain != key || !settings.contains(key);
    }
    if (!stray)
        return;
    settings.clear();
    for (auto it = readable.cbegin(); it != readable.cend(); ++it)
        settings.setValue(it.key(), it.value());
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
        if (step > 0
            && (!touched.open(QIODevice::ReadOnly)
                || !touched.setFileTime(before.addMSecs(step), QFileDevice::FileModificationTime)))
            return false;
        touched.close();
        if (QFileInfo(replacement).lastModified() > before)
            return true;
    }
    return false;
}

// The replacement takes the file's place. Done only when the name the file
// is opened by now reads the replacement: a link followed wrongly would
// else report a change nobody will read.
bool replace(const QString &replacement, const QString &target, const QString &fileName)
{
    struct stat written;
    return ::stat(QFile::encodeName(replacement).constData(), &written) == 0
        && renameOver(replacement, target) && sameFile(fileName, written);
}

} // namespace

bool SettingsFileWriter::write(const QString &fileName, const Change &change)
{
    const QString target = targetOf(fileName);
    if (target.isEmpty())
        return false;
    const QFileInfo before(target);
    Locks locks;
    if (!QDir().mkpath(before.absolutePath()) || !lockForWriting(fileName, target, locks))
        return false;
    QByteArray original;
    if (before.exists() && (!before.isWritable() || !readFile(target, &original)))
        return false;

    TemporaryNames names;
    const QString staged = names.fresh(temporaryPattern(target, "new"));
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
        dropStrayKeys(next);
        if (!change(next))
            return true;
        next.sync();
        if (next.status() != QSettings::NoError)
            return false;
        meant = contents(next);
    }
    const QString check = names.fresh(temporaryPattern(target, "check"));
    if (check.isEmpty() || !renameOver(staged, check))
        return false;
    QSettings written(check, QSettings::IniFormat);
    if (contents(written) != meant || written.status() != QSettings::NoError)
        return false;
    return matchFile(check, before) && replace(check, target, fileName);
}

bool SettingsFileWriter::copy(const QString &from, const QString &to)
{
    const QString target = targetOf(from);
    Locks locks;
    if (target.isEmpty() || !lockForWriting(from, target, locks))
        return false;
    QByteArray bytes;
    if (!readFile(target, &bytes))
        return false;
    TemporaryNames names;
    const QString copy = names.fresh(temporaryPattern(target, "new"));
    QByteArray copied;
    return !copy.isEmpty() && QFile::setPermissions(copy, QFileInfo(target).permissions())
        && writeFile(copy, bytes) && readFile(copy, &copied) && copied == bytes && QFile::rename(copy, to);
}

QString SettingsFileWriter::targetOf(const QString &fileName)
{
    const QString opened
        = QFileInfo(fileName).isAbsolute() ? fileName : QDir::currentPath() + QLatin1Char('/') + fileName;
    QString name = opened;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        const QString last = name.mid(slash + 1);
        const QString folder = realFolder(name.left(qMax<qsizetype>(slash, 1)));
        if (folder.isEmpty() || last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
            return QString();
        name = joined(folder, last);
        QString text;
        if (!readLink(name, &text))
            return QString();
        if (text.isEmpty())
            return openedAtTarget(opened, name) ? name : QString();
        // As the system does: a relative link from the folder it really is in.
        name = text.startsWith(QLatin1Char('/')) ? text : joined(folder, text);
    }
    return QString();
}
