/*
 * Answers questions about the machine and the current process from /proc text, POSIX calls and Qt.
 * Facts from /proc take two steps: readFile fetches the text, then a parser that opens no file
 * picks the value out, with fieldValue doing the search for the memory figures. The class caches
 * nothing, so two calls can give different figures. A failed read ends as zero, an empty text or a
 * fallback such as one processor.
 */
#include "platform/SystemFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QSysInfo>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {
// The user half of the address space on the architectures we build for.
constexpr qint64 architectureAddressSpace() {
#if defined(__x86_64__)
    // 2^47 bytes are 128 TiB, the lower half of a 48-bit address range.
    return qint64(1) << 47;
#elif defined(__aarch64__)
    return qint64(1) << 48;
#elif defined(__i386__) || defined(__arm__)
    // 3 GiB is the user part when a 32-bit kernel keeps the top 1 GiB for itself.
    return qint64(3) << 30;
#else
    return sizeof(void*) == 8 ? qint64(1) << 47 : qint64(2) << 30;
#endif
}
} // namespace

QByteArray SystemFacts::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

qint64 SystemFacts::fieldValue(const QByteArray& text, const QByteArray& key) {
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The whole name before the first colon must equal the key, so a longer name that merely
        // contains it does not match.
        if (colon < 0 || line.left(colon).trimmed() != key)
            continue;
        const QByteArray rest = line.mid(colon + 1).trimmed();
        qsizetype digits = 0;
        // Stopping at 18 digits keeps the number within qint64, and stopping at the first other
        // character drops the unit: "16384 kB" gives 16384.
        while (digits < rest.size() && digits < 18 && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        // A key without a number counts as absent, and the search does not go on to a later line
        // with the same key.
        if (digits == 0)
            return -1;
        return rest.left(digits).toLongLong();
    }
    return -1;
}

SystemFacts::Memory SystemFacts::memory(const QString& meminfoPath) {
    return parseMeminfo(readFile(meminfoPath));
}

SystemFacts::Memory SystemFacts::parseMeminfo(const QByteArray& meminfo) {
    Memory m;
    // The -1 of an absent field becomes 0 here and below.
    m.physicalTotal = std::max<qint64>(0, fieldValue(meminfo, "MemTotal"));
    qint64 available = fieldValue(meminfo, "MemAvailable");
    // Only a negative result means the field is absent; a reported 0 is kept.
    if (available < 0)
        available = fieldValue(meminfo, "MemFree");
    m.physicalFree = std::max<qint64>(0, available);
    m.pageFileTotal = std::max<qint64>(0, fieldValue(meminfo, "SwapTotal"));
    m.pageFileFree = std::max<qint64>(0, fieldValue(meminfo, "SwapFree"));
    return m;
}

qint32 SystemFacts::memoryLoad(const Memory& memory) {
    if (memory.physicalTotal <= 0)
        return 0;
    // The clamp keeps the percentage within 0..100 even if the free figure exceeds the total.
    const qint64 available = std::clamp<qint64>(memory.physicalFree, 0, memory.physicalTotal);
    // The division rounds the available share down, so the load rounds up: 3000 available of 8000
    // gives 100 - 37 = 63.
    return qint32(100 - available * 100 / memory.physicalTotal);
}

qint64 SystemFacts::addressSpaceTotal() {
    qint64 bytes = architectureAddressSpace();
    rlimit limit{};
    // The limit can only lower the figure; "unlimited" or a limit above the architecture's range
    // leaves it alone.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < rlim_t(bytes))
        bytes = qint64(limit.rlim_cur);
    return bytes / 1024;
}

qint64 SystemFacts::addressSpaceUsed(const QString& statusPath) {
    return parseVmSize(readFile(statusPath));
}

qint64 SystemFacts::parseVmSize(const QByteArray& status) {
    return std::max<qint64>(0, fieldValue(status, "VmSize"));
}

QString SystemFacts::kernelName() {
    utsname names{};
    if (uname(&names) != 0)
        return {};
    return QString::fromLocal8Bit(names.sysname);
}

SystemFacts::KernelRelease SystemFacts::kernelRelease() {
    utsname names{};
    if (uname(&names) != 0)
        return {};
    return parseKernelRelease(QString::fromLocal8Bit(names.release));
}

SystemFacts::KernelRelease SystemFacts::parseKernelRelease(const QString& release) {
    // Only the leading digits of each dotted part count: "18-amd64" is 18.
    const auto leadingNumber = [](const QString& part) {
        // Five digits always fit an int, and a part without leading digits converts to 0.
        qsizetype digits = 0;
        while (digits < part.size() && digits < 5 && part[digits].isDigit())
            ++digits;
        return part.left(digits).toInt();
    };
    const QStringList parts = release.split('.');
    KernelRelease k;
    // value() gives an empty text for a part that is not there, so "6" becomes 6 and 0.
    k.major = leadingNumber(parts.value(0));
    k.minor = leadingNumber(parts.value(1));
    return k;
}

QString SystemFacts::prettyProductName() {
    return QSysInfo::prettyProductName();
}

QString SystemFacts::processorModel(const QString& cpuinfoPath) {
    const QString model = parseCpuModel(readFile(cpuinfoPath));
    // ARM kernels often list no "model name", which is where the architecture name steps in.
    return model.isEmpty() ? QSysInfo::currentCpuArchitecture() : model;
}

QString SystemFacts::parseCpuModel(const QByteArray& cpuinfo) {
    for (const QByteArray& line : cpuinfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon >= 0 && line.left(colon).trimmed() == "model name")
            return QString::fromUtf8(line.mid(colon + 1).trimmed()).simplified();
    }
    return {};
}

int SystemFacts::processorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // An error (-1) counts as one processor, so the result is at least 1.
    return count > 0 && count < INT_MAX ? int(count) : 1;
}

QString SystemFacts::userName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system names no size, so a fixed one is used.
    if (size <= 0)
        size = 16384;
    // The name that entry points to lives in this buffer, which must therefore last until the
    // QString has been made.
    std::vector<char> buffer(size_t(size), '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry; only a null found tells that case
    // apart.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

QString SystemFacts::hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte is kept out of the call and stays zero, so the name is terminated even if it
    // was cut short.
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

QString SystemFacts::documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation only names the folder, so its existence is tested separately.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}
