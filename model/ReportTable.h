#pragma once

class MemoryRecordSet;

// The report table of one printed block of a group's configuration: rows of
// one text that spans the table or of a label and its value.
class ReportTable {
public:
    static constexpr int TextSize = 255;
    // Declares nColumn (16-bit), Column1 and Column2 (texts) on a closed record set.
    static void Declare(MemoryRecordSet& rs);
};
