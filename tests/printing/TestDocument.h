#pragma once

#include "platform/MemoryRecordSet.h"

#include <QString>
#include <QStringList>
#include <memory>

// Builds the record sets of a printable document: cell record sets (document
// header, table styles) and tables, as a host hands them to the control.
namespace TestDocument {

struct Cell {
    QString key;
    int top = 0, left = 0, width = 0, height = 255;
    int tag = 0;
    int fontSize = 10;
    bool bold = false;
    bool multiline = false;
    int alignment = 0;
    int lineWidth = 0;
    int drawBox = 15;
    QString text;
};

std::shared_ptr<MemoryRecordSet> Cells(const QList<Cell>& cells);
// Styles "CaptionTableStyle", "Col1..nTitleStyle", "Col1..nDataStyle", all of one height.
std::shared_ptr<MemoryRecordSet> Styles(int columns, int height = 255);
// A header of one frame record of the given height and row width.
std::shared_ptr<MemoryRecordSet> Frame(int height, int width = 11916);
// Title record, column-title record, then `records` data records of two
// columns with the texts "r<n>" (n the record position) and "v<n>".
std::shared_ptr<MemoryRecordSet> Table(const QString& title, int records, int columns = 2);

} // namespace TestDocument
