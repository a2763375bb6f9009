/*
 * Checks SoundPlayer against fixtures in a temporary folder: one real wave copied from the
 * resources, four files named .wav that are not valid sounds, and one path that is never created.
 * Each data row checks that isWaveFile agrees with what play does: it emits played or skipped
 * before returning and records lastPlayed only for a real sound. initTestCase must run first,
 * because every row reads the files it writes.
 */
#include "soundplayer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Sounds are played only from real WAV files, and playing never waits.
class TestSoundPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void files_data();
    void files();
    void playsAgain();

private:
    QString write(const QString &name, const QByteArray &data);
    QTemporaryDir dir;
};

// Returns an empty string if the file cannot be opened; the fixture setup ignores the result.
QString TestSoundPlayer::write(const QString &name, const QByteArray &data)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(data);
    return file.fileName();
}

void TestSoundPlayer::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(QStringLiteral(":/sounds/HostUp.wav"), dir.filePath(QStringLiteral("HostUp.wav"))));
    write(QStringLiteral("text.wav"), "this is not a sound at all");
    write(QStringLiteral("short.wav"), "RIFF");
    // The explicit length of 16 keeps the embedded NUL bytes, which the plain char-pointer
    // constructor would stop at.
    write(QStringLiteral("avi.wav"), QByteArray("RIFF\x10\0\0\0AVI LIST", 16));
    write(QStringLiteral("empty.wav"), QByteArray());
}

void TestSoundPlayer::files_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plays");
    QTest::newRow("wave") << "HostUp.wav" << true;
    QTest::newRow("text named .wav") << "text.wav" << false;
    QTest::newRow("truncated header") << "short.wav" << false;
    QTest::newRow("other RIFF") << "avi.wav" << false;
    QTest::newRow("empty") << "empty.wav" << false;
    // No fixture writes this name, so the path does not exist.
    QTest::newRow("missing") << "missing.wav" << false;
}

void TestSoundPlayer::files()
{
    QFETCH(QString, name);
    QFETCH(bool, plays);
    const QString path = dir.filePath(name);
    QCOMPARE(SoundPlayer::isWaveFile(path), plays);

    // Destroying the player at the end of the row must not hang either.
    SoundPlayer player;
    QSignalSpy played(&player, &SoundPlayer::played);
    QSignalSpy skipped(&player, &SoundPlayer::skipped);
    player.play(path);
    QCOMPARE(played.count(), plays ? 1 : 0);
    QCOMPARE(skipped.count(), plays ? 0 : 1);
    QCOMPARE(player.lastPlayed(), plays ? path : QString());
}

void TestSoundPlayer::playsAgain()
{
    SoundPlayer player;
    QSignalSpy played(&player, &SoundPlayer::played);
    const QString good = dir.filePath(QStringLiteral("HostUp.wav"));
    player.play(good);
    // The skipped file between two good ones must not clear lastPlayed, and it must not add to
    // played.
    player.play(dir.filePath(QStringLiteral("text.wav")));
    player.play(good);
    QCOMPARE(played.count(), 2);
    QCOMPARE(player.lastPlayed(), good);
    QTest::qWait(50); // let any loading run inside the event loop
}

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
