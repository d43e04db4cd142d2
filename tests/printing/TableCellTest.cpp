/*
 * Checks that a table cell takes its look from two places, codes at the start of its text and the
 * fields of a style record. The first test gives the cell the same style in each case, so that a
 * value that differs afterwards must come from the text. The second reads a record built by
 * TestDocument::Cells into a cell, then empties one field of that record and expects the read to
 * fail.
 */
#include "printing/TableCell.h"
#include "platform/ProgramError.h"
#include "tests/printing/TestDocument.h"

#include <gtest/gtest.h>

namespace {

TEST(TableCellTest, TheFormatPrefixOverridesSizeWeightAndAlignment) {
    const struct {
        QString text;
        QString drawn;
        int size;
        bool bold;
        int alignment;
    } cases[] = {
        // Style: 10 points, bold, left.
        {"#SBAC#PARAMETER NAME", "PARAMETER NAME", 10, true, 2},
        {"#SB#Group name", "Group name", 10, true, 0},
        {"#SBAC#", "", 10, true, 2},
        {"#F12SBAL#Rest", "Rest", 12, true, 0},
        {"#AR#42", "42", 10, true, 1},
        {"#xyz#text", "text", 10, true, 0},
        {"#no second", "#no second", 10, true, 0},
        {"#SN#plain", "plain", 10, false, 0},
        {"#S#plain", "plain", 10, false, 0},
        {"#F09#small", "small", 9, true, 0},
        {"#AQ#same", "same", 10, true, 0},
        // A malformed size code keeps the style's size.
        {"#Fab#x", "x", 10, true, 0},
        {"#F1#x", "x", 10, true, 0},
        {"no prefix", "no prefix", 10, true, 0},
    };
    for (const auto& c : cases) {
        TableCell cell;
        cell.FontSize = 10;
        cell.FontBold = true;
        cell.Alignment = 0;
        QString text = c.text;
        // ParseCellFormat changes its argument as well as the cell: what stands between the first
        // two # signs is applied and cut off. In "#F12SBAL#Rest", F12 gives size 12, SB bold and
        // AL alignment 0, which leaves "Rest". Unknown codes are cut off without effect, but a
        // text with no second # stays whole.
        cell.ParseCellFormat(text);
        EXPECT_EQ(text, c.drawn) << c.text.toStdString();
        EXPECT_EQ(cell.FontSize, c.size) << c.text.toStdString();
        EXPECT_EQ(cell.FontBold, c.bold) << c.text.toStdString();
        EXPECT_EQ(cell.Alignment, c.alignment) << c.text.toStdString();
    }
}

TEST(TableCellTest, ACellIsReadFieldByFieldAndANullFieldRaises) {
    TestDocument::Cell source;
    source.key = "K";
    source.top = 10;
    source.left = 20;
    source.width = 300;
    source.height = 400;
    source.fontSize = 12;
    source.bold = true;
    source.multiline = true;
    source.alignment = 2;
    source.lineWidth = 3;
    source.drawBox = 5;
    source.text = "hello";
    auto records = TestDocument::Cells({source});
    // ReadCellStyle is given no position, so the cursor is put on the single record first.
    records->MoveFirst();
    const TableCell cell = TableCell::ReadCellStyle(*records);
    EXPECT_EQ(cell.Top, 10);
    EXPECT_EQ(cell.Left, 20);
    EXPECT_EQ(cell.Width, 300);
    EXPECT_EQ(cell.Height, 400);
    EXPECT_EQ(cell.FontSize, 12);
    EXPECT_TRUE(cell.FontBold);
    EXPECT_TRUE(cell.Multiline);
    EXPECT_EQ(cell.Alignment, 2);
    EXPECT_EQ(cell.LineWidth, 3);
    EXPECT_EQ(cell.DrawBox, 5);
    // The source cell has no font name; Cells writes this one into every record.
    EXPECT_EQ(cell.FontName, "Times New Roman");
    EXPECT_EQ(cell.Text, "hello");

    // An invalid QVariant is the null value. The other fields keep what was read above, so the
    // error must come from Height.
    records->SetField("Height", QVariant());
    records->Update();
    EXPECT_THROW(TableCell::ReadCellStyle(*records), ProgramError);
}

} // namespace
