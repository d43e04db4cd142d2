// The environment module page alone (OK and Cancel), driven by clicks and
// keys: scales by model and units, the temperature links the measurement
// allows, tabs that keep their edits, and values beyond the limits.
#include "wizard/FWQdxPParameter.h"
#include "model/CLinkAlarm.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageShots.h"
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

struct EnvironmentPage {
    explicit EnvironmentPage(qint16 type) {
        InitProgramFont();
        link.setTypeDigOut(5, 0, CLinkAlarm::AlarmOutput);
        data.setModuleType(type);
        data.setModuloPos(6);
        data.setLinkAlarm(&link);
        wizard.Add(&page, &data);
    }
    void Run(PageScript::Step step) {
        PageScript script;
        script.Then(std::move(step));
        EXPECT_GE(wizard.Start(), 0);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Unexpected(), 0);
    }
    CLinkAlarm link;
    CQdxPParameter data;
    FWQdxPParameter page;
    CWizardTabs wizard;
};

QString Text(QWidget& w, const char* box) {
    return PageChild<QLineEdit>(w, box)->text();
}

void SelectTab(QWidget& w, const char* strip, int index) {
    auto* tabs = PageChild<QTabBar>(w, strip);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
}

void Key(QWidget& w, const char* control, Qt::Key key) {
    auto* target = w.findChild<QWidget*>(QString::fromLatin1(control));
    ASSERT_NE(target, nullptr) << control;
    target->setFocus();
    QTest::keyClick(target, key);
}

TEST(FWQdxPParameterTest, ScalesFollowTheModelAndTheUnits) {
    TestTrace trace;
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
        p.data.setMinElectricScale(1234);
        p.data.setMaxElectricScale(9999);
        p.data.setScaleWindSpeed(5000);
        p.data.setMaxMeasureScale(1000);
        p.Run([&](QWidget& w) {
            EXPECT_TRUE(PageChild<QLabel>(w, "lblTitle")->text().startsWith(c.title));
            EXPECT_EQ(Text(w, "txtMinElectricScale"), c.electric);
            EXPECT_EQ(Text(w, "txtMaxElectricScale"), c.electricMax);
            EXPECT_EQ(Text(w, "txtScaleWindSpeed"), c.windScale);
            EXPECT_EQ(Text(w, "txtMaxMeasureScale"), QStringLiteral("1000 ") + c.measureUnit);
            if (c.units == 0)
                SavePageShot(w, c.type == CQdxPParameter::QdxPA
                                    ? QStringLiteral("FWQdxPParameter_PA_Metric")
                                    : QStringLiteral("FWQdxPParameter_PB_Metric"));
            else
                SavePageShot(w, QStringLiteral("FWQdxPParameter_PA_Imperial"));
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(p.data.MinElectricScale(), 1234);
        EXPECT_EQ(p.data.ScaleWindSpeed(), c.storedWind);
    }
}

TEST(FWQdxPParameterTest, TheMeasurementDecidesTheTemperatureLinks) {
    TestTrace trace;
    EnvironmentPage p(CQdxPParameter::QdxPA);
    p.data.setProbeConnect(2); // air only
    const qint16 output = static_cast<qint16>(CLinkAlarm::LinkCode(5, 0));
    for (qint16 slot = 0; slot < CQdxPParameter::SlotCount; ++slot)
        p.data.setAlarmLink(slot, output);
    p.data.setSetPoint1(1, -50);
    p.Run([](QWidget& w) {
        // Cell temperature: no link without the cell probe.
        auto* link = PageChild<QComboBox>(w, "cmbAlarmLink");
        EXPECT_FALSE(link->isEnabled());
        EXPECT_EQ(link->currentText(), QStringLiteral("No alarm"));
        EXPECT_FALSE(PageChild<QLineEdit>(w, "txtSetPoint1")->isEnabled());
        EXPECT_FALSE(PageChild<QLineEdit>(w, "txtDelay")->isEnabled());
        EXPECT_TRUE(PageChild<QComboBox>(w, "cmbProbeTempType")->isEnabled());
        // Air temperature keeps its link and its negative set-point.
        SelectTab(w, "tsQdxPAlarm", 1);
        EXPECT_TRUE(link->isEnabled());
        EXPECT_EQ(link->currentText(), QStringLiteral("Position 6, ch. 1"));
        EXPECT_TRUE(Text(w, "txtSetPoint1").startsWith(QStringLiteral("-5.0 ")));
        EXPECT_EQ(PageChild<QGroupBox>(w, "frmQdxPAlarm")->title(),
                  QStringLiteral("Alarm set-up  Air temperature"));
        // The user picks "No temperature measurement": the air link goes too.
        Key(w, "cmbProbeConnect", Qt::Key_Home);
        EXPECT_FALSE(PageChild<QComboBox>(w, "cmbProbeTempType")->isEnabled());
        EXPECT_FALSE(link->isEnabled());
        EXPECT_EQ(link->currentText(), QStringLiteral("No alarm"));
        // The irradiation slot always offers its link; the error list has no virtual alarm.
        SelectTab(w, "tsQdxPAlarm", 2);
        EXPECT_TRUE(link->isEnabled());
        EXPECT_EQ(PageChild<QComboBox>(w, "cmbErrorTypeAlarmLink")->count(), 2);
        SelectTab(w, "tsAlarmType", 1);
        EXPECT_TRUE(
            PageChild<QPlainTextEdit>(w, "txtError")->toPlainText().startsWith("Short circuit on probe"));
        SavePageShot(w, QStringLiteral("FWQdxPParameter_ProbeError"));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(p.data.ProbeConnect(), 0);
    EXPECT_EQ(p.data.AlarmLink(0), 0);
    EXPECT_EQ(p.data.AlarmLink(1), 0);
    EXPECT_EQ(p.data.AlarmLink(2), output);
    EXPECT_EQ(p.data.SetPoint1(1), -50);
}

TEST(FWQdxPParameterTest, TabsKeepTheirEditsAndEveryShowStartsOnTheFirstTabs) {
    TestTrace trace;
    EnvironmentPage p(CQdxPParameter::QdxPB);
    p.Run([](QWidget& w) {
        SelectTab(w, "tsQdxPAlarm", 3);
        Key(w, "cmbAlarmLink", Qt::Key_Down); // Virtual alarm
        EXPECT_TRUE(PageChild<QLineEdit>(w, "txtSetPoint1")->isEnabled());
        EXPECT_TRUE(PageChild<QLineEdit>(w, "txtDelay")->isEnabled());
        Key(w, "txtDelay", Qt::Key_Up);
        SelectTab(w, "tsQdxPAlarm", 2);
        SelectTab(w, "tsQdxPAlarm", 3);
        EXPECT_EQ(PageChild<QComboBox>(w, "cmbAlarmLink")->currentText(), QStringLiteral("Virtual alarm"));
        EXPECT_EQ(Text(w, "txtDelay"), QStringLiteral("1 s."));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(p.data.AlarmLink(3), CLinkAlarm::VirtualAlarmCode);
    EXPECT_EQ(p.data.Delay(3), 1);
    p.Run([](QWidget& w) {
        EXPECT_EQ(PageChild<QTabBar>(w, "tsQdxPAlarm")->currentIndex(), 0);
        PageScript::Click(w, "cmdDialogCancel");
    });
}

} // namespace
