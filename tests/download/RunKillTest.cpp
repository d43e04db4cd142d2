// Whole runs killed at random steps, or hit by line faults at random
// records, then run again to the end: every record of the range is in a
// workbook, and no workbook holds a record twice.
#include "common/Global.h"
#include "tests/download/RunBench.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <random>

namespace {
using Kind = LogRing::Kind;
constexpr uint16_t kMeasures = 24;
constexpr uint16_t kEvents = 10;
// Seeds in blocks of ten, one test each: a whole run costs seconds (the
// client's pauses around opening the port), a test must end in minutes.
constexpr int kBlock = 10;

struct Outcome {
    bool killed;
    int exitCode;
    qint64 steps;
};

// Every record of 1..last is in one of the workbooks, none twice in one.
void ExpectEveryRecordOnce(const QStringList& books, int last,
                           const std::function<QList<int>(const QString&)>& read) {
    QSet<int> seen;
    for (const QString& book : books) {
        const QList<int> markers = read(book);
        EXPECT_EQ(QSet<int>(markers.begin(), markers.end()).size(), markers.size()) << book.toStdString();
        seen.unite(QSet<int>(markers.begin(), markers.end()));
    }
    const QList<int> range = RunBench::RingRange(1, last);
    EXPECT_EQ(seen, QSet<int>(range.begin(), range.end()));
}

struct Block {
    qint32 action;
    int first; // seed
};

std::string BlockName(const ::testing::TestParamInfo<Block>& info) {
    return (info.param.action == DownloadRun::ManualDownload ? "Manual" : "Scheduled") +
           std::to_string(info.param.first);
}

std::vector<Block> Blocks() {
    std::vector<Block> blocks;
    for (const qint32 action : {DownloadRun::ManualDownload, DownloadRun::ScheduledDownload})
        for (int first = 1; first <= 50; first += kBlock)
            blocks.push_back({action, first});
    return blocks;
}
} // namespace

class RunKillTest : public RunBench, public ::testing::WithParamInterface<Block> {
protected:
    RunKillTest() {
        plant = AddPlant(QStringLiteral("Solar farm"));
        AddGroup(plant, QStringLiteral("Roof"), 3);
        AddRing(Device(3), Kind::Measures, 0, kMeasures);
        AddRing(Device(3), Kind::Events, 0, kEvents);
        Select(plant);
    }

    void ResetPointers() {
        Device(3).edit([](SimMemory& m) {
            LogRing::setPointers(m, Kind::Measures, 0, kMeasures);
            LogRing::setPointers(m, Kind::Events, 0, kEvents);
        });
    }

    // A program folder of its own with the archive and the templates.
    QString SeedFolder(const QString& name) const {
        const QString folder = QDir(TestFolders::programFolder()).filePath(name);
        QDir().mkpath(folder);
        DownloadFixture::CopyTemplates(folder);
        QFile::copy(archive.Path(), QDir(folder).filePath(QStringLiteral("InstrProgram.cfg")));
        return folder;
    }

    Outcome Drive(const QString& folder, qint32 action, qint64 killStep) {
        QProcess driver;
        driver.start(QStringLiteral(IXA_RUN_DRIVER),
                     {folder, QString::number(plant), QString::number(action), QString::number(killStep)});
        // The simulator answers from its own thread; this one only waits.
        EXPECT_TRUE(driver.waitForFinished(60000));
        const bool killed = driver.exitStatus() == QProcess::CrashExit;
        return {killed, driver.exitCode(),
                killed ? -1 : driver.readAllStandardOutput().trimmed().toLongLong()};
    }

    static QStringList Books(const QString& folder, const QString& prefix) {
        QStringList paths;
        const QDir out(QDir(folder).filePath(QStringLiteral("out")));
        for (const QString& name : out.entryList({prefix + u'*'}, QDir::Files, QDir::Name))
            paths.append(out.filePath(name));
        return paths;
    }

    qint32 plant = 0;
};

// A whole run killed at random steps (record reads, exports, log resets),
// twice, then run to the end.
TEST_P(RunKillTest, KilledAtRandomStepsThenRunToTheEnd) {
    const qint32 action = GetParam().action;
    // The steps of a whole run, counted once.
    ResetPointers();
    const Outcome full = Drive(SeedFolder(QStringLiteral("count")), action, -1);
    ASSERT_FALSE(full.killed);
    ASSERT_GT(full.steps, 20);
    for (int seed = GetParam().first; seed < GetParam().first + kBlock; ++seed) {
        SCOPED_TRACE(seed);
        ResetPointers();
        const QString folder = SeedFolder(QStringLiteral("seed%1").arg(seed));
        std::mt19937 random(seed);
        std::uniform_int_distribution<qint64> step(0, full.steps - 1);
        int kills = 0;
        for (int round = 0; round < 2; ++round)
            kills += Drive(folder, action, step(random)).killed;
        const Outcome last = Drive(folder, action, -1);
        ASSERT_FALSE(last.killed);
        EXPECT_EQ(last.exitCode, int(DownloadRun::Outcome::Completed));
        EXPECT_GT(kills, 0);
        ExpectEveryRecordOnce(Books(folder, QStringLiteral("Measures")), kMeasures, WorkbookMarkers);
        ExpectEveryRecordOnce(Books(folder, QStringLiteral("Events")), kEvents, EventMarkers);
        if (action == DownloadRun::ScheduledDownload) {
            EXPECT_EQ(Device(3).reg(736), kMeasures);
            EXPECT_EQ(Device(3).reg(738), kEvents);
        } else {
            // The last manual run reads the whole range into one workbook.
            EXPECT_EQ(WorkbookMarkers(Books(folder, QStringLiteral("Measures")).value(0)),
                      RingRange(1, kMeasures));
            EXPECT_EQ(Device(3).reg(736), 0);
        }
    }
}

// Line faults at a random request of the rings: a single one is repeated
// away by the link; one that lasts fails the run, which is then run again.
TEST_P(RunKillTest, LineFaultsAtRandomRecords) {
    const qint32 action = GetParam().action;
    const Fault faults[] = {Fault::noAnswer(),
                            Fault::badCrc(),
                            Fault::droppedCall(),
                            Fault::exception(4),
                            Fault::noAnswer(Fault::UntilCleared),
                            Fault::badCrc(Fault::UntilCleared),
                            Fault::exception(4, Fault::UntilCleared)};
    for (int seed = GetParam().first; seed < GetParam().first + kBlock; ++seed) {
        SCOPED_TRACE(seed);
        ResetPointers();
        for (const QString& book : Workbooks(QString()))
            QFile::remove(book);
        std::mt19937 random(seed);
        const Fault fault = faults[std::uniform_int_distribution<size_t>(0, std::size(faults) - 1)(random)];
        // After the opening and the setup (20 requests), somewhere in the two rings.
        const int at = 20 + std::uniform_int_distribution<int>(0, 3 + kMeasures + 4 + kEvents)(random);
        Device(3).injectFault(Fault::slow(0, at));
        Device(3).injectFault(fault);
        NewRun(action).Run();
        Device(3).faults().clear();
        // Again, to the end.
        DownloadRun& again = NewRun(action);
        again.Run();
        EXPECT_EQ(again.Result(), DownloadRun::Outcome::Completed);
        ExpectEveryRecordOnce(Workbooks(QStringLiteral("Measures")), kMeasures, WorkbookMarkers);
        ExpectEveryRecordOnce(Workbooks(QStringLiteral("Events")), kEvents, EventMarkers);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RunKillTest, ::testing::ValuesIn(Blocks()), BlockName);
