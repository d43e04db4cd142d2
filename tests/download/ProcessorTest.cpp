#include "common/CDateTimeManager.h"
#include "download/CProcessEvents.h"
#include "download/CProcessMisure.h"
#include "download/CResumeDownload.h"
#include "tests/download/DownloadFixture.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"
#include "tests/support/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString TodayDigits() {
    CDateTimeManager today;
    today.SetCurrentDate();
    return today.ShortDateTextNoSeparatori();
}

// A stored measures download of the group key 5: positions start.. in a work
// file of `records` records (plus `tailBytes` of a cut record), row current = current.
QString StoreDownload(DownloadFixture& fixture, qint32 start, qint32 current, int records, int tailBytes = 0,
                      const QString& key = QStringLiteral("5")) {
    QDir().mkpath(fixture.workFolder());
    const QString path = QDir(fixture.workFolder()).filePath(QStringLiteral("Measures_old_%1.mem").arg(key));
    QByteArray bytes(232, '\0');
    for (int i = 0; i < records; ++i)
        bytes += Records::Measure(qint16(start + i));
    bytes += Records::Measure(qint16(start + records)).left(tailBytes);
    TestFiles::write(path, bytes);
    CResumeDownload row;
    row.setCnn(&fixture.resume);
    row.OpenTableResume(CResumeDownload::MeasuresTable);
    row.AddNewRecord(start, start + 99, current, key, path, QByteArray(2, '\0'), 0, 0, 0, {}, {}, {});
    return path;
}

// One run over first..last, as the download window drives it.
bool RunDownload(DownloadFixture& fixture, qint32 first, qint32 last, qint32 key = 5,
                 RecordProcessor::TerminateMode mode = RecordProcessor::ModeEnd, bool* resumed = nullptr,
                 QString* workbook = nullptr) {
    CProcessMisure processor;
    if (!processor.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume, fixture.prompt))
        return false;
    processor.StartProcess(key);
    const bool continued = processor.VerifyResumeDownload(first, last);
    if (resumed)
        *resumed = continued;
    for (qint32 p = first; p <= last; ++p) {
        processor.UpdateRecordForResume(p);
        processor.ProcessData(Records::Measure(qint16(p)));
    }
    processor.setTerminateProcessMode(mode);
    if (workbook)
        *workbook = processor.WorkbookPath();
    return processor.TerminateProcess();
}

class Processor : public ::testing::Test {
protected:
    TestTrace trace;
    DownloadFixture fixture{TestFolders::programFolder()};
    void SetUp() override { DownloadFixture::CopyTemplates(fixture.programFolder); }
    QString Out(const QString& name) const { return QDir(fixture.outFolder).filePath(name); }
};

} // namespace

TEST_F(Processor, NamesWorkbooksByNamingModeAndSelection) {
    const QString d = TodayDigits();
    struct Case {
        const char* name;
        qint16 select, mode;
        QString stored, group;
        QString expected, storedAfter;
    };
    const Case cases[] = {
        {"one group, manual .xls", 1, 1, "Report.xls", "G", "Report.xlsx", "Report.xls"},
        {"one group, manual no extension", 1, 1, "Report", "G", "Report.xlsx", "Report"},
        {"one group, manual .XLS", 1, 1, "Report.XLS", "G", "Report.xlsx", "Report.XLS"},
        {"all groups, manual", 0, 1, "Report.xls", "Inverter room", "Report_Inverter room_" + d + ".xlsx",
         "Report"},
        {"automatic", 1, 0, "x", "Inverter room", "Measures_Inverter room_" + d + ".xlsx", "x"},
        {"automatic, no group name", 0, 0, "x", "", "Measures_QDX_M_07_" + d + ".xlsx", "x"},
        {"group name unfit for files", 1, 0, "x", " ..a/b\\c:d*e\x01", "Measures_a_b_c_d_e__" + d + ".xlsx",
         "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.selection.setSelectGruppo(c.select);
        fixture.options.setDataFileNameMode(c.mode);
        fixture.options.setFileNameData(c.stored);
        fixture.group.setNomeGruppo(c.group);
        CProcessMisure processor;
        ASSERT_TRUE(processor.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume,
                                     fixture.prompt));
        EXPECT_EQ(processor.WorkbookPath(), Out(c.expected));
        EXPECT_EQ(fixture.options.FileNameData(), c.storedAfter);
    }
    EXPECT_TRUE(fixture.prompt.questions.isEmpty());
}

// Work files carry the moment, are never shared, never appended to.
TEST_F(Processor, WorkFilesAreNewAndUniquePerProcessor) {
    CProcessMisure a;
    CProcessEvents b;
    CProcessMisure c;
    for (RecordProcessor* p : std::initializer_list<RecordProcessor*>{&a, &b, &c}) {
        ASSERT_TRUE(
            p->Create(fixture.selection, fixture.options, fixture.group, &fixture.resume, fixture.prompt));
        p->StartProcess(-1);
    }
    const QStringList files = fixture.workFiles();
    ASSERT_EQ(files.size(), 3);
    static const QRegularExpression name(QStringLiteral("^(Measures|Events)_\\d{8}_\\d{6}(_2)?\\.mem$"));
    for (const QString& file : files)
        EXPECT_TRUE(name.match(file).hasMatch()) << file.toStdString();
    EXPECT_NE(a.WorkFilePath(), c.WorkFilePath());
    EXPECT_EQ(QFileInfo(a.WorkFilePath()).size(), 232);
    EXPECT_EQ(QFileInfo(b.WorkFilePath()).size(), 32);
}

// The user agreed to replace a workbook: it goes only when the new one is complete.
TEST_F(Processor, ExistingWorkbookIsAskedAndReplacedOnlyByTheNewOne) {
    const QString old = TestFiles::write(Out(QStringLiteral("Measures.xlsx")), "old");
    fixture.prompt.answer = false;
    CProcessMisure refused;
    EXPECT_FALSE(
        refused.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume, fixture.prompt));
    ASSERT_EQ(fixture.prompt.questions.size(), 1);
    EXPECT_TRUE(fixture.prompt.questions.at(0).startsWith(QStringLiteral("Measures file '") + old));
    EXPECT_EQ(TestFiles::read(old), QByteArray("old"));

    // Not selected: no question.
    fixture.options.setDataDownload(false);
    CProcessMisure unselected;
    EXPECT_TRUE(unselected.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume,
                                  fixture.prompt));
    EXPECT_EQ(fixture.prompt.questions.size(), 1);
    fixture.options.setDataDownload(true);

    // Yes, then the template is missing: the old workbook stays.
    fixture.prompt.answer = true;
    QFile::rename(QDir(fixture.programFolder).filePath(QStringLiteral("ModDat.dll")),
                  QDir(fixture.programFolder).filePath(QStringLiteral("ModDat.moved")));
    EXPECT_FALSE(RunDownload(fixture, 0, 4));
    EXPECT_EQ(TestFiles::read(old), QByteArray("old"));
    ASSERT_EQ(fixture.prompt.errors.size(), 1);
    EXPECT_TRUE(fixture.prompt.errors.at(0).contains(
        QDir(fixture.programFolder).filePath(QStringLiteral("ModDat.dll"))));
    EXPECT_EQ(QDir(fixture.outFolder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Measures.xlsx")});

    // Template restored: the kept download is continued and written.
    QFile::rename(QDir(fixture.programFolder).filePath(QStringLiteral("ModDat.moved")),
                  QDir(fixture.programFolder).filePath(QStringLiteral("ModDat.dll")));
    bool resumed = false;
    ASSERT_TRUE(RunDownload(fixture, 0, 6, 5, RecordProcessor::ModeEnd, &resumed));
    EXPECT_TRUE(resumed);
    EXPECT_EQ(WorkbookMarkers(old), MarkerRange(0, 6));
    EXPECT_TRUE(fixture.workFiles().isEmpty());
}

TEST_F(Processor, FirstDownloadStoresItsRangeAndEndRemovesEverything) {
    CProcessMisure processor;
    ASSERT_TRUE(
        processor.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume, fixture.prompt));
    processor.StartProcess(5);
    CResumeDownload row;
    row.setCnn(&fixture.resume);
    row.OpenTableResume(CResumeDownload::MeasuresTable);
    ASSERT_TRUE(row.FindRecordSerialNumber(QStringLiteral("5")));
    EXPECT_EQ(row.StartPosition(), -1);
    qint32 first = 9995;
    EXPECT_FALSE(processor.VerifyResumeDownload(first, 10004));
    ASSERT_TRUE(row.FindRecordSerialNumber(QStringLiteral("5")));
    EXPECT_EQ(row.StartPosition(), 9995);
    EXPECT_EQ(row.EndPosition(), 10004);
    EXPECT_EQ(row.DataFileName(), processor.WorkFilePath());
    // Mode never set: nothing changes.
    EXPECT_TRUE(processor.TerminateProcess());
    EXPECT_TRUE(row.FindRecordSerialNumber(QStringLiteral("5")));
    EXPECT_EQ(fixture.workFiles().size(), 1);

    QString workbook;
    ASSERT_TRUE(RunDownload(fixture, 9995, 10004, 6, RecordProcessor::ModeEnd, nullptr, &workbook));
    EXPECT_FALSE(row.FindRecordSerialNumber(QStringLiteral("6")));
    EXPECT_EQ(WorkbookMarkers(workbook), MarkerRange(9995, 10004));
    EXPECT_TRUE(QFileInfo(workbook).permissions().testFlag(QFileDevice::ReadOther));
}

// The work file decides where a stored download continues.
TEST_F(Processor, ContinuesFromTheRecordsInTheWorkFile) {
    struct Case {
        const char* name;
        qint32 stored, newFirst;
        int records, tailBytes;
        bool continues;
    };
    const Case cases[] = {
        {"killed before the append", 150, 120, 50, 0, true},
        {"killed after the append", 149, 120, 50, 0, true},
        {"killed in the middle of the append", 150, 120, 50, 100, true},
        {"new range at the next position", 150, 150, 50, 0, true},
        {"new range at the stored start", 150, 100, 50, 0, true},
        {"new range before the stored start", 150, 90, 50, 0, false},
        {"new range past the next position", 150, 151, 50, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadFixture local(QDir(TestFolders::programFolder()).filePath(QString::fromLatin1(c.name)));
        QDir().mkpath(local.programFolder);
        DownloadFixture::CopyTemplates(local.programFolder);
        QDir().mkpath(local.outFolder);
        const QString stored = StoreDownload(local, 100, c.stored, c.records, c.tailBytes);
        bool resumed = false;
        QString workbook;
        ASSERT_TRUE(RunDownload(local, c.newFirst, 160, 5, RecordProcessor::ModeEnd, &resumed, &workbook));
        EXPECT_EQ(resumed, c.continues);
        EXPECT_FALSE(QFile::exists(stored));
        if (c.continues) {
            EXPECT_EQ(WorkbookMarkers(workbook), MarkerRange(100, 160));
        } else {
            // The stored records are kept in a workbook of their own.
            EXPECT_EQ(WorkbookMarkers(workbook), MarkerRange(c.newFirst, 160));
            const QString part = QDir(local.outFolder).filePath(QStringLiteral("Measures_part.xlsx"));
            EXPECT_EQ(WorkbookMarkers(part), MarkerRange(100, 149));
        }
    }
}

TEST_F(Processor, KeyMinusOneIsNeverResumed) {
    const QString stored = StoreDownload(fixture, 100, 110, 10, 0, QStringLiteral("-1"));
    bool resumed = true;
    QString workbook;
    ASSERT_TRUE(RunDownload(fixture, 100, 120, -1, RecordProcessor::ModeEnd, &resumed, &workbook));
    EXPECT_FALSE(resumed);
    EXPECT_EQ(WorkbookMarkers(workbook), MarkerRange(100, 120));
    EXPECT_EQ(WorkbookMarkers(Out(QStringLiteral("Measures_part.xlsx"))), MarkerRange(100, 109));
    EXPECT_FALSE(QFile::exists(stored));

    // Suspend without a key: removed as by an abort.
    ASSERT_TRUE(RunDownload(fixture, 0, 3, -1, RecordProcessor::ModeSuspend));
    EXPECT_TRUE(fixture.workFiles().isEmpty());
    CResumeDownload row;
    row.setCnn(&fixture.resume);
    row.OpenTableResume(CResumeDownload::MeasuresTable);
    EXPECT_FALSE(row.FindRecordSerialNumber(QStringLiteral("-1")));
}

TEST_F(Processor, SuspendKeepsFileAndRowAbortRemovesThem) {
    ASSERT_TRUE(RunDownload(fixture, 0, 4, 5, RecordProcessor::ModeSuspend));
    EXPECT_EQ(fixture.workFiles().size(), 1);
    CResumeDownload row;
    row.setCnn(&fixture.resume);
    row.OpenTableResume(CResumeDownload::MeasuresTable);
    ASSERT_TRUE(row.FindRecordSerialNumber(QStringLiteral("5")));
    EXPECT_EQ(row.CurrentPosition(), 4);
    ASSERT_TRUE(RunDownload(fixture, 0, 9, 5, RecordProcessor::ModeAbort));
    EXPECT_TRUE(fixture.workFiles().isEmpty());
    EXPECT_FALSE(row.FindRecordSerialNumber(QStringLiteral("5")));
}

// A folder that cannot take the workbook: the download is kept for the next run.
TEST_F(Processor, ExportToMissingFolderKeepsTheDownload) {
    const QString missing = QDir(fixture.programFolder).filePath(QStringLiteral("gone/"));
    fixture.options.setDirDataFilesXLS(missing);
    EXPECT_FALSE(RunDownload(fixture, 0, 4));
    ASSERT_EQ(fixture.prompt.errors.size(), 1);
    EXPECT_EQ(fixture.workFiles().size(), 1);

    ASSERT_TRUE(QDir().mkpath(missing));
    QString workbook;
    ASSERT_TRUE(RunDownload(fixture, 0, 6, 5, RecordProcessor::ModeEnd, nullptr, &workbook));
    EXPECT_EQ(WorkbookMarkers(workbook), MarkerRange(0, 6));
    EXPECT_TRUE(fixture.workFiles().isEmpty());
}
