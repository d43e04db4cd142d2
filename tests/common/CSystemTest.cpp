/*
 * Compares what the system object reports with the machine the tests run on. Memory figures are
 * checked for order and range, since their values change from run to run, while kernel numbers,
 * distribution name and host name are held against Qt's QSysInfo. Each test builds its own object
 * and shares nothing with the others.
 */
#include "common/CSystem.h"

#include <QStringList>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

TEST(CSystemTest, MemoryFiguresAreSane) {
    const CSystem system;
    EXPECT_GT(system.TotalPhysicalMemory(), system.FreePhysicalMemory());
    EXPECT_GT(system.FreePhysicalMemory(), 0);
    EXPECT_GT(system.TotalVirtualMemory(), system.FreeVirtualMemory());
    EXPECT_GT(system.FreeVirtualMemory(), 0);
    // Weaker than the memory checks above because a machine may have no swap: 0 in total and 0
    // free must pass.
    EXPECT_GE(system.TotalPageFile(), system.FreePageFile());
    EXPECT_GE(system.FreePageFile(), 0);
    EXPECT_GE(system.MemoryLoad(), 0);
    EXPECT_LE(system.MemoryLoad(), 100);
}

TEST(CSystemTest, NamesTheKernelAndDistribution) {
    const CSystem system;
    EXPECT_FALSE(system.IsWindows9x());
    EXPECT_TRUE(system.IsWindowsNT());
    // Checked against Qt's own reading of the kernel, not against our parser.
    const QStringList release = QSysInfo::kernelVersion().split('.');
    EXPECT_EQ(QString::number(system.WinMajor()), release.value(0));
    // A prefix is enough because the second part can carry a suffix: 6.1-rc3 splits into "6" and
    // "1-rc3", and minor 1 still matches.
    EXPECT_TRUE(release.value(1).startsWith(QString::number(system.WinMinor())));
    const QString expectedName = QStringLiteral("Linux %1.%2 %3")
                                     .arg(system.WinMajor())
                                     .arg(system.WinMinor())
                                     .arg(QSysInfo::prettyProductName());
    EXPECT_EQ(system.OSName(), expectedName);
}

TEST(CSystemTest, ProcessorUserAndMachine) {
    const CSystem system;
    EXPECT_FALSE(system.Processor().isEmpty());
    bool ok = false;
    EXPECT_GE(system.ProcessorCount().toInt(&ok), 1);
    EXPECT_TRUE(ok) << system.ProcessorCount().toStdString();
    EXPECT_FALSE(system.User().isEmpty());
    EXPECT_LE(system.User().size(), 79);
    EXPECT_FALSE(system.Machine().isEmpty());
    EXPECT_EQ(system.Machine(), QSysInfo::machineHostName());
}

} // namespace
