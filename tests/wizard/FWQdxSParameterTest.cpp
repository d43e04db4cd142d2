// The string module page alone (OK and Cancel), driven by clicks and keys:
// titles and set-point limits by module type, units and area, the links the
// master's settings allow, tabs that keep their edits, the copy request.
#include "wizard/FWQdxSParameter.h"
#include "model/CLinkAlarm.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The page of the first string module, of `type` at `position`, with an
// alarm output to link to.
struct StringPage : PageTest::ModulePageRun<FWQdxSParameter, CQdxSParameter> {
    // Entry (3, 1) of the link table is the output shown as "Position 4, ch. 2", whatever position
    // the page itself has. The module counts as the first string module unless a test changes that
    // before Run, which is what makes the panel sizes editable.
    StringPage(qint16 type, qint16 position) : ModulePageRun(type, position) {
        link.setTypeDigOut(3, 1, CLinkAlarm::AlarmOutput);
        data.setFirstQdxS(true);
    }
};

using PageTest::Key;
using PageTest::SelectTab;
using PageTest::Text;

TEST(FWQdxSParameterTest, TitleAndCurrentLimitFollowTheModuleType) {
    TestTrace trace;
    // `currentMax` and `shown` are the same limit, stored in hundredths of an ampere and as text:
    // 2000 is 20.00 A.
    const struct {
        qint16 type;
        QString title;
        qint16 currentMax;
        QString shown;
    } cases[] = {
        {CQdxSParameter::TypeQdxS, "QDX-S / QDX-SB MODULE (Position 3)\n\rString control", 2000, "20.00 A"},
        {CQdxSParameter::TypeQdxSC, "QDX-SC MODULE (Position 3)\n\rString control", 3000, "30.00 A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        StringPage p(c.type, 3);
        // A set-point above the slot's maximum shows as the maximum and is stored so.
        p.data.setAlarmLink(CQdxSParameter::SlotCurrent, CLinkAlarm::LinkCode(3, 1));
        // 5000 would be 50.00 A, above the limit of both module types, so one input serves both
        // cases.
        p.data.setSetPoint1(CQdxSParameter::SlotCurrent, 5000);
        // 150 is 1.50 A and lies inside the range. It has to come through untouched, which shows
        // that only the value beyond the limit is changed.
        p.data.setSetPoint2(CQdxSParameter::SlotCurrent, 150);
        // The result 0 stands for leaving with OK, so this also checks that the page accepted the
        // limited value.
        EXPECT_EQ(p.Run([&](QWidget& w) {
            EXPECT_TRUE(PageTest::Child<QLabel>(w, "lblTitle")->text().startsWith(c.title));
            // The set-point boxes show the slot of the chosen tab, so the tab has to be selected
            // before they are read.
            SelectTab(w, "tsQdxSAlarm", CQdxSParameter::SlotCurrent);
            EXPECT_EQ(PageTest::Child<QGroupBox>(w, "frmQdxSAlarm")->title(),
                      QStringLiteral("Alarm set-up  Current"));
            EXPECT_EQ(Text(w, "txtSetPoint1"), c.shown);
            EXPECT_EQ(Text(w, "txtSetPoint2"), QStringLiteral("1.50 A"));
            // The boxes are enabled because the slot has a link; a slot without one has them
            // disabled. The key press below needs an enabled box to say anything about the limit.
            EXPECT_TRUE(PageTest::Child<QLineEdit>(w, "txtSetPoint1")->isEnabled());
            Key(w, "txtSetPoint1", Qt::Key_Up);
            EXPECT_EQ(Text(w, "txtSetPoint1"), c.shown) << "the value stops at its limit";
            if (c.type == CQdxSParameter::TypeQdxS)
                PageTest::SaveShot(w, QStringLiteral("FWQdxSParameter_Metric"));
            PageScript::Click(w, "cmdDialogOk");
        }),
                  0);
        // Without the key press the shown limit would still be stored: 5000 becomes 2000 on a
        // QDX-S and 3000 on a QDX-SC.
        EXPECT_EQ(p.data.SetPoint1(CQdxSParameter::SlotCurrent), c.currentMax);
        EXPECT_EQ(p.data.SetPoint2(CQdxSParameter::SlotCurrent), 150);
    }
}

TEST(FWQdxSParameterTest, PanelSizesInBothUnitsAndTheAreaWhenTheFocusLeaves) {
    TestTrace trace;
    {
        StringPage p(CQdxSParameter::TypeQdxS, 1);
        p.Run([](QWidget& w) {
            // The area is height times width times count: 1500 mm x 1000 mm x 10 panels =
            // 15,000,000 mm², shown as 15.00 m².
            EXPECT_EQ(PageTest::Child<QLabel>(w, "lblTotalPanelArea")->text(),
                      QStringLiteral("Total area: 15.00 m²"));
            EXPECT_EQ(Text(w, "txtPVHeightPanel"), QStringLiteral("1500 mm"));
            // A spinner step changes the count but not the area; leaving the box does.
            QApplication::setActiveWindow(&w);
            // Qt gives the keyboard focus only to widgets of the active window. The step stops
            // here if activation fails, since the focus changes below would then not happen.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            // The count box must hold the focus first; otherwise moving to the width box would not
            // count as leaving it.
            PageTest::Child<QLineEdit>(w, "txtPVTotalPanel")->setFocus(Qt::TabFocusReason);
            Key(w, "txtPVTotalPanel", Qt::Key_Up);
            EXPECT_EQ(Text(w, "txtPVTotalPanel"), QStringLiteral("11"));
            EXPECT_EQ(PageTest::Child<QLabel>(w, "lblTotalPanelArea")->text(),
                      QStringLiteral("Total area: 15.00 m²"));
            // Moving the focus on is what triggers the new area: 1500 x 1000 x 11 = 16,500,000
            // mm², or 16.50 m².
            PageTest::Child<QLineEdit>(w, "txtPVWidthPanel")->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(PageTest::Child<QLabel>(w, "lblTotalPanelArea")->text(),
                      QStringLiteral("Total area: 16.50 m²"));
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(p.data.PVTotalPanel(), 11);
        // The stored area is in mm² for metric units and matches the count stored with it.
        EXPECT_EQ(p.data.PVTotalPanelArea(), 1500 * 1000 * 11);
    }
    StringPage p(CQdxSParameter::TypeQdxS, 1);
    p.data.setPVUnitaIng(1);
    p.Run([](QWidget& w) {
        // The area follows from the sizes already rounded to tenths of an inch: 59.1 x 39.4 x 10 /
        // 144 = 161.70 ft². Converting 15.00 m² directly would give 161.46, so the order of
        // rounding and multiplying shows in the result.
        EXPECT_EQ(PageTest::Child<QLabel>(w, "lblTotalPanelArea")->text(),
                  QStringLiteral("Total area: 161.70 ft²"));
        EXPECT_EQ(Text(w, "txtPVHeightPanel"), QStringLiteral("59.1 inch"));
        EXPECT_EQ(Text(w, "txtPVWidthPanel"), QStringLiteral("39.4 inch"));
        PageTest::SaveShot(w, QStringLiteral("FWQdxSParameter_Imperial"));
        PageScript::Click(w, "cmdDialogCancel");
    });
    // Stored sizes beyond the imperial limits show and store as the limits.
    p.data.setPVHeightPanel(10);
    // Imperial sizes are stored in tenths of an inch. The height of 10 (1.0 inch) is below its
    // minimum and the width of 2000 (200.0 inch) above its maximum, so one run covers both ends.
    p.data.setPVWidthPanel(2000);
    p.Run([](QWidget& w) {
        EXPECT_EQ(Text(w, "txtPVHeightPanel"), QStringLiteral("7.5 inch"));
        EXPECT_EQ(Text(w, "txtPVWidthPanel"), QStringLiteral("80.0 inch"));
        PageScript::Click(w, "cmdDialogOk");
    });
    // This run ends with OK, so the limits replace the stored sizes: 75 is 7.5 inch and 800 is
    // 80.0 inch.
    EXPECT_EQ(p.data.PVHeightPanel(), 75);
    EXPECT_EQ(p.data.PVWidthPanel(), 800);
    // The correction is not silent: the trace gets the field, the stored value and the permitted
    // range. `trace` has to exist before the page runs to collect this line.
    EXPECT_TRUE(trace.lines().join(u'\n').contains(
        QStringLiteral("PVHeightPanel: stored value 10 is outside 75..1200")));
}

TEST(FWQdxSParameterTest, LaterModulesShowThePanelSizeWithoutEditingIt) {
    TestTrace trace;
    StringPage p(CQdxSParameter::TypeQdxSC, 7);
    // Overrides what StringPage sets in its constructor, and has to come before Run because the
    // page reads it when it is shown.
    p.data.setFirstQdxS(false);
    p.Run([](QWidget& w) {
        // Height and width are fixed on later modules, while the number of panels can still differ
        // from string to string.
        EXPECT_FALSE(PageTest::Child<QLineEdit>(w, "txtPVHeightPanel")->isEnabled());
        EXPECT_FALSE(PageTest::Child<QLineEdit>(w, "txtPVWidthPanel")->isEnabled());
        EXPECT_TRUE(PageTest::Child<QLineEdit>(w, "txtPVTotalPanel")->isEnabled());
        PageTest::SaveShot(w, QStringLiteral("FWQdxSParameter_QdxSC_LaterModule"));
        PageScript::Click(w, "cmdDialogCancel");
    });
}

// What the alarm controls offer on each tab for a link choice.
struct Offer {
    // `setPoints` is true only when both set-point boxes are enabled; one enabled box alone reads
    // as false.
    bool link, setPoints, delay;
    QString shown;
};

// Reads the controls as they are now, that is for the tab selected at the moment of the call.
Offer ReadOffer(QWidget& w) {
    return {PageTest::Child<QComboBox>(w, "cmbAlarmLink")->isEnabled(),
            PageTest::Child<QLineEdit>(w, "txtSetPoint1")->isEnabled() &&
                PageTest::Child<QLineEdit>(w, "txtSetPoint2")->isEnabled(),
            PageTest::Child<QLineEdit>(w, "txtDelay")->isEnabled(),
            PageTest::Child<QComboBox>(w, "cmbAlarmLink")->currentText()};
}

TEST(FWQdxSParameterTest, TheMastersFunctionsDecideWhichLinksAreOffered) {
    TestTrace trace;
    // The string control slot needs the string control function, and the efficiency slot needs the
    // efficiency calculation; power and voltage need neither. The second row is the odd one:
    // string control offers a link and a delay but no set-points. `stored` is the link after OK, 1
    // for the virtual alarm and 0 for none.
    const struct {
        qint16 stringControl, efficiency;
        int tab;
        Offer expected;
        qint16 stored;
    } cases[] = {
        {0, 1, CQdxSParameter::SlotStringControl, {false, false, false, "No alarm"}, 0},
        {1, 1, CQdxSParameter::SlotStringControl, {true, false, true, "Virtual alarm"}, 1},
        {1, 0, CQdxSParameter::SlotStringEfficiency, {false, false, false, "No alarm"}, 0},
        {1, 1, CQdxSParameter::SlotStringEfficiency, {true, true, true, "Virtual alarm"}, 1},
        {0, 0, CQdxSParameter::SlotPower, {true, true, true, "Virtual alarm"}, 1},
        {0, 0, CQdxSParameter::SlotVoltage, {true, true, true, "Virtual alarm"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("function %1, efficiency %2, tab %3")
                         .arg(c.stringControl)
                         .arg(c.efficiency)
                         .arg(c.tab)
                         .toStdString());
        StringPage p(CQdxSParameter::TypeQdxS, 2);
        // The master's two settings reach the page through the module's own data, so they are set
        // there before Run.
        p.data.setStringControlFunction(c.stringControl);
        p.data.setPVEfficiencyEnable(c.efficiency);
        // All slots start on the virtual alarm, so a stored 0 means that the page removed a link
        // the settings do not allow.
        for (qint16 slot = 0; slot < CQdxSParameter::SlotCount; ++slot)
            p.data.setAlarmLink(slot, 1);
        p.Run([&](QWidget& w) {
            // Tab 0 is already showing when the page opens. Reading it without a tab change checks
            // that the rules are applied at the show as well as on a change of tab.
            if (c.tab != 0)
                SelectTab(w, "tsQdxSAlarm", c.tab);
            const Offer seen = ReadOffer(w);
            EXPECT_EQ(seen.link, c.expected.link);
            EXPECT_EQ(seen.setPoints, c.expected.setPoints);
            EXPECT_EQ(seen.delay, c.expected.delay);
            EXPECT_EQ(seen.shown, c.expected.shown);
            PageScript::Click(w, "cmdDialogOk");
        });
        // Tab indexes and slot numbers are the same, so the tab picks the stored link directly.
        EXPECT_EQ(p.data.AlarmLink(static_cast<qint16>(c.tab)), c.stored);
    }
}

TEST(FWQdxSParameterTest, TabsKeepTheirEditsAndTheErrorListHasNoVirtualAlarm) {
    TestTrace trace;
    StringPage p(CQdxSParameter::TypeQdxS, 4);
    // Gives the third error type a real output, so that there is a link to show and then remove.
    p.data.setAlarmLinkModuleError(2, static_cast<qint16>(CLinkAlarm::LinkCode(3, 1)));
    p.Run([](QWidget& w) {
        SelectTab(w, "tsQdxSAlarm", CQdxSParameter::SlotPower);
        // Power: link the output, then one step up on set-point A (0.01 kW).
        Key(w, "cmbAlarmLink", Qt::Key_End);
        // End picks the last entry, and the table's only alarm output comes after "No alarm" and
        // "Virtual alarm".
        EXPECT_EQ(PageTest::Child<QComboBox>(w, "cmbAlarmLink")->currentText(),
                  QStringLiteral("Position 4, ch. 2"));
        Key(w, "txtSetPoint1", Qt::Key_Up);
        EXPECT_EQ(Text(w, "txtSetPoint1"), QStringLiteral("0.01 kW"));
        SelectTab(w, "tsQdxSAlarm", CQdxSParameter::SlotCurrent);
        // The current slot has no link of its own. Seeing the power slot's output here would mean
        // that an edit had leaked from one tab into the next through the shared controls.
        EXPECT_EQ(PageTest::Child<QComboBox>(w, "cmbAlarmLink")->currentText(), QStringLiteral("No alarm"));
        EXPECT_FALSE(PageTest::Child<QLineEdit>(w, "txtSetPoint1")->isEnabled());
        SelectTab(w, "tsQdxSAlarm", CQdxSParameter::SlotPower);
        EXPECT_EQ(PageTest::Child<QComboBox>(w, "cmbAlarmLink")->currentText(),
                  QStringLiteral("Position 4, ch. 2"));
        EXPECT_EQ(Text(w, "txtSetPoint1"), QStringLiteral("0.01 kW"));

        auto* errors = PageTest::Child<QComboBox>(w, "cmbErrorTypeAlarmLink");
        EXPECT_EQ(errors->count(), 2) << "No alarm and the one alarm output";
        // The error list serves all error types, so the tab has to be chosen before its link is
        // read or changed.
        SelectTab(w, "tsAlarmType", 2);
        EXPECT_EQ(PageTest::Child<QPlainTextEdit>(w, "txtError")->toPlainText(),
                  QStringLiteral("Negative voltage or negative current in the string"));
        EXPECT_EQ(errors->currentText(), QStringLiteral("Position 4, ch. 2"));
        // Home selects "No alarm". No tab change follows, so OK itself has to store what the
        // current tab shows.
        Key(w, "cmbErrorTypeAlarmLink", Qt::Key_Home);
        PageTest::Child<QCheckBox>(w, "chkCopyToAllNextQdxS")->click();
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(p.data.AlarmLink(CQdxSParameter::SlotPower), CLinkAlarm::LinkCode(3, 1));
    // One step is the smallest stored unit: 1 is 0.01 kW.
    EXPECT_EQ(p.data.SetPoint1(CQdxSParameter::SlotPower), 1);
    EXPECT_EQ(p.data.AlarmLinkModuleError(2), 0);
    EXPECT_EQ(p.data.CopyToAllNextQdxS(), 1);
    // The copy box is unticked at every show, and the next show starts on the first tabs.
    p.Run([](QWidget& w) {
        // The object still holds the request from the run before, so an unticked box shows that
        // the page does not load it.
        EXPECT_FALSE(PageTest::Child<QCheckBox>(w, "chkCopyToAllNextQdxS")->isChecked());
        EXPECT_EQ(PageTest::Child<QTabBar>(w, "tsQdxSAlarm")->currentIndex(), 0);
        EXPECT_EQ(PageTest::Child<QTabBar>(w, "tsAlarmType")->currentIndex(), 0);
        PageScript::Click(w, "cmdDialogOk");
    });
    // Confirming with the box unticked clears the request, so it holds for one OK only. The
    // set-point, in contrast, stays as it was edited.
    EXPECT_EQ(p.data.CopyToAllNextQdxS(), 0);
    EXPECT_EQ(p.data.SetPoint1(CQdxSParameter::SlotPower), 1);
}

} // namespace
