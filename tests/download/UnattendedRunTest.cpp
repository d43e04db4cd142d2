// Runs through the shell's entry point whose files cannot be kept, against
// the simulated plant: the work folder, the workbook folder or the resume
// store. A scheduled run shows no box at all: it writes a line naming the
// file and the reason, sets AutomaticReadError and leaves the device's
// pointers alone, so that the next run exports every record once. A manual
// run tells the same failure in a box.
#include "common/Global.h"
#include "common/MUtility.h"
#include "download/FCommDownloadData.h"
#include "download/ResumeStoreFile.h"
#include "platform/ProgramInfo.h"
#include "tests/download/RunBench.h"
#include "tests/download/WorkbookFault.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/TestMount.h"
#include "tests/support/WidgetTestTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <cerrno>

namespace {
using Kind = LogRing::Kind;
using Outcome = DownloadRun::Outcome;

QString WorkFolder() {
    return QDir(ProgramInfo::programFolder()).filePath(QStringLiteral("BinaryMeasureEvent"));
}

// A file of a run that cannot be kept, made before a run and undone after it.
struct FileFault {
    enum Kind { WorkFolderIsAFile, WorkFolderReadOnly, WorkFolderFull, WorkbookFolderFull, StoreIsAFolder };
    Kind kind;
    std::unique_ptr<TestMount> mount;
    std::unique_ptr<WorkbookFault> workbook;

    const char* Name() const {
        static const char* const names[] = {"work folder is a file", "work folder read-only",
                                            "work folder full", "workbook folder full",
                                            "resume store is a folder"};
        return names[kind];
    }
    // The file the failure names (the folder, or the start of the file's
    // path) and the system's reason.
    std::pair<QString, QString> Expected(const QString& outFolder) const {
        switch (kind) {
        case WorkFolderIsAFile:
            return {WorkFolder() + QStringLiteral(": "), ApiErrorText(ENOTDIR)};
        case WorkFolderReadOnly:
            return {WorkFolder() + QStringLiteral("/Measures_"), ApiErrorText(EROFS)};
        case WorkFolderFull:
            return {WorkFolder() + QStringLiteral("/Measures_"), ApiErrorText(ENOSPC)};
        case WorkbookFolderFull:
            return {outFolder + QStringLiteral("/"), ApiErrorText(ENOSPC)};
        case StoreIsAFolder:
            return {ResumeStoreFile::DefaultPath() + QStringLiteral(": "), ApiErrorText(EISDIR)};
        }
        return {};
    }
    bool Make(const QString& outFolder, QString* why) {
        QDir(WorkFolder()).removeRecursively();
        switch (kind) {
        case WorkFolderIsAFile: {
            QFile file(WorkFolder());
            return file.open(QIODevice::WriteOnly);
        }
        case WorkFolderReadOnly:
        case WorkFolderFull:
            QDir().mkpath(WorkFolder());
            mount = TestMount::Tmpfs(WorkFolder(), 64 << 10, kind == WorkFolderReadOnly, why);
            return mount && (kind == WorkFolderReadOnly || mount->Fill());
        case WorkbookFolderFull:
            workbook = std::make_unique<WorkbookFault>(WorkbookFault::FullFolder);
            return workbook->Make(ProgramInfo::programFolder(), outFolder, why);
        case StoreIsAFolder:
            QFile::remove(ResumeStoreFile::DefaultPath());
            return QDir().mkpath(ResumeStoreFile::DefaultPath());
        }
        return false;
    }
    void Remove() {
        mount.reset();
        workbook.reset();
        if (kind == WorkFolderIsAFile)
            QFile::remove(WorkFolder());
        if (kind == StoreIsAFolder)
            QDir(ResumeStoreFile::DefaultPath()).removeRecursively();
    }
    ~FileFault() { Remove(); }
};
} // namespace

class UnattendedRunTest : public RunBench, public ::testing::WithParamInterface<int> {
protected:
    DownloadRunReport Execute(qint32 action) {
        return FCommDownloadData::Execute(nullptr, config, selection, &options, action);
    }
};

TEST_P(UnattendedRunTest, AScheduledRunWritesTheFailureAndTheNextRunExportsEveryRecordOnce) {
    FileFault fault{FileFault::Kind(GetParam()), nullptr, nullptr};
    SCOPED_TRACE(fault.Name());
    const QString name = QStringLiteral("Roof");
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    AddGroup(plant, name, 3);
    AddRing(Device(3), Kind::Measures, 0, 5);
    AddRing(Device(3), Kind::Events, 0, 3);
    Select(plant);
    const auto [file, reason] = fault.Expected(outFolder);
    QString why;
    if (!fault.Make(outFolder, &why))
        GTEST_SKIP() << fault.Name() << ": " << why.toStdString();

    // A manual run keeps its box, titled as every failure of the window.
    {
        BoxAnswerer boxes(true);
        boxes.look = [&fault](QMessageBox& box) {
            if (fault.kind == FileFault::WorkFolderIsAFile)
                WidgetTest::SaveShot(box, QStringLiteral("FCommDownloadData_runStopped"));
        };
        const DownloadRunReport manual = Execute(DownloadRun::ManualDownload);
        EXPECT_FALSE(manual.ReturnValue);
        ASSERT_FALSE(boxes.seen.isEmpty());
        for (const QString& box : boxes.seen) {
            EXPECT_TRUE(box.startsWith(LoadResString(209) + u'|')) << box.toStdString();
            EXPECT_TRUE(box.contains(file)) << box.toStdString();
        }
    }

    BoxAnswerer boxes(true);
    const DownloadRunReport scheduled = Execute(DownloadRun::ScheduledDownload);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join(u'\n').toStdString();
    EXPECT_NE(scheduled.outcome, Outcome::Completed);
    EXPECT_FALSE(scheduled.ReturnValue);
    EXPECT_TRUE(scheduled.AutomaticReadError);
    EXPECT_TRUE(scheduled.ErrorFileWritten);
    const QStringList lines = FileLines(scheduled.NameFileError);
    // The full workbook folder fails both workbooks; any other fault ends the run.
    ASSERT_EQ(lines.size(), fault.kind == FileFault::WorkbookFolderFull ? 2 : 1)
        << lines.join(u'\n').toStdString();
    for (const QString& line : lines) {
        EXPECT_TRUE(line.contains(file)) << line.toStdString();
        EXPECT_TRUE(line.contains(reason)) << line.toStdString();
    }
    if (fault.kind != FileFault::WorkbookFolderFull) {
        const QString marker = QStringLiteral("\x1F");
        const QString frame = FormatResString(708, marker);
        EXPECT_TRUE(lines.front().startsWith(frame.section(marker, 0, 0))) << lines.front().toStdString();
        EXPECT_TRUE(lines.front().endsWith(frame.section(marker, 1))) << lines.front().toStdString();
    }
    EXPECT_EQ(Device(3).reg(736), 0);
    EXPECT_EQ(Device(3).reg(738), 0);
    // A folder that refused the error file's first line holds no empty one.
    for (const QFileInfo& errors : QDir(outFolder).entryInfoList({QStringLiteral("Error_*")}, QDir::Files))
        EXPECT_GT(errors.size(), 0) << errors.fileName().toStdString();

    fault.Remove();
    const DownloadRunReport next = Execute(DownloadRun::ScheduledDownload);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join(u'\n').toStdString();
    EXPECT_EQ(next.outcome, Outcome::Completed);
    EXPECT_FALSE(next.AutomaticReadError);
    EXPECT_EQ(Exported(QStringLiteral("Measures_") + name + u'_', true), RingRange(1, 5));
    EXPECT_EQ(Exported(QStringLiteral("Events_") + name + u'_', false), RingRange(1, 3));
    EXPECT_EQ(Device(3).reg(736), 5);
    EXPECT_EQ(Device(3).reg(738), 3);
    EXPECT_TRUE(QDir(WorkFolder()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryFile, UnattendedRunTest, ::testing::Range(0, 5));
