// The decoding of hand-built variable memories: bit maps, values, markers,
// texts with their colour heads, totals, counts and their events.
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/LiveValueText.h"
#include "tests/liveview/LiveGroupBuilder.h"
#include "tests/liveview/LiveImage.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Decoded texts may begin with a colour head, so an expected string spells it out: the same digits
// under D and under A must not compare equal.
const QString D = LiveValueText::DefaultPrefix;
const QString A = LiveValueText::AlarmPrefix;
const QString Dashes = QStringLiteral("-------");

// A group laid out from `builder`, decoded from `image`.
std::unique_ptr<CGruppoMasterVariable> Decoded(const LiveGroupBuilder& builder, const LiveImage& image) {
    // A QObject can be neither copied nor moved, hence the pointer. Configure() has to come first
    // because it assigns the modules to rows, which the decode then fills from the memory blocks.
    auto live = std::make_unique<CGruppoMasterVariable>();
    builder.Configure(*live);
    live->ProcessDataVariable(image.bytes());
    return live;
}

std::vector<QString> Texts(const CRowVariable& row) {
    std::vector<QString> texts;
    // Cell 0 is the caption and cells 1 to 6 hold the values; cell 7 carries a heading in the
    // title row and is empty for a string.
    for (int c = 0; c < 8; ++c)
        texts.push_back(row.TextCol(c));
    return texts;
}
} // namespace

TEST(DecoderTest, EveryStatusBitLandsOnItsLedOrAlarm) {
    // Status bit -> (error word, alarm word) per kind of module.
    struct Case {
        int kind; // 1 master, 2 string, 3 environment, 4 I/O (QDX-O)
        int bit;
        uint16_t error;
        uint16_t alarm;
    };
    // Status bits are rearranged, not copied: master bit 0 becomes error 0x20, while bit 7 becomes
    // alarm 0x01. Entries with two zeros are bits that must set neither word and raise no count.
    const Case cases[] = {
        {1, 0, 0x20, 0},  {1, 1, 0x40, 0}, {1, 2, 0x01, 0}, {1, 3, 0x02, 0}, {1, 4, 0x04, 0}, {1, 5, 0x08, 0},
        {1, 6, 0x10, 0},  {1, 7, 0, 0x01}, {1, 8, 0, 0x02}, {1, 9, 0, 0x04}, {1, 10, 0, 0},   {1, 11, 0, 0},
        {1, 12, 0x80, 0}, {1, 15, 0, 0},   {2, 0, 0x01, 0}, {2, 1, 0x04, 0}, {2, 2, 0x08, 0}, {2, 3, 0x02, 0},
        {2, 4, 0, 0x01},  {2, 5, 0, 0x02}, {2, 6, 0, 0x04}, {2, 7, 0, 0x08}, {2, 8, 0, 0x10}, {2, 9, 0x10, 0},
        {2, 10, 0, 0},    {2, 15, 0, 0},   {3, 0, 0x01, 0}, {3, 1, 0x04, 0}, {3, 2, 0x08, 0}, {3, 3, 0x10, 0},
        {3, 4, 0x20, 0},  {3, 5, 0x02, 0}, {3, 6, 0, 0x01}, {3, 7, 0, 0x02}, {3, 8, 0, 0x04}, {3, 9, 0, 0x08},
        {3, 10, 0x40, 0}, {3, 11, 0, 0},   {4, 0, 0x01, 0}, {4, 1, 0x02, 0}, {4, 2, 0x10, 0}, {4, 3, 0, 0},
        {4, 9, 0, 0},
    };
    const LiveGroupBuilder builder({{1, 2}, {2, 3}, {3, 4}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " bit " << c.bit);
        const auto status = static_cast<uint16_t>(1u << c.bit);
        LiveImage image;
        image.module(0, 1).module(1, 2).module(2, 3).module(3, 4);
        // Blocks are numbered by module position, with the master at 0, so for this layout the
        // block is the kind minus 1. Word 0 of a block is the module type and word 1 its status.
        const int block = c.kind == 1 ? 0 : c.kind == 2 ? 1 : c.kind == 3 ? 2 : 3;
        image.word(block, 1, status);
        const auto live = Decoded(builder, image);
        // The environment module has an object of its own and takes no row. Row 1 is the title put
        // before the I/O modules, so the I/O module at position 3 is found in row 2. The casts
        // give the conditional operator one common type.
        const LiveDecoder& decoder = c.kind == 1   ? static_cast<const LiveDecoder&>(live->QDX_MVariable())
                                     : c.kind == 2 ? static_cast<const LiveDecoder&>(live->RowVariable(0))
                                     : c.kind == 3 ? static_cast<const LiveDecoder&>(live->QDX_PVariable())
                                                   : static_cast<const LiveDecoder&>(live->RowVariable(2));
        EXPECT_EQ(decoder.ErrorBit(), c.error);
        EXPECT_EQ(decoder.AlarmBit(), c.alarm);
        // Totals count set bits, whatever their weight: error 0x80 is still one error. The other
        // modules have status 0, so the group's totals below must equal those of this one module.
        EXPECT_EQ(decoder.TotalError(), c.error ? 1 : 0);
        EXPECT_EQ(decoder.TotalAlarm(), c.alarm ? 1 : 0);
        EXPECT_EQ(live->TotalError(), c.error ? 1 : 0);
        EXPECT_EQ(live->TotalAlarm(), c.alarm ? 1 : 0);
    }
}

TEST(DecoderTest, StringRowValuesMarkersAndTexts) {
    struct Case {
        const char* what;
        uint16_t voltage, current, power, efficiency;
        uint32_t energy;
        // Bits 4 to 8 are the alarms. 0x01F0 sets all five and colours cells 2 to 6; 0x0020 sets
        // bit 5 alone and colours only the current. The energy cell keeps the default head in both
        // cases.
        uint16_t status;
        std::vector<QString> texts; // cells 1..6
    };
    // Words 2 to 5 are voltage, current, power and efficiency, but cells 1 to 6 show energy,
    // control, efficiency, power, current and voltage. Voltage, efficiency and energy are in
    // tenths, current and power in hundredths: 4000 gives 400.0 and 125 gives 1.25. Voltage is
    // signed, so 0x8000 gives -3276.8. Markers replace the number: 0x7FFF gives dashes, 0x7FFE
    // O.R. and 0x7FFD U.R., while energy needs 0x7FFF in both halves to give dashes.
    const Case cases[] = {
        {"plain values",
         4000,
         125,
         50,
         985,
         12345,
         0,
         {D + "1234.5", D + "OK", D + "98.5", D + "0.50", D + "1.25", D + "400.0"}},
        {"markers",
         0x7FFF,
         0x7FFE,
         0x7FFD,
         0x7FFF,
         0x7FFF7FFF,
         0,
         {D + Dashes, D + "OK", D + Dashes, D + "U.R.", D + "O.R.", D + Dashes}},
        {"lowest voltage",
         0x8000,
         0,
         0,
         0,
         0,
         0,
         {D + "0.0", D + "OK", D + "0.0", D + "0.00", D + "0.00", D + "-3276.8"}},
        {"every alarm",
         4000,
         5,
         50,
         985,
         0,
         0x01F0,
         {D + "0.0", A + "ALARM", A + "98.5", A + "0.50", A + "0.05", A + "400.0"}},
        {"current alarm only",
         4000,
         5,
         50,
         985,
         0,
         0x0020,
         {D + "0.0", D + "OK", D + "98.5", D + "0.50", A + "0.05", D + "400.0"}},
    };
    // The only module sits at position 3, so row 0 must be read from block 3: row numbers and
    // positions are not interchangeable.
    LiveGroupBuilder builder({{3, 5}});
    // With function 0 the control cell would show dashes instead of OK or ALARM.
    builder.main.setStringControlFunction(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveImage image;
        image.module(3, 5, c.status).word(3, 2, c.voltage).word(3, 3, c.current).word(3, 4, c.power);
        image.word(3, 5, c.efficiency).energy(3, c.energy);
        const auto live = Decoded(builder, image);
        const CRowVariable& row = live->RowVariable(0);
        EXPECT_EQ(row.TextCol(0), "QDX-SC (Pos. 3)");
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(row.TextCol(col), c.texts[col - 1]) << "cell " << col;
        EXPECT_EQ(row.TextCol(7), "");
    }
}

TEST(DecoderTest, StringControlTextFollowsTheMastersFunction) {
    for (const qint16 function : {0, 1, 2}) {
        SCOPED_TRACE(function);
        LiveGroupBuilder builder({{1, 2}, {2, 2}});
        builder.main.setStringControlFunction(function);
        LiveImage image;
        // 0x0100 is bit 8, the string control alarm, set for the first string only. The total row
        // must show ALARM as soon as one of its strings does, even though the other is OK.
        image.module(1, 2, 0x0100).module(2, 2, 0);
        const auto live = Decoded(builder, image);
        // The alarm counts whatever the function; its text only with a function.
        EXPECT_EQ(live->RowVariable(0).TotalAlarm(), 1);
        EXPECT_EQ(live->RowVariable(0).ControlloStringa(), 1);
        EXPECT_EQ(live->RowVariable(0).TextCol(2), function ? A + "ALARM" : D + Dashes);
        EXPECT_EQ(live->RowVariable(1).TextCol(2), function ? D + "OK" : D + Dashes);
        EXPECT_EQ(live->TextCol(2), function ? A + "ALARM" : D + Dashes);
    }
}

TEST(DecoderTest, AbsentModuleCountsItsErrorAndKeepsItsTexts) {
    const LiveGroupBuilder builder({{1, 2}, {2, 8}});
    // Decoded() makes a new object on every call; here one object has to take two images, because
    // the test is about what survives from the first.
    auto live = std::make_unique<CGruppoMasterVariable>();
    builder.Configure(*live);
    LiveImage image;
    image.module(1, 2).word(1, 2, 2300).module(2, 8).word(2, 2, 250);
    live->ProcessDataVariable(image.bytes());
    ASSERT_EQ(live->RowVariable(0).TextCol(6), D + "230.0");
    ASSERT_EQ(live->QDX_PVariable().TextTempModulePV(), D + "25.0 °C");

    // Bit 9 of a string and bit 10 of an environment module report it absent, and each counts as
    // one error. The readings change in the same image to show that texts freeze while raw values
    // do not: 1000 reaches Voltage() as 100.0, yet cell 6 still says 230.0.
    image.module(1, 2, 0x0200).word(1, 2, 1000).module(2, 8, 0x0400).word(2, 2, 100);
    live->ProcessDataVariable(image.bytes());
    EXPECT_EQ(live->RowVariable(0).ErrorBit(), 0x0010);
    EXPECT_EQ(live->RowVariable(0).AlarmBit(), 0);
    EXPECT_EQ(live->RowVariable(0).TextCol(6), D + "230.0");
    EXPECT_EQ(live->RowVariable(0).Voltage(), 100.0f);
    EXPECT_EQ(live->QDX_PVariable().ErrorBit(), 0x0040);
    EXPECT_EQ(live->QDX_PVariable().TextTempModulePV(), D + "25.0 °C");
    EXPECT_EQ(live->TotalError(), 2);
}

TEST(DecoderTest, InputAndOutputTexts) {
    LiveGroupBuilder builder({{1, 4}, {2, 6}, {3, 7}});
    CLinkAlarm& links = builder.links;
    // QDX-O at position 1: output 1 remote control, output 2 an alarm output,
    // normally closed, with two alarm links and no error link.
    links.setTypeDigOut(0, 0, 0);
    links.setTypeDigOut(0, 1, CLinkAlarm::AlarmOutput);
    links.setInitialOutState(0, 1, 1);
    links.setTotalLinkAlarm(0, 1, 2);
    // QDX-OA at position 3: input 2 a theft-alarm input, output 1 an alarm
    // output normally open with one error link.
    links.setDigInUse(3, 1, 1);
    // Outputs are addressed by position minus 1, here 2, whereas setDigInUse() above takes the
    // position itself, 3. Mixing the two would configure a different module.
    links.setTypeDigOut(2, 0, CLinkAlarm::AlarmOutput);
    links.setInitialOutState(2, 0, 0);
    links.setTotalLinkError(2, 0, 1);
    links.setTotalLinkAlarm(2, 0, 1);

    struct Case {
        const char* what;
        // Each kind uses the four words in its own way: QDX-O has two inputs then two outputs,
        // QDX-OB two inputs, QDX-OA three inputs then one output. Cells without a channel show
        // dashes whatever their word holds.
        std::vector<uint16_t> o, ob, oa;                  // words 2..5 of each block
        std::vector<QString> o_texts, ob_texts, oa_texts; // cells 1..6
        uint16_t oaAlarm;
    };
    // A plain input is ON at 0, but the theft input is ON at 1 and then takes the alarm head.
    // Outputs are ON at 1, except that an alarm output with initial state 1 is inverted: word 0
    // gives OUT2=ON in the alarm colour. Alarm links add one # however many there are, error links
    // a +. The remote control output has no head and ends in a space, but with the marker 0x7FFF
    // it gets the default head and no space.
    const Case cases[] = {
        {"all 0",
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {D + "IN1=ON", D + "IN2=ON", "OUT1=OFF ", A + "OUT2=ON ( # )", D + Dashes, D + Dashes},
         {D + "IN1=ON", D + "IN2=ON", D + Dashes, D + Dashes, D + Dashes, D + Dashes},
         {D + "IN1=ON", D + "AL2=OFF ( L )", D + "IN3=ON", D + "OUT1=OFF ( # + )", D + Dashes, D + Dashes},
         0},
        {"all 1",
         {1, 1, 1, 1},
         {1, 1, 1, 1},
         {1, 1, 1, 1},
         {D + "IN1=OFF", D + "IN2=OFF", "OUT1=ON ", D + "OUT2=OFF ( # )", D + Dashes, D + Dashes},
         {D + "IN1=OFF", D + "IN2=OFF", D + Dashes, D + Dashes, D + Dashes, D + Dashes},
         {D + "IN1=OFF", A + "AL2=ON ( L )", D + "IN3=OFF", A + "OUT1=ON ( # + )", D + Dashes, D + Dashes},
         0x0002},
        {"not available",
         {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF},
         {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF},
         {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF},
         {D + "IN1=" + Dashes, D + "IN2=" + Dashes, D + "OUT1=" + Dashes, D + "OUT2=" + Dashes, D + Dashes,
          D + Dashes},
         {D + "IN1=" + Dashes, D + "IN2=" + Dashes, D + Dashes, D + Dashes, D + Dashes, D + Dashes},
         {D + "IN1=" + Dashes, D + "IN2=" + Dashes, D + "IN3=" + Dashes, D + "OUT1=" + Dashes, D + Dashes,
          D + Dashes},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveImage image;
        image.module(1, 4).module(2, 6).module(3, 7);
        for (int w = 0; w < 4; ++w) {
            image.word(1, 2 + w, c.o[w]);
            image.word(2, 2 + w, c.ob[w]);
            image.word(3, 2 + w, c.oa[w]);
        }
        const auto live = Decoded(builder, image);
        // Row 0 is the output title row, then the modules in position order.
        const std::vector<QString> o = Texts(live->RowVariable(1)), ob = Texts(live->RowVariable(2)),
                                   oa = Texts(live->RowVariable(3));
        EXPECT_EQ(o[0], "QDX-O (Pos. 1)");
        EXPECT_EQ(ob[0], "QDX-OB (Pos. 2)");
        EXPECT_EQ(oa[0], "QDX-OA (Pos. 3)");
        // Dropping the first and last cell leaves cells 1 to 6, the ones the table lists.
        EXPECT_EQ(std::vector<QString>(o.begin() + 1, o.end() - 1), c.o_texts);
        EXPECT_EQ(std::vector<QString>(ob.begin() + 1, ob.end() - 1), c.ob_texts);
        EXPECT_EQ(std::vector<QString>(oa.begin() + 1, oa.end() - 1), c.oa_texts);
        // An output shown in the alarm colour is not an alarm in itself: this word stays 0 even
        // when OUT2 is ON. Only the theft input counts, and as input 2 it sets bit 1, hence
        // 0x0002.
        EXPECT_EQ(live->RowVariable(1).AlarmBit(), 0);
        EXPECT_EQ(live->RowVariable(3).AlarmBit(), c.oaAlarm);
        EXPECT_EQ(live->TotalAlarm(), c.oaAlarm ? 1 : 0);
    }
}

TEST(DecoderTest, MasterTextsInBothUnitSystems) {
    struct Case {
        qint16 units;
        uint16_t t1, t2, bos, input;
        uint32_t energy;
        uint16_t status;
        QString ch1, ch2, bosText, inputText, energyText;
    };
    // Temperatures are signed tenths: -105 is stored as 0xFF97 and must come back as -10.5. The
    // unit system changes the suffix and converts nothing, so 700 reads 70.0 °F. Input 0 is ON and
    // 1 is OFF. Status 0x0380 sets bits 7 to 9, which colour the two temperatures and the
    // efficiency. Energy never has a head here, and the input has one only with its marker.
    const Case cases[] = {
        {0, uint16_t(-105), 253, 923, 0, 12345, 0, D + "-10.5 °C", D + "25.3 °C", D + "92.3%", "ON",
         "1234.5"},
        {1, 700, 0x7FFE, 0x7FFF, 1, 0x7FFF7FFF, 0, D + "70.0 °F", D + "O.R.", D + Dashes, "OFF", Dashes},
        {0, 10, 20, 999, 0x7FFF, 0, 0x0380, A + "1.0 °C", A + "2.0 °C", A + "99.9%", D + Dashes, "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bosText.toStdString());
        // No module is configured: the master's values come from block 0, which needs no entry in
        // the builder.
        LiveGroupBuilder builder;
        builder.main.setUnitaIngFormat(c.units);
        LiveImage image;
        image.module(0, 1, c.status).word(0, 2, c.t1).word(0, 3, c.t2).word(0, 4, c.bos).word(0, 5, c.input);
        image.energy(0, c.energy);
        const auto live = Decoded(builder, image);
        const CQDX_MVariable& m = live->QDX_MVariable();
        EXPECT_EQ(m.TextTempCh1(), c.ch1);
        EXPECT_EQ(m.TextTempCh2(), c.ch2);
        EXPECT_EQ(m.TextBOSEfficiency(), c.bosText);
        EXPECT_EQ(m.TextDigInput(), c.inputText);
        EXPECT_EQ(m.TextACEnergyValue(), c.energyText);
    }
}

TEST(DecoderTest, EnvironmentModuleTextsAndCaption) {
    struct Case {
        int type;
        qint16 units;
        uint16_t cell, air, sun, wind;
        std::vector<QString> texts;
    };
    // Types 3 and 8 are both environment modules. Temperatures and wind are in tenths, but
    // irradiation is shown as it is: 35 gives 3.5 m/s and 1000 gives 1000 W/m². Unit system 1
    // again changes only the suffix, so 93 stays 93.
    const Case cases[] = {
        {3,
         0,
         uint16_t(-105),
         200,
         1000,
         35,
         {D + "-10.5 °C", D + "20.0 °C", D + "1000 W/m²", D + "3.5 m/s"}},
        {8, 1, 500, 0x7FFD, 93, 0x7FFF, {D + "50.0 °F", D + "U.R.", D + "93 W/ft²", D + Dashes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LiveGroupBuilder builder({{1, 2}, {4, c.type}});
        builder.main.setUnitaIngFormat(c.units);
        LiveImage image;
        image.module(1, 2).module(4, static_cast<uint16_t>(c.type));
        image.word(4, 2, c.cell).word(4, 3, c.air).word(4, 4, c.sun).word(4, 5, c.wind);
        const auto live = Decoded(builder, image);
        const CQDX_PVariable& p = live->QDX_PVariable();
        EXPECT_EQ(p.ModulePos(), 4);
        EXPECT_EQ(p.Caption(), "QDX-P (Pos. 4)");
        EXPECT_EQ((std::vector<QString>{p.TextTempModulePV(), p.TextTempAir(), p.TextSolarIrradiation(),
                                        p.TextWindSpeed()}),
                  c.texts);
    }
    // Without one: never decodes, its texts and counts stay as built.
    LiveImage image;
    // The memory offers an environment module at position 4 with every status bit set, but the
    // configuration has none there. The configuration decides, so none of these bits may be
    // counted.
    image.module(1, 2).module(4, 3, 0xFFFF);
    const auto live = Decoded(LiveGroupBuilder({{1, 2}}), image);
    EXPECT_EQ(live->QDX_PVariable().ModulePos(), -1);
    EXPECT_EQ(live->QDX_PVariable().Caption(), "QDX-P (Pos. Not present)");
    EXPECT_EQ(live->QDX_PVariable().TextWindSpeed(), D + Dashes);
    EXPECT_EQ(live->QDX_PVariable().TotalError(), 0);
}

TEST(DecoderTest, RowsLayOutStringsThenTitleAndIOModules) {
    struct Case {
        std::vector<std::pair<int, int>> modules;
        std::vector<int> types;     // row types from row 0; the rest are empty
        std::vector<int> positions; // module positions of those rows (-1 none)
        qint16 environment;
    };
    // Strings, types 2 and 5, come first in position order, then a title row of type 14, then the
    // I/O modules. In the first case position 4 therefore lands in row 1 and position 2 in row 3.
    // Without I/O modules there is no title; without strings it is row 0. Environment modules take
    // no row, and of two the later position is kept: the last case expects 2, not 1.
    const Case cases[] = {
        {{{1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 7}}, {2, 5, 14, 4, 7}, {1, 4, -1, 2, 5}, 3},
        {{{1, 2}, {2, 2}, {3, 8}}, {2, 2}, {1, 2}, 3},
        {{{1, 6}, {2, 4}}, {14, 6, 4}, {-1, 1, 2}, -1},
        {{{1, 3}, {2, 8}}, {}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.size());
        // Nothing is decoded in this test: Configure() alone lays out the rows.
        CGruppoMasterVariable live;
        LiveGroupBuilder builder;
        // Positions count from 1, but setModulo() takes an index from 0.
        for (const auto& [position, type] : c.modules)
            builder.group.setModulo(static_cast<qint16>(position - 1), type);
        builder.Configure(live);
        for (int r = 0; r < 16; ++r) {
            // Guards the indexing below: rows beyond the table must be empty, with type 0 and
            // position -1, and have no entry to look up.
            const bool used = r < static_cast<int>(c.types.size());
            EXPECT_EQ(live.RowVariable(r).ModuleType(), used ? c.types[r] : 0) << "row " << r;
            EXPECT_EQ(live.RowVariable(r).ModulePos(), used ? c.positions[r] : -1) << "row " << r;
        }
        EXPECT_EQ(live.QDX_PVariable().ModulePos(), c.environment);
    }
    CGruppoMasterVariable title;
    LiveGroupBuilder({{1, 4}}).Configure(title);
    // One I/O module gives the title in row 0, the module in row 1 and unused rows from row 2 on.
    // Headings carry no colour head; title cells without a heading show dashes like those of an
    // unused row.
    EXPECT_EQ(Texts(title.RowVariable(0)), (std::vector<QString>{"", "Status", "Status", "Status", "Status",
                                                                 D + Dashes, D + Dashes, "Errors"}));
    EXPECT_EQ(Texts(title.RowVariable(2)), (std::vector<QString>{"", D + Dashes, D + Dashes, D + Dashes,
                                                                 D + Dashes, D + Dashes, D + Dashes, ""}));
}

TEST(DecoderTest, TotalRowOfTheStrings) {
    struct Case {
        const char* what;
        qint16 efficiency;
        std::vector<std::array<uint16_t, 4>> strings; // voltage, current, power, efficiency
        std::vector<uint32_t> energies;
        std::vector<QString> texts; // cells 1, 3, 4, 5, 6
        float voltage;
    };
    // Voltage and efficiency are averaged, the rest summed, and markers count in neither sum nor
    // divisor: (400.0 + 410.0) / 2 gives 405.0 although there are three strings. In the last case
    // each energy is 2147418112; their sum, 4294836224, exceeds a signed 32-bit integer and must
    // still read 429483622.4.
    const Case cases[] = {
        {"average voltage, summed current",
         1,
         {{4000, 125, 50, 900}, {4100, 130, 52, 950}, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}},
         {10, 20, 0x7FFF7FFF},
         {D + "3.0", D + "92.5", D + "1.02", D + "2.55", D + "405.0"},
         405.0f},
        {"efficiency off",
         0,
         {{4000, 125, 50, 900}},
         {0x7FFF7FFF},
         {D + Dashes, D + Dashes, D + "0.50", D + "1.25", D + "400.0"},
         400.0f},
        {"energies past 32 bits",
         0,
         {{1, 1, 1, 1}, {1, 1, 1, 1}},
         {0x7FFF0000, 0x7FFF0000},
         {D + "429483622.4", D + Dashes, D + "0.02", D + "0.02", D + "0.1"},
         0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveGroupBuilder builder;
        builder.main.setPVEfficiencyEnable(c.efficiency);
        LiveImage image;
        for (size_t i = 0; i < c.strings.size(); ++i) {
            // Index i from 0 is position i + 1, and so is its block, because block 0 belongs to
            // the master. The energies list needs one entry per string, as it is read with the
            // same index.
            const int k = static_cast<int>(i) + 1;
            builder.group.setModulo(static_cast<qint16>(i), 2);
            image.module(k, 2);
            for (int w = 0; w < 4; ++w)
                image.word(k, 2 + w, c.strings[i][w]);
            image.energy(k, c.energies[i]);
        }
        const auto live = Decoded(builder, image);
        EXPECT_EQ(live->TextCol(0), "TOTAL");
        EXPECT_EQ((std::vector<QString>{live->TextCol(1), live->TextCol(3), live->TextCol(4),
                                        live->TextCol(5), live->TextCol(6)}),
                  c.texts);
        EXPECT_FLOAT_EQ(live->VoltageTotale(), c.voltage);
    }
    // No string module: markers, and 0 DC energy.
    LiveImage image;
    const auto none = Decoded(LiveGroupBuilder({{1, 4}}), image);
    for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(none->TextCol(col), D + Dashes);
    // With nothing to add up the totals differ: energy falls back to 0, while power keeps the
    // marker 0x7FFF, unscaled, as 32767.
    EXPECT_EQ(none->EnergiaDCTotale(), 0);
    EXPECT_EQ(none->PotenzaTotale(), 32767.0f);
}

TEST(DecoderTest, CountEventsOnlyWhenACountChanges) {
    LiveGroupBuilder builder({{1, 2}});
    CGruppoMasterVariable live;
    builder.Configure(live);
    // Each entry is 0 for errors or 1 for alarms, then the signal's index, old count and new
    // count. The lambdas run inside the emitting call, so the list is complete once
    // ProcessDataVariable() returns. One object serves all steps, since an event depends on the
    // counts of the previous decode.
    std::vector<std::vector<int>> events;
    QObject::connect(&live, &CGruppoMasterVariable::ErrorChanged, [&](qint16 i, qint16 o, qint16 n) {
        events.push_back({0, i, o, n});
    });
    QObject::connect(&live, &CGruppoMasterVariable::AlarmChanged, [&](qint16 i, qint16 o, qint16 n) {
        events.push_back({1, i, o, n});
    });
    // Alarm of the master's channel 1, then two errors and no alarm.
    const uint16_t steps[][2] = {{0x0080, 0}, {0x0080, 0}, {0x0001, 0x0001 | 0x0200}};
    // Step 1 repeats the image of step 0 and must stay silent. In step 2 master bit 0 and string
    // bits 0 and 9 make three errors, reported as a single change from 0 to 3 for the whole group,
    // and ahead of the alarms falling from 1 to 0.
    const std::vector<std::vector<std::vector<int>>> expected = {
        {{1, 0, 0, 1}}, {}, {{0, 0, 0, 3}, {1, 0, 1, 0}}};
    for (size_t s = 0; s < 3; ++s) {
        events.clear();
        LiveImage image;
        image.module(0, 1, steps[s][0]).module(1, 2, steps[s][1]);
        live.ProcessDataVariable(image.bytes());
        EXPECT_EQ(events, expected[s]) << "step " << s;
    }
    // A reset sets the counts to 0 silently: the next decode reports them again.
    live.AzzeraVariable();
    EXPECT_EQ(live.TotalError(), 0);
    // The list still holds the events of step 2, which would otherwise stand before the new one.
    events.clear();
    LiveImage image;
    // The same three errors as in step 2. Without the reset the count would stay at 3 and nothing
    // would be reported.
    image.module(0, 1, 0x0001).module(1, 2, 0x0201);
    live.ProcessDataVariable(image.bytes());
    EXPECT_EQ(events, (std::vector<std::vector<int>>{{0, 0, 0, 3}}));
}

TEST(DecoderTest, FailedReadBufferDecodesAsZerosWithoutErrors) {
    const LiveGroupBuilder builder({{1, 2}, {2, 7}, {3, 8}, {5, 4}});
    CGruppoMasterVariable live;
    builder.Configure(live);
    // A filler other than 0 shows which bytes the call writes and which it leaves alone.
    QByteArray ab(256, '\x5A');
    live.AzzeraVariableMemory(ab);
    // Block number and the type byte expected there. The environment module configured as type 8
    // at position 3 is written as type 3.
    const std::vector<std::pair<int, int>> types = {{0, 1}, {1, 2}, {2, 7}, {3, 3}, {5, 4}};
    for (const auto& [block, type] : types) {
        EXPECT_EQ(ab.at(16 * block), char(type)) << block;
        EXPECT_EQ(ab.mid(16 * block + 1, 15), QByteArray(15, '\0')) << block;
    }
    // Positions without a module are not touched.
    EXPECT_EQ(ab.mid(16 * 4, 16), QByteArray(16, '\x5A'));
    // Block 4 still holds 0x5A5A as its status, so counts of 0 also show that the decode passes
    // over positions without a module.
    live.ProcessDataVariable(ab);
    EXPECT_EQ(live.TotalError(), 0);
    EXPECT_EQ(live.TotalAlarm(), 0);
    EXPECT_EQ(live.RowVariable(0).TextCol(6), D + "0.0");
    EXPECT_EQ(live.QDX_PVariable().TextSolarIrradiation(), D + "0 W/m²");
}

TEST(DecoderTest, SilentGroupShowsDashesAndDropsItsCounts) {
    LiveGroupBuilder builder({{1, 2}, {2, 4}, {3, 3}});
    // With the control function and the efficiency switched on, cells 2 and 3 of the total row
    // have something to show after the first decode. Left off, they would be dashes anyway and the
    // check after ProcessNoAnswer() would tell nothing.
    builder.main.setStringControlFunction(1);
    builder.main.setPVEfficiencyEnable(1);
    CGruppoMasterVariable live;
    builder.Configure(live);
    LiveImage image;
    // Master 0x0081 and string 0x0101 each bring one error and one alarm, and the I/O module's
    // 0x0001 one more error: 3 errors and 2 alarms.
    image.module(0, 1, 0x0081).word(0, 2, 100).module(1, 2, 0x0101).word(1, 2, 2300).energy(1, 99);
    image.module(2, 4, 0x0001).word(2, 2, 1).module(3, 3).word(3, 4, 800);
    live.ProcessDataVariable(image.bytes());
    ASSERT_EQ(live.TotalError(), 3);
    ASSERT_EQ(live.TotalAlarm(), 2);
    // The spies are created after the first decode, so they record only what ProcessNoAnswer()
    // emits.
    QSignalSpy errors(&live, &CGruppoMasterVariable::ErrorChanged);
    QSignalSpy alarms(&live, &CGruppoMasterVariable::AlarmChanged);

    live.ProcessNoAnswer();
    // Asserted, not expected: at(0) on an empty spy would be out of range. Argument 1 is the old
    // count and argument 2 the new one.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(1).toInt(), 3);
    EXPECT_EQ(errors.at(0).at(2).toInt(), 0);
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_EQ(alarms.at(0).at(2).toInt(), 0);
    for (int col = 1; col <= 6; ++col) {
        EXPECT_EQ(live.RowVariable(0).TextCol(col), D + Dashes) << col;
        EXPECT_EQ(live.TextCol(col), D + Dashes) << col;
    }
    // Row 2 is the I/O module, after the string and the title row. Its cells keep the channel
    // label and lose only the value.
    EXPECT_EQ(live.RowVariable(2).TextCol(1), D + "IN1=" + Dashes);
    EXPECT_EQ(live.QDX_MVariable().TextTempCh1(), D + Dashes);
    EXPECT_EQ(live.QDX_PVariable().TextSolarIrradiation(), D + Dashes);
    EXPECT_EQ(live.EnergiaDCTotale(), 0);
    EXPECT_EQ(live.RowVariable(0).ErrorBit(), 0);
}

TEST(DecoderTest, FirmwareVersionText) {
    CGruppoMasterVariable live;
    // Two asterisks stand for an unknown version: before a letter is set, and again with letter
    // 255, even though revision 10 is still stored by then.
    EXPECT_EQ(live.FirmwareVersion(), "**");
    live.setVersionLetterFirmware('A');
    live.setRevisionNumberFirmware(10);
    EXPECT_EQ(live.FirmwareVersion(), "A10");
    live.setVersionLetterFirmware(255);
    EXPECT_EQ(live.FirmwareVersion(), "**");
}

TEST(DecoderTest, SecondCreateOfARowIsAProgrammingError) {
    // GoogleTest runs the block in a child process, so the abort does not end the test run. The
    // message is matched as a regular expression against the child's error output, hence the
    // escaped parentheses. The first Create() must succeed: the text names the second call on the
    // same row as the cause.
    EXPECT_DEATH(
        {
            CRowVariable row;
            row.Create(2, 1);
            row.Create(2, 1);
        },
        "Impossibile creare 2 volte CRowVariable \\(ModuleType=2 ModulePos=1\\)");
}
