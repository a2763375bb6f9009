/*
 * Checks the resources compiled into the program. Each tray and profile icon must load at 16×16,
 * with or without an alpha channel as its row says, and the application icon must exist at four
 * sizes. Each sound must be a 16-bit mono PCM WAV at 22050 Hz lasting 1.4 to 1.8 seconds, and the
 * Russian catalogs must load and translate known strings. QTest runs each test slot once per row
 * that its _data function adds.
 */
#include <QFile>
#include <QImage>
#include <QResource>
#include <QTranslator>
#include <QtEndian>
#include <QtTest>

// The embedded resource tree: every path the program uses resolves, with the
// formats the tray, the actions and the sound player rely on.
class TestResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void icons_data();
    void icons();
    void applicationIcon();
    void sounds_data();
    void sounds();
    void translations();
};

void TestResources::icons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("normal") << ":/icons/icon16x16.png" << false;
    // Each name becomes its own row, expanded to ":/icons/icon16x16-<name>.png", and must carry
    // alpha, while the plain icon above must not.
    const char *withAlpha[] = { "problem", "server-problem", "host-down-1", "host-down-2", "host-up-1",
        "host-up-2", "add-profile", "save-profile", "delete-profile", "default-profile", "rename-profile" };
    for (const char *name : withAlpha)
        QTest::newRow(name) << QStringLiteral(":/icons/icon16x16-%1.png").arg(QLatin1String(name)) << true;
}

void TestResources::icons()
{
    QFETCH(QString, path);
    QFETCH(bool, alpha);
    QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(16, 16));
    QCOMPARE(image.hasAlphaChannel(), alpha);
}

void TestResources::applicationIcon()
{
    // A missing file gives a null image of size 0×0, so this size comparison also catches an icon
    // that is absent.
    for (int size : { 16, 32, 48, 64 }) {
        QImage image(QStringLiteral(":/icons/wardlet-%1.png").arg(size));
        QCOMPARE(image.size(), QSize(size, size));
    }
}

void TestResources::sounds_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("down") << ":/sounds/HostDown.wav";
    QTest::newRow("up") << ":/sounds/HostUp.wav";
    QTest::newRow("trouble") << ":/sounds/trouble.wav";
}

void TestResources::sounds()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // The reads below reach up to offset 43, so more than 44 bytes keeps every fixed-offset read
    // inside the buffer.
    QVERIFY(data.size() > 44);
    QCOMPARE(data.left(4), QByteArray("RIFF"));
    QCOMPARE(data.mid(8, 8), QByteArray("WAVEfmt "));
    // WAV header fields are little-endian and sit at fixed offsets once the fmt chunk starts at 12
    // and the data chunk at 36, which the two byte comparisons above and below pin down.
    const auto u16 = [&data](int at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    const auto u32 = [&data](int at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    QCOMPARE(u16(20), quint16(1)); // PCM
    QCOMPARE(u16(22), quint16(1)); // mono
    QCOMPARE(u32(24), quint32(22050));
    QCOMPARE(u16(34), quint16(16));
    QCOMPARE(data.mid(36, 4), QByteArray("data"));
    // With 16-bit mono samples each one takes 2 bytes, so a data chunk of 70560 bytes gives 70560
    // / 2 / 22050 = 1.6 seconds.
    const double seconds = u32(40) / 2.0 / 22050.0;
    QVERIFY2(seconds > 1.4 && seconds < 1.8, qPrintable(QString::number(seconds)));
}

void TestResources::translations()
{
    QResource program(QStringLiteral(":/translators/WardletLang_ru.qm"));
    QVERIFY(program.isValid());
    // The catalog must be stored zlib-compressed inside the resource file, not merely present.
    QCOMPARE(program.compressionAlgorithm(), QResource::ZlibCompression);
    QTranslator appTranslator;
    QVERIFY(appTranslator.load(QStringLiteral(":/translators/WardletLang_ru.qm")));
    QCOMPARE(appTranslator.translate("WardletClass", "Disable sounds"), QStringLiteral("Отключить звуки"));

    // qt_ru only names the per-module catalogs; they must resolve beside it.
    for (const char *name : { "qt_ru", "qtbase_ru", "qtmultimedia_ru" })
        QVERIFY(QResource(QStringLiteral(":/translators/%1.qm").arg(QLatin1String(name))).isValid());
    // The Qt catalog is loaded from the same resource folder, and a string from the base module's
    // context must come back translated.
    QTranslator qtTranslator;
    QVERIFY(qtTranslator.load(QStringLiteral(":/translators/qt_ru.qm")));
    QCOMPARE(qtTranslator.translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
