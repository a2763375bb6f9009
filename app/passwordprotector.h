#ifndef PASSWORDPROTECTOR_H
#define PASSWORDPROTECTOR_H

#include <QByteArray>
#include <QString>

// Keeps the HTTP passwords out of the settings file in clear text. A random
// per-user key lives in a file only the user can read; a password is stored
// encrypted with it as one text: a fixed prefix, a version and base64 of nonce
// and ciphertext. Another platform can put its own facility behind the same
// two calls.
class PasswordProtector
{
public:
    explicit PasswordProtector(const QString &keyFilePath = defaultKeyFilePath());

    // The stored form of a password; empty stays empty. Returns an empty text
    // (and logs why, never the password) when no usable key can be had.
    QString protect(const QString &password) const;

    // The password behind a stored text. A text that is not in the protected
    // form, or does not decrypt with this user's key, was stored in clear by an
    // earlier version and is returned as it stands.
    QString unprotect(const QString &stored) const;

    static bool looksProtected(const QString &stored);
    static QString defaultKeyFilePath();
    QString keyFilePath() const { return keyPath; }

private:
    QByteArray readKey() const;
    QByteArray createKey() const;

    QString keyPath;
};

#endif // PASSWORDPROTECTOR_H
