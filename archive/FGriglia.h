#pragma once

class MemoryRecordSet;

// The table styles of the group printout: the title line of a table, and the
// column-title and data cells of its two columns, Times New Roman, closed
// boxes. Title lines and column titles are 336 twips high, data lines 432.
class FGriglia {
public:
    static constexpr int Columns = 2;

    // Declares the cell fields on `rs` (without fields, closed), opens it and
    // adds "CaptionTableStyle", "Col1TitleStyle", "Col2TitleStyle",
    // "Col1DataStyle", "Col2DataStyle" in that order.
    static void Create(MemoryRecordSet& rs);
};
