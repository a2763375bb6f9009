#ifndef ISOLATEDHOME_H
#define ISOLATEDHOME_H

#include <QDir>
#include <QTemporaryDir>

// Points HOME and the XDG folders into a temporary folder before anything
// reads them, so a test never touches the real user's settings or data.
inline QTemporaryDir &isolatedHome()
{
    static QTemporaryDir home;
    static const bool done = [] {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
        return true;
    }();
    Q_UNUSED(done);
    return home;
}

// QTEST_MAIN with the isolated home in place before the application starts.
#define WARDLET_ISOLATED_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        if (!isolatedHome().isValid())                                                                       \
            return 1;                                                                                        \
        QApplication app(argc, argv);                                                                        \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

#endif // ISOLATEDHOME_H
