// Sets one key of a settings file the way any other program would, through a
// plain QSettings: writer, file, key, value. Fails when the file refuses it.
#include <QCoreApplication>
#include <QSettings>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    QSettings settings(args[1], QSettings::IniFormat);
    settings.setValue(args[2], args[3]);
    settings.sync();
    return settings.status() == QSettings::NoError ? 0 : 1;
}
