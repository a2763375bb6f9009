// The profile check: the same fourteen rules on a record just read from the
// store and on the profile form before it is saved.
#include "wardlet.h"

#include <QListWidget>
#include <QRegExp>
#include <QSslSocket>

namespace {

// Target of the link in the rich-text message of the SSL rule.
const QString OpenSslDownloadPage = QStringLiteral("https://wiki.openssl.org/index.php/Binaries");

// The values the rules look at, taken from a record or from the form.
struct CheckInput
{
    QString name;
    QString address;
    QString port;
    bool useHostsRequest;
    QString hostsRequest;
    bool useSrvcsRequest;
    QString servicesRequest;
    bool useHttpAuth;
    QString login;
    QString password;
    bool useHostsRegExp;
    QString hostsRegExp;
    bool useSrvcsRegExp;
    QString srvcsRegExp;
    // With basic recognition on, the status rules require at least one ticked status of each kind.
    bool basicRecognition;
    bool hostDown;
    bool hostUnreach;
    bool srvCrit;
    bool srvWarn;
    bool srvUnknown;
    bool useHttps;
    bool hostsFilterRegExp;
    // Texts of the filter list items; they are checked only when the matching filter flag is set.
    QStringList hostsList;
    bool srvcsFilterRegExp;
    QStringList servicesList;
};

// Numbers run from 1 to 14 in checking order. firstFailedRule walks inclusive ranges of them, and
// isSavingConfigOk picks its places entry at number minus one, so any new or moved rule must be
// moved there too.
enum Rule {
    NoRuleFailed = 0,
    RuleName,
    RuleAddress,
    RulePort,
    RuleHostsRequest,
    RuleServicesRequest,
    RuleLogin,
    RulePassword,
    RuleHostsRegExp,
    RuleSrvcsRegExp,
    RuleHostStatus,
    RuleServiceStatus,
    RuleSsl,
    RuleHostsList,
    RuleServicesList
};

bool acceptableExpression(const QString &text)
{
    // An empty pattern counts as unacceptable, although QRegExp would take it as valid.
    return !text.isEmpty() && QRegExp(text, Qt::CaseSensitive, QRegExp::RegExp).isValid();
}

QStringList badListEntries(const QStringList &list)
{
    QStringList bad;
    for (const QString &entry : list) {
        QRegExp rx;
        rx.setPattern(entry);
        // Empty entries are passed over; only patterns that QRegExp rejects are collected, in list
        // order.
        if (!entry.isEmpty() && !rx.isValid())
            bad.append(entry);
    }
    return bad;
}

// Text that is no number reads as 0 and fails like any other number out of range.
bool portOutOfRange(const QString &port)
{
    // Parsed in base 10 with leading zeros allowed: '08080' gives 8080 and passes, while '70000'
    // fails.
    const int number = port.toInt(nullptr, 10);
    return number < 1 || number > 65535;
}

bool ruleFails(int rule, const CheckInput &in)
{
    switch (rule) {
    case RuleName:
        return in.name.isEmpty();
    case RuleAddress:
        return in.address.isEmpty();
    case RulePort:
        // An empty port passes here; both callers fill in the scheme's default before this rule is
        // checked.
        return !in.port.isEmpty() && portOutOfRange(in.port);
    case RuleHostsRequest:
        return in.useHostsRequest && in.hostsRequest.isEmpty();
    case RuleServicesRequest:
        return in.useSrvcsRequest && in.servicesRequest.isEmpty();
    case RuleLogin:
        return in.useHttpAuth && in.login.isEmpty();
    case RulePassword:
        return in.useHttpAuth && in.password.isEmpty();
    case RuleHostsRegExp:
        return in.useHostsRegExp && !acceptableExpression(in.hostsRegExp);
    case RuleSrvcsRegExp:
        return in.useSrvcsRegExp && !acceptableExpression(in.srvcsRegExp);
    case RuleHostStatus:
        // With basic recognition on, at least one host status must be ticked; the next rule asks
        // the same of the three service statuses.
        return in.basicRecognition && !in.hostDown && !in.hostUnreach;
    case RuleServiceStatus:
        return in.basicRecognition && !in.srvCrit && !in.srvWarn && !in.srvUnknown;
    case RuleSsl:
        // Fails only when HTTPS is chosen and Qt's SSL support cannot be loaded.
        return in.useHttps && !QSslSocket::supportsSsl();
    case RuleHostsList:
        return in.hostsFilterRegExp && !badListEntries(in.hostsList).isEmpty();
    case RuleServicesList:
        return in.srvcsFilterRegExp && !badListEntries(in.servicesList).isEmpty();
    // NoRuleFailed and any number outside the enum never fail.
    default:
        return false;
    }
}

int firstFailedRule(const CheckInput &in, int from, int to)
{
    // The range is inclusive and the first failure wins, so one check reports at most one rule.
    for (int rule = from; rule <= to; ++rule) {
        if (ruleFails(rule, in))
            return rule;
    }
    return NoRuleFailed;
}

QString quotedEntries(const QStringList &entries)
{
    QString text;
    for (const QString &entry : entries)
        text += QLatin1Char('\'') + entry + QLatin1String("' ");
    return text;
}

QString badEntriesMessage(int rule, const QStringList &bad)
{
    // The count picks the plural form of the translated text.
    const int count = int(bad.size());
    const QString start = rule == RuleHostsList
        ? Wardlet::tr("Incorrect regular expression(s) in the list of hosts: ", nullptr, count)
        : Wardlet::tr("Incorrect regular expression(s) in the list of services: ", nullptr, count);
    return start + quotedEntries(bad);
}

QString sslMessage()
{
    // Rich text with a link, so callers must show it as Qt::RichText.
    return Wardlet::tr("<font>You can obtain the necessary libraries for work using HTTPS can <a href='")
        + OpenSslDownloadPage + Wardlet::tr("'>here</a>.The work using HTTPS is impossible now.</font>");
}

// The message of a failed rule; rule 3 names the port only at the record level.
QString ruleMessage(int rule, const CheckInput &in, bool recordLevel)
{
    switch (rule) {
    case RuleName:
        return Wardlet::tr("Profile name can't be empty.");
    case RuleAddress:
        return Wardlet::tr("No server address of Nagios found.");
    case RulePort:
        // Only the record message quotes the stored port, e.g. 'Invalid server port number Nagios:
        // 70000'; the form message names no value.
        return recordLevel ? Wardlet::tr("Invalid server port number Nagios: ") + in.port
                           : Wardlet::tr("Invalid server port number Nagios.");
    case RuleHostsRequest:
        return Wardlet::tr("No request for the status of hosts.");
    case RuleServicesRequest:
        return Wardlet::tr("No request for the status of services.");
    case RuleLogin:
        return Wardlet::tr("Not specified HTTP username.");
    case RulePassword:
        return Wardlet::tr("Not specified HTTP password.");
    case RuleHostsRegExp:
        return Wardlet::tr("Not a valid regular expression to analyze the status of hosts.");
    case RuleSrvcsRegExp:
        return Wardlet::tr("Not a valid regular expression to analyze the status of services.");
    case RuleHostStatus:
        return Wardlet::tr("Not specified no status for the host!");
    case RuleServiceStatus:
        return Wardlet::tr("Not specified no status for the service!");
    case RuleSsl:
        return sslMessage();
    case RuleHostsList:
        return badEntriesMessage(rule, badListEntries(in.hostsList));
    case RuleServicesList:
        return badEntriesMessage(rule, badListEntries(in.servicesList));
    default:
        return QString();
    }
}

CheckInput inputFromRecord(const ProfileSettings &p)
{
    // Positional initialisation: the values must follow CheckInput's member order exactly.
    // Otherwise a value lands in the wrong field without any error wherever the types match.
    return { p.ProfileName, p.ServerAddress, p.ServerPort, p.UseUserDefHostsRequest, p.UserDefHostsRequest,
        p.UseUserDefSrvcsRequest, p.UserDefServicesRequest, p.UseHTTPAuth, p.Login, p.Password,
        p.UseUserDefHostsRegExp, p.UserDefHostsRegExp, p.UseUserDefSrvcsRegExp, p.UserDefSrvcsRegExp,
        p.UseBasicRegExpConfig, p.UseHostDownStat, p.UseHostUnreachStat, p.UseSrvCritStat, p.UseSrvWarnStat,
        p.UseSrvUnknStat, p.UseHTTPS, p.UseFilterRegExpHosts, p.HostsList, p.UseFilterRegExpSrvcs,
        p.ServicesList };
}

} // namespace

bool Wardlet::validateProfile(ProfileSettings &profile, bool showMessages)
{
    // Name and address are checked first. Only when both pass is an empty port replaced with the
    // scheme's default, and that value is written into the caller's record.
    int failed = firstFailedRule(inputFromRecord(profile), RuleName, RuleAddress);
    if (!failed && profile.ServerPort.isEmpty())
        profile.ServerPort
            = profile.UseHTTPS ? ServerSession::DefaultHttpsPort : ServerSession::DefaultHttpPort;
    // The input is taken again after the fill, so the port rule sees the default instead of an
    // empty string.
    const CheckInput in = inputFromRecord(profile);
    if (!failed)
        failed = firstFailedRule(in, RulePort, RuleSsl);

    if (failed) {
        if (showMessages) {
            const QString name = profile.ProfileName.isEmpty() ? tr("<empty name>") : profile.ProfileName;
            // The SSL message is rich text, so the prefix is HTML-escaped to show a name
            // containing '<' as typed.
            const bool rich = failed == RuleSsl;
            const QString prefix = tr("Profile '") + name + QLatin1String("': ");
            showMessage(this, QMessageBox::Warning, tr("Wardlet: configuration error"),
                (rich ? prefix.toHtmlEscaped() : prefix) + ruleMessage(failed, in, true),
                rich ? Qt::RichText : Qt::PlainText);
        }
        return false;
    }

    // Bad filter entries only warn here: the filter skips what it cannot use.
    for (int rule : { int(RuleHostsList), int(RuleServicesList) }) {
        // Each list is reported on its own, so two bad lists give two boxes.
        if (showMessages && ruleFails(rule, in))
            showMessage(this, QMessageBox::Information, tr("Wardlet: warning"), ruleMessage(rule, in, true));
    }
    return true;
}

QStringList Wardlet::listItemTexts(const QListWidget *list) const
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

bool Wardlet::isSavingConfigOk()
{
    // Same member order as inputFromRecord, but read from the form's controls.
    CheckInput in { ui.cboxProfileName->currentText(), ui.edServerAddress->text(), ui.edServerPort->text(),
        ui.cbHostsRequest->isChecked(), ui.edHostsRequest->text(), ui.cbServicesRequest->isChecked(),
        ui.edServicesRequest->text(), ui.cbUseHTTPAuth->isChecked(), ui.edLogin->text(),
        ui.edPassword->text(), ui.cbHostsRegExp->isChecked(), ui.edHostsRegExp->text(),
        ui.cbSrvcsRegExp->isChecked(), ui.edSrvcsRegExp->text(), ui.rbBaseRegExpConfig->isChecked(),
        ui.cbHostDownStat->isChecked(), ui.cbHostUnreachStat->isChecked(), ui.cbServiceCritStat->isChecked(),
        ui.cbServiceWarnStat->isChecked(), ui.cbServiceUnknownStat->isChecked(), ui.cbUseHttps->isChecked(),
        ui.cbUseFilterRegExpHosts->isChecked(), listItemTexts(ui.listHosts),
        ui.cbUseFilterRegExpSrvcs->isChecked(), listItemTexts(ui.listServices) };

    int failed = firstFailedRule(in, RuleName, RuleAddress);
    // The user is told before the port field gets the default for the HTTPS box; in.port is then
    // reread, so the port rule checks that value.
    if (!failed && in.port.isEmpty()) {
        showMessage(this, QMessageBox::Information, tr("Wardlet: warning"),
            tr("Server port is not specified and will be installed in the default."));
        ui.edServerPort->setText(
            ui.cbUseHttps->isChecked() ? ServerSession::DefaultHttpsPort : ServerSession::DefaultHttpPort);
        in.port = ui.edServerPort->text();
    }
    if (!failed)
        failed = firstFailedRule(in, RulePort, RuleServicesList);
    if (!failed)
        return true;

    struct Place
    {
        int page;
        QWidget *control;
    };
    // One entry per rule from RuleName to RuleServicesList, hence the repeated frame for both
    // status rules; page is the index within tabConfig.
    const Place places[] = {
        { 0, ui.cboxProfileName },
        { 0, ui.edServerAddress },
        { 0, ui.edServerPort },
        { 0, ui.edHostsRequest },
        { 0, ui.edServicesRequest },
        { 0, ui.edLogin },
        { 0, ui.edPassword },
        { 3, ui.edHostsRegExp },
        { 3, ui.edSrvcsRegExp },
        { 3, ui.frameBasicRegExpConf },
        { 3, ui.frameBasicRegExpConf },
        { 0, ui.cbUseHttps },
        { 1, ui.listHosts },
        { 2, ui.listServices },
    };
    // Here failed lies in 1..14; for example, RuleHostsList (13) picks places[12], the hosts list
    // on page 1.
    const Place &place = places[failed - 1];
    ui.tabMain->setCurrentIndex(0);
    ui.tabConfig->setCurrentIndex(place.page);
    // Focus moves to the control tied to the rule once its page is shown, so the user lands on
    // what needs correcting.
    place.control->setFocus(Qt::OtherFocusReason);
    showMessage(this, QMessageBox::Warning, tr("Wardlet: configuration error"),
        ruleMessage(failed, in, false), failed == RuleSsl ? Qt::RichText : Qt::PlainText);
    return false;
}
