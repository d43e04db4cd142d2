/*
 * Works out the height a page leaves for the table once, in twips, then counts pages by stepping
 * through the records and subtracting one line height for each. Counting moves the table's cursor
 * and leaves it at the end.
 */
#include "bench/printing/BarePagination.h"

#include "printing/FHeader.h"
#include "printing/FNotePiePagina.h"
#include "printing/PrinterCatalogue.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>

BarePagination::BarePagination(const BenchDocument::Settings& settings, const Sheetcraft& control)
    : m_DocumentHeader(settings.documentHeaderTwips), m_Line(settings.lineTwips) {
    const QPrinter& printer = PrinterCatalogue::Instance().CurrentPrinter();
    const double paperMm = printer.pageLayout().fullRect(QPageLayout::Millimeter).height();
    // Rounded to whole twips: 297 mm is 16837.8, taken as 16838.
    const double paper = std::lround(paperMm * 1440.0 / 25.4);
    const double top =
        settings.topMm * Sheetcraft::TwipsPerMillimetre + (settings.pageHeader ? FHeader::BandHeight : 0);
    const double bottom =
        std::max<double>(settings.bottomMm * Sheetcraft::TwipsPerMillimetre, control.Footer().RealHeight());
    m_Printable = paper - top - bottom;
}

int BarePagination::CountPages(RecordSet& table) const {
    // Title and column titles.
    table.MoveFirst();
    table.MoveNext();
    table.MoveNext();
    int pages = 0;
    while (!table.Eof()) {
        // The two lines are the titles repeated on each page, which is why their records were
        // skipped above. A remaining room of 600 with lines of 255 takes two records and leaves
        // 90.
        double free = m_Printable - (pages == 0 ? m_DocumentHeader : 0) - 2 * m_Line;
        long room = std::lround(free);
        ++pages;
        for (; !table.Eof() && room >= m_Line; room -= m_Line)
            table.MoveNext();
    }
    return pages;
}
