// The pagination benchmark's reference must page as the control does, or its
// time says nothing about the control's. Equal counts for every row count in
// a run of pages mean equal page breaks: the count steps up at the first row
// that a page no longer holds.
#include "bench/printing/BarePagination.h"
#include "bench/printing/BenchDocument.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int ControlPages(const BenchDocument::Settings& settings) {
    const auto control = BenchDocument::Control(settings, BenchDocument::Table(settings.rows));
    return control->CountPages();
}

int ReferencePages(const BenchDocument::Settings& settings) {
    const auto table = BenchDocument::Table(settings.rows);
    const auto control = BenchDocument::Control(settings, table);
    return BarePagination(settings, *control).CountPages(*table);
}

class PaginationReference : public ::testing::Test {
protected:
    PaginationReference() { BenchDocument::UsePdfPrinter(m_Folder.filePath("out.pdf")); }
    ~PaginationReference() override { BenchDocument::UseNoPrinter(); }

private:
    QTemporaryDir m_Folder;
};

TEST_F(PaginationReference, BreaksThePagesWhereTheControlDoes) {
    struct Page {
        const char* name;
        BenchDocument::Settings settings;
    };
    BenchDocument::Settings header;
    header.pageHeader = true;
    BenchDocument::Settings tallLines;
    tallLines.lineTwips = 300;
    tallLines.documentHeaderTwips = 4000;
    // Below the footer's height, then above it.
    BenchDocument::Settings narrowMargins;
    narrowMargins.topMm = 3;
    narrowMargins.bottomMm = 5;
    BenchDocument::Settings wideMargins;
    wideMargins.topMm = 30;
    wideMargins.bottomMm = 40;
    for (const Page& page : {Page{"the benchmark's", {}}, Page{"page header on", header},
                             Page{"taller lines and document header", tallLines},
                             Page{"narrow margins", narrowMargins}, Page{"wide margins", wideMargins}}) {
        SCOPED_TRACE(page.name);
        BenchDocument::Settings settings = page.settings;
        // Past the third page break on every page here.
        for (settings.rows = 1; settings.rows <= 200; ++settings.rows)
            ASSERT_EQ(ReferencePages(settings), ControlPages(settings)) << settings.rows << " rows";
    }
}

TEST_F(PaginationReference, CountsThePagesOfTheBenchmarkSizes) {
    BenchDocument::Settings settings;
    for (const int rows : {1000, 10000, 100000}) {
        settings.rows = rows;
        const int pages = ControlPages(settings);
        EXPECT_EQ(ReferencePages(settings), pages) << rows << " rows";
        // 50 lines on page 1, 56 on every further page.
        EXPECT_EQ(pages, 1 + (rows - 50 + 55) / 56) << rows << " rows";
    }
}

} // namespace
