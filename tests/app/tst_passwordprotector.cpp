#include "passwordprotector.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Passwords are compared with QVERIFY2, never QCOMPARE, so that a failure does
// not print them.
class TestPasswordProtector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void roundTrip_data();
    void roundTrip();
    void emptyStaysEmpty();
    void keyFileIsPrivateAndKept();
    void looseKeyFileIsTightened();
    void notDecryptableIsPlain_data();
    void notDecryptableIsPlain();
    void wrongKeyIsPlain();
    void unusableKeyLocationStoresNothing();
    void brokenKeyFileIsReplaced();

private:
    QString keyPath() const { return dir->filePath(QStringLiteral("conf/Taluvex/Wardlet.key")); }
    std::unique_ptr<QTemporaryDir> dir;
};

void TestPasswordProtector::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestPasswordProtector::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ascii") << QStringLiteral("s3cret-Pass");
    QTest::newRow("unicode") << QStringLiteral("пароль✓ and spaces");
    QTest::newRow("one char") << QStringLiteral("x");
    QTest::newRow("long") << QString(500, QLatin1Char('q'));
    QTest::newRow("looks like the prefix") << QStringLiteral("wardlet-protected:1:abc");
}

void TestPasswordProtector::roundTrip()
{
    QFETCH(QString, password);
    PasswordProtector protector(keyPath());
    const QString stored = protector.protect(password);
    QVERIFY(PasswordProtector::looksProtected(stored));
    // Short texts can turn up in base64 by chance; the prefix row holds the prefix.
    const bool checkable = password.size() >= 6 && !password.startsWith(QStringLiteral("wardlet"));
    QVERIFY2(!checkable || !stored.contains(password), "the stored form holds the clear text");
    QVERIFY2(protector.unprotect(stored) == password, "decrypted text differs");
    QVERIFY2(PasswordProtector(keyPath()).unprotect(stored) == password, "a new instance cannot decrypt");
    QVERIFY2(protector.protect(password) != stored, "two encryptions give the same text");
}

void TestPasswordProtector::emptyStaysEmpty()
{
    PasswordProtector protector(keyPath());
    QVERIFY(protector.protect(QString()).isEmpty());
    QVERIFY(protector.unprotect(QString()).isEmpty());
    QVERIFY2(!QFile::exists(keyPath()), "an empty password needs no key");
}

void TestPasswordProtector::keyFileIsPrivateAndKept()
{
    PasswordProtector protector(keyPath());
    const QString stored = protector.protect(QStringLiteral("pw-1"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(keyPath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(st.st_size, 32);

    QFile key(keyPath());
    QVERIFY(key.open(QIODevice::ReadOnly));
    const QByteArray before = key.readAll();
    key.close();
    protector.protect(QStringLiteral("pw-2"));
    QVERIFY(key.open(QIODevice::ReadOnly));
    QVERIFY2(key.readAll() == before, "the key changed");
    QCOMPARE(QDir(QFileInfo(keyPath()).absolutePath()).entryList(QDir::Files).size(), 1);
}

void TestPasswordProtector::looseKeyFileIsTightened()
{
    PasswordProtector protector(keyPath());
    const QString stored = protector.protect(QStringLiteral("pw"));
    QVERIFY(::chmod(QFile::encodeName(keyPath()).constData(), 0644) == 0);
    QVERIFY2(protector.unprotect(stored) == QStringLiteral("pw"), "decrypted text differs");
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(keyPath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
}

void TestPasswordProtector::notDecryptableIsPlain_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("legacy plain") << QStringLiteral("plain-old");
    QTest::newRow("prefix, bad base64") << QStringLiteral("wardlet-protected:1:***");
    QTest::newRow("prefix, too short") << QStringLiteral("wardlet-protected:1:AAAA");
    QTest::newRow("prefix, nothing") << QStringLiteral("wardlet-protected:1:");
    QTest::newRow("prefix, random bytes")
        << QStringLiteral("wardlet-protected:1:") + QString::fromLatin1(QByteArray(80, 'A').toBase64());
    QTest::newRow("other version") << QStringLiteral("wardlet-protected:2:AAAA");
}

void TestPasswordProtector::notDecryptableIsPlain()
{
    QFETCH(QString, stored);
    PasswordProtector protector(keyPath());
    protector.protect(QStringLiteral("make a key"));
    QVERIFY2(protector.unprotect(stored) == stored, "a value that does not decrypt must read as it stands");
}

void TestPasswordProtector::wrongKeyIsPlain()
{
    const QString stored = PasswordProtector(keyPath()).protect(QStringLiteral("pw"));
    const PasswordProtector other(dir->filePath(QStringLiteral("other.key")));
    QVERIFY2(other.unprotect(stored) == stored, "no key: the value reads as it stands");
    other.protect(QStringLiteral("make the other key"));
    QVERIFY2(other.unprotect(stored) == stored, "another key: the value reads as it stands");

    // Flipping one byte of the ciphertext fails the authentication.
    QString tampered = stored;
    tampered[tampered.size() - 3] = tampered.at(tampered.size() - 3) == QLatin1Char('A') ? u'B' : u'A';
    QVERIFY2(PasswordProtector(keyPath()).unprotect(tampered) == tampered, "tampered value decrypted");
}

void TestPasswordProtector::unusableKeyLocationStoresNothing()
{
    // A regular file where the key's folder should be (tests run as root, so
    // permission bits cannot block a folder).
    QFile blocker(dir->filePath(QStringLiteral("conf")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PasswordProtector protector(keyPath());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No usable key")));
    QVERIFY(protector.protect(QStringLiteral("pw")).isEmpty());
}

void TestPasswordProtector::brokenKeyFileIsReplaced()
{
    QVERIFY(QDir().mkpath(QFileInfo(keyPath()).absolutePath()));
    QFile key(keyPath());
    QVERIFY(key.open(QIODevice::WriteOnly));
    key.write("short");
    key.close();
    PasswordProtector protector(keyPath());
    const QString stored = protector.protect(QStringLiteral("pw"));
    QVERIFY(PasswordProtector::looksProtected(stored));
    QVERIFY2(protector.unprotect(stored) == QStringLiteral("pw"), "decrypted text differs");
    QCOMPARE(QFileInfo(keyPath()).size(), 32);
}

QTEST_GUILESS_MAIN(TestPasswordProtector)
#include "tst_passwordprotector.moc"
