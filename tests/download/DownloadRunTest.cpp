// Whole download and reset runs against the simulated plant: the frames on
// the line byte for byte, the workbooks, the messages and the error file.
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "comm/CProcessError.h"
#include "comm/ModbusFrame.h"
#include "common/Global.h"
#include "download/CProcessEvents.h"
#include "download/CResumeDownload.h"
#include "download/ExportLedger.h"
#include "download/ResumeStoreFile.h"
#include "model/MasterCode.h"
#include "platform/DbConnection.h"
#include "platform/DialLinkObj.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "tests/download/RunBench.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/sim/SimModem.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
using Kind = LogRing::Kind;
using Outcome = DownloadRun::Outcome;
// Opening the plant network and the first group's setup: the presence
// test, 15 module words, the plant type and password, the firmware block,
// then the names block in two requests.
constexpr int kSetupRequests = 20;
} // namespace

using DownloadRunTest = RunBench;

// RefA 9990, RefB 29 at address 2: one range of 39 records across the wrap,
// then the re-read of RefB that finds nothing new; RefA stays (manual run).
TEST_F(DownloadRunTest, WrappedRingIsReadAsOneRange) {
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    AddGroup(plant, QStringLiteral("Roof"), 2);
    AddRing(Device(2), Kind::Measures, 9990, 29);
    Select(plant);

    DownloadRun& r = NewRun(DownloadRun::ManualDownload);
    r.Run();

    std::vector<Bytes> expected{ReadWord(2, 83), ReadWord(2, 736), ReadWord(2, 737)};
    for (const int number : RingRange(9991, 29))
        expected.push_back(RecordRequest(2, Kind::Measures, uint16_t(number)));
    expected.push_back(ReadWord(2, 737));
    // The event ring is empty: its pointers only.
    expected.insert(expected.end(), {ReadWord(2, 83), ReadWord(2, 738), ReadWord(2, 739)});
    EXPECT_EQ(Sent(line), expected);

    const QStringList books = Workbooks(QStringLiteral("Measures"));
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(WorkbookMarkers(books.front()), RingRange(9991, 29));
    EXPECT_EQ(WorkbookMarkers(books.front()).size(), 39);
    EXPECT_EQ(Device(2).reg(736), 9990);
    EXPECT_EQ(prompt.notices, QStringList{FormatResString(233, QStringLiteral("Roof"))});
    EXPECT_TRUE(prompt.errors.isEmpty());
    EXPECT_EQ(r.Result(), Outcome::Completed);
    EXPECT_TRUE(r.ReturnValue());
}

// A ring of 40 records, four a day on every other day of August 2011
// (1, 3, 5, ... 19), records 101..140. The period search probes a few
// records, then reads exactly the records of the period; a period without
// any record reads nothing and says so.
TEST_F(DownloadRunTest, PeriodSearchOverADatedRing) {
    const struct {
        int startDay, startMonth, endDay, endMonth;
        QList<int> records; // empty: no record in the period
        QList<int> probes;  // empty: not checked one by one
    } cases[] = {
        // The first and the last record of 5 August, then of 7 August from
        // the first record of the 5th on.
        {5, 8, 7, 8, RingRange(109, 116), {120, 110, 105, 107, 108, 109, 120, 110, 115, 112, 113,
                                           124, 116, 112, 114, 113, 124, 116, 120, 118, 117}},
        {5, 8, 5, 8, RingRange(109, 112)},
        // Dates not logged: widened to one record before and one after.
        {2, 8, 6, 8, RingRange(104, 113)},
        {4, 8, 4, 8, {}},
        {1, 7, 5, 7, {}},
        {1, 9, 2, 9, {}},
    };
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    AddGroup(plant, QStringLiteral("Roof"), 4);
    AddRing(Device(4), Kind::Measures, 100, 140, [](int k) { return QDate(2011, 8, 1 + 2 * (k / 4)); });
    Select(plant);
    options.setEventDownload(false);
    options.setDownloadMode(CFileDirManager::Period);

    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2-%3.%4")
                         .arg(c.startDay)
                         .arg(c.startMonth)
                         .arg(c.endDay)
                         .arg(c.endMonth)
                         .toStdString());
        for (const QString& book : Workbooks(QString()))
            QFile::remove(book);
        line.requests().clear();
        prompt.notices.clear();
        options.setStartDate(QDateTime(QDate(2011, c.startMonth, c.startDay), QTime(0, 0)));
        options.setEndDate(QDateTime(QDate(2011, c.endMonth, c.endDay), QTime(0, 0)));
        NewRun(DownloadRun::ManualDownload).Run();

        const std::vector<Bytes> sent = Sent(line);
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(std::vector<Bytes>(sent.begin(), sent.begin() + 3),
                  (std::vector<Bytes>{ReadWord(4, 83), ReadWord(4, 736), ReadWord(4, 737)}));
        // Probes of the search (for each date the first and the last record
        // of the day: four bisections of at most 6 probes), then the records.
        const auto reads = std::vector<Bytes>(sent.begin() + 3, sent.end());
        std::vector<Bytes> records;
        for (const int number : c.records)
            records.push_back(RecordRequest(4, Kind::Measures, uint16_t(number)));
        ASSERT_GE(reads.size(), records.size());
        const size_t probes = reads.size() - records.size();
        EXPECT_GE(probes, 1u);
        EXPECT_LE(probes, 24u);
        EXPECT_EQ(std::vector<Bytes>(reads.begin() + qsizetype(probes), reads.end()), records);
        if (!c.probes.isEmpty()) {
            std::vector<Bytes> expected;
            for (const int number : c.probes)
                expected.push_back(RecordRequest(4, Kind::Measures, uint16_t(number)));
            EXPECT_EQ(std::vector<Bytes>(reads.begin(), reads.begin() + qsizetype(probes)), expected);
        }
        const QStringList books = Workbooks(QStringLiteral("Measures"));
        if (c.records.isEmpty()) {
            EXPECT_TRUE(books.isEmpty());
            EXPECT_EQ(prompt.notices, QStringList{FormatResString(230, QStringLiteral("Roof"))});
        } else {
            ASSERT_EQ(books.size(), 1);
            EXPECT_EQ(WorkbookMarkers(books.front()), c.records);
            EXPECT_TRUE(prompt.notices.isEmpty());
        }
        EXPECT_EQ(Device(4).reg(736), 100);
    }
}

// Records logged during the download are read after the planned last one:
// RefB is read again until it brings nothing new; the measures label counts
// on from the records already read.
TEST_F(DownloadRunTest, RecordsAppendedDuringTheDownloadAreCaughtUp) {
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    AddGroup(plant, QStringLiteral("Roof"), 1);
    LogRing* ring = AddRing(Device(1), Kind::Measures, 0, 10);
    ring->appendDuringReads(
        5, 3, [](int i) { return LogRing::record(Kind::Measures, 2011, 8, 5, uint16_t(11 + i)); });
    Select(plant);
    options.setEventDownload(false);

    DownloadRun& r = NewRun(DownloadRun::ManualDownload);
    QStringList steps;
    QObject::connect(&r, &DownloadRun::StepTextChanged, [&](const QString& text) { steps.append(text); });
    r.Run();

    std::vector<Bytes> expected{ReadWord(1, 83), ReadWord(1, 736), ReadWord(1, 737)};
    for (int n = 1; n <= 10; ++n)
        expected.push_back(RecordRequest(1, Kind::Measures, uint16_t(n)));
    expected.push_back(ReadWord(1, 737));
    for (int n = 11; n <= 13; ++n)
        expected.push_back(RecordRequest(1, Kind::Measures, uint16_t(n)));
    expected.push_back(ReadWord(1, 737));
    EXPECT_EQ(Sent(line), expected);
    EXPECT_EQ(WorkbookMarkers(Workbooks(QStringLiteral("Measures")).value(0)), RingRange(1, 13));
    EXPECT_TRUE(steps.contains(FormatResString(227, 10, 9)));
    EXPECT_TRUE(steps.contains(FormatResString(227, 13, 10)));
    EXPECT_TRUE(steps.contains(FormatResString(227, 13, 12)));
}

// A reset run sends the commands of the set in the order of their bits:
// the three command words, then each log's RefB copied into its RefA. The
// first failure ends the group and the later commands are not sent.
TEST_F(DownloadRunTest, ResetCommandsInTheOrderOfTheirBits) {
    const std::vector<Bytes> all{WriteWord(1, 0x3000, 1), WriteWord(1, 0x3001, 1), WriteWord(1, 0x3002, 1),
                                 ReadWord(1, 737),        WriteWord(1, 736, 40),   ReadWord(1, 739),
                                 WriteWord(1, 738, 7)};
    const struct {
        qint32 set;
        int refusedRequest; // -1: none
        std::vector<Bytes> frames;
        bool ok;
    } cases[] = {
        {0x1F, -1, all, true},
        {0x0B, -1, {all[0], all[1], all[3], all[4]}, true},
        {0x03, 1, {all[0], all[1]}, false},
        {0x00, -1, {}, true},
    };
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    const qint32 group = AddGroup(plant, QStringLiteral("Roof"), 1);
    Select(plant, group);
    const Bytes lastNamesRead = Frame(ModbusFrame::ReadWords(1, ModbusFrame::ReadInput, 1392, 16));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        Device(1).edit([](SimMemory& m) {
            LogRing::setPointers(m, Kind::Measures, 3, 40);
            LogRing::setPointers(m, Kind::Events, 2, 7);
        });
        line.requests().clear();
        prompt.errors.clear();
        DownloadRun& r = NewRun(DownloadRun::ResetRun);
        r.setListResetCmd(c.set);
        QStringList steps;
        QObject::connect(&r, &DownloadRun::StepTextChanged, [&](const QString& text) { steps.append(text); });
        if (c.refusedRequest >= 0) {
            // The requests of the setup pass untouched, then the refusal.
            Device(1).injectFault(Fault::slow(0, kSetupRequests + c.refusedRequest));
            Device(1).injectFault(Fault::exception(4));
        }
        r.Run();
        Device(1).faults().clear();
        std::vector<Bytes> frames;
        bool after = false;
        for (const auto& entry : line.requests().frames()) {
            if (after)
                frames.push_back(entry.bytes);
            after = after || entry.bytes == lastNamesRead;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(prompt.errors.isEmpty(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(prompt.errors, QStringList{LoadResString(207)});
        }
        // The link is closed when the loop stops, also after a failure.
        EXPECT_EQ(steps.value(steps.size() - 1), LoadResString(241));
        EXPECT_EQ(Device(1).reg(736), c.set & 0x08 ? 40 : 3);
        EXPECT_EQ(Device(1).reg(738), c.set & 0x10 ? 7 : 2);
    }
}

// Three groups on the plant network, the second one silent. A scheduled run
// writes its line and serves the third; a manual run stops at it with a
// message and never speaks to the third.
TEST_F(DownloadRunTest, SilentGroupOnThePlantNetwork) {
    for (const qint32 action : {DownloadRun::ScheduledDownload, DownloadRun::ManualDownload}) {
        SCOPED_TRACE(action);
        const QString plantName = QStringLiteral("Plant %1").arg(action);
        const qint32 plant = AddPlant(plantName);
        const qint16 base = action == DownloadRun::ScheduledDownload ? 10 : 20;
        for (int k = 0; k < 3; ++k) {
            AddGroup(plant, QStringLiteral("G%1").arg(k + 1), qint16(base + k));
            AddRing(Device(qint16(base + k)), Kind::Measures, 0, 5);
        }
        Device(qint16(base + 1)).injectFault(Fault::noAnswer(Fault::UntilCleared));
        Select(plant);
        options.setEventDownload(false);
        for (const QString& book : Workbooks(QString()))
            QFile::remove(book);
        line.requests().clear();
        prompt.errors.clear();

        DownloadRun& r = NewRun(action);
        r.Run();
        Device(qint16(base + 1)).faults().clear();

        const bool scheduled = action == DownloadRun::ScheduledDownload;
        const QStringList books = Workbooks(QStringLiteral("Measures"));
        EXPECT_EQ(books.size(), scheduled ? 2 : 1);
        for (const QString& book : books)
            EXPECT_EQ(WorkbookMarkers(book), RingRange(1, 5));
        EXPECT_FALSE(r.ReturnValue());
        if (scheduled) {
            EXPECT_TRUE(r.AutomaticReadError());
            EXPECT_TRUE(r.ErrorFileWritten());
            EXPECT_EQ(FileLines(r.NameFileError()),
                      QStringList{FormatResString(701, QStringLiteral("G2"), base + 1)});
            EXPECT_TRUE(prompt.errors.isEmpty());
            // Each ring read and exported is marked as read up to its last record.
            EXPECT_EQ(Device(base).reg(736), 5);
            EXPECT_EQ(Device(qint16(base + 1)).reg(736), 0);
            EXPECT_EQ(Device(qint16(base + 2)).reg(736), 5);
            EXPECT_EQ(r.Result(), Outcome::Failed);
        } else {
            EXPECT_EQ(prompt.errors, QStringList{LoadResString(208)});
            bool third = false;
            for (const auto& entry : line.requests().frames())
                third = third || entry.bytes.front() == base + 2;
            EXPECT_FALSE(third);
            EXPECT_EQ(Device(base).reg(736), 0);
        }
    }
}

// A device password other than the settings' stops that group only: a
// message in a manual run, a line in a scheduled one; the next group is
// served. Password 0, the service code and the right password pass.
TEST_F(DownloadRunTest, GroupPasswordChecks) {
    const struct {
        qint32 action;
        quint16 device;
        qint16 typed;
        bool refused;
    } cases[] = {
        {DownloadRun::ManualDownload, 1234, 1, true},
        {DownloadRun::ScheduledDownload, 1234, 1, true},
        {DownloadRun::ManualDownload, 0, 77, false},
        {DownloadRun::ManualDownload, 1234, MasterCode::Default, false},
        {DownloadRun::ScheduledDownload, 1234, 1234, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const qint32 plant = AddPlant(QStringLiteral("Plant %1").arg(n));
        const auto first = qint16(30 + 2 * n), second = qint16(31 + 2 * n);
        AddGroup(plant, QStringLiteral("Locked"), first);
        AddGroup(plant, QStringLiteral("Open"), second);
        Device(first).setPassword(c.device);
        AddRing(Device(first), Kind::Measures, 0, 2);
        AddRing(Device(second), Kind::Measures, 0, 3);
        Select(plant);
        config.setPassword(c.typed);
        options.setEventDownload(false);
        for (const QString& book : Workbooks(QString()))
            QFile::remove(book);
        prompt.errors.clear();
        ++n;

        DownloadRun& r = NewRun(c.action);
        r.Run();
        const bool scheduled = c.action == DownloadRun::ScheduledDownload;
        EXPECT_EQ(Workbooks(QStringLiteral("Measures")).size(), c.refused ? 1 : 2);
        if (c.refused && scheduled) {
            EXPECT_EQ(FileLines(r.NameFileError()),
                      QStringList{FormatResString(704, QStringLiteral("Locked"))});
            EXPECT_TRUE(prompt.errors.isEmpty());
            EXPECT_TRUE(r.ReturnValue());
            EXPECT_FALSE(r.AutomaticReadError());
            EXPECT_TRUE(r.ErrorFileWritten());
            QFile::remove(r.NameFileError());
        } else {
            EXPECT_EQ(prompt.errors, c.refused ? QStringList{LoadResString(247)} : QStringList{});
        }
    }
}

// A scheduled run marks a ring as read only up to the last record it
// downloaded, and only once the workbook is in place: without the template
// the export fails, the records stay for the next run and RefA is not moved.
// It reads all new records whatever period the options hold, and never
// asks about an existing workbook.
TEST_F(DownloadRunTest, ScheduledRunMarksOnlyExportedRecordsAsRead) {
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    AddGroup(plant, QStringLiteral("Roof"), 5);
    AddRing(Device(5), Kind::Measures, 50, 60, [](int) { return QDate(2011, 8, 5); });
    AddRing(Device(5), Kind::Events, 7, 9);
    Select(plant);
    options.setDownloadMode(CFileDirManager::Period);
    options.setStartDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    options.setEndDate(QDateTime(QDate(2020, 1, 2), QTime(0, 0)));

    const QString measuresTemplate =
        QDir(ProgramInfo::programFolder()).filePath(QStringLiteral("ModDat.dll"));
    ASSERT_TRUE(QFile::rename(measuresTemplate, measuresTemplate + QStringLiteral(".away")));
    DownloadRun& first = NewRun(DownloadRun::ScheduledDownload);
    first.Run();
    EXPECT_EQ(first.Result(), Outcome::Failed);
    const QString errorFile = first.NameFileError();
    const QStringList lines = FileLines(errorFile);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("ModDat.dll"))) << lines.at(0).toStdString();
    EXPECT_EQ(Device(5).reg(736), 50);
    EXPECT_EQ(Device(5).reg(738), 9);
    EXPECT_TRUE(Workbooks(QStringLiteral("Measures")).isEmpty());
    EXPECT_EQ(EventMarkers(Workbooks(QStringLiteral("Events")).value(0)), RingRange(8, 9));

    ASSERT_TRUE(QFile::rename(measuresTemplate + QStringLiteral(".away"), measuresTemplate));
    line.requests().clear();
    Device(5).edit([](SimMemory& m) {
        LogRing::append(m, Kind::Events, LogRing::record(Kind::Events, 2011, 8, 6, 10));
    });
    DownloadRun& second = NewRun(DownloadRun::ScheduledDownload);
    second.Run();
    EXPECT_EQ(Device(5).reg(736), 60);
    EXPECT_EQ(Device(5).reg(738), 10);
    EXPECT_EQ(WorkbookMarkers(Workbooks(QStringLiteral("Measures")).value(0)), RingRange(51, 60));
    // Same name, same day: the second events workbook gets a name of its own.
    const QStringList events = Workbooks(QStringLiteral("Events"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(EventMarkers(events.at(1)), QList<int>{10});
    EXPECT_TRUE(prompt.questions.isEmpty());
    EXPECT_EQ(second.Result(), Outcome::Completed);
    EXPECT_EQ(FileLines(errorFile), lines);
}

// A scheduled run whose events time out on the plant network after its
// measures were exported: one line for the group, and the measures are
// marked as read all the same, so the next run exports only the measures
// logged since, with the events. Over the two runs no record is exported twice.
TEST_F(DownloadRunTest, EventsThatTimeOutLeaveTheExportedMeasuresMarked) {
    AddRoof(6, 5, 3);
    DownloadRun& r = NewRun(DownloadRun::ScheduledDownload);
    const QString eventsReading = LoadResString(226).section(QStringLiteral("|1"), 0, 0);
    QObject::connect(&r, &DownloadRun::StepTextChanged, [&](const QString& text) {
        if (text.startsWith(eventsReading) && Device(6).faults().empty())
            Device(6).injectFault(Fault::noAnswer(Fault::UntilCleared));
    });
    r.Run();
    Device(6).faults().clear();
    const QString errorFile = r.NameFileError();
    EXPECT_EQ(FileLines(errorFile), QStringList{FormatResString(701, QStringLiteral("Roof"), 6)});
    EXPECT_EQ(WorkbookMarkers(Workbooks(QStringLiteral("Measures")).value(0)), RingRange(1, 5));
    EXPECT_TRUE(Workbooks(QStringLiteral("Events")).isEmpty());
    EXPECT_EQ(Device(6).reg(736), 5);
    EXPECT_EQ(Device(6).reg(738), 0);
    EXPECT_EQ(r.Result(), Outcome::Failed);
    EXPECT_TRUE(r.AutomaticReadError());

    Device(6).edit([](SimMemory& m) {
        for (const uint16_t marker : {6, 7})
            LogRing::append(m, Kind::Measures, LogRing::record(Kind::Measures, 2011, 8, 6, marker));
    });
    DownloadRun& next = NewRun(DownloadRun::ScheduledDownload);
    next.Run();
    EXPECT_EQ(next.Result(), Outcome::Completed);
    EXPECT_EQ(Exported(QStringLiteral("Measures"), true), RingRange(1, 7));
    EXPECT_EQ(EventMarkers(Workbooks(QStringLiteral("Events")).value(0)), RingRange(1, 3));
    EXPECT_EQ(Device(6).reg(736), 7);
    EXPECT_EQ(Device(6).reg(738), 3);
    EXPECT_EQ(FileLines(errorFile).size(), 1);
}

// The link goes silent when the measures are to be marked: one line for the
// group, the events are not tried on the dead link, and the mark is owed.
// The next run sends it before it reads the ring, so no measure is exported
// twice; a mark that a reset of the log has passed meanwhile is not sent
// (RefA never goes back).
TEST_F(DownloadRunTest, AMarkTheLinkDropsIsSentByTheNextRun) {
    AddRoof(6, 5, 3);
    for (const bool resetMeanwhile : {false, true}) {
        SCOPED_TRACE(resetMeanwhile ? "log reset meanwhile" : "next run");
        Device(6).edit([](SimMemory& m) {
            LogRing::setPointers(m, Kind::Measures, 0, 5);
            LogRing::setPointers(m, Kind::Events, 0, 3);
        });
        for (const QString& book : Workbooks(QString()))
            QFile::remove(book);
        DownloadRun& r = NewRun(DownloadRun::ScheduledDownload);
        QFile::remove(r.NameFileError());
        QObject::connect(&r, &DownloadRun::StepTextChanged, [&](const QString& text) {
            if (text == LoadResString(1754) && Device(6).faults().empty())
                Device(6).injectFault(Fault::noAnswer(Fault::UntilCleared));
        });
        line.requests().clear();
        r.Run();
        Device(6).faults().clear();
        const QString errorFile = r.NameFileError();
        EXPECT_EQ(FileLines(errorFile), QStringList{FormatResString(701, QStringLiteral("Roof"), 6)});
        EXPECT_EQ(r.Result(), Outcome::Failed);
        EXPECT_EQ(Exported(QStringLiteral("Measures"), true), RingRange(1, 5));
        EXPECT_TRUE(Workbooks(QStringLiteral("Events")).isEmpty());
        EXPECT_EQ(Device(6).reg(736), 0);
        for (const auto& frame : Sent(line))
            EXPECT_NE(frame, ReadWord(6, 738)) << "the events were tried on the failed link";

        Device(6).edit([resetMeanwhile](SimMemory& m) {
            for (const uint16_t marker : {6, 7})
                LogRing::append(m, Kind::Measures, LogRing::record(Kind::Measures, 2011, 8, 6, marker));
            if (resetMeanwhile)
                LogRing::setPointers(m, Kind::Measures, 7, 7);
        });
        line.requests().clear();
        DownloadRun& next = NewRun(DownloadRun::ScheduledDownload);
        next.Run();
        EXPECT_EQ(next.Result(), Outcome::Completed);
        EXPECT_EQ(Exported(QStringLiteral("Measures"), true), RingRange(1, resetMeanwhile ? 5 : 7));
        EXPECT_EQ(Device(6).reg(736), 7);
        EXPECT_EQ(EventMarkers(Workbooks(QStringLiteral("Events")).value(0)), RingRange(1, 3));
        EXPECT_EQ(Device(6).reg(738), 3);
        const auto sent = Sent(line);
        const bool markSent = std::find(sent.begin(), sent.end(), WriteWord(6, 736, 5)) != sent.end();
        EXPECT_EQ(markSent, !resetMeanwhile);
        EXPECT_EQ(FileLines(errorFile).size(), 1);
    }
}

// Pointers a master cannot hold fail the ring before any record is asked.
TEST_F(DownloadRunTest, PointersOutsideTheRingFailTheRing) {
    for (const qint32 action : {DownloadRun::ManualDownload, DownloadRun::ScheduledDownload}) {
        SCOPED_TRACE(action);
        const qint32 plant = AddPlant(QStringLiteral("Plant %1").arg(action));
        const qint16 address = action == DownloadRun::ManualDownload ? 40 : 41;
        AddGroup(plant, QStringLiteral("Roof"), address);
        Device(address).edit([](SimMemory& m) { LogRing::setPointers(m, Kind::Measures, 12, 10001); });
        Select(plant);
        prompt.errors.clear();
        line.requests().clear();
        DownloadRun& r = NewRun(action);
        r.Run();
        EXPECT_EQ(Sent(line), (std::vector<Bytes>{ReadWord(address, 83), ReadWord(address, 736),
                                                  ReadWord(address, 737)}));
        if (action == DownloadRun::ManualDownload) {
            EXPECT_EQ(prompt.errors, QStringList{LoadResString(207)});
        } else {
            EXPECT_EQ(FileLines(r.NameFileError()),
                      QStringList{FormatResString(701, QStringLiteral("Roof"), address)});
            EXPECT_TRUE(r.AutomaticReadError());
        }
    }
}

// A plant without groups, or a selected group no longer in the archive: a
// manual run says so, a scheduled one ends as "plant missing" without a line.
TEST_F(DownloadRunTest, PlantOrGroupNoLongerInTheArchive) {
    const qint32 empty = AddPlant(QStringLiteral("Empty"));
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    AddGroup(plant, QStringLiteral("Roof"), 1);
    const struct {
        qint32 plant, group, action;
    } cases[] = {
        {empty, -1, DownloadRun::ManualDownload},   {empty, -1, DownloadRun::ScheduledDownload},
        {plant, 9999, DownloadRun::ManualDownload}, {plant, 9999, DownloadRun::ScheduledDownload},
        {plant, 9999, DownloadRun::ResetRun},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plant * 100 + c.action);
        Select(c.plant, c.group);
        prompt.errors.clear();
        line.requests().clear();
        DownloadRun& r = NewRun(c.action);
        r.Run();
        EXPECT_EQ(r.Result(), Outcome::PlantMissing);
        EXPECT_FALSE(r.ReturnValue());
        EXPECT_FALSE(r.ErrorFileWritten());
        EXPECT_TRUE(line.requests().frames().empty());
        EXPECT_EQ(prompt.errors, c.action == DownloadRun::ScheduledDownload
                                     ? QStringList{}
                                     : QStringList{LoadResString(245)});
    }
}

// What a manual run shows for each way a record request fails.
TEST_F(DownloadRunTest, ManualRunShowsEveryLinkFailure) {
    const struct {
        Fault fault;
        int text;
    } cases[] = {
        {Fault::noAnswer(Fault::UntilCleared), 208},
        {Fault::badCrc(Fault::UntilCleared), 206},
        {Fault::exception(4), 207},
    };
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    const qint32 group = AddGroup(plant, QStringLiteral("Roof"), 6);
    AddRing(Device(6), Kind::Measures, 0, 4);
    Select(plant, group);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompt.errors.clear();
        prompt.questions.clear();
        // The setup, the unit word, the pointers and two records pass.
        Device(6).injectFault(Fault::slow(0, kSetupRequests + 3 + 2));
        Device(6).injectFault(c.fault);
        DownloadRun& r = NewRun(DownloadRun::ManualDownload);
        r.Run();
        Device(6).faults().clear();
        EXPECT_EQ(prompt.errors, QStringList{LoadResString(c.text)});
        EXPECT_TRUE(prompt.questions.isEmpty());
        EXPECT_FALSE(r.ReturnValue());
        EXPECT_EQ(r.Result(), Outcome::Failed);
    }
}

// The position of a record is stored while its request travels, also when
// no reply comes: the download cut at a record that never comes goes on from
// that record, with the records before it in the work file, and the trace
// names the record it was reading.
TEST_F(DownloadRunTest, ARecordThatNeverComesIsWhereTheDownloadGoesOn) {
    // The group goes silent once it has answered three event records.
    class SilentAfterThreeEvents : public SimBehaviour {
    public:
        explicit SilentAfterThreeEvents(SimGroup& group) : m_Group(group) {}
        void beforeRecordRead(SimMemory&, uint16_t file, uint16_t) override {
            if (file == LogRing::file(Kind::Events) && ++m_Reads == 3)
                m_Group.injectFault(Fault::noAnswer(Fault::UntilCleared));
        }

    private:
        SimGroup& m_Group;
        int m_Reads = 0;
    };
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    const qint32 group = AddGroup(plant, QStringLiteral("Roof"), 6);
    AddRing(Device(6), Kind::Events, 0, 5);
    Device(6).addBehaviour(std::make_unique<SilentAfterThreeEvents>(Device(6)));
    Select(plant, group);
    DownloadRun& r = NewRun(DownloadRun::ManualDownload);
    r.Run();
    Device(6).faults().clear();
    EXPECT_EQ(r.Result(), Outcome::Failed);

    DbConnection store;
    store.Open(ResumeStoreFile::DefaultPath());
    CResumeDownload row;
    row.setCnn(&store);
    row.OpenTableResume(CResumeDownload::EventsTable);
    ASSERT_TRUE(row.FindRecordSerialNumber(QString::number(group)));
    EXPECT_EQ(row.CurrentPosition(), 4);
    EXPECT_EQ(QFileInfo(row.DataFileName()).size(), 4 * CProcessEvents::EventRecordLength);
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Leggo record 4 nel file eventi dello strumento")));
}

// The run's title by kind and interface; an unknown action does nothing.
TEST_F(DownloadRunTest, TitleAndUnknownAction) {
    const struct {
        qint32 action;
        qint16 interface;
        qint16 select;
        int text;
    } cases[] = {
        {7, CCommConfig::PlantRS485, CDownloadImpianto::AllGroups, 223},
        {8, CCommConfig::PlantRS485, CDownloadImpianto::OneGroup, 224},
        {7, CCommConfig::DirectRS485, CDownloadImpianto::AllGroups, 224},
        {7, CCommConfig::RemoteModem, CDownloadImpianto::OneGroup, 223},
        {9, CCommConfig::DirectRS485, CDownloadImpianto::OneGroup, 235},
        {12, CCommConfig::PlantRS485, CDownloadImpianto::AllGroups, 235},
    };
    for (const auto& c : cases) {
        config.setInterfaceType(c.interface);
        selection.setSelectGruppo(c.select);
        EXPECT_EQ(NewRun(c.action).CaptionText(), c.text) << c.action << " " << c.interface;
    }
    line.requests().clear();
    DownloadRun& r = NewRun(12);
    r.Run();
    EXPECT_TRUE(line.requests().frames().empty());
    EXPECT_TRUE(r.ReturnValue());
}

// The error file of a scheduled run lies in the measures folder, else the
// events folder, else the program folder.
TEST_F(DownloadRunTest, ErrorFileFolder) {
    const qint32 plant = AddPlant(QStringLiteral("Empty"));
    Select(plant);
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString events = QDir(TestFolders::programFolder()).filePath(QStringLiteral("ev"));
    options.setDirEventFilesXLS(events + u'/');
    const struct {
        bool data, event;
        QString folder;
    } cases[] = {
        {true, true, outFolder},
        {false, true, events},
        {false, false, TestFolders::programFolder()},
    };
    for (const auto& c : cases) {
        options.setDataDownload(c.data);
        options.setEventDownload(c.event);
        DownloadRun& r = NewRun(DownloadRun::ScheduledDownload);
        r.Run();
        EXPECT_EQ(QFileInfo(r.NameFileError()).absoluteFilePath(),
                  QDir(c.folder).filePath(QStringLiteral("Error_") + day + QStringLiteral(".TXT")));
    }
}

// Remote RS485 behind one modem: every group is called and addressed at
// its own bus address; a failed call of a scheduled run becomes a line and
// the next group is still called.
TEST_F(DownloadRunTest, ModemPlantGroupsAtTheirOwnAddresses) {
    SimModem modem;
    UseModem(modem);
    const qint32 plant = AddPlant(QStringLiteral("Hill"), 2);
    AddGroup(plant, QStringLiteral("North"), 3, &modem, 2, QStringLiteral("0422 111"));
    AddGroup(plant, QStringLiteral("Middle"), 4, &modem, 2, QStringLiteral("0422 222"));
    AddGroup(plant, QStringLiteral("South"), 5, &modem, 2, QStringLiteral("0422 333"));
    for (const qint16 address : {3, 4, 5})
        AddRing(Device(address, &modem), Kind::Measures, 0, 2);
    modem.setDialResult("0422222", SimModem::DialResult::Busy);
    Select(plant);
    options.setEventDownload(false);

    DownloadRun& r = NewRun(DownloadRun::ScheduledDownload);
    r.LinkControl().setHangUpTime(20);
    r.Connection().Rs232()->setRedialWaitOpen(50);
    r.Connection().Rs232()->setRedialWaitTransaction(50);
    r.Run();
    EXPECT_EQ(Workbooks(QStringLiteral("Measures")).size(), 2);
    EXPECT_EQ(Device(3, &modem).reg(736), 2);
    EXPECT_EQ(Device(4, &modem).reg(736), 0);
    EXPECT_EQ(Device(5, &modem).reg(736), 2);
    EXPECT_EQ(FileLines(r.NameFileError()),
              QStringList{FormatResString(702, QStringLiteral("Middle"), QStringLiteral("0422 222"))});
    // The last call succeeded: the run is not failed by its result alone.
    EXPECT_TRUE(r.ReturnValue());
    EXPECT_TRUE(r.AutomaticReadError());
    EXPECT_TRUE(r.ErrorFileWritten());
    EXPECT_EQ(r.Result(), Outcome::Failed);
}

// What the run shows about redialling: the wait in seconds, the number
// dialled, and the step text of before the wait once the call is back.
TEST_F(DownloadRunTest, RedialTexts) {
    const QString dialling = FormatResString(212, QStringLiteral("0422 111"));
    const QString waiting = FormatResString(242, 30);
    const struct {
        bool connected;
        QString after;
    } cases[] = {{true, dialling}, {false, waiting}};
    for (const auto& c : cases) {
        DownloadRun& r = NewRun(DownloadRun::ManualDownload);
        QStringList steps;
        QObject::connect(&r, &DownloadRun::StepTextChanged, [&](const QString& text) { steps.append(text); });
        emit r.Connection().RedialingStatus(1, QStringLiteral("0422 111"));
        emit r.Connection().RedialingStatus(0, 30000);
        EXPECT_EQ(r.StepText(), waiting);
        emit r.Connection().RedialingStatus(2, c.connected);
        EXPECT_EQ(r.StepText(), c.after);
        EXPECT_EQ(steps.mid(0, 2), (QStringList{dialling, waiting}));
    }
}

// A group that is not the one of the archive, or whose password does not
// fit: on a modem line the call is hung up before the message, and the
// module and name messages are shown in a scheduled run too.
TEST_F(DownloadRunTest, GroupChecksBehindAModem) {
    SimModem modem;
    UseModem(modem);
    config.setPassword(1);
    const qint32 plant = AddPlant(QStringLiteral("Hill"), 1);
    AddGroup(plant, QStringLiteral("North"), 1, &modem, 1, QStringLiteral("0422 111"));
    AddRing(Device(1, &modem), Kind::Measures, 0, 2);
    Select(plant);
    const struct {
        const char* name;
        std::function<void(SimGroup&)> change;
        qint32 action;
        QStringList errors;
    } cases[] = {
        {"password",
         [](SimGroup& g) { g.setPassword(4321); },
         DownloadRun::ManualDownload,
         {LoadResString(247)}},
        {"module", [](SimGroup& g) { g.setModule(2, 4); }, DownloadRun::ManualDownload, {LoadResString(221)}},
        {"module, scheduled",
         [](SimGroup& g) { g.setModule(2, 4); },
         DownloadRun::ScheduledDownload,
         {LoadResString(221)}},
        {"name, scheduled",
         [](SimGroup& g) { g.setNames("Hill", "South"); },
         DownloadRun::ScheduledDownload,
         {LoadResString(225)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimGroup& device = Device(1, &modem);
        device.setPassword(0);
        device.setModule(2, 0);
        device.setNames("Hill", "North");
        c.change(device);
        prompt.errors.clear();
        QList<bool> online;
        prompt.onError = [&] { online.append(modem.connected()); };
        DownloadRun& r = NewRun(c.action);
        r.LinkControl().setHangUpTime(20);
        r.Run();
        prompt.onError = nullptr;
        EXPECT_EQ(prompt.errors, c.errors);
        EXPECT_EQ(online, QList<bool>{false});
        EXPECT_TRUE(Workbooks(QStringLiteral("Measures")).isEmpty());
        EXPECT_EQ(device.reg(736), 0);
    }
}

// A resume store that is there but cannot be opened: the reason is shown
// and nothing is sent.
TEST_F(DownloadRunTest, ResumeStoreThatCannotBeOpened) {
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    AddGroup(plant, QStringLiteral("Roof"), 1);
    Select(plant);
    ASSERT_TRUE(
        QDir().mkpath(QDir(ProgramInfo::programFolder()).filePath(QStringLiteral("ResumeDownload.dll"))));
    DownloadRun r(prompt);
    r.setAction(DownloadRun::ManualDownload);
    EXPECT_FALSE(r.Create(config, &selection, &options));
    r.Run();
    ASSERT_EQ(prompt.errors.size(), 1);
    EXPECT_FALSE(prompt.errors.front().isEmpty());
    EXPECT_EQ(r.Result(), Outcome::NotStarted);
    EXPECT_FALSE(r.ReturnValue());
    EXPECT_TRUE(line.requests().frames().empty());
}

// What a program killed while writing workbooks left in their folder, on
// whatever day, goes with the next run: the temporary workbooks and their
// streamed sheets. One the export ledger still names is left for its ring's
// next run to finish, and nothing else is touched.
TEST_F(DownloadRunTest, StaleTemporaryWorkbooksOfAnyDateGo) {
    AddRoof(5, 2, 1);
    const auto file = [&](const QString& name) {
        const QString path = QDir(outFolder).filePath(name);
        TestFiles::write(path, {});
        return path;
    };
    const QStringList stale = {file(QStringLiteral(".Measures_Roof_17122026.xlsx.Ab12Cd")),
                               file(QStringLiteral(".Measures_Roof_17122026.xlsx.Ab12Cd.sheet-Qw34Er")),
                               file(QStringLiteral(".Events_Roof_01012025_2.xlsx.zZ9yY8")),
                               file(QStringLiteral(".Measures [1]*_part.xlsx.000000"))};
    const QStringList kept = {file(QStringLiteral(".Events_Carport_17122026.xlsx.Kk77Jj")),
                              file(QStringLiteral(".Events_Carport_17122026.xlsx.Kk77Jj.sheet-Mm88Nn")),
                              file(QStringLiteral(".notes")), file(QStringLiteral(".Report.xlsx.old")),
                              file(QStringLiteral("Report_Roof.xlsx"))};
    {
        DbConnection store;
        ResumeStoreFile::Open(store);
        ExportLedger(store, CResumeDownload::EventsTable)
            .Record(QStringLiteral("99"), {QStringLiteral("gone.mem"), QStringLiteral("Events_Carport.xlsx"),
                                           kept.at(0), 4, QByteArray(32, '\0')});
    }
    DownloadRun& r = NewRun(DownloadRun::ScheduledDownload);
    r.Run();
    EXPECT_EQ(r.Result(), Outcome::Completed);
    for (const QString& path : stale)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_EQ(Exported(QStringLiteral("Measures"), true), RingRange(1, 2));
}
