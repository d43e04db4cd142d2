#pragma once

#include "bench/printing/BenchDocument.h"
#include "platform/RecordSet.h"

// The reference of the pagination benchmark: the plain way to page one table
// of fixed-height lines, in a few lines. The page is the paper less the top
// margin (and the header band when the page header is on) and less the
// bottom margin or the footer, whichever is taller; page 1 also less the
// document header. Every page opens with the table's title and column
// titles, then takes the data lines that fit; the next line starts a page.
// It walks every record of the table once, as the control does.
class BarePagination {
public:
    // The page of `settings` as `control` prints it (its paper, header band
    // and footer).
    BarePagination(const BenchDocument::Settings& settings, const Sheetcraft& control);

    int CountPages(RecordSet& table) const;

private:
    double m_Printable = 0;
    int m_DocumentHeader = 0;
    int m_Line = 0;
};
