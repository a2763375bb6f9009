#ifndef SOUNDPLAYER_H
#define SOUNDPLAYER_H

#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;

// Plays WAV files by path without waiting for them. Files that are missing or
// not RIFF/WAVE are skipped: Qt 6.4 hangs when a QSoundEffect that was given
// anything else is destroyed, and any file may be named HostUp.wav. Without an
// audio output nothing is played, silently.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit SoundPlayer(QObject *parent = nullptr);

    void play(const QString &path);

    // The last file accepted for playing, for tests and diagnostics.
    QString lastPlayed() const { return lastPlayedPath; }

    static bool isWaveFile(const QString &path);

Q_SIGNALS:
    void played(const QString &path);
    void skipped(const QString &path);

private:
    QSoundEffect *effectFor(const QString &path);

    // One effect per file, kept for the run: each is loaded once and never
    // destroyed while it may still be loading.
    QHash<QString, QSoundEffect *> effects;
    QString lastPlayedPath;
};

#endif // SOUNDPLAYER_H
