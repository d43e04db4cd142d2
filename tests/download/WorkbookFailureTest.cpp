// Runs whose workbooks cannot be written, against the simulated plant: the
// run fails and says which workbook and why (a message in a manual run, one
// error-file line in a scheduled one, never a box), the records stay, and
// the next run with the fault removed exports every record once.
#include "comm/CProcessError.h"
#include "common/CDateTimeManager.h"
#include "common/Global.h"
#include "platform/ProgramInfo.h"
#include "tests/download/RunBench.h"
#include "tests/download/WorkbookFault.h"
#include "tests/download/WorkbookMarkers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
using Kind = LogRing::Kind;
using Outcome = DownloadRun::Outcome;

QString TodayDigits() {
    CDateTimeManager today;
    today.SetCurrentDate();
    return today.ShortDateTextNoSeparatori();
}
} // namespace

class WorkbookFailureTest : public RunBench, public ::testing::WithParamInterface<int> {};

TEST_P(WorkbookFailureTest, FailsTheGroupAndTheNextRunExportsEveryRecordOnce) {
    WorkbookFault fault = std::move(WorkbookFault::All().at(size_t(GetParam())));
    SCOPED_TRACE(fault.Name().toStdString());
    const bool measuresFail = fault.OnFolder() || fault.templateName().startsWith(QLatin1String("ModDat"));
    const bool eventsFail = fault.OnFolder() || fault.templateName() == QLatin1String("ModEven.dll");
    // The day's error file in the logs' folder, and where it goes when that folder refuses it.
    const QString dayFile = CProcessError::ErrorFileName(ProgramInfo::programFolder(), QDate::currentDate());
    int n = 0;
    for (const qint32 action : {DownloadRun::ManualDownload, DownloadRun::ScheduledDownload}) {
        const bool scheduled = action == DownloadRun::ScheduledDownload;
        SCOPED_TRACE(scheduled ? "scheduled" : "manual");
        ++n;
        const QString name = QStringLiteral("G%1").arg(n);
        const qint32 plant = AddPlant(QStringLiteral("Plant %1").arg(n));
        const auto address = qint16(n);
        AddGroup(plant, name, address);
        AddRing(Device(address), Kind::Measures, 0, 5);
        AddRing(Device(address), Kind::Events, 0, 3);
        // The imperial measures template serves a master that keeps imperial units.
        const bool imperial = fault.templateName() == QLatin1String("ModDatFF.dll");
        Device(address).edit([imperial](SimMemory& m) { m.setWord(83, imperial ? 1 : 0); });
        Select(plant);
        prompt.errors.clear();
        QFile::remove(CProcessError::ErrorFileName(outFolder, QDate::currentDate()));
        QFile::remove(dayFile);

        QString why;
        if (!fault.Make(ProgramInfo::programFolder(), outFolder, &why))
            GTEST_SKIP() << fault.Name().toStdString() << ": " << why.toStdString();
        DownloadRun& failed = NewRun(action);
        failed.Run();
        // The workbooks that cannot be made, in the order of the rings.
        QStringList workbooks;
        for (const bool measures : {true, false})
            if (measures ? measuresFail : eventsFail)
                workbooks.append(QDir(outFolder).filePath(
                    QStringLiteral("%1_%2_%3.xlsx")
                        .arg(measures ? "Measures" : "Events", name, TodayDigits())));
        EXPECT_EQ(failed.Result(), Outcome::Failed);
        EXPECT_FALSE(failed.ReturnValue());
        const QStringList shown = scheduled ? FileLines(failed.NameFileError()) : prompt.errors;
        ASSERT_EQ(shown.size(), workbooks.size()) << shown.join(u'\n').toStdString();
        // The workbook named once, and as |3 the reason alone.
        for (int i = 0; i < workbooks.size(); ++i)
            EXPECT_EQ(shown.at(i), fault.ExpectedMessage(name, workbooks.at(i), scheduled));
        if (scheduled) {
            EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join(u'\n').toStdString();
            EXPECT_TRUE(failed.AutomaticReadError());
            EXPECT_TRUE(failed.ErrorFileWritten());
            // A folder that refuses the workbook refuses the error file too.
            EXPECT_EQ(failed.NameFileError() == dayFile, fault.OnFolder())
                << failed.NameFileError().toStdString();
            // A ring whose workbook was not made is not marked as read.
            EXPECT_EQ(Device(address).reg(736), measuresFail ? 0 : 5);
            EXPECT_EQ(Device(address).reg(738), eventsFail ? 0 : 3);
        }

        const QString errorFile = failed.NameFileError();
        fault.Remove();
        prompt.errors.clear();
        DownloadRun& next = NewRun(action);
        next.Run();
        EXPECT_EQ(next.Result(), Outcome::Completed);
        EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join(u'\n').toStdString();
        EXPECT_EQ(Exported(QStringLiteral("Measures_") + name + u'_', true), RingRange(1, 5));
        EXPECT_EQ(Exported(QStringLiteral("Events_") + name + u'_', false), RingRange(1, 3));
        // No line of its own.
        EXPECT_EQ(FileLines(errorFile).size(), scheduled ? workbooks.size() : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFault, WorkbookFailureTest,
                         ::testing::Range(0, int(WorkbookFault::All().size())));
