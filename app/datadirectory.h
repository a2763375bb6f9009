#ifndef DATADIRECTORY_H
#define DATADIRECTORY_H

#include <QDir>
#include <QString>

class QTranslator;

// The per-user data folder: where the sounds are played from and where
// translation files may override the embedded ones. Stateless helpers, so the
// main widget keeps the state and tests can drive each step on its own.
class DataDirectory
{
public:
    // XDG data home + "/Taluvex/Wardlet".
    static QString defaultPath();

    // The folder at path, created with its parents when missing; the
    // temporary folder itself when it cannot be created.
    static QDir prepare(const QString &path);

    // Puts each default sound into dir unless a file of that name is there.
    static void copyMissingSounds(const QDir &dir);

    // Makes UTF-8 the locale codec; false when the codec is unavailable.
    static bool useUtf8Codec();

    // Loads prefix + localeName from dir, else from the embedded
    // translations, by QTranslator's usual fallback (ru_RU, then ru).
    static bool loadTranslator(
        QTranslator &translator, const QDir &dir, const QString &prefix, const QString &localeName);

    // enable: loads both translators and installs those that found a file;
    // otherwise removes them, keeping what they loaded.
    static void applyTranslators(bool enable, QTranslator &appTranslator, QTranslator &qtTranslator,
        const QDir &dir, const QString &localeName);
};

#endif // DATADIRECTORY_H
