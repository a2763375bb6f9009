/*
 * Prepares the per-user data folder and fills it from the embedded resources. defaultPath names
 * the folder, prepare turns that name into an existing folder or the temporary one, and
 * copyMissingSounds puts the default sounds there. The translators are then loaded from that
 * folder first and from the resources after. The functions keep no state, so the caller holds the
 * translators and the folder between calls.
 */
#include "datadirectory.h"

#include "wardletconstants.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTranslator>

namespace {
const QString EmbeddedSounds = QStringLiteral(":/sounds/");
const QString EmbeddedTranslations = QStringLiteral(":/translators/");
} // namespace

QString DataDirectory::defaultPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no writable data location the path is empty, and prepare maps an empty path to the
    // temporary folder.
    if (base.isEmpty())
        return QString();
    // With a base of /home/u/.local/share the result is that base, then the organisation folder,
    // then the application folder, joined by slashes.
    return base + QLatin1Char('/') + OrganizationName + QLatin1Char('/') + ApplicationName;
}

QDir DataDirectory::prepare(const QString &path)
{
    QDir dir(path);
    // An empty path is caught first because QDir would read it as the current folder; an existing
    // folder is returned as it is.
    if (path.isEmpty() || (!dir.exists() && !dir.mkpath(dir.absolutePath())))
        return QDir(QDir::tempPath());
    return dir;
}

void DataDirectory::copyMissingSounds(const QDir &dir)
{
    for (const QString &name : { HostDownSound, HostUpSound, TroubleSound }) {
        const QString target = dir.filePath(name);
        // A file already there, even one the user replaced, is left alone; a copy that fails is
        // skipped without notice.
        if (QFile::exists(target))
            continue;
        if (QFile::copy(EmbeddedSounds + name, target)) {
            // Resource files are read-only; the user's copy should not be.
            QFile::setPermissions(target,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                    | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
    }
}

bool DataDirectory::useUtf8Codec()
{
    QTextCodec *codec = QTextCodec::codecForName("UTF-8");
    if (!codec)
        return false;
    // Qt 6 always reads source texts and C strings as UTF-8; only the locale
    // codec is still settable.
    QTextCodec::setCodecForLocale(codec);
    return true;
}

bool DataDirectory::loadTranslator(
    QTranslator &translator, const QDir &dir, const QString &prefix, const QString &localeName)
{
    // The embedded translation is tried only when no file in dir loads.
    return translator.load(dir.path() + QLatin1Char('/') + prefix + localeName)
        || translator.load(EmbeddedTranslations + prefix + localeName);
}

void DataDirectory::applyTranslators(bool enable, QTranslator &appTranslator, QTranslator &qtTranslator,
    const QDir &dir, const QString &localeName)
{
    // Removing first also keeps a repeated enable from installing twice.
    if (!appTranslator.isEmpty())
        QCoreApplication::removeTranslator(&appTranslator);
    if (!qtTranslator.isEmpty())
        QCoreApplication::removeTranslator(&qtTranslator);
    if (!enable)
        return;
    loadTranslator(appTranslator, dir, AppTranslationPrefix, localeName);
    loadTranslator(qtTranslator, dir, QtTranslationPrefix, localeName);
    if (!appTranslator.isEmpty())
        QCoreApplication::installTranslator(&appTranslator);
    if (!qtTranslator.isEmpty())
        QCoreApplication::installTranslator(&qtTranslator);
}
