/*
 * Drives SettingsFileWriter against real files in a fresh temporary folder for each test row.
 * write applies a callback to a QSettings on the file and reports whether the change reached it,
 * copy duplicates the file, and targetOf names the file a path reaches. The tests expect a failed
 * write to leave the bytes unchanged and no helper files to stay beside the store. Permissions,
 * links and another process's keys must survive, and links must resolve exactly as the system
 * resolves them. Raw POSIX helpers build and list names as bytes, so names that are not UTF-8 can
 * be made and compared.
 */
#include "filesizelimit.h"
#include "settingsfilewriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSettingsFileWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void changeKeepsEveryOtherValue();
    void failedWriteLeavesTheFile_data();
    void failedWriteLeavesTheFile();
    void readersSeeAChangeOfTheSameSize();
    void startsFromTheFileNotFromACache();
    void keepsThePermissions_data();
    void keepsThePermissions();
    void newFile();
    void copy();
    void cutCopyIsRemoved();
    void linkedFileStaysALink_data();
    void linkedFileStaysALink();
    void changeOfAnotherProcessIsKept_data();
    void changeOfAnotherProcessIsKept();
    void linksFollowedAsTheSystemDoes_data();
    void linksFollowedAsTheSystemDoes();
    void leftoversOfCutWritesAreRemoved_data();
    void leftoversOfCutWritesAreRemoved();
    void leftoversOfAKilledWriteGo();
    void strayLinesDoNotBlockAWrite_data();
    void strayLinesDoNotBlockAWrite();

private:
    // The store sits at the root of the current temporary folder, which init replaces before every
    // row.
    QString storePath() const { return dir->filePath(QStringLiteral("Wardlet.conf")); }
    // Hidden entries are included, so a leftover dot-file from a write counts as an extra entry.
    QStringList folderEntries() const { return QDir(dir->path()).entryList(QDir::Files | QDir::Hidden); }
    static QByteArray bytes(const QString &path);
    static void put(const QString &path, const QByteArray &bytes);
    static void setTime(const QString &path, const QDateTime &time);
    // Every name below the folder, a link with its text, bytes outside ASCII
    // as "%xx": what a write left.
    static QStringList tree(const QString &folder);
    static void listTree(const QByteArray &folder, const QByteArray &prefix, QStringList *names);
    // `tree` once `file` and the folders on the way to it are made.
    static QStringList withPath(QStringList tree, const QString &file);
    // A name below the test's folder as bytes, "%xx" standing for a byte.
    QByteArray rawName(const QString &relative) const;
    static QByteArray rawFolderOf(const QByteArray &path);
    // Creates each prefix ending before a slash, then the whole path, each with mode 0700; a
    // folder that already exists counts as made.
    static void makeFolders(const QByteArray &path);
    static void putRaw(const QByteArray &path, const QByteArray &bytes);
    static QByteArray bytesRaw(const QByteArray &path);
    static QMap<QString, QVariant> readableValues(const QString &path);
    // Well over 4 KiB, with values of every form the file can hold.
    static QByteArray bulkyStore();

    // Owns the current test's folder; replacing it deletes the previous folder with everything in
    // it.
    std::unique_ptr<QTemporaryDir> dir;
};

QByteArray TestSettingsFileWriter::bytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file compares equal to empty
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSettingsFileWriter::put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestSettingsFileWriter::setTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Sorting makes two listings comparable whatever order readdir returns entries in.
QStringList TestSettingsFileWriter::tree(const QString &folder)
{
    QStringList names;
    listTree(QFile::encodeName(folder), QByteArray(), &names);
    names.sort();
    return names;
}

// A name as bytes, readable: every byte outside ASCII as "%xx".
static QString shownName(const QByteArray &name)
{
    // Bytes outside letters, digits and the listed punctuation become %xx, so a name holding byte
    // 0xE9 shows as "caf%E9".
    return QString::fromLatin1(name.toPercentEncoding("/!#$&'()*+,-.:;=?@[]_~ "));
}

void TestSettingsFileWriter::listTree(const QByteArray &folder, const QByteArray &prefix, QStringList *names)
{
    // The folder is opened by its byte name, so names that are not UTF-8 are listed as they are on
    // disk.
    DIR *listing = ::opendir(folder.constData());
    QVERIFY(listing);
    const auto closing = qScopeGuard([listing] { ::closedir(listing); });
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        const QByteArray relative = prefix + name;
        QString shown = shownName(relative);
        struct stat info;
        // lstat describes a link itself rather than what it points to, so dangling and looping
        // links are listed too.
        QCOMPARE(::lstat(path.constData(), &info), 0);
        if (S_ISLNK(info.st_mode)) {
            char text[4096];
            // readlink adds no terminating null, so the text is built from the returned length
            // only.
            const ssize_t length = ::readlink(path.constData(), text, sizeof text);
            QVERIFY(length >= 0);
            shown += QStringLiteral(" -> ") + shownName(QByteArray(text, int(length)));
        } else if (S_ISDIR(info.st_mode)) {
            // Only real folders are descended into; a link to a folder is listed with its text but
            // never followed, so the walk cannot loop.
            listTree(path, relative + '/', names);
        }
        names->append(shown);
    }
}

QStringList TestSettingsFileWriter::withPath(QStringList tree, const QString &file)
{
    QString path;
    for (const QString &part : file.split(QLatin1Char('/'))) {
        // For "a/b/c.conf" this yields "a", "a/b", then "a/b/c.conf", each added only if the
        // listing lacks it.
        path += path.isEmpty() ? part : QLatin1Char('/') + part;
        if (!tree.contains(path))
            tree.append(path);
    }
    tree.sort();
    return tree;
}

QByteArray TestSettingsFileWriter::rawName(const QString &relative) const
{
    // Escapes are decoded after UTF-8 encoding, so "%E9" yields the single byte 0xE9 while plain
    // text keeps its UTF-8 bytes.
    return QFile::encodeName(dir->path()) + '/' + QByteArray::fromPercentEncoding(relative.toUtf8());
}

QByteArray TestSettingsFileWriter::rawFolderOf(const QByteArray &path)
{
    return path.left(path.lastIndexOf('/'));
}

void TestSettingsFileWriter::makeFolders(const QByteArray &path)
{
    // Searching from slash + 1 skips the leading slash of an absolute path, so "/" alone is never
    // made; for "/t/x" this makes "/t", then "/t/x".
    for (qsizetype slash = 0; slash != -1;) {
        slash = path.indexOf('/', slash + 1);
        const QByteArray folder = slash == -1 ? path : path.left(slash);
        QVERIFY(::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST);
    }
}

void TestSettingsFileWriter::putRaw(const QByteArray &path, const QByteArray &bytes)
{
    // stdio works on the byte name directly, with no QString conversion between the test data and
    // the file system.
    std::FILE *file = std::fopen(path.constData(), "wb");
    QVERIFY(file);
    QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
    QCOMPARE(std::fclose(file), 0);
}

QByteArray TestSettingsFileWriter::bytesRaw(const QByteArray &path)
{
    std::FILE *file = std::fopen(path.constData(), "rb");
    if (!file)
        return QByteArray();
    QByteArray bytes;
    char buffer[4096];
    // Reads in 4096-byte chunks until fread returns 0, at end of file or on a read error.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, qsizetype(n));
    std::fclose(file);
    return bytes;
}

// Each key as QSettings reads it, under its plain name: "a//b/" and "a/b" are
// one key to it.
QMap<QString, QVariant> TestSettingsFileWriter::readableValues(const QString &path)
{
    QMap<QString, QVariant> values;
    QSettings settings(path, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) {
        // A key that allKeys lists but contains then denies is left out, so only values QSettings
        // can read back are compared.
        if (!key.isEmpty() && settings.contains(key))
            values.insert(
                key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/')), settings.value(key));
    }
    return values;
}

QByteArray TestSettingsFileWriter::bulkyStore()
{
    QByteArray ini = "[General]\nServerAddress=old.example\n\n[CommonSettings]\nDisableLocalization=false\n\n"
                     "[NagiosServers]\n";
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Each of the three profiles carries a 1500-byte host list, pushing the store past 4 KiB,
        // plus a quoted comma, an @Invalid variant, an @ByteArray with escaped bytes and \x
        // escapes.
        ini += n + "\\ProfileName=profile " + n + "\n" + n + "\\HostsList=" + QByteArray(1500, 'h') + ", b\n"
            + n + "\\ServicesList=@Invalid()\n" + n + "\\Login=\"comma, inside\"\n" + n
            + "\\Password=@ByteArray(\\0\\x1)\n" + n + "\\CustomKey=keep-me\n" + n
            + "\\Name=\\x436\\x438\\x432\n";
    }
    // "[%General]" is how QSettings writes a group literally named General, kept apart from the
    // [General] section above.
    return ini + "size=3\n\n[%General]\nOdd=group\n";
}

void TestSettingsFileWriter::init()
{
    // QTest calls init before each test row, so every row starts in an empty folder of its own.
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
        // Removing the group drops every key of profile 3.
        settings.remove(QStringLiteral("NagiosServers/3"));
        return true;
    }));

    // The expected state is the earlier reading with the same two edits applied by hand.
    before.insert(QStringLiteral("NagiosServers/2/ProfileName"), QStringLiteral("renamed"));
    for (const QString &key : before.keys()) {
        if (key.startsWith(QLatin1String("NagiosServers/3/")))
            before.remove(key);
    }
    QSettings settings(storePath(), QSettings::IniFormat);
    // Equal counts plus equal values for every expected key mean no key was added or lost by the
    // write.
    QCOMPARE(settings.allKeys().size(), before.size());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(settings.value(it.key()), it.value());
    // No temporary, lock or check file may be left beside the store.
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Wardlet.conf") });
}

void TestSettingsFileWriter::failedWriteLeavesTheFile_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("nothingToWrite");
    // The bulky store is well over 4 KiB, so a 4096-byte limit lets its rewrite be written only in
    // part; a limit of 1 stops it almost at once.
    QTest::newRow("cut by a file-size limit") << bulkyStore() << 4096 << false << false;
    QTest::newRow("emptied by a file-size limit") << bulkyStore() << 1 << false << false;
    QByteArray garbage;
    for (int i = 0; i < 256; ++i)
        garbage += char(i);
    // All 256 byte values ahead of a valid section: the write must refuse this file rather than
    // rewrite it from what it could parse.
    QTest::newRow("a file that does not parse") << garbage + "\n[a]\nb=c\n" << 0 << false << false;
    // Only this row's callback returns false: write then reports true, yet the file must stay
    // byte-identical even though a value was set.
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
    // Setting a value before returning shows that a false return discards the change.
    const auto change = [nothingToWrite](QSettings &settings) {
        settings.setValue(QStringLiteral("CommonSettings/DisableAutoUpdate"), true);
        return !nothingToWrite;
    };
    bool result = false;
    // The limit lives only in this block, so it is lifted before the file is read back and
    // compared.
    if (limit > 0) {
        FileSizeLimit fileSizeLimit(limit);
        QVERIFY(fileSizeLimit.isActive());
        result = SettingsFileWriter::write(storePath(), change);
    } else {
        result = SettingsFileWriter::write(storePath(), change);
    }
    QCOMPARE(result, written);
    // Byte-for-byte equality: the original stays in place, not a re-serialized version of it.
    QCOMPARE(bytes(storePath()), store);
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Wardlet.conf") });
}

// QSettings takes a file of the same size and time for the one it has cached.
void TestSettingsFileWriter::readersSeeAChangeOfTheSameSize()
{
    put(storePath(), "[CommonSettings]\nNumMenuOnLMK=1\n");
    // Values 2 to 9, 10 to 99 and 100 to 200 each keep the file the same size, so many rewrites
    // share size and timestamp; a fresh QSettings each round must still see the previous value.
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

// Another program replaced the file within the time's granularity with one of
// the same size: a cached reading of the file would stand for it.
void TestSettingsFileWriter::startsFromTheFileNotFromACache()
{
    put(storePath(), "[a]\nkept=1\n");
    // Both versions get the same time, a minute in the past, and the same size, so neither size
    // nor time tells them apart.
    const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
    setTime(storePath(), time);
    // Reading the first version here leaves a reading of this path that a later QSettings could
    // reuse.
    QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value("a/kept").toInt(), 1);
    put(storePath(), "[a]\nkept=2\n");
    setTime(storePath(), time);

    QVERIFY(SettingsFileWriter::write(storePath(), [](QSettings &settings) {
        settings.setValue(QStringLiteral("a/added"), 3);
        return true;
    }));
    // The result holds kept=2, so the writer read the file again instead of reusing kept=1;
    // QSettings writes keys sorted within the group.
    QCOMPARE(bytes(storePath()), QByteArray("[a]\nadded=3\nkept=2\n"));
}

void TestSettingsFileWriter::keepsThePermissions_data()
{
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("copied");
    // QFile::permissions reports the User flags alongside the Owner ones for a file the current
    // user owns, so both are included for the final comparison to match.
    const int ownerOnly = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const int readableByAll = ownerOnly | int(QFile::ReadGroup | QFile::ReadOther);
    QTest::newRow("owner only, written") << ownerOnly << false;
    QTest::newRow("readable by all, written") << readableByAll << false;
    QTest::newRow("owner only, copied") << ownerOnly << true;
    QTest::newRow("readable by all, copied") << readableByAll << true;
}

// The replacement and a copy kept aside are no more readable than the file.
void TestSettingsFileWriter::keepsThePermissions()
{
    QFETCH(int, permissions);
    QFETCH(bool, copied);
    put(storePath(), "[a]\nb=c\n");
    QVERIFY(QFile::setPermissions(storePath(), QFile::Permissions(permissions)));
    // A umask of 022 alone would make a new file group- and world-readable, so the owner-only rows
    // pass only if the result takes its mode from the original; the old umask is restored before
    // any check can return.
    const mode_t umaskBefore = ::umask(022);
    const QString copy = dir->filePath(QStringLiteral("Wardlet.conf.profiles-1"));
    const bool done = copied ? SettingsFileWriter::copy(storePath(), copy)
                             : SettingsFileWriter::write(storePath(), [](QSettings &settings) {
                                   settings.setValue(QStringLiteral("a/d"), 1);
                                   return true;
                               });
    ::umask(umaskBefore);
    QVERIFY(done);
    QCOMPARE(int(QFile::permissions(copied ? copy : storePath())), permissions);
}

void TestSettingsFileWriter::newFile()
{
    // Neither folder exists yet; the write must make both and leave only the store in the last
    // one.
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
    // The copy must be byte-identical to the source.
    QVERIFY(SettingsFileWriter::copy(storePath(), copy));
    QCOMPARE(bytes(copy), bulkyStore());
}

void TestSettingsFileWriter::cutCopyIsRemoved()
{
    put(storePath(), bulkyStore());
    const QString copy = dir->filePath(QStringLiteral("Wardlet.conf.profiles-1"));
    {
        // The copy of the bulky store is cut at 4096 bytes; it must be reported as failed and
        // deleted, and the limit ends before the checks run.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        QVERIFY(!SettingsFileWriter::copy(storePath(), copy));
    }
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Wardlet.conf") });
    QCOMPARE(bytes(storePath()), bulkyStore());
}

void TestSettingsFileWriter::linkedFileStaysALink_data()
{
    QTest::addColumn<QStringList>("links"); // each names the next; the last names the file
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("link") << QStringList { "Wardlet.conf" } << true;
    QTest::newRow("chain of links") << QStringList { "Wardlet.conf", "middle.conf" } << true;
    // The link dangles, so the write must create the file at its target instead of putting a file
    // in the link's place.
    QTest::newRow("link to a file not made yet") << QStringList { "Wardlet.conf" } << false;
}

// Settings kept elsewhere (a dotfiles repository) and linked: the file takes
// the change, in its own folder, and every link stays.
void TestSettingsFileWriter::linkedFileStaysALink()
{
    QFETCH(QStringList, links);
    QFETCH(bool, fileExists);
    const QString elsewhere = dir->filePath(QStringLiteral("dotfiles"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString file = elsewhere + QStringLiteral("/Wardlet.conf");
    if (fileExists)
        put(file, bulkyStore());
    for (int i = 0; i < links.size(); ++i) {
        const QString next = i + 1 < links.size() ? links[i + 1] : QStringLiteral("dotfiles/Wardlet.conf");
        // Link i names link i + 1 by a relative name and the last names dotfiles/Wardlet.conf; in
        // the chain row the store link leads to middle.conf, which leads into dotfiles.
        QVERIFY(QFile::link(next, dir->filePath(links[i]))); // relative, as users make them
    }

    QVERIFY(SettingsFileWriter::write(storePath(), [](QSettings &settings) {
        settings.setValue(QStringLiteral("CommonSettings/NumMenuOnLMK"), 2);
        return true;
    }));
    // The copy is made through the linked store name, so it must match the file the links lead to.
    QVERIFY(SettingsFileWriter::copy(storePath(), elsewhere + QStringLiteral("/Wardlet.conf.profiles-1")));

    for (const QString &link : std::as_const(links))
        QVERIFY2(QFileInfo(dir->filePath(link)).isSymLink(), qPrintable(link));
    QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(settings.value("CommonSettings/NumMenuOnLMK").toInt(), 2);
    if (fileExists)
        QCOMPARE(settings.value("NagiosServers/3/CustomKey").toString(), QStringLiteral("keep-me"));
    QCOMPARE(bytes(elsewhere + QStringLiteral("/Wardlet.conf.profiles-1")), bytes(file));
    QStringList expected = links;
    // QDir's default sort ignores case, so "middle.conf" comes before the capitalised store link.
    expected.sort(Qt::CaseInsensitive); // as QDir lists them
    // QDir::System is needed for a dangling link to be listed; the folder must hold the links and
    // nothing the write made.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), expected);
    QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden),
        (QStringList { QStringLiteral("Wardlet.conf"), QStringLiteral("Wardlet.conf.profiles-1") }));
}

void TestSettingsFileWriter::changeOfAnotherProcessIsKept_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("same file name") << false;
    QTest::newRow("the file a link points to") << true;
}

// Another process (a second instance, or any program using QSettings) sets a
// key while a change is being made: the writers take turns and both stay.
void TestSettingsFileWriter::changeOfAnotherProcessIsKept()
{
    QFETCH(bool, throughLink);
    // Through a link, the helper writes the target by its own name while this test writes by the
    // link, so the two writers meet only on the resolved file.
    const QString file = throughLink ? dir->filePath(QStringLiteral("target.conf")) : storePath();
    put(file, "[a]\nmine=0\n");
    if (throughLink)
        QVERIFY(QFile::link(file, storePath()));
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    QVERIFY(SettingsFileWriter::write(storePath(), [&](QSettings &settings) {
        settings.setValue(QStringLiteral("a/mine"), 1);
        // The helper starts inside the callback, while this write is under way, and sets a/theirs
        // to 2 in the file.
        other.start(
            QStringLiteral(WARDLET_KEY_WRITER), { file, QStringLiteral("a/theirs"), QStringLiteral("2") });
        // Long enough for the other to finish, unless it waits for this write.
        other.waitForFinished(1500);
        return true;
    }));
    // A helper that was still waiting on this write is given time to finish here.
    QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished());
    QCOMPARE(other.exitStatus(), QProcess::NormalExit);
    QCOMPARE(other.exitCode(), 0);
    QSettings settings(file, QSettings::IniFormat);
    // Both keys present: neither writer overwrote the other's change from an older reading of the
    // file.
    QCOMPARE(settings.value("a/mine").toInt(), 1);
    QCOMPARE(settings.value("a/theirs").toInt(), 2);
}

void TestSettingsFileWriter::linksFollowedAsTheSystemDoes_data()
{
    // Names relative to the test's folder; "%xx" stands for a byte, so that
    // names that are not UTF-8 can be made.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("links"); // "name -> text", each made as written ("@": the test's folder)
    QTest::addColumn<QString>("opened"); // the name the store is opened by
    QTest::addColumn<QString>("file"); // the file the system reaches by it
    QTest::addColumn<bool>("fileBefore"); // made before, holding a key
    QTest::addColumn<bool>("written"); // else refused, with nothing changed anywhere

    const QString store = QStringLiteral("Wardlet.conf");
    const QString userStore = QStringLiteral("u/.config/Taluvex/Wardlet.conf");
    // The homes users have: the store reached through linked folders.
    for (const bool before : { true, false }) {
        const QString at = before ? QStringLiteral(", store there") : QStringLiteral(", first start");
        QTest::newRow(qPrintable(QStringLiteral("plain home") + at))
            << QStringList { "u/.config/Taluvex" } << QStringList() << userStore << userStore << before
            << true;
        QTest::newRow(qPrintable(QStringLiteral("~/.config is a link") + at))
            << QStringList { "u/dotfiles/config" } << QStringList { "u/.config -> dotfiles/config" }
            << userStore << "u/dotfiles/config/Taluvex/Wardlet.conf" << before << true;
        QTest::newRow(qPrintable(QStringLiteral("program folder is a link") + at))
            << QStringList { "u/.config", "u/sync/Taluvex" }
            << QStringList { "u/.config/Taluvex -> ../sync/Taluvex" } << userStore
            << "u/sync/Taluvex/Wardlet.conf" << before << true;
        QTest::newRow(qPrintable(QStringLiteral("home reached through a link") + at))
            << QStringList { "var/home/u" } << QStringList { "home -> var/home" }
            << "home/u/.config/Taluvex/Wardlet.conf"
            << "var/home/u/.config/Taluvex/Wardlet.conf" << before << true;
        QTest::newRow(qPrintable(QStringLiteral("home is an absolute link") + at))
            << QStringList { "real/u" } << QStringList { "u -> @/real/u" } << userStore
            << "real/u/.config/Taluvex/Wardlet.conf" << before << true;
        QTest::newRow(qPrintable(QStringLiteral("two linked folders in a row") + at))
            << QStringList { "var/home/u/dotfiles/config" }
            << QStringList { "home -> var/home", "var/home/u/.config -> dotfiles/config" }
            << "home/u/.config/Taluvex/Wardlet.conf"
            << "var/home/u/dotfiles/config/Taluvex/Wardlet.conf" << before << true;
        // The system cannot decode the real name: the writer cannot name it.
        QTest::newRow(qPrintable(QStringLiteral("real folder name not UTF-8") + at))
            << QStringList { "u/caf%E9/Taluvex" } << QStringList { "u/config -> caf%E9" }
            << "u/config/Taluvex/Wardlet.conf"
            << "u/caf%E9/Taluvex/Wardlet.conf" << before << false;
    }
    // The second link lives in repo/config/Taluvex, so "../../secrets" from there reaches
    // repo/secrets; read from the name it was reached by, it would point under home, where nothing
    // exists.
    QTest::newRow("relative link in a linked folder")
        << QStringList { "repo/config/Taluvex", "repo/secrets", "home" }
        << QStringList { "home/.config -> ../repo/config",
               "repo/config/Taluvex/Wardlet.conf -> ../../secrets/Wardlet.conf",
               "Wardlet.conf -> home/.config/Taluvex/Wardlet.conf" }
        << store << "repo/secrets/Wardlet.conf" << true << true;
    // The system applies ".." after reaching deep/inner, so "inner/../x.conf" lands in deep;
    // dropping ".." by text alone would give x.conf at the top.
    QTest::newRow("up from a linked folder")
        << QStringList { "deep/inner" }
        << QStringList { "inner -> deep/inner", "Wardlet.conf -> inner/../x.conf" } << store << "deep/x.conf"
        << true << true;
    // The absolute text reaches deep/x.conf through the shallow link, which the writer must follow
    // too.
    QTest::newRow("absolute link into a linked folder")
        << QStringList { "deep" } << QStringList { "shallow -> deep", "Wardlet.conf -> @/shallow/x.conf" }
        << store << "deep/x.conf" << true << true;
    // Neither loop row has a file; the system reports a loop, so the write must change nothing.
    QTest::newRow("loop") << QStringList() << QStringList { "Wardlet.conf -> B", "B -> Wardlet.conf" }
                          << store << QString() << false << false;
    QTest::newRow("link to itself") << QStringList() << QStringList { "Wardlet.conf -> Wardlet.conf" }
                                    << store << QString() << false << false;
    // The system follows 40 links, and gives up at the 41st.
    for (const int length : { 40, 41 }) {
        // The chain counts length links: the store link, l1 through l(length - 2), and l(length -
        // 1) leading to x.conf; for 40 that is the store link plus l1 to l39.
        QStringList chain { "Wardlet.conf -> l1" };
        for (int i = 1; i < length - 1; ++i)
            chain.append(QStringLiteral("l%1 -> l%2").arg(i).arg(i + 1));
        chain.append(QStringLiteral("l%1 -> x.conf").arg(length - 1));
        QTest::newRow(qPrintable(QStringLiteral("chain of %1 links").arg(length)))
            << QStringList() << chain << store << "x.conf" << true << (length == 40);
    }
    // Each link's text passes through a linked folder, which counts too.
    for (const bool before : { true, false }) {
        // The store link and l1 to l26 are 27 link texts, and each passes through the shallow link
        // once more, so 54 links are followed in all, beyond the 40 the system allows.
        QStringList chain { "shallow -> deep", "Wardlet.conf -> @/shallow/l1" };
        for (int i = 1; i < 26; ++i)
            chain.append(QStringLiteral("deep/l%1 -> @/shallow/l%2").arg(i).arg(i + 1));
        chain.append(QStringLiteral("deep/l26 -> @/shallow/x.conf"));
        QTest::newRow(
            before ? "26 links through a linked folder" : "26 links through a linked folder to no file")
            << QStringList { "deep" } << chain << store << "deep/x.conf" << before << false;
    }
}

// The writer finds the file the way the system opens it (each link read
// from the folder it really is in), and writes nothing where the system
// would not get: the write reports the change exactly when that file holds
// it. Either way nothing else appears or goes anywhere, and links stay.
void TestSettingsFileWriter::linksFollowedAsTheSystemDoes()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QString, opened);
    QFETCH(QString, file);
    QFETCH(bool, fileBefore);
    QFETCH(bool, written);
    // Folders and files are made from raw bytes, so "%E9" in a name becomes one byte that is not
    // UTF-8.
    for (const QString &folder : std::as_const(folders))
        makeFolders(rawName(folder));
    const QByteArray original = "[a]\nkept=1\n";
    if (fileBefore) {
        makeFolders(rawFolderOf(rawName(file)));
        putRaw(rawName(file), original);
    }
    for (const QString &link : std::as_const(links)) {
        const QStringList parts = link.split(QStringLiteral(" -> "));
        QString text = parts[1];
        // "@" becomes the test folder's absolute path before the text is decoded to bytes.
        text.replace(QLatin1Char('@'), dir->path());
        QCOMPARE(::symlink(QByteArray::fromPercentEncoding(text.toUtf8()).constData(),
                     rawName(parts[0]).constData()),
            0);
    }
    // The snapshot is taken after setup, so the checks below see only what the write changed.
    const QStringList before = tree(dir->path());
    const QString name = dir->filePath(opened);

    QCOMPARE(SettingsFileWriter::write(name,
                 [](QSettings &settings) {
                     settings.setValue(QStringLiteral("a/changed"), 2);
                     return true;
                 }),
        written);

    if (!written) {
        // A refused write leaves every name and link text as it was, and targetOf names no file
        // for the same path.
        QCOMPARE(tree(dir->path()), before);
        QCOMPARE(SettingsFileWriter::targetOf(name), QString());
        if (fileBefore)
            QCOMPARE(bytesRaw(rawName(file)), original);
        return;
    }
    // A write that succeeded adds only the reached file and any folder on its path not listed
    // before; links and every other name stay.
    QCOMPARE(tree(dir->path()), withPath(before, file));
    // targetOf must agree with the canonical path Qt finds for the reached file.
    QCOMPARE(SettingsFileWriter::targetOf(name), QFileInfo(dir->filePath(file)).canonicalFilePath());
    const QByteArray expected = fileBefore ? "[a]\nchanged=2\nkept=1\n" : "[a]\nchanged=2\n";
    QCOMPARE(bytes(dir->filePath(file)), expected);
    // Reading through the opened name gives the same bytes, so the links still lead to the written
    // file.
    QCOMPARE(bytes(name), expected);
}

void TestSettingsFileWriter::leftoversOfCutWritesAreRemoved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    // What cut writes leave: their copies, and QSettings' lock and temporary
    // file for each.
    QTest::newRow("copy") << ".Wardlet.conf.wardlet-new-AbCdEf" << true;
    QTest::newRow("copy read back") << ".Wardlet.conf.wardlet-check-StUvWx" << true;
    QTest::newRow("lock of a copy") << ".Wardlet.conf.wardlet-new-AbCdEf.lock" << true;
    QTest::newRow("temporary file of a copy") << ".Wardlet.conf.wardlet-new-GhIjKl.MnOpQr" << true;
    // Names users pick for files of their own.
    const char *const own[] = { "Wardlet.conf.new-backup", "Wardlet.conf.new-2024Q1",
        "Wardlet.conf.new-before.txt", "Wardlet.conf.check-passed", "Wardlet.conf.check-before.edit",
        "Wardlet.conf.new-AbCdEf", "Wardlet.conf.new-AbCdEf.lock", "Wardlet.conf.check-StUvWx",
        "Wardlet.conf.profiles-20261214-101010", "Wardlet.conf.unreadable-20261214-101010",
        "Wardlet.conf.bak", ".Wardlet.conf.wardlet-new-AbCdEf.txt", ".Wardlet.conf.wardlet-new-AbCdEfG",
        ".Wardlet.conf.wardlet-new-AbCdE", ".Wardlet.conf.wardlet-other-AbCdEf",
        ".Wardlet.conf.wardlet-new-AbCdEf.lock.old", ".Other.conf.wardlet-new-AbCdEf",
        "Wardlet.conf.wardlet-new-AbCdEf" };
    // Near misses must survive: a five- or seven-character suffix, an extra extension, another
    // tag, another store's name, or no leading dot.
    for (const char *name : own)
        QTest::newRow(name) << name << false;
}

// Writes killed halfway left files beside the store; the next write removes
// exactly those, never a file of the user's.
void TestSettingsFileWriter::leftoversOfCutWritesAreRemoved()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    put(storePath(), bulkyStore());
    // The candidate holds real content, so its removal shows as absence, not as an emptied file.
    put(dir->filePath(name), bulkyStore());
    QVERIFY(SettingsFileWriter::write(storePath(), [](QSettings &settings) {
        settings.setValue(QStringLiteral("a/b"), 1);
        return true;
    }));
    QCOMPARE(QFile::exists(dir->filePath(name)), !removed);
}

// A write killed once its copy is made, as by a crash: the next write
// removes what it left, and the store holds both changes' keys it should.
void TestSettingsFileWriter::leftoversOfAKilledWriteGo()
{
    put(storePath(), bulkyStore());
    QProcess halting;
    // The helper reports "halted" once its copy is made; the test waits up to 10 seconds for that
    // line, then kills it at that point, as a crash would.
    halting.start(QStringLiteral(WARDLET_HALTING_WRITER), { storePath() });
    QVERIFY(halting.waitForReadyRead(10000));
    QCOMPARE(halting.readAllStandardOutput(), QByteArray("halted\n"));
    halting.kill();
    QVERIFY(halting.waitForFinished());
    QVERIFY(folderEntries().size() > 2); // the store, its lock and the copy at least

    QVERIFY(SettingsFileWriter::write(storePath(), [](QSettings &settings) {
        settings.setValue(QStringLiteral("a/b"), 1);
        return true;
    }));
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Wardlet.conf") });
    QSettings settings(storePath(), QSettings::IniFormat);
    QCOMPARE(settings.value("a/b").toInt(), 1);
    // The killed helper's halted/at key never reached the store, and the later write did not take
    // it from the leftover copy.
    QVERIFY(!settings.contains("halted/at"));
}

void TestSettingsFileWriter::strayLinesDoNotBlockAWrite_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("before"); // "": the line comes first
    const QByteArray common = "[CommonSettings]\nDisableLocalization=false\n";
    const QByteArray profiles = "[NagiosServers]\n1\\ProfileName=p\nsize=1\n";
    // Rows without "before" put the line ahead of any group, where QSettings files it under
    // General.
    QTest::newRow("backslash first") << QByteArray("\\ot=web") << QByteArray();
    QTest::newRow("slash first") << QByteArray("/ot=web") << QByteArray();
    QTest::newRow("backslash first, after the general settings") << QByteArray("\\ot=web") << common;
    QTest::newRow("backslash first, no general settings") << QByteArray("\\ot=web") << profiles;
    QTest::newRow("in the profiles' group") << QByteArray("\\2\\ot=web") << profiles;
    QTest::newRow("double backslash") << QByteArray("a\\\\b=1") << common;
    QTest::newRow("slash last") << QByteArray("x/=2") << common;
    QTest::newRow("no key") << QByteArray("=4") << common;
    // Lines QSettings reads as a key that is there already, and would write
    // back as a line it cannot parse.
    QTest::newRow("folds onto the key after it")
        << QByteArray("NumMenuOnLMK/=1\nNumMenuOnLMK=0") << QByteArray("[CommonSettings]\n");
    QTest::newRow("folds onto the key before it")
        << QByteArray("NumMenuOnLMK/=1") << QByteArray("[CommonSettings]\nNumMenuOnLMK=0\n");
    QTest::newRow("folds onto the profiles' size")
        << QByteArray("size/=5\nsize=1") << QByteArray("[NagiosServers]\n1\\ProfileName=p\n");
    QTest::newRow("folds onto a profile's key")
        << QByteArray("1/ServerAddress/=h\nsize=1") << QByteArray("[NagiosServers]\n1\\ServerAddress=a\n");
    QTest::newRow("slash first, folds onto a key")
        << QByteArray("/NumMenuOnLMK=1") << QByteArray("[CommonSettings]\nNumMenuOnLMK=0\n");
    QTest::newRow("double slash, folds onto a key")
        << QByteArray("a//b=1") << QByteArray("[CommonSettings]\na/b=0\n");
}

// A hand-edited line QSettings lists under a key it cannot read back, or
// under another spelling of a key that is there, goes; every key keeps the
// value QSettings reads for it.
void TestSettingsFileWriter::strayLinesDoNotBlockAWrite()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, before);
    // With no "before", the line opens a store holding both known groups; otherwise it follows
    // "before" and group [g] comes after it.
    const QByteArray store = before.isEmpty()
        ? line + "\n[CommonSettings]\nDisableLocalization=false\n[NagiosServers]\n1\\ProfileName=p\nsize=1\n"
        : before + line + "\n[g]\nh=i\n";
    put(storePath(), store);
    // The values QSettings can read before the write are what must survive it, plus the one
    // change.
    QMap<QString, QVariant> expected = readableValues(storePath());
    QVERIFY(SettingsFileWriter::write(storePath(), [](QSettings &settings) {
        settings.setValue(QStringLiteral("g/changed"), 2);
        return true;
    }));
    // QSettings reads an INI value back as text, so the expected 2 is the string "2".
    expected.insert(QStringLiteral("g/changed"), QStringLiteral("2"));
    QCOMPARE(readableValues(storePath()), expected);
    QSettings settings(storePath(), QSettings::IniFormat);
    QCOMPARE(settings.allKeys().size(), expected.size()); // the stray line is gone
    // sync rereads the file; a FormatError status here would mean a line written back does not
    // parse.
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError); // and the next start reads the store
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Wardlet.conf") });
}

QTEST_GUILESS_MAIN(TestSettingsFileWriter)
#include "tst_settingsfilewriter.moc"
