/*
 * Checks the control's properties and its behaviour without a printer, mostly without a document
 * or a shown window. Properties are set directly or through ReadProperties, then read back through
 * the getters, the button tooltips or WriteProperties. A refused value must leave the old one in
 * place whichever way it came, but only the direct setters throw. The tests set up their printers
 * before the control, and as locals are destroyed in reverse order, the printers also outlast it.
 */
#include "printing/Sheetcraft.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "tests/printing/TestPrinters.h"
#include "tests/support/TestErrors.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The order of the names, next, previous, close, print, is the order in which the expected lists
// are written.
QStringList Tooltips(const Sheetcraft& control) {
    QStringList tips;
    for (const char* name : {"cbNextPage", "cbPrecPage", "cbClose", "cbPrint"})
        tips.append(control.findChild<QPushButton*>(name)->toolTip());
    return tips;
}

// Language 0 is Italian, hence the tooltips. Both page buttons start disabled, since no preview
// gives them a page to turn to.
TEST(SheetcraftTest, ANewControlHasTheDefaultsAndItalianTooltips) {
    TestPrinters printers{{"PDF"}};
    Sheetcraft control;
    EXPECT_TRUE(control.ViewPrintDialog());
    EXPECT_TRUE(control.RowSeparatorTable());
    EXPECT_EQ(control.MultiColumns(), 1);
    EXPECT_FALSE(control.EnableHeader());
    EXPECT_FALSE(control.EnableNote());
    EXPECT_EQ(control.Appearance(), 1);
    for (float margin :
         {control.TopMargin(), control.LeftMargin(), control.BottomMargin(), control.RightMargin()})
        EXPECT_EQ(margin, 0.0f);
    EXPECT_EQ(control.Language(), 0);
    EXPECT_EQ(Tooltips(control), (QStringList{"Pagina successiva", "Pagina precedente", "Chiudi anteprima",
                                              "Stampa documento"}));
    EXPECT_FALSE(control.NotPrinterInSystem());
    EXPECT_FALSE(control.findChild<QPushButton*>("cbNextPage")->isEnabled());
    EXPECT_FALSE(control.findChild<QPushButton*>("cbPrecPage")->isEnabled());
}

// The arguments go top, left, bottom, right. The float comparison allows for the tiny rounding
// that converting a length and back can leave.
TEST(SheetcraftTest, MarginsAreMillimetresOutsideAndReadBackToSinglePrecision) {
    TestPrinters printers{{"PDF"}};
    Sheetcraft control;
    control.SetMargin(10, 10, 20, 10);
    EXPECT_FLOAT_EQ(control.TopMargin(), 10.0f);
    EXPECT_FLOAT_EQ(control.LeftMargin(), 10.0f);
    EXPECT_FLOAT_EQ(control.BottomMargin(), 20.0f);
    EXPECT_FLOAT_EQ(control.RightMargin(), 10.0f);
}

TEST(SheetcraftTest, LanguageSelectsTheTextsAndAnUnknownOneIsRefused) {
    TestPrinters printers{{"PDF"}};
    Sheetcraft control;
    control.setLanguage(Sheetcraft::lEng);
    // The blank at the end of the first text is part of it, as the lists are compared exactly.
    const QStringList english{"Following page ", "Previous page", "Close preview", "Print document"};
    EXPECT_EQ(Tooltips(control), english);
    // 5 and -1 lie just outside the accepted numbers 0 to 4. A refusal changes neither the number
    // nor the tooltips, so the two cannot drift apart.
    for (qint32 refused : {5, -1}) {
        EXPECT_EQ(ErrorOf([&] { control.setLanguage(refused); }).number(), ErrorNumber::InvalidPropertyValue);
        EXPECT_EQ(control.Language(), 1);
        EXPECT_EQ(Tooltips(control), english);
    }
    control.setLanguage(Sheetcraft::lDeu);
    EXPECT_EQ(Tooltips(control).first(), QString::fromUtf8("Página siguiente "));
}

// The value is checked before it is stored: after the refused 0 the count is still 2.
TEST(SheetcraftTest, MultiColumnsBelowOneIsRefused) {
    TestPrinters printers{{"PDF"}};
    Sheetcraft control;
    control.setMultiColumns(2);
    EXPECT_THROW(control.setMultiColumns(0), ProgramError);
    EXPECT_EQ(control.MultiColumns(), 2);
}

TEST(SheetcraftTest, PersistedPropertiesAreReadAndWrittenInOrderWithTheirDefaults) {
    TestPrinters printers{{"PDF"}};
    QStringList order;
    for (const auto& entry : Sheetcraft::PersistedProperties())
        order.append(entry.first);
    EXPECT_EQ(order,
              (QStringList{"EnableHeader", "EnableNote", "EnablePageNumber", "HeaderPath", "Appearance",
                           "Language", "TopMargin", "LeftMargin", "BottomMargin", "RightMargin",
                           "MultiColumns", "DataProgressMode", "ViewPrintDialog", "RowSeparatorTable"}));

    Sheetcraft control;
    // The list may be partial and in another order than the persisted one. RowSeparatorTable is
    // not in it and stays at its default, true.
    control.ReadProperties({{"EnableNote", true},
                            {"Language", 4},
                            {"TopMargin", 12.5},
                            {"MultiColumns", 3},
                            {"ViewPrintDialog", false},
                            {"DataProgressMode", 1}});
    EXPECT_TRUE(control.EnableNote());
    EXPECT_EQ(control.Language(), 4);
    EXPECT_FLOAT_EQ(control.TopMargin(), 12.5f);
    EXPECT_EQ(control.MultiColumns(), 3);
    EXPECT_FALSE(control.ViewPrintDialog());
    EXPECT_EQ(control.DataProgressMode(), 1);
    EXPECT_TRUE(control.RowSeparatorTable());

    const auto written = control.WriteProperties();
    // An ASSERT, because the loop and the two lines after it index into the list and must not run
    // on a shorter one.
    ASSERT_EQ(written.size(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(written[i].first, order[i]);
    // Places 5 and 10 in the order above are Language and MultiColumns.
    EXPECT_EQ(written[5].second.toInt(), 4);
    EXPECT_EQ(written[10].second.toInt(), 3);

    // Stored values the properties refuse leave them as they were.
    Sheetcraft fresh;
    // Unlike the setters, reading does not throw on 0 columns or language 9; it goes on with the
    // other entries. The header path is kept even though no picture can be loaded from it.
    fresh.ReadProperties({{"MultiColumns", 0}, {"Language", 9}, {"HeaderPath", "/nonexistent/picture.png"}});
    EXPECT_EQ(fresh.MultiColumns(), 1);
    EXPECT_EQ(fresh.Language(), 0);
    EXPECT_EQ(fresh.HeaderPath(), "/nonexistent/picture.png");
}

// A missing printer is an expected state and not an error of the caller, so these calls report it
// by returning false. No document is added, which shows that the printer is checked before the
// document.
TEST(SheetcraftTest, WithoutAPrinterTheFourPrinterCallsReturnFalse) {
    TestPrinters none{{}};
    Sheetcraft control;
    EXPECT_TRUE(control.NotPrinterInSystem());
    bool result = true;
    EXPECT_NO_THROW(result = control.StartPrintDoc());
    EXPECT_FALSE(result);
    EXPECT_NO_THROW(result = control.StartPreviewDoc());
    EXPECT_FALSE(result);
    EXPECT_NO_THROW(result = control.ShowPrintSetupDialog());
    EXPECT_FALSE(result);
    EXPECT_NO_THROW(result = control.GetDefaultPrinter());
    EXPECT_FALSE(result);
}

} // namespace
