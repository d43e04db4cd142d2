// The empty-position page in a wizard of three such pages: End only on the
// last page, and the data objects come back as they were given.
#include "wizard/FWQdxNoModuleParameter.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Drives the empty-position page through CWizardTabs, first as three pages in a row and then alone
// as a dialog. Each scripted step handles one page as it is shown and must click a button that
// leads on, so the steps have to stand in the order of the visits. Read takes the states of the
// navigation buttons in one go, and the data objects are checked after Start returns.
struct ButtonStates {
    bool back, next, end, endDefault;
};

ButtonStates Read(QWidget& w) {
    return {PageTest::Child<QPushButton>(w, "cmdBack")->isEnabled(),
            PageTest::Child<QPushButton>(w, "cmdNext")->isEnabled(),
            PageTest::Child<QPushButton>(w, "cmdEnd")->isEnabled(),
            PageTest::Child<QPushButton>(w, "cmdEnd")->isDefault()};
}

TEST(FWQdxNoModuleParameterTest, EndOnlyOnTheLastPageAndTheObjectsComeBackUnchanged) {
    TestTrace trace;
    CQdxNoModuleParameter data[3];
    // Positions 4, 5 and 6 tell the objects apart, so a mix-up between pages would be noticed at
    // the end.
    for (qint16 i = 0; i < 3; ++i)
        data[i].setModuloPos(static_cast<qint16>(4 + i));
    FWQdxNoModuleParameter pages[3];
    CWizardTabs wizard;
    for (int i = 0; i < 3; ++i)
        wizard.Add(&pages[i], &data[i]);
    // End may be pressed early, but not on an empty position.
    wizard.setShortcutToEnd(true);

    PageScript script;
    script.Then([](QWidget& w) {
        EXPECT_EQ(PageTest::Child<QLabel>(w, "lblTitle")->text(), QStringLiteral("NO MODULE"));
        const ButtonStates s = Read(w);
        EXPECT_FALSE(s.back);
        EXPECT_TRUE(s.next);
        EXPECT_FALSE(s.end);
        PageTest::SaveShot(w, QStringLiteral("FWQdxNoModuleParameter"));
        PageScript::Click(w, "cmdNext");
    });
    script.Then([](QWidget& w) {
        const ButtonStates s = Read(w);
        EXPECT_TRUE(s.back);
        EXPECT_TRUE(s.next);
        EXPECT_FALSE(s.end);
        PageScript::Click(w, "cmdNext");
    });
    // From the third page back to the second and forward again, so the buttons of the last page
    // are checked on a return visit.
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdBack"); });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
    script.Then([](QWidget& w) {
        const ButtonStates s = Read(w);
        EXPECT_TRUE(s.back);
        EXPECT_FALSE(s.next);
        EXPECT_TRUE(s.end);
        EXPECT_TRUE(s.endDefault);
        PageScript::Click(w, "cmdEnd");
    });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    for (qint16 i = 0; i < 3; ++i) {
        EXPECT_EQ(data[i].ModuloPos(), 4 + i);
        // The position is padded to two digits: 4 gives CQdxModulo04_NoModule.
        EXPECT_EQ(data[i].ClassName(),
                  QStringLiteral("CQdxModulo%1_NoModule").arg(4 + i, 2, 10, QChar(u'0')));
    }
}

// With a single page added the wizard shows OK in place of End, and OK works here although the
// position is empty.
TEST(FWQdxNoModuleParameterTest, AloneItIsADialogWhoseOkIsEnabled) {
    TestTrace trace;
    CQdxNoModuleParameter data;
    data.setModuloPos(9);
    FWQdxNoModuleParameter page;
    CWizardTabs wizard;
    wizard.Add(&page, &data);
    PageScript script;
    script.Then([](QWidget& w) {
        EXPECT_FALSE(PageTest::Child<QPushButton>(w, "cmdEnd")->isVisible());
        PageTest::SaveShot(w, QStringLiteral("FWQdxNoModuleParameter_Dialog"));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_EQ(data.ModuloPos(), 9);
}

} // namespace
