/*
 * Fills a record set with the cell styles of a two-column table. Create opens the set first, then
 * passes constant templates through Style and stores each resulting cell under a fixed name or one
 * built by ColumnKey. Two separate loops keep both column titles ahead of both data cells.
 */
#include "archive/FGriglia.h"

#include "archive/CellRecordSet.h"
#include "platform/MemoryRecordSet.h"
#include "printing/TableCell.h"

namespace {
// A box of the style template: its height in twips, font size, weight,
// wrapping, alignment (0 left, 2 centred), border width and text.
struct Box {
    qint32 height;
    qint16 fontSize;
    bool bold;
    bool multiline;
    qint16 alignment;
    qint16 lineWidth;
    const char* text;
};

constexpr Box TableTitle{336, 10, true, false, 2, 1, "Titolo tabella"};
constexpr Box ColTitle{336, 8, true, false, 2, 1, ""};
constexpr Box ColData{432, 8, false, true, 0, 1, ""};

TableCell Style(const Box& box, bool withText) {
    TableCell cell;
    cell.Height = box.height;
    cell.FontSize = box.fontSize;
    cell.FontBold = box.bold;
    cell.FontCharSet = 1;
    cell.FontName = QStringLiteral("Times New Roman");
    cell.Multiline = box.multiline;
    cell.Alignment = box.alignment;
    cell.LineWidth = box.lineWidth == 0 ? qint16(1) : box.lineWidth;
    cell.DrawBox = 15;
    // Without the text, cell.Text keeps its default. The column styles are made this way; only the
    // caption carries its template text.
    if (withText)
        cell.Text = QString::fromUtf8(box.text);
    return cell;
}

QString ColumnKey(int column, const char* kind) {
    // Column numbers start at 1: column 2 with "DataStyle" gives "Col2DataStyle".
    return QStringLiteral("Col") + QString::number(column) + QString::fromLatin1(kind);
}
} // namespace

void FGriglia::Create(MemoryRecordSet& rs) {
    CellRecordSet::Open(rs);
    CellRecordSet::Add(rs, QStringLiteral("CaptionTableStyle"), Style(TableTitle, true));
    for (int column = 1; column <= Columns; ++column)
        CellRecordSet::Add(rs, ColumnKey(column, "TitleStyle"), Style(ColTitle, false));
    for (int column = 1; column <= Columns; ++column)
        CellRecordSet::Add(rs, ColumnKey(column, "DataStyle"), Style(ColData, false));
}
