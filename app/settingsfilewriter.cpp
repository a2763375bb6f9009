#include "settingsfilewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>

namespace {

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

// A name beside the file that nothing has used yet, so no cached contents
// stand for it.
QString freshName(const QString &pattern)
{
    QTemporaryFile file(pattern);
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The replacement takes the file's permissions, and a time after the file's:
// QSettings takes a file of the same size and time for the one it cached.
void matchFile(const QString &replacement, const QFileInfo &file)
{
    if (!file.exists())
        return;
    QFile::setPermissions(replacement, file.permissions());
    const QDateTime before = file.lastModified();
    if (QFileInfo(replacement).lastModified() > before)
        return;
    QFile touched(replacement);
    if (touched.open(QIODevice::ReadOnly))
        touched.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
}

} // namespace

bool SettingsFileWriter::write(const QString &fileName, const Change &change)
{
    QSettings current(fileName, QSettings::IniFormat);
    // A file that does not parse shows in the status only once read and synced.
    const QStringList keys = current.allKeys();
    current.sync();
    if (current.status() != QSettings::NoError || !current.isWritable())
        return false;

    const QString staged = freshName(fileName + QStringLiteral(".new-XXXXXX"));
    const QString check = freshName(fileName + QStringLiteral(".check-XXXXXX"));
    const auto removeLeftovers = qScopeGuard([&] {
        QFile::remove(staged);
        QFile::remove(check);
    });
    if (staged.isEmpty() || check.isEmpty())
        return false;

    QMap<QString, QStringList> meant;
    {
        QSettings next(staged, QSettings::IniFormat);
        for (const QString &key : keys)
            next.setValue(key, current.value(key));
        if (!change(next))
            return true;
        next.sync();
        if (next.status() != QSettings::NoError)
            return false;
        meant = contents(next);
    }
    if (!renameOver(staged, check))
        return false;
    QSettings written(check, QSettings::IniFormat);
    if (contents(written) != meant || written.status() != QSettings::NoError)
        return false;
    matchFile(check, QFileInfo(fileName));
    return renameOver(check, fileName);
}

bool SettingsFileWriter::copy(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    QSaveFile target(to);
    const bool saved
        = target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() && target.commit();
    if (saved && fileBytes(to) == bytes)
        return true;
    QFile::remove(to);
    return false;
}
