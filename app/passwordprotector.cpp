#include "passwordprotector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcProtector, "wardlet.protector")

namespace {

const QString StoredPrefix = QStringLiteral("wardlet-protected:1:");
constexpr int KeySize = crypto_secretbox_KEYBYTES;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Wipes a key buffer when it goes out of scope.
struct KeyGuard
{
    QByteArray &key;
    ~KeyGuard()
    {
        if (!key.isEmpty())
            sodium_memzero(key.data(), size_t(key.size()));
    }
};

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

PasswordProtector::PasswordProtector(const QString &keyFilePath)
    : keyPath(keyFilePath)
{
}

QString PasswordProtector::defaultKeyFilePath()
{
    // Beside the settings file, never inside it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Taluvex/Wardlet.key");
}

bool PasswordProtector::looksProtected(const QString &stored)
{
    return stored.startsWith(StoredPrefix);
}

QString PasswordProtector::protect(const QString &password) const
{
    if (password.isEmpty())
        return QString();
    if (!sodiumReady()) {
        qCWarning(lcProtector) << "The crypto library cannot start; the HTTP password is not stored.";
        return QString();
    }
    QByteArray key = readKey();
    if (key.isEmpty())
        key = createKey();
    KeyGuard guard { key };
    if (key.isEmpty()) {
        qCWarning(lcProtector) << "No usable key in" << keyPath << "; the HTTP password is not stored.";
        return QString();
    }

    QByteArray plain = password.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char *>(plain.constData()), size_t(plain.size()), nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(plain.data(), size_t(plain.size()));
    return StoredPrefix + QString::fromLatin1(box.toBase64());
}

QString PasswordProtector::unprotect(const QString &stored) const
{
    if (!looksProtected(stored) || !sodiumReady())
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(StoredPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || (*decoded).size() < overhead)
        return stored;
    const QByteArray box = *decoded;
    QByteArray key = readKey();
    KeyGuard guard { key };
    if (key.isEmpty())
        return stored;

    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray plain(box.size() - overhead, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
            nonce + crypto_secretbox_NONCEBYTES, size_t(box.size() - crypto_secretbox_NONCEBYTES), nonce,
            reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return stored;
    const QString password = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return password;
}

QByteArray PasswordProtector::readKey() const
{
    QFile file(keyPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray key = file.read(KeySize + 1);
    if (key.size() != KeySize) {
        if (!key.isEmpty())
            sodium_memzero(key.data(), size_t(key.size()));
        return QByteArray();
    }
    // A key others can read protects nothing: take their access away again.
    struct stat st;
    if (::fstat(file.handle(), &st) == 0 && (st.st_mode & 0777) != 0600)
        ::fchmod(file.handle(), S_IRUSR | S_IWUSR);
    return key;
}

// Writes a new random key to a private temporary file and moves it into place
// in one step, so a reader never sees half a key. An existing key is never
// replaced by a racing writer: link() fails when the name is taken, and the
// key that won is read instead. A key file of the wrong size cannot decrypt
// anything and is replaced.
QByteArray PasswordProtector::createKey() const
{
    const QFileInfo info(keyPath);
    if (!QDir().mkpath(info.absolutePath()))
        return QByteArray();

    QByteArray key(KeySize, '\0');
    randombytes_buf(key.data(), size_t(key.size()));

    const QByteArray target = QFile::encodeName(keyPath);
    QByteArray tempName = target + ".XXXXXX";
    const int fd = ::mkstemp(tempName.data()); // mode 0600
    if (fd < 0) {
        sodium_memzero(key.data(), size_t(key.size()));
        return QByteArray();
    }
    const bool written = writeAll(fd, key) && ::fsync(fd) == 0;
    ::close(fd);

    bool placed = false;
    if (written) {
        if (::link(tempName.constData(), target.constData()) == 0)
            placed = true;
        else if (errno == EEXIST && readKey().isEmpty())
            placed = ::rename(tempName.constData(), target.constData()) == 0;
    }
    ::unlink(tempName.constData());
    if (placed)
        return key;
    sodium_memzero(key.data(), size_t(key.size()));
    return readKey();
}
