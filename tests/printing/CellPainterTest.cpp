/*
 * Checks how table cells become text formats, fonts and pixels. The first tests compare computed
 * values; the others paint a single cell on a white image at 96 dpi and look for dark pixels where
 * borders or text should be. Cell sizes and origins are in twips, so the pixel positions depend on
 * 15 twips to the pixel.
 */
#include "printing/CellPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(CellPainterTest, DrawTextFormatsFollowAlignmentAndWrapping) {
    // Alignments other than 1 and 2, such as 7 or -1, get the same format as 0, both for
    // single-line and for wrapped text.
    const struct {
        qint16 alignment;
        bool multiline;
        int format;
    } cases[] = {{0, false, 0x2024}, {1, false, 0x2026}, {2, false, 0x2025}, {7, false, 0x2024},
                 {0, true, 0x2010},  {1, true, 0x2012},  {2, true, 0x2011},  {-1, true, 0x2010}};
    for (const auto& c : cases)
        EXPECT_EQ(CellPainter::GetDrawTextFormat(c.alignment, c.multiline), c.format)
            << c.alignment << c.multiline;
    EXPECT_TRUE(CellPainter::QtTextFlags(0x2026) & Qt::AlignRight);
    EXPECT_TRUE(CellPainter::QtTextFlags(0x2011) & Qt::TextWordWrap);
}

TEST(CellPainterTest, FontHeightFollowsTheSurfaceResolution) {
    // Points become pixels by size x dpi / 72, rounded down here: 10 x 96 / 72 = 13.3 gives 13,
    // and at 600 dpi 83.3 gives 83.
    EXPECT_EQ(CellPainter::FontPixelHeight(10, 96), 13);
    EXPECT_EQ(CellPainter::FontPixelHeight(10, 600), 83);
    TableCell cell;
    cell.FontSize = 10;
    cell.FontName = "Times New Roman";
    cell.FontBold = true;
    EXPECT_EQ(CellPainter::CellFont(cell, 600).pixelSize(), 83);
    EXPECT_EQ(CellPainter::CellFont(cell, 600).weight(), QFont::Bold);
    cell.FontBold = false;
    // A cell that is not bold uses the Light weight, not Normal.
    EXPECT_EQ(CellPainter::CellFont(cell, 96).weight(), QFont::Light);
}

// A white image of `size` pixels with one cell drawn at 96 dpi.
QImage Drawn(const TableCell& cell, const QString& text, QSize size, double originX, double originY) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined contents, so without the fill the dark-pixel checks would read
    // random values.
    image.fill(Qt::white);
    QPainter painter(&image);
    CellPainter(painter, 96, 96).DrawCell(cell, text, originX, originY);
    return image;
}

TableCell Cell(int width, int height) {
    TableCell cell;
    cell.Width = width;
    cell.Height = height;
    cell.FontSize = 14;
    cell.FontName = "Times New Roman";
    return cell;
}

bool Dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// Dark pixels along the middle of each edge of a 1440 x 1440 twip cell (96 x 96 pixels, 10 pixels in).
struct Edges {
    bool top, right, bottom, left;
};

Edges DrawnEdges(qint16 drawBox, qint16 lineWidth) {
    TableCell cell = Cell(1440, 1440);
    cell.DrawBox = drawBox;
    cell.LineWidth = lineWidth;
    // The text is empty, so dark pixels can only come from the border. The origin of 150 twips is
    // pixel 10, the far edge is 10 + 96 = 106, and the middle of an edge is 10 + 48 = 58.
    const QImage image = Drawn(cell, QString(), QSize(120, 120), 150, 150);
    return {Dark(image, 58, 10), Dark(image, 106, 58), Dark(image, 58, 106), Dark(image, 10, 58)};
}

TEST(CellPainterTest, BordersAreDrawnByTheirBits) {
    const Edges box = DrawnEdges(15, 0);
    EXPECT_TRUE(box.top && box.right && box.bottom && box.left);
    // 5 is bits 1 and 4, which draw the top and the bottom; 15 adds bits 2 and 8 for the two
    // sides.
    const Edges topBottom = DrawnEdges(5, 0);
    EXPECT_TRUE(topBottom.top && topBottom.bottom);
    EXPECT_FALSE(topBottom.left || topBottom.right);
    EXPECT_FALSE(DrawnEdges(0, 0).top);
}

TEST(CellPainterTest, TextIsDrawnUnlessTheCellIsAFrame) {
    // Counts the dark pixels of the whole image. The cell measures about 187 by 40 pixels and fits
    // inside it, so no ink is cut off.
    auto inked = [](qint32 tag, const QString& text) {
        TableCell cell = Cell(2800, 600);
        cell.Tag = tag;
        const QImage image = Drawn(cell, text, QSize(200, 60), 0, 0);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += Dark(image, x, y);
        return dark;
    };
    // Only a lower bound is given, since the exact ink depends on the fonts installed.
    EXPECT_GT(inked(0, "WWWW"), 20);
    EXPECT_EQ(inked(1, "WWWW"), 0);
    // This text is a marker that is not printed, even in a cell whose tag allows text.
    EXPECT_EQ(inked(0, "#SBAC#"), 0);
}

} // namespace
