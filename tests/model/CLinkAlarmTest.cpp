/*
 * Checks CLinkAlarm in memory and as a row of its database table. The CLinkAlarm cases cover
 * defaults, byte packing, the list of link targets and index checks; the CLinkAlarmRow cases save
 * one object into a TestArchive and read it back into another. Snapshot flattens a table into one
 * list, so that a test can compare before with after, or written with read. Saving with the plain
 * group number adds the group's row and saving with a criterion string overwrites it, so the row
 * has to be added first. Reading goes through CustomLoadDataFromADORS, because LoadDataFromADORS
 * leaves the table as it is.
 */
#include "model/CLinkAlarm.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"

#include <QList>
#include <QPair>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Stands in for the combo-box wrapper: records what is added, in order.
struct RecordingCombo {
    QList<QPair<QString, qint32>> items;
    void AddText(const QString& text, qint32 itemData) { items.append({text, itemData}); }
};

using Items = QList<QPair<QString, qint32>>;

// Starts from an empty recorder, so the result holds just what CaricaListAlarmLink added.
Items ListOf(const CLinkAlarm& table, bool virtualAlarm) {
    RecordingCombo cb;
    table.CaricaListAlarmLink(cb, virtualAlarm);
    return cb.items;
}

// Every value the table holds, to see that nothing changed.
QList<qint16> Snapshot(const CLinkAlarm& t) {
    // The order is fixed, so two snapshots compare slot by slot: 15 positions with 2 outputs of 4
    // values each, then the 3 masks, 123 entries together.
    QList<qint16> values;
    for (qint16 pos = 0; pos < CLinkAlarm::PositionCount; ++pos)
        for (qint16 ch = 0; ch < CLinkAlarm::OutputCount; ++ch)
            values << t.TypeDigOut(pos, ch) << t.InitialOutState(pos, ch) << t.TotalLinkAlarm(pos, ch)
                   << t.TotalLinkError(pos, ch);
    for (qint16 k = 0; k < CLinkAlarm::MaskCount; ++k)
        values << t.DigInUseBitMask(k);
    return values;
}

// A table with a distinct value in every slot.
void FillDistinct(CLinkAlarm& t) {
    for (qint16 pos = 0; pos < CLinkAlarm::PositionCount; ++pos)
        for (qint16 ch = 0; ch < CLinkAlarm::OutputCount; ++ch) {
            // Numbers the outputs from 0 to 29. Position 3, output 1 gives 7, hence type 2, state
            // 1, alarm total 17 and error total 57. Types and states repeat because of the modulo;
            // the totals do not.
            const qint16 n = static_cast<qint16>(2 * pos + ch);
            t.setTypeDigOut(pos, ch, static_cast<qint16>(n % 5));
            t.setInitialOutState(pos, ch, static_cast<qint16>(n % 2));
            // These totals run from 10 to 39. Staying below 256 matters: at the first three
            // positions the row keeps only the low byte, and larger totals would break the
            // round-trip test.
            t.setTotalLinkAlarm(pos, ch, static_cast<qint16>(10 + n));
            t.setTotalLinkError(pos, ch, static_cast<qint16>(50 + n));
        }
    t.setDigInUseBitMask(0, 0x0102);
    // Bit 15 makes this qint16 negative, so the round trip also covers a mask whose sign could
    // spread when it is split into bytes.
    t.setDigInUseBitMask(1, static_cast<qint16>(0x8004));
    t.setDigInUseBitMask(2, 0x7FF8);
}

// The column name is put into the SQL text because a placeholder can bind a value but not an
// identifier. The group number is bound.
qint16 Column(TestArchive& archive, const QString& column) {
    const QVariant value = archive.Value(
        QStringLiteral("SELECT %1 FROM CLinkAlarm WHERE IDGruppo = ?").arg(column), {archive.GroupId()});
    // Narrowing to 16 bits gives the same result whether the word was stored signed or unsigned:
    // 65281 (FF01h) and -255 both become -255. Tests on words with the top bit set therefore
    // compare as quint16.
    return static_cast<qint16>(value.toInt());
}

} // namespace

// An unset output has 255 for both type and state, while totals and masks start at 0. With no
// alarm output the list holds only its fixed entries, and the flag decides whether code 1 is
// offered.
TEST(CLinkAlarm, NewTableHoldsNoOutputsAndListsOnlyTheFixedChoices) {
    CLinkAlarm table;
    EXPECT_EQ(table.ClassName(), "CLinkAlarm");
    for (qint16 pos = 0; pos < CLinkAlarm::PositionCount; ++pos)
        for (qint16 ch = 0; ch < CLinkAlarm::OutputCount; ++ch) {
            EXPECT_EQ(table.TypeDigOut(pos, ch), 255);
            EXPECT_EQ(table.InitialOutState(pos, ch), 255);
            EXPECT_EQ(table.TotalLinkAlarm(pos, ch), 0);
            EXPECT_EQ(table.TotalLinkError(pos, ch), 0);
        }
    for (qint16 k = 0; k < CLinkAlarm::MaskCount; ++k)
        EXPECT_EQ(table.DigInUseBitMask(k), 0);

    EXPECT_EQ(ListOf(table, false), (Items{{"No alarm", 0}}));
    EXPECT_EQ(ListOf(table, true), (Items{{"No alarm", 0}, {"Virtual alarm", 1}}));
}

// The type is the low byte and the state the high byte of one word. Here the word goes from FFFFh
// to FF01h, then 0001h, then 0002h. Each setter has to mask its argument, or the 07h of 0702h
// would spill into the state.
TEST(CLinkAlarm, OutputWordKeepsTypeAndStateInSeparateBytes) {
    CLinkAlarm table;
    table.setTypeDigOut(3, 1, 1);
    EXPECT_EQ(table.TypeDigOut(3, 1), 1);
    EXPECT_EQ(table.InitialOutState(3, 1), 255) << "word FF01h";

    table.setInitialOutState(3, 1, 0x0100);
    EXPECT_EQ(table.InitialOutState(3, 1), 0) << "only the low byte of the value counts";
    EXPECT_EQ(table.TypeDigOut(3, 1), 1);
    table.setTypeDigOut(3, 1, 0x0702);
    EXPECT_EQ(table.TypeDigOut(3, 1), 2);
    EXPECT_EQ(table.InitialOutState(3, 1), 0);
    EXPECT_EQ(table.TypeDigOut(3, 0), 255) << "the other output is untouched";
}

// Codes 0 and 1 belong to the fixed entries, so an output has the code 2 + 2 * position + output,
// counted from 0: (3, 1) gives 9, (1, 0) gives 4 and (5, 1) gives 13. The text counts from 1.
TEST(CLinkAlarm, ListsAlarmOutputsInPositionOrderAfterWhatTheBoxHolds) {
    CLinkAlarm table;
    table.setTypeDigOut(3, 1, 1);
    EXPECT_EQ(ListOf(table, true), (Items{{"No alarm", 0}, {"Virtual alarm", 1}, {"Position 4, ch. 2", 9}}));

    CLinkAlarm two;
    two.setTypeDigOut(5, 1, CLinkAlarm::AlarmOutput); // position 6, output 2, set first
    two.setTypeDigOut(1, 0, CLinkAlarm::AlarmOutput); // position 2, output 1
    two.setTypeDigOut(2, 0, 3);                       // general purpose: no link target
    two.setTypeDigOut(7, 1, 4);                       // theft alarm: no link target
    RecordingCombo cb;
    // An entry added beforehand shows that the list is appended and the box is not cleared.
    cb.AddText("already there", 77);
    two.CaricaListAlarmLink(cb, false);
    EXPECT_EQ(
        cb.items,
        (Items{{"already there", 77}, {"No alarm", 0}, {"Position 2, ch. 1", 4}, {"Position 6, ch. 2", 13}}));
}

TEST(CLinkAlarm, TextOfALinkCodeDoesNotDependOnTheTable) {
    const struct {
        qint32 code;
        const char* text;
    } cases[] = {
        {0, "No alarm"},          {1, "Virtual alarm"},       {2, "Position 1, ch. 1"},
        {9, "Position 4, ch. 2"}, {31, "Position 15, ch. 2"}, {-1, "No alarm"},
        {-32768, "No alarm"},
    };
    // Negative codes fall back to the text of code 0 instead of raising an error.
    for (const auto& c : cases)
        EXPECT_EQ(CLinkAlarm::TextAlarmLink(c.code), c.text) << c.code;
    // Ties LinkCode to TextAlarmLink for each output, so the code stored for a link and the text
    // shown for it cannot drift apart.
    for (qint16 pos = 0; pos < CLinkAlarm::PositionCount; ++pos)
        for (qint16 ch = 0; ch < CLinkAlarm::OutputCount; ++ch)
            EXPECT_EQ(CLinkAlarm::TextAlarmLink(CLinkAlarm::LinkCode(pos, ch)),
                      QStringLiteral("Position %1, ch. %2").arg(pos + 1).arg(ch + 1));
}

// The arguments are bit, mask and value. Bit 5 of mask 1 is 0020h; adding bit 15 gives 8020h, and
// clearing bit 5 leaves 8000h.
TEST(CLinkAlarm, InputUseBitsOfTheMasks) {
    CLinkAlarm table;
    table.setDigInUse(5, 1, 1);
    EXPECT_EQ(table.DigInUseBitMask(1), 0x0020);
    EXPECT_EQ(table.DigInUse(5, 1), 1);
    EXPECT_EQ(table.DigInUse(5, 0), 0);
    table.setDigInUse(15, 1, 1);
    // With bit 15 set the qint16 is negative, so it is compared as unsigned.
    EXPECT_EQ(static_cast<quint16>(table.DigInUseBitMask(1)), 0x8020u);
    table.setDigInUse(5, 1, 0);
    EXPECT_EQ(table.DigInUse(5, 1), 0);
    EXPECT_EQ(static_cast<quint16>(table.DigInUseBitMask(1)), 0x8000u);
    table.setDigInUse(15, 1, 1);
    table.setDigInUse(15, 1, 2);
    EXPECT_EQ(table.DigInUseBitMask(1), 0) << "any value but 1 clears the bit";

    table.setDigInUseBitMask(2, 0x0006);
    EXPECT_EQ(table.DigInUse(1, 2), 1);
    EXPECT_EQ(table.DigInUse(2, 2), 1);
    EXPECT_EQ(table.DigInUse(3, 2), 0);
}

TEST(CLinkAlarm, IndexOutOfRangeRaisesAndChangesNothing) {
    CLinkAlarm table;
    FillDistinct(table);
    const QList<qint16> before = Snapshot(table);
    // Valid positions are 0 to 14, outputs 0 to 1 and masks 0 to 2, but input bits go up to 15.
    // That is why setDigInUse is tried with 16, while 15 already fails as a position.
    const std::function<void()> calls[] = {
        [&] { table.TypeDigOut(15, 0); },           [&] { table.setTypeDigOut(-1, 0, 1); },
        [&] { table.setInitialOutState(0, 2, 1); }, [&] { table.InitialOutState(0, -1); },
        [&] { table.setTotalLinkAlarm(15, 1, 1); }, [&] { table.TotalLinkError(0, 2); },
        [&] { table.setTotalLinkError(-1, 1, 1); }, [&] { table.setDigInUse(5, 3, 1); },
        [&] { table.setDigInUse(16, 0, 1); },       [&] { table.DigInUse(-1, 0); },
        [&] { table.setDigInUseBitMask(3, 1); },    [&] { table.DigInUseBitMask(-1); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(ErrorOf(call).number(), 9);
    EXPECT_EQ(Snapshot(table), before);
}

// GetData copies from the object it is called on into its argument. SetData would copy the other
// way, but for this class it leaves the target unchanged.
TEST(CLinkAlarm, GetDataCopiesTheWholeTableSetDataNothing) {
    CLinkAlarm live;
    FillDistinct(live);
    CLinkAlarm stored;
    live.GetData(stored);
    EXPECT_EQ(Snapshot(stored), Snapshot(live));

    CLinkAlarm fresh;
    const QList<qint16> freshValues = Snapshot(fresh);
    fresh.SetData(live);
    EXPECT_EQ(Snapshot(fresh), freshValues);

    // The copy depends on the class name held by the target, not on its C++ type, so renaming the
    // target is enough to stop it.
    fresh.setClassName("CQdxMMainParameter");
    live.GetData(fresh);
    EXPECT_EQ(Snapshot(fresh), freshValues) << "another class name copies nothing";
}

TEST(CLinkAlarm, AppendsNoReportRows) {
    MemoryRecordSet rs;
    ReportTable::Declare(rs);
    rs.Open();
    CLinkAlarm table;
    // The table is filled so that the zero rows cannot be put down to an empty table.
    FillDistinct(table);
    table.SetReport(rs);
    EXPECT_EQ(rs.RecordCount(), 0);
}

// Mask k shares two columns with the alarm totals of position k: its low byte goes above the total
// of output 0 and its high byte above that of output 1.
TEST(CLinkAlarmRow, MasksTravelInTheHighBytesOfTheFirstAlarmTotals) {
    TestArchive archive;
    CLinkAlarm written;
    written.setDigInUseBitMask(0, 0x1234);
    written.setTotalLinkAlarm(0, 0, 3);
    written.setTotalLinkAlarm(0, 1, 0x0105);
    written.setDigInUseBitMask(2, static_cast<qint16>(0xFF80));
    written.setTypeDigOut(3, 1, 1);
    written.setTotalLinkError(14, 1, 7);
    written.SaveDataInADORS(QVariant(archive.GroupId()));

    // Mask 1234h splits into 34h and 12h. The total 3 gives 3403h, and the total 0105h keeps only
    // 05h, which gives 1205h.
    EXPECT_EQ(Column(archive, "m_TotalLinkAlarm_00_00"), 0x3403);
    EXPECT_EQ(Column(archive, "m_TotalLinkAlarm_00_01"), 0x1200 + 0x05);
    EXPECT_EQ(static_cast<quint16>(Column(archive, "m_TotalLinkAlarm_02_00")), 0x8000u);
    EXPECT_EQ(static_cast<quint16>(Column(archive, "m_TotalLinkAlarm_02_01")), 0xFF00u);
    EXPECT_EQ(static_cast<quint16>(Column(archive, "m_TypeDigOut_03_01")), 0xFF01u);
    EXPECT_EQ(Column(archive, "m_TotalLinkError_14_01"), 7);

    CLinkAlarm read;
    read.CustomLoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(read.DigInUseBitMask(0), 0x1234);
    EXPECT_EQ(read.DigInUseBitMask(1), 0);
    EXPECT_EQ(static_cast<quint16>(read.DigInUseBitMask(2)), 0xFF80u);
    // The loader has to strip the mask bytes again, or this total would read as 3403h.
    EXPECT_EQ(read.TotalLinkAlarm(0, 0), 3);
    EXPECT_EQ(read.TotalLinkAlarm(0, 1), 0x05);
    EXPECT_EQ(read.TotalLinkAlarm(2, 0), 0);
    EXPECT_EQ(read.TypeDigOut(3, 1), 1);
    EXPECT_EQ(read.InitialOutState(3, 1), 255);
    EXPECT_EQ(read.TotalLinkError(14, 1), 7);
}

TEST(CLinkAlarmRow, EveryValueRoundTripsAndTheCriterionOverwrites) {
    TestArchive archive;
    CLinkAlarm fresh;
    // Adds the row with default values first, so that the criterion save below has something to
    // overwrite. The count of 1 shows that it added no second row.
    fresh.SaveDataInADORS(QVariant(archive.GroupId()));
    CLinkAlarm written;
    FillDistinct(written);
    written.SaveDataInADORS(criterion(archive.GroupId()));
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CLinkAlarm").toInt(), 1);

    CLinkAlarm read;
    read.CustomLoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Snapshot(read), Snapshot(written));
}

TEST(CLinkAlarmRow, AlarmTotalsAbove255KeepOnlyTheLowByteAtTheMaskPositions) {
    TestArchive archive;
    CLinkAlarm written;
    for (qint16 pos = 0; pos < CLinkAlarm::PositionCount; ++pos)
        for (qint16 ch = 0; ch < CLinkAlarm::OutputCount; ++ch)
            written.setTotalLinkAlarm(pos, ch, static_cast<qint16>(0x0300 + 2 * pos + ch));
    written.SaveDataInADORS(QVariant(archive.GroupId()));

    CLinkAlarm read;
    read.CustomLoadDataFromADORS(criterion(archive.GroupId()));
    for (qint16 pos = 0; pos < CLinkAlarm::PositionCount; ++pos)
        for (qint16 ch = 0; ch < CLinkAlarm::OutputCount; ++ch) {
            // Position 2, output 1 has 0305h and reads back as 5; position 3, output 0 has 0306h
            // and comes back whole, since only positions 0 to 2 carry mask bytes.
            const qint16 total = static_cast<qint16>(0x0300 + 2 * pos + ch);
            EXPECT_EQ(read.TotalLinkAlarm(pos, ch), pos < 3 ? (total & 0xFF) : total) << pos << "," << ch;
        }
    for (qint16 k = 0; k < CLinkAlarm::MaskCount; ++k)
        EXPECT_EQ(read.DigInUseBitMask(k), 0) << "the totals' high bytes do not leak into the masks";
}

// The table differs from both the defaults and the stored row, so either a reset or a real load
// would show in the snapshot.
TEST(CLinkAlarmRow, ContractReaderAndSetDataLeaveTheTableAsItIs) {
    TestArchive archive;
    CLinkAlarm stored;
    FillDistinct(stored);
    stored.SaveDataInADORS(QVariant(archive.GroupId()));

    CLinkAlarm table;
    table.setTypeDigOut(0, 0, 1);
    table.setDigInUseBitMask(1, 0x0040);
    const QList<qint16> before = Snapshot(table);
    table.LoadDataFromADORS(criterion(archive.GroupId()));
    table.LoadDataFromADORS(QVariant(7)); // not even a wrong argument: nothing is looked at
    // The call through the base interface has to behave the same as the direct one.
    static_cast<ICopyClass&>(table).LoadDataFromADORS(criterion(archive.GroupId()));
    table.SetData(stored);
    EXPECT_EQ(Snapshot(table), before);
}

// A criterion save does not fall back to adding the row: it raises 3021 as the load does, and the
// archive stays empty. The failed load leaves the values in memory alone.
TEST(CLinkAlarmRow, MissingRowIsAnError) {
    TestArchive archive;
    CLinkAlarm table;
    table.setTotalLinkError(1, 1, 4);
    const QList<qint16> before = Snapshot(table);
    EXPECT_EQ(ErrorOf([&] { table.CustomLoadDataFromADORS(criterion(archive.GroupId())); }).number(), 3021);
    EXPECT_EQ(ErrorOf([&] { table.SaveDataInADORS(criterion(archive.GroupId())); }).number(), 3021);
    EXPECT_EQ(Snapshot(table), before);
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CLinkAlarm").toInt(), 0);
}

TEST(CLinkAlarmDeathTest, CustomReaderWantsACriterion) {
    // Has to come before EXPECT_EXIT, whose statement runs in a child process and must end with
    // the failure code and this text on stderr.
    CloseMessageBoxesWhenShown();
    CLinkAlarm table;
    EXPECT_EXIT(table.CustomLoadDataFromADORS(QVariant(7)), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Parametro di LoadDataFromADORS\\(...\\) nella classe CLinkAlarm non previsto");
}
