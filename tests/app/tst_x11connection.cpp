// The program's own X connection, against a real X server this test starts
// (Xvfb, on a display it picks itself).
#include "x11support.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>
#include <QtTest>

#include <dlfcn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <xcb/xcb.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The program's connection while its reads are held back, as when its event
// thread falls behind a busy server; -1 otherwise.
std::atomic<int> heldSocket { -1 };

} // namespace

// Every socket read in the test comes here first, libxcb's of the X
// connection included.
extern "C" ssize_t recvmsg(int socket, msghdr *message, int flags)
{
    using Receive = ssize_t (*)(int, msghdr *, int);
    static const auto receive = reinterpret_cast<Receive>(dlsym(RTLD_NEXT, "recvmsg"));
    while (heldSocket.load() == socket)
        QThread::msleep(1);
    return receive(socket, message, flags);
}

namespace {

// What CTest takes for a skipped test.
constexpr int SkipCode = 77;

// More events than the connection's socket takes: the server keeps the rest.
constexpr int FloodEvents = 2000;

// Another client that holds the server until the owner of `window` has sent
// a request, then changes a property of that window over and over while the
// owner reads nothing: the server has those events waiting to go to the
// owner when it answers the request.
class Flooder : public QThread
{
public:
    Flooder(xcb_connection_t *owner, xcb_window_t window) : owner(owner), window(window) { }

    // Returns once the server is held; the owner's requests wait from then on.
    void hold()
    {
        sentBefore = xcb_total_written(owner);
        start();
        held.acquire();
    }

protected:
    void run() override
    {
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
            xcb_connect(nullptr, nullptr), &xcb_disconnect);
        xcb_connection_t *c = connection.get();
        xcb_grab_server(c);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        held.release();
        // Nothing reaches the owner while the server is held, so nothing
        // holds its connection's lock either.
        QDeadlineTimer deadline(10000);
        while (xcb_total_written(owner) <= sentBefore && !deadline.hasExpired())
            QThread::msleep(1);
        heldSocket = xcb_get_file_descriptor(owner);
        for (int i = 0; i < FloodEvents; ++i)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, "x");
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_ungrab_server(c);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // Time for the server to answer the owner's request.
        QThread::msleep(200);
        heldSocket = -1;
    }

private:
    xcb_connection_t *const owner;
    const xcb_window_t window;
    QSemaphore held;
    uint64_t sentBefore = 0;
};

} // namespace

class TestX11Connection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A window's image drawn while the server holds a pile of events for the
    // program, as it does in a storm of pop-ups being placed and restacked.
    void survivesEventsPiledUpAheadOfAnImage()
    {
        QWindow window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QBackingStore store(&window);
        Flooder flooder(X11Support::connection(), xcb_window_t(window.winId()));
        flooder.hold();
        // A larger image, which may take new memory from the server, drawn,
        // and the server asked for an answer.
        const QRect area(0, 0, 640, 480);
        store.resize(area.size());
        store.beginPaint(area);
        store.endPaint();
        store.flush(area);
        xcb_connection_t *connection = X11Support::connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        QVERIFY(flooder.wait(10000));
        QCOMPARE(xcb_connection_has_error(connection), 0);
    }
};

namespace {

// An X server of the test's own; its display number once it is ready.
QString startXvfb(QProcess &server)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return {};
    // The server ends with the test, however the test ends.
    server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server.start(xvfb,
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24") });
    if (!server.waitForReadyRead(20000))
        return {};
    return QString::fromLatin1(server.readLine().trimmed());
}

} // namespace

int main(int argc, char *argv[])
{
    QProcess server;
    const QString display = startXvfb(server);
    if (display.isEmpty()) {
        std::printf("SKIP: Xvfb is not installed or did not start\n");
        return SkipCode;
    }
    qputenv("DISPLAY", ":" + display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // As the program opens its connection.
    X11Support::paintWithoutSharedMemory();
    QGuiApplication app(argc, argv);
    TestX11Connection test;
    const int failures = QTest::qExec(&test, argc, argv);
    server.terminate();
    server.waitForFinished();
    return failures;
}

#include "tst_x11connection.moc"
