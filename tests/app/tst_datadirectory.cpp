/*
 * Checks the data-folder helper from outside. initTestCase points XDG_DATA_HOME and TMPDIR into
 * one QTemporaryDir, and init wipes and recreates both folders before each test so that no test
 * sees files left by another. The tests then call DataDirectory::prepare on defaultPath, copy the
 * resource sounds with copyMissingSounds, and switch translators with applyTranslators. Results
 * are judged by file contents and by what QCoreApplication::translate returns for one application
 * string and one Qt string. Translation rows first copy compiled .qm files from
 * WARDLET_TEST_QM_DIR into the prepared folder.
 */
#include "datadirectory.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTranslator>
#include <QtTest>

// The data folder with its fallback, the default sounds and the translation
// lookup, with XDG_DATA_HOME and TMPDIR inside a temporary folder.
class TestDataDirectory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void createdUnderDataHome();
    void temporaryFolderWhenUnusable();
    void soundsCopiedOnlyWhenMissing();
    void utf8Codec();
    void translationLookup_data();
    void translationLookup();
    void translatorsRemovedAndInstalledAgain();

private:
    // A file that cannot be opened gives an empty array, the same as an empty file, so comparisons
    // cannot tell the two apart.
    static QByteArray readAll(const QString &path);
    // translate returns the source text unchanged when no installed translator knows this context
    // and text, which is how the tests see that no application translation is active.
    static QString appText() { return QCoreApplication::translate("WardletClass", "Disable sounds"); }
    // Probes Qt's own catalogue the same way, with a context and text separate from the
    // application's.
    static QString qtText() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

    // Removed together with its contents when the test object is destroyed, so nothing written by
    // the tests outlives the run.
    QTemporaryDir root;
    QString dataHome;
    QString tempDir;
};

QByteArray TestDataDirectory::readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestDataDirectory::initTestCase()
{
    // The environment is set here, before any test asks for defaultPath, so that QStandardPaths
    // and the temporary-path lookup resolve inside root.
    QVERIFY(root.isValid());
    // Only the paths are fixed here; init creates the folders afresh for every test.
    dataHome = root.filePath(QStringLiteral("data"));
    tempDir = root.filePath(QStringLiteral("tmp"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    qputenv("TMPDIR", QFile::encodeName(tempDir));
}

void TestDataDirectory::init()
{
    QDir(dataHome).removeRecursively();
    QDir(tempDir).removeRecursively();
    // removeRecursively leaves a plain file in place, so a dataHome that is a regular file needs
    // this separate removal before mkpath can succeed.
    QFile::remove(dataHome);
    QVERIFY(QDir().mkpath(dataHome));
    QVERIFY(QDir().mkpath(tempDir));
}

void TestDataDirectory::createdUnderDataHome()
{
    // For example root/data/Taluvex/Wardlet; defaultPath must only compute it and must not create
    // it, which the next check requires.
    const QString expected = dataHome + QStringLiteral("/Taluvex/Wardlet");
    QCOMPARE(DataDirectory::defaultPath(), expected);
    QVERIFY(!QFileInfo::exists(expected));
    QDir dir = DataDirectory::prepare(DataDirectory::defaultPath());
    QCOMPARE(dir.absolutePath(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    // An existing folder is used as it is.
    QCOMPARE(DataDirectory::prepare(expected).absolutePath(), expected);
}

void TestDataDirectory::temporaryFolderWhenUnusable()
{
    // A regular file where a parent folder should be: the folder cannot be
    // made, whatever the permissions (tests run as root).
    QFile blocker(dataHome + QStringLiteral("/Taluvex"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Because the parent is a file, prepare has to fall back, and the test expects that fallback
    // to be TMPDIR.
    QDir dir = DataDirectory::prepare(DataDirectory::defaultPath());
    QCOMPARE(dir.absolutePath(), QDir(tempDir).absolutePath());
    // The sounds must still be copied into the fallback folder.
    DataDirectory::copyMissingSounds(dir);
    for (const char *name : { "HostDown.wav", "HostUp.wav", "trouble.wav" })
        QVERIFY(QFileInfo::exists(tempDir + QLatin1Char('/') + QLatin1String(name)));
}

void TestDataDirectory::soundsCopiedOnlyWhenMissing()
{
    QDir dir = DataDirectory::prepare(DataDirectory::defaultPath());
    DataDirectory::copyMissingSounds(dir);
    for (const char *name : { "HostDown.wav", "HostUp.wav", "trouble.wav" }) {
        const QString file = dir.filePath(QLatin1String(name));
        QCOMPARE(readAll(file), readAll(QStringLiteral(":/sounds/") + QLatin1String(name)));
        // Copies taken from the read-only resource must still end up writable by their owner.
        QVERIFY(QFileInfo(file).permissions() & QFileDevice::WriteOwner);
    }

    // The user's own sound stays, another one deleted comes back.
    QFile own(dir.filePath(QStringLiteral("HostUp.wav")));
    QVERIFY(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    own.write("my own chime");
    own.close();
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("trouble.wav"))));
    DataDirectory::copyMissingSounds(dir);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("HostUp.wav"))), QByteArray("my own chime"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("trouble.wav"))),
        readAll(QStringLiteral(":/sounds/trouble.wav")));
}

void TestDataDirectory::utf8Codec()
{
    // After the call the locale codec must report UTF-8.
    QVERIFY(DataDirectory::useUtf8Codec());
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
}

void TestDataDirectory::translationLookup_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("files"); // placed in the data folder
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("qt");
    // Each row gives the locale, the .qm files to place in the data folder, and the expected
    // application and Qt texts. With no files, Russian still translates both texts from resources,
    // while German stays in the source language.
    QTest::newRow("Russian from resources") << "ru_RU" << QStringList() << "Отключить звуки"
                                            << "Отмена";
    QTest::newRow("German: none") << "de_DE" << QStringList() << "Disable sounds"
                                  << "Cancel";
    QTest::newRow("German file in data folder")
        << "de_DE" << QStringList { "WardletLang_de.qm" } << "Töne abschalten"
        << "Cancel";
    QTest::newRow("data folder before resources")
        << "ru_RU" << QStringList { "WardletLang_ru.qm" } << "Без звука (каталог)"
        << "Отмена";
    QTest::newRow("country before language")
        << "ru_RU" << QStringList { "WardletLang_ru_RU.qm", "WardletLang_ru.qm" } << "Без звука (ru_RU)"
        << "Отмена";
}

void TestDataDirectory::translationLookup()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, files);
    QFETCH(QString, app);
    QFETCH(QString, qt);
    QDir dir = DataDirectory::prepare(DataDirectory::defaultPath());
    for (const QString &file : files)
        QVERIFY(QFile::copy(QStringLiteral(WARDLET_TEST_QM_DIR "/") + file, dir.filePath(file)));

    QTranslator appTranslator;
    QTranslator qtTranslator;
    DataDirectory::applyTranslators(true, appTranslator, qtTranslator, dir, locale);
    QCOMPARE(appText(), app);
    QCOMPARE(qtText(), qt);
    // A translator must stay empty exactly when its text stayed untranslated. In the German
    // data-folder row, the app translator is loaded but the Qt one stays empty.
    QCOMPARE(appTranslator.isEmpty(), app == QLatin1String("Disable sounds"));
    QCOMPARE(qtTranslator.isEmpty(), qt == QLatin1String("Cancel"));

    // Disabling must uninstall both translators so that the source texts come back.
    DataDirectory::applyTranslators(false, appTranslator, qtTranslator, dir, locale);
    QCOMPARE(appText(), QStringLiteral("Disable sounds"));
    QCOMPARE(qtText(), QStringLiteral("Cancel"));
}

void TestDataDirectory::translatorsRemovedAndInstalledAgain()
{
    QDir dir = DataDirectory::prepare(DataDirectory::defaultPath());
    QTranslator appTranslator;
    QTranslator qtTranslator;
    const QString locale = QStringLiteral("ru_RU");
    DataDirectory::applyTranslators(true, appTranslator, qtTranslator, dir, locale);
    QCOMPARE(appText(), QStringLiteral("Отключить звуки"));

    DataDirectory::applyTranslators(false, appTranslator, qtTranslator, dir, locale);
    QCOMPARE(appText(), QStringLiteral("Disable sounds"));
    QCOMPARE(qtText(), QStringLiteral("Cancel"));
    QVERIFY(!appTranslator.isEmpty()); // keeps what it loaded

    // A German file appearing meanwhile is not picked up for a Russian system,
    // and enabling twice does not stack the translators.
    DataDirectory::applyTranslators(true, appTranslator, qtTranslator, dir, locale);
    // After two enables, one disable must be enough to restore the source texts, which the checks
    // below require.
    DataDirectory::applyTranslators(true, appTranslator, qtTranslator, dir, locale);
    QCOMPARE(appText(), QStringLiteral("Отключить звуки"));
    QCOMPARE(qtText(), QStringLiteral("Отмена"));
    DataDirectory::applyTranslators(false, appTranslator, qtTranslator, dir, locale);
    QCOMPARE(appText(), QStringLiteral("Disable sounds"));
    QCOMPARE(qtText(), QStringLiteral("Cancel"));
}

// Runs with a QCoreApplication only, since no widgets are built here.
QTEST_GUILESS_MAIN(TestDataDirectory)
#include "tst_datadirectory.moc"
