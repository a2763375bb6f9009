// Where the keyboard goes on X11: the program's own windows under focus offers
// and activation requests of the window manager, fed as the X events they are.
#include "informationwindow.h"
#include "messageboxes.h"
#include "renameprofile.h"
#include "x11focusfilter.h"

#include <QMessageBox>
#include <QPointer>
#include <QtTest>

#include <xcb/xproto.h>

#include <cstring>
#include <functional>

namespace {

// Any values do: the filter compares atoms only with those it was given.
constexpr X11FocusFilter::Atoms TestAtoms { 301, 302, 303 };
constexpr quint32 WmDeleteWindow = 304;
constexpr quint32 OtherAtom = 305;
constexpr quint32 ForeignWindow = 0x7fff0001;

enum Message { FocusOffer, CloseRequest, ActivationRequest, OtherMessage, FocusInEvent, NarrowMessage };
enum Target { Popup, WaitingBox, AskedBox, RenameWindow, Foreign };

// As the server delivers it; one sent by a client has the high bit set.
QByteArray xEvent(Message message, quint32 window)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE | 0x80;
    event.format = 32;
    event.window = window;
    event.type = TestAtoms.wmProtocols;
    switch (message) {
    case FocusOffer:
        event.data.data32[0] = TestAtoms.wmTakeFocus;
        break;
    case CloseRequest:
        event.data.data32[0] = WmDeleteWindow;
        break;
    case ActivationRequest:
        event.type = TestAtoms.netActiveWindow;
        event.data.data32[0] = 1; // from an application
        break;
    case OtherMessage:
        event.type = OtherAtom;
        break;
    case FocusInEvent:
        event.response_type = XCB_FOCUS_IN;
        break;
    case NarrowMessage:
        event.format = 8;
        event.data.data32[0] = TestAtoms.wmTakeFocus;
        break;
    }
    return QByteArray(reinterpret_cast<const char *>(&event), sizeof event);
}

ProfileSettings popupProfile()
{
    ProfileSettings profile {};
    profile.PopupsStayOnTop = true;
    return profile;
}

// Runs `check` while a box waits: one the program opened on its own, or one
// the user asked for, then closes it.
void whileBoxWaits(bool unbidden, const std::function<void(QMessageBox *)> &check)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Wardlet: error"), QStringLiteral("failed"),
        QMessageBox::Yes | QMessageBox::No);
    QTimer::singleShot(0, &box, [&box, check] {
        if (QTest::qWaitForWindowExposed(&box))
            check(&box);
        box.reject();
    });
    if (unbidden)
        MessageBoxes::execUnbidden(box);
    else
        MessageBoxes::exec(box);
}

} // namespace

class TestX11FocusFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A window that takes no keyboard declines every focus offer: Qt would
    // hand it on to the modal window that blocks it. An activation request,
    // the program's own or another client's, moves nothing by itself: only
    // the focus the window manager then gives does. All else goes to Qt.
    void decisions_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("focus offer to a pop-up") << int(FocusOffer) << int(Popup) << true;
        QTest::newRow("focus offer to a box opened by a poll") << int(FocusOffer) << int(WaitingBox) << true;
        QTest::newRow("focus offer to a box the user asked for") << int(FocusOffer) << int(AskedBox) << false;
        QTest::newRow("focus offer to the rename window") << int(FocusOffer) << int(RenameWindow) << false;
        QTest::newRow("focus offer to another program") << int(FocusOffer) << int(Foreign) << false;
        QTest::newRow("close request to a pop-up") << int(CloseRequest) << int(Popup) << false;
        QTest::newRow("activation of a box opened by a poll") << int(ActivationRequest) << int(WaitingBox) << true;
        QTest::newRow("activation of the rename window") << int(ActivationRequest) << int(RenameWindow) << true;
        QTest::newRow("activation of another program") << int(ActivationRequest) << int(Foreign) << true;
        QTest::newRow("other message to a box") << int(OtherMessage) << int(WaitingBox) << false;
        QTest::newRow("focus event of a pop-up") << int(FocusInEvent) << int(Popup) << false;
        QTest::newRow("focus offer in 8-bit format") << int(NarrowMessage) << int(Popup) << false;
    }
    void decisions()
    {
        QFETCH(int, message);
        QFETCH(int, target);
        QFETCH(bool, dropped);
        X11FocusFilter filter(TestAtoms);
        const auto decide = [&](const QWidget *window) {
            const quint32 id = window ? quint32(window->winId()) : ForeignWindow;
            QByteArray event = xEvent(Message(message), id);
            return filter.nativeEventFilter("xcb_generic_event_t", event.data(), nullptr);
        };
        if (target == WaitingBox || target == AskedBox) {
            bool decided = !dropped;
            whileBoxWaits(target == WaitingBox, [&](QMessageBox *box) { decided = decide(box); });
            QCOMPARE(decided, dropped);
            return;
        }
        QPointer<QWidget> window;
        if (target == Popup)
            window = new InformationWindow(nullptr, NagiosObjectInfo {}, popupProfile(), QPoint(100, 100));
        else if (target == RenameWindow)
            (window = new RenameProfile())->show();
        const auto cleanUp = qScopeGuard([&] {
            if (window)
                window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        if (window)
            QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(decide(window), dropped);
    }

    // Only X events are read.
    void otherEventKindsPass()
    {
        X11FocusFilter filter(TestAtoms);
        QByteArray event = xEvent(ActivationRequest, ForeignWindow);
        QVERIFY(!filter.nativeEventFilter("windows_generic_MSG", event.data(), nullptr));
    }
};

QTEST_MAIN(TestX11FocusFilter)
#include "tst_x11focusfilter.moc"
