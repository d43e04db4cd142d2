/*
 * Runs the download driver as a child process that kills itself at a chosen step, then starts it
 * again on the same folder and checks the finished workbook. Nothing but the files in that folder
 * carries over from one run to the next, so each test uses one folder per seed for all its runs.
 * Seeded random numbers choose the steps, which lets a failing seed be repeated.
 */
#include "tests/download/DownloadFixture.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <random>

namespace {

// Both ends count: 40 records, so 120 download steps and 40 export steps, 160 in all.
constexpr int kFirst = 100;
constexpr int kLast = 139;
// Three steps per record, then one per converted record in the export.
constexpr int kSteps = 3 * (kLast - kFirst + 1) + (kLast - kFirst + 1);

struct Outcome {
    bool killed;
    int exitCode;
};

Outcome Drive(const QString& folder, qint64 killStep) {
    QProcess driver;
    driver.start(QStringLiteral(IXA_RESUME_DRIVER),
                 {folder, QString::number(kFirst), QString::number(kLast), QString::number(killStep)});
    EXPECT_TRUE(driver.waitForFinished(60000));
    // QProcess reports a death by signal as CrashExit; the exit code has meaning only when
    // `killed` is false.
    return {driver.exitStatus() == QProcess::CrashExit, driver.exitCode()};
}

QString Folder(int seed) {
    const QString folder = QDir(TestFolders::programFolder()).filePath(QStringLiteral("seed%1").arg(seed));
    QDir().mkpath(folder);
    DownloadFixture::CopyTemplates(folder);
    return folder;
}

void ExpectCompleteWorkbook(const QString& folder) {
    EXPECT_EQ(WorkbookMarkers(QDir(folder).filePath(QStringLiteral("out/Measures.xlsx"))),
              MarkerRange(kFirst, kLast));
    EXPECT_TRUE(
        QDir(QDir(folder).filePath(QStringLiteral("BinaryMeasureEvent"))).entryList(QDir::Files).isEmpty());
    // No partial workbook or sheet is left behind.
    EXPECT_EQ(QDir(QDir(folder).filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Measures.xlsx")});
}

} // namespace

// A download killed at random steps, then resumed to the end, gives every
// record of the range exactly once and in order.
TEST(ResumeUnderKills, EveryRecordOnceAfterRandomKills) {
    for (int seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        const QString folder = Folder(seed);
        std::mt19937 random(seed);
        // Steps 0 to 159 all occur in a full run, so the first round is always killed. A resumed
        // run has less to do and may finish before its step comes.
        std::uniform_int_distribution<int> step(0, kSteps - 1);
        int kills = 0;
        bool done = false;
        for (int round = 0; round < 3 && !done; ++round) {
            const Outcome outcome = Drive(folder, step(random));
            kills += outcome.killed;
            done = !outcome.killed;
            if (done) {
                EXPECT_EQ(outcome.exitCode, 0);
            }
        }
        if (!done) {
            const Outcome last = Drive(folder, -1);
            ASSERT_FALSE(last.killed);
            ASSERT_EQ(last.exitCode, 0);
        }
        EXPECT_GT(kills, 0);
        ExpectCompleteWorkbook(folder);
    }
}

// An export that fails for a missing template keeps everything for the next run.
TEST(ResumeUnderKills, FailedExportLosesNothing) {
    for (int seed = 101; seed <= 105; ++seed) {
        SCOPED_TRACE(seed);
        const QString folder = Folder(seed);
        std::mt19937 random(seed);
        // Drawn from 0 to 119, so the kill falls in the download, before the export begins.
        Drive(folder, std::uniform_int_distribution<int>(0, 3 * (kLast - kFirst + 1) - 1)(random));
        const QString modDat = QDir(folder).filePath(QStringLiteral("ModDat.dll"));
        ASSERT_TRUE(QFile::rename(modDat, modDat + QStringLiteral(".away")));
        const Outcome failed = Drive(folder, -1);
        ASSERT_FALSE(failed.killed);
        EXPECT_EQ(failed.exitCode, 3);
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("out/Measures.xlsx"))));
        ASSERT_TRUE(QFile::rename(modDat + QStringLiteral(".away"), modDat));
        // With the template back, the same folder must yield all 40 records.
        const Outcome written = Drive(folder, -1);
        ASSERT_FALSE(written.killed);
        EXPECT_EQ(written.exitCode, 0);
        ExpectCompleteWorkbook(folder);
    }
}
