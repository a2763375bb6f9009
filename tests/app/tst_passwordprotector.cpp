/*
 * Checks PasswordProtector, which turns a password into a prefixed stored text using a key file at
 * the path it is given, and reads such text back. init() gives each test a fresh temporary folder,
 * and keyPath() points to a nested path inside it, so every test starts with no key file and the
 * first protect() has to create both the folders and the key. The tests cover round trips, the
 * empty password, the key file's mode, size and stability, stored values with and without the
 * prefix, wrong or damaged keys, and a key location that cannot be used. Problem codes are read
 * through the optional out-parameter of protect() and unprotect().
 */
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
    void storedValues_data();
    void storedValues();
    void wrongKeyReadsNothing();
    void unusableKeyLocationStoresNothing();
    void unusableKeyFileIsKept_data();
    void unusableKeyFileIsKept();

private:
    QString keyPath() const { return dir->filePath(QStringLiteral("conf/Taluvex/Wardlet.key")); }
    std::unique_ptr<QTemporaryDir> dir;
};

// Runs before every test function. Replacing the pointer destroys the previous QTemporaryDir,
// which removes its folder and any key in it, so no key carries over from one test to the next.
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
    // A password that already starts with the protected prefix must still be encrypted and read
    // back whole, not taken for a value that is already stored.
    QTest::newRow("looks like the prefix") << QStringLiteral("wardlet-protected:1:abc");
}

void TestPasswordProtector::roundTrip()
{
    QFETCH(QString, password);
    PasswordProtector protector(keyPath());
    const QString stored = protector.protect(password);
    // looksProtected() only checks that the result has the protected form; the checks below prove
    // that it actually decrypts.
    QVERIFY(PasswordProtector::looksProtected(stored));
    // Short texts can turn up in base64 by chance; the prefix row holds the prefix.
    const bool checkable = password.size() >= 6 && !password.startsWith(QStringLiteral("wardlet"));
    // As an example, the one-character row "x" and the prefix row skip this check, while
    // "s3cret-Pass", with 11 characters, must not appear anywhere in the stored text.
    QVERIFY2(!checkable || !stored.contains(password), "the stored form holds the clear text");
    QVERIFY2(protector.unprotect(stored) == password, "decrypted text differs");
    // A second protector on the same path has to read the key from disk, so nothing needed for
    // decryption may live only in the first instance's memory.
    QVERIFY2(PasswordProtector(keyPath()).unprotect(stored) == password, "a new instance cannot decrypt");
    // Encrypting the same password twice must give different texts, so the output does not depend
    // on the password and key alone.
    QVERIFY2(protector.protect(password) != stored, "two encryptions give the same text");
}

void TestPasswordProtector::emptyStaysEmpty()
{
    PasswordProtector protector(keyPath());
    // Both directions map empty to empty, and neither one touches the key file.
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
    // Only the permission bits are compared. 0600 means read and write for the owner alone.
    QCOMPARE(st.st_mode & 0777, 0600u);
    // The key file holds exactly 32 bytes.
    QCOMPARE(st.st_size, 32);

    QFile key(keyPath());
    QVERIFY(key.open(QIODevice::ReadOnly));
    const QByteArray before = key.readAll();
    key.close();
    // A second protect() must reuse the existing key byte for byte, not replace it.
    protector.protect(QStringLiteral("pw-2"));
    QVERIFY(key.open(QIODevice::ReadOnly));
    QVERIFY2(key.readAll() == before, "the key changed");
    // Exactly one file may remain in the key's folder, so no temporary or backup copy is left
    // beside the key.
    QCOMPARE(QDir(QFileInfo(keyPath()).absolutePath()).entryList(QDir::Files).size(), 1);
}

void TestPasswordProtector::looseKeyFileIsTightened()
{
    PasswordProtector protector(keyPath());
    const QString stored = protector.protect(QStringLiteral("pw"));
    // The mode is loosened to 0644 after the key exists. An unprotect() alone must still decrypt
    // and must bring the mode back to 0600.
    QVERIFY(::chmod(QFile::encodeName(keyPath()).constData(), 0644) == 0);
    QVERIFY2(protector.unprotect(stored) == QStringLiteral("pw"), "decrypted text differs");
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(keyPath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
}

// Values without the version-1 prefix, including one with a version-2 prefix, come back unchanged
// with NoProblem. A version-1 prefix followed by bad base64, a too-short payload, nothing at all,
// or 80 bytes that do not decrypt gives an empty result and ValueUnreadable.
void TestPasswordProtector::storedValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("problem");
    const int none = PasswordProtector::NoProblem;
    const int unreadable = PasswordProtector::ValueUnreadable;
    QTest::newRow("legacy plain") << QStringLiteral("plain-old") << QStringLiteral("plain-old") << none;
    QTest::newRow("other version") << QStringLiteral("wardlet-protected:2:AAAA")
                                   << QStringLiteral("wardlet-protected:2:AAAA") << none;
    // Protected, but nothing to decrypt: never a password.
    QTest::newRow("prefix, bad base64")
        << QStringLiteral("wardlet-protected:1:***") << QString() << unreadable;
    QTest::newRow("prefix, too short")
        << QStringLiteral("wardlet-protected:1:AAAA") << QString() << unreadable;
    QTest::newRow("prefix, nothing") << QStringLiteral("wardlet-protected:1:") << QString() << unreadable;
    QTest::newRow("prefix, random bytes")
        << QStringLiteral("wardlet-protected:1:") + QString::fromLatin1(QByteArray(80, 'A').toBase64())
        << QString() << unreadable;
}

void TestPasswordProtector::storedValues()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QFETCH(int, problem);
    PasswordProtector protector(keyPath());
    // The key is created first, so every failure in these rows comes from the stored value and
    // never from a missing key.
    protector.protect(QStringLiteral("make a key"));
    // found starts at KeyMissing, a code no row expects, so each row proves that unprotect() wrote
    // its own code, NoProblem included.
    PasswordProtector::Problem found = PasswordProtector::KeyMissing;
    QVERIFY2(protector.unprotect(stored, &found) == password,
        "a plain value reads as it stands, a protected one not at all");
    QCOMPARE(int(found), problem);
}

void TestPasswordProtector::wrongKeyReadsNothing()
{
    const QString stored = PasswordProtector(keyPath()).protect(QStringLiteral("pw"));
    const QString otherPath = dir->filePath(QStringLiteral("other.key"));
    const PasswordProtector other(otherPath);
    PasswordProtector::Problem problem = PasswordProtector::NoProblem;
    QVERIFY2(other.unprotect(stored, &problem).isEmpty(),
        "no key: the stored text must not come back as the password");
    // Without a key file, reading reports KeyMissing and returns nothing. The next check shows
    // that reading does not create the file either.
    QCOMPARE(problem, PasswordProtector::KeyMissing);
    QVERIFY2(!QFile::exists(otherPath), "reading never creates a key");
    // protect() on the other path creates its own key. After that, the first value fails as
    // ValueUnreadable rather than KeyMissing.
    other.protect(QStringLiteral("make the other key"), &problem);
    QCOMPARE(problem, PasswordProtector::NoProblem);
    QVERIFY2(other.unprotect(stored, &problem).isEmpty(), "another key: the stored text must not come back");
    QCOMPARE(problem, PasswordProtector::ValueUnreadable);

    // Flipping one byte of the ciphertext fails the authentication.
    QString tampered = stored;
    // The third character from the end becomes 'B' if it was 'A' and 'A' otherwise. The text
    // therefore always changes and stays within the base64 alphabet, so the failure has to come
    // from authentication.
    tampered[tampered.size() - 3] = tampered.at(tampered.size() - 3) == QLatin1Char('A') ? u'B' : u'A';
    QVERIFY2(PasswordProtector(keyPath()).unprotect(tampered).isEmpty(), "tampered value decrypted");
}

void TestPasswordProtector::unusableKeyLocationStoresNothing()
{
    // A regular file where the key's folder should be (tests run as root, so
    // permission bits cannot block a folder).
    QFile blocker(dir->filePath(QStringLiteral("conf")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PasswordProtector protector(keyPath());
    // The next call must emit a warning matching "No usable key". QTest fails the test if an
    // expected message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No usable key")));
    PasswordProtector::Problem problem = PasswordProtector::NoProblem;
    // When the key cannot be created, nothing is stored: the result is empty and the code is
    // KeyNotCreated.
    QVERIFY(protector.protect(QStringLiteral("pw"), &problem).isEmpty());
    QCOMPARE(problem, PasswordProtector::KeyNotCreated);
}

// The three rows give a 33-byte key, a key cut to its first 5 bytes, and a folder standing at the
// key's path. The first two report KeyWrongSize and the folder reports KeyUnreadable.
void TestPasswordProtector::unusableKeyFileIsKept_data()
{
    QTest::addColumn<QByteArray>("appended");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("problem");
    QTest::newRow("an editor added a line break")
        << QByteArray("\n") << false << int(PasswordProtector::KeyWrongSize);
    QTest::newRow("cut short") << QByteArray() << false << int(PasswordProtector::KeyWrongSize);
    QTest::newRow("a folder where the key should be")
        << QByteArray() << true << int(PasswordProtector::KeyUnreadable);
}

// A key file that exists but cannot be used is never replaced: every password
// stored under it reads again once the key is put right.
void TestPasswordProtector::unusableKeyFileIsKept()
{
    QFETCH(QByteArray, appended);
    QFETCH(bool, folder);
    QFETCH(int, problem);
    PasswordProtector protector(keyPath());
    const QString stored = protector.protect(QStringLiteral("pw"));
    QFile key(keyPath());
    QVERIFY(key.open(QIODevice::ReadOnly));
    const QByteArray original = key.readAll();
    key.close();

    // broken starts as the original key plus the row's bytes. With nothing appended, it is cut to
    // the first 5 bytes instead.
    QByteArray broken = original + appended;
    if (folder) {
        // The good key is moved aside so it can be put back once the failures have been checked.
        QVERIFY(QFile::rename(keyPath(), keyPath() + QStringLiteral(".aside")));
        QVERIFY(QDir().mkpath(keyPath()));
    } else {
        if (appended.isEmpty())
            broken = original.left(5);
        QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write(broken);
        key.close();
    }

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No usable key")));
    PasswordProtector::Problem found = PasswordProtector::NoProblem;
    // protect() must store nothing and report the row's code, since writing a fresh key would
    // orphan every value stored under the old one.
    QVERIFY2(protector.protect(QStringLiteral("new"), &found).isEmpty(),
        "stored under a key that took the old one's place");
    QCOMPARE(int(found), problem);
    // The code is reset so that unprotect() has to report the row's code by itself.
    found = PasswordProtector::NoProblem;
    QVERIFY2(protector.unprotect(stored, &found).isEmpty(), "read without a usable key");
    QCOMPARE(int(found), problem);
    // The repair either removes the folder and renames the aside key back, or first confirms the
    // broken bytes were left as written and then restores the original bytes.
    if (folder) {
        QVERIFY(QFileInfo(keyPath()).isDir());
        QVERIFY(QDir().rmdir(keyPath()));
        QVERIFY(QFile::rename(keyPath() + QStringLiteral(".aside"), keyPath()));
    } else {
        QVERIFY(key.open(QIODevice::ReadOnly));
        QVERIFY2(key.readAll() == broken, "the key file was rewritten");
        key.close();
        QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write(original);
        key.close();
    }
    // Only the key file remains in its folder, so no replacement key or leftover file was written
    // during the failures.
    QCOMPARE(QDir(QFileInfo(keyPath()).absolutePath()).entryList(QDir::Files).size(), 1);
    // The same protector instance reads the old value once the key is repaired, so it keeps no
    // memory of the failed key.
    QVERIFY2(
        protector.unprotect(stored) == QStringLiteral("pw"), "the original key no longer reads its password");
}

QTEST_GUILESS_MAIN(TestPasswordProtector)
#include "tst_passwordprotector.moc"
