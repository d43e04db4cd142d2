/*
 * Builds in-memory record sets that stand in for a document's cells and tables. Cells is the base:
 * it declares the columns, opens the set and writes one record per Cell, and Styles and Frame just
 * prepare Cell values and pass them to it. Table has columns of its own and fills them directly.
 * In both layouts the columns are declared before Open, and each record is written between AddNew
 * and Update.
 */
#include "tests/printing/TestDocument.h"

namespace TestDocument {

std::shared_ptr<MemoryRecordSet> Cells(const QList<Cell>& cells) {
    auto records = std::make_shared<MemoryRecordSet>();
    // A new column needs a line here and a SetField in the loop below, under the same name.
    records->AppendField(QStringLiteral("Key"), QMetaType::QString, 20);
    for (const char* name : {"Top", "Left", "Width", "Height"})
        records->AppendField(QString::fromLatin1(name), QMetaType::Short);
    records->AppendField(QStringLiteral("Tag"), QMetaType::Int);
    records->AppendField(QStringLiteral("FontSize"), QMetaType::Short);
    records->AppendField(QStringLiteral("FontBold"), QMetaType::Bool);
    records->AppendField(QStringLiteral("FontCharSet"), QMetaType::Short);
    records->AppendField(QStringLiteral("FontName"), QMetaType::QString, 50);
    records->AppendField(QStringLiteral("Multiline"), QMetaType::Bool);
    for (const char* name : {"Alignment", "LineWidth", "DrawBox"})
        records->AppendField(QString::fromLatin1(name), QMetaType::Short);
    records->AppendField(QStringLiteral("Text"), QMetaType::QString, 255);
    records->Open();
    for (const Cell& cell : cells) {
        records->AddNew();
        records->SetField(QStringLiteral("Key"), cell.key);
        records->SetField(QStringLiteral("Top"), cell.top);
        records->SetField(QStringLiteral("Left"), cell.left);
        records->SetField(QStringLiteral("Width"), cell.width);
        records->SetField(QStringLiteral("Height"), cell.height);
        records->SetField(QStringLiteral("Tag"), cell.tag);
        records->SetField(QStringLiteral("FontSize"), cell.fontSize);
        records->SetField(QStringLiteral("FontBold"), cell.bold);
        // Cell has no member for the character set or the font name, so all records share these
        // two values.
        records->SetField(QStringLiteral("FontCharSet"), 1);
        records->SetField(QStringLiteral("FontName"), QStringLiteral("Times New Roman"));
        records->SetField(QStringLiteral("Multiline"), cell.multiline);
        records->SetField(QStringLiteral("Alignment"), cell.alignment);
        records->SetField(QStringLiteral("LineWidth"), cell.lineWidth);
        records->SetField(QStringLiteral("DrawBox"), cell.drawBox);
        records->SetField(QStringLiteral("Text"), cell.text);
        records->Update();
    }
    return records;
}

// Gives 1 + 2 * columns records: for two columns the caption, then title and data of column 1,
// then title and data of column 2. The data styles keep the Cell default of not bold, and all
// widths stay 0.
std::shared_ptr<MemoryRecordSet> Styles(int columns, int height) {
    QList<Cell> cells;
    Cell caption;
    caption.key = QStringLiteral("CaptionTableStyle");
    caption.height = height;
    caption.bold = true;
    cells.append(caption);
    for (int n = 1; n <= columns; ++n) {
        Cell title;
        title.key = QStringLiteral("Col%1TitleStyle").arg(n);
        title.height = height;
        title.bold = true;
        cells.append(title);
        Cell data;
        data.key = QStringLiteral("Col%1DataStyle").arg(n);
        data.height = height;
        cells.append(data);
    }
    return Cells(cells);
}

// The key stays empty, so the record is told apart by its tag of 1. The box is set to 0 because a
// Cell starts with 15.
std::shared_ptr<MemoryRecordSet> Frame(int height, int width) {
    Cell frame;
    frame.tag = 1;
    frame.height = height;
    frame.width = width;
    frame.drawBox = 0;
    return Cells({frame});
}

// Needs at least one column, since Column1 is written whatever the count. With `records` at 0 the
// title and column-title records are still there.
std::shared_ptr<MemoryRecordSet> Table(const QString& title, int records, int columns) {
    auto table = std::make_shared<MemoryRecordSet>();
    table->AppendField(QStringLiteral("nColumn"), QMetaType::Short);
    for (int n = 1; n <= columns; ++n)
        table->AppendField(QStringLiteral("Column%1").arg(n), QMetaType::QString, 255);
    table->Open();
    table->AddNew();
    // The title record counts a single column even in a wider table, and its other columns are
    // left unset.
    table->SetField(QStringLiteral("nColumn"), 1);
    table->SetField(QStringLiteral("Column1"), title);
    table->Update();
    table->AddNew();
    table->SetField(QStringLiteral("nColumn"), columns);
    for (int n = 1; n <= columns; ++n)
        table->SetField(QStringLiteral("Column%1").arg(n), QStringLiteral("Head%1").arg(n));
    table->Update();
    // Two records come before the data, so r starts at 3 and equals the record's position counted
    // from 1. With `records` at 2 the first column reads "r3", "r4"; the further columns of a
    // record all hold the same text, such as "v3".
    for (int r = 3; r < 3 + records; ++r) {
        table->AddNew();
        table->SetField(QStringLiteral("nColumn"), columns);
        table->SetField(QStringLiteral("Column1"), QStringLiteral("r%1").arg(r));
        for (int n = 2; n <= columns; ++n)
            table->SetField(QStringLiteral("Column%1").arg(n), QStringLiteral("v%1").arg(r));
        table->Update();
    }
    return table;
}

} // namespace TestDocument
