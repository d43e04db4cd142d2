/*
 * Exercises CQdxSParameter, the settings object of one module, through its routes in and out:
 * setters, the 26-word device block, the archive row, the printed report and copies between
 * objects. The helpers split an object's state in two, Stored() for what the block and row carry
 * and Facts for what they leave alone, so a round trip compares the first list and then checks
 * that the second is untouched. Fill() supplies distinct values, which makes a swapped field show
 * up. Much of the rest pins the panel units, where the same 1500 x 1000 may be millimetres to
 * convert or inches to keep, depending on the order of load, declaration, copy and units setter.
 */
#include "model/CQdxSParameter.h"
#include "common/CTraceCode.h"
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

// The settings kept in the device block and the archive row.
QList<qint32> Stored(const CQdxSParameter& p) {
    // Tests index into this list, so its order matters: 0 to 3 are the panel values, slot i starts
    // at 4 + 4 * i with link, set-point 1, set-point 2 and delay, and the module-error links are
    // 24 to 27. SetPoint1(0) is therefore index 5 and SetPoint2(0) index 6.
    QList<qint32> values{p.PVHeightPanel(), p.PVWidthPanel(), p.PVTotalPanel(), p.PVTotalPanelArea()};
    for (qint16 i = 0; i < CQdxSParameter::SlotCount; ++i)
        values << p.AlarmLink(i) << p.SetPoint1(i) << p.SetPoint2(i) << p.Delay(i);
    for (qint16 e = 0; e < CQdxSParameter::ModuleErrorCount; ++e)
        values << p.AlarmLinkModuleError(e);
    // The module type is not in the list; tests that depend on it check ModuleType() separately.
    return values;
}

// What the configuration set gives the object; never stored.
struct Facts {
    qint16 position;
    qint16 units;
    qint16 efficiency;
    qint16 stringControl;
    bool first;
    qint16 copyToAll;
    // Not owned. Equality compares the address, so two objects match only when they share one
    // table.
    CLinkAlarm* links;
    bool operator==(const Facts&) const = default;
};

Facts FactsOf(const CQdxSParameter& p) {
    // Aggregate initialisation goes by position, so this order must follow the member order of
    // Facts; most members are qint16 and a swap would compile.
    return {p.ModuloPos(), p.PVUnitaIng(),        p.PVEfficiencyEnable(), p.StringControlFunction(),
            p.FirstQdxS(), p.CopyToAllNextQdxS(), p.LinkAlarm()};
}

void SetFacts(CQdxSParameter& p, const Facts& f) {
    p.setModuloPos(f.position);
    // This setter has a side effect: with units 1 it converts a height or width that is still at
    // its metric default. Calling SetFacts on a new object therefore also changes Stored().
    p.setPVUnitaIng(f.units);
    p.setPVEfficiencyEnable(f.efficiency);
    p.setStringControlFunction(f.stringControl);
    p.setFirstQdxS(f.first);
    p.setCopyToAllNextQdxS(f.copyToAll);
    p.setLinkAlarm(f.links);
}

// A type-5 module with a distinct value in every stored setting; the area is
// 15000000 (E1C0h, 00E4h), whose low word reads negative as a signed column.
void Fill(CQdxSParameter& p) {
    p.setModuleType(CQdxSParameter::TypeQdxSC);
    p.setPVHeightPanel(1650);
    p.setPVWidthPanel(990);
    p.setPVTotalPanel(12);
    p.setPVTotalPanelArea(15000000);
    const qint16 links[] = {3, 4, 0, 7, 31};
    const qint32 setPointsA[] = {11, 950, 1234, -1500, 9999};
    // 32767 and the negative -1500 above take the set-points to the edge of a signed word and
    // below zero.
    const qint16 setPointsB[] = {12, 100, 2000, 1500, 32767};
    const qint16 delays[] = {5, 60, 120, 0, 300};
    for (qint16 i = 0; i < CQdxSParameter::SlotCount; ++i) {
        p.setAlarmLink(i, links[i]);
        p.setSetPoint1(i, setPointsA[i]);
        p.setSetPoint2(i, setPointsB[i]);
        p.setDelay(i, delays[i]);
    }
    // 255 is the largest link that fits one byte and 300 is one that does not, so both outcomes of
    // the byte packing are covered.
    const qint16 errors[] = {300, 2, 255, 9};
    for (qint16 e = 0; e < CQdxSParameter::ModuleErrorCount; ++e)
        p.setAlarmLinkModuleError(e, errors[e]);
}

// Stored(p) of a filled object once its module-error links kept only their low byte.
QList<qint32> FilledAfterByteLinks(const CQdxSParameter& p) {
    QList<qint32> values = Stored(p);
    // The fourth value from the end is module-error link 0, the only one of the four above 255.
    values[values.size() - 4] = 44; // 300 = 012Ch
    return values;
}

CQdxSParameter AtPosition(qint16 position) {
    CQdxSParameter p;
    // Setting the position also renames the object: position 3 gives CQdxModulo03_QdxS, and the
    // start address of the block follows from it too.
    p.setModuloPos(position);
    return p;
}

// Words come back signed, so the low word E1C0h of the area appears in the expected lists as 57792
// - 65536 = -7744.
QList<qint16> Words(const QByteArray& ab, int count) {
    QList<qint16> words;
    for (int k = 0; k < count; ++k)
        words << MemoryImage::Word(ab, k);
    return words;
}

using namespace ReportText;

// gtest builds a new fixture for each test, so each test has its own trace object.
class QdxSTraceTest : public ::testing::Test {
protected:
    TestTrace trace{"qdxs.DBG"};
};

class QdxSRowTest : public ::testing::Test {
protected:
    TestArchive archive;
    TestTrace trace{"qdxs.DBG"};

    // The member hides the free function of the same name, so the leading :: is needed; without it
    // the call would look only at this member and not compile.
    QList<QVariant> BaseRow(const QString& table) { return ::BaseRow(archive, table, archive.GroupId()); }
};

} // namespace

TEST(CQdxSParameter, NewObjectAndItsMemoryImage) {
    CQdxSParameter p;
    EXPECT_EQ(p.ClassName(), "CQdxSParameter");
    EXPECT_EQ(p.ModuleType(), 2);
    QList<qint32> defaults{1500, 1000, 10, 1};
    // Five slots of four values and four module-error links, all zero.
    defaults << QList<qint32>(4 * 5 + 4, 0);
    EXPECT_EQ(Stored(p), defaults);
    EXPECT_EQ(FactsOf(p), (Facts{0, 0, 0, 0, false, 0, nullptr}));

    // The AAh filling tells a byte the call wrote as zero from one it never touched.
    QByteArray ab(MemoryImage::Size, '\xAA');
    EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(0, ab));
    // The lengths are passed explicitly because the data holds zero bytes, at which a plain C
    // string would end.
    QByteArray expected("\x02\x00", 2);
    expected += QByteArray(36, '\0');
    // Words 19 to 25, low byte first: width 1000 (03E8h), height 1500 (05DCh), 10 panels, area 1
    // in two words, and two words of module-error links. With the type word and 18 zero words
    // before them that makes 26 words, or 52 bytes.
    expected += QByteArray("\xE8\x03\xDC\x05\x0A\x00\x01\x00\x00\x00\x00\x00\x00\x00", 14);
    EXPECT_EQ(ab.left(52).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(MemoryImage::Byte(ab, 52), 0xAA) << "only the block's 26 words are written";
}

TEST(CQdxSParameter, PositionNamesTheObjectAndPlacesItsBlock) {
    const struct {
        qint16 position;
        const char* name;
        qint16 start;
    } cases[] = {
        {1, "CQdxModulo01_QdxS", 256}, {3, "CQdxModulo03_QdxS", 320}, {15, "CQdxModulo15_QdxS", 704}};
    for (const auto& c : cases) {
        const CQdxSParameter p = AtPosition(c.position);
        EXPECT_EQ(p.ClassName(), c.name);
        EXPECT_EQ(p.TotalAddressGroup(), 1);
        // The cases fit 224 + 32 * position: 3 gives 224 + 96 = 320 and 15 gives 224 + 480 = 704.
        // Blocks are 32 words apart and 26 long, so neighbours do not overlap.
        EXPECT_EQ(p.StartAddressGroup(0), c.start);
        EXPECT_EQ(p.TotalWordGroup(0), 26);
    }
}

TEST(CQdxSParameter, IndexAndOverflowErrorsChangeNothing) {
    CQdxSParameter p;
    Fill(p);
    const QList<qint32> before = Stored(p);
    ExpectSlotIndexErrors(p, CQdxSParameter::SlotCount, CQdxSParameter::ModuleErrorCount, 2);
    EXPECT_EQ(Stored(p), before);

    // Both ends of the signed 16-bit range are still accepted; the limits that
    // GetSetPointParameter reports are not enforced by the setter.
    p.setSetPoint1(2, -32768);
    EXPECT_EQ(p.SetPoint1(2), -32768);
    p.setSetPoint1(2, 32767);
    EXPECT_EQ(p.SetPoint1(2), 32767);
}

TEST(CQdxSParameter, SetPointParameters) {
    // The maximum is in raw units, before the factor m: 1000 at 0.1 is 100.0 %. Only the current
    // slot is listed with both types, as its maximum goes from 2000 (20.00 A) for type 2 to 3000
    // (30.00 A) for type 5.
    const struct {
        qint16 slot;
        qint16 type;
        float m;
        const char* df;
        const char* ui;
        qint16 massimo;
    } cases[] = {{0, 2, 1.0f, "###0", "", 9999},     {1, 2, 0.1f, "##0.0", "%", 1000},
                 {2, 2, 0.01f, "#0.00", "kW", 9999}, {3, 2, 0.01f, "#0.00", "A", 2000},
                 {3, 5, 0.01f, "#0.00", "A", 3000},  {4, 5, 0.1f, "##0.0", "V", 9999}};
    for (const auto& c : cases) {
        CQdxSParameter p;
        p.setModuleType(c.type);
        // The outputs start at values no case expects, so one that the call leaves unset fails the
        // test.
        float m = -1;
        QString df = "x", ui = "x";
        qint16 minimo = -1, massimo = -1;
        p.GetSetPointParameter(c.slot, m, df, ui, minimo, massimo);
        EXPECT_FLOAT_EQ(m, c.m) << c.slot;
        EXPECT_EQ(df, c.df) << c.slot;
        EXPECT_EQ(ui, c.ui) << c.slot;
        EXPECT_EQ(minimo, 0) << c.slot;
        EXPECT_EQ(massimo, c.massimo) << c.slot << " type " << c.type;
    }
    CQdxSParameter p;
    ExpectNoSetPointParameterOutside(p, CQdxSParameter::SlotCount);
}

TEST(CQdxSParameter, ImperialUnitsConvertOnlyMetricDefaultsAndOnlyOnce) {
    CQdxSParameter p;
    p.setPVUnitaIng(1);
    // Sizes go from millimetres to tenths of an inch, rounded: 1500 / 2.54 = 590.55 gives 591 and
    // 1000 / 2.54 = 393.7 gives 394. The panel count and the stored area are not touched, so the
    // area has to be calculated again afterwards.
    EXPECT_EQ(p.PVHeightPanel(), 591);
    EXPECT_EQ(p.PVWidthPanel(), 394);
    EXPECT_EQ(p.PVTotalPanel(), 10);
    EXPECT_EQ(p.PVTotalPanelArea(), 1);
    p.setPVUnitaIng(0);
    EXPECT_EQ(p.PVHeightPanel(), 591) << "nothing converts back";
    EXPECT_EQ(p.PVWidthPanel(), 394);

    // A 150.0 x 100.0 inch panel entered in imperial units stays as it is
    // however often the units are set to imperial again.
    CQdxSParameter imperial;
    // The units come first here: the defaults are converted at this call, and the sizes set after
    // it count as inches although they equal the metric defaults.
    imperial.setPVUnitaIng(1);
    imperial.setPVHeightPanel(1500);
    imperial.setPVWidthPanel(1000);
    imperial.setPVUnitaIng(1);
    EXPECT_EQ(imperial.PVHeightPanel(), 1500);
    EXPECT_EQ(imperial.PVWidthPanel(), 1000);
    // ... and in the receiver of a copy.
    CQdxSParameter copy;
    // The receiver starts with metric defaults and units 0. Taking over units 1 must not convert
    // the sizes that arrive with it.
    imperial.GetData(copy);
    EXPECT_EQ(copy.PVUnitaIng(), 1);
    EXPECT_EQ(copy.PVHeightPanel(), 1500);
    EXPECT_EQ(copy.PVWidthPanel(), 1000);

    // Millimetres entered under metric units: only a size at its default converts.
    CQdxSParameter metric;
    metric.setPVHeightPanel(1500);
    metric.setPVWidthPanel(800);
    metric.setPVUnitaIng(1);
    EXPECT_EQ(metric.PVHeightPanel(), 591);
    EXPECT_EQ(metric.PVWidthPanel(), 800);

    // Sizes read from the device are in the plant's units.
    CQdxSParameter fromDevice;
    QByteArray ab = MemoryImage::Make();
    imperial.ConvertUserSetupToMemorySetup(0, ab);
    fromDevice.ConvertMemorySetupToUserSetup(0, ab);
    // The object still has units 0 from construction, so this is a real change from metric to
    // imperial, yet the 1500 x 1000 read from the block must not be taken for defaults.
    fromDevice.setPVUnitaIng(1);
    EXPECT_EQ(fromDevice.PVHeightPanel(), 1500);
    EXPECT_EQ(fromDevice.PVWidthPanel(), 1000);
}

TEST(CQdxSParameter, PanelArea) {
    CQdxSParameter p;
    // 1500 * 1000 * 10 = 15000000. The area is calculated only on this call; until then it keeps
    // its default of 1.
    p.CalculateTotalPanelArea();
    EXPECT_EQ(p.PVTotalPanelArea(), 15000000);
    EXPECT_FLOAT_EQ(p.GetPVTotalPanelArea_m2_Feet2(), 150.0f);
    QByteArray ab = MemoryImage::Make();
    p.ConvertUserSetupToMemorySetup(0, ab);
    EXPECT_EQ(ab.mid(44, 4).toHex(' '), "c0 e1 e4 00") << "words 22 and 23: E1C0h, 00E4h";

    p.setPVUnitaIng(1);
    p.CalculateTotalPanelArea();
    // The converted sizes are used: 591 * 394 * 10 = 2328540 square tenths of an inch. Divided by
    // 14400, the square of 120 tenths per foot, that is 161.704 square feet.
    EXPECT_EQ(p.PVTotalPanelArea(), 2328540);
    EXPECT_NEAR(p.GetPVTotalPanelArea_m2_Feet2(), 161.704, 0.001);

    // 3000 * 3000 * 300 is 2700000000, beyond the 32-bit limit of 2147483647, and the negative
    // width passes the lower limit in the same way. Error 6 is raised before the area is assigned,
    // so the earlier result stays.
    for (qint16 width : {3000, -3000}) {
        p.setPVWidthPanel(width);
        p.setPVHeightPanel(3000);
        p.setPVTotalPanel(300);
        EXPECT_EQ(ErrorOf([&] { p.CalculateTotalPanelArea(); }).number(), 6);
        EXPECT_EQ(p.PVTotalPanelArea(), 2328540);
    }
}

TEST_F(QdxSTraceTest, ReferenceIrradiance) {
    // In the first case one panel has 1.5 m², so 100 / 1.5 = 66.7 rounds to 67. The area is set
    // directly, and the panel count is the default 10.
    const struct {
        qint16 units;
        qint32 area;
        qint16 pmax;
        qint16 pref;
        const char* traced;
    } cases[] = {{0, 15000000, 100, 67, "UI=Metri; PMax=100 SingleArea=1.5"},
                 {1, 2328540, 100, 62, "UI=Feet; PMax=100 SingleArea=16.1704"},
                 // 66.5 and 67.5 W/m²: a half goes to the even neighbour.
                 {0, 20000000, 133, 66, "UI=Metri; PMax=133 SingleArea=2"},
                 {0, 20000000, 135, 68, "UI=Metri; PMax=135 SingleArea=2"}};
    for (const auto& c : cases) {
        CQdxSParameter p;
        p.setPVUnitaIng(c.units);
        p.setPVTotalPanelArea(c.area);
        EXPECT_EQ(p.GetPVPRef(c.pmax), c.pref) << c.traced;
        // Lines accumulate over the loop, so the last one belongs to the call just made; only its
        // beginning is compared.
        EXPECT_TRUE(trace.lines().last().startsWith(c.traced)) << trace.lines().last().toStdString();
    }
}

TEST_F(QdxSTraceTest, ReferenceIrradianceWithoutPanelsOrAreaOrOutOfRange) {
    // A panel count of zero or less, or a zero area, gives 0 and a trace line instead of a
    // division. In the last two cases an area of 10 over 10 panels is 0.000001 m² each, so the
    // quotient is far outside 16 bits and the nearer limit is returned.
    const struct {
        qint16 panels;
        qint32 area;
        qint16 pmax;
        qint16 pref;
        const char* traced;
    } cases[] = {{0, 15000000, 100, 0, "PVTotalPanel=0 PVTotalPanelArea=15000000, PRef non calcolabile"},
                 {-2, 15000000, 100, 0, "PVTotalPanel=-2 PVTotalPanelArea=15000000, PRef non calcolabile"},
                 {10, 0, 100, 0, "PVTotalPanel=10 PVTotalPanelArea=0, PRef non calcolabile"},
                 {10, 10, 32767, 32767, "fuori limite, restituito 32767"},
                 {10, 10, -32768, -32768, "fuori limite, restituito -32768"}};
    for (const auto& c : cases) {
        // The position is set because the trace line carries the object's name, here with 04.
        CQdxSParameter p = AtPosition(4);
        p.setPVTotalPanel(c.panels);
        p.setPVTotalPanelArea(c.area);
        EXPECT_EQ(p.GetPVPRef(c.pmax), c.pref) << c.traced;
        const QString last = trace.lines().last();
        EXPECT_TRUE(last.startsWith("GetPVPRef nella classe CQdxModulo04_QdxS: ")) << last.toStdString();
        EXPECT_TRUE(last.contains(c.traced)) << last.toStdString();
    }
}

TEST(CQdxSParameter, MemoryImageRoundTrip) {
    CQdxSParameter source = AtPosition(3);
    Fill(source);
    QByteArray ab(MemoryImage::Size, '\xAA');
    // The group argument is 7 here, 2 on the way back and 0 in other tests; the block is laid out
    // from the start of the array each time.
    EXPECT_TRUE(source.ConvertUserSetupToMemorySetup(7, ab));
    // Type; voltage, current, power, efficiency slots; string control; panels;
    // area; module-error links as bytes (300 keeps 2Ch).
    const QList<qint16> expected{5, 31,  9999, 32767, 300, 7, -1500, 1500, 0,  0,     1234, 2000,   120,
                                 4, 950, 100,  60,    3,   5, 990,   1650, 12, -7744, 228,  0x022C, 0x09FF};
    // The slots run downwards here, from 4 to 1, and width comes before height, while the archive
    // row has both the other way round. String control takes only two words, link 3 and delay 5.
    // In the last two words the odd-numbered link is the high byte: links 2 and 44 make 022Ch, 9
    // and 255 make 09FFh.
    EXPECT_EQ(Words(ab, 26), expected);
    EXPECT_EQ(MemoryImage::Byte(ab, 52), 0xAA);

    CLinkAlarm table;
    CQdxSParameter target;
    const Facts facts{7, 1, 1, 2, true, 1, &table};
    SetFacts(target, facts);
    // Values that differ from both the default and the source, to show that reading leaves these
    // two fields as they were rather than clearing them.
    target.setSetPoint1(0, 77);
    target.setSetPoint2(0, -3);
    EXPECT_TRUE(target.ConvertMemorySetupToUserSetup(2, ab));
    EXPECT_EQ(target.ModuleType(), 5) << "the type is taken from word 0 unchecked";
    QList<qint32> read = FilledAfterByteLinks(source);
    read[5] = 77; // SetPoint1(0): the device keeps no set-points for string control
    read[6] = -3;
    EXPECT_EQ(Stored(target), read);
    EXPECT_EQ(FactsOf(target), facts);
}

TEST(CQdxSParameter, ShortImageRaisesBeforeAnythingChanges) {
    CQdxSParameter p;
    Fill(p);
    const QList<qint32> before = Stored(p);
    // One byte short of the 52 that the block needs. Both directions must check the length first,
    // or the array or the object would be left half changed.
    QByteArray shortImage(51, '\x11');
    EXPECT_EQ(ErrorOf([&] { p.ConvertUserSetupToMemorySetup(0, shortImage); }).number(), 9);
    EXPECT_EQ(shortImage, QByteArray(51, '\x11'));
    EXPECT_EQ(ErrorOf([&] { p.ConvertMemorySetupToUserSetup(0, shortImage); }).number(), 9);
    EXPECT_EQ(Stored(p), before);
    EXPECT_EQ(p.ModuleType(), 5);
}

TEST(CQdxSParameter, LinkCountsIncludeSwitchedOffSlots) {
    CQdxSParameter p; // string control and efficiency both off
    // Code 4 sits in slots 0, 1 and 3 and in module-error links 0, 2 and 3, so both counts are 3.
    // Code 0 is counted like any other, which here gives the one unlinked entry of each kind.
    const qint16 links[] = {4, 4, 0, 4, 9};
    for (qint16 i = 0; i < 5; ++i)
        p.setAlarmLink(i, links[i]);
    const qint16 errors[] = {4, 0, 4, 4};
    for (qint16 e = 0; e < 4; ++e)
        p.setAlarmLinkModuleError(e, errors[e]);
    const struct {
        qint32 code;
        qint16 alarms;
        qint16 moduleErrors;
    } cases[] = {{4, 3, 3}, {0, 1, 1}, {9, 1, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(p.GetCountAlarmLinkToCode(c.code), c.alarms) << c.code;
        EXPECT_EQ(p.GetCountErrorLinkToCode(c.code), c.moduleErrors) << c.code;
    }
}

TEST(CQdxSParameter, GetDataAndSetDataAcrossPositions) {
    CLinkAlarm table;
    CQdxSParameter source = AtPosition(3);
    Fill(source);
    // Units 1 are set after Fill, and its 1650 x 990 are not the metric defaults, so the sizes
    // stay and all copies can be compared with them directly.
    SetFacts(source, {3, 1, 1, 2, true, 1, &table});
    const CQdxSParameter five = AtPosition(5);
    const CQdxSParameter unplaced;
    // The position in the name does not count, and an object without a position, still named
    // CQdxSParameter, matches as well.
    EXPECT_TRUE(source.VerifySameClass(five, source));
    EXPECT_TRUE(source.VerifySameClass(unplaced, source));

    CQdxSParameter viaGet = AtPosition(5);
    // GetData writes into its argument and SetData reads from it. Either way the receiver gives up
    // its own position, 5 or 9, and takes the name and address of position 3.
    source.GetData(viaGet);
    CQdxSParameter viaSet = AtPosition(9);
    viaSet.SetData(source);
    for (const CQdxSParameter* copy : {&viaGet, &viaSet}) {
        EXPECT_EQ(copy->ClassName(), "CQdxModulo03_QdxS");
        EXPECT_EQ(copy->StartAddressGroup(0), 320);
        EXPECT_EQ(copy->ModuleType(), 5);
        EXPECT_EQ(Stored(*copy), Stored(source));
        EXPECT_EQ(copy->LinkAlarm(), &table) << "shared, not copied";
    }
    EXPECT_EQ(FactsOf(viaGet), FactsOf(source));
    Facts cleared = FactsOf(source);
    // The source keeps its request, and a copy made with GetData carries it on; only the receiver
    // of SetData has it at 0.
    cleared.copyToAll = 0;
    EXPECT_EQ(FactsOf(viaSet), cleared) << "SetData clears the one-shot request";

    CQdxSParameter stranger = AtPosition(7);
    // A foreign class name makes both copy directions do nothing, without raising an error; the
    // object keeps its defaults, name and position.
    stranger.setClassName("CQdxMPVParameter");
    source.GetData(stranger);
    stranger.SetData(source);
    EXPECT_EQ(Stored(stranger), Stored(CQdxSParameter()));
    EXPECT_EQ(stranger.ClassName(), "CQdxMPVParameter");
    EXPECT_EQ(stranger.ModuloPos(), 7);
}

TEST(CQdxSParameter, CopiesAreRenamedFromThePosition) {
    ExpectCopiesRenamedFromThePosition<CQdxSParameter>("QdxS");
}

TEST(CQdxSParameter, ReportOfAMetricModule) {
    CLinkAlarm table;
    CQdxSParameter p = AtPosition(3);
    p.setLinkAlarm(&table);
    p.setPVEfficiencyEnable(1);
    // Needed before the report, which prints the stored area; without the call that would still be
    // the default 1.
    p.CalculateTotalPanelArea();
    // The link codes used in the two report tests fit position = code / 2 and channel = code % 2 +
    // 1: 4 gives position 2, channel 1 and 7 gives position 3, channel 2. Code 1 is the virtual
    // alarm and 0 is no alarm.
    p.setAlarmLink(1, 4);
    p.setSetPoint1(1, 950);
    p.setSetPoint2(1, 100);
    p.setDelay(1, 60);
    p.setAlarmLink(3, 7);
    p.setSetPoint1(3, 1500);
    p.setSetPoint2(3, 1250);
    p.setDelay(3, 5);
    p.setSetPoint1(4, 999); // not linked: not printed
    p.setAlarmLinkModuleError(1, 1);
    p.setAlarmLinkModuleError(2, 4);
    const Rows expected{{"#SBAC#QDX-S / SB Position 3"},
                        Heads,
                        {"#SB#PV module height", "1500 mm"},
                        {"#SB#PV module width", "1000 mm"},
                        {"#SB#Controlled PV module number", "10"},
                        {"#SB#Total area", "15.00 m²"},
                        {AlarmSetup("String efficiency", Output), "Position 2, ch. 1"},
                        {AlarmSetup("String efficiency", SetPointA), "95.0 %"},
                        {AlarmSetup("String efficiency", SetPointB), "10.0 %"},
                        {AlarmSetup("String efficiency", OnDelay), "60 s."},
                        {AlarmSetup("Power", Output), "No alarm"},
                        {AlarmSetup("Current", Output), "Position 3, ch. 2"},
                        {AlarmSetup("Current", SetPointA), "15.00 A"},
                        {AlarmSetup("Current", SetPointB), "12.50 A"},
                        {AlarmSetup("Current", OnDelay), "5 s."},
                        {AlarmSetup("Voltage", Output), "No alarm"},
                        {"#SB#Alarm in case of 'Error of programmed parameters'", "No alarm"},
                        {"#SB#Alarm in case of 'String not connected'", "Virtual alarm"},
                        {"#SB#Alarm in case of 'Negative Voltage or current in string'", "Position 2, ch. 1"},
                        {"#SB#Alarm in case of 'High Temperature inside module'", "No alarm"}};
    // String control is off, so slot 0 has no row at all, unlike an unlinked slot, which still
    // prints its output as "No alarm".
    EXPECT_EQ(Report(p), expected);
}

TEST(CQdxSParameter, ReportOfAnImperialQdxSC) {
    CLinkAlarm table;
    CQdxSParameter p = AtPosition(12);
    p.setLinkAlarm(&table);
    p.setModuleType(CQdxSParameter::TypeQdxSC);
    p.setPVUnitaIng(1);
    p.setStringControlFunction(1);
    // Must follow the units setter, so that the area comes from 591 x 394 rather than from the
    // millimetre sizes.
    p.CalculateTotalPanelArea();
    p.setAlarmLink(0, 1);
    p.setSetPoint1(0, 50); // string control keeps no set-points
    p.setDelay(0, 30);
    p.setAlarmLink(1, 4); // efficiency measurement off: not printed
    p.setAlarmLink(2, 9);
    p.setSetPoint1(2, 9999);
    // A linked slot prints all its rows, even with a raw set-point of 1 (0.01 kW) and a delay of
    // 0.
    p.setSetPoint2(2, 1);
    Rows expected{{"#SBAC#QDX-SC Position 12"},
                  Heads,
                  {"#SB#PV module height", "59.1 inch"},
                  {"#SB#PV module width", "39.4 inch"},
                  {"#SB#Controlled PV module number", "10"},
                  {"#SB#Total area", "161.70 ft²"},
                  {AlarmSetup("String control", Output), "Virtual alarm"},
                  {AlarmSetup("String control", OnDelay), "30 s."},
                  {AlarmSetup("Power", Output), "Position 4, ch. 2"},
                  {AlarmSetup("Power", SetPointA), "99.99 kW"},
                  {AlarmSetup("Power", SetPointB), "0.01 kW"},
                  {AlarmSetup("Power", OnDelay), "0 s."},
                  {AlarmSetup("Current", Output), "No alarm"},
                  {AlarmSetup("Voltage", Output), "No alarm"}};
    const Rows report = Report(p);
    // ASSERT ends the test here on a mismatch, because first() and last() below must not be asked
    // for more rows than the report has. The four extra rows are the module-error links.
    ASSERT_EQ(report.size(), expected.size() + 4);
    EXPECT_EQ(report.first(expected.size()), expected);
    for (const QStringList& row : report.last(4))
        EXPECT_EQ(row.value(1), "No alarm");
}

TEST(CQdxSParameter, ReportWithoutLinkTableAddsNothing) {
    CQdxSParameter p = AtPosition(2);
    MemoryRecordSet rs;
    ReportTable::Declare(rs);
    rs.Open();
    // Error 91 has to come before the heading rows are added, so that the table is left empty.
    EXPECT_EQ(ErrorOf([&] { p.SetReport(rs); }).number(), 91);
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_F(QdxSRowTest, RowRoundTrip) {
    CQdxSParameter p = AtPosition(3);
    Fill(p);
    // A bare group id inserts the row; the save with a criterion further down updates it, which is
    // why the final count is 1.
    p.SaveDataInADORS(QVariant(archive.GroupId()));

    // Slots ascending from string efficiency, height before width; 1A..1F unwritten.
    const QList<int> columns{5,  4,    950,   100, 60, 0, 1234, 2000, 120, 7,     -1500, 1500,   0,
                             31, 9999, 32767, 300, 3,  5, 1650, 990,  12,  -7744, 228,   0x022C, 0x09FF};
    const QList<QVariant> row = BaseRow("CQdxModulo03");
    // Columns are numbered in hexadecimal: the 26 values fill 00 to 19, so the panel count at
    // index 21 is m_Base15 and the low word of the area is m_Base16.
    for (int c = 0; c < 32; ++c) {
        if (c < columns.size())
            EXPECT_EQ(row[c].toInt(), columns[c]) << CBusModuleParameter::BaseColumn(c).toStdString();
        else
            EXPECT_TRUE(row[c].isNull()) << CBusModuleParameter::BaseColumn(c).toStdString();
    }
    const QStringList lines = trace.lines();
    EXPECT_TRUE(lines.contains("Apertura tabella:CQdxModulo03"));
    EXPECT_TRUE(lines.contains("SaveVariable m_Base16=-7744"));
    EXPECT_FALSE(lines.contains("SaveVariable m_Base1A=0"));

    CLinkAlarm table;
    CQdxSParameter q = AtPosition(3);
    const Facts facts{3, 1, 1, 2, true, 1, &table};
    SetFacts(q, facts);
    // The type must be set before loading, because a row of another type is not taken over.
    q.setModuleType(5);
    q.setSetPoint1(0, 77);
    q.setSetPoint2(0, -3);
    q.LoadDataFromADORS(criterion(archive.GroupId()));
    QList<qint32> expected = FilledAfterByteLinks(p);
    // Unlike a read of the device block, which keeps the 77 and -3, a load sets these two back to
    // 0.
    expected[5] = 0; // SetPoint1(0) and SetPoint2(0) are not stored
    expected[6] = 0;
    EXPECT_EQ(Stored(q), expected);
    EXPECT_EQ(FactsOf(q), facts);
    EXPECT_EQ(q.ModuleType(), 5);

    p.setPVTotalPanel(20);
    p.SaveDataInADORS(criterion(archive.GroupId()));
    EXPECT_EQ(
        archive.Value("SELECT m_Base15 FROM CQdxModulo03 WHERE IDGruppo = ?", {archive.GroupId()}).toInt(),
        20);
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CQdxModulo03").toInt(), 1);
}

TEST_F(QdxSRowTest, MissingRowOrAnotherTypeGivesTheDefaults) {
    CQdxSParameter writer = AtPosition(3);
    Fill(writer); // type 5
    writer.SaveDataInADORS(QVariant(archive.GroupId()));

    const QList<qint32> defaults = Stored(CQdxSParameter());
    CQdxSParameter typeTwo = AtPosition(3);
    Fill(typeTwo);
    // The stored row is of type 5, so this load finds it but uses none of its values; the object
    // keeps its own type 2.
    typeTwo.setModuleType(2);
    typeTwo.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Stored(typeTwo), defaults);
    EXPECT_EQ(typeTwo.ModuleType(), 2);

    const qint32 other = archive.AddGroup("G2");
    CQdxSParameter missing = AtPosition(3);
    Fill(missing);
    missing.LoadDataFromADORS(criterion(other));
    EXPECT_EQ(Stored(missing), defaults);
    EXPECT_EQ(missing.ModuleType(), 5);
    EXPECT_TRUE(trace.lines().contains(RowNotFound(other, "CQdxModulo03_QdxS")));

    // The defaults are millimetres even while the units are imperial.
    CQdxSParameter imperial = AtPosition(3);
    imperial.setPVUnitaIng(1);
    imperial.LoadDataFromADORS(criterion(other));
    EXPECT_EQ(imperial.PVHeightPanel(), 1500);
    // Loading the defaults makes the sizes convertible again, so setting units 1 once more has an
    // effect although the units are already 1.
    imperial.setPVUnitaIng(1);
    EXPECT_EQ(imperial.PVHeightPanel(), 591);
    EXPECT_EQ(imperial.PVWidthPanel(), 394);
}

TEST_F(QdxSRowTest, DeclaredUnitsAfterALoadTellTheDefaultsFromTypedSizes) {
    CQdxSParameter writer = AtPosition(6);
    writer.SaveDataInADORS(QVariant(archive.GroupId())); // the metric defaults 1500 x 1000
    const qint32 typedGroup = archive.AddGroup("G2");
    CQdxSParameter typed = AtPosition(6);
    // The units are set before the sizes, so 1500 x 1000 is saved as typed. Both groups now hold
    // the same numbers, and only the declared units can tell them apart.
    typed.setPVUnitaIng(1);
    typed.setPVHeightPanel(1500); // 150.0 x 100.0 inches, typed
    typed.setPVWidthPanel(1000);
    typed.SaveDataInADORS(QVariant(typedGroup));

    const struct {
        const char* name;
        qint32 group;
        qint16 declared;
        qint16 height;
        qint16 width;
    } cases[] = {
        {"metric defaults, switched to imperial", archive.GroupId(), 0, 591, 394},
        {"typed in imperial, reloaded as imperial", typedGroup, 1, 1500, 1000},
    };
    for (const auto& c : cases) {
        CQdxSParameter loaded = AtPosition(6);
        loaded.LoadDataFromADORS(criterion(c.group));
        // The order matters: the declaration comes after the load, since it says in which units
        // the sizes just read are, and before GetData, so that the copy receives it too.
        loaded.DeclarePVUnitaIng(c.declared);
        EXPECT_EQ(loaded.PVUnitaIng(), c.declared) << c.name;
        EXPECT_EQ(loaded.PVHeightPanel(), 1500) << c.name << ": a declaration converts nothing";
        CQdxSParameter page = AtPosition(6);
        loaded.GetData(page); // the page's copy, as the configuration set makes it
        // The copy is switched before the original, so its result shows that it carries the
        // declaration itself.
        page.setPVUnitaIng(1);
        loaded.setPVUnitaIng(1);
        for (const CQdxSParameter* p : {&loaded, &page}) {
            EXPECT_EQ(p->PVHeightPanel(), c.height) << c.name;
            EXPECT_EQ(p->PVWidthPanel(), c.width) << c.name;
        }
    }

    // Not declared: a copy does not take the object's units, still 0, for a
    // declaration, and nothing read converts.
    CQdxSParameter undeclared = AtPosition(6);
    undeclared.LoadDataFromADORS(criterion(typedGroup));
    CQdxSParameter page = AtPosition(6);
    undeclared.GetData(page);
    page.setPVUnitaIng(1);
    EXPECT_EQ(page.PVHeightPanel(), 1500);

    // Read and declared imperial: the same 1500 x 1000 are inches and stay.
    CQdxSParameter imperial = AtPosition(6);
    imperial.LoadDataFromADORS(criterion(archive.GroupId()));
    imperial.DeclarePVUnitaIng(1);
    imperial.setPVUnitaIng(1);
    EXPECT_EQ(imperial.PVHeightPanel(), 1500);

    // Defaults from construction convert whatever the declaration says.
    CQdxSParameter fresh = AtPosition(6);
    fresh.DeclarePVUnitaIng(1);
    EXPECT_EQ(fresh.PVHeightPanel(), 1500);
    fresh.setPVUnitaIng(1);
    EXPECT_EQ(fresh.PVHeightPanel(), 591);
}

// gtest runs suites whose name ends in DeathTest before the others, so keep the suffix.
TEST(CQdxSParameterDeathTest, RowMembersWantTheirArgumentKinds) {
    ExpectWrongRowArgumentsEndTheProgram<CQdxSParameter>(3);
}
