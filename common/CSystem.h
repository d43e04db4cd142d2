#pragma once

#include <QString>

// Facts about the machine the program runs on. The version numbers, the
// operating-system name and the processor are taken once at creation; every
// other property asks the system at the moment it is read.
// Memory figures are in KB and 64-bit: this machine has more than 2 GB.
class CSystem {
public:
    CSystem();

    bool IsWindows9x() const { return false; }
    bool IsWindowsNT() const { return !IsWindows9x(); }

    qint64 FreePhysicalMemory() const;
    qint64 TotalPhysicalMemory() const;
    qint64 FreeVirtualMemory() const;
    qint64 TotalVirtualMemory() const;
    qint64 FreePageFile() const;
    qint64 TotalPageFile() const;
    qint32 MemoryLoad() const;

    qint16 WinMajor() const { return m_WinMajor; }
    qint16 WinMinor() const { return m_WinMinor; }
    QString Processor() const { return m_Processor; }
    QString ProcessorCount() const { return m_ProcessorCount; }
    QString OSName() const { return m_OSName; }

    QString WindowsDir() const;
    QString SystemDir() const;
    QString User() const;
    QString Machine() const;

private:
    qint16 m_WinMajor = 0;
    qint16 m_WinMinor = 0;
    QString m_Processor;
    QString m_ProcessorCount;
    QString m_OSName;
};
