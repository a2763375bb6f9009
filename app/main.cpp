#include "wardlet.h"
#include "x11focusfilter.h"
#include "x11support.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    X11Support::paintWithoutSharedMemory();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    X11FocusFilter::installForApplication();
    // Fusion is the maintained successor of the old cross-platform style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Windows without an icon of their own (About, rename) show the program's.
    QIcon appIcon;
    for (int size : { 16, 32, 48, 64 })
        appIcon.addFile(QStringLiteral(":/icons/wardlet-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(appIcon);
    Wardlet w;
    return app.exec();
}
