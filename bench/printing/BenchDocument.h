#pragma once

#include "platform/MemoryRecordSet.h"
#include "printing/Sheetcraft.h"

#include <QString>
#include <memory>

// The document the printing benchmarks lay out, and the page it goes on: one
// table of `rows` parameter lines under a document header, on the current
// printer's paper with the page number in the footer. The same settings make
// the control's document and the bare reference's page.
namespace BenchDocument {

struct Settings {
    int rows = 10000;
    // Every line of the table: title, column titles, data.
    int lineTwips = 255;
    int documentHeaderTwips = 1500;
    // Side margins of 10 mm.
    float topMm = 10, bottomMm = 20;
    bool pageHeader = false;
};

// Prints to a PDF file only, on A4 portrait, for the application "Bench";
// until UseNoPrinter.
void UsePdfPrinter(const QString& pdfFile);
void UseNoPrinter();

// The table: title record, column-title record, then the data records.
std::shared_ptr<MemoryRecordSet> Table(int rows);
// A control on the current printer with the settings' margins and header,
// the page number on, holding the document of `table`.
std::unique_ptr<Sheetcraft> Control(const Settings& settings, std::shared_ptr<MemoryRecordSet> table);

} // namespace BenchDocument
