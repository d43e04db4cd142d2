/*
 * Exercises the settings of a QDX-P module along the routes by which they travel: the two-group
 * memory image, object-to-object copies, the printed report and a database row per group. Most
 * tests start from one filled example, send it through a conversion and compare the result with
 * literal bytes, rows or the flattened list that Settings builds. Position, link table and
 * QdxOPresent are not in that list, so tests that care about them check them separately. The
 * position has to be set before any database call, because it gives the object its class name,
 * such as CQdxModulo07_QdxP.
 */
#include "model/CQdxPParameter.h"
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

// Every value the module block carries, in block order.
QList<qint32> Settings(const CQdxPParameter& p) {
    // Later tests rely on this order: index 0 is the type, 1 the units, 9 the connected probes,
    // then four values for each slot, and the two error links come last. With four slots that
    // makes 10 + 16 + 2 = 28 values. A new setting inserted here shifts the indexes those tests
    // patch.
    QList<qint32> values{p.ModuleType(),       p.PVUnitaIng(),      p.ProbeTempType(),   p.MinElectricScale(),
                         p.MaxElectricScale(), p.MinMeasureScale(), p.MaxMeasureScale(), p.SignalWindSpeed(),
                         p.ScaleWindSpeed(),   p.ProbeConnect()};
    for (qint16 s = 0; s < CQdxPParameter::SlotCount; ++s)
        values << p.AlarmLink(s) << p.SetPoint1(s) << p.SetPoint2(s) << p.Delay(s);
    values << p.AlarmLinkModuleError(0) << p.AlarmLinkModuleError(1);
    return values;
}

// A QDX-PA at position 3 with a distinct value in every setting.
void FillExample(CQdxPParameter& p) {
    p.setModuloPos(3);
    p.setModuleType(3);
    p.setPVUnitaIng(0);
    p.setProbeConnect(3);
    p.setProbeTempType(2);
    p.setMinElectricScale(100);
    p.setMaxElectricScale(1500);
    p.setMinMeasureScale(20);
    p.setMaxMeasureScale(1200);
    p.setSignalWindSpeed(500);
    p.setScaleWindSpeed(600);
    // Each row holds alarm link, set point 1, set point 2 and delay in seconds. Temperature and
    // wind set points are in tenths, so -600 means -60.0 °C and 250 means 25.0 m/s, while
    // irradiation is in whole units.
    const qint16 slotValues[4][4] = {
        {2, -600, 850, 30}, {3, 400, 350, 10}, {1, 1000, 800, 60}, {5, 250, 200, 3600}};
    for (qint16 s = 0; s < 4; ++s) {
        p.setAlarmLink(s, slotValues[s][0]);
        p.setSetPoint1(s, slotValues[s][1]);
        p.setSetPoint2(s, slotValues[s][2]);
        p.setDelay(s, slotValues[s][3]);
    }
    p.setAlarmLinkModuleError(0, 4);
    p.setAlarmLinkModuleError(1, 9);
}

// Takes at most count bytes and prints them as space-separated pairs. Words are stored low byte
// first, so 1500 (0x05DC) shows up as "dc 05".
std::string Hex(const QByteArray& ab, int count) {
    return ab.left(count).toHex(' ').toStdString();
}

// An image of a byte no conversion writes by itself, to see what was touched.
QByteArray Marked() {
    return MarkedImage('\xEE');
}

using namespace ReportText;
// Labels of the last two report rows; label 0 goes with error link 0 and label 1 with error link
// 1.
const QString ErrorLabel0 = "#SB#Alarm in case of 'Error of programmed parameters'";
const QString ErrorLabel1 = "#SB#Alarm in case of 'Short circuit on probe' or 'Probe disconnected'";

} // namespace

TEST(CQdxPParameter, NewObjectHoldsTheDefaults) {
    CQdxPParameter p;
    EXPECT_EQ(p.ClassName(), "CQdxPParameter");
    EXPECT_EQ(p.ModuloPos(), 0);
    EXPECT_EQ(p.StartAddressGroup(0), 224) << "not yet placed";
    // Two defaults are easy to miss because they are not zero: wind speed scale 1 and probe
    // connection 3, which stands for cell and air together. The type starts at 3, a QDX-PA. The 18
    // zeros that follow cover the 16 slot values and both error links.
    QList<qint32> expected{3, 0, 0, 0, 0, 0, 0, 0, 1, 3};
    expected << QList<qint32>(18, 0);
    EXPECT_EQ(Settings(p), expected);
    EXPECT_EQ(p.QdxOPresent(), 0);
    EXPECT_EQ(p.LinkAlarm(), nullptr);
    EXPECT_EQ(p.ModuleName(), "QDX-PA");

    // Placing the object renames it, with the position padded to two digits.
    p.setModuloPos(7);
    EXPECT_EQ(p.ClassName(), "CQdxModulo07_QdxP");
}

// The start address follows 224 + 32 * position: position 3 gives 320 and position 15 gives 704.
// The second group holds the single probe word and starts right behind the 27 words of the first,
// as in 320 + 27 = 347.
TEST(CQdxPParameter, AddressGroupsOfThePosition) {
    const struct {
        qint16 position;
        qint16 start0, start1;
    } cases[] = {{1, 256, 283}, {3, 320, 347}, {15, 704, 731}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        CQdxPParameter p;
        p.setModuloPos(c.position);
        ExpectAddressGroups(p, {{c.start0, 27}, {c.start1, 1}});
    }
}

TEST(CQdxPParameter, IndexAndOverflowErrorsChangeNothing) {
    CQdxPParameter p;
    FillExample(p);
    // The snapshot is taken after filling, so a rejected index that still wrote into some slot
    // would show up as a difference.
    const QList<qint32> before = Settings(p);
    ExpectSlotIndexErrors(p, 4, 2, 1);
    EXPECT_EQ(Settings(p), before);

    // The setters take the full 16-bit range. The limits given by GetSetPointParameter, such as
    // -600 to 4000, are not applied when a value is set.
    p.setSetPoint1(0, -32768);
    p.setSetPoint1(1, 32767);
    EXPECT_EQ(p.SetPoint1(0), -32768);
    EXPECT_EQ(p.SetPoint1(1), 32767);
}

TEST(CQdxPParameter, ModuleNameAndSetPointScales) {
    CQdxPParameter p;
    const struct {
        qint16 type;
        const char* name;
    } names[] = {{3, "QDX-PA"}, {8, "QDX-PB"}, {2, ""}, {0, ""}};
    for (const auto& n : names) {
        p.setModuleType(n.type);
        EXPECT_EQ(p.ModuleName(), n.name) << n.type;
    }

    // Expected factor, display format, unit text and limits for each slot and unit system. Units
    // value 2 in the second row pair shows that a nonzero value other than 1 also selects °F.
    // Limits are raw values: 4000 with factor 0.1 means 400.0 degrees. Wind speed is the one slot
    // here whose upper limit depends on the units, 9999 for m/s and 2999 for ft/s.
    const struct {
        qint16 units, slot;
        float m;
        const char* df;
        const char* ui;
        qint16 minimo, massimo;
    } scales[] = {
        {0, 0, 0.1f, "##0.0", "°C", -600, 4000}, {1, 0, 0.1f, "##0.0", "°F", -600, 4000},
        {0, 1, 0.1f, "##0.0", "°C", -600, 4000}, {2, 1, 0.1f, "##0.0", "°F", -600, 4000},
        {0, 2, 1.0f, "###0", "W/m²", 0, 9999},   {1, 2, 1.0f, "###0", "W/ft²", 0, 9999},
        {0, 3, 0.1f, "##0.0", "m/s", 0, 9999},   {1, 3, 0.1f, "##0.0", "ft/s", 0, 2999},
    };
    for (const auto& c : scales) {
        p.setPVUnitaIng(c.units);
        // The outputs start at -1, a value no row expects, so an output left unassigned is
        // noticed.
        float m = -1;
        QString df, ui;
        qint16 minimo = -1, massimo = -1;
        p.GetSetPointParameter(c.slot, m, df, ui, minimo, massimo);
        EXPECT_EQ(m, c.m) << c.slot;
        EXPECT_EQ(df, c.df);
        EXPECT_EQ(ui, QString::fromUtf8(c.ui));
        EXPECT_EQ(minimo, c.minimo);
        EXPECT_EQ(massimo, c.massimo) << c.slot << " units " << c.units;
    }
    ExpectNoSetPointParameterOutside(p, 4);
}

TEST(CQdxPParameter, MemoryImageOfAFullExample) {
    CQdxPParameter p;
    FillExample(p);
    // Units become 1 so that the copy in word 3 can be seen next to word 1, and the probe setting
    // becomes 2 so that it differs from its default.
    p.setPVUnitaIng(1);
    p.setProbeConnect(2);

    QByteArray ab = Marked();
    EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(0, ab));
    // Words 0 to 9 are type, units, probe type, units again, then the scale and wind values. Slots
    // take words 10 to 25, four words each; -600 is stored as 0xFDA8 and so appears as "a8 fd".
    // Word 26 packs error link 0 in its low byte and link 1 in its high byte. The closing "ee ee"
    // proves that nothing is written past byte 53.
    EXPECT_EQ(Hex(ab, 56), "03 00 01 00 02 00 01 00 64 00 dc 05 14 00 b0 04 f4 01 58 02 " // words 0..9
                           "02 00 a8 fd 52 03 1e 00 "                                     // cell temperature
                           "03 00 90 01 5e 01 0a 00 "                                     // air temperature
                           "01 00 e8 03 20 03 3c 00 "                                     // irradiation
                           "05 00 fa 00 c8 00 10 0e "                                     // wind speed
                           "04 09 ee ee");                                                // error links

    QByteArray probe = Marked();
    EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(1, probe));
    EXPECT_EQ(Hex(probe, 3), "02 00 ee") << "ProbeConnect as it stands";

    // Only the low byte of each module-error link travels.
    p.setAlarmLinkModuleError(0, 0x0105);
    // The value -1 is 0xFFFF, so its low byte is FF; 0x0105 loses its upper byte and leaves 05.
    p.setAlarmLinkModuleError(1, -1);
    EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(0, ab));
    EXPECT_EQ(Hex(ab.mid(52), 2), "05 ff");
}

TEST(CQdxPParameter, MemoryImageReadBack) {
    CLinkAlarm table;
    CQdxPParameter written;
    // The three changes below give units, probes and type values unlike the defaults of the
    // reading object, so a match can come only from the images.
    FillExample(written);
    written.setPVUnitaIng(1);
    written.setProbeConnect(1);
    written.setModuleType(8);
    QByteArray group0 = Marked(), group1 = Marked();
    written.ConvertUserSetupToMemorySetup(0, group0);
    written.ConvertUserSetupToMemorySetup(1, group1);

    CQdxPParameter read;
    // Position, QdxOPresent and link table are not carried by either image. They are set first to
    // prove that reading leaves them as they were.
    read.setModuloPos(5);
    read.setQdxOPresent(77);
    read.setLinkAlarm(&table);
    EXPECT_TRUE(read.ConvertMemorySetupToUserSetup(0, group0));
    EXPECT_TRUE(read.ConvertMemorySetupToUserSetup(1, group1));
    EXPECT_EQ(Settings(read), Settings(written));
    EXPECT_EQ(read.ModuleName(), "QDX-PB") << "the type comes from the device";
    EXPECT_EQ(read.ModuloPos(), 5);
    EXPECT_EQ(read.ClassName(), "CQdxModulo05_QdxP");
    EXPECT_EQ(read.QdxOPresent(), 77);
    EXPECT_EQ(read.LinkAlarm(), &table);

    // The images of the object read back are the images it was read from.
    QByteArray again = Marked();
    read.ConvertUserSetupToMemorySetup(0, again);
    // Group 0 fills 27 words, hence 54 bytes.
    EXPECT_EQ(again.left(54), group0.left(54));

    // Word 3 is never read; word 26 gives both error links a byte each.
    MemoryImage::SetWord(group0, 3, 0);
    // Both bytes have their top bit set, which shows that each is read back unsigned: 0x80 gives
    // 128 and 0xFF gives 255, not negative numbers.
    MemoryImage::SetWord(group0, 26, static_cast<qint16>(0xFF80));
    read.ConvertMemorySetupToUserSetup(0, group0);
    EXPECT_EQ(read.PVUnitaIng(), 1);
    EXPECT_EQ(read.AlarmLinkModuleError(0), 0x80);
    EXPECT_EQ(read.AlarmLinkModuleError(1), 0xFF);

    // Whatever a module without the probe word gets in its place.
    QByteArray legacy = Marked();
    MemoryImage::SetWord(legacy, 0, 3);
    read.ConvertMemorySetupToUserSetup(1, legacy);
    EXPECT_EQ(read.ProbeConnect(), 3);
}

// Group numbers other than 0 and 1 are not errors: both conversions return true and touch neither
// the image nor the object.
TEST(CQdxPParameter, OtherGroupNumbersConvertNothing) {
    CQdxPParameter p;
    FillExample(p);
    const QList<qint32> before = Settings(p);
    // The 0x11 filling differs from the example's settings, so a read that did take place would
    // change them.
    QByteArray ab(MemoryImage::Size, '\x11');
    const QByteArray untouched = ab;
    for (qint16 g : {-1, 2, 100}) {
        EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(g, ab));
        EXPECT_TRUE(p.ConvertMemorySetupToUserSetup(g, ab));
    }
    EXPECT_EQ(ab, untouched);
    EXPECT_EQ(Settings(p), before);
}

TEST(CQdxPParameter, ShortImageStopsAtTheFirstWordThatDoesNotFit) {
    CQdxPParameter p;
    FillExample(p);
    // Words 0 to 25 need 52 bytes. Word 26 needs bytes 52 and 53, and the image ends after byte
    // 52, so the conversion fails with error 9 and leaves that last byte alone.
    QByteArray shortImage(53, '\xEE');
    EXPECT_EQ(ErrorOf([&] { p.ConvertUserSetupToMemorySetup(0, shortImage); }).number(), 9);
    EXPECT_EQ(Hex(shortImage.mid(50), 3), "10 0e ee") << "words 0..25 written, word 26 not";

    QByteArray image = Marked();
    MemoryImage::SetWord(image, 0, 8);
    MemoryImage::SetWord(image, 1, 1);
    MemoryImage::SetWord(image, 2, 3);
    CQdxPParameter read;
    // Eight bytes hold words 0 to 3. Reading is not all-or-nothing: values taken before the error
    // stay in the object, so a caller that catches it holds a partly updated module.
    EXPECT_EQ(ErrorOf([&] { read.ConvertMemorySetupToUserSetup(0, image.left(8)); }).number(), 9);
    EXPECT_EQ(read.ModuleType(), 8);
    EXPECT_EQ(read.PVUnitaIng(), 1);
    EXPECT_EQ(read.ProbeTempType(), 3);
    EXPECT_EQ(read.MinElectricScale(), 0) << "word 4 lies beyond the image";
    // One byte cannot hold the probe word, so the default of 3 remains.
    EXPECT_EQ(ErrorOf([&] { read.ConvertMemorySetupToUserSetup(1, image.left(1)); }).number(), 9);
    EXPECT_EQ(read.ProbeConnect(), 3);
}

// Slot links and module-error links are counted by separate methods. Code 6 is used by three slots
// and both error links, giving 3 and 2, not a total of 5.
TEST(CQdxPParameter, LinkCounts) {
    CQdxPParameter p;
    p.setProbeConnect(0); // temperature slots count all the same
    const qint16 links[4] = {6, 6, 1, 6};
    for (qint16 s = 0; s < 4; ++s)
        p.setAlarmLink(s, links[s]);
    p.setAlarmLinkModuleError(0, 6);
    p.setAlarmLinkModuleError(1, 6);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(6), 3);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(1), 1);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(7), 0);
    EXPECT_EQ(p.GetCountErrorLinkToCode(6), 2);
    p.setAlarmLinkModuleError(1, 8);
    EXPECT_EQ(p.GetCountErrorLinkToCode(6), 1);
    EXPECT_EQ(p.GetCountErrorLinkToCode(8), 1);
    EXPECT_EQ(p.GetCountErrorLinkToCode(1), 0);
}

TEST(CQdxPParameter, GetDataAndSetDataCopyEverythingAndShareTheLinkTable) {
    CLinkAlarm table;
    CQdxPParameter source;
    FillExample(source);
    source.setModuleType(8);
    source.setPVUnitaIng(1);
    // A value above 65535 shows that QdxOPresent is copied without being cut to 16 bits.
    source.setQdxOPresent(70000);
    source.setLinkAlarm(&table);

    CQdxPParameter viaSet, viaGet;
    // The target's own position 5 must give way to the source's 3, along with the class name and
    // start address derived from it.
    viaGet.setModuloPos(5);
    viaSet.SetData(source);
    source.GetData(viaGet);
    for (const CQdxPParameter* copy : {&viaSet, &viaGet}) {
        EXPECT_EQ(Settings(*copy), Settings(source));
        EXPECT_EQ(copy->ModuloPos(), 3);
        EXPECT_EQ(copy->ClassName(), "CQdxModulo03_QdxP");
        EXPECT_EQ(copy->StartAddressGroup(0), 320);
        EXPECT_EQ(copy->QdxOPresent(), 70000);
        EXPECT_EQ(copy->LinkAlarm(), &table) << "shared, not copied";
    }

    // A target that carries another module's class name receives nothing, whether the copy is
    // started from the source or from the target. No error is raised; the object simply keeps its
    // defaults.
    CQdxPParameter stranger;
    stranger.setClassName("CQdxMPVParameter");
    source.GetData(stranger);
    stranger.SetData(source);
    EXPECT_EQ(Settings(stranger), Settings(CQdxPParameter()));
    EXPECT_EQ(stranger.ClassName(), "CQdxMPVParameter");
    EXPECT_EQ(stranger.LinkAlarm(), nullptr);
}

TEST(CQdxPParameter, CopiesAreRenamedFromThePosition) {
    ExpectCopiesRenamedFromThePosition<CQdxPParameter>("QdxP");
}

// Link codes print as outputs: 0 is no alarm, 1 the virtual alarm, and from 2 on each position has
// two channels. Code 5 gives position 5 / 2 = 2 and channel 5 % 2 + 1 = 2; code 4 gives position
// 2, channel 1. Signal, wind speed and QDX-PA electrical values are in tenths, so 1500 prints as
// 150.0 mV.
TEST(CQdxPParameter, ReportOfAFullExample) {
    CQdxPParameter p;
    FillExample(p);
    const Rows expected{{"#SBAC#QDX-PA Position 3"},
                        Heads,
                        {"#SB#Temperature measurement", "Cell and air temperature measurement"},
                        {"#SB#Used temperature probe", "Pt1000 3 fili"},
                        {"#SB#Anemometer (Input signal)", "50.0 Hz"},
                        {"#SB#Anemometer (Wind speed)", "60.0 m/s"},
                        {"#SB#Irradiation probe (Electrical scale)\n\rInput range min. value", "10.0 mV"},
                        {"#SB#Irradiation probe (Electrical scale)\n\rInput range max. value", "150.0 mV"},
                        {"#SB#Irradiation probe (Displayed scale)\n\rDisplay range min. value", "20 W/m²"},
                        {"#SB#Irradiation probe (Displayed scale)\n\rDisplay range max. value", "1200 W/m²"},
                        {AlarmSetup("Cell temperature", Output), "Position 1, ch. 1"},
                        {AlarmSetup("Cell temperature", SetPointA), "-60.0 °C"},
                        {AlarmSetup("Cell temperature", SetPointB), "85.0 °C"},
                        {AlarmSetup("Cell temperature", OnDelay), "30 s."},
                        {AlarmSetup("Air temperature", Output), "Position 1, ch. 2"},
                        {AlarmSetup("Air temperature", SetPointA), "40.0 °C"},
                        {AlarmSetup("Air temperature", SetPointB), "35.0 °C"},
                        {AlarmSetup("Air temperature", OnDelay), "10 s."},
                        {AlarmSetup("Solar irradiation", Output), "Virtual alarm"},
                        {AlarmSetup("Solar irradiation", SetPointA), "1000 W/m²"},
                        {AlarmSetup("Solar irradiation", SetPointB), "800 W/m²"},
                        {AlarmSetup("Solar irradiation", OnDelay), "60 s."},
                        {AlarmSetup("Wind speed", Output), "Position 2, ch. 2"},
                        {AlarmSetup("Wind speed", SetPointA), "25.0 m/s"},
                        {AlarmSetup("Wind speed", SetPointB), "20.0 m/s"},
                        {AlarmSetup("Wind speed", OnDelay), "3600 s."},
                        {ErrorLabel0, "Position 2, ch. 1"},
                        {ErrorLabel1, "Position 4, ch. 2"}};
    EXPECT_EQ(Report(p), expected);
}

// A QDX-PB shows its electrical scale in hundredths of a mA, so 400 prints as 4.00 mA. With no
// probes connected, the probe type row and both temperature slots drop out. A slot without an
// alarm link prints its output row alone, without set points or delay.
TEST(CQdxPParameter, ReportOfAnImperialQdxPBWithoutTemperatures) {
    CQdxPParameter p;
    p.setModuloPos(12);
    p.setModuleType(8);
    p.setPVUnitaIng(1);
    p.setProbeConnect(0);
    p.setAlarmLink(0, 2); // not shown without its probe, counted all the same
    p.setMinElectricScale(400);
    p.setMaxElectricScale(2000);
    p.setMinMeasureScale(20);
    p.setMaxMeasureScale(1200);
    p.setSignalWindSpeed(500);
    p.setScaleWindSpeed(600);
    const Rows expected{{"#SBAC#QDX-PB Position 12"},
                        Heads,
                        {"#SB#Temperature measurement", "No temperature measurement"},
                        {"#SB#Anemometer (Input signal)", "50.0 Hz"},
                        {"#SB#Anemometer (Wind speed)", "60.0 ft/s"},
                        {"#SB#Irradiation probe (Electrical scale)\n\rInput range min. value", "4.00 mA"},
                        {"#SB#Irradiation probe (Electrical scale)\n\rInput range max. value", "20.00 mA"},
                        {"#SB#Irradiation probe (Displayed scale)\n\rDisplay range min. value", "20 W/ft²"},
                        {"#SB#Irradiation probe (Displayed scale)\n\rDisplay range max. value", "1200 W/ft²"},
                        {AlarmSetup("Solar irradiation", Output), "No alarm"},
                        {AlarmSetup("Wind speed", Output), "No alarm"},
                        {ErrorLabel0, "No alarm"},
                        {ErrorLabel1, "No alarm"}};
    EXPECT_EQ(Report(p), expected);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(2), 1);
}

// Probe value 1 shows the cell slot, 2 the air slot and 3 both. An unknown value such as 7 prints
// as a plain number and hides both temperature slots, yet keeps the probe type row. A type without
// a name leaves a gap in the title and has no electrical scale rows.
TEST(CQdxPParameter, ReportRowsThatFollowProbesAndType) {
    const struct {
        qint16 type, probes;
        const char* title;
        const char* probeText;
        bool probeTypeRow, electricalRows;
        QStringList slotNames;
    } cases[] = {
        {3,
         1,
         "#SBAC#QDX-PA Position 3",
         "Cell temperature measurement",
         true,
         true,
         {"Cell temperature", "Solar irradiation", "Wind speed"}},
        {3,
         2,
         "#SBAC#QDX-PA Position 3",
         "Air temperature measurement",
         true,
         true,
         {"Air temperature", "Solar irradiation", "Wind speed"}},
        {2,
         3,
         "#SBAC# Position 3",
         "Cell and air temperature measurement",
         true,
         false,
         {"Cell temperature", "Air temperature", "Solar irradiation", "Wind speed"}},
        {3, 7, "#SBAC#QDX-PA Position 3", "7", true, true, {"Solar irradiation", "Wind speed"}},
    };
    for (const auto& c : cases) {
        CQdxPParameter p;
        FillExample(p);
        p.setModuleType(c.type);
        p.setProbeConnect(c.probes);
        const Rows rows = Report(p);
        // Rows are indexed up to 3 below, so a shorter report has to end the test here.
        ASSERT_GE(rows.size(), 4);
        EXPECT_EQ(rows[0], QStringList{c.title});
        EXPECT_EQ(rows[2], (QStringList{"#SB#Temperature measurement", c.probeText}));
        EXPECT_EQ(rows[3][0] == "#SB#Used temperature probe", c.probeTypeRow) << c.probes;
        qsizetype electrical = 0;
        QStringList slotNames;
        for (const QStringList& row : rows) {
            if (row[0].contains("(Electrical scale)"))
                ++electrical;
            // Each visible slot has exactly one output row. Cutting the common prefix, and the
            // output text with the character before it, leaves the slot name.
            if (row[0].endsWith(Output))
                slotNames << row[0].mid(QString("#SB#Alarm set-up ").size()).chopped(Output.size() + 1);
        }
        EXPECT_EQ(electrical, c.electricalRows ? 2 : 0) << c.type;
        EXPECT_EQ(slotNames, c.slotNames) << c.probes;
    }
}

namespace {

// Database tests all work on the table of position 7, CQdxModulo07. GoogleTest builds a new
// fixture object for each test, so rows and trace lines are reached through that test's own
// members.
class CQdxPParameterRow : public ::testing::Test {
protected:
    QList<int> BaseRow(qint32 group) { return BaseRowNumbers(archive, "CQdxModulo07", group); }
    // The leading :: is needed: inside the class the plain name finds this member first and hides
    // the free function with the archive parameter.
    void SetColumn(const QString& column, const QVariant& value) {
        ::SetColumn(archive, "CQdxModulo07", column, value, archive.GroupId());
    }
    // The example moved to position 7 with imperial units and air temperature only.
    static CQdxPParameter Example() {
        CQdxPParameter p;
        FillExample(p);
        p.setModuloPos(7);
        p.setPVUnitaIng(1);
        p.setProbeConnect(2);
        return p;
    }
    // An unfilled object already placed at position 7, as needed to reach the row that Example
    // saves.
    static CQdxPParameter AtSeven() {
        CQdxPParameter p;
        p.setModuloPos(7);
        return p;
    }

    TestArchive archive;
    TestTrace trace{"qdxp.DBG"};
};

} // namespace

TEST_F(CQdxPParameterRow, RoundTripThroughThePositionTable) {
    CQdxPParameter written = Example();
    // A plain group id adds a row for that group, whereas a criterion addresses a row that already
    // exists.
    written.SaveDataInADORS(QVariant(archive.GroupId()));
    // Columns follow the words of the memory image, with two additions. Column 0x1A packs the
    // error links, 0x0904 for links 4 and 9. Column 0x1B stores the probes as 3 minus the value,
    // so air only (2) is stored as 1. The remaining four columns are zero.
    EXPECT_EQ(BaseRow(archive.GroupId()),
              (QList<int>{3,   1,  2, 1,    100, 1500, 20, 1200, 500, 600,  2,      -600, 850, 30, 3, 400,
                          350, 10, 1, 1000, 800, 60,   5,  250,  200, 3600, 0x0904, 1,    0,   0,  0, 0}));
    const QStringList lines = trace.lines();
    EXPECT_TRUE(lines.contains("Apertura tabella:CQdxModulo07"));
    EXPECT_TRUE(lines.contains("SaveVariable m_Base1B=1"));

    CLinkAlarm table;
    CQdxPParameter read = AtSeven();
    read.setQdxOPresent(5);
    read.setLinkAlarm(&table);
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Settings(read), Settings(written));
    EXPECT_EQ(read.ClassName(), "CQdxModulo07_QdxP");
    EXPECT_EQ(read.QdxOPresent(), 5);
    EXPECT_EQ(read.LinkAlarm(), &table);

    // The criterion overwrites the group's one row.
    written.setScaleWindSpeed(77);
    written.SaveDataInADORS(criterion(archive.GroupId()));
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CQdxModulo07").toInt(), 1);
    EXPECT_EQ(BaseRow(archive.GroupId())[9], 77);
}

TEST_F(CQdxPParameterRow, PackedAndFlippedColumns) {
    CQdxPParameter p = AtSeven();
    p.setProbeConnect(0);
    p.setAlarmLinkModuleError(0, 5);
    p.setAlarmLinkModuleError(1, 0x0107);
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    // The links pack to 7 * 256 + 5 = 1797, with the upper byte of 0x0107 dropped. No probes is
    // stored as 3 - 0 = 3.
    EXPECT_EQ(BaseRow(archive.GroupId()).mid(0x1A, 2), (QList<int>{1797, 3}));

    CQdxPParameter read = AtSeven();
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(read.ProbeConnect(), 0);
    EXPECT_EQ(read.AlarmLinkModuleError(0), 5);
    EXPECT_EQ(read.AlarmLinkModuleError(1), 7) << "only the low byte is stored";

    // A stored 0 reads as 3, both probes connected, because of the flip.
    SetColumn("m_Base1B", 0);
    SetColumn("m_Base03", 1); // the unit copy is never read
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(read.ProbeConnect(), 3);
    EXPECT_EQ(read.PVUnitaIng(), 0);
}

// A row whose type differs from the object's own is treated like a missing row: no error is raised
// and most settings fall back to their defaults.
TEST_F(CQdxPParameterRow, ForeignOrMissingRowGivesTheDefaults) {
    CQdxPParameter written = Example();
    written.SaveDataInADORS(QVariant(archive.GroupId()));
    const QList<qint32> defaults = Settings(CQdxPParameter());

    // The row of a QDX-PA read by a QDX-PB, and a string module's row.
    CQdxPParameter pb = Example();
    pb.setModuleType(8);
    pb.LoadDataFromADORS(criterion(archive.GroupId()));
    // Starting from the defaults, the patches put back what the object held before loading: type
    // 8, units 1 and error links 4 and 9. Its connected probes do not survive; they go from 2 to
    // the default 3.
    QList<qint32> expected = defaults;
    expected[0] = 8;
    expected[1] = 1;
    expected.last() = 9;
    expected[expected.size() - 2] = 4;
    EXPECT_EQ(Settings(pb), expected) << "type, units and error links stay";

    // Now the row holds type 2 while the object is a QDX-PA, so the mismatch comes from the row's
    // side.
    SetColumn("m_Base00", 2);
    CQdxPParameter pa = Example();
    pa.LoadDataFromADORS(criterion(archive.GroupId()));
    expected[0] = 3;
    EXPECT_EQ(Settings(pa), expected);

    const qint32 other = archive.AddGroup("G2");
    CQdxPParameter missing = Example();
    missing.LoadDataFromADORS(criterion(other));
    EXPECT_EQ(Settings(missing), expected);
    EXPECT_TRUE(trace.lines().contains(RowNotFound(other, "CQdxModulo07_QdxP")));
}

// An empty type column raises an error that names the column, unlike a type that merely differs.
// The saved row holds defaults and the reading object the example, so a single value loaded before
// the failure would show.
TEST_F(CQdxPParameterRow, UnreadableTypeColumnKeepsEverything) {
    CQdxPParameter written = AtSeven();
    written.SaveDataInADORS(QVariant(archive.GroupId()));
    SetColumn("m_Base00", QVariant());
    CQdxPParameter read = Example();
    const QList<qint32> before = Settings(read);
    const ProgramError error = ErrorOf([&] { read.LoadDataFromADORS(criterion(archive.GroupId())); });
    EXPECT_TRUE(error.description().contains("m_Base00")) << error.description().toStdString();
    EXPECT_EQ(Settings(read), before);
}

// Saving by criterion does not fall back to adding a row: error 3021 is raised and the table stays
// empty.
TEST_F(CQdxPParameterRow, SavingToAMissingRowIsAnError) {
    const qint32 other = archive.AddGroup("G2");
    CQdxPParameter p = AtSeven();
    EXPECT_EQ(ErrorOf([&] { p.SaveDataInADORS(criterion(other)); }).number(), 3021);
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CQdxModulo07").toInt(), 0);
}

// GoogleTest runs suites whose name ends in DeathTest ahead of the others, which is why this one
// has its own suite name.
TEST(CQdxPParameterDeathTest, WrongArgumentsAreProgrammingErrors) {
    ExpectWrongRowArgumentsEndTheProgram<CQdxPParameter>(7);
}
