#ifndef TRAYTESTKIT_H
#define TRAYTESTKIT_H

// Helpers of the tray application's tests: an isolated home, prepared settings
// stores, and modal boxes answered from the test.

#include "wardletconstants.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace TrayTestKit {

// Points every per-user folder into a temporary directory; call before the
// application object exists so nothing reads the real home.
inline void isolateFromHome()
{
    static QTemporaryDir home;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    QStandardPaths::setTestModeEnabled(true);
}

// Replaces the whole settings store by a fixture of tests/data/settings,
// with "@KEY@" in its values replaced from the table.
inline void writeStore(const QString &fixture, const QHash<QString, QString> &values = {})
{
    QSettings store(OrganizationName, ApplicationName);
    store.clear();
    if (!fixture.isEmpty()) {
        QSettings source(QStringLiteral(WARDLET_TEST_DATA "/settings/") + fixture + QStringLiteral(".conf"),
                         QSettings::IniFormat);
        const QStringList keys = source.allKeys();
        for (const QString &key : keys) {
            QVariant value = source.value(key);
            if (value.typeId() == QMetaType::QString) {
                QString text = value.toString();
                for (auto it = values.cbegin(); it != values.cend(); ++it)
                    text.replace(QLatin1Char('@') + it.key() + QLatin1Char('@'), it.value());
                value = text;
            }
            store.setValue(key, value);
        }
    }
    store.sync();
}

// What a modal box showed before the test answered it.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool askedForFocus = true; // as it was shown
    bool acceptsFocus = true; // once on screen, when the test answers it
};

// Whether a window asks to be given the keyboard focus as it is shown. The
// offscreen platform activates every window it shows, so only the request
// can be seen: no activation, and no focus until the window is on screen.
inline bool asksForFocus(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return !window->testAttribute(Qt::WA_ShowWithoutActivating) || !handle
        || !handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Answers the modal message boxes that open while it is armed, in order,
// one answer per box: a standard button, or Escape (QMessageBox::NoButton).
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers = {}) : answers(std::move(answers))
    {
        connect(&poll, &QTimer::timeout, this, &BoxAnswerer::check);
        poll.start(10);
        qApp->installEventFilter(this);
    }
    void add(QMessageBox::StandardButton answer) { answers.append(answer); }
    QList<SeenBox> seen;
    // Class names of other modal windows, which are closed as they open.
    QStringList otherWindows;

private:
    void check()
    {
        QWidget *modal = QApplication::activeModalWidget();
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (modal && !box) {
            otherWindows.append(QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
            return;
        }
        // Answered once on screen, as a user would.
        if (!box || box == last || answers.isEmpty() || !box->windowHandle()->isExposed())
            return;
        last = box;
        SeenBox record;
        record.title = box->windowTitle();
        record.text = box->text();
        record.icon = box->icon();
        record.buttons = box->standardButtons();
        record.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                    : QMessageBox::NoButton;
        record.askedForFocus = askedForFocus.value(box, true);
        record.acceptsFocus = !box->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
        seen.append(record);
        const QMessageBox::StandardButton answer = answers.takeFirst();
        if (answer == QMessageBox::NoButton)
            box->reject();
        else
            box->button(answer)->click();
    }
    // The request is read as the box is shown, before its window is.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show)
            askedForFocus.insert(box, asksForFocus(box));
        return false;
    }

    QList<QMessageBox::StandardButton> answers;
    QPointer<QMessageBox> last;
    QTimer poll;
    QHash<const QMessageBox *, bool> askedForFocus;
};

// Catches what the program hands to the desktop's URL handler, for every
// scheme the test names, instead of starting a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList &schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                                      QStringLiteral("file"), QStringLiteral("ftp"),
                                                      QStringLiteral("javascript"), QStringLiteral("HTTP")})
        : schemes(schemes)
    {
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "openUrl");
    }
    ~UrlCatcher() override
    {
        for (const QString &scheme : std::as_const(schemes))
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void openUrl(const QUrl &url) { opened.append(url); }

private:
    QStringList schemes;
};

// One entry of a pop-up menu as the user sees it.
struct MenuEntry
{
    bool separator = false;
    QString text;
    QString data;
    bool enabled = false;
};

inline QList<MenuEntry> menuEntries(const QMenu *menu)
{
    QList<MenuEntry> entries;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions)
        entries.append({action->isSeparator(), action->text(), action->data().toString(), action->isEnabled()});
    return entries;
}

// Reads the pop-up menu that opens while `open` runs, then chooses the entry
// at `choose` (or closes the menu when it is negative). Returns whether a menu
// opened at all.
template<typename Open>
bool readPopupMenu(Open open, QList<MenuEntry> *entries, int choose = -1, QPoint *shownAt = nullptr)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        *entries = menuEntries(menu);
        if (shownAt)
            *shownAt = menu->pos();
        if (choose >= 0)
            menu->actions().at(choose)->trigger();
        menu->close();
    });
    open();
    QCoreApplication::processEvents();
    return opened;
}

} // namespace TrayTestKit

// Test main for the tray tests: isolated home before the application exists.
#define WARDLET_TRAY_TEST_MAIN(TestObject)                                                                 \
    int main(int argc, char *argv[])                                                                       \
    {                                                                                                      \
        TrayTestKit::isolateFromHome();                                                                    \
        QApplication app(argc, argv);                                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                           \
        TestObject tc;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                         \
        return QTest::qExec(&tc, argc, argv);                                                              \
    }

#endif // TRAYTESTKIT_H
