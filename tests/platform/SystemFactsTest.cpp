/*
 * Checks the parsers for the kernel's /proc texts on fixed input, then the same facts on the
 * running machine. Several facts come as a pair, a parser that takes text and a reader that takes
 * a path; a nonexistent path shows the fallback, zero for sizes and the CPU architecture for the
 * processor model. Memory sizes stay in the kB the kernel reports. The last test changes HOME for
 * the whole process and puts it back at its end.
 */
#include "platform/SystemFacts.h"

#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// MemFree and MemAvailable differ, so a test can tell which one was taken. The swap lines supply
// the page file fields.
const QByteArray meminfoFixture = "MemTotal:       24682120 kB\n"
                                  "MemFree:        20346512 kB\n"
                                  "MemAvailable:   22343164 kB\n"
                                  "Buffers:             972 kB\n"
                                  "SwapCached:            0 kB\n"
                                  "SwapTotal:       2097148 kB\n"
                                  "SwapFree:        1048576 kB\n"
                                  "HugePages_Total:       0\n";

TEST(SystemFactsTest, ParsesMeminfo) {
    const SystemFacts::Memory m = SystemFacts::parseMeminfo(meminfoFixture);
    EXPECT_EQ(m.physicalTotal, 24682120);
    EXPECT_EQ(m.physicalFree, 22343164); // MemAvailable, not MemFree
    EXPECT_EQ(m.pageFileTotal, 2097148);
    EXPECT_EQ(m.pageFileFree, 1048576);
}

TEST(SystemFactsTest, MeminfoWithoutAvailableFallsBackToFree) {
    // Old kernels write no MemAvailable line. The missing swap lines leave the page file total at
    // 0.
    const SystemFacts::Memory m = SystemFacts::parseMeminfo("MemTotal: 1000 kB\nMemFree: 400 kB\n");
    EXPECT_EQ(m.physicalTotal, 1000);
    EXPECT_EQ(m.physicalFree, 400);
    EXPECT_EQ(m.pageFileTotal, 0);
}

TEST(SystemFactsTest, UnreadableMeminfoGivesZeros) {
    // One MemTotal line has a unit but no number, the other not even a colon; neither may yield a
    // value.
    for (const QByteArray& text : {QByteArray(), QByteArray("garbage\n:::\nMemTotal: kB\nMemTotal\n")}) {
        const SystemFacts::Memory m = SystemFacts::parseMeminfo(text);
        EXPECT_EQ(m.physicalTotal, 0) << text.constData();
        EXPECT_EQ(m.physicalFree, 0) << text.constData();
    }
    const SystemFacts::Memory missing = SystemFacts::memory(QStringLiteral("/nonexistent/meminfo"));
    EXPECT_EQ(missing.physicalTotal, 0);
    EXPECT_EQ(missing.pageFileFree, 0);
    // With a total of 0 there is nothing to divide by, so the load is defined as 0.
    EXPECT_EQ(SystemFacts::memoryLoad(missing), 0);
}

TEST(SystemFactsTest, MemoryLoad) {
    struct Case {
        qint64 total, available;
        qint32 load;
    };
    // The load is the used share in whole percent: 750 of 1000 gives 75, and 2 of 3 is 66.7,
    // rounded to 67. More available than total gives 0, not a negative load.
    const Case cases[] = {
        {1000, 250, 75}, {1000, 1000, 0}, {1000, 0, 100}, {3, 1, 67}, {0, 0, 0}, {1000, 2000, 0},
    };
    for (const Case& c : cases) {
        SystemFacts::Memory m;
        m.physicalTotal = c.total;
        m.physicalFree = c.available;
        EXPECT_EQ(SystemFacts::memoryLoad(m), c.load) << c.total << " " << c.available;
    }
}

TEST(SystemFactsTest, ParsesVmSize) {
    EXPECT_EQ(
        SystemFacts::parseVmSize("Name:\tx\nVmPeak:\t    3900 kB\nVmSize:\t    3892 kB\nVmRSS:\t 2028 kB\n"),
        3892);
    // A kernel thread has no address space of its own, so its status has no VmSize line.
    EXPECT_EQ(SystemFacts::parseVmSize("Name:\tkthreadd\nState:\tS\n"), 0);
    EXPECT_EQ(SystemFacts::addressSpaceUsed(QStringLiteral("/nonexistent/status")), 0);
}

TEST(SystemFactsTest, ParsesCpuModel) {
    const QByteArray x86 = "processor\t: 0\nvendor_id\t: AuthenticAMD\n"
                           "model name\t: AMD EPYC 7763 64-Core Processor\nflags\t\t: fpu vme\n\n"
                           "processor\t: 1\nmodel name\t: Other model\n";
    // The first model name counts, even when a later processor has another.
    EXPECT_EQ(SystemFacts::parseCpuModel(x86), QStringLiteral("AMD EPYC 7763 64-Core Processor"));
    const QByteArray arm = "processor\t: 0\nBogoMIPS\t: 48.00\nCPU implementer\t: 0x41\n";
    EXPECT_EQ(SystemFacts::parseCpuModel(arm), QString());
    EXPECT_EQ(SystemFacts::processorModel(QStringLiteral("/nonexistent/cpuinfo")),
              QSysInfo::currentCpuArchitecture());
}

TEST(SystemFactsTest, ParsesKernelRelease) {
    struct Case {
        const char* release;
        int major, minor;
    };
    // Parsing ends at the first part that does not fit: "4.19-rc1" still gives minor 19, a third
    // number is ignored, a missing minor is 0, and a text without a leading number gives 0 for
    // both.
    const Case cases[] = {
        {"6.1.0-18-amd64", 6, 1},
        {"6.18.44-fc-v2771", 6, 18},
        {"5.15", 5, 15},
        {"4.19-rc1", 4, 19},
        {"5", 5, 0},
        {"", 0, 0},
        {"abc.def", 0, 0},
    };
    for (const Case& c : cases) {
        const SystemFacts::KernelRelease k = SystemFacts::parseKernelRelease(QString::fromLatin1(c.release));
        EXPECT_EQ(k.major, c.major) << c.release;
        EXPECT_EQ(k.minor, c.minor) << c.release;
    }
}

TEST(SystemFactsTest, ThisMachineGivesSaneFacts) {
    const SystemFacts::Memory m = SystemFacts::memory();
    EXPECT_GT(m.physicalTotal, m.physicalFree);
    EXPECT_GT(m.physicalFree, 0);
    // Equality is allowed because a machine without swap has 0 for both.
    EXPECT_GE(m.pageFileTotal, m.pageFileFree);
    const qint32 load = SystemFacts::memoryLoad(m);
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);

    EXPECT_GT(SystemFacts::addressSpaceUsed(), 0);
    EXPECT_GT(SystemFacts::addressSpaceTotal(), SystemFacts::addressSpaceUsed());

    EXPECT_EQ(SystemFacts::kernelName(), QStringLiteral("Linux"));
    EXPECT_GE(SystemFacts::kernelRelease().major, 3);
    EXPECT_FALSE(SystemFacts::processorModel().isEmpty());
    EXPECT_GE(SystemFacts::processorCount(), 1);
    EXPECT_FALSE(SystemFacts::userName().isEmpty());
    EXPECT_FALSE(SystemFacts::hostName().isEmpty());
}

// A fresh account has no documents folder: a file to save is proposed in
// the home folder, which exists, never in a folder that does not.
TEST(SystemFactsTest, DocumentsFolderIsOneThatExists) {
    // Kept so that HOME can be restored after the loop.
    const QByteArray home = qgetenv("HOME");
    for (const bool withDocuments : {false, true}) {
        // The folder is deleted at the end of each pass, so HOME names a missing folder until it
        // is set again.
        QTemporaryDir account;
        ASSERT_TRUE(account.isValid());
        if (withDocuments)
            ASSERT_TRUE(QDir(account.path()).mkdir(QStringLiteral("Documents")));
        // documentsFolder has to follow HOME at each call; an answer remembered from the first
        // pass would fail the second.
        qputenv("HOME", account.path().toLocal8Bit());
        const QString expected =
            withDocuments ? QDir(account.path()).filePath(QStringLiteral("Documents")) : account.path();
        EXPECT_EQ(QDir(SystemFacts::documentsFolder()), QDir(expected)) << withDocuments;
    }
    qputenv("HOME", home);
}

} // namespace
