/*
 * Checks how CDataRowManager divides a row's width into side-by-side blocks and each block into
 * columns. Setters fix the row width, the block count and the column count; the cell queries then
 * compute positions from them, with a gap of 48 between blocks. The cases cover exact divisions,
 * remainders, refused indexes and settings that leave no width for a cell.
 */
#include "printing/CDataRowManager.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "tests/support/TestErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(CDataRowManagerTest, AFreshObjectHasTheDefaults) {
    const CDataRowManager rows;
    EXPECT_EQ(rows.HeightRowTitleTable(), 255);
    EXPECT_EQ(rows.HeightRowTitleColumn(), 255);
    EXPECT_EQ(rows.HeightRowData(), 255);
    EXPECT_EQ(rows.WidthRow(), 11916);
    EXPECT_EQ(rows.MultiColumns(), 1);
    EXPECT_EQ(rows.Columns(), 1);
    EXPECT_EQ(rows.LeftPosCell(1, 1), 0);
    EXPECT_EQ(rows.WidthCell(1), 11916);
}

TEST(CDataRowManagerTest, CellEdgesFollowTheBlocksAndColumns) {
    // Two blocks of two columns: (11916 - 48) / 2 = 5934 per block and 2967 per column, so block
    // two starts at 5934 + 48 = 5982. When a division leaves a rest, the last column takes it:
    // 11916 / 5 is 2383, and the fifth column is 2384 wide.
    const struct {
        int widthRow, blocks, columns;
        std::vector<int> lefts;  // block by block, cell by cell
        std::vector<int> widths; // cell by cell
    } cases[] = {
        {11916, 2, 2, {0, 2967, 5982, 8949}, {2967, 2967}},
        {11916, 1, 5, {0, 2383, 4766, 7149, 9532}, {2383, 2383, 2383, 2383, 2384}},
        {11916, 5, 1, {0, 2392, 4784, 7176, 9568}, {2344}},
        {11916, 1, 3, {0, 3972, 7944}, {3972, 3972, 3972}},
        {11916, 1, 7, {0, 1702, 3404, 5106, 6808, 8510, 10212}, {1702, 1702, 1702, 1702, 1702, 1702, 1704}},
    };
    for (const auto& c : cases) {
        CDataRowManager rows;
        rows.setWidthRow(c.widthRow);
        rows.setMultiColumns(c.blocks);
        rows.setColumns(c.columns);
        std::vector<int> lefts, widths;
        for (int block = 1; block <= c.blocks; ++block)
            for (int column = 1; column <= c.columns; ++column)
                lefts.push_back(rows.LeftPosCell(column, block));
        for (int column = 1; column <= c.columns; ++column)
            widths.push_back(rows.WidthCell(column));
        EXPECT_EQ(lefts, c.lefts) << c.blocks << " blocks of " << c.columns;
        EXPECT_EQ(widths, c.widths) << c.blocks << " blocks of " << c.columns;
        // The last cell of every block ends on the block's right edge.
        const int block = (c.widthRow - (c.blocks - 1) * 48) / c.blocks;
        // For two blocks the second ends at 5982 + 5934 = 11916, the full row. For five blocks the
        // division rounds down to 2344, so the last one ends at 11912, short of the row's edge.
        for (int m = 1; m <= c.blocks; ++m)
            EXPECT_EQ(rows.LeftPosCell(c.columns, m) + rows.WidthCell(c.columns),
                      (m - 1) * (block + 48) + block);
    }
}

TEST(CDataRowManagerTest, IndexesOutsideTheRowAreRefused) {
    CDataRowManager rows;
    rows.setMultiColumns(2);
    rows.setColumns(2);
    // Both indexes count from 1. The pairs step just outside the range on each side, first for the
    // column and then for the block.
    for (auto [column, block] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}})
        EXPECT_THROW(rows.LeftPosCell(column, block), ProgramError) << column << "," << block;
    EXPECT_THROW(rows.WidthCell(3), ProgramError);
    // A column count of zero is accepted by the setter, but then no index is valid, not even 1.
    rows.setColumns(0);
    EXPECT_EQ(rows.Columns(), 0);
    EXPECT_THROW(rows.WidthCell(1), ProgramError);
}

TEST(CDataRowManagerTest, MultiColumnsBelowOneIsRefusedAndManyBlocksDoNotOverflow) {
    CDataRowManager rows;
    rows.setMultiColumns(3);
    // A refused value must leave the earlier count of 3 in place.
    for (int refused : {0, -1}) {
        EXPECT_EQ(ErrorOf([&] { rows.setMultiColumns(refused); }).number(),
                  ErrorNumber::InvalidPropertyValue);
        EXPECT_EQ(rows.MultiColumns(), 3);
    }
    // (684 - 1) x 48 no longer fits 16 bits; here it is plain arithmetic.
    rows.setWidthRow(100000);
    // 683 gaps take 32784, just above the 16-bit limit of 32767. The remaining 67216 divided by
    // 684 gives a width of 98.
    rows.setMultiColumns(684);
    EXPECT_EQ(rows.WidthCell(1), (100000 - 683 * 48) / 684);
}

TEST(CDataRowManagerTest, BlocksThatLeaveNoWidthAreALayoutError) {
    // With the default width of 11916, 200 blocks leave 2364, or 11 each. At 248 blocks only 60 is
    // left, which rounds down to 0 each, and at 300 the gaps alone exceed the row.
    const struct {
        int blocks;
        int width; // 0: refused
    } cases[] = {{200, 11}, {248, 0}, {249, 0}, {300, 0}};
    for (const auto& c : cases) {
        CDataRowManager rows;
        rows.setMultiColumns(c.blocks);
        if (c.width > 0) {
            EXPECT_EQ(rows.WidthCell(1), c.width) << c.blocks;
            EXPECT_EQ(rows.LeftPosCell(1, c.blocks), (c.blocks - 1) * (c.width + 48)) << c.blocks;
            continue;
        }
        const ProgramError width = ErrorOf([&] { rows.WidthCell(1); });
        EXPECT_EQ(width.number(), ErrorNumber::InvalidArgument) << c.blocks;
        // The message has to contain the block count, so that the reader can see which setting is
        // too large.
        EXPECT_TRUE(width.description().contains(QString::number(c.blocks))) << width.description().toStdString();
        EXPECT_EQ(ErrorOf([&] { rows.LeftPosCell(1, 1); }).number(), ErrorNumber::InvalidArgument) << c.blocks;
    }
}

} // namespace
