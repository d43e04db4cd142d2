// The environment module page alone (OK and Cancel), driven by clicks and
// keys: scales by model and units, the temperature links the measurement
// allows, tabs that keep their edits, and values beyond the limits.
#include "wizard/FWQdxPParameter.h"
#include "model/CLinkAlarm.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The page of a module of `type` at position 6, with an alarm output to link to.
struct EnvironmentPage : PageTest::ModulePageRun<FWQdxPParameter, CQdxPParameter> {
    // The link table counts modules and channels from 0 while the page counts them from 1: entry
    // (5, 0) is the output shown as "Position 6, ch. 1", on the very module this page edits.
    explicit EnvironmentPage(qint16 type) : ModulePageRun(type, 6) {
        link.setTypeDigOut(5, 0, CLinkAlarm::AlarmOutput);
    }
    // Hides the base Run so that each test gets the check for a negative result without repeating
    // it. OK and Cancel both pass here, so what a button did has to be read from `data`
    // afterwards.
    void Run(PageScript::Step step) { EXPECT_GE(ModulePageRun::Run(std::move(step)), 0); }
};

using PageTest::Key;
using PageTest::SelectTab;
using PageTest::Text;

TEST(FWQdxPParameterTest, ScalesFollowTheModelAndTheUnits) {
    TestTrace trace;
    // The same stored numbers go into every case, and only the model and the unit system change
    // what the page makes of them. `storedWind` is what OK has to leave in the object, which
    // differs from the input when the value was limited.
    const struct {
        qint16 type, units;
        QString title, electric, electricMax, windScale, measureUnit;
        qint16 storedWind;
    } cases[] = {
        {CQdxPParameter::QdxPA, 0, "QDX-PA MODULE (Position 6)", "123.4 mV", "150.0 mV", "500.0 m/s", "W/m²",
         5000},
        {CQdxPParameter::QdxPB, 0, "QDX-PB MODULE (Position 6)", "12.34 mA", "22.00 mA", "500.0 m/s", "W/m²",
         5000},
        {CQdxPParameter::QdxPA, 1, "QDX-PA MODULE (Position 6)", "123.4 mV", "150.0 mV", "299.9 ft/s",
         "W/ft²", 2999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.electric + c.windScale).toStdString());
        EnvironmentPage p(c.type);
        p.data.setPVUnitaIng(c.units);
        // The model places the decimal point: 1234 reads as 123.4 mV on the QDX-PA and as 12.34 mA
        // on the QDX-PB.
        p.data.setMinElectricScale(1234);
        // Above the limit of both models, so the page shows the limit instead: 150.0 mV or 22.00
        // mA.
        p.data.setMaxElectricScale(9999);
        // 5000 is 500.0 m/s and fits the metric range, but the imperial range ends at 299.9 ft/s.
        p.data.setScaleWindSpeed(5000);
        p.data.setMaxMeasureScale(1000);
        p.Run([&](QWidget& w) {
            EXPECT_TRUE(PageTest::Child<QLabel>(w, "lblTitle")->text().startsWith(c.title));
            EXPECT_EQ(Text(w, "txtMinElectricScale"), c.electric);
            EXPECT_EQ(Text(w, "txtMaxElectricScale"), c.electricMax);
            EXPECT_EQ(Text(w, "txtScaleWindSpeed"), c.windScale);
            EXPECT_EQ(Text(w, "txtMaxMeasureScale"), QStringLiteral("1000 ") + c.measureUnit);
            if (c.units == 0)
                PageTest::SaveShot(w, c.type == CQdxPParameter::QdxPA
                                          ? QStringLiteral("FWQdxPParameter_PA_Metric")
                                          : QStringLiteral("FWQdxPParameter_PB_Metric"));
            else
                PageTest::SaveShot(w, QStringLiteral("FWQdxPParameter_PA_Imperial"));
            PageScript::Click(w, "cmdDialogOk");
        });
        // A value inside its range passes through the page unchanged. The wind scale is written
        // back as shown, so the imperial case turns 5000 into 2999.
        EXPECT_EQ(p.data.MinElectricScale(), 1234);
        EXPECT_EQ(p.data.ScaleWindSpeed(), c.storedWind);
    }
}

TEST(FWQdxPParameterTest, TheMeasurementDecidesTheTemperatureLinks) {
    TestTrace trace;
    EnvironmentPage p(CQdxPParameter::QdxPA);
    p.data.setProbeConnect(2); // air only
    const qint16 output = static_cast<qint16>(CLinkAlarm::LinkCode(5, 0));
    // Every slot starts with the same valid link, so a 0 found after OK can only come from the
    // page dropping it.
    for (qint16 slot = 0; slot < CQdxPParameter::SlotCount; ++slot)
        p.data.setAlarmLink(slot, output);
    // Set-points are stored in tenths: -50 is shown as -5.0.
    p.data.setSetPoint1(1, -50);
    p.Run([](QWidget& w) {
        // Cell temperature: no link without the cell probe.
        auto* link = PageTest::Child<QComboBox>(w, "cmbAlarmLink");
        // The page opens on tab 0, the cell temperature, so these checks need no tab change.
        EXPECT_FALSE(link->isEnabled());
        EXPECT_EQ(link->currentText(), QStringLiteral("No alarm"));
        EXPECT_FALSE(PageTest::Child<QLineEdit>(w, "txtSetPoint1")->isEnabled());
        EXPECT_FALSE(PageTest::Child<QLineEdit>(w, "txtDelay")->isEnabled());
        EXPECT_TRUE(PageTest::Child<QComboBox>(w, "cmbProbeTempType")->isEnabled());
        // Air temperature keeps its link and its negative set-point.
        SelectTab(w, "tsQdxPAlarm", 1);
        // `link` is still the same combo box: the tabs share one set of alarm controls, which is
        // refilled for the slot of the chosen tab.
        EXPECT_TRUE(link->isEnabled());
        EXPECT_EQ(link->currentText(), QStringLiteral("Position 6, ch. 1"));
        EXPECT_TRUE(Text(w, "txtSetPoint1").startsWith(QStringLiteral("-5.0 ")));
        EXPECT_EQ(PageTest::Child<QGroupBox>(w, "frmQdxPAlarm")->title(),
                  QStringLiteral("Alarm set-up  Air temperature"));
        // The user picks "No temperature measurement": the air link goes too.
        Key(w, "cmbProbeConnect", Qt::Key_Home);
        // With no probe at all the probe type has nothing to apply to, whereas the air probe alone
        // kept it enabled above.
        EXPECT_FALSE(PageTest::Child<QComboBox>(w, "cmbProbeTempType")->isEnabled());
        EXPECT_FALSE(link->isEnabled());
        EXPECT_EQ(link->currentText(), QStringLiteral("No alarm"));
        // The irradiation slot always offers its link; the error list has no virtual alarm.
        SelectTab(w, "tsQdxPAlarm", 2);
        EXPECT_TRUE(link->isEnabled());
        EXPECT_EQ(PageTest::Child<QComboBox>(w, "cmbErrorTypeAlarmLink")->count(), 2);
        SelectTab(w, "tsAlarmType", 1);
        EXPECT_TRUE(PageTest::Child<QPlainTextEdit>(w, "txtError")
                        ->toPlainText()
                        .startsWith("Short circuit on probe"));
        PageTest::SaveShot(w, QStringLiteral("FWQdxPParameter_ProbeError"));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(p.data.ProbeConnect(), 0);
    // Slot 0 loses its link although the user never touched it, because the measurement rules it
    // out. Slot 1 loses it through the change to "No temperature measurement".
    EXPECT_EQ(p.data.AlarmLink(0), 0);
    EXPECT_EQ(p.data.AlarmLink(1), 0);
    EXPECT_EQ(p.data.AlarmLink(2), output);
    // Dropping the link leaves the set-point alone, so the old value is there if the link is
    // chosen again.
    EXPECT_EQ(p.data.SetPoint1(1), -50);
}

TEST(FWQdxPParameterTest, TabsKeepTheirEditsAndEveryShowStartsOnTheFirstTabs) {
    TestTrace trace;
    EnvironmentPage p(CQdxPParameter::QdxPB);
    p.Run([](QWidget& w) {
        SelectTab(w, "tsQdxPAlarm", 3);
        Key(w, "cmbAlarmLink", Qt::Key_Down); // Virtual alarm
        EXPECT_TRUE(PageTest::Child<QLineEdit>(w, "txtSetPoint1")->isEnabled());
        EXPECT_TRUE(PageTest::Child<QLineEdit>(w, "txtDelay")->isEnabled());
        // One step up from 0 gives a delay of 1 second.
        Key(w, "txtDelay", Qt::Key_Up);
        // Leaving the tab and coming back is the point of the test: the controls are shared, so
        // the edits survive only if they are put away for slot 3 and loaded again. Reading the
        // boxes without the detour would prove nothing.
        SelectTab(w, "tsQdxPAlarm", 2);
        SelectTab(w, "tsQdxPAlarm", 3);
        EXPECT_EQ(PageTest::Child<QComboBox>(w, "cmbAlarmLink")->currentText(),
                  QStringLiteral("Virtual alarm"));
        EXPECT_EQ(Text(w, "txtDelay"), QStringLiteral("1 s."));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(p.data.AlarmLink(3), CLinkAlarm::VirtualAlarmCode);
    EXPECT_EQ(p.data.Delay(3), 1);
    p.Run([](QWidget& w) {
        // The run before ended on tab 3, so index 0 shows that the page goes back to the first tab
        // when it is shown again.
        EXPECT_EQ(PageTest::Child<QTabBar>(w, "tsQdxPAlarm")->currentIndex(), 0);
        PageScript::Click(w, "cmdDialogCancel");
    });
}

} // namespace
