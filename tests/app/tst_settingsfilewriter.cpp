#include "filesizelimit.h"
#include "settingsfilewriter.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsFileWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void changeKeepsEveryOtherValue();
    void failedWriteLeavesTheFile_data();
    void failedWriteLeavesTheFile();
    void readersSeeAChangeOfTheSameSize();
    void keepsThePermissions_data();
    void keepsThePermissions();
    void newFile();
    void copy();
    void cutCopyIsRemoved();

private:
    QString storePath() const { return dir->filePath(QStringLiteral("Wardlet.conf")); }
    QStringList folderEntries() const { return QDir(dir->path()).entryList(QDir::Files | QDir::Hidden); }
    static QByteArray bytes(const QString &path);
    static void put(const QString &path, const QByteArray &bytes);
    // Well over 4 KiB, with values of every form the file can hold.
    static QByteArray bulkyStore();

    std::unique_ptr<QTemporaryDir> dir;
};

QByteArray TestSettingsFileWriter::bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSettingsFileWriter::put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestSettingsFileWriter::bulkyStore()
{
    QByteArray ini = "[General]\nServerAddress=old.example\n\n[CommonSettings]\nDisableLocalization=false\n\n"
                     "[NagiosServers]\n";
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        ini += n + "\\ProfileName=profile " + n + "\n" + n + "\\HostsList=" + QByteArray(1500, 'h') + ", b\n"
            + n + "\\ServicesList=@Invalid()\n" + n + "\\Login=\"comma, inside\"\n" + n
            + "\\Password=@ByteArray(\\0\\x1)\n" + n + "\\CustomKey=keep-me\n" + n
            + "\\Name=\\x436\\x438\\x432\n";
    }
    return ini + "size=3\n\n[%General]\nOdd=group\n";
}

void TestSettingsFileWriter::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestSettingsFileWriter::changeKeepsEveryOtherValue()
{
    put(storePath(), bulkyStore());
    QMap<QString, QVariant> before;
    {
        QSettings settings(storePath(), QSettings::IniFormat);
        for (const QString &key : settings.allKeys())
            before.insert(key, settings.value(key));
    }
    QVERIFY(SettingsFileWriter::write(storePath(), [](QSettings &settings) {
        settings.setValue(QStringLiteral("NagiosServers/2/ProfileName"), QStringLiteral("renamed"));
        settings.remove(QStringLiteral("NagiosServers/3"));
        return true;
    }));

    before.insert(QStringLiteral("NagiosServers/2/ProfileName"), QStringLiteral("renamed"));
    for (const QString &key : before.keys()) {
        if (key.startsWith(QLatin1String("NagiosServers/3/")))
            before.remove(key);
    }
    QSettings settings(storePath(), QSettings::IniFormat);
    QCOMPARE(settings.allKeys().size(), before.size());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(settings.value(it.key()), it.value());
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Wardlet.conf") });
}

void TestSettingsFileWriter::failedWriteLeavesTheFile_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("nothingToWrite");
    QTest::newRow("cut by a file-size limit") << bulkyStore() << 4096 << false << false;
    QTest::newRow("emptied by a file-size limit") << bulkyStore() << 1 << false << false;
    QByteArray garbage;
    for (int i = 0; i < 256; ++i)
        garbage += char(i);
    QTest::newRow("a file that does not parse") << garbage + "\n[a]\nb=c\n" << 0 << false << false;
    QTest::newRow("nothing to write") << bulkyStore() << 0 << true << true;
}

// The file is never shorter, cut or empty after a write that failed, and the
// partial file is gone.
void TestSettingsFileWriter::failedWriteLeavesTheFile()
{
    QFETCH(QByteArray, store);
    QFETCH(int, limit);
    QFETCH(bool, written);
    QFETCH(bool, nothingToWrite);
    put(storePath(), store);
    const auto change = [nothingToWrite](QSettings &settings) {
        settings.setValue(QStringLiteral("CommonSettings/DisableAutoUpdate"), true);
        return !nothingToWrite;
    };
    bool result = false;
    if (limit > 0) {
        FileSizeLimit fileSizeLimit(limit);
        QVERIFY(fileSizeLimit.isActive());
        result = SettingsFileWriter::write(storePath(), change);
    } else {
        result = SettingsFileWriter::write(storePath(), change);
    }
    QCOMPARE(result, written);
    QCOMPARE(bytes(storePath()), store);
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Wardlet.conf") });
}

// QSettings takes a file of the same size and time for the one it has cached.
void TestSettingsFileWriter::readersSeeAChangeOfTheSameSize()
{
    put(storePath(), "[CommonSettings]\nNumMenuOnLMK=1\n");
    for (int value = 2; value <= 200; ++value) {
        QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value("CommonSettings/NumMenuOnLMK").toInt(),
            value - 1);
        QVERIFY(SettingsFileWriter::write(storePath(), [value](QSettings &settings) {
            settings.setValue(QStringLiteral("CommonSettings/NumMenuOnLMK"), value);
            return true;
        }));
    }
    QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value("CommonSettings/NumMenuOnLMK").toInt(), 200);
}

void TestSettingsFileWriter::keepsThePermissions_data()
{
    QTest::addColumn<int>("permissions");
    QTest::newRow("owner only") << int(
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QTest::newRow("readable by all") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
        | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
}

void TestSettingsFileWriter::keepsThePermissions()
{
    QFETCH(int, permissions);
    put(storePath(), "[a]\nb=c\n");
    QVERIFY(QFile::setPermissions(storePath(), QFile::Permissions(permissions)));
    QVERIFY(SettingsFileWriter::write(storePath(), [](QSettings &settings) {
        settings.setValue(QStringLiteral("a/d"), 1);
        return true;
    }));
    QCOMPARE(int(QFile::permissions(storePath())), permissions);
}

void TestSettingsFileWriter::newFile()
{
    const QString path = dir->filePath(QStringLiteral("new/folder/Wardlet.conf"));
    QVERIFY(SettingsFileWriter::write(path, [](QSettings &settings) {
        settings.setValue(QStringLiteral("CommonSettings/NumMenuOnLMK"), 0);
        return true;
    }));
    QCOMPARE(QSettings(path, QSettings::IniFormat).allKeys(), QStringList { "CommonSettings/NumMenuOnLMK" });
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("Wardlet.conf") });
}

void TestSettingsFileWriter::copy()
{
    put(storePath(), bulkyStore());
    const QString copy = dir->filePath(QStringLiteral("Wardlet.conf.profiles-1"));
    QVERIFY(SettingsFileWriter::copy(storePath(), copy));
    QCOMPARE(bytes(copy), bulkyStore());
}

void TestSettingsFileWriter::cutCopyIsRemoved()
{
    put(storePath(), bulkyStore());
    const QString copy = dir->filePath(QStringLiteral("Wardlet.conf.profiles-1"));
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        QVERIFY(!SettingsFileWriter::copy(storePath(), copy));
    }
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Wardlet.conf") });
    QCOMPARE(bytes(storePath()), bulkyStore());
}

QTEST_GUILESS_MAIN(TestSettingsFileWriter)
#include "tst_settingsfilewriter.moc"
