/*
 * Plays WAV files with one cached QSoundEffect per path: play() checks the RIFF/WAVE header first
 * and emits skipped for anything else, otherwise restarts that path's effect when an audio output
 * exists and emits played either way.
 */
#include "soundplayer.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(QObject *parent)
    : QObject(parent)
{
}

bool SoundPlayer::isWaveFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(12);
    // All 12 bytes must be read, with "RIFF" at 0 and "WAVE" at 8.
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

void SoundPlayer::play(const QString &path)
{
    if (!isWaveFile(path)) {
        Q_EMIT skipped(path);
        return;
    }
    lastPlayedPath = path;
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        QSoundEffect *effect = effectFor(path);
        effect->stop();
        effect->play();
    }
    Q_EMIT played(path);
}

QSoundEffect *SoundPlayer::effectFor(const QString &path)
{
    // A new path inserts a null entry here, which the next lines fill in place.
    QSoundEffect *&effect = effects[path];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    return effect;
}
