/*
 * Checks how CQdxMMainParameter turns its settings into the register images of eleven address
 * groups and back. An image is a byte array in which a 16-bit register takes two bytes, low byte
 * first, so the byte offset of a register is twice its distance from the first register of its
 * group. The tests write images from known settings and compare hex text, or feed in chosen bytes
 * and look at the settings. They also pin down what is lost on the way, what happens for unknown
 * groups and how far a conversion gets in an image that is too short.
 */
#include "model/CQdxMMainParameter.h"
#include "model/MemoryImage.h"
#include "tests/model/ModuleTestTools.h"
#include "tests/support/TestErrors.h"

#include <gtest/gtest.h>

namespace {

// The first `count` bytes of an image as "03 00 ...".
std::string Hex(const QByteArray& ab, int count) {
    return ab.left(count).toHex(' ').toStdString();
}

// Takes the same spaced notation that Hex returns, so inputs and expected bytes read alike.
QByteArray FromHex(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// An image filled with a byte no conversion writes by itself, to see which
// bytes a conversion touched.
QByteArray Marked() {
    return MarkedImage('\xEE');
}

// Converts one group into a marked image and returns its registers plus the next two bytes. For
// group 0 with its 4 words that is 2 * 4 + 2 = 10 bytes. A register the conversion skipped would
// show as "ee ee", and so would no longer match.
std::string Written(CQdxMMainParameter& p, qint16 group) {
    QByteArray ab = Marked();
    EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(group, ab));
    return Hex(ab, 2 * p.TotalWordGroup(group) + 2);
}

// A value in every device setting, none equal to another or to its default.
void FillDistinct(CQdxMMainParameter& p) {
    // High and low byte differ in the two-byte values, so swapped bytes are noticed: 0x0102 has to
    // appear as "02 01".
    p.setPassword(0x0102);
    p.setDigitalInputPrescaler(0x0304);
    p.setUnitaIngFormat(0x0506);
    p.setPVEfficiencyEnable(0x0708);
    p.setPVEfficiencyCalcType(0x090A);
    p.setStringControlFunction(0x0B0C);
    p.setDataLogEnable(0x0D0E);
    p.setDataLogTimeInt(0x0F10);
    p.setBaudRate(0x1112);
    p.setClockFormat(0x1314);
    p.setDayLightSaving(0x1516);
    p.SetSolarLegalParam(0x1718, 0x191A, 0x1B1C, 0x1D1E, 0x1F20, 0x2122);
    // These three share register 127, where arbitrary numbers would not survive. Enable 1 and
    // source 1 are what let the meter code 4 through.
    p.setDCACEfficiencyEnable(1);
    p.setSourceACEnergy(1);
    p.setEnergyCounterInstr(4);
    // Only the low bytes 0x24 and 0x26 reach the image; the high bytes are there to show that they
    // are dropped.
    p.setAlarmLinkModuleError(0, 0x2324);
    p.setAlarmLinkModuleError(1, 0x2526);
    p.setDigInUseMask(0, 0x2728);
    p.setDigInUseMask(1, 0x292A);
    // The top bit makes this a negative qint16; its bytes must still come out as "ac ab".
    p.setDigInUseMask(2, static_cast<qint16>(0xABAC));
    p.setAlarmLinkTheftFibraOttica(0x2D2E);
    p.setAlarmNegativeCurrentString(0x2F30);
}

struct EnergyState {
    qint16 enable, source, meter;
};

// Gathers the settings that register 127 encodes together, so that one comparison covers them.
EnergyState EnergyOf(const CQdxMMainParameter& p) {
    return {p.DCACEfficiencyEnable(), p.SourceACEnergy(), p.EnergyCounterInstr()};
}

bool operator==(const EnergyState& a, const EnergyState& b) {
    return a.enable == b.enable && a.source == b.source && a.meter == b.meter;
}

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// EnergyState. Without it a failed comparison would print raw bytes.
void PrintTo(const EnergyState& s, std::ostream* os) {
    *os << "{" << s.enable << ", " << s.source << ", " << s.meter << "}";
}

} // namespace

TEST(CQdxMMainMemoryImage, ElevenAddressGroups) {
    const CQdxMMainParameter p;
    // Each pair is the first register and the number of words. The position in the list is the
    // group number the conversions take: 121 is group 5, and its seventh word is register 127.
    ExpectAddressGroups(p, {{80, 4},
                            {85, 1},
                            {91, 3},
                            {95, 2},
                            {99, 4},
                            {121, 7},
                            {130, 1},
                            {137, 1},
                            {138, 3},
                            {144, 1},
                            {0x5020, 1}});
}

TEST(CQdxMMainMemoryImage, NewObjectImages) {
    CQdxMMainParameter p;
    // Each image is followed by two bytes the conversion must leave alone.
    EXPECT_EQ(Written(p, 0), "00 00 01 00 00 00 00 00 ee ee");
    // Words 0 to 5 are the daylight-saving rule 3, 0, 2, 10, 0, 3, with 10 as "0a". Word 6 is the
    // energy code, 0 while the measurement is off.
    EXPECT_EQ(Written(p, 5), "03 00 00 00 02 00 0a 00 00 00 03 00 00 00 ee ee");
    EXPECT_EQ(Written(p, 7), "01 00 ee ee");
    EXPECT_EQ(Written(p, 2), "00 00 01 00 00 00 ee ee");
}

// UnitaIngFormat (0x0506) goes out twice, as the last word of group 0 and as group 1. Word 1 of
// groups 0 and 4 and the word of group 7 come from no setting: they are 1, 0 and 1 whatever was
// filled in.
TEST(CQdxMMainMemoryImage, EverySettingLandsInItsRegister) {
    CQdxMMainParameter p;
    FillDistinct(p);
    const struct {
        qint16 group;
        const char* bytes;
    } cases[] = {
        {0, "02 01 01 00 04 03 06 05 ee ee"},
        {1, "06 05 ee ee"},
        {2, "08 07 0a 09 0c 0b ee ee"},
        {3, "0e 0d 10 0f ee ee"},
        {4, "12 11 00 00 14 13 16 15 ee ee"},
        {5, "18 17 1a 19 1c 1b 1e 1d 20 1f 22 21 04 00 ee ee"},
        {6, "24 26 ee ee"},
        {7, "01 00 ee ee"},
        {8, "28 27 2a 29 ac ab ee ee"},
        {9, "2e 2d ee ee"},
        {10, "30 2f ee ee"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(p, c.group), c.bytes) << "group " << c.group;
}

TEST(CQdxMMainMemoryImage, ImagesReadBackIntoTheSameSettings) {
    CQdxMMainParameter written;
    FillDistinct(written);
    CQdxMMainParameter read;
    // The settings are spread over the groups and `read` collects them one group at a time, so the
    // checks have to wait for the end of the loop.
    for (qint16 n = 0; n < written.TotalAddressGroup(); ++n) {
        QByteArray ab = MemoryImage::Make();
        written.ConvertUserSetupToMemorySetup(n, ab);
        EXPECT_TRUE(read.ConvertMemorySetupToUserSetup(n, ab));
    }
    EXPECT_EQ(read.Password(), written.Password());
    EXPECT_EQ(read.DigitalInputPrescaler(), written.DigitalInputPrescaler());
    EXPECT_EQ(read.UnitaIngFormat(), written.UnitaIngFormat());
    EXPECT_EQ(read.PVEfficiencyEnable(), written.PVEfficiencyEnable());
    EXPECT_EQ(read.PVEfficiencyCalcType(), written.PVEfficiencyCalcType());
    EXPECT_EQ(read.StringControlFunction(), written.StringControlFunction());
    EXPECT_EQ(read.DataLogEnable(), written.DataLogEnable());
    EXPECT_EQ(read.DataLogTimeInt(), written.DataLogTimeInt());
    EXPECT_EQ(read.BaudRate(), written.BaudRate());
    EXPECT_EQ(read.ClockFormat(), written.ClockFormat());
    EXPECT_EQ(read.DayLightSaving(), written.DayLightSaving());
    qint16 r[6], w[6];
    read.GetSolarLegalParam(r[0], r[1], r[2], r[3], r[4], r[5]);
    written.GetSolarLegalParam(w[0], w[1], w[2], w[3], w[4], w[5]);
    EXPECT_TRUE(std::equal(r, r + 6, w));
    EXPECT_EQ(EnergyOf(read), EnergyOf(written));
    // Register 130 holds one byte per link.
    EXPECT_EQ(read.AlarmLinkModuleError(0), 0x24);
    EXPECT_EQ(read.AlarmLinkModuleError(1), 0x26);
    for (qint16 k = 0; k < 3; ++k)
        EXPECT_EQ(read.DigInUseMask(k), written.DigInUseMask(k));
    EXPECT_EQ(read.AlarmLinkTheftFibraOttica(), written.AlarmLinkTheftFibraOttica());
    EXPECT_EQ(read.AlarmNegativeCurrentString(), written.AlarmNegativeCurrentString());
    // FillDistinct does not set this flag; it comes from reading groups 5 and 7.
    EXPECT_EQ(read.ErrorStringNotConnected(), 1);
}

TEST(CQdxMMainMemoryImage, HighestPasswordLowByteFirst) {
    CQdxMMainParameter p;
    p.setPassword(9999);
    QByteArray ab = MemoryImage::Make();
    p.ConvertUserSetupToMemorySetup(0, ab);
    // 9999 is 0x270F, hence 0f in byte 0 and 27 in byte 1.
    EXPECT_EQ(Hex(ab, 2), "0f 27");
    CQdxMMainParameter read;
    read.ConvertMemorySetupToUserSetup(0, ab);
    EXPECT_EQ(read.Password(), 9999);
}

// The code is 0 when the measurement is off, 1 when it is on with source 0, and the meter's code
// when it is on with source 1. Codes 0 and 1 carry no meter, and the meter then reads back as 2:
// {0, 0, 4} becomes {0, 0, 2}.
TEST(CQdxMMainMemoryImage, EnergySourceCodeOfRegister127) {
    const struct {
        EnergyState settings;
        qint16 sundaySolarToLegal;
        const char* group5;
        EnergyState readBack;
    } cases[] = {
        {{1, 0, 0}, 2, "03 00 02 00 02 00 0a 00 00 00 03 00 01 00", {1, 0, 2}},
        {{1, 1, 3}, 0, "03 00 00 00 02 00 0a 00 00 00 03 00 03 00", {1, 1, 3}},
        {{0, 0, 4}, 0, "03 00 00 00 02 00 0a 00 00 00 03 00 00 00", {0, 0, 2}},
        // Only exactly 1 switches the measurement on.
        {{2, 1, 3}, 0, "03 00 00 00 02 00 0a 00 00 00 03 00 00 00", {0, 0, 2}},
        // The meter's code goes in as its low byte.
        {{1, 1, 0x0104}, 0, "03 00 00 00 02 00 0a 00 00 00 03 00 04 00", {1, 1, 4}},
    };
    for (const auto& c : cases) {
        CQdxMMainParameter p;
        p.setDCACEfficiencyEnable(c.settings.enable);
        p.setSourceACEnergy(c.settings.source);
        p.setEnergyCounterInstr(c.settings.meter);
        p.SetSolarLegalParam(3, c.sundaySolarToLegal, 2, 10, 0, 3);
        QByteArray ab = MemoryImage::Make();
        p.ConvertUserSetupToMemorySetup(5, ab);
        EXPECT_EQ(Hex(ab, 14), c.group5);
        CQdxMMainParameter read;
        read.ConvertMemorySetupToUserSetup(5, ab);
        EXPECT_EQ(EnergyOf(read), c.readBack) << c.group5;
    }
}

TEST(CQdxMMainMemoryImage, EnergySourceByteFromADevice) {
    const struct {
        quint8 byte12;
        EnergyState settings;
    } cases[] = {{0, {0, 0, 2}}, {1, {1, 0, 2}}, {3, {1, 1, 3}}, {200, {1, 1, 200}}};
    for (const auto& c : cases) {
        QByteArray ab = MemoryImage::Make();
        // Register 127 is word 6 of group 5, so its low byte is byte 12.
        ab[12] = static_cast<char>(c.byte12);
        ab[13] = '\xFF'; // not looked at
        CQdxMMainParameter read;
        // No case expects 4, so the 2 that follows from bytes 0 and 1 must be set by the
        // conversion and cannot be a leftover.
        read.setEnergyCounterInstr(4);
        read.ConvertMemorySetupToUserSetup(5, ab);
        EXPECT_EQ(EnergyOf(read), c.settings) << "byte 12 = " << int(c.byte12);
    }
}

TEST(CQdxMMainMemoryImage, FixedRegistersAreNeitherReadNorKept) {
    CQdxMMainParameter p;
    QByteArray group0 = FromHex("00 00 05 00 00 00 00 00");
    QByteArray group4 = FromHex("00 00 07 00 00 00 00 00");
    // The device values 5 and 7 sit in word 1. The same arrays are written over afterwards, so
    // either number would still be there if the conversion kept it or skipped the word.
    p.ConvertMemorySetupToUserSetup(0, group0);
    p.ConvertMemorySetupToUserSetup(4, group4);
    p.ConvertUserSetupToMemorySetup(0, group0);
    p.ConvertUserSetupToMemorySetup(4, group4);
    EXPECT_EQ(Hex(group0, 8), "00 00 01 00 00 00 00 00");
    EXPECT_EQ(Hex(group4, 8), "00 00 00 00 00 00 00 00");
}

TEST(CQdxMMainMemoryImage, ModuleErrorLinksAndMasks) {
    CQdxMMainParameter p;
    p.setAlarmLinkModuleError(0, 5);
    p.setAlarmLinkModuleError(1, 31);
    p.setDigInUseMask(2, static_cast<qint16>(0x8000));
    QByteArray ab = MemoryImage::Make();
    p.ConvertUserSetupToMemorySetup(6, ab);
    // Link 1 is the high byte and link 0 the low one: 31 is 0x1F and 5 is 0x05.
    EXPECT_EQ(MemoryImage::Word(ab, 0), 0x1F05);
    p.ConvertUserSetupToMemorySetup(8, ab);
    EXPECT_EQ(Hex(ab, 6), "00 00 00 00 00 80");

    // A device byte reads as 0..255, never negative.
    CQdxMMainParameter read;
    read.ConvertMemorySetupToUserSetup(6, FromHex("ff 80"));
    EXPECT_EQ(read.AlarmLinkModuleError(0), 255);
    EXPECT_EQ(read.AlarmLinkModuleError(1), 128);
}

TEST(CQdxMMainMemoryImage, LinkCounts) {
    CQdxMMainParameter p;
    EXPECT_EQ(p.GetCountAlarmLinkToCode(0), 1) << "a new theft link is 'No alarm'";
    // Both module-error links start at 0 and are counted one by one, so code 0 gives 2.
    EXPECT_EQ(p.GetCountErrorLinkToCode(0), 2);
    p.setAlarmLinkModuleError(0, 5);
    p.setAlarmLinkModuleError(1, 31);
    p.setAlarmLinkTheftFibraOttica(9);
    const struct {
        qint32 code;
        qint16 alarms, errors;
    } cases[] = {{0, 0, 0}, {5, 0, 1}, {9, 1, 0}, {31, 0, 1}, {31 + 65536, 0, 0}};
    // 31 + 65536 has 31 in its low 16 bits. Its count of 0 shows that the code is compared at full
    // width and not cut to a qint16 first.
    for (const auto& c : cases) {
        EXPECT_EQ(p.GetCountAlarmLinkToCode(c.code), c.alarms) << c.code;
        EXPECT_EQ(p.GetCountErrorLinkToCode(c.code), c.errors) << c.code;
    }
    p.setAlarmLinkModuleError(1, 5);
    EXPECT_EQ(p.GetCountErrorLinkToCode(5), 2);
}

TEST(CQdxMMainMemoryImage, DeviceReadOfGroup5Or7SetsTheConnectedFlag) {
    for (qint16 group : {5, 7}) {
        CQdxMMainParameter p;
        // Group 0 comes first to show that a device read as such does not raise the flag.
        p.ConvertMemorySetupToUserSetup(0, MemoryImage::Make());
        EXPECT_EQ(p.ErrorStringNotConnected(), 0);
        p.ConvertMemorySetupToUserSetup(group, MemoryImage::Make());
        EXPECT_EQ(p.ErrorStringNotConnected(), 1) << "group " << group;
    }
}

TEST(CQdxMMainMemoryImage, UnknownGroupChangesNothing) {
    // These are the neighbours of the valid range 0 to 10. Both conversions return true for them,
    // so a caller cannot tell an unknown group from the result.
    for (qint16 group : {-1, 11}) {
        CQdxMMainParameter p;
        FillDistinct(p);
        QByteArray ab = Marked();
        EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(group, ab));
        EXPECT_EQ(ab, Marked());
        EXPECT_TRUE(p.ConvertMemorySetupToUserSetup(group, MemoryImage::Make()));
        EXPECT_EQ(p.Password(), 0x0102);
        EXPECT_EQ(p.DigInUseMask(2), static_cast<qint16>(0xABAC));
        EXPECT_EQ(p.ErrorStringNotConnected(), 0);
    }
}

TEST(CQdxMMainMemoryImage, ShortImageFailsAtTheFirstMissingByte) {
    CQdxMMainParameter p;
    p.setPassword(0x0102);
    QByteArray ab(3, '\xEE');
    EXPECT_EQ(ErrorOf([&] { p.ConvertUserSetupToMemorySetup(0, ab); }).number(), 9);
    // Three bytes hold word 0 but only half of word 1. Byte 2 keeps its mark, so no half word is
    // written, yet word 0 is not taken back.
    EXPECT_EQ(Hex(ab, 3), "02 01 ee") << "the password was written before the failure";

    // Words 0..3 of the rule fit, word 4 does not.
    const QByteArray rule = FromHex("01 00 02 00 03 00 04 00");
    EXPECT_EQ(ErrorOf([&] { p.ConvertMemorySetupToUserSetup(5, rule); }).number(), 9);
    qint16 r[6];
    p.GetSolarLegalParam(r[0], r[1], r[2], r[3], r[4], r[5]);
    // The first four values come from the image, while 0 and 3 are still the defaults. A failed
    // read therefore leaves a mix of new and old settings.
    EXPECT_EQ(std::vector<qint16>(r, r + 6), (std::vector<qint16>{1, 2, 3, 4, 0, 3}));
    EXPECT_EQ(p.ErrorStringNotConnected(), 0);
}
