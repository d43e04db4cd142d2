/*
 * Builds the in-memory table of cell records: Open declares the columns and opens the set, and Add
 * then stores one TableCell as a row under the caller's key. The two are tied together by the
 * column names alone, so a column that is added, renamed or given another type has to change in
 * both.
 */
#include "archive/CellRecordSet.h"

#include "platform/MemoryRecordSet.h"
#include "printing/TableCell.h"

namespace {
// Declared lengths of the string columns. Add hands its strings over without shortening them to
// these.
constexpr int KeySize = 20;
constexpr int FontNameSize = 50;
constexpr int TextSize = 255;
} // namespace

void CellRecordSet::Open(MemoryRecordSet& rs) {
    rs.AppendField(QStringLiteral("Key"), QMetaType::QString, KeySize);
    for (const char* name : {"Top", "Left", "Width", "Height"})
        rs.AppendField(QString::fromLatin1(name), QMetaType::Short);
    rs.AppendField(QStringLiteral("Tag"), QMetaType::Int);
    rs.AppendField(QStringLiteral("FontSize"), QMetaType::Short);
    rs.AppendField(QStringLiteral("FontBold"), QMetaType::Bool);
    rs.AppendField(QStringLiteral("FontCharSet"), QMetaType::Short);
    rs.AppendField(QStringLiteral("FontName"), QMetaType::QString, FontNameSize);
    rs.AppendField(QStringLiteral("Multiline"), QMetaType::Bool);
    for (const char* name : {"Alignment", "LineWidth", "DrawBox"})
        rs.AppendField(QString::fromLatin1(name), QMetaType::Short);
    rs.AppendField(QStringLiteral("Text"), QMetaType::QString, TextSize);
    // Comes last, because the fields have to be declared before the set is opened.
    rs.Open();
}

void CellRecordSet::Add(MemoryRecordSet& rs, const QString& key, const TableCell& cell) {
    // AddNew begins the row and Update stores it, so each field is set between the two.
    rs.AddNew();
    rs.SetField(QStringLiteral("Key"), key);
    rs.SetField(QStringLiteral("Top"), cell.Top);
    rs.SetField(QStringLiteral("Left"), cell.Left);
    rs.SetField(QStringLiteral("Width"), cell.Width);
    rs.SetField(QStringLiteral("Height"), cell.Height);
    rs.SetField(QStringLiteral("Tag"), cell.Tag);
    rs.SetField(QStringLiteral("FontSize"), cell.FontSize);
    rs.SetField(QStringLiteral("FontBold"), cell.FontBold);
    rs.SetField(QStringLiteral("FontCharSet"), cell.FontCharSet);
    rs.SetField(QStringLiteral("FontName"), cell.FontName);
    rs.SetField(QStringLiteral("Multiline"), cell.Multiline);
    rs.SetField(QStringLiteral("Alignment"), cell.Alignment);
    rs.SetField(QStringLiteral("LineWidth"), cell.LineWidth);
    rs.SetField(QStringLiteral("DrawBox"), cell.DrawBox);
    rs.SetField(QStringLiteral("Text"), cell.Text);
    rs.Update();
}
