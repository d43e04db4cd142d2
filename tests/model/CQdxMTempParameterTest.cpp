/*
 * Pins down how the settings of a CQdxMTempParameter travel to and from the device memory image,
 * the archive row, another object and the printed report. Small helpers flatten an object into
 * lists, so a test compares a whole state at once and notices a field that changed when it should
 * not. Device conversions work group by group, each at the start of the image passed in. Archive
 * tests share a fixture and must save under the bare group id before they can load or overwrite
 * the row by criterion. Report rows that name an alarm link need a CLinkAlarm tied to the object
 * first.
 */
#include "model/CQdxMTempParameter.h"
#include "model/CLinkAlarm.h"
#include "model/MemoryImage.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "tests/model/ModuleTestTools.h"
#include "tests/model/ReportRows.h"
#include "tests/support/TestTrace.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

// The eleven settings: input function, probes, probe type, then both alarms.
QList<qint16> Settings(const CQdxMTempParameter& p) {
    // The order here is the order of the literals in the tests: index 1 is the probe setting,
    // which is why a new object reads as 0, 1, 0 and so on.
    return {p.FunctInputChannel(), p.ProbeConnect(), p.ProbeTempType(), p.Ch1AlarmLink(),
            p.Ch1SetPoint1(),      p.Ch1SetPoint2(), p.Ch1Delay(),      p.Ch2AlarmLink(),
            p.Ch2SetPoint1(),      p.Ch2SetPoint2(), p.Ch2Delay()};
}

// The members that are neither stored nor sent to the device.
QList<qint16> Copies(const CQdxMTempParameter& p) {
    return {p.AlarmLinkProbeError(), p.PVUnitaIng(), p.DCACEfficiencyEnable(), p.SourceACEnergy()};
}

// Values are chosen to expose mix-ups of sign and byte order: -125 is 0xFF83 and 4000 is 0x0FA0.
// The function has to be 1, because with function 0 register 81 is written as 0 and probes 3 would
// be lost in a device round trip.
void FillSettings(CQdxMTempParameter& p) {
    p.setFunctInputChannel(1);
    p.setProbeConnect(3);
    p.setProbeTempType(2);
    p.setCh1AlarmLink(5);
    p.setCh1SetPoint1(-125);
    p.setCh1SetPoint2(4000);
    p.setCh1Delay(3600);
    p.setCh2AlarmLink(31);
    p.setCh2SetPoint1(-600);
    p.setCh2SetPoint2(255);
    p.setCh2Delay(1);
}

// Each value differs from the zero of a new object, so a read or load that reset one of these
// members would show up in Copies().
void FillCopies(CQdxMTempParameter& p) {
    p.setAlarmLinkProbeError(9);
    p.setPVUnitaIng(1);
    p.setDCACEfficiencyEnable(1);
    p.setSourceACEnergy(1);
}

// The word goes to offset 0 whatever the group, since a conversion counts from the start of the
// image and not from the register address.
QByteArray ImageWithWord(qint16 word) {
    QByteArray ab = MemoryImage::Make();
    MemoryImage::SetWord(ab, 0, word);
    return ab;
}

const QString FunctionLabel = QStringLiteral("#SB#Input channel function");
const QString ProbesLabel = QStringLiteral("#SB#Temperature probes connected");
const QString TypeLabel = QStringLiteral("#SB#Used temperature probe");
const QString ProbeErrorLabel =
    QStringLiteral("#SB#Alarm in case of 'Short circuit on probe' or 'Probe disconnected'");

// The text ends in a space and the part is appended as it is, so Alarm(1, Output) must match the
// report label character for character.
QString Alarm(int input, const QString& part) {
    return QStringLiteral("#SB#Input %1 probe alarm setting ").arg(input) + part;
}
using namespace ReportText;

} // namespace

TEST(CQdxMTempParameter, NewObjectAndAddressGroups) {
    const CQdxMTempParameter p;
    EXPECT_EQ(p.ClassName(), "CQdxMTempParameter");
    EXPECT_EQ(Settings(p), (QList<qint16>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Copies(p), QList<qint16>(4, 0));
    EXPECT_EQ(p.LinkAlarm(), nullptr);

    // Each pair is start register and word count. Group 0 is register 84 and group 1 is register
    // 81, so group numbers do not follow the addresses; group 2 covers eight words from 109.
    ExpectAddressGroups(p, {{84, 1}, {81, 1}, {109, 8}});
}

TEST(CQdxMTempParameter, MemoryImageOfANewObject) {
    CQdxMTempParameter p;
    // Register 81 is 0 although a new object has probes 1, because its function is 0. The 16 zero
    // bytes are the eight words of group 2.
    ExpectGroupImages(p, {{0, Bytes({0x00, 0x00})}, {1, Bytes({0x00, 0x00})}, {2, QByteArray(16, '\0')}});
}

// One buffer serves all three groups, as each conversion writes from offset 0 over the one before;
// every result is therefore checked before the next call. Words are stored low byte first: 3600 is
// 0x0E10 and appears as 10 0E, -600 is 0xFDA8 and appears as A8 FD.
TEST(CQdxMTempParameter, MemoryImageOfEverySetting) {
    CQdxMTempParameter p;
    FillSettings(p);
    QByteArray ab = MarkedImage();
    p.ConvertUserSetupToMemorySetup(0, ab);
    EXPECT_EQ(ab.left(2), Bytes({0x02, 0x00}));
    p.ConvertUserSetupToMemorySetup(1, ab);
    EXPECT_EQ(ab.left(2), Bytes({0x03, 0x00}));
    p.ConvertUserSetupToMemorySetup(2, ab);
    // Links 5 and 31, set-points -125, 4000, -600, 255, delays 3600 and 1.
    EXPECT_EQ(ab.left(16), Bytes({0x05, 0x00, 0x83, 0xFF, 0xA0, 0x0F, 0x10, 0x0E, 0x1F, 0x00, 0xA8, 0xFD,
                                  0xFF, 0x00, 0x01, 0x00}));
}

TEST(CQdxMTempParameter, Register81HoldsTheProbesOnlyForTheTemperatureFunction) {
    const struct {
        qint16 function, probes;
        QByteArray bytes;
    } cases[] = {
        {0, 1, Bytes({0x00, 0x00})}, {0, 2, Bytes({0x00, 0x00})}, {1, 1, Bytes({0x01, 0x00})},
        {1, 3, Bytes({0x03, 0x00})}, {1, 4, Bytes({0x04, 0x00})}, {2, 2, Bytes({0x02, 0x00})},
    };
    // Function 0 blanks the word whatever the probes, as 0/2 gives 0, while 1/3 gives 3. Function
    // 2 also lets its probes through, so the test made on the function is against 0 and not for 1.
    for (const auto& c : cases) {
        CQdxMTempParameter p;
        p.setFunctInputChannel(c.function);
        p.setProbeConnect(c.probes);
        QByteArray ab = MarkedImage();
        p.ConvertUserSetupToMemorySetup(1, ab);
        EXPECT_EQ(ab.left(2), c.bytes) << c.function << "/" << c.probes;
        // The marked bytes after the word must survive, which shows that a one-word group touches
        // two bytes only.
        EXPECT_EQ(ab.mid(2), MarkedImage().mid(2));
    }
}

// One register carries two settings. Word 0 means function 0 and puts the probes back to 1; a
// non-zero word means function 1 and is itself the probe value, so 3 reads as function 1, probes
// 3.
TEST(CQdxMTempParameter, ReadingRegister81) {
    const struct { qint16 word, function, probes; } cases[] = {{0, 0, 1}, {1, 1, 1}, {3, 1, 3}, {4, 1, 4}};
    for (const auto& c : cases) {
        CQdxMTempParameter p;
        // The function starts at the opposite of the expected value and the probes at 2, which no
        // case expects, so a read that left either one untouched would fail.
        p.setFunctInputChannel(c.function == 0 ? 1 : 0);
        p.setProbeConnect(2);
        EXPECT_TRUE(p.ConvertMemorySetupToUserSetup(1, ImageWithWord(c.word)));
        EXPECT_EQ(p.FunctInputChannel(), c.function) << c.word;
        EXPECT_EQ(p.ProbeConnect(), c.probes) << c.word;
    }
}

TEST(CQdxMTempParameter, DeviceValuesOutsideTheKnownRangesAreKeptAndTraced) {
    TestTrace trace{"temp.DBG"};
    CLinkAlarm table;
    CQdxMTempParameter p;
    // The report at the end prints the probe-error link, which needs the table. Probes 7 selects
    // neither input, so no alarm rows for input 1 or 2 are expected there.
    p.setLinkAlarm(&table);
    p.ConvertMemorySetupToUserSetup(1, ImageWithWord(7));
    p.ConvertMemorySetupToUserSetup(0, ImageWithWord(9));
    EXPECT_EQ(p.FunctInputChannel(), 1);
    EXPECT_EQ(p.ProbeConnect(), 7);
    EXPECT_EQ(p.ProbeTempType(), 9);
    const QStringList lines = trace.lines();
    EXPECT_TRUE(lines.contains("Valore fuori campo letto dal dispositivo nella classe CQdxMTempParameter: "
                               "registro 81 = 7"));
    EXPECT_TRUE(lines.contains("Valore fuori campo letto dal dispositivo nella classe CQdxMTempParameter: "
                               "registro 84 = 9"));

    // Function 1 with probes 7 must become word 7 again: a value the program does not know
    // survives a read followed by a write instead of turning into a default.
    QByteArray ab = MemoryImage::Make();
    p.ConvertUserSetupToMemorySetup(1, ab);
    EXPECT_EQ(MemoryImage::Word(ab, 0), 7) << "written back as read";
    // No list text exists for these values: the report shows the numbers.
    EXPECT_EQ(Report(p), (Rows{{FunctionLabel, "Inputs 1 and 2 for temperature measurements"},
                               {ProbesLabel, "7"},
                               {TypeLabel, "9"},
                               {ProbeErrorLabel, "No alarm"}}));
}

TEST(CQdxMTempParameter, MemoryRoundTripAndUnknownGroups) {
    CQdxMTempParameter source;
    FillSettings(source);
    CQdxMTempParameter read;
    FillCopies(read);
    QByteArray ab = MemoryImage::Make();
    // Each group is read back before the next one is written, because all of them use the start of
    // the same image and would overwrite each other.
    for (qint16 n = 0; n < source.TotalAddressGroup(); ++n) {
        source.ConvertUserSetupToMemorySetup(n, ab);
        read.ConvertMemorySetupToUserSetup(n, ab);
    }
    EXPECT_EQ(Settings(read), Settings(source));
    EXPECT_EQ(Copies(read), (QList<qint16>{9, 1, 1, 1}));

    // Numbers below 0 or above 2 name no group. Both directions still return true, and they change
    // neither the marked image nor the settings.
    for (qint16 n : {-1, 3, 17}) {
        QByteArray marked = MarkedImage();
        EXPECT_TRUE(source.ConvertUserSetupToMemorySetup(n, marked));
        EXPECT_EQ(marked, MarkedImage());
        EXPECT_TRUE(read.ConvertMemorySetupToUserSetup(n, MemoryImage::Make()));
        EXPECT_EQ(Settings(read), Settings(source));
    }
}

TEST(CQdxMTempParameter, ShortImageFailsAtTheFirstWordThatDoesNotFit) {
    CQdxMTempParameter p;
    FillSettings(p);
    // Four bytes hold two of the eight words in group 2, so link 5 and set-point -125 fit and the
    // third word raises error 9. Nothing is rolled back.
    QByteArray ab(4, '\0');
    EXPECT_EQ(ErrorOf([&] { p.ConvertUserSetupToMemorySetup(2, ab); }).number(), 9);
    EXPECT_EQ(ab, Bytes({0x05, 0x00, 0x83, 0xFF})) << "the words before are written";

    // Reading stops at the same place: the first two fields already have their new values when the
    // error is raised, and the third keeps its 0.
    CQdxMTempParameter read;
    EXPECT_EQ(ErrorOf([&] { read.ConvertMemorySetupToUserSetup(2, ab); }).number(), 9);
    EXPECT_EQ(read.Ch1AlarmLink(), 5);
    EXPECT_EQ(read.Ch1SetPoint1(), -125);
    EXPECT_EQ(read.Ch1SetPoint2(), 0) << "not reached";
    // One byte is less than a word, so the read fails before the probes are assigned and the
    // default 1 remains.
    EXPECT_EQ(ErrorOf([&] { read.ConvertMemorySetupToUserSetup(1, QByteArray(1, '\3')); }).number(), 9);
    EXPECT_EQ(read.ProbeConnect(), 1);
}

TEST(CQdxMTempParameter, GetDataAndSetDataCopyEverythingAndShareTheLinkTable) {
    CLinkAlarm table;
    CQdxMTempParameter source;
    FillSettings(source);
    FillCopies(source);
    source.setLinkAlarm(&table);
    // The lambda reduces an object to its settings and copies, which gives the shared helper
    // something to compare without knowing the class.
    ExpectCopiesShareTheLinkTable(
        source, [](const CQdxMTempParameter& p) { return std::pair(Settings(p), Copies(p)); });

    CQdxMTempParameter other;
    // Copying is guarded by the class name, not by the C++ type: both objects have the same type,
    // yet after the renaming neither GetData nor SetData transfers a setting, the link table or
    // the name.
    other.setClassName("CQdxMPVParameter");
    source.GetData(other);
    other.SetData(source);
    EXPECT_EQ(Settings(other), Settings(CQdxMTempParameter()));
    EXPECT_EQ(Copies(other), QList<qint16>(4, 0));
    EXPECT_EQ(other.LinkAlarm(), nullptr);
    EXPECT_EQ(other.ClassName(), "CQdxMPVParameter");
}

// Three links hold code 7 but the count is 2, since only the two input alarms are counted. Neither
// the function nor the probes filter the count, even where the report would leave those alarms
// out.
TEST(CQdxMTempParameter, LinkCounts) {
    CQdxMTempParameter p;
    p.setCh1AlarmLink(7);
    p.setCh2AlarmLink(7);
    p.setAlarmLinkProbeError(7);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(7), 2) << "with the digital function too";
    p.setFunctInputChannel(1);
    p.setProbeConnect(4);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(7), 2) << "whatever the probes";
    p.setCh2AlarmLink(1);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(7), 1);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(1), 1);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(0), 0);
    for (qint32 code : {0, 1, 7})
        EXPECT_EQ(p.GetCountErrorLinkToCode(code), 0) << "the master counts the probe-error link";
}

TEST(CQdxMTempParameter, ReportOfANewObjectInMetricAndImperialUnits) {
    CLinkAlarm table;
    // Both units must give the same rows, because an unlinked alarm prints no set-points and the
    // unit appears only beside those.
    for (qint16 units : {0, 1}) {
        CQdxMTempParameter p;
        p.setLinkAlarm(&table);
        p.setPVUnitaIng(units);
        EXPECT_EQ(Report(p), (Rows{{FunctionLabel, "Input 1 for digital status reading and logging"}}))
            << units;

        // The temperature function with the default probes: every row, alarms unlinked.
        p.setFunctInputChannel(1);
        EXPECT_EQ(Report(p), (Rows{{FunctionLabel, "Inputs 1 and 2 for temperature measurements"},
                                   {ProbesLabel, "Probes on inputs 1 and 2"},
                                   {TypeLabel, "Pt100 3 wires"},
                                   {Alarm(1, Output), "No alarm"},
                                   {Alarm(2, Output), "No alarm"},
                                   {ProbeErrorLabel, "No alarm"}}))
            << units;
    }
}

TEST(CQdxMTempParameter, ReportOfLinkedAlarmsInEitherUnit) {
    CLinkAlarm table;
    CQdxMTempParameter p;
    p.setLinkAlarm(&table);
    FillSettings(p);
    // Probes 3 from FillSettings would print the alarm of input 2 only; 1 brings in both inputs.
    // Link 31 is likewise replaced by 1 to get the virtual alarm text.
    p.setProbeConnect(1);
    p.setProbeTempType(3);
    p.setCh2AlarmLink(1);
    p.setAlarmLinkProbeError(9);
    p.setPVUnitaIng(1);
    // Set-points are held in tenths, so -125 prints as -12.5 and 4000 as 400.0, while delays print
    // as whole seconds. The link codes used here equal 2 * position + channel - 1: code 5 is
    // position 2, channel 2, and code 9 is position 4, channel 2.
    const Rows imperial{{FunctionLabel, "Inputs 1 and 2 for temperature measurements"},
                        {ProbesLabel, "Probes on inputs 1 and 2"},
                        {TypeLabel, "Pt1000 2 wires"},
                        {Alarm(1, Output), "Position 2, ch. 2"},
                        {Alarm(1, SetPointA), "-12.5 °F"},
                        {Alarm(1, SetPointB), "400.0 °F"},
                        {Alarm(1, OnDelay), "3600 s."},
                        {Alarm(2, Output), "Virtual alarm"},
                        {Alarm(2, SetPointA), "-60.0 °F"},
                        {Alarm(2, SetPointB), "25.5 °F"},
                        {Alarm(2, OnDelay), "1 s."},
                        {ProbeErrorLabel, "Position 4, ch. 2"}};
    EXPECT_EQ(Report(p), imperial);

    p.setPVUnitaIng(0);
    // Rows 4, 5, 8 and 9 are the set-points. Only their unit text changes; the numbers stay, so
    // the setting selects a unit label and converts nothing.
    Rows metric = imperial;
    for (int row : {4, 5, 8, 9})
        metric[row][1].replace("°F", "°C");
    EXPECT_EQ(Report(p), metric);
}

// Probes 4 end the report after the probes row, 2 keeps the alarm of input 1 and 3 keeps that of
// input 2. The probe-error row follows whenever a probe is in use.
TEST(CQdxMTempParameter, ReportRowsFollowTheProbes) {
    CLinkAlarm table;
    const struct {
        qint16 probes;
        QStringList labels;
    } cases[] = {
        {4, {FunctionLabel, ProbesLabel}},
        {2, {FunctionLabel, ProbesLabel, TypeLabel, Alarm(1, Output), ProbeErrorLabel}},
        {3, {FunctionLabel, ProbesLabel, TypeLabel, Alarm(2, Output), ProbeErrorLabel}},
    };
    for (const auto& c : cases) {
        CQdxMTempParameter p;
        p.setLinkAlarm(&table);
        p.setFunctInputChannel(1);
        p.setProbeConnect(c.probes);
        const Rows rows = Report(p);
        EXPECT_EQ(Labels(rows), c.labels) << c.probes;
        // Row 3 is the alarm output row and is missing for probes 4, whose report has two rows;
        // without this check the index would run past the end.
        if (rows.size() > 3) {
            EXPECT_EQ(rows[3][1], "No alarm") << c.probes;
        }
    }
    // Probes 2 and link 5 are set on purpose: with function 0 they must not add rows.
    CQdxMTempParameter digital;
    digital.setLinkAlarm(&table);
    digital.setProbeConnect(2);
    digital.setCh1AlarmLink(5);
    EXPECT_EQ(Labels(Report(digital)), QStringList{FunctionLabel}) << "the digital function ends the report";
}

TEST(CQdxMTempParameter, ReportWithoutLinkTableStopsAtTheFirstLinkRow) {
    CQdxMTempParameter p;
    p.setFunctInputChannel(1);
    MemoryRecordSet rs;
    OpenReport(rs);
    // SetReport is called on a record set the test holds itself, so the rows appended before error
    // 91 can still be inspected. The three rows before the first link remain.
    EXPECT_EQ(ErrorOf([&] { p.SetReport(rs); }).number(), 91);
    EXPECT_EQ(Labels(ReportOf(rs)), (QStringList{FunctionLabel, ProbesLabel, TypeLabel}));

    p.setProbeConnect(4);
    EXPECT_EQ(Report(p).size(), 2) << "no link row, no link table needed";
}

// Gives each test its own archive and trace and reaches the raw columns of the group's row, so
// packed values can be checked or damaged without going through the class.
class CQdxMTempParameterRow : public ::testing::Test {
protected:
    quint16 Column(const char* column) {
        // The cast makes bit patterns comparable with hexadecimal literals: a stored -125 compares
        // as 0xFF83.
        return static_cast<quint16>(
            ::Column(archive, "CQdxMTempParameter", column, archive.GroupId()).toInt());
    }
    void SetColumn(const char* column, const QVariant& value) {
        ::SetColumn(archive, "CQdxMTempParameter", column, value, archive.GroupId());
    }

    TestArchive archive;
    TestTrace trace{"temp.DBG"};
};

// Two columns carry two values each. The type column has probes - 1 in its high byte and the type
// in its low byte, so probes 4 with type 1 give 0x0301. The link column has the link in its low
// byte and 1 in its high byte for function 0, or 0 for function 1, so function 1 with link 200
// gives 0x00C8.
TEST_F(CQdxMTempParameterRow, PackedColumnsAndTheirRoundTrip) {
    const struct {
        qint16 function, probes, type, link;
        quint16 typeColumn, linkColumn;
    } cases[] = {
        {0, 1, 0, 0, 0x0000, 0x0100},   // a new object
        {1, 2, 3, 5, 0x0103, 0x0005},   // temperature function
        {0, 2, 0, 0, 0x0100, 0x0100},   // the digital function keeps the probes
        {1, 4, 1, 200, 0x0301, 0x00C8}, // a link code with its high bit set
    };
    CQdxMTempParameter p;
    // The save under the bare id creates the row; the saves in the loop then find it by criterion
    // and overwrite it.
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    for (const auto& c : cases) {
        p.setFunctInputChannel(c.function);
        p.setProbeConnect(c.probes);
        p.setProbeTempType(c.type);
        p.setCh1AlarmLink(c.link);
        p.SaveDataInADORS(criterion(archive.GroupId()));
        EXPECT_EQ(Column("m_ProbeTempType"), c.typeColumn) << c.probes << "/" << c.type;
        EXPECT_EQ(Column("m_Ch1AlarmLink"), c.linkColumn) << c.function << "/" << c.link;

        CQdxMTempParameter read;
        read.LoadDataFromADORS(criterion(archive.GroupId()));
        EXPECT_EQ(Settings(read), Settings(p));
    }
}

TEST_F(CQdxMTempParameterRow, RoundTripOfEverySettingLeavesTheCopiesAlone) {
    CQdxMTempParameter p;
    FillSettings(p);
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    EXPECT_EQ(Column("m_Ch1SetPoint1"), 0xFF83u);
    EXPECT_EQ(Column("m_Ch2AlarmLink"), 31u);
    // 514 is 0x0202: probes 3 stored as 2 in the high byte, and type 2 in the low byte.
    EXPECT_TRUE(trace.lines().contains("SaveVariable m_ProbeTempType=514"));

    CLinkAlarm table;
    CQdxMTempParameter read;
    // These four members have no column, so the values set here must still be there after the
    // load, and so must the table pointer.
    FillCopies(read);
    read.setLinkAlarm(&table);
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Settings(read), Settings(p));
    EXPECT_EQ(Copies(read), (QList<qint16>{9, 1, 1, 1}));
    EXPECT_EQ(read.LinkAlarm(), &table);
}

TEST_F(CQdxMTempParameterRow, ZeroPackedColumnsReadAsTemperatureWithBothProbes) {
    CQdxMTempParameter p;
    // With probes 3 and function 0 the saved columns are 0x0200 and 0x0100, so writing zeros below
    // really changes both. A zero high byte then reads as probes 1 in one column and as function 1
    // in the other.
    p.setProbeConnect(3);
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    SetColumn("m_ProbeTempType", 0);
    SetColumn("m_Ch1AlarmLink", 0);
    CQdxMTempParameter read;
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(read.FunctInputChannel(), 1);
    EXPECT_EQ(read.ProbeConnect(), 1);
}

TEST_F(CQdxMTempParameterRow, UnreadablePackedColumnKeepsBothOfItsValues) {
    CQdxMTempParameter p;
    FillSettings(p);
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    // One packed column becomes Null and the other becomes text. A value that cannot be read must
    // leave both of its halves alone, hence the presets 2 and 1 on the reading object.
    SetColumn("m_ProbeTempType", QVariant());
    SetColumn("m_Ch1AlarmLink", "abc");

    CQdxMTempParameter read;
    read.setProbeConnect(2);
    read.setProbeTempType(1);
    // The error reaches the caller only after the remaining columns are read, as link 31 of the
    // second alarm shows.
    const ProgramError error = ErrorOf([&] { read.LoadDataFromADORS(criterion(archive.GroupId())); });
    EXPECT_TRUE(error.description().contains("m_Ch1AlarmLink")) << error.description().toStdString();
    EXPECT_EQ(read.ProbeConnect(), 2);
    EXPECT_EQ(read.ProbeTempType(), 1);
    EXPECT_EQ(read.FunctInputChannel(), 0);
    EXPECT_EQ(read.Ch1AlarmLink(), 0);
    EXPECT_EQ(read.Ch2AlarmLink(), 31) << "the rest of the row is read";
}

TEST_F(CQdxMTempParameterRow, MissingRowIsAnError) {
    CQdxMTempParameter p;
    // Unlike CQdxOParameter, this class does not fall back to defaults when the group has no row:
    // the caller gets error 3021.
    EXPECT_EQ(ErrorOf([&] { p.LoadDataFromADORS(criterion(archive.GroupId())); }).number(), 3021);
    EXPECT_TRUE(trace.lines().contains(RowNotFound(archive.GroupId(), "CQdxMTempParameter")));
}
