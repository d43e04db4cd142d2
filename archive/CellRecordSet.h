#pragma once

#include <QString>

class MemoryRecordSet;
struct TableCell;

// The cell records the printing control reads for a document header and for
// table styles: fifteen fields (Key, geometry in twips, Tag, font, Multiline,
// Alignment, LineWidth, DrawBox, Text), every one of them given a value.
class CellRecordSet {
public:
    // Declares the fields on a record set without fields and opens it; one
    // that has fields or is open raises the record set's error.
    static void Open(MemoryRecordSet& rs);
    // Appends one record.
    static void Add(MemoryRecordSet& rs, const QString& key, const TableCell& cell);
};
