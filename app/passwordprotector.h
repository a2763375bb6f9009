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
    // Why a password could not be stored or read back.
    enum Problem {
        NoProblem,
        KeyMissing, // no file at the key's path
        KeyNotCreated, // no file there, and none could be made
        KeyUnreadable, // a file is there but cannot be read
        KeyWrongSize, // a file is there but does not hold exactly one key
        CryptoUnavailable,
        ValueUnreadable // the key is fine; the value was made with another one or is damaged
    };

    explicit PasswordProtector(const QString &keyFilePath = defaultKeyFilePath());

    // The stored form of a password; empty stays empty. Returns an empty text
    // (logs why, never the password, and says why in `problem`) when no usable
    // key can be had. A key is created only where no file is: an existing key
    // file is never replaced, whatever it holds.
    QString protect(const QString &password, Problem *problem = nullptr) const;

    // The password behind a stored text. A text that is not in the protected
    // form was stored in clear by an earlier version and is returned as it
    // stands. A protected text that cannot be decrypted gives an empty text and
    // `problem` says why: it is never a password, and only the stored text
    // itself may be written back.
    QString unprotect(const QString &stored, Problem *problem = nullptr) const;

    static bool looksProtected(const QString &stored);
    static QString defaultKeyFilePath();
    static constexpr int keySize() { return 32; }
    QString keyFilePath() const { return keyPath; }

private:
    QByteArray readKey(Problem &problem) const;
    QByteArray createKey(Problem &problem) const;

    QString keyPath;
};

#endif // PASSWORDPROTECTOR_H
