/*
 * Follows the settings of a CQdxOParameter between the object, the device block, the archive row
 * and the report, and watches a second holder of the same data, the shared CLinkAlarm. The setters
 * for output type, starting state and input mode write to that table too, so an object needs its
 * position and its table before they are called. Tests therefore build objects with Module(), give
 * them values with Fill() and compare the object through Settings() and the table through
 * Snapshot(). Device reads, archive loads and copies are expected to update the table as well.
 */
#include "model/CQdxOParameter.h"
#include "model/CLinkAlarm.h"
#include "model/MemoryImage.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestTrace.h"

#include "tests/model/ReportRows.h"
#include <QList>
#include <QPair>

#include <gtest/gtest.h>

namespace {

using Values = QList<qint16>;

// Every stored setting: type, then per output its six words, then the inputs.
Values Settings(const CQdxOParameter& p) {
    // Index 0 is the type, 1 to 6 belong to output 1, 7 to 12 to output 2 and 13 to 15 to the
    // inputs. The archive columns from m_Base00 use the same order, so an index here is also a
    // column number.
    Values v{p.ModuleType()};
    for (qint16 i = 0; i < CQdxOParameter::OutputCount; ++i)
        v << p.TypeDigOut(i) << p.InitialOutState(i) << p.OnHour(i) << p.OnMinute(i) << p.OffHour(i)
          << p.OffMinute(i);
    for (qint16 i = 0; i < CQdxOParameter::InputCount; ++i)
        v << p.DigInUse(i);
    return v;
}

// The settings of a new object of module type `type`.
Values Defaults(qint16 type) {
    // Both switching times start at noon, which explains the two pairs of 12 and 0 for each
    // output.
    return Values{type, 0, 0, 12, 0, 12, 0, 0, 0, 12, 0, 12, 0, 0, 0, 0};
}

// Everything the shared table holds.
Values Snapshot(const CLinkAlarm& t) {
    // Outputs come first, with type and state side by side, so the type of an output is at 2 * (2
    // * pos + ch) and its state one further. The input masks follow at the end.
    Values v;
    for (qint16 pos = 0; pos < CLinkAlarm::PositionCount; ++pos)
        for (qint16 ch = 0; ch < CLinkAlarm::OutputCount; ++ch)
            v << t.TypeDigOut(pos, ch) << t.InitialOutState(pos, ch);
    for (qint16 k = 0; k < CLinkAlarm::MaskCount; ++k)
        v << t.DigInUseBitMask(k);
    return v;
}

// An object at `position` of `type`, tied to `table`, as the configuration set makes it.
CQdxOParameter Module(qint16 position, CLinkAlarm* table, qint16 type = CQdxOParameter::TypeQdxO) {
    // Type and position can be set without a table; the setters for output types, states and input
    // modes cannot, so the table is linked before the object is handed out.
    CQdxOParameter p;
    p.setModuleType(type);
    p.setModuloPos(position);
    p.setLinkAlarm(table);
    return p;
}

// Distinct non-default values everywhere, through the lets.
void Fill(CQdxOParameter& p) {
    // The object must already have a table, because this call and several below mirror their value
    // into it.
    p.setTypeDigOut(0, 1);
    p.setInitialOutState(0, 1);
    p.setOnHour(0, 6);
    p.setOnMinute(0, 15);
    p.setOffHour(0, 22);
    p.setOffMinute(0, 45);
    p.setTypeDigOut(1, 2);
    p.setInitialOutState(1, 0);
    p.setOnHour(1, 25); // out of range: kept as it is
    p.setOnMinute(1, 59);
    p.setOffHour(1, 0);
    p.setOffMinute(1, 1);
    p.setDigInUse(0, 1);
    p.setDigInUse(1, 0);
    p.setDigInUse(2, 1);
}

using Items = QList<QPair<QString, qint32>>;

// Stands in for a combo box: CaricaListAlarmLink calls AddText for each choice, and the pairs are
// kept in call order for comparison.
struct RecordingCombo {
    Items items;
    void AddText(const QString& text, qint32 itemData) { items.append({text, itemData}); }
};

Items LinkChoices(const CLinkAlarm& table) {
    RecordingCombo cb;
    table.CaricaListAlarmLink(cb, false);
    return cb.items;
}

const QStringList Heads{"#SBAC#PARAMETER NAME", "#SBAC#PARAMETER VALUE"};

} // namespace

TEST(CQdxOParameter, NewObject) {
    CQdxOParameter p;
    EXPECT_EQ(p.ClassName(), "CQdxOParameter");
    EXPECT_EQ(p.ModuloPos(), 0);
    EXPECT_EQ(p.LinkAlarm(), nullptr);
    EXPECT_EQ(Settings(p), Defaults(4));
    for (qint16 i = 0; i < CQdxOParameter::OutputCount; ++i) {
        EXPECT_EQ(p.OnTime(i), QTime(12, 0, 0));
        EXPECT_EQ(p.OffTime(i), QTime(12, 0, 0));
    }

    // The marker bytes reveal how far the conversion writes.
    QByteArray ab(MemoryImage::Size, '\xAA');
    EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(0, ab));
    // Words are low byte first, so 0400 is type 4 and each 0C00 is hour 12. The 13 words are the
    // type and six values for each of the two outputs, 26 bytes in all; input modes are absent.
    const QByteArray block = QByteArray::fromHex("0400 0000 0000 0C00 0000 0C00 0000"
                                                 "0000 0000 0C00 0000 0C00 0000");
    EXPECT_EQ(ab.left(26).toHex(' '), block.toHex(' '));
    EXPECT_EQ(MemoryImage::Byte(ab, 26), 0xAA) << "only the block's 13 words are written";
}

TEST(CQdxOParameter, PositionNamesTheObjectAndPlacesItsBlock) {
    const struct {
        qint16 position;
        const char* name;
        qint16 start;
    } cases[] = {
        {3, "CQdxModulo03_QdxO", 320}, {1, "CQdxModulo01_QdxO", 256}, {15, "CQdxModulo15_QdxO", 704}};
    for (const auto& c : cases) {
        CQdxOParameter p;
        p.setModuloPos(c.position);
        EXPECT_EQ(p.ClassName(), c.name);
        EXPECT_EQ(p.TotalAddressGroup(), 1);
        // Group 1 does not exist, yet it gives the same start as group 0: the address depends on
        // the position alone, as 224 + 32 * position.
        for (qint16 nGroup : {0, 1})
            EXPECT_EQ(p.StartAddressGroup(nGroup), c.start);
        EXPECT_EQ(p.TotalWordGroup(0), 13);
    }
    CQdxOParameter p;
    // This module consumes no alarm links of its own, so both counts must be 0; checking the sum
    // covers them in one go.
    for (qint32 code : {0, 1, 2, 7, 31})
        EXPECT_EQ(p.GetCountAlarmLinkToCode(code) + p.GetCountErrorLinkToCode(code), 0) << code;
}

TEST(CQdxOParameter, ModuleNameByType) {
    // Types 4, 6 and 7 have a name. Type 5 lies between them and still gives an empty name, so a
    // range check would not do.
    const QPair<qint16, QString> cases[] = {{4, "QDX-O"}, {6, "QDX-OB"}, {7, "QDX-OA"}, {5, ""}, {0, ""}};
    CQdxOParameter p;
    for (const auto& [type, name] : cases) {
        p.setModuleType(type);
        EXPECT_EQ(p.ModuleName(), name) << type;
    }
}

TEST(CQdxOParameter, SwitchingTimes) {
    CQdxOParameter p;
    // Only hour and minute are stored, so the 30 seconds are lost.
    p.setOnTime(0, QTime(7, 45, 30));
    EXPECT_EQ(p.OnTime(0), QTime(7, 45, 0));
    EXPECT_EQ(p.OnHour(0), 7);
    EXPECT_EQ(p.OnMinute(0), 45);
    p.setOffTime(1, QTime(23, 59, 59));
    EXPECT_EQ(p.OffHour(1), 23);
    EXPECT_EQ(p.OffMinute(1), 59);
    EXPECT_EQ(p.OffTime(0), QTime(12, 0, 0)) << "the other output keeps its time";

    // Out-of-range parts are kept, but are no time of day.
    p.setOnHour(0, 25);
    EXPECT_EQ(p.OnHour(0), 25);
    // Hour 25 cannot form a time, so the getter answers midnight while the stored hour stays 25.
    // The same goes for minute 60 below.
    EXPECT_EQ(p.OnTime(0), QTime(0, 0, 0));
    p.setOffMinute(0, 60);
    EXPECT_EQ(p.OffTime(0), QTime(0, 0, 0));
    // The device gets the stored numbers, not the midnight substitute: word 3 is the first
    // output's hour of activation and word 6 its minute of deactivation.
    QByteArray ab = MemoryImage::Make();
    p.ConvertUserSetupToMemorySetup(0, ab);
    EXPECT_EQ(MemoryImage::Word(ab, 3), 25);
    EXPECT_EQ(MemoryImage::Word(ab, 6), 60);

    const Values before = Settings(p);
    // An invalid QTime is refused with error 5 before hour or minute is touched.
    EXPECT_EQ(ErrorOf([&] { p.setOnTime(0, QTime()); }).number(), 5);
    EXPECT_EQ(ErrorOf([&] { p.setOffTime(1, QTime()); }).number(), 5);
    EXPECT_EQ(Settings(p), before);
}

TEST(CQdxOParameter, IndexOutOfRangeChangesNothing) {
    CLinkAlarm table;
    CQdxOParameter p = Module(3, &table);
    const Values before = Settings(p);
    const Values tableBefore = Snapshot(table);
    // One index below the range and one just above it, as there are two outputs. Looping over
    // member pointers puts all six getters and setters through the same check.
    for (qint16 i : {-1, 2}) {
        for (auto get :
             {&CQdxOParameter::TypeDigOut, &CQdxOParameter::InitialOutState, &CQdxOParameter::OnHour,
              &CQdxOParameter::OnMinute, &CQdxOParameter::OffHour, &CQdxOParameter::OffMinute})
            EXPECT_EQ(ErrorOf([&] { (p.*get)(i); }).number(), 9) << i;
        for (auto set :
             {&CQdxOParameter::setTypeDigOut, &CQdxOParameter::setInitialOutState, &CQdxOParameter::setOnHour,
              &CQdxOParameter::setOnMinute, &CQdxOParameter::setOffHour, &CQdxOParameter::setOffMinute})
            EXPECT_EQ(ErrorOf([&] { (p.*set)(i, 1); }).number(), 9) << i;
        EXPECT_EQ(ErrorOf([&] { p.OnTime(i); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { p.setOffTime(i, QTime(1, 2)); }).number(), 9);
    }
    // There are three inputs, so 3 is the first index that does not exist.
    for (qint16 i : {-1, 3}) {
        EXPECT_EQ(ErrorOf([&] { p.DigInUse(i); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { p.setDigInUse(i, 1); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { p.ProcessDigInUseMask(-1, i); }).number(), 9);
    }
    EXPECT_EQ(Settings(p), before);
    // The table is checked as well, since a setter that mirrored before testing its index would
    // damage another entry.
    EXPECT_EQ(Snapshot(table), tableBefore);
}

TEST(CQdxOParameter, OutputLetsKeepTheSharedTableInStep) {
    CLinkAlarm table;
    CQdxOParameter p = Module(3, &table);
    Values expected = Snapshot(table);

    p.setTypeDigOut(1, CQdxOParameter::AlarmOutput);
    EXPECT_EQ(p.TypeDigOut(1), 1);
    // The table counts positions from 0, so position 3 is entry 2, and output index 1 is channel
    // 2.
    EXPECT_EQ(table.TypeDigOut(2, 1), 1);
    // Only an output of alarm type is offered as a link target, so a single entry joins "No
    // alarm". Its code 7 is 2 * 3 + 2 - 1.
    EXPECT_EQ(LinkChoices(table), (Items{{"No alarm", 0}, {"Position 3, ch. 2", 7}}));

    p.setInitialOutState(1, 1);
    EXPECT_EQ(table.InitialOutState(2, 1), 1);
    p.setTypeDigOut(0, CQdxOParameter::TimedOutput);
    EXPECT_EQ(table.TypeDigOut(2, 0), 2);
    // Only the two entries of position 3 changed.
    expected[2 * (2 * 2 + 0)] = 2;
    // With position index 2, output 1 has its type at 2 * 4 = 8 and output 2 its type at 2 * 5 =
    // 10, followed by its state at 11.
    expected[2 * (2 * 2 + 1)] = 1;
    expected[2 * (2 * 2 + 1) + 1] = 1;
    EXPECT_EQ(Snapshot(table), expected);

    // The switching times are not mirrored.
    p.setOnHour(0, 5);
    p.setOffTime(1, QTime(9, 30));
    EXPECT_EQ(Snapshot(table), expected);
}

// The table holds one mask per input with one bit per position. Here the bit number is the
// position itself, so position 5 is bit 5 or 0x0020, whereas output entries are indexed by
// position - 1.
TEST(CQdxOParameter, InputLetsKeepTheSharedMaskInStep) {
    CLinkAlarm table;
    // Bits 15 and 0 belong to other positions and must survive. Setting bit 5 turns 0x8001 into
    // 0x8021, and the casts to unsigned keep the sign bit from disturbing the comparison.
    table.setDigInUseBitMask(2, static_cast<qint16>(0x8001));
    table.setDigInUseBitMask(0, 0x0020);
    CQdxOParameter p = Module(5, &table, CQdxOParameter::TypeQdxOA);

    p.setDigInUse(2, 1);
    EXPECT_EQ(p.DigInUse(2), 1);
    EXPECT_EQ(static_cast<quint16>(table.DigInUseBitMask(2)), 0x8021u);
    p.setDigInUse(2, 0);
    EXPECT_EQ(static_cast<quint16>(table.DigInUseBitMask(2)), 0x8001u) << "that bit and no other";
    p.setDigInUse(0, 2); // any value but 1 clears the bit, and is stored as given
    EXPECT_EQ(p.DigInUse(0), 2);
    EXPECT_EQ(table.DigInUseBitMask(0), 0);
}

TEST(CQdxOParameter, ProcessDigInUseMaskLeavesTheTableAlone) {
    CLinkAlarm table;
    // Position 5 finds its bit set, and position 4 finds bit 4 clear. An off-by-one in the bit
    // number would fail the first case.
    const qint16 mask = 0x0021; // bits 0 and 5
    const struct {
        qint16 position;
        qint16 expected;
    } cases[] = {{5, 1}, {4, 0}};
    for (const auto& c : cases) {
        CQdxOParameter p = Module(c.position, &table, CQdxOParameter::TypeQdxOA);
        // This call goes from mask to object only. Using setDigInUse instead would write back to
        // the table, whose mask has to remain 0 here.
        p.ProcessDigInUseMask(mask, 0);
        EXPECT_EQ(p.DigInUse(0), c.expected) << c.position;
        EXPECT_EQ(p.DigInUse(1), 0);
        EXPECT_EQ(table.DigInUseBitMask(0), 0);
    }
    CQdxOParameter unlinked; // no table needed: nothing is mirrored
    unlinked.setModuloPos(5);
    unlinked.ProcessDigInUseMask(mask, 2);
    EXPECT_EQ(unlinked.DigInUse(2), 1);
}

TEST(CQdxOParameter, DeviceBlockRoundTripAndMirror) {
    CLinkAlarm table;
    table.setDigInUseBitMask(1, 0x0008);
    CQdxOParameter source = Module(3, &table, CQdxOParameter::TypeQdxOA);
    Fill(source);
    QByteArray ab = MemoryImage::Make();
    EXPECT_TRUE(source.ConvertUserSetupToMemorySetup(0, ab));
    Values words;
    // The device block and the first 13 archive columns share one order, so the words can be
    // compared with the head of Settings().
    for (int k = 0; k < 13; ++k)
        words << MemoryImage::Word(ab, k);
    EXPECT_EQ(words, Settings(source).mid(0, 13)) << "the device words are the row's first 13 columns";

    // Another group's table, with something else at position 3.
    CLinkAlarm other;
    // Values the block does not contain are planted, so the checks below prove that the read
    // replaced the entries in the table: type 4 becomes 1 and state 7 becomes 0.
    other.setTypeDigOut(2, 0, 4);
    other.setInitialOutState(2, 1, 7);
    CQdxOParameter read = Module(3, &other);
    // The block has no input modes, so this one has to outlast the read, in the object as well as
    // in the mask.
    read.setDigInUse(1, 1);
    const qint16 maskBefore = other.DigInUseBitMask(1);
    // Group number 5 works like group 0, as the class has a single block and reads it whatever the
    // number.
    EXPECT_TRUE(read.ConvertMemorySetupToUserSetup(5, ab));
    Values expected = Settings(source);
    expected[14] = 1; // input modes are not in the block
    expected[13] = expected[15] = 0;
    EXPECT_EQ(Settings(read), expected);
    EXPECT_EQ(read.ModuleType(), 7) << "word 0 is taken as it stands";
    EXPECT_EQ(other.TypeDigOut(2, 0), 1);
    EXPECT_EQ(other.InitialOutState(2, 0), 1);
    EXPECT_EQ(other.TypeDigOut(2, 1), 2);
    EXPECT_EQ(other.InitialOutState(2, 1), 0);
    EXPECT_EQ(other.DigInUseBitMask(1), maskBefore);
}

TEST(CQdxOParameter, ShortImageIsRefusedBeforeAnythingChanges) {
    CLinkAlarm table;
    CQdxOParameter p = Module(3, &table);
    // 25 bytes are one short of the 13 words. The size is checked before the first word moves, so
    // unlike CQdxMTempParameter nothing is left half done in the image, the object or the table.
    const QByteArray original(25, '\x11');
    QByteArray ab = original;
    EXPECT_EQ(ErrorOf([&] { p.ConvertUserSetupToMemorySetup(0, ab); }).number(), 9);
    EXPECT_EQ(ab, original);
    EXPECT_EQ(ErrorOf([&] { p.ConvertMemorySetupToUserSetup(0, ab); }).number(), 9);
    EXPECT_EQ(Settings(p), Defaults(4));
    // 255 is what a new table holds for an output that no module has described yet.
    EXPECT_EQ(table.TypeDigOut(2, 0), 255);

    // 26 bytes are exactly enough, which fixes the limit from the other side.
    QByteArray exact(26, '\0');
    MemoryImage::SetWord(exact, 0, 6);
    EXPECT_TRUE(p.ConvertMemorySetupToUserSetup(0, exact));
    EXPECT_EQ(p.ModuleType(), 6);
}

TEST(CQdxOParameter, GetDataAndSetDataCopyThroughTheLets) {
    CLinkAlarm table;
    CQdxOParameter source = Module(3, &table, CQdxOParameter::TypeQdxOA);
    Fill(source);
    const Values filledTable = Snapshot(table);

    for (bool viaGet : {true, false}) {
        // Undo the mirror, so that only the copy's lets can restore it.
        CLinkAlarm emptied;
        // GetData writes into its argument, so this overwrites the shared table with an empty one.
        emptied.GetData(table);
        // The copy starts without a table, so the link and the position must be transferred before
        // the mirrored settings; otherwise the setters would have nowhere to write, or would write
        // to the wrong position.
        CQdxOParameter copy; // a page's private copy: no table, no position yet
        if (viaGet)
            source.GetData(copy);
        else
            copy.SetData(source);
        EXPECT_EQ(copy.ClassName(), "CQdxModulo03_QdxO");
        EXPECT_EQ(copy.ModuloPos(), 3);
        EXPECT_EQ(copy.LinkAlarm(), &table) << "shared, not copied";
        EXPECT_EQ(Settings(copy), Settings(source));
        EXPECT_EQ(Snapshot(table), filledTable);
    }

    // Another position passes; another class copies nothing.
    CLinkAlarm second;
    // Different positions are no obstacle to copying: the object at 5 becomes one at 3.
    CQdxOParameter atFive = Module(5, &second);
    source.GetData(atFive);
    EXPECT_EQ(atFive.ModuloPos(), 3);
    CQdxOParameter stranger = Module(7, &second);
    // Only the name is changed, which is enough to stop the copy in both directions and leave
    // position, name and settings as they were.
    stranger.setClassName("CQdxMPVParameter");
    source.GetData(stranger);
    stranger.SetData(source);
    EXPECT_EQ(stranger.ModuloPos(), 7);
    EXPECT_EQ(stranger.ClassName(), "CQdxMPVParameter");
    EXPECT_EQ(Settings(stranger), Defaults(4));
}

TEST(CQdxOParameter, ReportOfEachModuleType) {
    CLinkAlarm table;
    CQdxOParameter qdxO = Module(3, &table);
    // Type 4 prints a title, the column heads and its outputs. Input rows are expected for type 7
    // alone.
    EXPECT_EQ(Report(qdxO), (Rows{{"#SBAC#QDX-O Position 3"},
                                  Heads,
                                  {"#SB#Digital output 1 (Type)", "Remote control"},
                                  {"#SB#Digital output 2 (Type)", "Remote control"}}));

    CQdxOParameter qdxOA = Module(12, &table, CQdxOParameter::TypeQdxOA);
    Fill(qdxOA); // output 1 alarm, normally closed; output 2 time-based, not printed
    EXPECT_EQ(Report(qdxOA), (Rows{{"#SBAC#QDX-OA Position 12"},
                                   Heads,
                                   {"#SB#Digital output 1 (Type)", "Alarm"},
                                   {"#SB#Digital output 1 (Starting output status )", "Normally close"},
                                   {"#SB#Digital input 1 (Digital input working mode)", "Theft alarm"},
                                   {"#SB#Digital input 2 (Digital input working mode)", "General purpose"},
                                   {"#SB#Digital input 3 (Digital input working mode)", "Theft alarm"}}));

    CQdxOParameter qdxOB = Module(4, &table, CQdxOParameter::TypeQdxOB);
    Fill(qdxOB);
    EXPECT_TRUE(Report(qdxOB).isEmpty()) << "not even a title";
    // Type 5 has no module name, and like type 6 it yields no rows at all.
    qdxOB.setModuleType(5);
    EXPECT_TRUE(Report(qdxOB).isEmpty());
}

TEST(CQdxOParameter, ReportRowsFollowTheOutputType) {
    CLinkAlarm table;
    CQdxOParameter p = Module(2, &table);
    p.setTypeDigOut(0, CQdxOParameter::TimedOutput);
    p.setOnTime(0, QTime(7, 5));
    p.setOffTime(0, QTime(18, 30));
    p.setTypeDigOut(1, CQdxOParameter::GeneralPurposeOutput);
    // Skipping two rows drops the title and the heads. A timed output adds its two times, an alarm
    // output its starting state, and a general purpose output nothing beyond its type.
    EXPECT_EQ(Report(p).mid(2), (Rows{{"#SB#Digital output 1 (Type)", "Time-based activation/deactivation"},
                                      {"#SB#Digital output 1 (Activation time)", "7:05:00 AM"},
                                      {"#SB#Digital output 1 (Deactivation time)", "6:30:00 PM"},
                                      {"#SB#Digital output 2 (Type)", "General purpose"}}));

    // Codes and times the string table and the clock have no form for.
    p.setOnHour(0, 25);
    p.setOffMinute(0, 75);
    p.setTypeDigOut(1, CQdxOParameter::AlarmOutput);
    p.setInitialOutState(1, 5);
    // When hour and minute form no valid time, the report prints the raw numbers with two-digit
    // minutes, so 25 and 5 become 25:05. A state without a text prints as its number.
    EXPECT_EQ(Report(p).mid(3), (Rows{{"#SB#Digital output 1 (Activation time)", "25:05"},
                                      {"#SB#Digital output 1 (Deactivation time)", "18:75"},
                                      {"#SB#Digital output 2 (Type)", "Alarm"},
                                      {"#SB#Digital output 2 (Starting output status )", "5"}}));
    // An output type without a text is also shown as its number instead of being dropped.
    p.setTypeDigOut(1, 9);
    EXPECT_EQ(Report(p).last(), (QStringList{"#SB#Digital output 2 (Type)", "9"}));
    p.setTypeDigOut(1, CQdxOParameter::TheftAlarmOutput);
    EXPECT_EQ(Report(p).last(), (QStringList{"#SB#Digital output 2 (Type)", "Theft alarm"}));
}

class CQdxOParameterRow : public ::testing::Test {
protected:
    // m_Base00 .. m_Base1F of the group's row in a position's table, Null as -999.
    Values Row(const QString& table) {
        Values v;
        for (int column = 0; column < CBusModuleParameter::BaseColumnCount; ++column) {
            const QVariant value = archive.Value(QStringLiteral("SELECT %1 FROM %2 WHERE IDGruppo = ?")
                                                     .arg(CBusModuleParameter::BaseColumn(column), table),
                                                 {archive.GroupId()});
            // Null is turned into -999 so that a column never written can be told from a stored 0.
            v << static_cast<qint16>(value.isNull() ? -999 : value.toInt());
        }
        return v;
    }
    void SetColumn(const QString& column, const QVariant& value) {
        // Value and group id are bound as parameters, but a column name cannot be, so it is
        // inserted into the statement text.
        archive.Connection().Execute(
            QStringLiteral("UPDATE CQdxModulo03 SET %1 = ? WHERE IDGruppo = ?").arg(column),
            {value, archive.GroupId()});
    }

    TestArchive archive;
    TestTrace trace{"qdxo.DBG"};
};

TEST_F(CQdxOParameterRow, RoundTripMirrorsIntoTheTable) {
    CLinkAlarm table;
    CQdxOParameter written = Module(3, &table, CQdxOParameter::TypeQdxOA);
    Fill(written);
    written.SaveDataInADORS(QVariant(archive.GroupId()));
    // The 16 settings fill m_Base00 to m_Base0F and the other 16 columns stay Null.
    EXPECT_EQ(Row("CQdxModulo03"), Settings(written) + Values(16, -999))
        << "m_Base10 .. m_Base1F not written";
    const QStringList lines = trace.lines();
    EXPECT_TRUE(lines.contains("Apertura tabella:CQdxModulo03"));
    const qsizetype first = lines.indexOf("SaveVariable m_Base00=7");
    ASSERT_GE(first, 0);
    // The trace has one line per column in order, so line first + n belongs to column n: column 3
    // is the first output's hour 6, and column 15 is the third input's mode 1.
    EXPECT_EQ(lines.value(first + 3), "SaveVariable m_Base03=6");
    EXPECT_EQ(lines.value(first + 15), "SaveVariable m_Base0F=1");

    // A new table is used for the load, so whatever it holds afterwards was put there by the load
    // itself.
    CLinkAlarm fresh;
    CQdxOParameter read = Module(3, &fresh, CQdxOParameter::TypeQdxOA);
    // With tracing off beforehand, the later message proves that the load leaves it on.
    trace.BugTraceDisable();
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Settings(read), Settings(written));
    EXPECT_EQ(Snapshot(fresh), Snapshot(table)) << "types, states and input modes mirrored";
    EXPECT_EQ(read.ClassName(), "CQdxModulo03_QdxO");
    EXPECT_EQ(read.LinkAlarm(), &fresh);
    trace.BugMessage("after the read");
    EXPECT_EQ(trace.lines().last(), "after the read");

    // The criterion form overwrites the group's one row.
    written.setOffMinute(1, 33);
    written.SaveDataInADORS(criterion(archive.GroupId()));
    // Index 12 is the minute of deactivation of output 2, the last of the 13 device values.
    EXPECT_EQ(Row("CQdxModulo03")[12], 33);
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CQdxModulo03").toInt(), 1);
}

TEST_F(CQdxOParameterRow, RowOfAnotherTypeOrNoRowGivesTheDefaults) {
    CLinkAlarm table;
    CQdxOParameter written = Module(3, &table, CQdxOParameter::TypeQdxOA);
    Fill(written);
    written.SaveDataInADORS(QVariant(archive.GroupId()));

    for (const qint16 position : {3, 4}) { // a type-7 row; no row at all
        CQdxOParameter read = Module(position, &table);
        // The object is filled first so that defaults after the load are a real change. Filling
        // also writes to the table, so the snapshot is taken after it.
        Fill(read);
        const Values tableBefore = Snapshot(table);
        // Neither case raises an error: a row whose type differs from the object's, or no row,
        // resets the settings to the defaults of type 4. The missing row is only traced.
        read.LoadDataFromADORS(criterion(archive.GroupId()));
        EXPECT_EQ(Settings(read), Defaults(4)) << position;
        EXPECT_EQ(Snapshot(table), tableBefore) << "the table keeps its entries for the position";
        EXPECT_EQ(read.ModuloPos(), position);
        EXPECT_EQ(read.LinkAlarm(), &table);
    }
    EXPECT_TRUE(trace.lines().contains("Record non trovato con il criterio:" + criterion(archive.GroupId()) +
                                       " nella tabella CQdxModulo04_QdxO"));
}

TEST_F(CQdxOParameterRow, UnreadableColumnsAreReportedAndKeepTheirValues) {
    CLinkAlarm table;
    CQdxOParameter written = Module(3, &table);
    Fill(written);
    written.SaveDataInADORS(QVariant(archive.GroupId()));
    // Column 01 is the type of output 1 and column 0E the mode of input 2, so one unreadable value
    // of each kind, text and Null, is planted.
    SetColumn("m_Base01", "abc");
    SetColumn("m_Base0E", QVariant());

    CLinkAlarm fresh;
    CQdxOParameter read = Module(3, &fresh);
    // The saved mode of this input was 0, so a 1 that remains shows the value was kept and not
    // read.
    read.setDigInUse(1, 1);
    // The load goes on past the bad columns and raises error 13 afterwards, naming m_Base01. The
    // state of output 1 and the mode of input 3 are therefore already in place.
    const ProgramError error = ErrorOf([&] { read.LoadDataFromADORS(criterion(archive.GroupId())); });
    EXPECT_EQ(error.number(), 13);
    EXPECT_TRUE(error.description().contains("m_Base01")) << error.description().toStdString();
    EXPECT_EQ(read.TypeDigOut(0), 0);
    EXPECT_EQ(fresh.TypeDigOut(2, 0), 255) << "nothing mirrored for the unreadable column";
    EXPECT_EQ(read.DigInUse(1), 1);
    EXPECT_EQ(read.InitialOutState(0), 1) << "the rest of the row is read";
    EXPECT_EQ(read.DigInUse(2), 1);

    // A type that cannot be read does not show the row is this module's.
    SetColumn("m_Base00", QVariant());
    CQdxOParameter again = Module(3, &fresh);
    Fill(again);
    // With the type unreadable the row is not accepted as this module's, so the settings go to the
    // defaults, and the caller still learns of it through error 13.
    EXPECT_EQ(ErrorOf([&] { again.LoadDataFromADORS(criterion(archive.GroupId())); }).number(), 13);
    EXPECT_EQ(Settings(again), Defaults(4));
}

TEST(CQdxOParameterDeathTest, MirroringWithoutTableOrWrongReadArgumentIsAProgrammingError) {
    CloseMessageBoxesWhenShown();
    // No table is linked here, so each mirrored setter must end the process with a message rather
    // than change the object alone.
    CQdxOParameter p;
    p.setModuloPos(3);
    const char* noTable = "m_LinkAlarm Is Nothing; situazione non prevista\\.";
    EXPECT_EXIT(p.setTypeDigOut(0, 1), ::testing::ExitedWithCode(EXIT_FAILURE), noTable);
    EXPECT_EXIT(p.setInitialOutState(1, 1), ::testing::ExitedWithCode(EXIT_FAILURE), noTable);
    EXPECT_EXIT(p.setDigInUse(2, 1), ::testing::ExitedWithCode(EXIT_FAILURE), noTable);
    // Loading wants a criterion text; the bare id that a first save accepts is a programming error
    // here and ends the process.
    EXPECT_EXIT(p.LoadDataFromADORS(QVariant(7)), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Parametro di LoadVariableFromADORS\\(...\\) nella classe CQdxModulo03_QdxO non previsto");
}
