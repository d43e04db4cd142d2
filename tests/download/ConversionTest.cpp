/*
 * Turns raw device records into workbooks through whole downloads and reads the cells back.
 * Download takes a processor from Create through the range check and the single records to
 * TerminateProcess, and returns the path that WorkbookReader then opens. The records are built
 * word by word, so each expected cell can be traced to a raw number, a marker value or an unknown
 * code. The Conversion tests run once for each locale, because dates and times are written as
 * texts in the default locale; the last test uses the other unit format.
 */
#include "download/CProcessEvents.h"
#include "download/CProcessMisure.h"
#include "tests/download/DownloadFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/WorkbookReader.h"

#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Runs one download of the given records to its workbook; returns its path.
QString Download(RecordProcessor& processor, DownloadFixture& fixture, const QList<QByteArray>& records,
                 qint16 units = 0) {
    // The workbook is made from the templates, so they must be in the program folder before
    // Create. The checks in this function are EXPECT ones because ASSERT cannot be used in a
    // function that returns a value.
    DownloadFixture::CopyTemplates(fixture.programFolder);
    EXPECT_TRUE(
        processor.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume, fixture.prompt));
    processor.StartProcess(3);
    processor.setUnitaIngFormat(units);
    qint32 first = 0;
    // A first download: nothing stored to ask the device about.
    const auto noDevice = [](qint32, const QByteArray&) { return RecordProcessor::DeviceRecord::NoAnswer; };
    // The range runs from 0 to the last index, so three records give 0 to 2. NewRange confirms
    // that no earlier download is being resumed, which would change the records expected.
    EXPECT_EQ(processor.VerifyResumeDownload(first, qint32(records.size()) - 1, noDevice),
              RecordProcessor::Resume::NewRange);
    for (int i = 0; i < records.size(); ++i) {
        // The resume position is stored before the record is processed, for each record in turn.
        processor.UpdateRecordForResume(i);
        processor.ProcessData(records.at(i));
    }
    processor.setTerminateProcessMode(RecordProcessor::ModeEnd);
    EXPECT_TRUE(processor.TerminateProcess());
    // Failures are reported with their reason here, since the caller would only see a workbook
    // that cannot be read.
    for (const RecordProcessor::WorkbookFailure& failure : processor.WorkbookFailures())
        ADD_FAILURE() << failure.workbook.toStdString() << ": " << failure.reason.toStdString();
    return processor.WorkbookPath();
}

// Overwrites the first words of one position's block in a copy of the record. Blocks have 14
// bytes, or seven words, and start at byte 22: position 2 begins at 36 and position 5 at 78.
// Fifteen of them end at byte 232. Words beyond those given keep their old content.
QByteArray WithBlock(QByteArray record, int position, const QList<qint16>& words) {
    for (int i = 0; i < words.size(); ++i)
        Records::SetWord(record, 22 + 14 * (position - 1) + 2 * i, words.at(i));
    return record;
}

// The date and time are the expected texts of the one moment the built records carry. The name
// selects the locale and also ends the test's name, so it may hold only letters, digits and
// underscores.
struct LocaleCase {
    const char* name;
    QString date;
    QString time;
};

class Conversion : public ::testing::TestWithParam<LocaleCase> {
protected:
    // The locale must be in force before the download runs, because the processor formats the
    // texts while writing.
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().name))); }
    void TearDown() override { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
};

} // namespace

TEST_P(Conversion, MeasureRecordsReadBackWithTheirValues) {
    DownloadFixture fixture(TestFolders::programFolder());
    QByteArray first = Records::Measure(-50); // FFCE hex
    // Marker values in single words: 0x7FFE reads back as "Over range" and 0x7FFD as "Under
    // range".
    Records::SetWord(first, 12, 0x7FFE);
    Records::SetWord(first, 14, 0x7FFD);
    // Words 18 and 20 form one 32-bit number. 0x7FFF, which means "Not available" in a single
    // word, is an ordinary half here: 0x7FFF7FFF is 2147450879, in tenths 214745087.9.
    Records::SetWord(first, 18, 0x7FFF);
    Records::SetWord(first, 20, 0x7FFF);
    first = WithBlock(first, 2, {3, 250, 0x7FFF, 850, 33});
    first = WithBlock(first, 4, {3, 999, 999, 999, 999});
    // QDX-SC at 5: DC energy 123456 tenths in two words, low word first.
    first = WithBlock(first, 5, {5, 6000, 812, 4870, 975, qint16(123456 & 0xFFFF), qint16(123456 >> 16)});
    first = WithBlock(first, 6, {4, 1, 2, 3, 4});
    QByteArray second = WithBlock(Records::Measure(0x7FFF), 3, {8, 1, 2, 3, 4});
    QByteArray invalid(232, '\0'); // month 0 and hour 25
    invalid[4] = 25;

    CProcessMisure processor;
    // The spies must be connected before Download, which emits all the signals before it returns.
    QSignalSpy total(&processor, &RecordProcessor::OperationTotalStep);
    QSignalSpy current(&processor, &RecordProcessor::OperationCurrentStep);
    const WorkbookReader book(Download(processor, fixture, {first, second, invalid}));
    ASSERT_TRUE(book.ok());
    ASSERT_EQ(total.size(), 1);
    EXPECT_EQ(total.at(0).at(0).toInt(), 3);
    ASSERT_EQ(current.size(), 3);
    // The step counts finished records from 1, so the last of three carries 3.
    EXPECT_EQ(current.at(2).at(0).toInt(), 3);

    const QString m = QStringLiteral("QDX-M_QDX-P");
    ASSERT_EQ(book.rows(m).size(), 4); // heading, the "#####" row filled, two added
    const QVariantList row = book.rows(m).at(1);
    EXPECT_EQ(row.at(0).toString(), GetParam().date);
    EXPECT_EQ(row.at(1).toString(), GetParam().time);
    EXPECT_EQ(row.at(2).toDouble(), -5.0);
    EXPECT_EQ(row.at(3).toString(), QStringLiteral("Over range"));
    EXPECT_EQ(row.at(4).toString(), QStringLiteral("Under range"));
    EXPECT_DOUBLE_EQ(row.at(5).toDouble(), 214745087.9);
    // Each column has its own scale: 250 gives 25.0, 850 gives 0.85 and 33 gives 3.3.
    EXPECT_EQ(row.at(6).toDouble(), 25.0); // environment values from position 2, not 4
    EXPECT_EQ(row.at(7).toString(), QStringLiteral("Not available"));
    EXPECT_DOUBLE_EQ(row.at(8).toDouble(), 0.85);
    EXPECT_DOUBLE_EQ(row.at(9).toDouble(), 3.3);
    // Only a QDX-PB: no environment position.
    const QVariantList noEnvironment = book.rows(m).at(2);
    EXPECT_EQ(noEnvironment.at(2).toString(), QStringLiteral("Not available"));
    for (int field = 6; field <= 9; ++field)
        EXPECT_EQ(noEnvironment.at(field).toString(), QStringLiteral("Not available"));
    // A record with an unusable date still gets its row, with a text in place of each part.
    EXPECT_EQ(book.cell(m, 3, 0).toString(), QStringLiteral("Invalid date"));
    EXPECT_EQ(book.cell(m, 3, 1).toString(), QStringLiteral("Invalid hours"));

    const QVariantList s5 = book.rows(QStringLiteral("S5")).at(1);
    // The cells run against the order of the words: energy 12345.6 first, then 975 as 97.5, 4870
    // as 48.7, 812 as 8.12 and 6000 as 600.
    EXPECT_EQ(s5.mid(2, 6), (QVariantList{1, 12345.6, 97.5, 48.7, 8.12, 600}));
    // Position 6 holds a block of type 4 and position 15 was given none. Both sheets still get a
    // dated row for each record, filled with zeros, so the rows of all sheets stay level.
    for (const char* sheet : {"S6", "S15"}) {
        const auto rows = book.rows(QString::fromLatin1(sheet));
        ASSERT_EQ(rows.size(), 4) << sheet;
        EXPECT_EQ(rows.at(1).at(0).toString(), GetParam().date);
        EXPECT_EQ(rows.at(1).mid(2, 6), (QVariantList{0, 0, 0, 0, 0, 0})) << sheet;
    }
}

TEST_P(Conversion, EventRecordsOfEveryKindReadBackAsTexts) {
    DownloadFixture fixture(TestFolders::programFolder());
    // The first argument is the kind and decides the sheet: 0 Alarm, 1 Digital Input, 2 Digital
    // Output, 3 Command, 4 Error. Most kinds include a code the processor does not know, to fix
    // what is written then.
    const QList<QByteArray> records = {
        Records::Event(0, {77, 4, 250, 0x7FFE, -100, 0}),
        Records::Event(0, {1, 5, 1234, 0, 0, 1}),
        Records::Event(0, {1, 9, 850, 0, 0, 2}),
        Records::Event(0, {1, 0, 215, 0, 0, 3}),
        Records::Event(0, {1, -1, 5, 0, 0, 31}),
        Records::Event(1, {2, 0, 1}),
        Records::Event(1, {2, 1, 3}),
        Records::Event(2, {3, 4, 2, 0}),
        Records::Event(2, {3, 0, 7, 5}),
        Records::Event(3, {4, 0x3051}),
        Records::Event(3, {4, 0x3012}),
        Records::Event(3, {4, 0x4005}),
        Records::Event(4, {5, 11, 1}),
        Records::Event(4, {5, 20, 3}),
        Records::Event(5, {6}),
    };
    CProcessEvents processor;
    QSignalSpy current(&processor, &RecordProcessor::OperationCurrentStep);
    const WorkbookReader book(Download(processor, fixture, records));
    ASSERT_TRUE(book.ok());
    EXPECT_EQ(current.size(), records.size()); // type 5 counts, writes nothing

    const auto alarm = book.rows(QStringLiteral("Alarm"));
    // The heading and the five records of kind 0.
    ASSERT_EQ(alarm.size(), 6);
    EXPECT_EQ(alarm.at(1).at(0).toString(), GetParam().date);
    // The second word, 4, picks module, quantity and scale: 250 becomes 2.5 and -100 becomes -1,
    // while 0x7FFE becomes a text here too.
    EXPECT_EQ(alarm.at(1).mid(2),
              (QVariantList{77, QStringLiteral("QDX-S"), 4, QStringLiteral("Current (A)"), 2.5,
                            QStringLiteral("Over range"), -1, QStringLiteral("No alarm")}));
    EXPECT_EQ(alarm.at(2).at(5).toString(), QStringLiteral("Power (kW)"));
    EXPECT_DOUBLE_EQ(alarm.at(2).at(6).toDouble(), 12.34);
    EXPECT_EQ(alarm.at(2).at(9).toString(), QStringLiteral("Virtual alarm"));
    EXPECT_EQ(alarm.at(3).at(3).toString(), QStringLiteral("QDX-PA"));
    EXPECT_EQ(alarm.at(3).at(5).toString(), QStringLiteral("Solar irradiation (W/m²)"));
    EXPECT_EQ(alarm.at(3).at(6).toDouble(), 850.0);
    // From 2 upwards the last word packs position and channel: half of it is the position, the
    // remainder plus 1 the channel. So 2 is position 1, channel 1; 3 is position 1, channel 2; and
    // 31 is position 15, channel 2.
    EXPECT_EQ(alarm.at(3).at(9).toString(), QStringLiteral("Position 1, ch. 1"));
    EXPECT_EQ(alarm.at(4).at(5).toString(), QStringLiteral("Temperature ch. 1 (°C)"));
    EXPECT_DOUBLE_EQ(alarm.at(4).at(6).toDouble(), 21.5);
    EXPECT_EQ(alarm.at(4).at(9).toString(), QStringLiteral("Position 1, ch. 2"));
    // An index outside the table: its code, no module, no unit, value 0.
    EXPECT_EQ(alarm.at(5).at(3).toString(), QString());
    EXPECT_EQ(alarm.at(5).at(5).toString(), QStringLiteral("-1"));
    EXPECT_EQ(alarm.at(5).at(6).toDouble(), 0.0);
    EXPECT_EQ(alarm.at(5).at(9).toString(), QStringLiteral("Position 15, ch. 2"));

    const auto input = book.rows(QStringLiteral("Digital Input"));
    ASSERT_EQ(input.size(), 3);
    // The second word counts from 0 and is shown from 1. The third is the state: 1 reads "Open",
    // and the unknown 3 is written as its number.
    EXPECT_EQ(input.at(1).mid(2), (QVariantList{2, QStringLiteral("QDX-O"), 1, QStringLiteral("Open")}));
    EXPECT_EQ(input.at(2).at(5).toString(), QStringLiteral("3"));

    const auto output = book.rows(QStringLiteral("Digital Output"));
    // The second word, 4, is shown as 5. The third and fourth have texts for 2 and 0, and appear
    // as plain numbers for the unknown 7 and 5.
    ASSERT_EQ(output.size(), 3);
    EXPECT_EQ(output.at(1).mid(2), (QVariantList{3, QStringLiteral("QDX-O"), 5, 2,
                                                 QStringLiteral("Time-based activation/deactivation"),
                                                 QStringLiteral("Activated")}));
    EXPECT_EQ(output.at(2).at(6).toString(), QStringLiteral("7"));
    EXPECT_EQ(output.at(2).at(7).toString(), QStringLiteral("5"));

    const auto command = book.rows(QStringLiteral("Command"));
    ASSERT_EQ(command.size(), 4);
    EXPECT_EQ(command.at(1).mid(2), (QVariantList{4, 12369, QStringLiteral("Clock updated")}));
    // An unknown command leaves its text empty and keeps its number, unlike the other sheets,
    // which repeat the code as text. value() is used because it also copes with a row that ends
    // before this cell.
    EXPECT_EQ(command.at(2).value(4).toString(), QString());
    EXPECT_EQ(command.at(2).value(3).toInt(), 0x3012);
    // Here the code carries an argument: 0x4005 names position 5.
    EXPECT_EQ(command.at(3).at(4).toString(), QStringLiteral("Remote output command on QDX-O position 5"));

    const auto error = book.rows(QStringLiteral("Error"));
    ASSERT_EQ(error.size(), 3);
    EXPECT_EQ(error.at(1).mid(2),
              (QVariantList{5, 11, QStringLiteral("Power supply off"), QStringLiteral("Deactivated")}));
    EXPECT_EQ(error.at(2).mid(4), (QVariantList{QStringLiteral("20"), QStringLiteral("3")}));
}

// Both cases expect the same moment, 5 August 2011 at 14:30:12, so month order, padding and the
// 12-hour clock are what differs.
INSTANTIATE_TEST_SUITE_P(
    Locales, Conversion,
    ::testing::Values(LocaleCase{"en_US", QStringLiteral("8/5/2011"), QStringLiteral("2:30:12 PM")},
                      LocaleCase{"de_DE", QStringLiteral("05.08.2011"), QStringLiteral("14:30:12")}),
    [](const auto& info) { return std::string(info.param.name); });

// The unit format changes labels only: 700 is still shown as 70.0, now under °F, and 850 stays 850
// under W/ft². The device's numbers are thus written without conversion.
TEST(ConversionImperial, UnitsChangeTheTextsNotTheValues) {
    DownloadFixture fixture(TestFolders::programFolder());
    CProcessEvents events;
    const WorkbookReader eventBook(
        Download(events, fixture,
                 {Records::Event(0, {1, 9, 850, 0, 0, 0}), Records::Event(0, {1, 0, 700, 0, 0, 0}),
                  Records::Event(0, {1, 10, 33, 0, 0, 0})},
                 1));
    const auto alarm = eventBook.rows(QStringLiteral("Alarm"));
    ASSERT_EQ(alarm.size(), 4);
    EXPECT_EQ(alarm.at(1).at(5).toString(), QStringLiteral("Solar irradiation (W/ft²)"));
    EXPECT_EQ(alarm.at(1).at(6).toDouble(), 850.0);
    EXPECT_EQ(alarm.at(2).at(5).toString(), QStringLiteral("Temperature ch. 1 (°F)"));
    EXPECT_DOUBLE_EQ(alarm.at(2).at(6).toDouble(), 70.0);
    EXPECT_EQ(alarm.at(3).at(5).toString(), QStringLiteral("Wind speed (ft/s)"));

    // A second download in the same fixture, with a processor of its own, covers the measures
    // side. Its unit stands in the sheet's heading row, which comes from the template.
    CProcessMisure measures;
    const WorkbookReader measureBook(Download(measures, fixture, {Records::Measure(-50)}, 1));
    // The imperial template, the same values.
    EXPECT_TRUE(
        measureBook.cell(QStringLiteral("QDX-M_QDX-P"), 0, 2).toString().contains(QStringLiteral("°F")));
    EXPECT_EQ(measureBook.cell(QStringLiteral("QDX-M_QDX-P"), 1, 2).toDouble(), -5.0);
}
