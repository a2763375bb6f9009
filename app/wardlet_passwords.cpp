// Passwords of the settings store that could not be read or stored: each list
// is told in one box, a line per cause.
#include "wardlet.h"

#include "passwordprotector.h"

#include <QDir>
#include <QHash>

namespace {

// Turns a cause into the end of a sentence that follows a list of profile names; NoProblem falls
// through to an empty string.
QString passwordProblemText(PasswordProtector::Problem problem)
{
    const QString key = QDir::toNativeSeparators(PasswordProtector::defaultKeyFilePath());
    switch (problem) {
    case PasswordProtector::KeyMissing:
        return Wardlet::tr("the key file %1 does not exist.").arg(key);
    case PasswordProtector::KeyNotCreated:
        return Wardlet::tr("the key file %1 cannot be created.").arg(key);
    case PasswordProtector::KeyUnreadable:
        return Wardlet::tr("the key file %1 cannot be read.").arg(key);
    case PasswordProtector::KeyWrongSize:
        // The required size comes from PasswordProtector, so the message follows whatever it
        // requires.
        return Wardlet::tr("the key file %1 is damaged: it must hold exactly %2 bytes.")
            .arg(key)
            .arg(PasswordProtector::keySize());
    case PasswordProtector::CryptoUnavailable:
        return Wardlet::tr("the encryption library cannot be started.");
    case PasswordProtector::ValueUnreadable:
        return Wardlet::tr("the stored value does not match the key file %1: it was stored with another key "
                           "or is damaged.")
            .arg(key);
    case PasswordProtector::NoProblem:
        break;
    }
    return QString();
}

} // namespace

void Wardlet::reportPasswordTroubles(
    QList<PasswordTrouble> &troubles, const QString &heading, const QString &advice)
{
    // An empty list shows no box at all.
    if (troubles.isEmpty())
        return;
    // One line per cause, naming its profiles in their order.
    QList<PasswordProtector::Problem> causes;
    // Names are grouped by cause, while causes keeps the order in which each was first seen, since
    // the hash has no order.
    QHash<int, QStringList> names;
    for (const PasswordTrouble &trouble : std::as_const(troubles)) {
        if (!causes.contains(trouble.problem))
            causes.append(trouble.problem);
        names[trouble.problem].append(QLatin1Char('\'') + trouble.profileName + QLatin1Char('\''));
    }
    // The caller's list is emptied, so each trouble is told only once.
    troubles.clear();
    QString text = heading;
    // For troubles A: KeyMissing, B: KeyUnreadable, C: KeyMissing, the text gets two lines: first
    // 'A', 'C': the key file … does not exist., then 'B': the key file … cannot be read.
    for (PasswordProtector::Problem cause : std::as_const(causes))
        text += QLatin1Char('\n') + names.value(cause).join(QLatin1String(", ")) + QLatin1String(": ")
            + passwordProblemText(cause);
    showMessage(this, QMessageBox::Warning, tr("Wardlet: warning"), text + QLatin1Char('\n') + advice);
}

void Wardlet::reportUnreadablePasswords()
{
    // Reports, then clears, the profiles whose stored password could not be read.
    reportPasswordTroubles(unreadablePasswords,
        tr("The stored HTTP password of these profiles cannot be read, so none is sent for them:"),
        tr("Enter the password again and save the profile: it is then stored anew. Until then the stored "
           "value is kept unchanged."));
}

void Wardlet::reportUnstoredPasswords()
{
    // Reports, then clears, the profiles whose new password could not be stored.
    reportPasswordTroubles(unstoredPasswords,
        tr("The HTTP password of these profiles could not be stored, so the value stored before is kept:"),
        tr("Once the key file is put right, enter the password again and save the profile."));
}
