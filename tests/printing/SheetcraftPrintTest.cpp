/*
 * Prints documents to a PDF file and reads back its page count and text, so the whole path from
 * records to paper is covered. The fixture supplies a PDF printer and a control ready for use; a
 * test adds a document, switches the dialog off or answers it, and calls StartPrintDoc. Its
 * outcome comes in three forms: true, false with or without a reason in LastError, or a
 * ProgramError when the document or its layout is unusable.
 */
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "tests/support/TestErrors.h"
#include "tests/printing/SheetcraftFixture.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

namespace {

using SheetcraftPrintTest = SheetcraftFixture;

// The event passes its text by reference, so what the handler writes is printed: "2/3" becomes
// "page 2/3" in the file. A table that runs on to another page repeats its title with
// "(following...)". After the run the output target is back at the preview.
TEST_F(SheetcraftPrintTest, WithoutTheDialogEveryPageGoesToThePdf) {
    Document(120);
    control->setViewPrintDialog(false);
    int events = 0;
    QObject::connect(control.get(), &Sheetcraft::GetTextNumerazionePagina,
                     [&](QString& text, qint16, qint16) {
                         ++events;
                         if (text == "2/3")
                             text = "page 2/3";
                     });
    ASSERT_TRUE(control->StartPrintDoc()) << control->LastError().toStdString();
    EXPECT_TRUE(control->LastError().isEmpty());
    EXPECT_EQ(PdfPageCount(Pdf()), 3);
    // Page k announces k footers: 1 + 2 + 3.
    EXPECT_EQ(events, 6);
    const QString first = PdfPageText(Pdf(), 1);
    EXPECT_TRUE(first.contains("1/3")) << first.toStdString();
    EXPECT_TRUE(first.contains("r52"));
    EXPECT_FALSE(first.contains("(following...)"));
    const QString second = PdfPageText(Pdf(), 2);
    EXPECT_TRUE(second.contains("Settings (following...)")) << second.toStdString();
    EXPECT_TRUE(second.contains("page 2/3"));
    EXPECT_TRUE(second.contains("r53"));
    EXPECT_FALSE(second.contains("r52 "));
    EXPECT_EQ(control->OutputTarget(), Sheetcraft::otPreview);
}

TEST_F(SheetcraftPrintTest, FooterNotesArePrintedUnderTheirLine) {
    Document(10);
    control->setViewPrintDialog(false);
    control->setEnableNote(true);
    control->setNotePiePagina1("First note line");
    control->setNotePiePagina2("Second note line");
    ASSERT_TRUE(control->StartPrintDoc()) << control->LastError().toStdString();
    const QString page = PdfPageText(Pdf(), 1);
    EXPECT_TRUE(page.contains("First note line")) << page.toStdString();
    EXPECT_TRUE(page.contains("Second note line"));
    // Both texts must be known to be present before their order is compared, since indexOf gives
    // -1 for a missing "1/1" and the comparison would then pass.
    EXPECT_TRUE(page.contains("1/1"));
    EXPECT_LT(page.indexOf("1/1"), page.indexOf("First note line"));
}

// The dialog offers 1 to 3, so the pages are counted before it opens. Printing 2 to 3 gives a file
// of two pages that keep their document numbers: page 1 of the PDF reads "2/3".
TEST_F(SheetcraftPrintTest, ThePageRangeChosenInTheDialogIsPrinted) {
    Document(120);
    QString seen;
    HandleNextDialog([&](QDialog* dialog) {
        auto* range = dialog->findChild<QRadioButton*>("printRange");
        auto* from = dialog->findChild<QSpinBox*>("from");
        auto* to = dialog->findChild<QSpinBox*>("to");
        ASSERT_TRUE(range && from && to) << dialog->metaObject()->className();
        seen = QString("%1..%2").arg(from->minimum()).arg(to->maximum());
        range->setChecked(true);
        from->setValue(2);
        to->setValue(3);
    });
    ASSERT_TRUE(control->StartPrintDoc()) << control->LastError().toStdString();
    EXPECT_EQ(seen, "1..3");
    EXPECT_EQ(PdfPageCount(Pdf()), 2);
    EXPECT_TRUE(PdfPageText(Pdf(), 1).contains("2/3"));
    EXPECT_TRUE(PdfPageText(Pdf(), 2).contains("3/3"));
}

TEST_F(SheetcraftPrintTest, ARangeBeyondThePagesOfANewPaperIsCutDown) {
    // 400 records are 8 pages on A4 portrait, 12 on A4 landscape.
    Document(400);
    // Landscape gives enough pages for 10 to be entered as the end of the range. After the turn to
    // portrait only 8 exist, so 5 to 10 becomes 5 to 8, four pages.
    SettingsStore::SaveSetting(CPrintDlg::SettingsSection("Test"), "Orientation", "2");
    HandleNextDialog([&](QDialog* dialog) {
        dialog->findChild<QRadioButton*>("printRange")->setChecked(true);
        dialog->findChild<QSpinBox*>("from")->setValue(5);
        dialog->findChild<QSpinBox*>("to")->setValue(10);
        // The user turns the paper back to portrait.
        static_cast<QPrintDialog*>(dialog)->printer()->setPageOrientation(QPageLayout::Portrait);
    });
    ASSERT_TRUE(control->StartPrintDoc()) << control->LastError().toStdString();
    EXPECT_EQ(control->TotalPage(), 8);
    EXPECT_EQ(PdfPageCount(Pdf()), 4);
    EXPECT_TRUE(PdfPageText(Pdf(), 1).contains("5/8"));
    EXPECT_TRUE(PdfPageText(Pdf(), 4).contains("8/8"));
}

// Cancelling returns false like a failure does; the empty LastError is what tells the two apart.
TEST_F(SheetcraftPrintTest, ACancelledDialogPrintsNothingAndLeavesNoError) {
    Document(120);
    HandleNextDialog(nullptr, false);
    EXPECT_FALSE(control->StartPrintDoc());
    EXPECT_TRUE(control->LastError().isEmpty());
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(SheetcraftPrintTest, AFailedRunReturnsFalseWithItsReason) {
    Document(120);
    control->setViewPrintDialog(false);
    // The folder does not exist, so the PDF cannot be written. The file name belongs to the shared
    // printer catalogue and not to the control, and so it is set back there for the second run,
    // which also clears the old reason.
    PrinterCatalogue::Instance().setPdfFileName(dir.filePath("missing/folder/out.pdf"));
    EXPECT_FALSE(control->StartPrintDoc());
    EXPECT_FALSE(control->LastError().isEmpty());
    EXPECT_EQ(control->CurrentPage(), 0);

    PrinterCatalogue::Instance().setPdfFileName(Pdf());
    EXPECT_TRUE(control->StartPrintDoc());
    EXPECT_TRUE(control->LastError().isEmpty());
}

// Without a start call before it, counting has to find the stored printer and paper by itself.
TEST_F(SheetcraftPrintTest, CountingBeforeAnyStartCallUsesTheCurrentPaper) {
    Document(120);
    EXPECT_EQ(control->CountPages(), 3);
}

// The setter accepts 300 blocks; only the start calls find that no width is left for them. The
// error reaches the caller instead of ending up in LastError, and no file is made.
TEST_F(SheetcraftPrintTest, BlocksWithoutWidthAreRaisedToTheCallerOfTheStartCall) {
    Document(10);
    control->setViewPrintDialog(false);
    control->setMultiColumns(300);
    // The two lambdas have different types, and std::function gives them the common one the list
    // needs.
    for (const auto& start : {std::function<bool()>([&] { return control->StartPreviewDoc(); }),
                              std::function<bool()>([&] { return control->StartPrintDoc(); })})
        EXPECT_EQ(ErrorOf([&] { start(); }).number(), ErrorNumber::InvalidArgument);
    EXPECT_FALSE(QFile::exists(Pdf()));
}

// A table without records cannot be laid out. Both start calls throw, where a printer failure
// would return false.
TEST_F(SheetcraftPrintTest, ABadDocumentIsRaisedToTheCallerOfTheStartCall) {
    table = TestDocument::Table("Empty", 0);
    control->NewDoc(TestDocument::Frame(1500), TestDocument::Styles(2));
    control->AddTable(table);
    control->setViewPrintDialog(false);
    EXPECT_THROW(control->StartPrintDoc(), ProgramError);
    EXPECT_THROW(control->StartPreviewDoc(), ProgramError);
}

} // namespace
