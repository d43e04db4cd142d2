// The master PV parameters page: units and limits of the temperature boxes,
// the window alarm in whole percent, what the master's choices leave editable
// and the BOS alarm link.
#include "wizard/FWQdxMPVParameter.h"
#include "common/Global.h"
#include "model/CLinkAlarm.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using PageTest::Child;

namespace {

// Shows the page on prepared data, works its controls and compares what was displayed with what
// was stored. A test fills data and calls Run with a step that reads the named boxes and clicks a
// dialog button. The step hands texts and enabled states back through captured locals, and data is
// checked once Run has returned. The link table is declared first and so destroyed last, after the
// data that was given its address.
struct PVPageRun {
    PVPageRun() {
        InitProgramFont();
        data.setLinkAlarm(&link);
    }
    qint32 Run(const PageScript::Step& onPage) { return PageTest::RunAlone(page, data, onPage); }
    // The BOS alarm can be set: simple plant, BOS efficiency on the pulse input.
    void BosAvailable() {
        // All three settings must hold together: the test without the BOS alarm spoils one of them
        // per row and finds the frame disabled each time.
        data.setTipoImpianto(0);
        data.setDCACEfficiencyEnable(1);
        data.setSourceACEnergy(0);
    }
    CLinkAlarm link;
    CQdxMPVParameter data;
    FWQdxMPVParameter page;
};

TEST(FWQdxMPVParameterTest, TemperatureUnitsAndLimitsFollowThePlant) {
    TestTrace trace;
    // Temperatures are raw tenths and the coefficient raw thousandths, so -450 shows as -0.450.
    // The metric rows hit the limits -50.0 and 200.0, the imperial ones -60.0 and 400.0. Raw 3000
    // is over the limit in Celsius and becomes 2000, but in Fahrenheit it is a legal 300.0 and
    // stays.
    const struct {
        qint16 units, noct;
        const char *noctShown, *coeffShown;
        qint16 stored;
    } cases[] = {
        {0, 3000, "200.0 °C", "-0.450 %/°C", 2000}, {0, -600, "-50.0 °C", "-0.450 %/°C", -500},
        {1, 3000, "300.0 °F", "-0.450 %/°F", 3000}, {1, 4200, "400.0 °F", "-0.450 %/°F", 4000},
        {1, -700, "-60.0 °F", "-0.450 %/°F", -600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noct);
        PVPageRun run;
        // The units go in before the temperature, which is then taken in them: 3000 shows as 300.0
        // °F, not as a converted Celsius value.
        run.data.DeclarePVUnitaIng(c.units);
        run.data.setPVEfficiencyEnable(1);
        // Type 2 with the efficiency enabled is the combination that makes the NOCT box editable
        // in the calculation type test.
        run.data.setPVEfficiencyCalcType(2);
        run.data.setPVNominalWorkCellTemp(c.noct);
        run.data.setPVPowerTempCoeff(-450);
        QString noct, coeff;
        run.Run([&](QWidget& w) {
            noct = Child<QLineEdit>(w, "txtPVNominalWorkCellTemp")->text();
            coeff = Child<QLineEdit>(w, "txtPVPowerTempCoeff")->text();
            PageTest::SaveShot(w, c.units ? QStringLiteral("FWQdxMPVParameter_Imperial")
                                          : QStringLiteral("FWQdxMPVParameter_Metric"));
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(noct, QString::fromUtf8(c.noctShown));
        EXPECT_EQ(coeff, QString::fromUtf8(c.coeffShown));
        // Nothing was typed, yet OK writes the limited value back: 4200 is stored as 4000.
        EXPECT_EQ(run.data.PVNominalWorkCellTemp(), c.stored);
    }
    // The metric default NOCT (25.0 °C) is 77.0 °F once the plant is imperial.
    PVPageRun run;
    // No temperature is set here, so the default itself has to appear converted: 25.0 * 9 / 5 + 32
    // = 77.0.
    run.data.setPVUnitaIng(1);
    QString shown;
    run.Run([&](QWidget& w) {
        shown = Child<QLineEdit>(w, "txtPVNominalWorkCellTemp")->text();
        PageScript::Click(w, "cmdDialogCancel");
    });
    EXPECT_EQ(shown, QString::fromUtf8("77.0 °F"));
}

TEST(FWQdxMPVParameterTest, TheWindowAlarmIsEditedInWholePercent) {
    TestTrace trace;
    // The stored value is in tenths of a percent while the box holds whole ones. 105 is 10.5 %,
    // shows as 10 % and comes back as 100, so OK alone loses the half percent. Values beyond the
    // range end at 0 or 100 %: 1500 gives 1000 and -15 gives 0.
    const struct {
        qint16 stored;
        const char* shown;
        qint16 back;
    } cases[] = {{105, "10 %", 100}, {1000, "100 %", 1000}, {1500, "100 %", 1000}, {-15, "0 %", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PVPageRun run;
        // The function also decides the frame caption: code 2 must add "Median control" to it.
        run.data.setStringControlFunction(2);
        run.data.setStringControlWindowAlarm(c.stored);
        QString shown, caption;
        run.Run([&](QWidget& w) {
            shown = Child<QLineEdit>(w, "txtStringControlWindowAlarm")->text();
            caption = Child<QGroupBox>(w, "frmStringControl")->title();
            EXPECT_EQ(Child<QLabel>(w, "lblTitle")->text(), LoadResString(1160));
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(caption, QStringLiteral("Control string function (Median control)"));
        EXPECT_EQ(run.data.StringControlWindowAlarm(), c.back);
    }
}

TEST(FWQdxMPVParameterTest, TheCalculationTypeDecidesWhichModuleDataCanBeEdited) {
    TestTrace trace;
    // The pmax flag stands for three boxes, maximum power, temperature coefficient and other power
    // loss, which open and close together. The NOCT box needs type 2. In the last row the type is
    // 2 as well, but the switched-off efficiency wins and everything stays closed.
    const struct {
        qint16 enable, type;
        bool pmax, noct, window;
    } cases[] = {
        {1, 1, true, false, true},
        {1, 2, true, true, false},
        {1, 0, false, false, true},
        {0, 2, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        PVPageRun run;
        run.data.setPVEfficiencyEnable(c.enable);
        run.data.setPVEfficiencyCalcType(c.type);
        // The window box depends on the string control function, not on the calculation type, so
        // the rows vary it independently.
        run.data.setStringControlFunction(c.window ? 1 : 0);
        run.data.setPVMaximumPower(250);
        run.data.setPVPowerTempCoeff(-470);
        run.data.setPVNominalWorkCellTemp(450);
        run.data.setPVOtherPowerLoss(35);
        // 70 is a whole 7 %, so the loss of tenths shown in the window alarm test cannot alter it
        // on the way back.
        run.data.setStringControlWindowAlarm(70);
        bool pmax = false, coeff = false, noct = false, opl = false, window = false;
        run.Run([&](QWidget& w) {
            pmax = Child<QLineEdit>(w, "txtPVMaximumPower")->isEnabled();
            coeff = Child<QLineEdit>(w, "txtPVPowerTempCoeff")->isEnabled();
            noct = Child<QLineEdit>(w, "txtPVNominalWorkCellTemp")->isEnabled();
            opl = Child<QLineEdit>(w, "txtPVOtherPowerLoss")->isEnabled();
            window = Child<QLineEdit>(w, "txtStringControlWindowAlarm")->isEnabled();
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(pmax, c.pmax);
        EXPECT_EQ(coeff, c.pmax);
        EXPECT_EQ(opl, c.pmax);
        EXPECT_EQ(noct, c.noct);
        EXPECT_EQ(window, c.window);
        // Disabled or not, the values come back as they were.
        EXPECT_EQ(run.data.PVMaximumPower(), 250);
        EXPECT_EQ(run.data.PVPowerTempCoeff(), -470);
        EXPECT_EQ(run.data.PVNominalWorkCellTemp(), 450);
        EXPECT_EQ(run.data.PVOtherPowerLoss(), 35);
        EXPECT_EQ(run.data.StringControlWindowAlarm(), 70);
    }
}

TEST(FWQdxMPVParameterTest, WithoutTheBosAlarmTheLinkIsStoredAsNoAlarm) {
    TestTrace trace;
    // Each row differs in one setting from the state BosAvailable builds, so every condition is
    // shown to close the frame by itself.
    const struct {
        const char* name;
        qint16 enable, source, plant;
    } cases[] = {
        {"efficiency off", 0, 0, 0},
        {"complex plant", 1, 0, 1},
        {"energy meter", 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PVPageRun run;
        // The output is a real alarm output, so the link set below is valid and its loss can be
        // put down to the plant settings.
        run.link.setTypeDigOut(2, 0, CLinkAlarm::AlarmOutput);
        run.data.setDCACEfficiencyEnable(c.enable);
        run.data.setSourceACEnergy(c.source);
        run.data.setTipoImpianto(c.plant);
        run.data.setDCACEfficiencyAlarmLink(static_cast<qint16>(CLinkAlarm::LinkCode(2, 0)));
        run.data.setSetPoint1(120);
        run.data.setSetPoint2(80);
        run.data.setDelay(600);
        // Starts as true, so the expected false has to come from the page.
        bool frame = true;
        run.Run([&](QWidget& w) {
            frame = Child<QGroupBox>(w, "frmBOSEfficiencyAlarm")->isEnabled();
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_FALSE(frame);
        // Only the link is reset; the set points and the delay survive although they belong to the
        // same alarm.
        EXPECT_EQ(run.data.DCACEfficiencyAlarmLink(), CLinkAlarm::NoAlarmCode);
        EXPECT_EQ(run.data.SetPoint1(), 120);
        EXPECT_EQ(run.data.SetPoint2(), 80);
        EXPECT_EQ(run.data.Delay(), 600);
    }
}

TEST(FWQdxMPVParameterTest, ChoosingAnOutputOrTheVirtualAlarmEnablesTheSetPoints) {
    TestTrace trace;
    PVPageRun run;
    run.BosAvailable();
    run.link.setTypeDigOut(2, 0, CLinkAlarm::AlarmOutput);
    run.data.setSetPoint1(120);
    run.data.setSetPoint2(80);
    run.data.setDelay(600);
    run.Run([&](QWidget& w) {
        auto* list = Child<QComboBox>(w, "cmbAlarmLink");
        // Positions and channels count from 0 in the link table and from 1 in the list: output (2,
        // 0) reads "Position 3, ch. 1".
        EXPECT_EQ(PageTest::Entries(list), QStringList({"No alarm", "Virtual alarm", "Position 3, ch. 1"}));
        const char* dependent[] = {"txtSetPoint1", "txtSetPoint2", "txtDelay"};
        // No link is stored yet, so the boxes are closed even though the BOS alarm itself is
        // available.
        for (const char* box : dependent)
            EXPECT_FALSE(Child<QLineEdit>(w, box)->isEnabled()) << box;
        // A closed box still shows its value, here 120 tenths as 12.0 %.
        EXPECT_TRUE(Child<QLineEdit>(w, "txtSetPoint1")->text() == QStringLiteral("12.0 %"));
        PageTest::Choose(list, 1);
        for (const char* box : dependent)
            EXPECT_TRUE(Child<QLineEdit>(w, box)->isEnabled()) << box;
        PageTest::Choose(list, 2);
        PageTest::SaveShot(w, QStringLiteral("FWQdxMPVParameter_BosAlarm"));
        PageScript::Click(w, "cmdDialogOk");
    });
    // What is stored is the link code of the chosen output, not its index in the list.
    EXPECT_EQ(run.data.DCACEfficiencyAlarmLink(), CLinkAlarm::LinkCode(2, 0));
    EXPECT_EQ(run.data.SetPoint1(), 120);
    EXPECT_EQ(run.data.Delay(), 600);
}

} // namespace
