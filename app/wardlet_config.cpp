// The configuration window: opening it, moving a profile between its record and
// the form, the modified flag, the switches' reactions and the filter lists.
#include "messageboxes.h"
#include "wardlet.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

void Wardlet::showAndReadConfig(const QString &profileName)
{
    // Already open: the window is only brought forward and nothing is read again, so the profile
    // on screen and its unsaved edits stay as they are.
    if (isVisible()) {
        activateWindow();
        return;
    }

    // Before placing it: a change of the flags may move the window.
    MessageBoxes::keepAbovePopups(this);
    placeWindow();

    // Each opening starts on the first page of both tab widgets.
    ui.tabMain->setCurrentIndex(0);
    ui.tabConfig->setCurrentIndex(0);
    // Cleared before the selector is filled and the profile is loaded, so loading does not count
    // as an edit.
    configModified = false;
    commonSettingsToForm();

    // Every change of the selection loads that profile; the flag is clear, so no
    // save question comes up.
    ui.cboxProfileName->clear();
    for (const ServerSession *session : std::as_const(sessions))
        ui.cboxProfileName->addItem(session->settings.ProfileName);

    // With no sessions, the selector and the form are emptied and the profile controls are
    // switched off. The New profile action is not among them, so it stays usable.
    if (sessions.isEmpty()) {
        resetProfileForm(true);
        setProfileControlsDisabled(true);
    } else {
        // An empty name loads the first session's profile; a name that matches no session leaves
        // the form untouched.
        profileToForm(profileName);
    }
    MessageBoxes::showToUser(this);
    // Runs after showToUser, because the sizes it compares are only right once the window is
    // shown.
    fitSizeToForm();
}

// The window only grows. For example, a width of 500 and a tab strip that is 480 wide but wants
// 560 gives missingWidth 80 and a fitting width of 580, capped by maximumWidth. When the strip
// already fits, missingWidth is zero or negative and the width stays as it is.
void Wardlet::fitSizeToForm()
{
    // The form is drawn for 440 pixels; where the desktop's fonts make its
    // pages taller, squeezing them would lay controls over one another, so the
    // window grows downwards until everything fits. Translated tab titles can
    // be wider than the window was drawn for; rather than hide tabs behind
    // scroll arrows it grows to the right until the tab strip fits. Measured
    // once shown, when the layout has taken the style's sizes.
    const int fittingHeight = qMin(minimumSizeHint().height(), maximumHeight());
    const QTabBar *tabs = ui.tabConfig->tabBar();
    const int missingWidth = tabs->sizeHint().width() - tabs->width();
    const int fittingWidth = qMin(width() + missingWidth, maximumWidth());
    if (fittingHeight > height() || fittingWidth > width())
        resize(qMax(width(), fittingWidth), qMax(height(), fittingHeight));
}

// QLineEdit::setText clears the modified flag, so the flag is saved and set again as well. Line
// edits inside spin boxes are left out: their text follows the spin box's value.
void Wardlet::retranslateKeepingEdits()
{
    // retranslateUi sets the line edits' texts too, most of them empty; the
    // profile being edited, typed or not, must come through unchanged.
    struct Kept
    {
        QLineEdit *edit;
        QString text;
        bool modified;
    };
    QList<Kept> kept;
    const QList<QLineEdit *> edits = findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits) {
        if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            kept.append({ edit, edit->text(), edit->isModified() });
    }
    ui.retranslateUi(this);
    for (const Kept &k : std::as_const(kept)) {
        k.edit->setText(k.text);
        k.edit->setModified(k.modified);
    }
}

// The first session whose profile name matches exactly, or nullptr.
ServerSession *Wardlet::findSessionByName(const QString &name) const
{
    for (ServerSession *session : sessions) {
        if (session->settings.ProfileName == name)
            return session;
    }
    return nullptr;
}

void Wardlet::profileToForm(const QString &name)
{
    // QList::value(0) yields nullptr when there are no sessions, so an empty list ends here as
    // well.
    ServerSession *session = name.isEmpty() ? sessions.value(0) : findSessionByName(name);
    if (!session)
        return;

    const int index = ui.cboxProfileName->findText(session->settings.ProfileName);
    if (index >= 0 && index != ui.cboxProfileName->currentIndex()) {
        ui.cboxProfileName->setCurrentIndex(index);
        // The selector's own handler may refuse the switch (the edited profile
        // could not be saved) and put the selection back. Filling on would put
        // this profile's values under the edited profile's name, where a later
        // save would store them, so the edited form is left as it stands.
        if (ui.cboxProfileName->currentIndex() != index)
            return;
    }

    // A copy of the session's settings is what the controls are filled from.
    const ProfileSettings p = session->settings;
    ui.cbProfileEnabled->setChecked(p.ProfileEnabled);
    ui.edServerAddress->setText(p.ServerAddress);
    // Toggling HTTPS writes the scheme's default port; the stored one follows.
    // The certificate choice is set too, as the box may not toggle.
    ui.cbUseHttps->setChecked(p.UseHTTPS);
    ui.grBoxSsl->setEnabled(p.UseHTTPS);
    ui.edServerPort->setText(p.ServerPort);
    ui.spinBoxPeriod->setValue(p.RequestPeriod);
    ui.cbAutoClose->setChecked(p.AutoClose);
    ui.spinBoxClose->setValue(p.AutoCloseTime);
    ui.cbExecDir->setChecked(p.UseUserDefExecDir);
    ui.edExecDir->setText(p.UserDefNagiosExecDir);
    ui.cbHostsRequest->setChecked(p.UseUserDefHostsRequest);
    ui.edHostsRequest->setText(p.UserDefHostsRequest);
    ui.cbServicesRequest->setChecked(p.UseUserDefSrvcsRequest);
    ui.edServicesRequest->setText(p.UserDefServicesRequest);
    ui.cbUseHTTPAuth->setChecked(p.UseHTTPAuth);
    ui.edLogin->setText(p.Login);
    ui.edPassword->setText(p.Password);
    ui.rbAllExceptSpecifedHosts->setChecked(p.AllExceptSpecifedHosts);
    ui.rbOnlyListedHosts->setChecked(p.OnlyListedHosts);
    ui.listHosts->clear();
    ui.listHosts->addItems(p.HostsList);
    ui.edAddHost->clear();
    ui.cbUseFilterRegExpHosts->setChecked(p.UseFilterRegExpHosts);
    ui.rbAllExceptSpecifedSrvcs->setChecked(p.AllExceptSpecifedSrvcs);
    ui.rbOnlyListedSrvcs->setChecked(p.OnlyListedSrvcs);
    ui.listServices->clear();
    ui.listServices->addItems(p.ServicesList);
    ui.edAddService->clear();
    ui.cbUseFilterRegExpSrvcs->setChecked(p.UseFilterRegExpSrvcs);
    // Only one of the two modes is checked, and only its frame is enabled.
    if (p.UseBasicRegExpConfig)
        ui.rbBaseRegExpConfig->setChecked(true);
    else
        ui.rbExpertRegExpConfig->setChecked(true);
    ui.frameBasicRegExpConf->setEnabled(p.UseBasicRegExpConfig);
    ui.frameExpertRegExpConf->setEnabled(!p.UseBasicRegExpConfig);
    ui.cbHostDownStat->setChecked(p.UseHostDownStat);
    ui.cbHostUnreachStat->setChecked(p.UseHostUnreachStat);
    ui.cbServiceCritStat->setChecked(p.UseSrvCritStat);
    ui.cbServiceWarnStat->setChecked(p.UseSrvWarnStat);
    ui.cbServiceUnknownStat->setChecked(p.UseSrvUnknStat);
    ui.cbHostsRegExp->setChecked(p.UseUserDefHostsRegExp);
    ui.edHostsRegExp->setText(p.UserDefHostsRegExp);
    // The match positions are shown as decimal text; profileFromForm reads them back with toInt.
    ui.edHostStatRxPos->setText(QString::number(p.HostStatRxPos));
    ui.edHostLinkRxPos->setText(QString::number(p.HostLinkRxPos));
    ui.edHostNameRxPos->setText(QString::number(p.HostNameRxPos));
    ui.cbSrvcsRegExp->setChecked(p.UseUserDefSrvcsRegExp);
    ui.edSrvcsRegExp->setText(p.UserDefSrvcsRegExp);
    ui.edSrvStatRxPos->setText(QString::number(p.SrvStatRxPos));
    ui.edSrvLinkRxPos->setText(QString::number(p.SrvLinkRxPos));
    ui.edSrvNameRxPos->setText(QString::number(p.SrvNameRxPos));
    ui.cbEnableHosts->setChecked(p.EnableHostsMonitoring);
    ui.cbShowHosts->setChecked(p.ShowHostsMessages);
    ui.cbEnableSrvcs->setChecked(p.EnableSrvcsMonitoring);
    ui.cbShowSrvcs->setChecked(p.ShowSrvcsMessages);
    ui.cbPopupsStayOnTop->setChecked(p.PopupsStayOnTop);
    ui.cbUseTrayMessages->setChecked(p.UseTrayMessages);
    ui.cbOpenUrlFromTray->setChecked(p.OpenUrlFromTray);
    ui.cbFlashInTray->setChecked(p.FlashesInTray);
    ui.cbDisableSounds->setChecked(p.DisableSounds);
    ui.rbDenyInvalidCert->setChecked(p.DenySSLCert);
    ui.rbAllowInvalidCert->setChecked(!p.DenySSLCert);

    // Taken from the selector after any switch above. profileFromForm gives this name to the
    // record it builds.
    currentProfileName = ui.cboxProfileName->currentText();
}

// With `clear` set, the selector and the server address are emptied too; otherwise they keep what
// they show and every other control gets its default value.
void Wardlet::resetProfileForm(bool clear)
{
    if (clear)
        ui.cboxProfileName->clear();
    ui.cbProfileEnabled->setChecked(true);
    if (clear)
        ui.edServerAddress->clear();
    // setChecked does not emit clicked, so useHttpsClicked does not run for the HTTPS box below.
    // The port and the SSL group are therefore set directly, to match an unchecked box.
    ui.edServerPort->setText(ServerSession::DefaultHttpPort);
    ui.spinBoxPeriod->setValue(15);
    ui.cbUseHttps->setChecked(false);
    ui.grBoxSsl->setEnabled(false);
    ui.cbAutoClose->setChecked(false);
    ui.spinBoxClose->setValue(ServerSession::DefaultAutoCloseTime.toInt());
    ui.cbExecDir->setChecked(false);
    ui.edExecDir->setText(ServerSession::DefaultExecDir);
    ui.cbHostsRequest->setChecked(false);
    ui.edHostsRequest->setText(ServerSession::DefaultHostsRequest);
    ui.cbServicesRequest->setChecked(false);
    ui.edServicesRequest->setText(ServerSession::DefaultServicesRequest);
    ui.cbUseHTTPAuth->setChecked(false);
    ui.edLogin->clear();
    ui.edPassword->clear();
    ui.rbAllExceptSpecifedHosts->setChecked(true);
    ui.listHosts->clear();
    ui.edAddHost->clear();
    ui.cbUseFilterRegExpHosts->setChecked(false);
    ui.rbAllExceptSpecifedSrvcs->setChecked(true);
    ui.listServices->clear();
    ui.edAddService->clear();
    ui.cbUseFilterRegExpSrvcs->setChecked(false);
    ui.rbBaseRegExpConfig->setChecked(true);
    ui.cbHostDownStat->setChecked(true);
    ui.cbHostUnreachStat->setChecked(true);
    ui.cbServiceCritStat->setChecked(true);
    ui.cbServiceWarnStat->setChecked(true);
    ui.cbServiceUnknownStat->setChecked(false);
    ui.cbHostsRegExp->setChecked(false);
    ui.edHostsRegExp->setText(ServerSession::DefaultHostsRegExp);
    ui.edHostStatRxPos->setText(QStringLiteral("1"));
    ui.edHostLinkRxPos->setText(QStringLiteral("2"));
    ui.edHostNameRxPos->setText(QStringLiteral("3"));
    ui.cbSrvcsRegExp->setChecked(false);
    ui.edSrvcsRegExp->setText(ServerSession::DefaultServicesRegExp);
    ui.edSrvStatRxPos->setText(QStringLiteral("1"));
    ui.edSrvLinkRxPos->setText(QStringLiteral("2"));
    ui.edSrvNameRxPos->setText(QStringLiteral("3"));
    ui.cbEnableHosts->setChecked(true);
    ui.cbShowHosts->setChecked(true);
    ui.cbEnableSrvcs->setChecked(true);
    ui.cbShowSrvcs->setChecked(true);
    ui.cbPopupsStayOnTop->setChecked(true);
    ui.cbUseTrayMessages->setChecked(false);
    ui.cbOpenUrlFromTray->setChecked(true);
    ui.cbFlashInTray->setChecked(true);
    ui.cbDisableSounds->setChecked(false);
    ui.rbDenyInvalidCert->setChecked(true);
}

// Where a custom choice is unchecked, the record gets the ServerSession default rather than what
// the field shows, so text typed into a disabled field is not stored.
ProfileSettings Wardlet::profileFromForm()
{
    ProfileSettings p;
    p.ProfileName = currentProfileName;
    p.ProfileEnabled = ui.cbProfileEnabled->isChecked();
    p.ServerAddress = ui.edServerAddress->text();
    p.ServerPort = ui.edServerPort->text();
    p.RequestPeriod = ui.spinBoxPeriod->value();
    p.UseHTTPS = ui.cbUseHttps->isChecked();
    p.AutoClose = ui.cbAutoClose->isChecked();
    p.AutoCloseTime = ui.spinBoxClose->value();
    p.UseUserDefExecDir = ui.cbExecDir->isChecked();
    // Normalised only when the custom directory is in use, so the stored text begins and ends with
    // "/".
    p.UserDefNagiosExecDir
        = p.UseUserDefExecDir ? normalisedExecDir(ui.edExecDir->text()) : ServerSession::DefaultExecDir;
    p.UseUserDefHostsRequest = ui.cbHostsRequest->isChecked();
    p.UserDefHostsRequest
        = p.UseUserDefHostsRequest ? ui.edHostsRequest->text() : ServerSession::DefaultHostsRequest;
    p.UseUserDefSrvcsRequest = ui.cbServicesRequest->isChecked();
    p.UserDefServicesRequest
        = p.UseUserDefSrvcsRequest ? ui.edServicesRequest->text() : ServerSession::DefaultServicesRequest;
    p.UseHTTPAuth = ui.cbUseHTTPAuth->isChecked();
    p.Login = ui.edLogin->text();
    p.Password = ui.edPassword->text();
    p.AllExceptSpecifedHosts = ui.rbAllExceptSpecifedHosts->isChecked();
    p.OnlyListedHosts = ui.rbOnlyListedHosts->isChecked();
    p.HostsList = listItemTexts(ui.listHosts);
    p.UseFilterRegExpHosts = ui.cbUseFilterRegExpHosts->isChecked();
    p.AllExceptSpecifedSrvcs = ui.rbAllExceptSpecifedSrvcs->isChecked();
    p.OnlyListedSrvcs = ui.rbOnlyListedSrvcs->isChecked();
    p.ServicesList = listItemTexts(ui.listServices);
    p.UseFilterRegExpSrvcs = ui.cbUseFilterRegExpSrvcs->isChecked();
    p.UseBasicRegExpConfig = ui.rbBaseRegExpConfig->isChecked();
    p.UseHostDownStat = ui.cbHostDownStat->isChecked();
    p.UseHostUnreachStat = ui.cbHostUnreachStat->isChecked();
    p.UseSrvCritStat = ui.cbServiceCritStat->isChecked();
    p.UseSrvWarnStat = ui.cbServiceWarnStat->isChecked();
    p.UseSrvUnknStat = ui.cbServiceUnknownStat->isChecked();
    p.UseUserDefHostsRegExp = ui.cbHostsRegExp->isChecked();
    p.UserDefHostsRegExp
        = p.UseUserDefHostsRegExp ? ui.edHostsRegExp->text() : ServerSession::DefaultHostsRegExp;
    // An empty or non-numeric field reads as 0.
    p.HostStatRxPos = ui.edHostStatRxPos->text().toInt();
    p.HostLinkRxPos = ui.edHostLinkRxPos->text().toInt();
    p.HostNameRxPos = ui.edHostNameRxPos->text().toInt();
    p.UseUserDefSrvcsRegExp = ui.cbSrvcsRegExp->isChecked();
    p.UserDefSrvcsRegExp
        = p.UseUserDefSrvcsRegExp ? ui.edSrvcsRegExp->text() : ServerSession::DefaultServicesRegExp;
    p.SrvStatRxPos = ui.edSrvStatRxPos->text().toInt();
    p.SrvLinkRxPos = ui.edSrvLinkRxPos->text().toInt();
    p.SrvNameRxPos = ui.edSrvNameRxPos->text().toInt();
    // In basic mode the record goes to makeBasicRegExps only after every expert field has been
    // read into it.
    if (p.UseBasicRegExpConfig)
        makeBasicRegExps(p);
    p.EnableHostsMonitoring = ui.cbEnableHosts->isChecked();
    p.ShowHostsMessages = ui.cbShowHosts->isChecked();
    p.EnableSrvcsMonitoring = ui.cbEnableSrvcs->isChecked();
    p.ShowSrvcsMessages = ui.cbShowSrvcs->isChecked();
    p.PopupsStayOnTop = ui.cbPopupsStayOnTop->isChecked();
    p.UseTrayMessages = ui.cbUseTrayMessages->isChecked();
    p.OpenUrlFromTray = ui.cbOpenUrlFromTray->isChecked();
    p.DisableSounds = ui.cbDisableSounds->isChecked();
    p.FlashesInTray = ui.cbFlashInTray->isChecked();
    p.DenySSLCert = ui.rbDenyInvalidCert->isChecked();
    // Built only after the form passed the profile check.
    p.IsValid = true;
    return p;
}

// One switch for the whole profile editor. It does not touch actionNewProfile, which keeps a new
// profile possible when the controls are off.
void Wardlet::setProfileControlsDisabled(bool disabled)
{
    ui.tabConfig->setDisabled(disabled);
    ui.cboxProfileName->setDisabled(disabled);
    ui.cbProfileEnabled->setDisabled(disabled);
    ui.actionSaveProfile->setEnabled(!disabled);
    ui.actionSetDefaultSettings->setEnabled(!disabled);
    ui.actionRenameProfile->setEnabled(!disabled);
    ui.actionDeleteProfile->setEnabled(!disabled);
}

// InstantPopup opens the menu on any press of the tool button. The menu is a member of the widget,
// so it lives as long as the button that shows it.
void Wardlet::createProfileActionsMenu()
{
    profileMenu.addAction(ui.actionSaveProfile);
    profileMenu.addAction(ui.actionSetDefaultSettings);
    profileMenu.addAction(ui.actionRenameProfile);
    profileMenu.addSeparator();
    profileMenu.addAction(ui.actionNewProfile);
    profileMenu.addAction(ui.actionDeleteProfile);
    ui.tbActionsProfiles->setMenu(&profileMenu);
    ui.tbActionsProfiles->setPopupMode(QToolButton::InstantPopup);
}

// Walks the widget tree from `parent`. A button, line edit or spin box is connected and not
// descended into, so the line edit inside a spin box is not connected a second time. clicked and
// textEdited come only from the user, while a spin box's textChanged also comes from setValue.
void Wardlet::connectModifySignals(QObject *parent)
{
    const QObjectList children = parent->children();
    for (QObject *child : children) {
        if (auto *button = qobject_cast<QAbstractButton *>(child)) {
            connect(button, &QAbstractButton::clicked, this, qOverload<>(&Wardlet::onConfigModify));
        } else if (auto *edit = qobject_cast<QLineEdit *>(child)) {
            connect(edit, &QLineEdit::textEdited, this, qOverload<const QString &>(&Wardlet::onConfigModify));
        } else if (auto *spin = qobject_cast<QSpinBox *>(child)) {
            connect(spin, &QSpinBox::textChanged, this, qOverload<const QString &>(&Wardlet::onConfigModify));
        } else if (!child->children().isEmpty()) {
            connectModifySignals(child);
        }
    }
}

// Only sets the flag; showAndReadConfig is where it is cleared.
void Wardlet::onConfigModify()
{
    configModified = true;
}

void Wardlet::onConfigModify(const QString &)
{
    configModified = true;
}

// Runs only on a user click, and replaces any typed port with the chosen scheme's default port.
void Wardlet::useHttpsClicked(bool use)
{
    ui.edServerPort->setText(use ? ServerSession::DefaultHttpsPort : ServerSession::DefaultHttpPort);
    ui.grBoxSsl->setEnabled(use);
}

// Balloons switch off the auto-close controls. Switching balloons off again turns the time and its
// label back on only when auto-close is checked; otherwise they stay as they were.
void Wardlet::useTrayMsgsClicked(bool use)
{
    ui.cbAutoClose->setEnabled(!use);
    if (use) {
        ui.spinBoxClose->setEnabled(false);
        ui.lbMinutes->setEnabled(false);
    } else if (ui.cbAutoClose->isChecked()) {
        ui.spinBoxClose->setEnabled(true);
        ui.lbMinutes->setEnabled(true);
    }
}

void Wardlet::addFilterEntry(
    QLineEdit *edit, QListWidget *list, const QString &warningStart, const QString &warningEnd)
{
    // Taken as typed: leading or trailing blanks make a different entry.
    const QString text = edit->text();
    // Empty input is ignored.
    if (text.isEmpty())
        return;
    // MatchFixedString compares without regard to case, so "Web" is refused when "web" is already
    // listed. The typed text stays in the field after the warning.
    if (!list->findItems(text, Qt::MatchFixedString).isEmpty()) {
        showMessage(this, QMessageBox::Warning, tr("Wardlet: warning"), warningStart + text + warningEnd);
        return;
    }
    list->addItem(text);
    edit->clear();
}

void Wardlet::addHost()
{
    addFilterEntry(
        ui.edAddHost, ui.listHosts, tr("Host with name \""), tr("\" was already added to the list."));
}

void Wardlet::delHost()
{
    // Deleting an item takes it out of the list; with nothing selected, nothing changes.
    qDeleteAll(ui.listHosts->selectedItems());
}

void Wardlet::addService()
{
    addFilterEntry(
        ui.edAddService, ui.listServices, tr("Service \""), tr("\" was already added to the list."));
}

void Wardlet::delService()
{
    qDeleteAll(ui.listServices->selectedItems());
}

// A refused profile save (profileSave returns false) also keeps the window open.
void Wardlet::configSaveAndClose()
{
    // General settings the store refused keep the window open as it is; the
    // profile would be refused by the same store.
    if (!saveCommonSettings())
        return;
    if (profileSave()) {
        hide();
        // Rebuilt once the window is hidden, after both saves have succeeded.
        updateTrayToolTip();
    }
}
