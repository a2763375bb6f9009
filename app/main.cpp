#include "wardlet.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // Fusion took the place of the old Plastique style.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    int exitCode = 0;
    {
        Wardlet wardlet;
        exitCode = app.exec();
    }
    return exitCode;
}
