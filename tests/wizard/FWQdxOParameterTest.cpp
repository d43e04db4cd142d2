// The I/O module page, driven by clicks: its tabs by model, the enables of
// each output type, and the shared link table it writes, seen in the link
// list of the string module page shown after it.
#include "wizard/FWQdxOParameter.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxSParameter.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"
#include "wizard/FWQdxSParameter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Works the I/O module page with mouse and keys and follows each choice into the page's data and
// the shared link table. Helpers read the tabs and link entries and click tabs and options; the
// steps of a script use them while the wizard shows the pages. An edited tab is stored when it is
// left, by another tab or by a button, so the tests change tabs before they look at the table.
QStringList Tabs(QWidget& w) {
    auto* tabs = PageTest::Child<QTabBar>(w, "tsQdxOConfig");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    return captions;
}

// Clicks the tab like a user instead of setting the index. ASSERT leaves only this helper, which
// has to return void for it; the calling step goes on.
void SelectTab(QWidget& w, int index) {
    auto* tabs = PageTest::Child<QTabBar>(w, "tsQdxOConfig");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
}

void Choose(QWidget& w, const char* option) {
    // On the indicator: a click beyond the caption misses the button.
    auto* button = PageTest::Child<QRadioButton>(w, option);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    ASSERT_TRUE(PageTest::Child<QRadioButton>(w, option)->isChecked()) << option;
}

QStringList Links(QWidget& w) {
    auto* list = PageTest::Child<QComboBox>(w, "cmbAlarmLink");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

// The link table is declared first and so outlives the data that holds on to it. It stays
// reachable for a test, which can hand it to a second page's data as well.
struct IoPage {
    IoPage(qint16 type, qint16 position) {
        InitProgramFont();
        data.setModuleType(type);
        data.setModuloPos(position);
        data.setLinkAlarm(&link);
    }
    CLinkAlarm link;
    CQdxOParameter data;
    FWQdxOParameter page;
};

TEST(FWQdxOParameterTest, EachOutputTypeEnablesItsOwnSettings) {
    TestTrace trace;
    IoPage p(CQdxOParameter::TypeQdxO, 2);
    p.data.setOnTime(0, QTime(10, 30));
    CWizardTabs wizard;
    wizard.Add(&p.page, &p.data);
    // Type 2 opens the initial state, type 3 the switching times and type 1 neither. The rows go
    // through them in turn on one open page, so each choice must also close what the one before
    // had opened.
    const struct {
        const char* option;
        bool state, times;
    } cases[] = {
        {"optDigOutType2", true, false}, {"optDigOutType3", false, true}, {"optDigOutType1", false, false}};
    PageScript script;
    script.Then([&](QWidget& w) {
        EXPECT_EQ(Tabs(w), QStringList({"Digital output 1", "Digital output 2"}));
        EXPECT_EQ(PageTest::Child<QGroupBox>(w, "frmDigOutSetup")->title(),
                  QStringLiteral("Setting Digital output 1"));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.option);
            Choose(w, c.option);
            EXPECT_EQ(PageTest::Child<QRadioButton>(w, "optInitialOutState1")->isEnabled(), c.state);
            EXPECT_EQ(PageTest::Child<QComboBox>(w, "cmbTime0")->isEnabled(), c.times);
            EXPECT_EQ(PageTest::Child<QComboBox>(w, "cmbTime4")->isEnabled(), c.times);
            EXPECT_FALSE(PageTest::Child<QComboBox>(w, "cmbTime2")->isEnabled())
                << "seconds are never edited";
            // The hour list takes keys only while it is enabled, so the change is made in the row
            // with the times.
            if (c.times) {
                PageTest::SaveShot(w, QStringLiteral("FWQdxOParameter_QdxO"));
                auto* hour = PageTest::Child<QComboBox>(w, "cmbTime0");
                hour->setFocus();
                QTest::keyClick(hour, Qt::Key_Down);
            }
        }
        // The loop ended on type 1, so the timed type is chosen again before OK.
        Choose(w, "optDigOutType3");
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_EQ(p.data.TypeDigOut(0), CQdxOParameter::TimedOutput);
    // One step down moves 10:30 to 11:30, and the new hour survives the detour through type 1.
    EXPECT_EQ(p.data.OnTime(0), QTime(11, 30, 0));
}

TEST(FWQdxOParameterTest, AlarmOutputsReachTheLinkListsOfThePagesShownAfter) {
    TestTrace trace;
    IoPage p(CQdxOParameter::TypeQdxO, 3);
    CQdxSParameter string;
    string.setModuloPos(4);
    // Both data objects use the same link table; that is how a choice on the first page reaches
    // the list on the second.
    string.setLinkAlarm(&p.link);
    FWQdxSParameter stringPage;
    CWizardTabs wizard;
    wizard.Add(&p.page, &p.data);
    wizard.Add(&stringPage, &string);
    wizard.setShortcutToEnd(true);
    // The second output of position 3, which is (2, 1) in the table's zero-based indexes.
    const QString entry = QStringLiteral("Position 3, ch. 2");
    PageScript script;
    script.Then([](QWidget& w) {
        // Showing the stored values leaves End on; choosing a type turns it off.
        EXPECT_TRUE(PageTest::Child<QPushButton>(w, "cmdEnd")->isEnabled());
        // Changing the tab alone is no edit and leaves End enabled.
        SelectTab(w, 1);
        EXPECT_TRUE(PageTest::Child<QPushButton>(w, "cmdEnd")->isEnabled());
        Choose(w, "optDigOutType2");
        EXPECT_FALSE(PageTest::Child<QPushButton>(w, "cmdEnd")->isEnabled());
        // Next stores the tab being shown, so no tab change is needed before the string page reads
        // the table.
        PageScript::Click(w, "cmdNext");
    });
    script.Then([&](QWidget& w) {
        EXPECT_TRUE(Links(w).contains(entry));
        PageScript::Click(w, "cmdBack");
    });
    script.Then([](QWidget& w) {
        SelectTab(w, 1);
        EXPECT_TRUE(PageTest::Child<QRadioButton>(w, "optDigOutType2")->isChecked());
        Choose(w, "optDigOutType1");
        SelectTab(w, 0); // the tab change stores the second output
        PageScript::Click(w, "cmdNext");
    });
    script.Then([&](QWidget& w) {
        // The output is no longer an alarm output, so its entry must vanish from a list that
        // offered it before.
        EXPECT_FALSE(Links(w).contains(entry));
        PageScript::Click(w, "cmdEnd");
    });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    // Fixes the number itself, so a change to the link coding is noticed here.
    EXPECT_EQ(CLinkAlarm::LinkCode(2, 1), 7);
    EXPECT_EQ(p.link.TypeDigOut(2, 1), CQdxOParameter::RemoteControlOutput);
}

TEST(FWQdxOParameterTest, TheftAlarmInputsSetTheirBitInTheInputMask) {
    TestTrace trace;
    IoPage p(CQdxOParameter::TypeQdxOA, 5);
    CWizardTabs wizard;
    wizard.Add(&p.page, &p.data);
    bool setSeen = false;
    PageScript script;
    script.Then([&](QWidget& w) {
        EXPECT_EQ(Tabs(w),
                  QStringList({"Digital output 1", "Digital input 1", "Digital input 2", "Digital input 3"}));
        // Tab 0 is the output, so tab 2 is digital input 2, which has index 1 in the table.
        SelectTab(w, 2);
        EXPECT_FALSE(PageTest::Child<QGroupBox>(w, "frmDigOutSetup")->isVisible());
        EXPECT_EQ(PageTest::Child<QGroupBox>(w, "frmDigInSetup")->title(),
                  QStringLiteral("Setting Digital input 2"));
        PageTest::SaveShot(w, QStringLiteral("FWQdxOParameter_QdxOA_Input"));
        Choose(w, "optDigInSetup1");
        SelectTab(w, 3);
        // Read while the page is still open, to prove that leaving the tab already stored the
        // input. DigInUse takes the position as it is, 5, whereas TypeDigOut above takes 2 for
        // position 3.
        setSeen = p.link.DigInUse(5, 1) == 1;
        SelectTab(w, 2);
        EXPECT_TRUE(PageTest::Child<QRadioButton>(w, "optDigInSetup1")->isChecked());
        // Cleared again without leaving the tab, so this time OK has to store it, in the link
        // table and in the page's own data.
        Choose(w, "optDigInSetup0");
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_TRUE(setSeen);
    EXPECT_EQ(p.link.DigInUse(5, 1), 0);
    EXPECT_EQ(p.data.DigInUse(1), 0);
}

} // namespace
