/*
 * Drives the measures and events record processors through whole downloads without a device and
 * checks the workbooks, work files and resume rows they leave. Each record carries its own
 * position as a marker, so reading the markers back from a workbook shows which records went in,
 * in what order and whether one is lost or doubled. A processor is taken through Create,
 * StartProcess, VerifyResumeDownload, one update and one append per record, then a terminate mode
 * and TerminateProcess. Consecutive processors share state only through the fixture's resume table
 * and folders, which is how a later run finds what an earlier one kept.
 */
#include "common/CDateTimeManager.h"
#include "common/Global.h"
#include "download/CProcessEvents.h"
#include "download/CProcessMisure.h"
#include "download/CResumeDownload.h"
#include "download/WorkFileFolder.h"
#include "tests/download/DownloadFixture.h"
#include "tests/download/RunBench.h"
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
#include <memory>

namespace {

// Takes the date from the program's own date class, so the expected names carry the same digits as
// the ones under test.
QString TodayDigits() {
    CDateTimeManager today;
    today.SetCurrentDate();
    return today.ShortDateTextNoSeparatori();
}

// A record of either log whose marker (the measures' master word 5, the
// command events' first word) is `marker`.
QByteArray MarkedRecord(bool measures, qint32 marker) {
    // The marker is cut to 16 bits, so positions used in these tests must stay within 32767 to be
    // read back unchanged.
    return measures ? Records::Measure(qint16(marker)) : Records::Event(3, {qint16(marker), 0x3051});
}

// A stored download of the group key 5: positions start.. in a work file of
// `records` records (plus `tailBytes` of a cut record), row current = current.
QString StoreDownload(DownloadFixture& fixture, qint32 start, qint32 current, int records, int tailBytes = 0,
                      const QString& key = QStringLiteral("5"), bool measures = true) {
    // Leaves on disk and in the resume table what an interrupted run leaves. The row's current
    // position and the number of records in the file are set apart from each other, so that a test
    // can make the two disagree.
    QDir().mkpath(fixture.workFolder());
    const QString path =
        QDir(fixture.workFolder())
            .filePath(QStringLiteral("%1_old_%2.mem").arg(measures ? "Measures" : "Events", key));
    // The records follow a block of zero bytes as long as a newly started work file: 232 bytes for
    // measures, 32 for events.
    QByteArray bytes(measures ? 232 : 32, '\0');
    for (int i = 0; i < records; ++i)
        bytes += MarkedRecord(measures, start + i);
    // The cut record is the one that would come next. With start 100 and 50 records, a tail of 20
    // is the first 20 bytes of record 150; a tail of 0 adds nothing.
    bytes += MarkedRecord(measures, start + records).left(tailBytes);
    TestFiles::write(path, bytes);
    CResumeDownload row;
    row.setCnn(&fixture.resume);
    row.OpenTableResume(measures ? CResumeDownload::MeasuresTable : CResumeDownload::EventsTable);
    // The row's range is 100 positions long whatever the file holds: start 100 gives an end of
    // 199.
    row.AddNewRecord(start, start + 99, current, key, path, QByteArray(2, '\0'), 0, 0, 0, {}, {}, {});
    return path;
}

// A device whose record at each position holds that position as its marker,
// as the stored downloads of these tests were read from; or another one.
RecordProcessor::DeviceCheck Device(bool measures, bool same = true) {
    // Both flags are captured by value because the check is called after this function has
    // returned. It compares the whole stored record with the one built for that position, so a
    // match needs the right bytes at the right place.
    return [measures, same](qint32 position, const QByteArray& stored) {
        return same && stored == MarkedRecord(measures, position) ? RecordProcessor::DeviceRecord::Same
                                                                  : RecordProcessor::DeviceRecord::Other;
    };
}

// How a test run is driven besides its range.
struct Drive {
    // When false, the device check answers Other for every position, even where the bytes would
    // match.
    bool sameDevice = true;
    // Passed to setMarking before Create. A marking run is stricter about continuing: an events
    // range that starts before the stored start is then read afresh, as a measures range is.
    bool marking = false;
};

// One run over first..last, as the download window drives it.
bool RunDownload(DownloadFixture& fixture, qint32 first, qint32 last, qint32 key = 5,
                 RecordProcessor::TerminateMode mode = RecordProcessor::ModeEnd, bool* resumed = nullptr,
                 QString* workbook = nullptr, bool measures = true,
                 std::vector<RecordProcessor::WorkbookFailure>* failures = nullptr, Drive drive = {}) {
    // Returns false both when Create refuses and when TerminateProcess fails. In the first case
    // resumed, workbook and failures are left as the caller set them, so their values mean
    // something only after the run got past Create.
    std::unique_ptr<RecordProcessor> processor;
    if (measures)
        processor = std::make_unique<CProcessMisure>();
    else
        processor = std::make_unique<CProcessEvents>();
    processor->setMarking(drive.marking);
    if (!processor->Create(fixture.selection, fixture.options, fixture.group, &fixture.resume,
                           fixture.prompt))
        return false;
    processor->StartProcess(key);
    // The loop below must use first as it stands after this call. For a stored 100..149 and a new
    // range 120..160, reading goes on at 150; starting again at 120 would double 30 records.
    const bool continued = processor->VerifyResumeDownload(first, last, Device(measures, drive.sameDevice)) ==
                           RecordProcessor::Resume::Continued;
    if (resumed)
        *resumed = continued;
    for (qint32 p = first; p <= last; ++p) {
        // The row takes the position before the record is appended. A run killed between the two
        // leaves a row one ahead of its file, which the case "killed before the append" stands
        // for.
        processor->UpdateRecordForResume(p);
        processor->ProcessData(MarkedRecord(measures, p));
    }
    // The mode must be set before TerminateProcess; without one, that call leaves the work file
    // and its row as they are.
    processor->setTerminateProcessMode(mode);
    if (workbook)
        *workbook = processor->WorkbookPath();
    const bool terminated = processor->TerminateProcess();
    // The failures are known only once TerminateProcess has tried the export, and must be copied
    // out here because the processor is destroyed on return.
    if (failures)
        *failures = processor->WorkbookFailures();
    return terminated;
}

// Each log has its own marker reader, so a test that runs over both logs has to choose by the same
// flag it gave RunDownload.
QList<int> Markers(bool measures, const QString& workbook) {
    return measures ? WorkbookMarkers(workbook) : RunBench::EventMarkers(workbook);
}

} // namespace

// GoogleTest builds a new object for each test, so the resume table object, the options and the
// prompt start fresh every time. The templates are copied before each test because an export fails
// without them.
class Processor : public ::testing::Test {
protected:
    TestTrace trace;
    DownloadFixture fixture{TestFolders::programFolder()};
    void SetUp() override { DownloadFixture::CopyTemplates(fixture.programFolder); }
    QString Out(const QString& name) const { return QDir(fixture.outFolder).filePath(name); }
};

// Create alone settles the workbook name, so no download is run here. The table pairs the group
// selection, naming mode, stored name and group name with the workbook expected and with the
// stored name as Create leaves it.
TEST_F(Processor, NamesWorkbooksByNamingModeAndSelection) {
    const QString d = TodayDigits();
    const QString longName(300, u'n');
    // Fifty characters of two UTF-8 bytes each, 100 bytes. With "Measures_", the underscore, eight
    // date digits and ".xlsx" the name comes to 123 bytes, so it is kept whole.
    const QString longGroup = QString(50, QChar(0x00E9));
    struct Case {
        const char* name;
        // Select 1 is one group and 0 is all groups; mode 1 is the manual name and 0 the automatic
        // one.
        qint16 select, mode;
        QString stored, group;
        // Create may write the stored name back: for all groups with a manual name the folder and
        // the .xls ending are gone afterwards, while the other cases leave it untouched.
        QString expected, storedAfter;
    };
    // Only an .xls or .xlsx ending is replaced, so Report.v2 becomes Report.v2.xlsx. Long names
    // are cut in front of the fixed tail to reach 200 bytes: 195 + 5 for one group, 184 + 3 for
    // "_G_" + 8 digits + 5 for all groups. In the last case the slash and the control character
    // each become an underscore, and the second of these stands beside the separator, hence two
    // before the date.
    const Case cases[] = {
        {"one group, manual .xls", 1, 1, "Report.xls", "G", "Report.xlsx", "Report.xls"},
        {"one group, manual no extension", 1, 1, "Report", "G", "Report.xlsx", "Report"},
        {"one group, manual .XLS", 1, 1, "Report.XLS", "G", "Report.xlsx", "Report.XLS"},
        {"one group, manual .XLSX", 1, 1, "Report.XLSX", "G", "Report.xlsx", "Report.XLSX"},
        {"one group, manual with a dot", 1, 1, "Report.v2", "G", "Report.v2.xlsx", "Report.v2"},
        {"one group, manual absolute path", 1, 1, "/tmp/elsewhere/Report.xls", "G", "Report.xlsx",
         "/tmp/elsewhere/Report.xls"},
        {"one group, manual relative path", 1, 1, "../../Report", "G", "Report.xlsx", "../../Report"},
        {"one group, manual hidden", 1, 1, ".Report.xls", "G", ".Report.xlsx", ".Report.xls"},
        {"one group, manual only dots", 1, 1, "..", "G", "...xlsx", ".."},
        // Every character Linux allows in a name stays, a backslash included.
        {"one group, manual characters Linux allows", 1, 1, " a\\b<c>d:e\"f|g?h*i.xls", "G",
         " a\\b<c>d:e\"f|g?h*i.xlsx", " a\\b<c>d:e\"f|g?h*i.xls"},
        {"one group, manual Windows path", 1, 1, "C:\\Data\\Report.xls", "G", "C:\\Data\\Report.xlsx",
         "C:\\Data\\Report.xls"},
        {"one group, manual hidden in a path", 1, 1, "/tmp/..Report", "G", "..Report.xlsx", "/tmp/..Report"},
        {"one group, manual only a folder", 1, 1, "/tmp/", "G", "Measures_G_" + d + ".xlsx", "/tmp/"},
        {"one group, manual long", 1, 1, longName, "G", QString(195, u'n') + ".xlsx", longName},
        {"all groups, manual", 0, 1, "Report.xls", "Inverter room", "Report_Inverter room_" + d + ".xlsx",
         "Report"},
        {"all groups, manual with a dot", 0, 1, "Report 2.1", "Inv. 1", "Report 2.1_Inv. 1_" + d + ".xlsx",
         "Report 2.1"},
        {"all groups, manual path", 0, 1, "/tmp/x/Report.xls", "G", "Report_G_" + d + ".xlsx", "Report"},
        {"all groups, manual characters Linux allows", 0, 1, "..Rep:ort?*.xls", "G",
         "..Rep:ort?*_G_" + d + ".xlsx", "..Rep:ort?*"},
        {"all groups, manual long", 0, 1, longName, "G", QString(184, u'n') + "_G_" + d + ".xlsx",
         QString(300, u'n')},
        {"automatic", 1, 0, "x", "Inverter room", "Measures_Inverter room_" + d + ".xlsx", "x"},
        {"automatic, no group name", 0, 0, "x", "", "Measures_QDX_M_07_" + d + ".xlsx", "x"},
        {"automatic, group with a dot", 0, 0, "x", "Inv. 1", "Measures_Inv. 1_" + d + ".xlsx", "x"},
        {"automatic, group with dots", 1, 0, "x", "St. Mary", "Measures_St. Mary_" + d + ".xlsx", "x"},
        {"automatic, group numbered", 0, 0, "x", "Block 2.1", "Measures_Block 2.1_" + d + ".xlsx", "x"},
        {"automatic, group ending in .xls", 0, 0, "x", "Roof.xls", "Measures_Roof.xls_" + d + ".xlsx", "x"},
        {"automatic, group of leading dots", 0, 0, "x", "...Roof", "Measures_...Roof_" + d + ".xlsx", "x"},
        {"automatic, long group", 0, 0, "x", longGroup, "Measures_" + longGroup + "_" + d + ".xlsx", "x"},
        // A group name leads into no folder and carries no control character.
        {"group name unfit for files", 1, 0, "x", " ..a/b\\c:d*e\x01",
         "Measures_ ..a_b\\c:d*e__" + d + ".xlsx", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four inputs are set for every case because the fixture is shared and Create may have
        // changed the stored name in the case before.
        fixture.selection.setSelectGruppo(c.select);
        fixture.options.setDataFileNameMode(c.mode);
        fixture.options.setFileNameData(c.stored);
        fixture.group.setNomeGruppo(c.group);
        CProcessMisure processor;
        ASSERT_TRUE(processor.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume,
                                     fixture.prompt));
        EXPECT_EQ(processor.WorkbookPath(), Out(c.expected));
        // A stored path such as ../../Report must not lead out of the output folder, so the folder
        // is compared apart from the name.
        EXPECT_EQ(QFileInfo(processor.WorkbookPath()).absolutePath(),
                  QFileInfo(fixture.outFolder).absoluteFilePath());
        EXPECT_TRUE(processor.WorkbookPath().endsWith(QLatin1String(".xlsx")));
        // Measured in UTF-8 bytes, as Linux limits file names by bytes and not by characters.
        EXPECT_LE(QFileInfo(processor.WorkbookPath()).fileName().toUtf8().size(), 200);
        EXPECT_EQ(fixture.options.FileNameData(), c.storedAfter);
    }
    // None of these workbooks exists on disk, so Create has nothing to ask about.
    EXPECT_TRUE(fixture.prompt.questions.isEmpty());
}

// Work files carry the moment, are never shared, never appended to.
TEST_F(Processor, WorkFilesAreNewAndUniquePerProcessor) {
    CProcessMisure a;
    CProcessEvents b;
    CProcessMisure c;
    // The element type is spelled out because the addresses have two different types, from which
    // the list could not deduce one. All three processors stay alive together, so their files have
    // to coexist.
    for (RecordProcessor* p : std::initializer_list<RecordProcessor*>{&a, &b, &c}) {
        ASSERT_TRUE(
            p->Create(fixture.selection, fixture.options, fixture.group, &fixture.resume, fixture.prompt));
        p->StartProcess(-1);
    }
    const QStringList files = fixture.workFiles();
    ASSERT_EQ(files.size(), 3);
    // Two measures processors started within the same second would want the same name, and the
    // second then gets _2. If the clock ticks between them no suffix is needed, so it is optional;
    // with two of a kind it goes no higher.
    static const QRegularExpression name(QStringLiteral("^(Measures|Events)_\\d{8}_\\d{6}(_2)?\\.mem$"));
    for (const QString& file : files)
        EXPECT_TRUE(name.match(file).hasMatch()) << file.toStdString();
    EXPECT_NE(a.WorkFilePath(), c.WorkFilePath());
    // Nothing was downloaded, so the files hold just their opening block, already on disk while
    // the processors are still open.
    EXPECT_EQ(QFileInfo(a.WorkFilePath()).size(), 232);
    EXPECT_EQ(QFileInfo(b.WorkFilePath()).size(), 32);
}

// The user agreed to replace a workbook: it goes only when the new one is complete.
TEST_F(Processor, ExistingWorkbookIsAskedAndReplacedOnlyByTheNewOne) {
    // The content is no real workbook, so an unchanged "old" proves that the file was neither
    // replaced nor rewritten.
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
    // The old workbook still exists and the prompt would still refuse, so success here shows that
    // a log left out of the download is not checked at all.
    CProcessMisure unselected;
    EXPECT_TRUE(unselected.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume,
                                  fixture.prompt));
    EXPECT_EQ(fixture.prompt.questions.size(), 1);
    fixture.options.setDataDownload(true);

    // Yes, then the template is missing: the old workbook stays.
    fixture.prompt.answer = true;
    // Moving the template away makes the export fail after the records were read, the moment at
    // which the old workbook could be lost.
    QFile::rename(QDir(fixture.programFolder).filePath(QStringLiteral("ModDat.dll")),
                  QDir(fixture.programFolder).filePath(QStringLiteral("ModDat.moved")));
    std::vector<RecordProcessor::WorkbookFailure> failures;
    EXPECT_FALSE(RunDownload(fixture, 0, 4, 5, RecordProcessor::ModeEnd, nullptr, nullptr, true, &failures));
    EXPECT_EQ(TestFiles::read(old), QByteArray("old"));
    ASSERT_EQ(failures.size(), 1u);
    // The failure names the workbook the user knows, not a temporary file or the work file.
    EXPECT_EQ(failures.at(0).workbook, old);
    // A program file that is gone: the message says to install again.
    EXPECT_EQ(failures.at(0).reason, FormatResString(2503, QStringLiteral("/ModDat.dll")));
    EXPECT_TRUE(failures.at(0).templateMissing);
    // The processor hands export failures to its caller through WorkbookFailures and shows none
    // itself.
    EXPECT_TRUE(fixture.prompt.errors.isEmpty());
    // Hidden files are listed too, so a half-written temporary workbook left in the folder would
    // be noticed.
    EXPECT_EQ(QDir(fixture.outFolder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Measures.xlsx")});

    // Template restored: the kept download is continued and written.
    QFile::rename(QDir(fixture.programFolder).filePath(QStringLiteral("ModDat.moved")),
                  QDir(fixture.programFolder).filePath(QStringLiteral("ModDat.dll")));
    bool resumed = false;
    // The failed run kept records 0..4, so this one continues at 5 and the workbook holds 0..6. It
    // takes the place of the old file under the same path.
    ASSERT_TRUE(RunDownload(fixture, 0, 6, 5, RecordProcessor::ModeEnd, &resumed));
    EXPECT_TRUE(resumed);
    EXPECT_EQ(WorkbookMarkers(old), MarkerRange(0, 6));
    EXPECT_TRUE(fixture.workFiles().isEmpty());
}

// Follows one resume row from its creation without a range, through the range stored by
// VerifyResumeDownload, to its removal when a download ends with its workbook written.
TEST_F(Processor, FirstDownloadStoresItsRangeAndEndRemovesEverything) {
    CProcessMisure processor;
    ASSERT_TRUE(
        processor.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume, fixture.prompt));
    processor.StartProcess(5);
    CResumeDownload row;
    row.setCnn(&fixture.resume);
    row.OpenTableResume(CResumeDownload::MeasuresTable);
    ASSERT_TRUE(row.FindRecordSerialNumber(QStringLiteral("5")));
    // StartProcess creates the row before any range is known; -1 stands for that until
    // VerifyResumeDownload fills it in.
    EXPECT_EQ(row.StartPosition(), -1);
    qint32 first = 9995;
    EXPECT_EQ(processor.VerifyResumeDownload(first, 10004, Device(true)), RecordProcessor::Resume::NewRange);
    // The row object holds what its last search loaded, so it has to search again to see the
    // stored range.
    ASSERT_TRUE(row.FindRecordSerialNumber(QStringLiteral("5")));
    EXPECT_EQ(row.StartPosition(), 9995);
    EXPECT_EQ(row.EndPosition(), 10004);
    EXPECT_EQ(row.DataFileName(), processor.WorkFilePath());
    // Mode never set: nothing changes.
    EXPECT_TRUE(processor.TerminateProcess());
    EXPECT_TRUE(row.FindRecordSerialNumber(QStringLiteral("5")));
    EXPECT_EQ(fixture.workFiles().size(), 1);

    QString workbook;
    // Key 6 runs while the row and work file of key 5 are still there, and its end removes only
    // its own row.
    ASSERT_TRUE(RunDownload(fixture, 9995, 10004, 6, RecordProcessor::ModeEnd, nullptr, &workbook));
    EXPECT_FALSE(row.FindRecordSerialNumber(QStringLiteral("6")));
    EXPECT_EQ(WorkbookMarkers(workbook), MarkerRange(9995, 10004));
    // Other users must be able to read the finished workbook, which the owner-only rights usual
    // for temporary files would prevent.
    EXPECT_TRUE(QFileInfo(workbook).permissions().testFlag(QFileDevice::ReadOther));
}

// The work file decides where a stored download continues: from its next
// position C when the new range does not start past C nor end before it
// (C <= last + 1), and for measures, or in a run that marks, only when it
// does not start before the stored start S; and only when the device still
// holds the last stored record. Stored records the new range reads again
// from a device that still holds them are dropped; any others get a
// workbook of their own, and the new range is read afresh.
TEST_F(Processor, ContinuesFromTheRecordsInTheWorkFile) {
    // The fields start and stored go into the resume row, records and tailBytes into the work
    // file, and newFirst and newLast are the range of the new run.
    struct Case {
        const char* name;
        qint32 start, stored;
        int records, tailBytes;
        qint32 newFirst, newLast;
        // The two logs differ in one case only: an unmarked run whose range starts before the
        // stored start is continued for events but read afresh for measures.
        bool measuresContinue, eventsContinue;
        bool part; // the stored records in a workbook of their own
        Drive drive = {};
    };
    constexpr Drive otherDevice{false, false};
    constexpr Drive marking{true, true};
    // With start 100 and 50 records the next position is 150. A range from 151 would leave a gap,
    // so the stored records go to a part workbook. A range ending at 149 still continues, as 150
    // <= 149 + 1, with nothing left to read; one ending at 148 does not. A range 90..160 read
    // afresh from the same device covers 100..149 again, so no part is needed, while on another
    // device those records would be lost without one.
    const Case cases[] = {
        {"killed before the append", 100, 150, 50, 0, 120, 160, true, true, false},
        {"killed after the append", 100, 149, 50, 0, 120, 160, true, true, false},
        {"killed in the middle of the append", 100, 150, 50, 20, 120, 160, true, true, false},
        {"new range at the next position", 100, 150, 50, 0, 150, 160, true, true, false},
        {"new range at the stored start", 100, 150, 50, 0, 100, 160, true, true, false},
        {"new range before the stored start", 100, 150, 50, 0, 90, 160, false, true, false},
        {"new range past the next position", 100, 150, 50, 0, 151, 160, false, false, true},
        {"new range ending at the next position", 100, 150, 50, 0, 120, 149, true, true, false},
        {"new range ending before the next position", 100, 150, 50, 0, 120, 148, false, false, true},
        {"new range inside the stored one", 200, 230, 30, 0, 215, 228, false, false, true},
        {"another device", 100, 150, 50, 0, 120, 160, false, false, true, otherDevice},
        {"other device, range around the stored", 100, 150, 50, 0, 90, 160, false, false, true, otherDevice},
        {"marking, at the stored start", 100, 150, 50, 0, 100, 160, true, true, false, marking},
        {"marking, before the stored start", 100, 150, 50, 0, 90, 160, false, false, false, marking},
    };
    for (const bool measures : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(measures ? "measures: " : "events: ") + c.name);
            // Each case has a program folder of its own for each log, so that a part workbook or
            // work file from one cannot satisfy or spoil the next.
            DownloadFixture local(QDir(TestFolders::programFolder())
                                      .filePath(QString::fromLatin1(c.name) + (measures ? "_m" : "_e")));
            QDir().mkpath(local.programFolder);
            DownloadFixture::CopyTemplates(local.programFolder);
            QDir().mkpath(local.outFolder);
            const QString stored = StoreDownload(local, c.start, c.stored, c.records, c.tailBytes,
                                                 QStringLiteral("5"), measures);
            bool resumed = false;
            QString workbook;
            ASSERT_TRUE(RunDownload(local, c.newFirst, c.newLast, 5, RecordProcessor::ModeEnd, &resumed,
                                    &workbook, measures, nullptr, c.drive));
            const bool continues = measures ? c.measuresContinue : c.eventsContinue;
            // Counted from whole records in the file and not from the row, so a cut record is read
            // again: with 20 stray bytes after 149, the next position is still 150.
            const qint32 next = c.start + c.records;
            EXPECT_EQ(resumed, continues);
            // The stored file goes in every case, whether it was continued, dropped or written to
            // a part workbook.
            EXPECT_FALSE(QFile::exists(stored));
            const QString part = QDir(local.outFolder)
                                     .filePath(measures ? QStringLiteral("Measures_part.xlsx")
                                                        : QStringLiteral("Events_part.xlsx"));
            EXPECT_EQ(QFile::exists(part), c.part);
            // A continued workbook opens at the stored start, not at the new first position:
            // 120..160 on a stored 100..149 gives 100..160. The events range 90..160 also opens at
            // 100 when it is continued.
            if (continues)
                EXPECT_EQ(Markers(measures, workbook), MarkerRange(c.start, qMax(c.newLast, next - 1)));
            else
                EXPECT_EQ(Markers(measures, workbook), MarkerRange(c.newFirst, c.newLast));
            if (c.part)
                EXPECT_EQ(Markers(measures, part), MarkerRange(c.start, next - 1));
        }
    }
}

// A group without archive key continues a stored download as any other
// does, when the device wired to the PC still holds its records. A download
// of its own that stops is abandoned; one an earlier run left and this run
// never got to stays for a run that can ask the device.
TEST_F(Processor, KeyMinusOneContinuesOnTheDeviceThatHoldsTheRecords) {
    CResumeDownload row;
    row.setCnn(&fixture.resume);
    row.OpenTableResume(CResumeDownload::MeasuresTable);
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "the same device" : "another device");
        const QString stored = StoreDownload(fixture, 100, 110, 10, 0, QStringLiteral("-1"));
        // Starts as the opposite of what is expected, so the check below passes only if the run
        // really set it.
        bool resumed = !same;
        QString workbook;
        // The new range starts exactly at the stored start, the earliest from which a marking run
        // may continue. On another device the same range is read afresh into the main workbook,
        // and the stored 100..109 go to the part.
        ASSERT_TRUE(RunDownload(fixture, 100, 120, -1, RecordProcessor::ModeEnd, &resumed, &workbook, true,
                                nullptr, {same, true}));
        EXPECT_EQ(resumed, same);
        EXPECT_EQ(WorkbookMarkers(workbook), MarkerRange(100, 120));
        const QString part = Out(QStringLiteral("Measures_part.xlsx"));
        EXPECT_EQ(QFile::exists(part), !same);
        if (!same)
            EXPECT_EQ(WorkbookMarkers(part), MarkerRange(100, 109));
        EXPECT_FALSE(QFile::exists(stored));
    }

    // Stopped before the device was asked: the earlier download stays.
    const QString stored = StoreDownload(fixture, 100, 110, 10, 0, QStringLiteral("-1"));
    auto stopped = std::make_unique<CProcessMisure>();
    ASSERT_TRUE(
        stopped->Create(fixture.selection, fixture.options, fixture.group, &fixture.resume, fixture.prompt));
    stopped->StartProcess(-1);
    // VerifyResumeDownload is left out on purpose, as in a run stopped before it could reach the
    // device.
    stopped->setTerminateProcessMode(RecordProcessor::ModeSuspend);
    stopped->TerminateProcess();
    // The processor is destroyed before the folder is looked at, so that whatever it still does to
    // its own files on the way out is done.
    stopped.reset();
    // A single name in the list means that the stopped processor's own work file is gone and only
    // the earlier download is left.
    EXPECT_EQ(fixture.workFiles(), QStringList{QFileInfo(stored).fileName()});
    ASSERT_TRUE(row.FindRecordSerialNumber(QStringLiteral("-1")));
    EXPECT_EQ(row.DataFileName(), stored);

    // Stopped in a download of its own: removed as by an abort.
    ASSERT_TRUE(RunDownload(fixture, 0, 3, -1, RecordProcessor::ModeSuspend, nullptr, nullptr, true, nullptr,
                            {false, true}));
    EXPECT_TRUE(fixture.workFiles().isEmpty());
    EXPECT_FALSE(row.FindRecordSerialNumber(QStringLiteral("-1")));
}

// Uses an archive key, under which a suspended download is kept for a later run to continue.
TEST_F(Processor, SuspendKeepsFileAndRowAbortRemovesThem) {
    ASSERT_TRUE(RunDownload(fixture, 0, 4, 5, RecordProcessor::ModeSuspend));
    EXPECT_EQ(fixture.workFiles().size(), 1);
    CResumeDownload row;
    row.setCnn(&fixture.resume);
    row.OpenTableResume(CResumeDownload::MeasuresTable);
    ASSERT_TRUE(row.FindRecordSerialNumber(QStringLiteral("5")));
    // The row points at the last record read, not at the next one: after 0..4 it says 4.
    EXPECT_EQ(row.CurrentPosition(), 4);
    // The aborted run finds the suspended download under the same key, and nothing of either is
    // left afterwards.
    ASSERT_TRUE(RunDownload(fixture, 0, 9, 5, RecordProcessor::ModeAbort));
    EXPECT_TRUE(fixture.workFiles().isEmpty());
    EXPECT_FALSE(row.FindRecordSerialNumber(QStringLiteral("5")));
}

// A folder that cannot take the workbook: the download is kept for the next run.
TEST_F(Processor, ExportToMissingFolderKeepsTheDownload) {
    const QString missing = QDir(fixture.programFolder).filePath(QStringLiteral("gone/"));
    // Only the output folder is missing; the templates and the work folder are in place, so the
    // download itself succeeds and just the export fails.
    fixture.options.setDirDataFilesXLS(missing);
    std::vector<RecordProcessor::WorkbookFailure> failures;
    EXPECT_FALSE(RunDownload(fixture, 0, 4, 5, RecordProcessor::ModeEnd, nullptr, nullptr, true, &failures));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.at(0).workbook, QDir(missing).filePath(QStringLiteral("Measures.xlsx")));
    EXPECT_EQ(failures.at(0).reason, QStringLiteral("No such file or directory"));
    // The records exist only in this work file now, so a failed export must not remove it.
    EXPECT_EQ(fixture.workFiles().size(), 1);

    ASSERT_TRUE(QDir().mkpath(missing));
    QString workbook;
    ASSERT_TRUE(RunDownload(fixture, 0, 6, 5, RecordProcessor::ModeEnd, nullptr, &workbook));
    // Markers 0..6, each once and in order, show that the kept 0..4 were neither lost nor written
    // twice.
    EXPECT_EQ(WorkbookMarkers(workbook), MarkerRange(0, 6));
    EXPECT_TRUE(fixture.workFiles().isEmpty());
}

// A mark a scheduled run still owes is handed, with the bytes of the record
// it names, to the next processor of the same log and key, whatever names
// the device gives (the device itself is asked before it is sent); a run
// that marks nothing keeps it through its own export.
TEST_F(Processor, AMarkOwedCarriesItsRecordUntilTheDeviceTakesIt) {
    // Each call makes a new processor, as a new run would, so a mark can reach it only through
    // what the earlier one stored. Marking is set before Create and the key is given to
    // StartProcess.
    const auto start = [&](qint32 key, bool marking) {
        auto processor = std::make_unique<CProcessMisure>();
        processor->setMarking(marking);
        EXPECT_TRUE(processor->Create(fixture.selection, fixture.options, fixture.group, &fixture.resume,
                                      fixture.prompt));
        processor->StartProcess(key);
        return processor;
    };
    // Reads records 1..9 and ends normally, with the mark set before TerminateProcess. The manual
    // run below passes -1, so that it asks for no mark of its own.
    const auto download = [&](RecordProcessor& processor, qint32 mark) {
        qint32 from = 1;
        processor.VerifyResumeDownload(from, 9, Device(true));
        for (qint32 p = from; p <= 9; ++p) {
            processor.UpdateRecordForResume(p);
            processor.ProcessData(MarkedRecord(true, p));
        }
        processor.setMarkOnEnd(mark);
        processor.setTerminateProcessMode(RecordProcessor::ModeEnd);
        EXPECT_TRUE(processor.TerminateProcess());
        for (const auto& failure : processor.WorkbookFailures())
            ADD_FAILURE() << failure.workbook.toStdString() << ": " << failure.reason.toStdString();
    };
    const RecordProcessor::Mark owed{9, MarkedRecord(true, 9)};
    // Turns the mark into an optional pair, which can be compared with ==. The pair holds copies,
    // so the result stays valid when the processor passed in is a temporary that dies at the end
    // of the statement.
    const auto pending = [](const RecordProcessor& processor) {
        return processor.PendingMark()
                   ? std::optional(std::pair(processor.PendingMark()->record, processor.PendingMark()->bytes))
                   : std::nullopt;
    };
    const auto expected = std::optional(std::pair(owed.record, owed.bytes));
    // Both an archive key and -1 are tried, since a group without a key must not lose its mark
    // either.
    for (const qint32 key : {5, -1}) {
        SCOPED_TRACE(key);
        {
            auto scheduled = start(key, true);
            download(*scheduled, 9);
            // The mark is pending as soon as the run that set it has ended, not only for the next
            // processor.
            EXPECT_EQ(pending(*scheduled), expected);
        }
        // Renaming the group changes the name the device goes by but not the key, and the mark
        // must still be found.
        fixture.group.setNomeGruppo(QStringLiteral("Carport"));
        EXPECT_EQ(pending(*start(key, true)), expected);
        {
            // The unmarked run sees the mark but must not use it up, and its export removes its
            // own work file and row without taking the mark along.
            auto manual = start(key, false);
            EXPECT_EQ(pending(*manual), expected);
            download(*manual, -1);
        }
        fixture.group.setNomeGruppo(QString());
        auto last = start(key, true);
        EXPECT_EQ(pending(*last), expected);
        // Clearing has to reach the stored copy as well, otherwise the next processor would offer
        // the same mark again.
        last->ClearPendingMark();
        EXPECT_FALSE(start(key, true)->PendingMark());
    }
}

// Work files that hold no record and that no resume row names are what a
// program ended between making a file and naming it leaves: a run removes
// them, and nothing else.
TEST_F(Processor, EmptyWorkFilesNoRowNamesAreRemoved) {
    QDir().mkpath(fixture.workFolder());
    const auto file = [&](const QString& name, const QByteArray& bytes) {
        const QString path = QDir(fixture.workFolder()).filePath(name);
        TestFiles::write(path, bytes);
        return path;
    };
    // This file holds no record either, just 232 zero bytes, but a resume row names it, and that
    // alone has to save it.
    const QString named = StoreDownload(fixture, 100, 100, 0);
    // The three forms of an empty file: no bytes at all, and the bare opening block of an events
    // and of a measures work file.
    const QStringList orphans = {file(QStringLiteral("a.mem"), {}),
                                 file(QStringLiteral("b.mem"), QByteArray(32, '\0')),
                                 file(QStringLiteral("c.mem"), QByteArray(232, '\0'))};
    // The file f.mem has the length of an empty measures file, yet its last byte is not zero, so
    // length alone must not decide. The empty notes.txt stays because it is no .mem file.
    const QStringList kept = {
        named, file(QStringLiteral("d.mem"), QByteArray(32, '\0') + MarkedRecord(false, 1)),
        file(QStringLiteral("e.mem"), QByteArray(232, '\0') + MarkedRecord(true, 1)),
        file(QStringLiteral("f.mem"), QByteArray(231, '\0') + 'x'), file(QStringLiteral("notes.txt"), {})};
    WorkFileFolder::RemoveEmptyOrphans(fixture.resume);
    for (const QString& path : orphans)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}
