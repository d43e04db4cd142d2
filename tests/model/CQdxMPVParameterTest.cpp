/*
 * Checks that a CQdxMPVParameter keeps its eleven settings intact through the memory image, the
 * archive row, copies between objects and the printed report, while seven facts copied from
 * elsewhere stay out of image and row. Settings and Facts turn an object into lists, so whole
 * states are compared at once, and the Fill helpers supply values that differ from the defaults. A
 * rule that recurs is that of the NOCT default: 250 (25.0 °C) becomes 770 (77.0 °F) when the units
 * turn imperial, but only if that 250 is known to be metric. Tests with the archive run in a
 * fixture that owns an archive and a trace.
 */
#include "model/CQdxMPVParameter.h"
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

// The eleven stored settings, in the order of the archive row.
QList<qint16> Settings(const CQdxMPVParameter& p) {
    // The literal lists in NewObject and NewRowHoldsTheDefaults, and the column list in
    // StoredColumns, follow this same order, so a setting moved or added here has to move there
    // too.
    return {p.PVMaximumPower(),
            p.PVPowerTempCoeff(),
            p.PVNominalWorkCellTemp(),
            p.PVOtherPowerLoss(),
            p.PVPRef(),
            p.PVTotalArea(),
            p.StringControlWindowAlarm(),
            p.DCACEfficiencyAlarmLink(),
            p.SetPoint1(),
            p.SetPoint2(),
            p.Delay()};
}

// The copies of master and group facts, which are never stored.
QList<qint16> Facts(const CQdxMPVParameter& p) {
    return {p.PVUnitaIng(),     p.StringControlFunction(), p.TipoImpianto(),        p.DCACEfficiencyEnable(),
            p.SourceACEnergy(), p.PVEfficiencyEnable(),    p.PVEfficiencyCalcType()};
}

// Each value differs from the others and from the default of its own setting, so two swapped
// fields or one left out show up in a comparison. The negative ones test that the sign survives
// 16-bit storage. NOCT is deliberately not 250, so a later change of units leaves these settings
// as they are.
void FillSettings(CQdxMPVParameter& p) {
    p.setPVMaximumPower(350);
    p.setPVPowerTempCoeff(-150);
    p.setPVNominalWorkCellTemp(-425);
    p.setPVOtherPowerLoss(125);
    p.setPVPRef(1234);
    p.setPVTotalArea(-2);
    p.setStringControlWindowAlarm(250);
    p.setDCACEfficiencyAlarmLink(5);
    p.setSetPoint1(900);
    p.setSetPoint2(850);
    p.setDelay(3600);
}

// Each fact gets a value other than its initial 0. On an object that still has the default NOCT,
// the first call would also turn 250 into 770, so the callers run FillSettings before this.
void FillFacts(CQdxMPVParameter& p) {
    p.setPVUnitaIng(1);
    p.setStringControlFunction(2);
    p.setTipoImpianto(1);
    p.setDCACEfficiencyEnable(1);
    p.setSourceACEnergy(1);
    p.setPVEfficiencyEnable(1);
    p.setPVEfficiencyCalcType(2);
}

// Facts under which every row of the report applies.
void EnableEveryRow(CQdxMPVParameter& p) {
    // Calculation type 2 brings the NOCT row, which type 1 leaves out; the last three facts are
    // the one combination tested for which BOSAlarmSetup is true. The units are left alone, so
    // callers choose them separately.
    p.setPVEfficiencyEnable(1);
    p.setPVEfficiencyCalcType(2);
    p.setStringControlFunction(1);
    p.setDCACEfficiencyEnable(1);
    p.setSourceACEnergy(0);
    p.setTipoImpianto(0);
}

QString Module(const char* part) {
    return QStringLiteral("#SB#PV module parameters (%1)").arg(QLatin1String(part));
}

QString Bos(const QString& part) {
    return QStringLiteral("#SB#BOS efficiency alarm setting ") + part;
}

using namespace ReportText;
const QString WindowLabel = QStringLiteral("#SB#Control string function (String window alarm)");

} // namespace

TEST(CQdxMPVParameter, NewObject) {
    const CQdxMPVParameter p;
    EXPECT_EQ(p.ClassName(), "CQdxMPVParameter");
    EXPECT_EQ(Settings(p), (QList<qint16>{100, 0, 250, 80, 0, 0, 100, 0, 0, 0, 0}));
    EXPECT_EQ(Facts(p), QList<qint16>(7, 0));
    EXPECT_EQ(p.LinkAlarm(), nullptr);
}

TEST(CQdxMPVParameter, AddressGroups) {
    const CQdxMPVParameter p;
    // Each pair is a start address and a length in words. The lengths 5 + 1 + 4 + 1 add up to
    // eleven, one word for each setting.
    ExpectAddressGroups(p, {{86, 5}, {94, 1}, {117, 4}, {128, 1}});
}

TEST(CQdxMPVParameter, MemoryImageOfANewObject) {
    CQdxMPVParameter p;
    // Words are stored low byte first: FA 00 is 250 (NOCT) and 50 00 is 80 (other power loss).
    // Group 1 holds the window alarm and group 3 the maximum power, both 100, which is 64 00.
    ExpectGroupImages(p, {
                             {0, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFA, 0x00, 0x50, 0x00})},
                             {1, Bytes({0x64, 0x00})},
                             {2, QByteArray(8, '\0')},
                             {3, Bytes({0x64, 0x00})},
                         });
}

TEST(CQdxMPVParameter, MemoryImageOfEverySetting) {
    CQdxMPVParameter p;
    FillSettings(p);
    QByteArray ab = MarkedImage();
    // Each group is written from byte 0 of the image, whatever its device address, so one buffer
    // serves for all groups and must be checked before the next call overwrites it. Negative
    // values are in two's complement: -150 is FF6A, stored as 6A FF.
    p.ConvertUserSetupToMemorySetup(0, ab);
    // PRef 1234, TSA -2, coefficient -150, NOCT -425, OPL 125.
    EXPECT_EQ(ab.left(10), Bytes({0xD2, 0x04, 0xFE, 0xFF, 0x6A, 0xFF, 0x57, 0xFE, 0x7D, 0x00}));
    p.ConvertUserSetupToMemorySetup(2, ab);
    EXPECT_EQ(ab.left(8), Bytes({0x05, 0x00, 0x84, 0x03, 0x52, 0x03, 0x10, 0x0E}));
    p.ConvertUserSetupToMemorySetup(3, ab);
    EXPECT_EQ(ab.left(2), Bytes({0x5E, 0x01}));
}

TEST(CQdxMPVParameter, MemoryRoundTripLeavesFactsAndNoctAlone) {
    CQdxMPVParameter source;
    FillSettings(source);
    // 250 is the one NOCT value that a change of units can convert. With the -425 from
    // FillSettings the round trip would pass even if reading did convert.
    source.setPVNominalWorkCellTemp(250);

    CQdxMPVParameter read;
    read.setPVUnitaIng(1); // reading a metric default must not convert it
    read.setPVEfficiencyCalcType(2);
    QByteArray ab = MemoryImage::Make();
    for (qint16 n = 0; n < source.TotalAddressGroup(); ++n) {
        // Write and read have to alternate within the loop, because the next group's words land on
        // the same first bytes of the image.
        source.ConvertUserSetupToMemorySetup(n, ab);
        EXPECT_TRUE(read.ConvertMemorySetupToUserSetup(n, ab));
    }
    EXPECT_EQ(Settings(read), Settings(source));
    EXPECT_EQ(Facts(read), (QList<qint16>{1, 0, 0, 0, 0, 0, 2}));
}

TEST(CQdxMPVParameter, UnknownGroupLeavesImageAndObjectAlone) {
    CQdxMPVParameter p;
    FillSettings(p);
    const QList<qint16> before = Settings(p);
    // -1 and 4 lie just outside the valid groups 0 to 3. An unknown group is no error here: both
    // conversions return true and do nothing.
    for (qint16 n : {-1, 4, 17}) {
        QByteArray ab = MarkedImage();
        EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(n, ab));
        EXPECT_EQ(ab, MarkedImage());
        EXPECT_TRUE(p.ConvertMemorySetupToUserSetup(n, MemoryImage::Make()));
        EXPECT_EQ(Settings(p), before);
    }
}

TEST(CQdxMPVParameter, ShortImageFailsAtTheFirstWordThatDoesNotFit) {
    CQdxMPVParameter p;
    FillSettings(p);
    // Six bytes hold three words, so the fourth word of group 0, NOCT, is the first without room.
    // The conversion does not check the size beforehand; it stops with error 9 in the middle of
    // the group, and what was already transferred stays.
    QByteArray ab(6, '\0');
    EXPECT_EQ(ErrorOf([&] { p.ConvertUserSetupToMemorySetup(0, ab); }).number(), 9);
    EXPECT_EQ(ab, Bytes({0xD2, 0x04, 0xFE, 0xFF, 0x6A, 0xFF})) << "the words before are written";

    CQdxMPVParameter read;
    EXPECT_EQ(ErrorOf([&] { read.ConvertMemorySetupToUserSetup(0, ab); }).number(), 9);
    EXPECT_EQ(read.PVPRef(), 1234);
    EXPECT_EQ(read.PVTotalArea(), -2);
    EXPECT_EQ(read.PVPowerTempCoeff(), -150);
    EXPECT_EQ(read.PVNominalWorkCellTemp(), 250) << "not reached";
}

// The conversion needs a NOCT of exactly 250 under metric units and new units of exactly 1: 25.0 ×
// 9 / 5 + 32 = 77.0, stored as 770. 251 stays, and so does 250 when the units become 2.
TEST(CQdxMPVParameter, ChangeOfUnitsConvertsOnlyTheMetricDefaultNoct) {
    const struct {
        const char* name;
        qint16 noctBefore;
        QList<qint16> units; // set in turn
        qint16 noctAfter;
    } cases[] = {
        {"metric default to imperial", 250, {1}, 770},  {"never back to metric", 250, {1, 0}, 770},
        {"another NOCT stays", 251, {1}, 251},          {"metric to metric", 250, {0}, 250},
        {"a value other than imperial", 250, {2}, 250},
    };
    for (const auto& c : cases) {
        CQdxMPVParameter p;
        p.setPVNominalWorkCellTemp(c.noctBefore);
        for (qint16 u : c.units)
            p.setPVUnitaIng(u);
        EXPECT_EQ(p.PVNominalWorkCellTemp(), c.noctAfter) << c.name;
        EXPECT_EQ(p.PVUnitaIng(), c.units.last()) << c.name;
        EXPECT_EQ(p.PVPowerTempCoeff(), 0) << "no other property follows the units";
    }
}

TEST(CQdxMPVParameter, ImperialNoctOf25IsNotConvertedAgain) {
    CQdxMPVParameter p;
    // This call already turns the default 250 into 770; the next line then replaces it with a 250
    // that belongs to imperial units.
    p.setPVUnitaIng(1);
    p.setPVNominalWorkCellTemp(250); // 25.0 degrees Fahrenheit, typed by the user
    p.setPVUnitaIng(1);              // the facts copied in again
    EXPECT_EQ(p.PVNominalWorkCellTemp(), 250);

    CQdxMPVParameter viaSet, viaGetMetric, viaGetImperial;
    // This target is imperial and has its own NOCT before the copy, while viaGetMetric is a new
    // object. Both must end up with 250, so the units of the target play no part in what GetData
    // delivers.
    viaGetImperial.setPVUnitaIng(1);
    viaGetImperial.setPVNominalWorkCellTemp(300);
    viaSet.SetData(p);
    p.GetData(viaGetMetric);
    p.GetData(viaGetImperial);
    EXPECT_EQ(viaSet.PVNominalWorkCellTemp(), 250) << "SetData takes the values as they stand";
    EXPECT_EQ(viaGetMetric.PVNominalWorkCellTemp(), 250) << "the value travels with its units";
    EXPECT_EQ(viaGetImperial.PVNominalWorkCellTemp(), 250);

    // A value read from the device is in the plant's units already.
    QByteArray image = MemoryImage::Make();
    p.ConvertUserSetupToMemorySetup(0, image);
    CQdxMPVParameter read;
    // The image carries no units, and the reading object is still at 0. The 250 must nevertheless
    // stay when the units turn to 1, so the object has to tell a NOCT that was read from one that
    // was set or constructed, which would become 770.
    read.ConvertMemorySetupToUserSetup(0, image);
    read.setPVUnitaIng(1);
    EXPECT_EQ(read.PVNominalWorkCellTemp(), 250);
}

// Follows one object through 250, 770, 770, 250 and 770. Going back to metric finds 770, which is
// not the default, so nothing happens; entering 250 while the units are 0 makes it a metric
// default again, which the next switch converts.
TEST(CQdxMPVParameter, MetricDefaultConvertsOnceWhenThePlantTurnsImperial) {
    CQdxMPVParameter p;
    p.setPVUnitaIng(1);
    EXPECT_EQ(p.PVNominalWorkCellTemp(), 770);
    p.setPVUnitaIng(0);
    EXPECT_EQ(p.PVNominalWorkCellTemp(), 770) << "nothing converts back";
    p.setPVNominalWorkCellTemp(250);
    p.setPVUnitaIng(1);
    EXPECT_EQ(p.PVNominalWorkCellTemp(), 770) << "a metric 25.0 entered later is still the metric default";
}

TEST(CQdxMPVParameter, GetDataAndSetDataCopyEverythingAndShareTheLinkTable) {
    CLinkAlarm table;
    CQdxMPVParameter source;
    FillSettings(source);
    FillFacts(source);
    source.setLinkAlarm(&table);
    // The lambda takes settings and facts together as one pair, so the helper can compare complete
    // objects. The link table is only pointed to by the objects and is declared first so that it
    // outlives the source.
    ExpectCopiesShareTheLinkTable(source,
                                  [](const CQdxMPVParameter& p) { return std::pair(Settings(p), Facts(p)); });
}

TEST(CQdxMPVParameter, NoCopyBetweenDifferentClassNames) {
    CLinkAlarm table;
    CQdxMPVParameter source, other;
    FillSettings(source);
    FillFacts(source);
    source.setLinkAlarm(&table);
    // Both objects have the same C++ type; only the name string differs. GetData and SetData
    // compare that name at run time and, on a mismatch, leave the target as it was without raising
    // an error.
    other.setClassName("CQdxMMainParameter");
    source.GetData(other);
    other.SetData(source);
    const CQdxMPVParameter fresh;
    EXPECT_EQ(Settings(other), Settings(fresh));
    EXPECT_EQ(Facts(other), Facts(fresh));
    EXPECT_EQ(other.LinkAlarm(), nullptr);
    EXPECT_EQ(other.ClassName(), "CQdxMMainParameter");
}

// The alarm needs all three conditions: efficiency enabled (1), source 0 and plant type 0. Each
// case after the first changes one of them and must give false.
TEST(CQdxMPVParameter, BOSAlarmSetup) {
    const struct {
        qint16 enable, source, plant;
        bool expected;
    } cases[] = {
        {1, 0, 0, true},
        {1, 1, 0, false},
        {1, 0, 1, false},
        {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        CQdxMPVParameter p;
        p.setDCACEfficiencyEnable(c.enable);
        p.setSourceACEnergy(c.source);
        p.setTipoImpianto(c.plant);
        EXPECT_EQ(p.BOSAlarmSetup(), c.expected) << c.enable << c.source << c.plant;
    }
}

TEST(CQdxMPVParameter, ReportOfANewObjectInMetricAndImperialUnits) {
    CLinkAlarm table;
    CQdxMPVParameter p;
    p.setLinkAlarm(&table);
    EXPECT_TRUE(Report(p).isEmpty()) << "no part applies under zero facts";

    EnableEveryRow(p);
    // Stored values are scaled for printing: 250 gives 25.0, 80 gives 8.0 and a window of 100
    // gives 10 %, while the power is printed as it stands. With the alarm link at 0 the output row
    // reads "No alarm" and the rows for set points and delay are left out.
    const Rows metric{{Module("Maximum Power (Pmax)"), "100 W"},
                      {Module("Power temperature coefficent (Pmax)"), "0.000 %/°C"},
                      {Module("Nominal work cell temperature (NOCT)"), "25.0 °C"},
                      {Module("Other power loss (OPL)"), "8.0 %"},
                      {WindowLabel, "10 %"},
                      {Bos(Output), "No alarm"}};
    EXPECT_EQ(Report(p), metric);

    // The switch has two effects here: both temperature rows change their unit text, and the
    // untouched default NOCT goes from 250 to 770, printed as 77.0. The coefficient keeps its
    // number.
    p.setPVUnitaIng(1);
    Rows imperial = metric;
    imperial[1][1] = "0.000 %/°F";
    imperial[2][1] = "77.0 °F";
    EXPECT_EQ(Report(p), imperial);
}

TEST(CQdxMPVParameter, ReportOfEverySetting) {
    CLinkAlarm table;
    CQdxMPVParameter p;
    p.setLinkAlarm(&table);
    FillSettings(p);
    EnableEveryRow(p);
    p.setPVUnitaIng(1);
    // A link other than 0 adds the rows for both set points and the delay. The coefficient has
    // three decimals (-150 gives -0.150), the other scaled values one. NOCT is -425, not the
    // default, so the imperial units change only its label.
    const Rows expected{{Module("Maximum Power (Pmax)"), "350 W"},
                        {Module("Power temperature coefficent (Pmax)"), "-0.150 %/°F"},
                        {Module("Nominal work cell temperature (NOCT)"), "-42.5 °F"},
                        {Module("Other power loss (OPL)"), "12.5 %"},
                        {WindowLabel, "25 %"},
                        {Bos(Output), "Position 2, ch. 2"},
                        {Bos(SetPointA), "90.0 %"},
                        {Bos(SetPointB), "85.0 %"},
                        {Bos(OnDelay), "3600 s."}};
    EXPECT_EQ(Report(p), expected);
}

TEST(CQdxMPVParameter, ReportRowsFollowTheFacts) {
    CLinkAlarm table;
    const struct {
        const char* name;
        qint16 calcType, stringControl, plant;
        QStringList labels;
    } cases[] = {
        {"by cell temperature: no NOCT row",
         1,
         1,
         0,
         {Module("Maximum Power (Pmax)"), Module("Power temperature coefficent (Pmax)"),
          Module("Other power loss (OPL)"), WindowLabel, Bos(Output)}},
        {"by string comparison: no module rows", 0, 1, 0, {WindowLabel, Bos(Output)}},
        {"no string control, complex plant", 0, 0, 1, {}},
    };
    for (const auto& c : cases) {
        CQdxMPVParameter p;
        p.setLinkAlarm(&table);
        // All rows are switched on first and then single facts are taken back, so a missing label
        // can be traced to the facts in the case. The alarm link is 0 in a new object, so the BOS
        // part is never more than its output row.
        EnableEveryRow(p);
        p.setPVEfficiencyCalcType(c.calcType);
        p.setStringControlFunction(c.stringControl);
        p.setTipoImpianto(c.plant);
        EXPECT_EQ(Labels(Report(p)), c.labels) << c.name;
    }
}

// Values are tenths of a percent, cut and not rounded: 105 prints as 10 and 99 as 9, where
// rounding would print 10 for the latter. String control is 2 here and 1 elsewhere; both bring the
// row.
TEST(CQdxMPVParameter, WindowAlarmPrintsWholePercentDroppingTheRest) {
    CLinkAlarm table;
    for (const auto& [value, text] : {std::pair{100, "10 %"}, {105, "10 %"}, {99, "9 %"}, {1000, "100 %"}}) {
        CQdxMPVParameter p;
        p.setLinkAlarm(&table);
        p.setStringControlFunction(2);
        p.setStringControlWindowAlarm(static_cast<qint16>(value));
        EXPECT_EQ(Report(p), (Rows{{WindowLabel, text}})) << value;
    }
}

TEST(CQdxMPVParameter, ReportWithoutLinkTableStopsAtTheAlarmRow) {
    CQdxMPVParameter p;
    EnableEveryRow(p);
    MemoryRecordSet rs;
    OpenReport(rs);
    // The link table is needed as soon as the alarm row applies, even though the link is 0 and
    // would print "No alarm". Error 91 leaves the report partly filled, with four module rows and
    // the window row.
    EXPECT_EQ(ErrorOf([&] { p.SetReport(rs); }).number(), 91);
    EXPECT_EQ(ReportOf(rs).size(), 5) << "the module and window rows come first";

    p.setDCACEfficiencyEnable(0);
    EXPECT_EQ(Report(p).size(), 5) << "no alarm row, no link table needed";
}

// A link of 0 is counted like any other code, so an object without an alarm answers 1 for code 0.
// Error links are not kept here, hence 0 for each code tried.
TEST(CQdxMPVParameter, LinkCounts) {
    CQdxMPVParameter p;
    p.setDCACEfficiencyAlarmLink(5);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(5), 1);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(4), 0);
    p.setDCACEfficiencyAlarmLink(0);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(5), 0);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(0), 1);
    for (qint32 code : {0, 1, 5})
        EXPECT_EQ(p.GetCountErrorLinkToCode(code), 0);
}

class CQdxMPVParameterRow : public ::testing::Test {
protected:
    // Reads the row column by column without using LoadDataFromADORS, so a mistake made equally in
    // saving and loading cannot cancel itself out.
    QList<qint16> StoredColumns() {
        QList<qint16> values;
        for (const char* column :
             {"m_PVMaximumPower", "m_PVPowerTempCoeff", "m_PVNominalWorkCellTemp", "m_PVOtherPowerLoss",
              "m_PVPRef", "m_PVTotalArea", "m_StringControlWindowAlarm", "m_DCACEfficiencyAlarmLink",
              "m_SetPoint1", "m_SetPoint2", "m_Delay"})
            values << static_cast<qint16>(
                Column(archive, "CQdxMPVParameter", column, archive.GroupId()).toInt());
        return values;
    }

    TestArchive archive;
    TestTrace trace{"pv.DBG"};
};

TEST_F(CQdxMPVParameterRow, NewRowHoldsTheDefaults) {
    CQdxMPVParameter p;
    // A bare group number adds a new row for the group, while a criterion, as used in the round
    // trip below, writes over the row that exists.
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    EXPECT_EQ(StoredColumns(), (QList<qint16>{100, 0, 250, 80, 0, 0, 100, 0, 0, 0, 0}));
    const QStringList lines = trace.lines();
    EXPECT_TRUE(lines.contains("Apertura tabella:CQdxMPVParameter"));
    EXPECT_TRUE(lines.contains("SaveVariable m_PVNominalWorkCellTemp=250"));
}

TEST_F(CQdxMPVParameterRow, RoundTripLeavesFactsAndLinkTableAlone) {
    CQdxMPVParameter p;
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    FillSettings(p);
    p.setPVNominalWorkCellTemp(250);
    p.SaveDataInADORS(criterion(archive.GroupId())); // overwrites the group's row
    EXPECT_EQ(StoredColumns(), Settings(p));

    CLinkAlarm table;
    CQdxMPVParameter read;
    // Units, plant type and link table are set before loading because none of them has a column:
    // they must come through untouched, and the imperial units must not make the load convert the
    // stored 250.
    read.setPVUnitaIng(1);
    read.setTipoImpianto(1);
    read.setLinkAlarm(&table);
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Settings(read), Settings(p)) << "NOCT 250 read under imperial units stays 250";
    EXPECT_EQ(Facts(read), (QList<qint16>{1, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(read.LinkAlarm(), &table);

    // Loaded first, the plant's units copied in afterwards: still not converted.
    CQdxMPVParameter loadedFirst;
    loadedFirst.LoadDataFromADORS(criterion(archive.GroupId()));
    loadedFirst.setPVUnitaIng(1);
    EXPECT_EQ(loadedFirst.PVNominalWorkCellTemp(), 250);
}

// Both groups store the same 250, once as the metric default and once typed in °F, and the row
// does not say which. DeclarePVUnitaIng after the load supplies the units the value was stored
// under, and only then can a later switch treat the two differently.
TEST_F(CQdxMPVParameterRow, DeclaredUnitsAfterALoadTellTheDefaultFromATypedNoct) {
    CQdxMPVParameter metric;
    metric.SaveDataInADORS(QVariant(archive.GroupId())); // the metric default 250
    const qint32 typedGroup = archive.AddGroup("G2");
    CQdxMPVParameter typed;
    // The units come first: this converts the default to 770, and the typed 250 then counts as
    // imperial. In the reverse order the 250 would be taken as metric and saved as 770.
    typed.setPVUnitaIng(1);
    typed.setPVNominalWorkCellTemp(250); // 25.0 degrees Fahrenheit, typed
    typed.SaveDataInADORS(QVariant(typedGroup));

    const struct {
        const char* name;
        qint32 group;
        qint16 declared;
        qint16 noct;
    } cases[] = {
        {"metric default, switched to imperial", archive.GroupId(), 0, 770},
        {"typed in imperial, reloaded as imperial", typedGroup, 1, 250},
    };
    for (const auto& c : cases) {
        CQdxMPVParameter loaded;
        loaded.LoadDataFromADORS(criterion(c.group));
        loaded.DeclarePVUnitaIng(c.declared);
        EXPECT_EQ(loaded.PVUnitaIng(), c.declared) << c.name;
        EXPECT_EQ(loaded.PVNominalWorkCellTemp(), 250) << c.name << ": a declaration converts nothing";
        CQdxMPVParameter page;
        // The copy is made after the declaration and before the switch, so it has to carry the
        // declared units along. Declared 0, both objects then go from 250 to 770 on their own;
        // declared 1, both keep 250.
        loaded.GetData(page); // the page's copy, as the configuration set makes it
        page.setPVUnitaIng(1);
        loaded.setPVUnitaIng(1);
        EXPECT_EQ(loaded.PVNominalWorkCellTemp(), c.noct) << c.name;
        EXPECT_EQ(page.PVNominalWorkCellTemp(), c.noct) << c.name;
    }

    // Not declared: a copy does not take the object's units, still 0, for a
    // declaration, and nothing read converts.
    CQdxMPVParameter undeclared;
    undeclared.LoadDataFromADORS(criterion(typedGroup));
    CQdxMPVParameter page;
    undeclared.GetData(page);
    page.setPVUnitaIng(1);
    EXPECT_EQ(page.PVNominalWorkCellTemp(), 250);

    // A NOCT read from the device and declared imperial stays.
    QByteArray image = MemoryImage::Make();
    metric.ConvertUserSetupToMemorySetup(0, image);
    CQdxMPVParameter read;
    read.ConvertMemorySetupToUserSetup(0, image);
    read.DeclarePVUnitaIng(1);
    read.setPVUnitaIng(1);
    EXPECT_EQ(read.PVNominalWorkCellTemp(), 250);

    // The default from construction converts whatever the declaration says.
    CQdxMPVParameter fresh;
    fresh.DeclarePVUnitaIng(1);
    EXPECT_EQ(fresh.PVNominalWorkCellTemp(), 250);
    // The units are already 1 at this point, yet 250 still becomes 770. Comparing old and new
    // units is therefore not enough; what counts is the units that belong to the NOCT value
    // itself.
    fresh.setPVUnitaIng(1);
    EXPECT_EQ(fresh.PVNominalWorkCellTemp(), 770);
}

TEST_F(CQdxMPVParameterRow, MissingRowIsAnError) {
    CQdxMPVParameter p;
    // A missing row raises error 3021 and is also traced, and the object keeps its defaults.
    // CQdxMSMSModem behaves differently: there the load raises nothing and resets the object.
    EXPECT_EQ(ErrorOf([&] { p.LoadDataFromADORS(criterion(archive.GroupId())); }).number(), 3021);
    EXPECT_TRUE(trace.lines().contains(RowNotFound(archive.GroupId(), "CQdxMPVParameter")));
    EXPECT_EQ(Settings(p), Settings(CQdxMPVParameter()));
}
