/*
 * Exercises WorkbookFile end to end: a template is opened with Create, sheets are reached through
 * "Select * from [name$]" queries, rows are filled or added, and Save writes the output. The
 * results are read back with an independent WorkbookReader instead of the writer's own state. The
 * first tests check the staged templates and the query texts that the later ones rely on. The rest
 * cover written content, refusals, unwritable folders, unreadable templates and file modes.
 * Outputs go to the test program folder, so a test can also list that folder to prove that nothing
 * else was left there.
 */
#include "platform/WorkbookFile.h"
#include "platform/ErrorNumber.h"
#include "platform/StringTable.h"
#include "platform/WorkbookError.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestMount.h"
#include "tests/support/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString Staged(const QString& name) {
    return QDir(QStringLiteral(IXA_PROGRAM_DIR)).filePath(name);
}

QString Output(const QString& name) {
    return QDir(TestFolders::programFolder()).filePath(name);
}

// The permission bits of a file.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    // A file that cannot be examined gives 0. No expected mode in these tests is 0, so a missing
    // workbook fails the comparison instead of passing unnoticed.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // The mask drops the file-type bits that st_mode also carries and keeps the permission, set-id
    // and sticky bits.
    return info.st_mode & 07777;
}

// The order counts, because the list is compared as a whole with the reader's sheet names: the
// combined sheet first, then S1 to S15, sixteen in all.
QStringList MeasureSheets() {
    QStringList names{QStringLiteral("QDX-M_QDX-P")};
    for (int p = 1; p <= 15; ++p)
        names.append(QStringLiteral("S%1").arg(p));
    return names;
}

} // namespace

// The generated templates: the sheets the download opens, each with a
// heading row; the measures sheets end with the "#####" row that the first
// record fills, the events sheets only ever get rows added.
TEST(WorkbookTemplates, HaveTheSheetsAndTheEndRows) {
    const struct {
        const char* file;
        QStringList sheets;
        bool endMark;
    } cases[] = {
        {"ModDat.dll", MeasureSheets(), true},
        {"ModDatFF.dll", MeasureSheets(), true},
        {"ModEven.dll",
         {QStringLiteral("Alarm"), QStringLiteral("Digital Input"), QStringLiteral("Digital Output"),
          QStringLiteral("Command"), QStringLiteral("Error")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const WorkbookReader book(Staged(QString::fromLatin1(c.file)));
        // Stops here when the template cannot be opened, since the row checks below index into
        // what was read.
        ASSERT_TRUE(book.ok());
        EXPECT_EQ(book.sheetNames(), c.sheets);
        for (const QString& sheet : c.sheets) {
            const auto rows = book.rows(sheet);
            // Two rows are the heading and the end mark; one row is the heading alone. The exact
            // size also makes the at(0) and at(1) below valid.
            ASSERT_EQ(rows.size(), c.endMark ? 2 : 1) << sheet.toStdString();
            if (c.endMark) {
                EXPECT_EQ(rows.at(1).at(0).toString(), QStringLiteral("#####")) << sheet.toStdString();
            }
            EXPECT_FALSE(rows.at(0).at(0).toString().isEmpty());
        }
    }
    // Units differ between the metric and the imperial measures templates.
    EXPECT_TRUE(WorkbookReader(Staged(QStringLiteral("ModDatFF.dll")))
                    .cell(QStringLiteral("QDX-M_QDX-P"), 0, 2)
                    .toString()
                    .contains(QStringLiteral("°F")));
}

// Every edition names the sheets of its queries as the templates do.
TEST(WorkbookTemplates, SheetQueriesOfEveryEditionMatchTheTemplates) {
    const QStringList events = WorkbookReader(Staged(QStringLiteral("ModEven.dll"))).sheetNames();
    // Guards events.at(i) in the loops below, which index the five names without a further check.
    ASSERT_EQ(events.size(), 5);
    for (const char* lang : {"ENG", "DEU", "ITA", "ESP", "FRA"}) {
        SCOPED_TRACE(lang);
        const QString path =
            QStringLiteral(IXA_SOURCE_DIR "/resources/strings/%1.txt").arg(QLatin1String(lang));
        const auto table = StringTable::parse(TestFiles::read(path));
        // String numbers 560 to 564 run in the same order as the sheets in the events template:
        // 560 must name Alarm and 564 must name Error. Reordering either side breaks the pairing.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(WorkbookFile::SheetOfQuery(table.value(560 + i)), events.at(i));
        EXPECT_EQ(WorkbookFile::SheetOfQuery(table.value(651)), QStringLiteral("QDX-M_QDX-P"));
        // Text 652 is one query for all numbered sheets. Its "|1" placeholder is replaced by the
        // sheet number before the name is extracted, so 15 must lead to S15.
        EXPECT_EQ(
            WorkbookFile::SheetOfQuery(table.value(652).replace(QStringLiteral("|1"), QStringLiteral("15"))),
            QStringLiteral("S15"));
    }
}

// Fill the "#####" row in place, add rows of every cell type, and leave every
// part but the written sheet as the template's bytes.
TEST(WorkbookFile, FillsInPlaceAddsRowsAndCopiesOtherParts) {
    const QString out = Output(QStringLiteral("book.xlsx"));
    WorkbookFile book;
    book.Create(Staged(QStringLiteral("ModDat.dll")), out);
    WorkbookSheet& s1 = book.OpenRecordSet(QStringLiteral("Select * from [S1$]"));
    // MoveLast lands on the "#####" row. Setting fields without AddNew then overwrites that row,
    // which is why the finished sheet has three rows and not four.
    s1.MoveLast();
    EXPECT_EQ(s1.Field(0).toString(), QStringLiteral("#####"));
    s1.SetField(0, QStringLiteral("05/08/2011"));
    s1.SetField(2, qint16(1));
    // This value needs double precision; passing through a float would change it and fail the
    // comparison after reading back.
    s1.SetField(3, 214745087.9);
    s1.Update();
    // An updated row can be read back through the sheet before Save has run.
    EXPECT_EQ(s1.Field(0).toString(), QStringLiteral("05/08/2011"));
    s1.AddNew();
    // The spaces at both ends and the characters special to XML must survive the trip through the
    // sheet's markup unchanged.
    s1.SetField(0, QStringLiteral(" <a & \"b\"> "));
    s1.SetField(1, 2.5f);
    s1.SetField(4, true);
    // U+0001 cannot appear in XML 1.0 text, so it is left out and the cell reads back as
    // "ctlchar".
    s1.SetField(5, QStringLiteral("ctl") + QChar(1) + QStringLiteral("char"));
    s1.Update();
    // Reopening gives the same open sheet, on its last row.
    WorkbookSheet& again = book.OpenRecordSet(QStringLiteral("select * from [S1$]"));
    // The addresses are compared, so reopening must return the same object and not a second view
    // of the sheet. The lower-case "select" also shows that the keyword's case does not matter.
    EXPECT_EQ(&again, &s1);
    again.MoveLast();
    EXPECT_EQ(again.Field(0).toString(), QStringLiteral(" <a & \"b\"> "));
    // Opened but not written: copied as it was.
    book.OpenRecordSet(QStringLiteral("Select * from [S2$]")).MoveLast();
    book.Save();

    const WorkbookReader reader(out);
    ASSERT_TRUE(reader.ok());
    const auto rows = reader.rows(QStringLiteral("S1"));
    // Heading, filled end row and added row. A count of four would mean that the "#####" row had
    // been kept beside the new data.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(1).at(0).toString(), QStringLiteral("05/08/2011"));
    EXPECT_EQ(rows.at(1).at(2).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(rows.at(1).at(3).toDouble(), 214745087.9);
    EXPECT_EQ(rows.at(2).at(0).toString(), QStringLiteral(" <a & \"b\"> "));
    EXPECT_EQ(rows.at(2).at(1).toDouble(), 2.5);
    EXPECT_EQ(rows.at(2).at(4), QVariant(true));
    EXPECT_EQ(rows.at(2).at(5).toString(), QStringLiteral("ctlchar"));

    const auto before = WorkbookReader::partDigests(Staged(QStringLiteral("ModDat.dll")));
    const auto after = WorkbookReader::partDigests(out);
    // Equal part counts, together with the lookup of each template part below, show that no part
    // was added or lost.
    ASSERT_EQ(before.keys().size(), after.keys().size());
    int differing = 0;
    for (auto part = before.begin(); part != before.end(); ++part) {
        // S1 is the second sheet of the template and its part is the only one allowed to differ.
        // S2 was opened and moved through but not written, so its part must still have the
        // template's digest.
        if (part.key() == QStringLiteral("xl/worksheets/sheet2.xml"))
            EXPECT_NE(after.value(part.key()), part.value());
        else
            differing += after.value(part.key()) != part.value();
    }
    EXPECT_EQ(differing, 0);
}

TEST(WorkbookFile, ManyRowsKeepTheirOrder) {
    const QString out = Output(QStringLiteral("many.xlsx"));
    WorkbookFile book;
    book.Create(Staged(QStringLiteral("ModEven.dll")), out);
    constexpr int kRows = 30000; // several times past the streaming buffer
    for (int i = 0; i < kRows; ++i) {
        // The sheet is opened again for each row, so the loop depends on the row position and the
        // pending data being kept between calls.
        WorkbookSheet& sheet = book.OpenRecordSet(QStringLiteral("Select * from [Command$]"));
        sheet.MoveLast();
        // Events sheets have no end mark, so here the condition holds each time and the first
        // record already goes into an added row below the heading. On a measures sheet the same
        // sequence would fill the marked row first.
        if (sheet.Field(0).toString() != QStringLiteral("#####"))
            sheet.AddNew();
        sheet.SetField(0, QStringLiteral("row %1").arg(i));
        sheet.SetField(1, i);
        sheet.Update();
    }
    book.Save();
    const auto rows = WorkbookReader(out).rows(QStringLiteral("Command"));
    ASSERT_EQ(rows.size(), kRows + 1);
    // Samples every 997th record, from 0 to 29910, to keep the check short. Record i sits at row i
    // + 1 because row 0 is the heading.
    for (int i = 0; i < kRows; i += 997) {
        EXPECT_EQ(rows.at(i + 1).at(0).toString(), QStringLiteral("row %1").arg(i));
        EXPECT_EQ(rows.at(i + 1).at(1).toInt(), i);
    }
    // No temporary file is left beside the output.
    EXPECT_EQ(QDir(TestFolders::programFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("many.xlsx")});
}

TEST(WorkbookFile, RefusesMissingTemplateSheetAndForeignQuery) {
    WorkbookFile book;
    EXPECT_EQ(ErrorOf([&] {
                  book.Create(Output(QStringLiteral("none.dll")), Output(QStringLiteral("x.xlsx")));
              }).number(),
              ErrorNumber::FileNotFound);
    // The same object is used again on purpose: a Create that failed must leave it able to open
    // another template.
    book.Create(Staged(QStringLiteral("ModEven.dll")), Output(QStringLiteral("x.xlsx")));
    EXPECT_EQ(ErrorOf([&] { book.OpenRecordSet(QStringLiteral("Select * from [Nope$]")); }).number(),
              ErrorNumber::ItemNotFound);
    // The Alarm sheet exists, so the refusal comes from the form of the query: a column list and a
    // where clause are not supported.
    EXPECT_EQ(ErrorOf([&] { book.OpenRecordSet(QStringLiteral("Select a from [Alarm$] where x")); }).number(),
              ErrorNumber::InvalidName);
    // Closing without Save must leave no output file, even though Create had already been given
    // its path.
    book.Close();
    EXPECT_FALSE(QFile::exists(Output(QStringLiteral("x.xlsx"))));
}

// A folder that cannot take the workbook: the failure names the workbook,
// never a temporary file beside it, and says what the system said; nothing
// is left behind.
TEST(WorkbookFile, AFolderThatCannotTakeItNamesTheWorkbookAndTheSystemsReason) {
    const struct {
        const char* name;
        bool readOnly;
        const char* reason;
    } cases[] = {
        {"full", false, "No space left on device"},
        {"read-only", true, "Read-only file system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = Output(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        QString why;
        // The mount is a 256 KiB tmpfs placed over the folder. Where mounting is not possible, the
        // case is reported as skipped and the loop goes on, so the test can pass without having
        // checked it.
        const auto mount = TestMount::Tmpfs(folder, 256 << 10, c.readOnly, &why);
        if (!mount) {
            std::printf("[  SKIPPED ] %s: %s\n", c.name, qPrintable(why));
            continue;
        }
        // Only the writable mount can be filled. After Fill the folder still accepts the open but
        // has no space left for data, which gives the first reason.
        if (!c.readOnly)
            ASSERT_TRUE(mount->Fill());
        const QString out = QDir(folder).filePath(QStringLiteral("Measures_Roof.xlsx"));
        // The failure may come from Create, from one of the rows or from Save; whichever step
        // raises it, the error has to look the same. The workbook lives inside the lambda, so it
        // is already destroyed when the folder is listed below.
        const auto error = RaisedBy<WorkbookError>([&] {
            WorkbookFile book;
            book.Create(Staged(QStringLiteral("ModEven.dll")), out);
            WorkbookSheet& sheet = book.OpenRecordSet(QStringLiteral("Select * from [Command$]"));
            for (int i = 0; i < 20000; ++i) {
                sheet.AddNew();
                sheet.SetField(0, QStringLiteral("row %1").arg(i));
                sheet.Update();
            }
            book.Save();
        });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number(), ErrorNumber::PathFileAccessError);
        EXPECT_EQ(error->description(),
                  QStringLiteral("The workbook %1 cannot be written: %2").arg(out, QLatin1String(c.reason)));
        // The caller that names the workbook itself gets the reason alone.
        EXPECT_EQ(error->subject(), WorkbookError::Output);
        EXPECT_EQ(error->path(), out);
        EXPECT_EQ(error->reason(), QLatin1String(c.reason));
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
        // With hidden files included, one file is allowed on the full mount, where Fill ran, and
        // none on the read-only one. A leftover temporary file would raise the count.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), c.readOnly ? 0 : 1);
    }
}

// A template that cannot be read is named as the template, with the system's
// reason when the file itself cannot be read, and as damaged when the zip
// layer refuses it (which has no words of its own).
TEST(WorkbookFile, ATemplateThatCannotBeReadIsNamedAsTheTemplate) {
    const QString cut = Output(QStringLiteral("cut.dll"));
    const QByteArray whole = TestFiles::read(Staged(QStringLiteral("ModDat.dll")));
    // A zip archive keeps its central directory at the end, so the first half of the file has lost
    // the index needed to open it.
    TestFiles::write(cut, whole.left(whole.size() / 2));
    const QString text = Output(QStringLiteral("text.dll"));
    TestFiles::write(text, "not a workbook\n");
    const struct {
        const char* name;
        QString path;
        // An empty reason stands for damage. The missing file's text is taken from strerror at run
        // time, so it agrees with the system's wording.
        QString reason;
    } cases[] = {
        {"missing", Output(QStringLiteral("gone.dll")), QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"cut short", cut, QString()},
        {"not a zip file", text, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = RaisedBy<WorkbookError>([&] {
            WorkbookFile book;
            book.Create(c.path, Output(QStringLiteral("out.xlsx")));
        });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->subject(), WorkbookError::Template);
        EXPECT_EQ(error->path(), c.path);
        EXPECT_EQ(error->reason(), c.reason);
        EXPECT_EQ(error->Damaged(), c.reason.isEmpty());
        EXPECT_TRUE(error->description().startsWith(QStringLiteral("The template ") + c.path))
            << error->description().toStdString();
        // The word "workbook" belongs to failures of the output; finding it here would mean that
        // the wrong file was blamed.
        EXPECT_FALSE(error->description().contains(QStringLiteral("workbook")))
            << error->description().toStdString();
    }
    // The pattern has a wildcard on both sides and includes hidden files, so a temporary name
    // built around out.xlsx would be found as well.
    EXPECT_EQ(QDir(TestFolders::programFolder())
                  .entryList({QStringLiteral("*out.xlsx*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

// A workbook has the mode of any new file of the user: what the umask leaves
// of 0666, as a file the user makes beside it has.
TEST(WorkbookFile, HasTheModeOfANewFileOfTheUser) {
    // Worked out, 0666 under mask 002 leaves 0664, and under 077 it leaves 0600. The file names
    // carry the mask in decimal, so 077 gives mode63.xlsx.
    for (const mode_t mask : {mode_t(002), mode_t(077)}) {
        SCOPED_TRACE(mask);
        // The umask belongs to the whole process. It is put back before the assertions, because a
        // failed ASSERT returns from the test and would otherwise leave the changed mask to later
        // tests.
        const mode_t before = ::umask(mask);
        const QString out = Output(QStringLiteral("mode%1.xlsx").arg(mask));
        {
            // The inner scope ends the workbook's life before its mode is read, while the mask is
            // still in force.
            WorkbookFile book;
            book.Create(Staged(QStringLiteral("ModEven.dll")), out);
            WorkbookSheet& sheet = book.OpenRecordSet(QStringLiteral("Select * from [Alarm$]"));
            sheet.AddNew();
            sheet.SetField(0, QStringLiteral("row"));
            sheet.Update();
            book.Save();
        }
        const QString plain = Output(QStringLiteral("plain%1").arg(mask));
        // An ordinary file made under the same mask serves as the yardstick, besides the computed
        // value.
        QFile file(plain);
        const bool made = file.open(QIODevice::WriteOnly);
        ::umask(before);
        ASSERT_TRUE(made);
        EXPECT_EQ(ModeOf(out), 0666 & ~mask);
        EXPECT_EQ(ModeOf(out), ModeOf(plain));
    }
}
