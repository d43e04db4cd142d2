#include "common/CSystem.h"

#include "platform/SystemFacts.h"

#include <algorithm>

namespace {
constexpr qsizetype MaxUserLength = 79;
} // namespace

// The kernel stands where the Windows version stood: its release numbers are
// the version numbers, and the name says kernel, release and distribution.
CSystem::CSystem() {
    const SystemFacts::KernelRelease release = SystemFacts::kernelRelease();
    m_WinMajor = qint16(release.major);
    m_WinMinor = qint16(release.minor);
    const QString kernel = SystemFacts::kernelName();
    // A kernel that cannot name itself is an unknown platform: no name.
    if (!kernel.isEmpty())
        m_OSName = QStringLiteral("%1 %2.%3 %4")
                       .arg(kernel)
                       .arg(release.major)
                       .arg(release.minor)
                       .arg(SystemFacts::prettyProductName());
    m_Processor = SystemFacts::processorModel();
    m_ProcessorCount = QString::number(SystemFacts::processorCount());
}

qint64 CSystem::FreePhysicalMemory() const {
    return SystemFacts::memory().physicalFree;
}

qint64 CSystem::TotalPhysicalMemory() const {
    return SystemFacts::memory().physicalTotal;
}

qint64 CSystem::FreeVirtualMemory() const {
    return std::max<qint64>(0, SystemFacts::addressSpaceTotal() - SystemFacts::addressSpaceUsed());
}

qint64 CSystem::TotalVirtualMemory() const {
    return SystemFacts::addressSpaceTotal();
}

qint64 CSystem::FreePageFile() const {
    return SystemFacts::memory().pageFileFree;
}

qint64 CSystem::TotalPageFile() const {
    return SystemFacts::memory().pageFileTotal;
}

qint32 CSystem::MemoryLoad() const {
    return SystemFacts::memoryLoad(SystemFacts::memory());
}

QString CSystem::WindowsDir() const {
    return QStringLiteral("/usr");
}

QString CSystem::SystemDir() const {
    return QStringLiteral("/usr/lib");
}

QString CSystem::User() const {
    return SystemFacts::userName().left(MaxUserLength);
}

// The whole host name: Linux names run longer than 15 characters.
QString CSystem::Machine() const {
    return SystemFacts::hostName();
}
