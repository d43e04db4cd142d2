/*
 * Checks how PageLayout spreads the tables of a document over pages and blocks. A document is
 * built from a frame, styles and tables; CountPages works out the page breaks, and DrawPage then
 * sends the cells of one page to a sink. The sink here records the cells instead of painting them,
 * so the tests can compare record texts, titles and positions. Header, footer and row settings are
 * shared with the layout, so changing them in a test changes the next count.
 */
#include "printing/PageLayout.h"
#include "platform/ProgramError.h"
#include "printing/CDataRowManager.h"
#include "printing/FHeader.h"
#include "printing/FNotePiePagina.h"
#include "tests/printing/TestDocument.h"
#include "tests/support/TestErrors.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

struct Drawn {
    double left, top, width;
    int drawBox;
    QString text;
};

class RecordingSink : public PageLayout::Sink {
public:
    void DrawCell(const TableCell& cell, const QString& text, double originX, double originY) override {
        // Stores the position on the page, the cell's own offset plus the origin, so cells drawn
        // from different origins can be compared directly.
        cells.append({cell.Left + originX, cell.Top + originY, double(cell.Width), cell.DrawBox, text});
    }
    void PaintHeaderPicture(double, double) override { ++pictures; }

    // The first-column texts of the data lines, line by line (ordered by top).
    QList<QStringList> DataLines() const {
        // The map sorts by the top position, which puts the lines in reading order. Within a line
        // the texts keep the order in which they were drawn, block after block.
        QMap<double, QStringList> lines;
        for (const Drawn& cell : cells) {
            const bool dataText = cell.text.startsWith(QLatin1Char('r'));
            // A block without a record is still drawn as an empty cell with all four borders. It
            // is kept as an empty text, so the expected lists show the gap.
            const bool emptyBlock = cell.text.isEmpty() && cell.drawBox == 15;
            if (dataText || emptyBlock)
                lines[cell.top].append(cell.text);
        }
        return lines.values();
    }
    QStringList Titles() const {
        QStringList titles;
        for (const Drawn& cell : cells)
            if (cell.text.startsWith(QLatin1Char('T')))
                titles.append(cell.text);
        return titles;
    }

    QList<Drawn> cells;
    int pictures = 0;
};

// The page the main program prints on: A4, margins 10/10/20/10 mm, footer
// with page numbers only, no page header.
class PageLayoutTest : public ::testing::Test {
protected:
    // The layout is built from the three objects declared before it. They must stay above it in
    // the class, so that they exist when it is constructed and outlive it.
    PageLayoutTest() : layout(header, footer, rows) {
        header.setIsEnabled(false);
        footer.setEnablePageNumber(true);
        layout.TopMargin = 566.86f;
        layout.LeftMargin = 566.86f;
        layout.BottomMargin = 1133.72f;
        layout.PageHeight = 16838;
        layout.ContinuationText = QStringLiteral(" (following...)");
    }

    // Starts a new document each time, so the loops below can lay out one case after another.
    // Tables are titled T1, T2 and so on, and the sink recognises titles by that first letter.
    void Document(int headerHeight, QList<int> tables, int height = 255) {
        layout.NewDoc(TestDocument::Frame(headerHeight), TestDocument::Styles(2, height));
        for (int i = 0; i < tables.size(); ++i)
            layout.AddTable(TestDocument::Table(QStringLiteral("T%1").arg(i + 1), tables[i]));
    }

    // Draws one page into a fresh sink. The tests that use it call CountPages first, which settles
    // the page breaks.
    RecordingSink Page(int page) {
        RecordingSink sink;
        layout.DrawPage(page, sink);
        return sink;
    }

    FHeader header;
    FNotePiePagina footer;
    CDataRowManager rows;
    PageLayout layout;
};

TEST_F(PageLayoutTest, WorkedExampleGivesTwoPagesBrokenAfterFiftyRecords) {
    Document(1500, {100});
    layout.BeginPage();
    EXPECT_FLOAT_EQ(layout.TopLimit, 566.86f);
    EXPECT_FLOAT_EQ(layout.BottomLimit, 1326.0f);
    // 16838 - 566.86 - 1326 = 14945.14. Less the document header of 1500, that is 52 lines of 255,
    // and the title and column titles leave 50 for records.
    EXPECT_NEAR(layout.PrintableHeight(), 14945.14, 0.01);
    EXPECT_EQ(layout.CountPages(), 2);

    const QList<QStringList> first = Page(1).DataLines();
    ASSERT_EQ(first.size(), 50);
    // Record texts start at r3, so the 50 lines of page 1 end at r52 and the 100 records end at
    // r102.
    EXPECT_EQ(first.front(), QStringList{"r3"});
    EXPECT_EQ(first.back(), QStringList{"r52"});
    const RecordingSink second = Page(2);
    ASSERT_EQ(second.DataLines().size(), 50);
    EXPECT_EQ(second.DataLines().front(), QStringList{"r53"});
    // The continuation text is added only where a table goes on from an earlier page; on page 1
    // the title stands alone.
    EXPECT_EQ(second.Titles(), QStringList{"T1 (following...)"});
    EXPECT_EQ(Page(1).Titles(), QStringList{"T1"});
}

TEST_F(PageLayoutTest, PagesAreAddedAtTheRecordCountsThatNoLongerFit) {
    // Page 1 takes 50 lines below the document header, every later page 56.
    const struct {
        int records, pages;
    } cases[] = {{1, 1}, {50, 1}, {51, 2}, {106, 2}, {107, 3}, {162, 3}, {163, 4}};
    // The cases sit on both sides of each break: 50 records fill page 1, 50 + 56 = 106 fill two
    // pages, and 162 fill three.
    for (const auto& c : cases) {
        Document(1500, {c.records});
        EXPECT_EQ(layout.CountPages(), c.pages) << c.records << " records";
    }
}

TEST_F(PageLayoutTest, BlocksFillDownOrAcrossAsTheProgressModeSays) {
    const struct {
        // Five records in two blocks need three lines. Vertical mode fills the first block with r3
        // to r5 before starting the second, while horizontal mode fills each line across. In both
        // modes the empty place comes last.
        int blocks, mode, records;
        QList<QStringList> lines;
    } cases[] = {
        {2, PageLayout::dpmVertical, 5, {{"r3", "r6"}, {"r4", "r7"}, {"r5", ""}}},
        {2, PageLayout::dpmHorizontal, 5, {{"r3", "r4"}, {"r5", "r6"}, {"r7", ""}}},
        {3, PageLayout::dpmVertical, 7, {{"r3", "r6", "r9"}, {"r4", "r7", ""}, {"r5", "r8", ""}}},
    };
    for (const auto& c : cases) {
        rows.setMultiColumns(c.blocks);
        layout.Progress = c.mode;
        Document(0, {c.records});
        EXPECT_EQ(layout.CountPages(), 1);
        EXPECT_EQ(Page(1).DataLines(), c.lines) << c.blocks << " blocks, mode " << c.mode;
    }
}

TEST_F(PageLayoutTest, ABlockedTableGoesOnAfterAllBlocksOfThePage) {
    for (int mode : {PageLayout::dpmVertical, PageLayout::dpmHorizontal}) {
        rows.setMultiColumns(2);
        layout.Progress = mode;
        Document(1500, {150});
        EXPECT_EQ(layout.CountPages(), 2);
        const QList<QStringList> first = Page(1).DataLines();
        ASSERT_EQ(first.size(), 50);
        EXPECT_EQ(first.front(),
                  (mode == PageLayout::dpmVertical ? QStringList{"r3", "r53"} : QStringList{"r3", "r4"}));
        const QList<QStringList> second = Page(2).DataLines();
        ASSERT_FALSE(second.isEmpty());
        // Page 1 holds 50 lines of two blocks, or 100 records, r3 to r102. Page 2 must therefore
        // begin at r103 in either mode and not at r53, which page 1 already shows in its second
        // block.
        EXPECT_EQ(second.front().front(), "r103") << "mode " << mode;
    }
}

TEST_F(PageLayoutTest, EveryPageDrawnFromItsStartHoldsTheRecordsTheCountLeftForIt) {
    // Counting and drawing walk the records apart: drawn page by page, every
    // record of every table appears once, inside the page, and nothing is
    // left for the page after the last.
    const struct {
        QList<int> tables;
        int blocks, mode;
        bool separate;
    } cases[] = {
        {{120}, 1, PageLayout::dpmVertical, true},         {{47, 5, 130}, 1, PageLayout::dpmVertical, false},
        {{47, 5, 130}, 1, PageLayout::dpmVertical, true},  {{151, 3}, 2, PageLayout::dpmVertical, true},
        {{151, 3}, 2, PageLayout::dpmHorizontal, true},    {{1, 250, 2}, 3, PageLayout::dpmVertical, false},
        {{1, 250, 2}, 3, PageLayout::dpmHorizontal, true},
    };
    for (const auto& c : cases) {
        rows.setMultiColumns(c.blocks);
        layout.Progress = c.mode;
        layout.RowSeparatorTable = c.separate;
        Document(1500, c.tables);
        const int pages = layout.CountPages();
        // The tables reuse the same texts from r3 upwards, so occurrences are counted per text.
        // With tables of 47, 5 and 130 records, r3 is expected three times.
        QMap<QString, int> expected, drawn;
        for (int records : c.tables)
            for (int r = 3; r < 3 + records; ++r)
                ++expected[QStringLiteral("r%1").arg(r)];
        for (int page = 1; page <= pages; ++page) {
            const RecordingSink sink = Page(page);
            EXPECT_FALSE(sink.Titles().isEmpty()) << "page " << page;
            for (const Drawn& cell : sink.cells) {
                if (!cell.text.startsWith(QLatin1Char('r')))
                    continue;
                ++drawn[cell.text];
                // The bottom edge of the 255-high line must stay above the footer area; 0.01
                // allows for float rounding.
                EXPECT_LE(cell.top + 255, 16838 - 1326 + 0.01)
                    << cell.text.toStdString() << " on page " << page;
            }
        }
        // Comparing the whole maps finds records that were lost at a page break as well as records
        // drawn twice.
        EXPECT_EQ(drawn, expected) << c.tables.size() << " tables, " << c.blocks << " blocks, mode "
                                   << c.mode;
        EXPECT_TRUE(Page(pages + 1).cells.isEmpty());
    }
}

TEST_F(PageLayoutTest, ATableThatDoesNotFitMovesWholeWithoutContinuationText) {
    // The first table ends 3 lines above the page's end: the second needs 4.
    Document(1500, {47, 5});
    // Page 1 has room for 52 lines and the first table takes 47 + 2 = 49 of them. None of the
    // second table's records appeared earlier, so its title on page 2 is plain.
    EXPECT_EQ(layout.CountPages(), 2);
    EXPECT_EQ(Page(1).Titles(), QStringList{"T1"});
    EXPECT_EQ(Page(2).Titles(), QStringList{"T2"});
}

TEST_F(PageLayoutTest, TheSeparatorLineSpacesTablesOnlyWhenAsked) {
    for (bool separate : {true, false}) {
        layout.RowSeparatorTable = separate;
        Document(0, {2, 2});
        layout.CountPages();
        const RecordingSink sink = Page(1);
        // The start values make a missing title visible, since the difference would then not match
        // the expected spacing.
        double first = -1, second = -1;
        for (const Drawn& cell : sink.cells) {
            if (cell.text == "T1")
                first = cell.top;
            if (cell.text == "T2")
                second = cell.top;
        }
        // Title, column titles and two data lines, plus the separator line.
        EXPECT_DOUBLE_EQ(second - first, 255 * (separate ? 5 : 4));
    }
}

TEST_F(PageLayoutTest, TheHeaderBandAndTheDocumentHeaderMoveTheFirstTableDown) {
    header.setIsEnabled(true);
    Document(800, {1});
    layout.CountPages();
    const RecordingSink sink = Page(1);
    // Makes sure that a title was drawn; without it the loop below could find nothing and pass.
    ASSERT_EQ(sink.Titles().size(), 1);
    for (const Drawn& cell : sink.cells) {
        if (cell.text == "T1") {
            EXPECT_NEAR(cell.top, 566.86 + FHeader::BandHeight + 800, 0.01);
        }
    }
}

TEST_F(PageLayoutTest, ADocumentWithoutTablesHasOnePage) {
    layout.NewDoc(TestDocument::Frame(1500), TestDocument::Styles(2));
    EXPECT_EQ(layout.CountPages(), 1);
}

TEST_F(PageLayoutTest, ATableWithoutDataRecordsStopsTheCountWithAnError) {
    // One empty table is enough to stop the count, although the first table could be laid out.
    Document(0, {3, 0});
    EXPECT_THROW(layout.CountPages(), ProgramError);
}

TEST_F(PageLayoutTest, APageTooSmallForOneDataLineStopsWithAnErrorInsteadOfLoopingForEver) {
    Document(0, {5});
    // The height leaves one twip less than the title, the column titles and one record need, so no
    // page could ever take a record. Two twips more and each page holds exactly one record, which
    // gives five pages.
    layout.PageHeight = 566.86f + 1326 + 3 * 255 - 1;
    EXPECT_THROW(layout.CountPages(), ProgramError);
    layout.PageHeight = 566.86f + 1326 + 3 * 255 + 1;
    EXPECT_EQ(layout.CountPages(), 5);
}

TEST_F(PageLayoutTest, TablesBeyondThe16BitRecordRangeAreLaidOut) {
    Document(1500, {40000});
    // 50 lines on page 1, 56 on every further page.
    EXPECT_EQ(layout.CountPages(), 1 + (40000 - 50 + 55) / 56);
    const RecordingSink last = Page(715);
    ASSERT_FALSE(last.DataLines().isEmpty());
    EXPECT_EQ(last.DataLines().back(), QStringList{"r40002"});
}

TEST_F(PageLayoutTest, AMissingStyleIsReportedByName) {
    // Styles are supplied for one column only, while the table also needs the second column's
    // title style. The error must name that style, so that the gap can be found.
    layout.NewDoc(TestDocument::Frame(0), TestDocument::Styles(1));
    layout.AddTable(TestDocument::Table("T", 2, 2));
    const ProgramError error = ErrorOf([&] { layout.CountPages(); });
    EXPECT_TRUE(error.description().contains("Col2TitleStyle")) << error.description().toStdString();
}

} // namespace
