/*
 * Drives the preview as a user does, by clicking the control's buttons, page image and print
 * dialog, and compares the state and pixels that result. A test fills the document, shows the
 * control at a chosen size and starts the preview; from then on the page canvas holds the page at
 * full size and the image label shows it at the current zoom. Window sizes matter, since they
 * decide whether the page is centred or has to scroll. Several tests print in between, which can
 * change the paper and the page count under the running preview.
 */
#include "tests/printing/SheetcraftFixture.h"
#include "tests/support/MessageBoxCloser.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

class SheetcraftPreviewTest : public SheetcraftFixture {
protected:
    QPushButton* Button(const char* name) const { return control->findChild<QPushButton*>(name); }
    QLabel* Image() const { return control->findChild<QLabel*>("pbPreview"); }

    // Waits until the window is really on screen, because the tests check visibility and positions
    // and send mouse clicks, which need a laid out window.
    void Show(int width, int height) {
        control->resize(width, height);
        control->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
    }

    // One file per zoom and platform (offscreen, or xcb under Xvfb).
    static QString ScreenshotPath(const QString& zoom) {
        const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
        QDir().mkpath(folder);
        return QString("%1/preview_%2_%3.png").arg(folder, zoom, QGuiApplication::platformName());
    }
};

// Walks 1, 2, 3 and back to 2. The previous button is off on the first page and the next button on
// the last. The handler runs inside the click, so the list is complete when mouseClick returns; it
// is cleared before a click to hold that page's events alone.
TEST_F(SheetcraftPreviewTest, PageButtonsFollowThePageAndEachPageRaisesItsFooterEvents) {
    Document(120);
    Show(900, 700);
    QList<std::tuple<QString, int, int>> events;
    QObject::connect(control.get(), &Sheetcraft::GetTextNumerazionePagina,
                     [&](QString& text, qint16 page, qint16 total) {
                         events.append({text, page, total});
                     });

    ASSERT_TRUE(control->StartPreviewDoc());
    EXPECT_EQ(control->TotalPage(), 3);
    EXPECT_EQ(control->CurrentPage(), 1);
    EXPECT_TRUE(Image()->isVisible());
    EXPECT_FALSE(Button("cbPrecPage")->isEnabled());
    EXPECT_TRUE(Button("cbNextPage")->isEnabled());
    EXPECT_EQ(events, (QList<std::tuple<QString, int, int>>{{"1/3", 1, 3}}));

    events.clear();
    QTest::mouseClick(Button("cbNextPage"), Qt::LeftButton);
    EXPECT_EQ(control->CurrentPage(), 2);
    EXPECT_TRUE(Button("cbPrecPage")->isEnabled());
    EXPECT_TRUE(Button("cbNextPage")->isEnabled());

    events.clear();
    QTest::mouseClick(Button("cbNextPage"), Qt::LeftButton);
    EXPECT_EQ(control->CurrentPage(), 3);
    EXPECT_FALSE(Button("cbNextPage")->isEnabled());
    // The footers of pages 1 and 2 are announced again before page 3's own.
    EXPECT_EQ(events, (QList<std::tuple<QString, int, int>>{{"3/3", 3, 3}, {"3/3", 3, 3}, {"3/3", 3, 3}}));
    EXPECT_EQ(control->Footer().CurrentPageText(), "3/3");

    QTest::mouseClick(Button("cbPrecPage"), Qt::LeftButton);
    EXPECT_EQ(control->CurrentPage(), 2);

    // The spy has to exist before the click, as it counts only signals sent after it was attached.
    QSignalSpy closed(control.get(), &Sheetcraft::PreviewClose);
    QTest::mouseClick(Button("cbClose"), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
}

// Ten records fit on one page, which is first and last at once, so both rules for the buttons
// apply together.
TEST_F(SheetcraftPreviewTest, AOnePageDocumentHasBothPageButtonsOff) {
    Document(10);
    Show(900, 700);
    ASSERT_TRUE(control->StartPreviewDoc());
    EXPECT_EQ(control->TotalPage(), 1);
    EXPECT_FALSE(Button("cbPrecPage")->isEnabled());
    EXPECT_FALSE(Button("cbNextPage")->isEnabled());
}

// The window is larger than the full page, so nothing is cut off at either zoom. Half of 794 by
// 1123 is 397 by 561.5, and the height rounds up to 562.
TEST_F(SheetcraftPreviewTest, AClickOnThePageTogglesTheZoomAndPagingKeepsIt) {
    Document(120);
    Show(1000, 1200);
    ASSERT_TRUE(control->StartPreviewDoc());
    const QSize canvas = control->PageCanvas().size();
    // A4 at 96 dpi.
    EXPECT_EQ(canvas, QSize(794, 1123));
    EXPECT_EQ(Image()->size(), canvas);
    ASSERT_TRUE(control->grab().save(ScreenshotPath("100")));

    QTest::mouseClick(Image(), Qt::LeftButton);
    EXPECT_EQ(control->ZoomPercent(), 50);
    EXPECT_EQ(Image()->size(), QSize(397, 562));
    // The page is centred left of the vertical bar.
    const int bar = control->findChild<QWidget*>("VBar")->width();
    EXPECT_EQ(Image()->x(), (1000 - bar - 397) / 2);
    ASSERT_TRUE(control->grab().save(ScreenshotPath("50")));

    QTest::mouseClick(Button("cbNextPage"), Qt::LeftButton);
    EXPECT_EQ(control->ZoomPercent(), 50);
    EXPECT_EQ(Image()->size(), QSize(397, 562));
    QTest::mouseClick(Image(), Qt::LeftButton);
    EXPECT_EQ(control->ZoomPercent(), 100);
    EXPECT_EQ(Image()->size(), canvas);
}

// The scroll bars count in twips and the image moves in pixels, 15 twips to one at 96 dpi. The
// page starts at 200 / 15, about 13; scrolling by 170 moves it 11 pixels to the left, and 1500
// moves it up by 100.
TEST_F(SheetcraftPreviewTest, APageWiderThanTheControlScrollsSideways) {
    Document(10);
    Show(400, 500);
    ASSERT_TRUE(control->StartPreviewDoc());
    auto* scroll = control->findChild<QScrollBar*>("HScroll");
    // 200 twips from the left edge at 96 dpi.
    EXPECT_EQ(Image()->x(), 13);
    EXPECT_TRUE(scroll->isEnabled());
    EXPECT_EQ(scroll->singleStep(), 170);
    scroll->setValue(170);
    EXPECT_EQ(Image()->x(), 13 - 11);
    auto* vertical = control->findChild<QScrollBar*>("VScroll");
    EXPECT_TRUE(vertical->isEnabled());
    vertical->setValue(1500);
    EXPECT_EQ(Image()->y(), 13 - 100);
}

TEST_F(SheetcraftPreviewTest, PrintingFromThePreviewLeavesThePageOnShow) {
    Document(120);
    Show(900, 700);
    control->setViewPrintDialog(false);
    ASSERT_TRUE(control->StartPreviewDoc());
    QTest::mouseClick(Button("cbNextPage"), Qt::LeftButton);
    // copy() takes the pixels themselves, so later drawing on the canvas cannot alter the picture
    // to compare with.
    const QImage page2 = control->PageCanvas().copy();
    QTest::mouseClick(Button("cbPrint"), Qt::LeftButton);
    EXPECT_EQ(PdfPageCount(Pdf()), 3);
    EXPECT_EQ(control->CurrentPage(), 2);
    EXPECT_EQ(control->PageCanvas(), page2);
    // The zoom is made anew on this click, which shows that the preview still works after printing
    // and not just that its old image stayed.
    QTest::mouseClick(Image(), Qt::LeftButton);
    EXPECT_EQ(Image()->pixmap().toImage().size(), QSize(397, 562));
}

// A print from the preview to a paper that gives fewer pages: the image on
// show stays, the page comes within the new count, and the next page drawn
// is laid out and drawn on the new paper.
TEST_F(SheetcraftPreviewTest, PrintingToAPaperOfFewerPagesBringsThePageWithinThem) {
    // 400 records are 11 pages on A4 landscape, 8 on A4 portrait.
    Document(400);
    // The control was built while portrait was stored, yet the preview counts landscape pages: the
    // start call reads the setting, so it must be saved before that call.
    const QString section = CPrintDlg::SettingsSection("Test");
    SettingsStore::SaveSetting(section, "Orientation", "2");
    Show(1200, 900);
    ASSERT_TRUE(control->StartPreviewDoc());
    ASSERT_EQ(control->TotalPage(), 11);
    for (int page = 2; page <= 11; ++page)
        QTest::mouseClick(Button("cbNextPage"), Qt::LeftButton);
    ASSERT_EQ(control->CurrentPage(), 11);
    const QImage shown = Image()->pixmap().toImage();

    // Registered before the click because the dialog opens and closes within it. The handler turns
    // the paper on the dialog's own printer, and the control lays the document out again for it.
    HandleNextDialog([](QDialog* dialog) {
        static_cast<QPrintDialog*>(dialog)->printer()->setPageOrientation(QPageLayout::Portrait);
    });
    QTest::mouseClick(Button("cbPrint"), Qt::LeftButton);
    EXPECT_EQ(PdfPageCount(Pdf()), 8);
    EXPECT_EQ(control->TotalPage(), 8);
    // Page 11 no longer exists, so the current page drops to the last one, 8, and the next button
    // goes off. The image is deliberately not redrawn and still shows the old landscape page.
    EXPECT_EQ(control->CurrentPage(), 8);
    EXPECT_FALSE(Button("cbNextPage")->isEnabled());
    EXPECT_TRUE(Button("cbPrecPage")->isEnabled());
    EXPECT_EQ(Image()->pixmap().toImage(), shown);
    ASSERT_TRUE(control->grab().save(ScreenshotPath("after_print")));

    // The first page drawn after the print: one back from 8, on a canvas that now has the portrait
    // size.
    QTest::mouseClick(Button("cbPrecPage"), Qt::LeftButton);
    EXPECT_EQ(control->CurrentPage(), 7);
    EXPECT_EQ(control->PageCanvas().size(), QSize(794, 1123)) << "A4 portrait at 96 dpi";
    const QImage page7 = control->PageCanvas().copy();
    ASSERT_TRUE(control->grab().save(ScreenshotPath("after_print_page7")));

    // The same page of a preview started afresh on the new paper.
    SettingsStore::SaveSetting(section, "Orientation", "1");
    ASSERT_TRUE(control->StartPreviewDoc());
    ASSERT_EQ(control->TotalPage(), 8);
    for (int page = 2; page <= 7; ++page)
        QTest::mouseClick(Button("cbNextPage"), Qt::LeftButton);
    EXPECT_EQ(control->PageCanvas(), page7);
}

// A print within the pages of the preview keeps the page on show.
TEST_F(SheetcraftPreviewTest, PrintingToAPaperOfMorePagesKeepsThePage) {
    Document(400);
    Show(1200, 900);
    ASSERT_TRUE(control->StartPreviewDoc());
    ASSERT_EQ(control->TotalPage(), 8);
    for (int page = 2; page <= 3; ++page)
        QTest::mouseClick(Button("cbNextPage"), Qt::LeftButton);
    // Page 3 exists among the 11 landscape pages too, so it stays current, and the next click
    // draws page 4 in the new size.
    HandleNextDialog([](QDialog* dialog) {
        static_cast<QPrintDialog*>(dialog)->printer()->setPageOrientation(QPageLayout::Landscape);
    });
    QTest::mouseClick(Button("cbPrint"), Qt::LeftButton);
    EXPECT_EQ(control->TotalPage(), 11);
    EXPECT_EQ(control->CurrentPage(), 3);
    EXPECT_TRUE(Button("cbNextPage")->isEnabled());
    EXPECT_TRUE(Button("cbPrecPage")->isEnabled());
    QTest::mouseClick(Button("cbNextPage"), Qt::LeftButton);
    EXPECT_EQ(control->CurrentPage(), 4);
    EXPECT_EQ(control->PageCanvas().size(), QSize(1123, 794)) << "A4 landscape at 96 dpi";
}

// The picture is one inch by half an inch and starts at pixel 38 both ways, so it covers about 38
// to 133 across and 38 to 85 down. Two points lie just inside its corners and two just outside,
// which pins down both place and size.
TEST_F(SheetcraftPreviewTest, TheHeaderPictureSitsAtTheMarginsAboveTheBand) {
    QImage picture(1440, 720, QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.setDotsPerMeterX(56693); // 1440 dpi: one pixel a twip
    picture.setDotsPerMeterY(56693);
    const QString path = dir.filePath("header.png");
    ASSERT_TRUE(picture.save(path, "PNG", 100));
    control->setEnableHeader(true);
    control->setHeaderPath(path);
    Document(10);
    Show(900, 700);
    ASSERT_TRUE(control->StartPreviewDoc());
    const QImage& page = control->PageCanvas();
    // 10 mm margins are 38 pixels; the picture is 96 x 48 pixels.
    EXPECT_EQ(qGray(page.pixel(40, 40)), 0);
    EXPECT_EQ(qGray(page.pixel(130, 82)), 0);
    EXPECT_EQ(qGray(page.pixel(140, 90)), 255);
    EXPECT_EQ(qGray(page.pixel(30, 30)), 255);
}

TEST_F(SheetcraftPreviewTest, AFailingPageKeepsThePageOnShowAndItsButtons) {
    // Set up before the click, so that a message box raised by the failing page does not hold up
    // the run.
    CloseMessageBoxesWhenShown();
    Document(120);
    Show(900, 700);
    ASSERT_TRUE(control->StartPreviewDoc());
    const QImage page1 = Image()->pixmap().toImage();
    // The host breaks a record of page 2 while the preview is shown.
    table->MoveFirst();
    table->Move(59);
    table->SetField("Column1", QVariant());
    table->Update();

    QTest::mouseClick(Button("cbNextPage"), Qt::LeftButton);
    // The failed step is undone as a whole: page number, buttons and image are those of page 1
    // again, and the next button can be tried once more.
    EXPECT_EQ(control->CurrentPage(), 1);
    EXPECT_TRUE(Button("cbNextPage")->isEnabled());
    EXPECT_FALSE(Button("cbPrecPage")->isEnabled());
    EXPECT_TRUE(Image()->isVisible());
    EXPECT_EQ(Image()->pixmap().toImage(), page1);
}

} // namespace
