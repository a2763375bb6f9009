// Starts a write of a settings file through the program's writer and halts
// halfway, once its copy is made, for the test to kill: file.
#include "settingsfilewriter.h"

#include <QCoreApplication>
#include <QSettings>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    SettingsFileWriter::write(args[1], [](QSettings &settings) {
        settings.setValue(QStringLiteral("halted/at"), 1);
        settings.sync(); // QSettings' own files are made too
        std::puts("halted");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
        return true;
    });
    return 1;
}
