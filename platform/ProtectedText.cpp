#include "platform/ProtectedText.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral("ProtectedText");
const QString kPrefix = QStringLiteral("sodium:");

constexpr std::size_t KeyBytes = crypto_secretbox_KEYBYTES;
constexpr std::size_t NonceBytes = crypto_secretbox_NONCEBYTES;
constexpr std::size_t MacBytes = crypto_secretbox_MACBYTES;

// The key lives on the stack only while it is used and is wiped afterwards.
struct SecretKey {
    std::array<unsigned char, KeyBytes> bytes{};
    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_Fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    int get() const { return m_Fd; }
    // Closes now, so that a failing close can be reported.
    bool close() {
        const int fd = m_Fd;
        m_Fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_Fd;
};

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// What is wrong with the key file, in the edition's words; the file is the first argument.
enum KeyFileText : int {
    NotOpened = 1890,
    NotRead = 1891,
    NotRegular = 1892,
    OtherOwner = 1893,
    OpenToOthers = 1894,
    WrongSize = 1895,
    FolderNotMade = 1896,
    NotCreated = 1897,
    NotWritten = 1898,
};

ProgramError KeyFileError(qint32 number, KeyFileText text, const QStringList& arguments) {
    return ProgramError(number, kSource, StringTable::format(text, arguments));
}

void InitSodium() {
    // sodium_init is safe to call again, but once is enough.
    static const int result = sodium_init();
    if (result < 0)
        throw ProgramError(ErrorNumber::PathFileAccessError, kSource,
                           QStringLiteral("The encryption library cannot be initialised."));
}

// Moves size bytes by repeated calls of step(done), a read or a write of the
// bytes from done on, going on after a signal. False with errno set when a
// call fails or moves nothing (the file ended or the disk took nothing).
template <typename Step> bool AllBytes(std::size_t size, Step step) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, unsigned char* data, std::size_t size) {
    return AllBytes(size, [&](std::size_t done) { return ::read(fd, data + done, size - done); });
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    return AllBytes(size, [&](std::size_t done) { return ::write(fd, data + done, size - done); });
}

// False when there is no key file; a key file that cannot be trusted raises.
bool ReadKey(const QString& path, SecretKey& key) {
    // No symbolic links: the key must be this very file.
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            return false;
        throw KeyFileError(ErrorNumber::PathFileAccessError, NotOpened, {path, SystemError(error)});
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw KeyFileError(ErrorNumber::PathFileAccessError, NotRead, {path, SystemError(errno)});
    if (!S_ISREG(info.st_mode))
        throw KeyFileError(ErrorNumber::PathFileAccessError, NotRegular, {path});
    if (info.st_uid != ::geteuid())
        throw KeyFileError(ErrorNumber::PermissionDenied, OtherOwner, {path});
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw KeyFileError(ErrorNumber::PermissionDenied, OpenToOthers,
                           {path, QStringLiteral("%1").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'))});
    if (info.st_size != static_cast<off_t>(KeyBytes))
        throw KeyFileError(ErrorNumber::PathFileAccessError, WrongSize,
                           {path, QString::number(info.st_size), QString::number(KeyBytes)});
    if (!ReadAll(fd.get(), key.bytes.data(), key.bytes.size()))
        throw KeyFileError(ErrorNumber::PathFileAccessError, NotRead, {path, SystemError(errno)});
    return true;
}

// Writes a new key under a private temporary name and links it into place, so
// that no reader ever sees a half-written key file and a key made at the same
// moment by another instance of the program is kept rather than replaced.
void CreateKey(const QString& path, SecretKey& key) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw KeyFileError(ErrorNumber::PathFileAccessError, FolderNotMade, {path, folder});
    QByteArray temporary = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0)
        throw KeyFileError(ErrorNumber::PathFileAccessError, NotCreated, {path, SystemError(errno)});
    randombytes_buf(key.bytes.data(), key.bytes.size());
    const bool written = ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0 &&
                         WriteAll(fd.get(), key.bytes.data(), key.bytes.size()) && ::fsync(fd.get()) == 0;
    int writeError = errno;
    const bool closed = fd.close();
    if (written)
        writeError = errno;
    if (!written || !closed) {
        ::unlink(temporary.constData());
        throw KeyFileError(ErrorNumber::PathFileAccessError, NotWritten, {path, SystemError(writeError)});
    }
    const bool linked = ::link(temporary.constData(), QFile::encodeName(path).constData()) == 0;
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked)
        return;
    if (linkError == EEXIST && ReadKey(path, key))
        return;
    throw KeyFileError(ErrorNumber::PathFileAccessError, NotCreated, {path, SystemError(linkError)});
}

} // namespace

QString ProtectedText::KeyFilePath() {
    return QFileInfo(SettingsStore::filePath()).absolutePath() + QStringLiteral("/Ixa-LumenDesk.key");
}

bool ProtectedText::IsProtected(const QString& stored) {
    return stored.startsWith(kPrefix);
}

QString ProtectedText::Protect(const QString& plain) {
    InitSodium();
    SecretKey key;
    const QString path = KeyFilePath();
    if (!ReadKey(path, key))
        CreateKey(path, key);

    QByteArray message = plain.toUtf8();
    QByteArray box(static_cast<qsizetype>(NonceBytes + MacBytes) + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, NonceBytes);
    crypto_secretbox_easy(nonce + NonceBytes, reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, key.bytes.data());
    sodium_memzero(message.data(), static_cast<std::size_t>(message.size()));
    return kPrefix + QString::fromLatin1(box.toBase64());
}

std::optional<QString> ProtectedText::Unprotect(const QString& stored) {
    if (!IsProtected(stored))
        return stored;
    const QString encoded = stored.mid(kPrefix.size());
    // Base64 is ASCII: anything else is damage, not a character to guess at.
    for (const QChar c : encoded) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < static_cast<qsizetype>(NonceBytes + MacBytes))
        return std::nullopt;
    const QByteArray& box = decoded.decoded;

    InitSodium();
    SecretKey key;
    if (!ReadKey(KeyFilePath(), key))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const auto cipherSize = static_cast<std::size_t>(box.size()) - NonceBytes;
    QByteArray message(static_cast<qsizetype>(cipherSize - MacBytes), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + NonceBytes,
                                   cipherSize, nonce, key.bytes.data()) != 0)
        return std::nullopt;
    const QString plain = QString::fromUtf8(message);
    sodium_memzero(message.data(), static_cast<std::size_t>(message.size()));
    return plain;
}
