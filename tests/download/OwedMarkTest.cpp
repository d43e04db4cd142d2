// A scheduled run whose link goes silent at the measures mark owes the
// device that mark; the runs after it, on a plant of the archive and on a
// group wired to the PC alike, send it only to a device that still holds the
// record it names, and never from a manual run. Whatever the device did
// meanwhile, every record it logged ends up in a workbook and none is marked
// read unexported.
#include "common/Global.h"
#include "tests/download/RunBench.h"
#include "tests/download/RunWiring.h"
#include "tests/download/WorkbookMarkers.h"

#include <QFile>
#include <algorithm>

namespace {
using Kind = LogRing::Kind;
using Outcome = DownloadRun::Outcome;
constexpr qint16 kAddress = 6;
} // namespace

class OwedMarkTest : public RunBench, public ::testing::WithParamInterface<RunWiring> {
protected:
    OwedMarkTest() {
        AddRoof(kAddress, 5, 3);
        config.setInterfaceType(GetParam().interfaceType);
        config.setNetworkAdd(kAddress);
    }

    SimGroup& Master() { return Device(kAddress); }

    // A scheduled run that exports the measures 1..5 and loses its link at
    // the measures mark: the device keeps RefA 0 and is owed the mark 5.
    void OweTheMark() {
        DownloadRun& r = NewRun(DownloadRun::ScheduledDownload);
        QFile::remove(r.NameFileError());
        QObject::connect(&r, &DownloadRun::StepTextChanged, [this](const QString& text) {
            if (text == LoadResString(1754) && Master().faults().empty())
                Master().injectFault(Fault::noAnswer(Fault::UntilCleared));
        });
        r.Run();
        Master().faults().clear();
        ASSERT_EQ(r.Result(), Outcome::Failed);
        ASSERT_EQ(Exported(QStringLiteral("Measures"), true), RingRange(1, 5));
        ASSERT_EQ(Master().reg(736), 0);
    }

    // Measure records with these markers appended to the master's ring,
    // dated as another day's.
    void Log(const QList<int>& markers, int day) {
        Master().edit([&](SimMemory& m) {
            for (const int marker : markers)
                LogRing::append(
                    m, Kind::Measures,
                    LogRing::record(Kind::Measures, 2012, 3, day, uint16_t(marker), 9, marker % 60));
        });
    }

    bool MarkSent(uint16_t record) {
        const auto sent = Sent(line);
        return std::find(sent.begin(), sent.end(), WriteWord(kAddress, 736, record)) != sent.end();
    }

    static QList<int> Sorted(QList<int> values) {
        std::sort(values.begin(), values.end());
        return values;
    }
};

// The device meanwhile logged on, started its log again with more records
// than the mark, or was replaced by a master of the same names with records
// of its own: only the first is marked at 5.
TEST_P(OwedMarkTest, SentOnlyToTheRecordItNames) {
    struct Case {
        const char* name;
        bool restart;     // the ring starts again from record 1
        QList<int> newer; // markers the device then logs
        int day;
        bool sent;
    };
    const Case cases[] = {
        {"the same device logged on", false, {6, 7}, 6, true},
        {"its log started again", true, {101, 102, 103, 104, 105, 106, 107, 108}, 6, false},
        {"another master of the same names", true, {201, 202, 203, 204, 205, 206, 207, 208}, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Master().edit([](SimMemory& m) {
            LogRing::setPointers(m, Kind::Measures, 0, 0);
            LogRing::setPointers(m, Kind::Events, 0, 3);
        });
        Log({1, 2, 3, 4, 5}, 5);
        for (const QString& book : Workbooks(QString()))
            QFile::remove(book);
        OweTheMark();
        if (c.restart)
            Master().edit([](SimMemory& m) { LogRing::setPointers(m, Kind::Measures, 0, 0); });
        Log(c.newer, c.day);
        line.requests().clear();
        DownloadRun& next = NewRun(DownloadRun::ScheduledDownload);
        next.Run();
        EXPECT_EQ(next.Result(), Outcome::Completed);
        EXPECT_EQ(MarkSent(5), c.sent);
        QList<int> logged = RingRange(1, 5) + c.newer;
        EXPECT_EQ(Sorted(Exported(QStringLiteral("Measures"), true)), Sorted(logged));
        EXPECT_EQ(Master().reg(736), c.restart ? c.newer.size() : 7);
        EXPECT_EQ(Exported(QStringLiteral("Events"), false), RingRange(1, 3));
        EXPECT_EQ(Master().reg(738), 3);
    }
}

// A manual run never moves the device's pointers, the owed mark included;
// the next scheduled run, once the device has shown it still holds record
// 5, sends it and reads on from there.
TEST_P(OwedMarkTest, AManualRunLeavesTheMarkToTheNextScheduledOne) {
    OweTheMark();
    Log({6, 7}, 6);
    line.requests().clear();
    DownloadRun& manual = NewRun(DownloadRun::ManualDownload);
    manual.Run();
    EXPECT_EQ(manual.Result(), Outcome::Completed);
    for (const auto& frame : Sent(line))
        EXPECT_FALSE(frame.size() > 1 && frame[1] == 0x10) << "a manual run wrote to the device";
    EXPECT_EQ(Master().reg(736), 0);
    // The manual run replaced the measures workbook of the day with all it found.
    EXPECT_EQ(Exported(QStringLiteral("Measures"), true), RingRange(1, 7));

    line.requests().clear();
    DownloadRun& scheduled = NewRun(DownloadRun::ScheduledDownload);
    scheduled.Run();
    EXPECT_EQ(scheduled.Result(), Outcome::Completed);
    EXPECT_TRUE(MarkSent(5));
    EXPECT_EQ(Master().reg(736), 7);
    const QStringList books = Workbooks(QStringLiteral("Measures"));
    ASSERT_EQ(books.size(), 2);
    EXPECT_EQ(WorkbookMarkers(books.at(1)), RingRange(6, 7));
}

INSTANTIATE_TEST_SUITE_P(Wirings, OwedMarkTest, ::testing::ValuesIn(kRunWirings), RunWiringName);
