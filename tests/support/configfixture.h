#ifndef CONFIGFIXTURE_H
#define CONFIGFIXTURE_H

// Shared helpers of the configuration window tests: an isolated settings store,
// profile entries written the way the program stores them, modal boxes and
// rename windows answered from the test.

#include "renameprofile.h"
#include "wardlet.h"
#include "wardletconstants.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariantMap>

#include <memory>

namespace fixture {

// Points every per-user location into a fresh folder before Qt looks at them.
inline void isolateHome(const QTemporaryDir &home)
{
    const QByteArray root = home.path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
}

inline void clearStore()
{
    QSettings settings(OrganizationName, ApplicationName);
    settings.clear();
    settings.sync();
}

// General settings that keep a test run quiet: no update check at start-up.
inline void writeCommonSettings()
{
    QSettings settings(OrganizationName, ApplicationName);
    settings.beginGroup(CommonSettingsName);
    settings.setValue(QStringLiteral("AvoidOverlappingMessages"), true);
    settings.setValue(QStringLiteral("DisableLocalization"), true);
    settings.setValue(QStringLiteral("DisableAutoUpdate"), true);
    settings.setValue(QStringLiteral("NumMenuOnLMK"), 0);
    settings.endGroup();
}

// One profile entry: a plain, valid, enabled profile, changed by `overrides`.
inline QVariantMap profileEntry(const QString &name, quint16 port, const QVariantMap &overrides = {})
{
    QVariantMap entry {
        { QStringLiteral("ProfileName"), name },
        { QStringLiteral("ProfileEnabled"), true },
        { QStringLiteral("ServerAddress"), QStringLiteral("127.0.0.1") },
        { QStringLiteral("HTTPPort"), QString::number(port) },
        { QStringLiteral("UseHTTPS"), false },
        { QStringLiteral("RequestPeriod"), 600 },
    };
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        entry.insert(it.key(), it.value());
    return entry;
}

inline void writeProfiles(const QList<QVariantMap> &entries)
{
    QSettings settings(OrganizationName, ApplicationName);
    settings.remove(ServersArrayName);
    settings.beginWriteArray(ServersArrayName, int(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        settings.setArrayIndex(i);
        for (auto it = entries[i].cbegin(); it != entries[i].cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
    settings.endArray();
}

// A value as the file states it, whether the settings object still holds
// what it was given or has read the file since: a text, or a list of two or
// more texts; an empty list is no value.
inline QVariant asStored(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList) {
        const QStringList list = value.toStringList();
        return list.isEmpty() ? QVariant() : list.size() == 1 ? QVariant(list.first()) : QVariant(list);
    }
    return value.isValid() ? QVariant(value.toString()) : QVariant();
}

// Every key of every entry, as the store holds them now.
inline QList<QVariantMap> readEntries()
{
    QSettings settings(OrganizationName, ApplicationName);
    QList<QVariantMap> entries;
    const int size = settings.beginReadArray(ServersArrayName);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        QVariantMap entry;
        const QStringList keys = settings.childKeys();
        for (const QString &key : keys)
            entry.insert(key, asStored(settings.value(key)));
        entries.append(entry);
    }
    settings.endArray();
    return entries;
}

inline QString storePath()
{
    return QSettings(OrganizationName, ApplicationName).fileName();
}

inline QByteArray storeBytes()
{
    QFile file(storePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline int storedSize()
{
    QSettings settings(OrganizationName, ApplicationName);
    const int size = settings.beginReadArray(ServersArrayName);
    settings.endArray();
    return size;
}

// A server that takes connections and never answers, so a started session
// neither fails nor announces anything while a test runs.
class SilentServer
{
public:
    SilentServer() { server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return server.serverPort(); }

private:
    QTcpServer server;
};

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    int width = 0; // as the box sized itself to its texts
};

// Answers message boxes as they come up, in order, and records what they said.
// A box that comes up with no answer left, or with an answer it does not offer,
// is recorded and closed with its escape button, so a test never hangs on it.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        timer.start();
    }

    void answer(QMessageBox::StandardButton button) { answers.append(button); }
    void answerWithTextIn(QMessageBox::StandardButton button, QLineEdit *edit, const QString &text)
    {
        answers.append(button);
        edits.insert(int(answers.size()) - 1, { edit, text });
    }
    QList<SeenBox> seen;
    int unanswered = 0;
    int pending() const { return int(answers.size()) - next; }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == current)
            return;
        current = box;
        seen.append({ box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->width() });
        QAbstractButton *button = nullptr;
        if (next < answers.size()) {
            if (edits.contains(next) && edits[next].first)
                edits[next].first->setText(edits[next].second);
            button = box->button(answers[next++]);
        }
        // No answer left, or one this box does not offer: closed unanswered.
        if (!button) {
            ++unanswered;
            button = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
        }
        if (button)
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    QTimer timer;
    QList<QMessageBox::StandardButton> answers;
    QHash<int, QPair<QPointer<QLineEdit>, QString>> edits;
    int next = 0;
    QPointer<QMessageBox> current;
};

// The rename windows that are open now, oldest first.
inline QList<RenameProfile *> renameWindows()
{
    QList<RenameProfile *> windows;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *window = qobject_cast<RenameProfile *>(widget);
        if (window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

inline void typeName(RenameProfile *window, const QString &name)
{
    window->findChild<QLineEdit *>(QStringLiteral("edNewName"))->setText(name);
}

inline void clickBox(RenameProfile *window, QDialogButtonBox::StandardButton which)
{
    window->findChild<QDialogButtonBox *>(QStringLiteral("bboxOkCancel"))->button(which)->click();
}

// Enters a name in the one open rename window and presses Ok; lets the closed
// window go away afterwards.
inline void answerRename(const QString &name)
{
    const QList<RenameProfile *> windows = renameWindows();
    QCOMPARE(windows.size(), 1);
    typeName(windows.first(), name);
    clickBox(windows.first(), QDialogButtonBox::Ok);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void closeRenameWindows()
{
    const QList<RenameProfile *> windows = renameWindows();
    for (RenameProfile *window : windows)
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What every test of the configuration window holds: the widget under test, a
// server its sessions can connect to, and the answers to its boxes.
class WindowTestBase
{
protected:
    // Closes what is left open, destroys the widget and checks that every box
    // was expected and answered.
    void tearDown()
    {
        closeRenameWindows();
        wardlet.reset();
        QCOMPARE(boxes->unanswered, 0);
        QCOMPARE(boxes->pending(), 0);
        boxes.reset();
    }

    // Types over the field's text as a user does, so its edit signal fires.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    SilentServer server;
    std::unique_ptr<BoxAnswerer> boxes;
    std::unique_ptr<Wardlet> wardlet;
};

} // namespace fixture

// main() of a configuration window test: a home of its own, and an application
// that keeps running when the last window closes, as the tray program does.
#define WARDLET_WINDOW_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QTemporaryDir home;                                                                                  \
        fixture::isolateHome(home);                                                                          \
        QStandardPaths::setTestModeEnabled(true);                                                            \
        QApplication app(argc, argv);                                                                        \
        app.setQuitOnLastWindowClosed(false);                                                                \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

#endif // CONFIGFIXTURE_H
