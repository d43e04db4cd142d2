/*
 * Checks the defaults, index limits, copying, printed report and archive row of
 * CQdxMMainParameter. Two snapshot lists carry many of the comparisons: the stored settings, and
 * the facts that never go into the archive, so a test can show that one changes while the other
 * stays. The archive tests share a fixture: they save through the class, then read or alter single
 * columns with SQL and load again. Several columns pack two values, one per byte, and the three
 * input masks have no column of their own, since their bytes travel in the high halves of other
 * settings' columns.
 */
#include "model/CQdxMMainParameter.h"
#include "common/CTraceCode.h"
#include "model/CLinkAlarm.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestTrace.h"
#include <QList>

#include "tests/model/ReportRows.h"

#include <gtest/gtest.h>

namespace {

// The settings that are stored in the archive and sent to the device.
QList<qint16> Settings(const CQdxMMainParameter& p) {
    // The rule comes back through six reference arguments, so it is fetched first and appended at
    // the end. Tests rely on the order and length of this list: index 10 is PVEfficiencyCalcType,
    // and 22 single settings plus 6 rule values make 28. A setting added here changes those
    // numbers in the tests too.
    qint16 r[6];
    p.GetSolarLegalParam(r[0], r[1], r[2], r[3], r[4], r[5]);
    return {p.Password(),
            p.SourceACEnergy(),
            p.StringControlFunction(),
            p.BaudRate(),
            p.AlarmLinkModuleError(0),
            p.AlarmLinkModuleError(1),
            p.DigitalInputPrescaler(),
            p.EnergyCounterInstr(),
            p.DataOra(),
            p.PVEfficiencyEnable(),
            p.PVEfficiencyCalcType(),
            p.DataLogEnable(),
            p.DataLogTimeInt(),
            p.DayLightSaving(),
            p.DCACEfficiencyEnable(),
            p.AlarmLinkTheftFibraOttica(),
            p.DigInUseMask(0),
            p.DigInUseMask(1),
            p.DigInUseMask(2),
            p.AlarmNegativeCurrentString(),
            p.UnitaIngFormat(),
            p.ClockFormat(),
            r[0],
            r[1],
            r[2],
            r[3],
            r[4],
            r[5]};
}

// The facts of the group and the flag, which are never stored.
QList<qint16> Facts(const CQdxMMainParameter& p) {
    // The flag is the last entry and the one that loading a row sets; the five before it must
    // survive a load unchanged.
    return {p.TotalQdxS(),         p.QdxPPresent(), p.TipoImpianto(),
            p.TipoComunicazione(), p.NetworkAdd(),  p.ErrorStringNotConnected()};
}

// Values that fit the byte-wide packed columns, with high bits set where a
// column then turns negative.
void FillStored(CQdxMMainParameter& p) {
    p.setPassword(9999);
    p.setSourceACEnergy(1);
    p.setStringControlFunction(2);
    p.setBaudRate(3);
    p.setAlarmLinkModuleError(0, 5);
    p.setAlarmLinkModuleError(1, 31);
    p.setDigitalInputPrescaler(1500);
    p.setEnergyCounterInstr(4);
    p.setDataOra(1);
    p.setPVEfficiencyEnable(1);
    p.setPVEfficiencyCalcType(2);
    p.setDataLogEnable(1);
    p.setDataLogTimeInt(5);
    p.setDayLightSaving(1);
    p.setDCACEfficiencyEnable(1);
    p.setAlarmLinkTheftFibraOttica(29);
    // Both bytes of each mask are filled because the two halves are stored in different columns:
    // 0x8002 is split into 0x80 and 0x02, and losing either half changes the mask.
    p.setDigInUseMask(0, static_cast<qint16>(0x8002));
    p.setDigInUseMask(1, 0x1234);
    p.setDigInUseMask(2, static_cast<qint16>(0xFFFE));
    p.setAlarmNegativeCurrentString(1);
    p.setUnitaIngFormat(1);
    p.setClockFormat(1);
    // Each of the six values differs from its default (3, 0, 2, 10, 0, 3), so one that was not
    // copied or loaded is noticed.
    p.SetSolarLegalParam(4, 1, 1, 9, 4, 23);
}

// A new object has 0, 0, 0, 0, 1, 0 here. All six values differ from that, so a fact missed by a
// copy shows up.
void FillFacts(CQdxMMainParameter& p) {
    p.setTotalQdxS(6);
    p.setQdxPPresent(1);
    p.setTipoImpianto(1);
    p.setTipoComunicazione(2);
    p.setNetworkAdd(3);
    p.setErrorStringNotConnected(1);
}

// A report opens with these two rows, which puts its first setting at index 2.
const QStringList Title{"#SBAC#QDX-M Position 0"};
const QStringList Heads{"#SBAC#PARAMETER NAME", "#SBAC#PARAMETER VALUE"};

} // namespace

TEST(CQdxMMainParameter, NewObject) {
    const CQdxMMainParameter p;
    EXPECT_EQ(p.ClassName(), "CQdxMMainParameter");
    // Every setting 0 but the PV calculation type (1) and the daylight-saving
    // rule: last Sunday of March at 2, last Sunday of October at 3.
    QList<qint16> expected(22, 0);
    // Index 10 follows the order of Settings, where it is PVEfficiencyCalcType.
    expected[10] = 1;
    expected << 3 << 0 << 2 << 10 << 0 << 3;
    EXPECT_EQ(Settings(p), expected);
    // NetworkAdd is the one fact that starts at 1; the report takes that value as the first group.
    EXPECT_EQ(Facts(p), (QList<qint16>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(p.LinkAlarm(), nullptr);
}

// Links have the indexes 0 and 1, masks 0 to 2, and the loops try the number just outside each
// end. Reading and writing both raise error 9, and the snapshot would reveal a 7 that landed in
// some other setting.
TEST(CQdxMMainParameter, IndexOutOfRangeStoresNothing) {
    CQdxMMainParameter p;
    const QList<qint16> before = Settings(p);
    for (qint16 i : {-1, 2}) {
        EXPECT_EQ(ErrorOf([&] { p.AlarmLinkModuleError(i); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { p.setAlarmLinkModuleError(i, 7); }).number(), 9);
    }
    for (qint16 i : {-1, 3}) {
        EXPECT_EQ(ErrorOf([&] { p.DigInUseMask(i); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { p.setDigInUseMask(i, 7); }).number(), 9);
    }
    EXPECT_EQ(Settings(p), before);
}

TEST(CQdxMMainParameter, GetDataAndSetDataCopyEverythingAndShareTheLinkTable) {
    // Declared before the parameters and so destroyed after them, because they hold a pointer to
    // this table and not a copy.
    CLinkAlarm table;
    CQdxMMainParameter source;
    FillStored(source);
    FillFacts(source);
    source.setLinkAlarm(&table);

    // SetData takes from its argument and GetData fills its argument; both directions must give
    // the same result.
    CQdxMMainParameter viaSet, viaGet;
    viaSet.SetData(source);
    source.GetData(viaGet);
    for (const CQdxMMainParameter* copy : {&viaSet, &viaGet}) {
        EXPECT_EQ(Settings(*copy), Settings(source));
        EXPECT_EQ(Facts(*copy), Facts(source));
        EXPECT_EQ(copy->LinkAlarm(), &table) << "shared, not copied";
    }
}

TEST(CQdxMMainParameter, NoCopyBetweenDifferentClassNames) {
    CQdxMMainParameter source, other;
    FillStored(source);
    // The stored class name decides, not the C++ type: both objects have the same type, but after
    // this line neither GetData nor SetData copies anything, and no error is raised.
    other.setClassName("CQdxMPVParameter");
    source.GetData(other);
    other.SetData(source);
    const CQdxMMainParameter fresh;
    EXPECT_EQ(Settings(other), Settings(fresh));
    EXPECT_EQ(other.ClassName(), "CQdxMPVParameter");
}

// NetworkAdd stays at its default 1, so the general rows are printed. Rows that only make sense
// for an enabled function are left out: there is no logging interval while logging is disabled,
// and no calculation type while the PV measurement is off.
TEST(CQdxMMainParameter, ReportOfANewObjectAsFirstGroup) {
    CLinkAlarm table;
    CQdxMMainParameter p;
    p.setLinkAlarm(&table);
    const Rows expected{Title,
                        Heads,
                        {"#SB#Date Time", "Do not programme"},
                        {"#SB#Daylight-saving enabling", "Deactivated"},
                        {"#SB#Measures and events logging", "Disabled"},
                        {"#SB#Efficiency measurement BOS", "Disabled"},
                        {"#SB#PV module efficiency measurement", "Disabled"},
                        {"#SB#Control string function selection", "No control"},
                        {"#SB#Password", "****"},
                        {"#SB#RS485 configuration (Baud rate)", "9600 baud"},
                        {"#SB#Negative string current (Alarm and event logging)", "Enabled"},
                        {"#SB#Alarm in case of 'Error of programmed parameters'", "No alarm"},
                        {"#SB#Theft alarm", "No alarm"}};
    EXPECT_EQ(Report(p), expected);
}

TEST(CQdxMMainParameter, ReportOfALaterGroupShowsOnlyTheAlarmRows) {
    CLinkAlarm table;
    CQdxMMainParameter p;
    p.setLinkAlarm(&table);
    // An address other than 1 drops the general rows, from the date down to the baud rate.
    p.setNetworkAdd(2);
    // The report words this setting the other way round: 1 prints as "Disabled" and the default 0
    // as "Enabled".
    p.setAlarmNegativeCurrentString(1);
    p.setAlarmLinkModuleError(0, 9);
    p.setAlarmLinkModuleError(1, 1); // printed by the temperature inputs
    p.setAlarmLinkTheftFibraOttica(1);
    const Rows expected{Title,
                        Heads,
                        {"#SB#Negative string current (Alarm and event logging)", "Disabled"},
                        {"#SB#Alarm in case of 'Error of programmed parameters'", "Position 4, ch. 2"},
                        {"#SB#Theft alarm", "Virtual alarm"}};
    EXPECT_EQ(Report(p), expected);
}

TEST(CQdxMMainParameter, ReportRowsThatDependOnTheSettings) {
    CLinkAlarm table;
    CQdxMMainParameter p;
    p.setLinkAlarm(&table);
    FillStored(p); // meter PX-130, logging every 60 min., PV by environment temperature
    const Rows meterReport = Report(p);
    // Skips title and heads and takes the 13 rows down to the negative string current; the link
    // rows after them are not compared here. The stored codes show as text, for example interval
    // code 5 as "60 min." and baud code 3 as "115200 baud".
    EXPECT_EQ(meterReport.mid(2, 13),
              (Rows{{"#SB#Date Time", "Synchronize with PC date and time"},
                    {"#SB#Daylight-saving enabling", "Activated"},
                    {"#SB#Measures and events logging", "Enabled"},
                    {"#SB#Time interval for measures and events logging", "60 min."},
                    {"#SB#Efficiency measurement BOS", "Enabled"},
                    {"#SB#Calculation of AC energy produced",
                     "Energy meter integrated in the serial network of the plant"},
                    {"#SB#Instruments used", "PX-130"},
                    {"#SB#PV module efficiency measurement", "Enabled"},
                    {"#SB#PV module efficiency calculation type", "Using environment temperature (input 2)"},
                    {"#SB#Control string function selection", "Median control"},
                    {"#SB#Password", "****"},
                    {"#SB#RS485 configuration (Baud rate)", "115200 baud"},
                    {"#SB#Negative string current (Alarm and event logging)", "Disabled"}}));
    for (const QStringList& row : meterReport)
        EXPECT_FALSE(row.join('|').contains("9999")) << "the password never shows";

    // Source 0 replaces the instrument row with the pulse weight, so the report keeps its length.
    // The weight is the prescaler in thousandths: 1500 prints as 1.500 kWh.
    p.setSourceACEnergy(0);
    const Rows pulseReport = Report(p);
    EXPECT_EQ(pulseReport[7],
              (QStringList{"#SB#Calculation of AC energy produced", "QDX-M with enabled pulse input"}));
    EXPECT_EQ(pulseReport[8], (QStringList{"#SB#Pulse weight", "1.500 kWh/Pulse"}));
    EXPECT_EQ(pulseReport.size(), meterReport.size());
}

TEST(CQdxMMainParameter, ReportPrintsAValueOutsideItsListAsTheNumber) {
    // What a device or a foreign row can hold: a baud code 4, a meter source
    // whose instrument is still 0, codes one past the end of their lists.
    CLinkAlarm table;
    CQdxMMainParameter p;
    p.setLinkAlarm(&table);
    p.setDataOra(6);
    p.setDataLogEnable(1);
    p.setDataLogTimeInt(6);
    p.setDCACEfficiencyEnable(1);
    p.setSourceACEnergy(1);
    p.setEnergyCounterInstr(0);
    p.setPVEfficiencyEnable(1);
    p.setPVEfficiencyCalcType(3);
    // A negative code must not be used as an index into the list of texts either; it prints as
    // "-1".
    p.setStringControlFunction(-1);
    p.setBaudRate(4);
    p.setAlarmNegativeCurrentString(2);
    const Rows report = Report(p);
    EXPECT_EQ(report.mid(2, 13), (Rows{{"#SB#Date Time", "6"},
                                       {"#SB#Daylight-saving enabling", "Deactivated"},
                                       {"#SB#Measures and events logging", "Enabled"},
                                       {"#SB#Time interval for measures and events logging", "6"},
                                       {"#SB#Efficiency measurement BOS", "Enabled"},
                                       {"#SB#Calculation of AC energy produced",
                                        "Energy meter integrated in the serial network of the plant"},
                                       {"#SB#Instruments used", "0"},
                                       {"#SB#PV module efficiency measurement", "Enabled"},
                                       {"#SB#PV module efficiency calculation type", "3"},
                                       {"#SB#Control string function selection", "-1"},
                                       {"#SB#Password", "****"},
                                       {"#SB#RS485 configuration (Baud rate)", "4"},
                                       {"#SB#Negative string current (Alarm and event logging)", "2"}}));

    // Only the value 1 brings the detail rows. With 2 the rows for the AC energy calculation and
    // the instrument disappear, so the PV efficiency row moves up from index 9 to index 7.
    p.setDCACEfficiencyEnable(2);
    p.setSourceACEnergy(2);
    p.setPVEfficiencyEnable(-1);
    const Rows unlisted = Report(p);
    EXPECT_EQ(unlisted[6], (QStringList{"#SB#Efficiency measurement BOS", "2"}));
    EXPECT_EQ(unlisted[7], (QStringList{"#SB#PV module efficiency measurement", "-1"}));
}

TEST(CQdxMMainParameter, ReportWithoutLinkTableStopsAtTheFirstLinkRow) {
    CQdxMMainParameter p;
    // With address 2 the report goes straight from the negative-current row to the first link row,
    // the earliest point at which the table is needed.
    p.setNetworkAdd(2);
    MemoryRecordSet rs;
    ReportTable::Declare(rs);
    rs.Open();
    EXPECT_EQ(ErrorOf([&] { p.SetReport(rs); }).number(), 91);
    // Rows added before the error stay in the record set, so a caller that catches it is left with
    // a partial report.
    EXPECT_EQ(ReportOf(rs).size(), 3) << "title, heads and the negative-current row";
}

class CQdxMMainParameterRow : public ::testing::Test {
protected:
    // A column name cannot be bound as an SQL parameter, so it is put into the text while the
    // group id is bound. The cast to qint16 gives packed values the sign of a 16-bit column:
    // 0x8002 is -32766.
    qint16 Column(const QString& column) {
        return static_cast<qint16>(
            archive
                .Value(QStringLiteral("SELECT %1 FROM CQdxMMainParameter WHERE IDGruppo = ?").arg(column),
                       {archive.GroupId()})
                .toInt());
    }
    // Writes past the class, so a test can store what a save would not produce, such as text or
    // null in a numeric column.
    void SetColumn(const QString& column, const QVariant& value) {
        archive.Connection().Execute(
            QStringLiteral("UPDATE CQdxMMainParameter SET %1 = ? WHERE IDGruppo = ?").arg(column),
            {value, archive.GroupId()});
    }

    // Members are built in this order and destroyed in reverse, so the archive exists for as long
    // as the trace does.
    TestArchive archive;
    TestTrace trace{"main.DBG"};
};

TEST_F(CQdxMMainParameterRow, RoundTripLeavesTheGroupFactsAlone) {
    CQdxMMainParameter written;
    FillStored(written);
    written.SaveDataInADORS(QVariant(archive.GroupId()));

    CLinkAlarm table;
    CQdxMMainParameter read;
    FillFacts(read);
    // FillFacts has just set the flag to 1. It is cleared again so that the 1 expected below can
    // only come from the load.
    read.setErrorStringNotConnected(0);
    read.setLinkAlarm(&table);
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Settings(read), Settings(written));
    EXPECT_EQ(Facts(read), (QList<qint16>{6, 1, 1, 2, 3, 1}));
    EXPECT_EQ(read.LinkAlarm(), &table);
}

TEST_F(CQdxMMainParameterRow, PackedColumns) {
    // Mask 0 is 0x8002: its low byte 02 goes above PVEfficiencyEnable 1 and gives 0x0201, its high
    // byte 80 goes above PVEfficiencyCalcType 2 and gives 0x8002. Mask 1 is spread in the same way
    // over the string control and baud rate columns, and mask 2 over the unit and clock format
    // columns.
    CQdxMMainParameter p;
    FillStored(p);
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    const struct {
        const char* column;
        quint16 value;
    } cases[] = {
        {"m_Reserved", 0x011D},             // negative current 1, theft link 29
        {"m_PVEfficiencyEnable", 0x0201},   // low byte of mask 0
        {"m_PVEfficiencyCalcType", 0x8002}, // high byte of mask 0: a negative column
        {"m_StringControlFunction", 0x3402},
        {"m_BaudRate", 0x1203},
        {"m_UnitaIngFormat", 0xFE01},
        {"m_ClockFormat", 0xFF01},
        {"m_AlarmLinkModuleError", 0x1F05},
        {"m_Password", 9999},
        {"m_DigitalInputPrescaler", 1500},
    };
    // The table lists the values unsigned so that the two bytes can be read off; the cast gives
    // them the sign that Column returns.
    for (const auto& c : cases)
        EXPECT_EQ(Column(c.column), static_cast<qint16>(c.value)) << c.column;
}

TEST_F(CQdxMMainParameterRow, PackedSettingsKeepOnlyTheirLowByte) {
    CQdxMMainParameter p;
    // The high byte of this column belongs to mask 0. The surplus 0x01 has to be cut off on
    // saving, or mask 0 would load as 0x0100 instead of 0. The same holds for 0x0105 in the next
    // line, whose surplus would turn up as the negative-current setting.
    p.setPVEfficiencyCalcType(0x0102);
    p.setAlarmLinkTheftFibraOttica(0x0105);
    // -1 is saved as the byte 0xFF and loaded without a sign, so it returns as 255.
    p.setAlarmLinkModuleError(1, -1);
    p.setDataOra(0x0102); // a whole column
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    CQdxMMainParameter read;
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(read.PVEfficiencyCalcType(), 2);
    EXPECT_EQ(read.DigInUseMask(0), 0);
    EXPECT_EQ(read.AlarmLinkTheftFibraOttica(), 5);
    EXPECT_EQ(read.AlarmNegativeCurrentString(), 0);
    EXPECT_EQ(read.AlarmLinkModuleError(1), 255);
    EXPECT_EQ(read.DataOra(), 0x0102);
}

TEST_F(CQdxMMainParameterRow, LoadingSetsTheConnectedFlagEvenFromZeros) {
    CQdxMMainParameter p;
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    // A new object has 1, 3, 2, 10 and 3 in these columns. Once they are cleared too, all 28
    // settings load as 0, which shows that the flag stands for a completed load and not for any
    // value in the row.
    archive.Connection().Execute("UPDATE CQdxMMainParameter SET m_PVEfficiencyCalcType = 0, "
                                 "m_MonthSolarToLegal = 0, m_HourSolarToLegal = 0, m_MonthLegalToSolar = 0, "
                                 "m_HourLegalToSolar = 0");
    CQdxMMainParameter read;
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Settings(read), QList<qint16>(28, 0));
    EXPECT_EQ(read.ErrorStringNotConnected(), 1);
}

TEST_F(CQdxMMainParameterRow, PasswordIsNeverTraced) {
    CQdxMMainParameter p;
    p.setPassword(4321);
    p.setAlarmLinkModuleError(0, 5);
    p.setAlarmLinkModuleError(1, 31);
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    const QStringList lines = trace.lines();
    EXPECT_TRUE(lines.contains("Apertura tabella:CQdxMMainParameter"));
    // 7941 is 31 * 256 + 5, both links in one column. Other values are traced after an equals
    // sign, while the password's line below ends with the column name.
    EXPECT_TRUE(lines.contains("SaveVariable m_AlarmLinkModuleError=7941"));
    EXPECT_TRUE(lines.contains("SaveVariable m_Password"));
    EXPECT_FALSE(lines.join('\n').contains("4321"));
}

TEST_F(CQdxMMainParameterRow, UnreadablePackedColumnKeepsItsSettingAndMaskByte) {
    CQdxMMainParameter p;
    FillStored(p);
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    // Two kinds of unreadable content: text that is no number here, and a null in the next line.
    SetColumn("m_PVEfficiencyEnable", "abc");
    SetColumn("m_Reserved", QVariant());

    CQdxMMainParameter read;
    // The low byte of mask 0 is stored in the unreadable column, so 0x77 stays. The high byte
    // comes from m_PVEfficiencyCalcType, which can be read, and becomes 0x80: together 0x8077.
    read.setDigInUseMask(0, 0x0077);
    // 300 does not fit into one byte. Finding it again proves that the setting was left alone and
    // not merely reloaded or cut.
    read.setAlarmLinkTheftFibraOttica(300);
    // The load reports the bad column but still takes over the readable ones, so after this error
    // the object holds a mix of stored and earlier values.
    const ProgramError error = ErrorOf([&] { read.LoadDataFromADORS(criterion(archive.GroupId())); });
    EXPECT_TRUE(error.description().contains("m_PVEfficiencyEnable")) << error.description().toStdString();
    EXPECT_EQ(read.PVEfficiencyEnable(), 0);
    EXPECT_EQ(static_cast<quint16>(read.DigInUseMask(0)), 0x8077u) << "only the readable column's byte";
    EXPECT_EQ(read.PVEfficiencyCalcType(), 2);
    EXPECT_EQ(read.AlarmLinkTheftFibraOttica(), 300);
    // The row was saved with 1 here; 0 is what the new object started with.
    EXPECT_EQ(read.AlarmNegativeCurrentString(), 0);
    EXPECT_EQ(read.DigInUseMask(1), 0x1234) << "the rest of the row is read";
}

TEST_F(CQdxMMainParameterRow, MissingRowIsAnErrorNotAnAssertion) {
    CQdxMMainParameter p;
    // Nothing was saved in this test, so the criterion finds no row. The load raises 3021 and also
    // traces the criterion and the table name.
    EXPECT_EQ(ErrorOf([&] { p.LoadDataFromADORS(criterion(archive.GroupId())); }).number(), 3021);
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Record non trovato con il criterio:") +
                                       criterion(archive.GroupId()) + " nella tabella CQdxMMainParameter"));
    // No row was loaded, so the flag keeps its initial 0.
    EXPECT_EQ(p.ErrorStringNotConnected(), 0);
}
