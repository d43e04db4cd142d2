#pragma once

#include <QByteArray>
#include <QString>

// Facts about the machine, read from the kernel at the moment they are asked.
// Memory figures are in KB. Nothing here fails: a fact that cannot be read is
// 0 or an empty text. The parsers are pure so they can be checked with fixtures.
class SystemFacts {
public:
    // Physical memory and swap (the page file of other systems), in KB.
    struct Memory {
        qint64 physicalTotal = 0;
        qint64 physicalFree = 0;
        qint64 pageFileTotal = 0;
        qint64 pageFileFree = 0;
    };
    struct KernelRelease {
        int major = 0;
        int minor = 0;
    };

    static Memory memory(const QString& meminfoPath = QStringLiteral("/proc/meminfo"));
    // MemTotal, MemAvailable (MemFree on kernels without it), SwapTotal, SwapFree.
    static Memory parseMeminfo(const QByteArray& meminfo);
    // Percent of physical memory in use, 0..100; 0 when the total is unknown.
    static qint32 memoryLoad(const Memory& memory);

    // The user address space of this process in KB: the architecture's limit,
    // lowered by an address-space resource limit when one is set.
    static qint64 addressSpaceTotal();
    // The address space this process has mapped (VmSize) in KB.
    static qint64 addressSpaceUsed(const QString& statusPath = QStringLiteral("/proc/self/status"));
    static qint64 parseVmSize(const QByteArray& status);

    static QString kernelName();
    static KernelRelease kernelRelease();
    // "6.1.0-18-amd64" gives 6 and 1; what cannot be read is 0.
    static KernelRelease parseKernelRelease(const QString& release);
    static QString prettyProductName();

    // The first "model name" of the processor list, else the CPU architecture.
    static QString processorModel(const QString& cpuinfoPath = QStringLiteral("/proc/cpuinfo"));
    // The first "model name" value; empty when there is none.
    static QString parseCpuModel(const QByteArray& cpuinfo);
    static int processorCount();

    static QString userName();
    static QString hostName();
    // Where a file the user saves is proposed: the documents folder when it
    // exists (a fresh account may have none), else the home folder.
    static QString documentsFolder();

private:
    // The whole file, or empty when it cannot be read (kernel files report size 0).
    static QByteArray readFile(const QString& path);
    // The number after "key:" on the line starting with key; -1 when absent.
    static qint64 fieldValue(const QByteArray& text, const QByteArray& key);
};
