// The configuration window and the messages that point into it, in English
// and in the embedded Russian translation (the system language of this test),
// and the titles of the windows whose width stays whatever the title and of
// the boxes that size themselves to their texts.
#include "about.h"
#include "configfixture.h"
#include "informationwindow.h"
#include "wardlettestaccess.h"

#include <QSignalSpy>
#include <QSslError>
#include <QTabBar>
#include <QtTest>

using namespace fixture;

namespace {

// One profile for each rule of the profile check that can fail here, in the
// order of the rules, and one with a bad host entry.
QList<QVariantMap> failingProfiles(quint16 port)
{
    const std::pair<QString, QVariantMap> failures[] = {
        { QString(), {} },
        { QStringLiteral("b"), { { QStringLiteral("ServerAddress"), QString() } } },
        { QStringLiteral("c"), { { QStringLiteral("HTTPPort"), QStringLiteral("0") } } },
        { QStringLiteral("d"),
            { { QStringLiteral("UseUserDefHostsRequest"), true },
                { QStringLiteral("UserDefHostsRequest"), QString() } } },
        { QStringLiteral("e"),
            { { QStringLiteral("UseUserDefSrvcsRequest"), true },
                { QStringLiteral("UserDefServicesRequest"), QString() } } },
        { QStringLiteral("f"), { { QStringLiteral("UseHTTPAuth"), true } } },
        { QStringLiteral("g"),
            { { QStringLiteral("UseHTTPAuth"), true }, { QStringLiteral("Login"), QStringLiteral("u") } } },
        { QStringLiteral("h"),
            { { QStringLiteral("UseBasicRegExpConfig"), false },
                { QStringLiteral("UseUserDefHostsRegExp"), true },
                { QStringLiteral("UserDefHostsRegExp"), QStringLiteral("(") } } },
        { QStringLiteral("i"),
            { { QStringLiteral("UseBasicRegExpConfig"), false },
                { QStringLiteral("UseUserDefSrvcsRegExp"), true },
                { QStringLiteral("UserDefSrvcsRegExp"), QStringLiteral("[") } } },
        { QStringLiteral("j"),
            { { QStringLiteral("UseHostDownStat"), false },
                { QStringLiteral("UseHostUnreachStat"), false } } },
        { QStringLiteral("k"),
            { { QStringLiteral("UseSrvCritStat"), false }, { QStringLiteral("UseSrvWarnStat"), false } } },
        { QStringLiteral("l"),
            { { QStringLiteral("UseFilterRegExpHosts"), true },
                { QStringLiteral("HostsList"), QStringList { "a(" } } } },
    };
    QList<QVariantMap> profiles;
    for (const auto &[name, changes] : failures)
        profiles.append(profileEntry(name, port, changes));
    return profiles;
}

} // namespace

class TestTranslatedWindow : public QObject, public WindowTestBase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tearDown(); }

    void certificateMessageNamesTab_data();
    void certificateMessageNamesTab();
    void tabStripFits_data();
    void tabStripFits();
    void fixedWidthTitlesFit();
    void configurationErrorTitlesFit();

private:
    struct TitledWindow
    {
        QString title;
        int width;
    };
    QList<TitledWindow> fixedWidthWindows(bool russian);
    QList<TitledWindow> configurationErrorBoxes(bool russian);
    static void verifyTitlesFit(const QList<TitledWindow> &english, const QList<TitledWindow> &russian);
    void start(bool russian);
    // Starts over the given profiles; the boxes that the start brings are answered Ok.
    void startWith(bool russian, const QList<QVariantMap> &profiles, int boxesAtStart);
    QString miscTabText();
    // Switches the language as the user does: the general settings page, then Ok.
    void switchToRussian();
};

void TestTranslatedWindow::start(bool russian)
{
    startWith(russian,
        { profileEntry(QStringLiteral("Alpha"), server.port(),
            { { QStringLiteral("UseHTTPS"), true },
                { QStringLiteral("HTTPSPort"), QString::number(server.port()) },
                { QStringLiteral("DenySSLCert"), true } }) },
        0);
}

void TestTranslatedWindow::startWith(bool russian, const QList<QVariantMap> &profiles, int boxesAtStart)
{
    clearStore();
    writeCommonSettings();
    QSettings(OrganizationName, ApplicationName)
        .setValue(CommonSettingsName + QStringLiteral("/DisableLocalization"), !russian);
    writeProfiles(profiles);
    boxes = std::make_unique<BoxAnswerer>();
    for (int i = 0; i < boxesAtStart; ++i)
        boxes->answer(QMessageBox::Ok);
    wardlet = std::make_unique<Wardlet>();
    QCoreApplication::processEvents(); // the posted language change
}

QString TestTranslatedWindow::miscTabText()
{
    Ui_WardletClass &ui = WardletTestAccess(*wardlet).ui();
    return ui.tabConfig->tabText(ui.tabConfig->indexOf(ui.tabMisc));
}

void TestTranslatedWindow::switchToRussian()
{
    WardletTestAccess access(*wardlet);
    access.ui().actionConfig->trigger();
    access.ui().cbDisableLocalization->setChecked(false);
    access.ui().btnOk->click();
    QVERIFY(!wardlet->isVisible());
    QCoreApplication::processEvents();
}

void TestTranslatedWindow::certificateMessageNamesTab_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<bool>("switched"); // started in English, switched in the window
    QTest::newRow("English") << false << false;
    QTest::newRow("Russian") << true << false;
    QTest::newRow("switched to Russian") << false << true;
}

// The message names the tab as it reads in the window, whatever the language.
void TestTranslatedWindow::certificateMessageNamesTab()
{
    QFETCH(bool, russian);
    QFETCH(bool, switched);
    start(russian);
    if (switched)
        switchToRussian();
    const QString tab = miscTabText();
    QCOMPARE(tab == QStringLiteral("Misc"), !(russian || switched));

    ServerSession *session = WardletTestAccess(*wardlet).sessions().first();
    QSignalSpy messages(session, &ServerSession::sendInformation);
    boxes->answer(QMessageBox::No);
    QMetaObject::invokeMethod(session, "processSslErrors", Qt::DirectConnection,
        Q_ARG(QList<QSslError>, { QSslError(QSslError::SelfSignedCertificate) }));
    QCOMPARE(messages.count(), 1);
    const QString text = messages.first().first().toString();
    QVERIFY2(text.contains(QLatin1Char('"') + tab + QLatin1Char('"')), qPrintable(text));
    if (!russian && !switched)
        QVERIFY(text.endsWith(QStringLiteral("On the tab \"Misc\" in configuration window, you can allow SSL "
                                             "certificates which contain errors.\n")));
    else
        QVERIFY2(text.contains(QStringLiteral("На вкладке \"") + tab + QLatin1Char('"')), qPrintable(text));
    QCOMPARE(boxes->seen.size(), 1);
    QVERIFY(boxes->seen.first().text.startsWith(text));
}

void TestTranslatedWindow::tabStripFits_data()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("English") << false;
    QTest::newRow("Russian") << true;
}

// Every tab of the profile pages shows in full, without scroll arrows: the
// window grows to the right as far as the form allows.
void TestTranslatedWindow::tabStripFits()
{
    QFETCH(bool, russian);
    start(russian);
    WardletTestAccess access(*wardlet);
    access.ui().actionConfig->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(wardlet.get()));
    const QTabBar *tabs = access.ui().tabConfig->tabBar();
    QVERIFY(tabs->sizeHint().width() <= tabs->width());
    QVERIFY(wardlet->width() <= 800);
    if (!russian)
        QCOMPARE(wardlet->width(), 540);
    const QSize screen = wardlet->screen()->geometry().size();
    QCOMPARE(wardlet->geometry().left(), screen.width() / 2 - 252);
    wardlet->hide();
}

// The pop-up, the new-profile window and About, as the program opens them.
QList<TestTranslatedWindow::TitledWindow> TestTranslatedWindow::fixedWidthWindows(bool russian)
{
    start(russian);
    QList<TitledWindow> windows;
    const auto take = [&windows](QWidget *window) {
        windows.append({ window->windowTitle(), window->width() });
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    ProfileSettings profile;
    take(new InformationWindow(nullptr,
        { NagiosObjectInfo::HostObject, NagiosObjectInfo::ProblemState, QStringLiteral("web1"),
            QStringLiteral("http://n/web1"), QStringLiteral("HOSTDOWN"), {} },
        profile, QPoint(100, 100)));
    WardletTestAccess(*wardlet).ui().actionNewProfile->trigger();
    const QList<RenameProfile *> renames = renameWindows();
    if (renames.size() == 1)
        take(renames.first());
    take(new About);
    return windows;
}

// The boxes titled "Wardlet: configuration error", with or without the full
// stop, as the program opens them, in order: for a start without profiles;
// for a start over the failing profiles, one box each, and for saving each of
// them in the window (where a bad host entry is an error too, and only a
// warning at the start); for an empty and a taken new name. Any other box
// among them keeps its place.
QList<TestTranslatedWindow::TitledWindow> TestTranslatedWindow::configurationErrorBoxes(bool russian)
{
    startWith(russian, {}, 1);
    QList<SeenBox> seen = boxes->seen;
    tearDown();

    const QList<QVariantMap> profiles = failingProfiles(server.port());
    startWith(russian, profiles, int(profiles.size()));
    Ui_WardletClass &ui = WardletTestAccess(*wardlet).ui();
    ui.actionConfig->trigger();
    for (int i = 0; i < profiles.size(); ++i) {
        ui.cboxProfileName->setCurrentIndex(i);
        boxes->answer(QMessageBox::Ok);
        ui.actionSaveProfile->trigger();
    }
    ui.actionNewProfile->trigger();
    boxes->answer(QMessageBox::Ok);
    answerRename(QString());
    boxes->answer(QMessageBox::Ok);
    answerRename(QStringLiteral("b"));
    seen += boxes->seen;
    wardlet->hide();

    QList<TitledWindow> windows;
    for (const SeenBox &box : std::as_const(seen))
        windows.append({ box.title, box.width });
    return windows;
}

// A window manager cuts a title that is wider than the window leaves it.
// A translated title fits wherever the English one does when it takes no
// larger share of its window than the English title takes of its own (for
// windows of one width: when it leaves at least the same room); a short one
// may take up to half the window, about what icewm's title bar, with the most
// buttons, leaves. Shares, not pixels, for boxes that size themselves to their
// texts: the box and its title grow together with the font, and fonts differ
// from desktop to desktop. Measured in the bold application font, as title
// bars are drawn in bold.
void TestTranslatedWindow::verifyTitlesFit(
    const QList<TitledWindow> &english, const QList<TitledWindow> &russian)
{
    QCOMPARE(russian.size(), english.size());
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    for (int i = 0; i < russian.size(); ++i) {
        const QString &title = russian[i].title;
        QVERIFY2(title != english[i].title, qPrintable(title));
        const qint64 width = metrics.horizontalAdvance(title);
        const qint64 englishWidth = metrics.horizontalAdvance(english[i].title);
        // width / russian width <= english width / english window width, without rounding.
        QVERIFY2(width * english[i].width <= englishWidth * russian[i].width || width <= russian[i].width / 2,
            qPrintable(QStringLiteral("\"%1\" takes %2 of %3 px, \"%4\" takes %5 of %6 px")
                           .arg(title)
                           .arg(width)
                           .arg(russian[i].width)
                           .arg(english[i].title)
                           .arg(englishWidth)
                           .arg(english[i].width)));
    }
}

// These windows keep their width whatever the title.
void TestTranslatedWindow::fixedWidthTitlesFit()
{
    const QList<TitledWindow> english = fixedWidthWindows(false);
    tearDown();
    const QList<TitledWindow> russian = fixedWidthWindows(true);
    QCOMPARE(english.size(), 3);
    verifyTitlesFit(english, russian);
}

// A box sizes itself to its text, so the Russian box may be narrower than the
// English one: its title must fit all the same.
void TestTranslatedWindow::configurationErrorTitlesFit()
{
    const QList<TitledWindow> english = configurationErrorBoxes(false);
    tearDown();
    const QList<TitledWindow> russian = configurationErrorBoxes(true);
    QCOMPARE(russian.size(), english.size());
    QList<TitledWindow> englishErrors;
    QList<TitledWindow> russianErrors;
    for (int i = 0; i < english.size(); ++i) {
        if (!english[i].title.startsWith(QStringLiteral("Wardlet: configuration error")))
            continue;
        englishErrors.append(english[i]);
        russianErrors.append(russian[i]);
    }
    QCOMPARE(englishErrors.size(), 26);
    verifyTitlesFit(englishErrors, russianErrors);
}

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    isolateHome(home);
    QStandardPaths::setTestModeEnabled(true);
    // Russian is the system language; the general setting decides whether it is used.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    qputenv("LANG", "ru_RU.UTF-8");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestTranslatedWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translatedwindow.moc"
