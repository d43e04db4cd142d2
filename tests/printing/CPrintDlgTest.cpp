/*
 * Checks the print dialog's state and its exchange with the settings store and the printer
 * catalogue. Properties are set directly and read back through Flags, the page limits and the
 * paper names. Naming an application loads its stored choice and applies it to the current
 * printer, while a confirmed setup dialog writes the choice back as text. A replacement printer
 * list stands in for the system's, and the tests answer the dialogs themselves.
 */
#include "printing/CPrintDlg.h"
#include "platform/SettingsStore.h"
#include "printing/PrinterCatalogue.h"
#include "tests/printing/TestPrinters.h"

#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CPrintDlgTest : public ::testing::Test {
protected:
    // Must be declared before printers: members are initialised in order, and the printer's output
    // path is built from this folder.
    QTemporaryDir dir;
    TestPrinters printers{{"PDF"}, dir.filePath("out.pdf")};

    // Writes to the section that the dialog itself reads for that application, so a test can
    // prepare a stored choice before the dialog loads it.
    static void Store(const QString& application, const QString& key, const QString& value) {
        SettingsStore::SaveSetting(CPrintDlg::SettingsSection(application), key, value);
    }
};

TEST_F(CPrintDlgTest, AFreshObjectHasNoRangeNoSelectionAndTheFileChoiceHidden) {
    CPrintDlg dialog;
    EXPECT_EQ(dialog.Flags(), 1310732);
    EXPECT_EQ(dialog.PrintRange(), 0);
    EXPECT_FALSE(dialog.PrintToFile());
    EXPECT_EQ(dialog.DeviceName(), "PDF");
    // A one-page document changes no page limit.
    dialog.SetMinMaxPage(1, 1);
    dialog.SetFromPageToPage(1, 1);
    EXPECT_EQ(dialog.MinPage(), 0);
    EXPECT_EQ(dialog.MaxPage(), 0);
    EXPECT_EQ(dialog.FromPage(), 0);
    EXPECT_EQ(dialog.ToPage(), 0);
    dialog.SetMinMaxPage(1, 7);
    // Once the document has more than one page, the limits and the chosen range are taken over as
    // given.
    dialog.SetFromPageToPage(2, 5);
    EXPECT_EQ(dialog.MaxPage(), 7);
    EXPECT_EQ(dialog.FromPage(), 2);
    EXPECT_EQ(dialog.ToPage(), 5);
}

TEST_F(CPrintDlgTest, FlagsFollowTheirSwitches) {
    CPrintDlg dialog;
    // Each case names one switch and the flags expected after it, written as the default value
    // with a single bit added or removed. Print range 3 changes no bit.
    const struct {
        std::function<void(CPrintDlg&)> change;
        qint32 flags;
    } cases[] = {
        {[](CPrintDlg& d) { d.setPrintRange(1); }, 1310732 | CPrintDlg::PD_PAGENUMS},
        {[](CPrintDlg& d) { d.setPrintRange(2); }, 1310732 | CPrintDlg::PD_SELECTION},
        {[](CPrintDlg& d) { d.setPrintRange(3); }, 1310732},
        {[](CPrintDlg& d) { d.setEnableSelection(true); }, 1310732 & ~CPrintDlg::PD_NOSELECTION},
        {[](CPrintDlg& d) { d.setEnablePageNumber(true); }, 1310732 & ~CPrintDlg::PD_NOPAGENUMS},
        {[](CPrintDlg& d) { d.setEnableWarningMsg(false); }, 1310732 | CPrintDlg::PD_NOWARNING},
        {[](CPrintDlg& d) { d.setEnablePrintToFile(false); }, 1310732 | CPrintDlg::PD_DISABLEPRINTTOFILE},
        {[](CPrintDlg& d) { d.setHidePrintToFile(false); }, 1310732 & ~CPrintDlg::PD_HIDEPRINTTOFILE},
        {[](CPrintDlg& d) { d.setPrintToFile(true); }, 1310732 | CPrintDlg::PD_PRINTTOFILE},
    };
    for (const auto& c : cases) {
        // A new dialog for each case keeps one switch from affecting the flags of the next.
        CPrintDlg fresh;
        c.change(fresh);
        EXPECT_EQ(fresh.Flags(), c.flags);
    }
    dialog.setPrintRange(2);
    EXPECT_EQ(dialog.PrintRange(), 2);
    // An orientation of 0 is not kept; it reads back as 1, which is portrait.
    dialog.setPageOrientation(0);
    EXPECT_EQ(dialog.PageOrientation(), 1);
    dialog.setPageOrientation(2);
    EXPECT_EQ(dialog.PageOrientation(), 2);
}

TEST_F(CPrintDlgTest, PaperCodesHaveTheirNamesAndSizes) {
    CPrintDlg dialog;
    // Codes 0 and 42 lie just outside the run of known paper codes and get a fallback text instead
    // of an error.
    const struct {
        qint32 code;
        const char* name;
    } names[] = {{1, "Letter, 8 1/2 x 11 in."},
                 {9, "A4, 210 x 297 mm"},
                 {27, "Envelope DL, 110 x 220 mm"},
                 {41, "German Legal Fanfold, 8 1/2 x 13 in."},
                 {256, "User-defined"},
                 {0, "Not recognized"},
                 {42, "Not recognized"}};
    for (const auto& n : names) {
        dialog.setPaperSize(n.code);
        EXPECT_EQ(dialog.PaperSizeStr(), n.name) << n.code;
    }
    dialog.setPaperSize(9);
    dialog.setPageOrientation(1);
    // Sizes are in tenths of a millimetre, so A4 is 2970 by 2100. Landscape swaps height and width
    // while the paper code stays the same.
    EXPECT_EQ(dialog.PaperHeight(), 2970);
    EXPECT_EQ(dialog.PaperWidth(), 2100);
    dialog.setPageOrientation(2);
    EXPECT_EQ(dialog.PaperHeight(), 2100);
    EXPECT_EQ(dialog.PaperWidth(), 2970);
    // The refused code must leave the paper size at 9, so the check has to come before the
    // assignment.
    EXPECT_ANY_THROW(dialog.setPaperSize(40000));
    EXPECT_EQ(dialog.PaperSize(), 9);
}

TEST_F(CPrintDlgTest, LongPrinterNamesAreKeptAndAnEmptyNameIsIgnored) {
    CPrintDlg dialog;
    const QString longName = QString(40, QLatin1Char('q'));
    dialog.setDeviceName(longName);
    EXPECT_EQ(dialog.DeviceName(), longName);
    dialog.setDeviceName("");
    EXPECT_EQ(dialog.DeviceName(), longName);
}

TEST_F(CPrintDlgTest, EachApplicationReadsItsOwnStoredChoiceAndMakesItCurrent) {
    Store("First", "DeviceName", "PDF");
    Store("First", "PaperSize", "8");
    Store("First", "Orientation", "2");
    Store("First", "PrintToFile", "True");
    CPrintDlg first;
    // Setting the name is what loads the stored values, so they have to be stored before this
    // call.
    first.setApplicationName("First");
    EXPECT_EQ(first.PaperSize(), 8);
    EXPECT_EQ(first.PageOrientation(), 2);
    EXPECT_TRUE(first.PrintToFile());
    // Loading does not stop at the dialog's own properties: the shared current printer must also
    // have taken over A3 for code 8 and landscape for orientation 2.
    const QPrinter& printer = PrinterCatalogue::Instance().CurrentPrinter();
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    CPrintDlg second;
    // Read before the second application is named, so the comparison shows that the first one's
    // stored paper did not carry over, whatever the default is.
    const qint16 defaultPaper = second.PaperSize();
    second.setApplicationName("Second");
    EXPECT_EQ(second.PaperSize(), defaultPaper);
    EXPECT_FALSE(second.PrintToFile());
}

TEST_F(CPrintDlgTest, UnreadableStoredValuesLeaveTheDefaults) {
    // An untouched dialog supplies the expected defaults, so the test does not depend on fixed
    // values.
    CPrintDlg reference;
    Store("Broken", "PaperSize", "abc");
    Store("Broken", "Orientation", "sideways");
    Store("Broken", "PrintToFile", "maybe");
    CPrintDlg dialog;
    EXPECT_NO_THROW(dialog.setApplicationName("Broken"));
    EXPECT_EQ(dialog.PaperSize(), reference.PaperSize());
    EXPECT_EQ(dialog.PageOrientation(), reference.PageOrientation());
    EXPECT_FALSE(dialog.PrintToFile());
    // This value is a number but not a usable paper code. It must be ignored like the unreadable
    // text, without the exception that the setter raises for such a code.
    Store("Broken", "PaperSize", "99999");
    EXPECT_NO_THROW(dialog.setApplicationName("Broken"));
    EXPECT_EQ(dialog.PaperSize(), reference.PaperSize());
}

TEST_F(CPrintDlgTest, AConfirmedSetupDialogStoresTheChoiceAsText) {
    CPrintDlg dialog;
    dialog.setApplicationName("Setup");
    // The answer has to be arranged before the dialog is shown, because the show call returns only
    // once the dialog is closed.
    HandleNextDialog(nullptr);
    ASSERT_TRUE(dialog.ShowPrintSetupDlg());
    EXPECT_TRUE(dialog.Flags() & CPrintDlg::PD_PRINTSETUP);
    const QString section = CPrintDlg::SettingsSection("Setup");
    EXPECT_EQ(SettingsStore::GetSetting(section, "DeviceName"), "PDF");
    EXPECT_EQ(SettingsStore::GetSetting(section, "PaperSize"), QString::number(dialog.PaperSize()));
    EXPECT_EQ(SettingsStore::GetSetting(section, "Orientation"), "1");
    EXPECT_EQ(SettingsStore::GetSetting(section, "PrintToFile"), "False");

    HandleNextDialog(nullptr, false);
    // Stored behind the dialog's back after it had loaded orientation 1. If the cancelled dialog
    // wrote its choice anyway, the "2" would be overwritten.
    Store("Setup", "Orientation", "2");
    EXPECT_FALSE(dialog.ShowPrintDlg());
    EXPECT_EQ(SettingsStore::GetSetting(section, "Orientation"), "2");
}

TEST(CPrintDlgNoPrinterTest, TheDialogsSayThereIsNoPrinterAndReturnFalse) {
    TestPrinters none{{}};
    CPrintDlg dialog;
    EXPECT_TRUE(dialog.NoPrinter());
    QSignalSpy said(&dialog, &CPrintDlg::NoPrinterInSystem);
    EXPECT_FALSE(dialog.ShowPrintDlg());
    EXPECT_FALSE(dialog.ShowPrintSetupDlg());
    dialog.setDeviceName("Any");
    // Two refused dialogs and one refused device name make three signals. The spy is created after
    // the dialog, so signals from the constructor would not be counted.
    EXPECT_EQ(said.count(), 3);
    EXPECT_TRUE(dialog.DeviceName().isEmpty());
}

} // namespace
