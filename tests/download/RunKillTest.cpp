// Whole runs killed at random steps, at every step, on either side of a
// workbook's rename and of the device's mark, or hit by line faults at
// random records, then run again to the end: every record of the range is
// in a workbook. A manual run never marks the device, so each one exports
// all it finds (no workbook holds a record twice); over scheduled runs, on
// a plant of the archive and on a group wired to the PC alike, no record is
// in two workbooks of the group. The mark of a scheduled run waits until its
// workbook and the ledger entry behind it are on the disk.
#include "common/Global.h"
#include "tests/download/RunBench.h"
#include "tests/download/RunWiring.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <atomic>
#include <csignal>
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

// Every record of 1..last is in one of the workbooks, none twice in one;
// with `acrossBooks`, none in two of them either.
void ExpectEveryRecordOnce(const QStringList& books, int last,
                           const std::function<QList<int>(const QString&)>& read, bool acrossBooks) {
    QSet<int> seen;
    QList<int> all;
    for (const QString& book : books) {
        const QList<int> markers = read(book);
        EXPECT_EQ(QSet<int>(markers.begin(), markers.end()).size(), markers.size()) << book.toStdString();
        seen.unite(QSet<int>(markers.begin(), markers.end()));
        all += markers;
    }
    const QList<int> range = RunBench::RingRange(1, last);
    EXPECT_EQ(seen, QSet<int>(range.begin(), range.end()));
    if (acrossBooks)
        EXPECT_EQ(all.size(), seen.size()) << "a record in two workbooks: " << books.join(u' ').toStdString();
}

// Ends the child process the moment the device has stored its mark (RefA of
// a ring), before the reply leaves: the device has it, the run never learns.
class KillAfterMark : public SimBehaviour {
public:
    std::atomic<qint64> pid{0};
    std::atomic<int> reg{0};
    void afterWrite(SimMemory&, uint16_t written, uint16_t) override {
        if (reg != 0 && written == reg && pid > 0) {
            ::kill(pid_t(qint64(pid)), SIGKILL);
            reg = 0;
        }
    }
};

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

// A plant of one group at address 3 with both rings, driven by child
// processes that can be killed at a chosen place.
class KillBench : public RunBench {
protected:
    KillBench(uint16_t measures, uint16_t events, qint16 interfaceType = CCommConfig::PlantRS485)
        : m_Measures(measures), m_Events(events), m_Interface(interfaceType) {
        plant = AddRoof(3, measures, events);
    }

    void ResetPointers() {
        Device(3).edit([this](SimMemory& m) {
            LogRing::setPointers(m, Kind::Measures, 0, m_Measures);
            LogRing::setPointers(m, Kind::Events, 0, m_Events);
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

    Outcome Drive(const QString& folder, qint32 action, qint64 killStep,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                  KillAfterMark* afterMark = nullptr) {
        QProcess driver;
        driver.setProcessEnvironment(environment);
        driver.start(QStringLiteral(IXA_RUN_DRIVER),
                     {folder, QString::number(plant), QString::number(action), QString::number(killStep),
                      QString::number(m_Interface), QStringLiteral("3")});
        if (afterMark && driver.waitForStarted())
            afterMark->pid = driver.processId();
        // The simulator answers from its own thread; this one only waits.
        EXPECT_TRUE(driver.waitForFinished(60000));
        if (afterMark)
            afterMark->pid = 0;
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

    // After a scheduled run to the end: each record in exactly one workbook
    // of the group, the device marked to the last one, and nothing left
    // behind that holds nothing (work files, error files, temporary workbooks).
    void ExpectScheduledEnd(const QString& folder) {
        ExpectEveryRecordOnce(Books(folder, QStringLiteral("Measures")), m_Measures, WorkbookMarkers, true);
        ExpectEveryRecordOnce(Books(folder, QStringLiteral("Events")), m_Events, EventMarkers, true);
        EXPECT_EQ(Device(3).reg(736), m_Measures);
        EXPECT_EQ(Device(3).reg(738), m_Events);
        const QDir work(QDir(folder).filePath(QStringLiteral("BinaryMeasureEvent")));
        EXPECT_EQ(work.entryList({QStringLiteral("*.mem")}, QDir::Files), QStringList());
        const QDir out(QDir(folder).filePath(QStringLiteral("out")));
        for (const QFileInfo& file : out.entryInfoList(QDir::Files | QDir::Hidden)) {
            EXPECT_FALSE(file.fileName().startsWith(u'.')) << file.fileName().toStdString();
            EXPECT_GT(file.size(), 0) << file.fileName().toStdString();
        }
    }

    qint32 plant = 0;

private:
    uint16_t m_Measures;
    uint16_t m_Events;
    qint16 m_Interface;
};

class RunKillTest : public KillBench, public ::testing::WithParamInterface<Block> {
protected:
    RunKillTest() : KillBench(kMeasures, kEvents) {}
};

// A whole run killed at random steps (record reads, exports, log resets),
// twice, then run to the end.
TEST_P(RunKillTest, KilledAtRandomStepsThenRunToTheEnd) {
    const qint32 action = GetParam().action;
    const bool scheduled = action == DownloadRun::ScheduledDownload;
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
        if (scheduled) {
            ExpectScheduledEnd(folder);
        } else {
            ExpectEveryRecordOnce(Books(folder, QStringLiteral("Measures")), kMeasures, WorkbookMarkers,
                                  false);
            ExpectEveryRecordOnce(Books(folder, QStringLiteral("Events")), kEvents, EventMarkers, false);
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
        const bool scheduled = action == DownloadRun::ScheduledDownload;
        ExpectEveryRecordOnce(Workbooks(QStringLiteral("Measures")), kMeasures, WorkbookMarkers, scheduled);
        ExpectEveryRecordOnce(Workbooks(QStringLiteral("Events")), kEvents, EventMarkers, scheduled);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RunKillTest, ::testing::ValuesIn(Blocks()), BlockName);

// A scheduled run of 3 measures and 2 events, killed at each of its steps in
// turn, then run to the end. The steps are shared out over kSweepBlocks
// tests (every kSweepBlocks-th step each), which run side by side.
constexpr int kSweepBlocks = 8;

class ScheduledKillSweepTest : public KillBench, public ::testing::WithParamInterface<RunWiring> {
protected:
    ScheduledKillSweepTest() : KillBench(3, 2, GetParam().interfaceType) {}
    static constexpr qint32 Scheduled = DownloadRun::ScheduledDownload;
};

class ScheduledStepSweepTest : public KillBench,
                               public ::testing::WithParamInterface<std::tuple<RunWiring, int>> {
protected:
    ScheduledStepSweepTest() : KillBench(3, 2, std::get<0>(GetParam()).interfaceType) {}
};

TEST_P(ScheduledStepSweepTest, KilledAtEveryStepThenRunToTheEnd) {
    constexpr qint32 Scheduled = DownloadRun::ScheduledDownload;
    ResetPointers();
    const Outcome full = Drive(SeedFolder(QStringLiteral("count")), Scheduled, -1);
    ASSERT_FALSE(full.killed);
    ASSERT_GT(full.steps, 20);
    for (qint64 step = std::get<1>(GetParam()); step < full.steps; step += kSweepBlocks) {
        SCOPED_TRACE(step);
        ResetPointers();
        const QString folder = SeedFolder(QStringLiteral("step%1").arg(step));
        EXPECT_TRUE(Drive(folder, Scheduled, step).killed);
        const Outcome last = Drive(folder, Scheduled, -1);
        ASSERT_FALSE(last.killed);
        EXPECT_EQ(last.exitCode, int(DownloadRun::Outcome::Completed));
        ExpectScheduledEnd(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ScheduledStepSweepTest,
                         ::testing::Combine(::testing::ValuesIn(kRunWirings),
                                            ::testing::Range(0, kSweepBlocks)),
                         [](const ::testing::TestParamInfo<std::tuple<RunWiring, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + '_' +
                                    std::to_string(std::get<1>(info.param));
                         });

// Exact kills: just before and just after a ring's workbook is renamed into
// place, and once the device has stored the ring's mark but before its reply
// reaches the run.
TEST_P(ScheduledKillSweepTest, KilledAroundTheRenameAndTheMark) {
    auto afterMark = std::make_unique<KillAfterMark>();
    KillAfterMark& marks = *afterMark;
    Device(3).addBehaviour(std::move(afterMark));
    struct Case {
        const char* name;
        const char* rename; // before / after, or none
        const char* book;
        int markRegister; // or 0
    };
    const Case cases[] = {
        {"measures renamed: before", "before", "Measures_", 0},
        {"measures renamed: after", "after", "Measures_", 0},
        {"measures marked", nullptr, nullptr, 736},
        {"events renamed: before", "before", "Events_", 0},
        {"events renamed: after", "after", "Events_", 0},
        {"events marked", nullptr, nullptr, 738},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPointers();
        const QString folder = SeedFolder(QString::fromLatin1(c.name).replace(u' ', u'_').remove(u':'));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (c.rename) {
            environment.insert(QStringLiteral("IXA_KILL_AT_RENAME"), QLatin1String(c.rename));
            environment.insert(QStringLiteral("IXA_KILL_RENAME_NAME"), QLatin1String(c.book));
        }
        marks.reg = c.markRegister;
        EXPECT_TRUE(Drive(folder, Scheduled, -1, environment, &marks).killed);
        marks.reg = 0;
        if (c.markRegister != 0)
            EXPECT_EQ(Device(3).reg(uint16_t(c.markRegister)), c.markRegister == 736 ? 3 : 2);
        const Outcome last = Drive(folder, Scheduled, -1);
        ASSERT_FALSE(last.killed);
        EXPECT_EQ(last.exitCode, int(DownloadRun::Outcome::Completed));
        ExpectScheduledEnd(folder);
    }
}

// Writes a line to the child's sync log when the device stores a mark, so
// that the log holds the child's syncs and renames and the marks in the
// order they happened.
class MarkRecorder : public SimBehaviour {
public:
    QString log;
    void afterWrite(SimMemory&, uint16_t written, uint16_t) override {
        if (written != 736 && written != 738)
            return;
        QFile file(log);
        if (file.open(QIODevice::Append))
            file.write(QStringLiteral("mark %1\n").arg(written).toUtf8());
    }
};

// Before a ring's mark reaches the device, everything the next run would
// finish the ring from is on the disk: the ledger entry (a sync of the
// resume store's log since the ring's reading began), the workbook's bytes
// (a sync of its temporary file), its rename into place, and then its
// folder's entries (a sync of the folder).
TEST_P(ScheduledKillSweepTest, TheMarkWaitsForTheWorkbookOnTheDisk) {
    auto recorder = std::make_unique<MarkRecorder>();
    MarkRecorder& marks = *recorder;
    Device(3).addBehaviour(std::move(recorder));
    ResetPointers();
    const QString folder = SeedFolder(QStringLiteral("syncs"));
    marks.log = QDir(folder).filePath(QStringLiteral("syncs.log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("IXA_SYNC_LOG"), marks.log);
    const Outcome run = Drive(folder, Scheduled, -1, environment);
    ASSERT_FALSE(run.killed);
    EXPECT_EQ(run.exitCode, int(DownloadRun::Outcome::Completed));
    ExpectScheduledEnd(folder);

    QFile file(marks.log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QString out = QDir(QDir(folder).filePath(QStringLiteral("out"))).canonicalPath();
    const QString store = QDir(QDir(folder).canonicalPath()).filePath(QStringLiteral("ResumeDownload.dll"));
    const auto find = [&](qsizetype from, qsizetype to, const QString& line) {
        for (qsizetype i = from; i < to; ++i)
            if (lines.at(i) == line)
                return i;
        return qsizetype(-1);
    };
    qsizetype ringStart = 0;
    for (const auto& [book, mark] : {std::pair{QStringLiteral("Measures_"), QStringLiteral("mark 736")},
                                     std::pair{QStringLiteral("Events_"), QStringLiteral("mark 738")}}) {
        SCOPED_TRACE(mark.toStdString());
        const qsizetype marked = find(ringStart, lines.size(), mark);
        ASSERT_GE(marked, 0) << lines.join(u'\n').toStdString();
        qsizetype renamed = -1;
        QString partial;
        for (qsizetype i = ringStart; i < marked; ++i) {
            const QStringList words = lines.at(i).split(u' ');
            if (words.size() == 3 && words.at(0) == u"rename" &&
                QFileInfo(words.at(2)).fileName().startsWith(book)) {
                renamed = i;
                // As the system names the open file: the folder's real path.
                const QFileInfo from(words.at(1));
                partial = QDir(QDir(from.absolutePath()).canonicalPath()).filePath(from.fileName());
            }
        }
        ASSERT_GE(renamed, 0) << lines.join(u'\n').toStdString();
        EXPECT_GE(find(ringStart, renamed, QStringLiteral("sync ") + store + QStringLiteral("-wal")), 0)
            << "the ledger entry is not on the disk before the rename";
        EXPECT_GE(find(ringStart, renamed, QStringLiteral("sync ") + partial), 0)
            << "the workbook's bytes are not on the disk before the rename";
        EXPECT_GE(find(renamed + 1, marked, QStringLiteral("sync ") + out), 0)
            << "the folder is not on the disk before the mark";
        ringStart = marked + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Wirings, ScheduledKillSweepTest, ::testing::ValuesIn(kRunWirings), RunWiringName);
