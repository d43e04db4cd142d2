/*
 * Checks the footer and header templates of a printed page without a printer or a window. The
 * footer tests set flags and texts, then read back the height and the cells made from its
 * controls. The header tests write PNG files to a temporary folder, because the header is given a
 * path and loads the picture itself. Picture sizes count in twips, 1440 to the inch.
 */
#include "platform/ProgramError.h"
#include "printing/FHeader.h"
#include "printing/FNotePiePagina.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The height is a base of 759, plus 567 with the page number on, plus 1134 with notes on and text
// in at least one note line: 759 + 567 + 1134 = 2460. Notes switched on with both lines empty add
// nothing, which leaves 1326.
TEST(FNotePiePaginaTest, RealHeightCountsTheBlocksThatArePrinted) {
    const struct {
        bool pageNumber, note;
        QString note1, note2;
        int height;
    } cases[] = {
        {true, true, "n1", "", 2460},
        {true, false, "n1", "", 1326},
        {false, true, "n1", "", 1893},
        {false, false, "n1", "", 759},
        {true, true, "", "", 1326},
        // The second line alone is printed, so its block counts too.
        {true, true, "", "n2", 2460},
        {false, true, "", "n2", 1893},
    };
    for (const auto& c : cases) {
        FNotePiePagina footer;
        footer.setEnablePageNumber(c.pageNumber);
        footer.setEnableNote(c.note);
        footer.setNotePiePagina1(c.note1);
        footer.setNotePiePagina2(c.note2);
        EXPECT_EQ(footer.RealHeight(), c.height)
            << c.pageNumber << c.note << c.note1.toStdString() << c.note2.toStdString();
        EXPECT_EQ(footer.IsEnabled(), c.pageNumber || c.note);
    }
}

// Texts set on the footer come out in the cells of its controls: the first note line in txtNota0,
// the current page text in txtPageNumber.
TEST(FNotePiePaginaTest, BoxesBecomeCellsAtTheirTemplatePlaces) {
    FNotePiePagina footer;
    footer.setNotePiePagina1("first");
    footer.setCurrentPageText("2/3");
    const TableCell note = footer.CellFromControl(FNotePiePagina::txtNota0);
    EXPECT_EQ(note.Left, 270);
    EXPECT_EQ(note.Top, 825);
    EXPECT_EQ(note.Width, 11352);
    EXPECT_EQ(note.FontSize, 8);
    EXPECT_EQ(note.LineWidth, 8);
    EXPECT_EQ(note.DrawBox, 0);
    EXPECT_EQ(note.Alignment, 2);
    EXPECT_EQ(note.Text, "first");
    const TableCell line = footer.CellFromControl(FNotePiePagina::lblLine);
    EXPECT_EQ(line.DrawBox, 1);
    EXPECT_EQ(line.LineWidth, 2);
    EXPECT_EQ(line.Top, 720);
    const TableCell number = footer.CellFromControl(FNotePiePagina::txtPageNumber);
    EXPECT_EQ(number.Left, 5306);
    EXPECT_EQ(number.Top, 118);
    EXPECT_EQ(number.FontSize, 10);
    EXPECT_EQ(number.Text, "2/3");
    EXPECT_EQ(number.FontName, "Times New Roman");
}

// Saving is checked with EXPECT because a failed ASSERT returns without a value, which a function
// returning a path cannot do.
QString SavePicture(const QTemporaryDir& dir, const QString& name, int width, int height) {
    // 1440 dots per inch: one pixel is one twip.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    picture.setDotsPerMeterX(56693);
    picture.setDotsPerMeterY(56693);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(picture.save(path, "PNG", 100));
    return path;
}

// Both limits are inclusive: 9555 by 2265 is kept, and one twip more either way drops the picture.
// That raises no error, and the path is stored all the same.
TEST(FHeaderTest, APictureMustFitTheBand) {
    QTemporaryDir dir;
    const struct {
        int width, height;
        bool kept;
    } cases[] = {{9555, 2265, true}, {9556, 2265, false}, {9555, 2266, false}, {100, 50, true}};
    for (const auto& c : cases) {
        FHeader header;
        const QString path =
            SavePicture(dir, QStringLiteral("p%1x%2.png").arg(c.width).arg(c.height), c.width, c.height);
        header.setHeaderPath(path);
        EXPECT_EQ(header.PicturePresent(), c.kept) << c.width << "x" << c.height;
        EXPECT_EQ(header.HeaderPath(), path);
    }
}

TEST(FHeaderTest, AnEmptyPathRemovesThePictureAndABadFileLeavesNone) {
    QTemporaryDir dir;
    FHeader header;
    header.setHeaderPath(SavePicture(dir, "ok.png", 200, 100));
    ASSERT_TRUE(header.PicturePresent());
    EXPECT_EQ(header.PictureWidth(), 200);
    header.setHeaderPath("");
    EXPECT_FALSE(header.PicturePresent());
    EXPECT_TRUE(header.IsEnabled());

    // A picture is loaded again so that the first bad file has one to displace. With the header
    // still empty, the checks below would pass even if a failed load kept the old picture.
    header.setHeaderPath(SavePicture(dir, "again.png", 200, 100));
    QFile notAPicture(dir.filePath("text.png"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("no picture here");
    notAPicture.close();
    for (const QString& bad : {dir.filePath("text.png"), dir.filePath("missing.png")}) {
        EXPECT_THROW(header.setHeaderPath(bad), ProgramError);
        EXPECT_FALSE(header.PicturePresent());
        EXPECT_TRUE(header.Picture().isNull());
        EXPECT_EQ(header.HeaderPath(), bad);
    }
}

} // namespace
