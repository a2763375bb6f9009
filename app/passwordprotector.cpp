/*
 * Encrypts the stored HTTP password with libsodium's secretbox under a random key kept in its own
 * file. protect reads that key, creating it on first use, and seals the UTF-8 password with a
 * fresh nonce. It returns the prefix plus the Base64 of nonce, MAC and ciphertext. unprotect
 * reverses this and hands unprefixed values back as they are. Each failure gives an empty string
 * and is reported through an optional Problem, and key and plaintext buffers are wiped after use.
 */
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
// Keeps the key size the header announces equal to the library's.
static_assert(KeySize == PasswordProtector::keySize());

void setProblem(PasswordProtector::Problem *out, PasswordProtector::Problem problem)
{
    if (out)
        *out = problem;
}

bool sodiumReady()
{
    // Initialised once; sodium_init returns 1 when it has already run, which also counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Wipes a key buffer when it goes out of scope.
struct KeyGuard
{
    QByteArray &key;
    // The guard holds a reference, so it wipes whatever the variable holds at scope exit,
    // including a key that createKey put there.
    ~KeyGuard()
    {
        if (!key.isEmpty())
            sodium_memzero(key.data(), size_t(key.size()));
    }
};

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    // A partial write continues from where it stopped, and an interrupted call is retried. A write
    // of zero bytes counts as failure.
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

QString PasswordProtector::protect(const QString &password, Problem *problem) const
{
    setProblem(problem, NoProblem);
    // An empty password gives an empty result with NoProblem, so nothing is stored.
    if (password.isEmpty())
        return QString();
    if (!sodiumReady()) {
        qCWarning(lcProtector) << "The crypto library cannot start; the HTTP password is not stored.";
        setProblem(problem, CryptoUnavailable);
        return QString();
    }
    Problem keyProblem = NoProblem;
    QByteArray key = readKey(keyProblem);
    // Only a missing key file is created; an unreadable or wrong-sized one is kept and its problem
    // reported.
    if (keyProblem == KeyMissing)
        key = createKey(keyProblem);
    KeyGuard guard { key };
    if (key.isEmpty()) {
        qCWarning(lcProtector) << "No usable key in" << keyPath << "; the HTTP password is not stored.";
        setProblem(problem, keyProblem);
        return QString();
    }

    QByteArray plain = password.toUtf8();
    // The layout is nonce, then MAC, then ciphertext: a 5-byte password takes 24 + 16 + 5 = 45
    // bytes, which is 60 Base64 characters.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char *>(plain.constData()), size_t(plain.size()), nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(plain.data(), size_t(plain.size()));
    return StoredPrefix + QString::fromLatin1(box.toBase64());
}

QString PasswordProtector::unprotect(const QString &stored, Problem *problem) const
{
    setProblem(problem, NoProblem);
    // A value without the prefix is taken as a password stored as plain text and returned
    // unchanged.
    if (!looksProtected(stored))
        return stored;
    if (!sodiumReady()) {
        setProblem(problem, CryptoUnavailable);
        return QString();
    }
    Problem keyProblem = NoProblem;
    QByteArray key = readKey(keyProblem);
    KeyGuard guard { key };
    if (key.isEmpty()) {
        setProblem(problem, keyProblem);
        return QString();
    }

    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(StoredPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Anything shorter than nonce plus MAC cannot hold a sealed value, not even an empty one.
    if (!decoded || (*decoded).size() < overhead) {
        setProblem(problem, ValueUnreadable);
        return QString();
    }
    const QByteArray box = *decoded;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray plain(box.size() - overhead, '\0');
    // The length passed includes the MAC. A wrong key or altered bytes make the check fail.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
            nonce + crypto_secretbox_NONCEBYTES, size_t(box.size() - crypto_secretbox_NONCEBYTES), nonce,
            reinterpret_cast<const unsigned char *>(key.constData()))
        != 0) {
        setProblem(problem, ValueUnreadable);
        return QString();
    }
    const QString password = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return password;
}

QByteArray PasswordProtector::readKey(Problem &problem) const
{
    const QFileInfo info(keyPath);
    // A dangling symbolic link counts as present. It ends as KeyUnreadable and is never replaced
    // by createKey.
    if (!info.exists() && !info.isSymLink()) {
        problem = KeyMissing;
        return QByteArray();
    }
    QFile file(keyPath);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = KeyUnreadable;
        return QByteArray();
    }
    // One byte more than a key is read, so a longer file is also caught as the wrong size.
    QByteArray key = file.read(KeySize + 1);
    if (key.size() != KeySize) {
        if (!key.isEmpty())
            sodium_memzero(key.data(), size_t(key.size()));
        problem = KeyWrongSize;
        return QByteArray();
    }
    // A key others can read protects nothing: take their access away again.
    struct stat st;
    if (::fstat(file.handle(), &st) == 0 && (st.st_mode & 0777) != 0600)
        ::fchmod(file.handle(), S_IRUSR | S_IWUSR);
    problem = NoProblem;
    return key;
}

// Writes a new random key to a private temporary file and links it into place
// in one step, so a reader never sees half a key. link() fails when the name is
// taken: an existing file, even one that holds no usable key, is never
// replaced (the passwords stored under it come back once it is put right), and
// the key of a racing writer that won is read instead.
QByteArray PasswordProtector::createKey(Problem &problem) const
{
    problem = KeyNotCreated;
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
    const bool placed = written && ::link(tempName.constData(), target.constData()) == 0;
    // taken is read before unlink, because unlink may change errno.
    const bool taken = !placed && written && errno == EEXIST;
    ::unlink(tempName.constData());
    if (placed) {
        problem = NoProblem;
        return key;
    }
    sodium_memzero(key.data(), size_t(key.size()));
    return taken ? readKey(problem) : QByteArray();
}
