// The master temperature inputs page: the input function and the probes
// decide what can be set; probe links follow the probes connected.
#include "wizard/FWQdxMTempParameter.h"
#include "model/CLinkAlarm.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using PageTest::Child;

namespace {

// Checks how the input function, the connected probes and the alarm links open or close the page's
// controls, and what OK then stores. The fixture declares one alarm output, the one Output
// encodes, so the link lists have a real entry to offer. A test prepares data, acts on the open
// page inside Run and reads the controls at once, since they react before OK; the stored values
// are compared after Run returns.
const qint16 Output = static_cast<qint16>(CLinkAlarm::LinkCode(1, 0));

// The link table comes first among the members, so it is destroyed after the data that was given
// its address.
struct TempPageRun {
    TempPageRun() {
        InitProgramFont();
        // Indexes count from 0, so this output is listed as "Position 2, ch. 1". Without it the
        // links set to Output would point to no alarm output.
        link.setTypeDigOut(1, 0, CLinkAlarm::AlarmOutput);
        data.setLinkAlarm(&link);
    }
    qint32 Run(const PageScript::Step& onPage) { return PageTest::RunAlone(page, data, onPage); }
    CLinkAlarm link;
    CQdxMTempParameter data;
    FWQdxMTempParameter page;
};

// Looks the control up as a plain QWidget, so one helper serves lists, boxes and options. Qt also
// reports a control as disabled when a parent of it is.
bool Enabled(QWidget& w, const char* name) {
    return Child<QWidget>(w, name)->isEnabled();
}

TEST(FWQdxMTempParameterTest, TheTemperatureFunctionOpensTheProbeSettingsStepByStep) {
    TestTrace trace;
    TempPageRun run;
    run.Run([](QWidget& w) {
        // Digital input: only the two options are live.
        EXPECT_TRUE(Enabled(w, "optFunctInputChannel0"));
        EXPECT_TRUE(Enabled(w, "optFunctInputChannel1"));
        // findChildren descends through all levels, so controls nested deeper in the frame are
        // checked too; the object name in the message tells which one failed.
        for (QWidget* control : Child<QGroupBox>(w, "frmSetupTemp")->findChildren<QWidget*>())
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        PageTest::SaveShot(w, QStringLiteral("FWQdxMTempParameter_DigitalInput"));

        PageTest::ClickOption(Child<QRadioButton>(w, "optFunctInputChannel1"));
        for (const char* name : {"cmbProbeConnect", "cmbProbeTempType", "cmbCh1AlarmLink", "cmbCh2AlarmLink",
                                 "cmbErrorTypeAlarmLink"})
            EXPECT_TRUE(Enabled(w, name)) << name;
        // The function opens the lists only. Set points and delays wait until their own channel
        // has a link.
        for (const char* name : {"txtCh1SetPoint1", "txtCh1SetPoint2", "txtCh1Delay", "txtCh2SetPoint1"})
            EXPECT_FALSE(Enabled(w, name)) << name;
        // The virtual alarm counts as linked; the probe error offers none.
        PageTest::Choose(Child<QComboBox>(w, "cmbCh1AlarmLink"), 1);
        for (const char* name : {"txtCh1SetPoint1", "txtCh1SetPoint2", "txtCh1Delay"})
            EXPECT_TRUE(Enabled(w, name)) << name;
        // Channel 2 has no link yet, so the choice made for channel 1 must not open its boxes.
        EXPECT_FALSE(Enabled(w, "txtCh2SetPoint1"));
        EXPECT_EQ(PageTest::Entries(Child<QComboBox>(w, "cmbErrorTypeAlarmLink")),
                  QStringList({"No alarm", "Position 2, ch. 1"}));
        EXPECT_EQ(Child<QLineEdit>(w, "txtCh1SetPoint1")->text(), QString::fromUtf8("0.0 °C"));
        PageTest::SaveShot(w, QStringLiteral("FWQdxMTempParameter_Metric"));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(run.data.FunctInputChannel(), 1);
    EXPECT_EQ(run.data.Ch1AlarmLink(), CLinkAlarm::VirtualAlarmCode);
}

TEST(FWQdxMTempParameterTest, TheProbesConnectedDecideTheLinks) {
    TestTrace trace;
    // The list order differs from the stored codes: entries 0, 1, 2, 3 are stored as 4, 2, 3, 1.
    // Entry 1 connects channel 1 alone, so its virtual link (1) stays, the link of channel 2 falls
    // to 0 and the probe error keeps Output. With entry 0 no probe is left and all three links
    // become 0.
    const struct {
        int entry;
        qint16 code;
        bool ch1, ch2, error, type;
        qint16 ch1Link, ch2Link, errorLink;
    } cases[] = {
        {0, 4, false, false, false, false, 0, 0, 0},
        {1, 2, true, false, true, true, 1, 0, Output},
        {2, 3, false, true, true, true, 0, Output, Output},
        {3, 1, true, true, true, true, 1, Output, Output},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        TempPageRun run;
        run.data.setFunctInputChannel(1);
        // All three links are set beforehand, so a 0 found afterwards was written by the page.
        run.data.setCh1AlarmLink(CLinkAlarm::VirtualAlarmCode);
        run.data.setCh2AlarmLink(Output);
        run.data.setAlarmLinkProbeError(Output);
        run.Run([&](QWidget& w) {
            PageTest::Choose(Child<QComboBox>(w, "cmbProbeConnect"), c.entry);
            EXPECT_EQ(Enabled(w, "cmbCh1AlarmLink"), c.ch1);
            EXPECT_EQ(Enabled(w, "cmbCh2AlarmLink"), c.ch2);
            EXPECT_EQ(Enabled(w, "cmbErrorTypeAlarmLink"), c.error);
            EXPECT_EQ(Enabled(w, "cmbProbeTempType"), c.type);
            // The set point follows the link and not just the probe: a channel whose link was
            // dropped has its box closed.
            EXPECT_EQ(Enabled(w, "txtCh1SetPoint1"), c.ch1Link != 0);
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(run.data.ProbeConnect(), c.code);
        EXPECT_EQ(run.data.Ch1AlarmLink(), c.ch1Link);
        EXPECT_EQ(run.data.Ch2AlarmLink(), c.ch2Link);
        EXPECT_EQ(run.data.AlarmLinkProbeError(), c.errorLink);
    }
}

TEST(FWQdxMTempParameterTest, StoredValuesOutsideTheChoicesAreShownAsTheFirstEntry) {
    TestTrace trace;
    // Probe code 9 falls back to 4, the first entry, and function 7 to 0. Source 0 with the BOS
    // measurement on takes the input for counting energy, so the temperature option is closed and
    // function 1 turns into 0; with the measurement off the same source leaves it open.
    const struct {
        const char* name;
        qint16 function, probes, source, bos;
        qint16 wantFunction, wantProbes;
        bool temperatureOffered;
    } cases[] = {
        {"probe code outside 1..4", 1, 9, 1, 1, 1, 4, true},
        {"pulse input counts the AC energy", 1, 1, 0, 1, 0, 1, false},
        {"BOS measurement off", 1, 1, 0, 0, 1, 1, true},
        {"function outside 0..1", 7, 1, 1, 0, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempPageRun run;
        run.data.setFunctInputChannel(c.function);
        run.data.setProbeConnect(c.probes);
        run.data.setSourceACEnergy(c.source);
        run.data.setDCACEfficiencyEnable(c.bos);
        run.data.setAlarmLinkProbeError(Output);
        bool offered = false;
        QString errorShown;
        run.Run([&](QWidget& w) {
            offered = Enabled(w, "optFunctInputChannel1");
            errorShown = Child<QComboBox>(w, "cmbErrorTypeAlarmLink")->currentText();
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(offered, c.temperatureOffered);
        EXPECT_EQ(run.data.FunctInputChannel(), c.wantFunction);
        // In the pulse input row the function changes but the probe code 1 is kept.
        EXPECT_EQ(run.data.ProbeConnect(), c.wantProbes);
        // No probe: the probe error shows "No alarm" and stores it.
        EXPECT_EQ(errorShown == QStringLiteral("No alarm"), c.wantProbes == 4);
        // The link depends on the probe alone: the row that falls back to the digital function
        // still keeps Output.
        EXPECT_EQ(run.data.AlarmLinkProbeError(), c.wantProbes == 4 ? 0 : Output);
    }
}

TEST(FWQdxMTempParameterTest, FahrenheitKeepsTheRawLimits) {
    TestTrace trace;
    TempPageRun run;
    // The units are set before the raw values, which then count as tenths of a degree Fahrenheit:
    // 5000 is 500.0 and is cut to 400.0, not converted.
    run.data.setPVUnitaIng(1);
    run.data.setFunctInputChannel(1);
    // A linked channel is needed for its set point and delay boxes to be open.
    run.data.setCh1AlarmLink(Output);
    run.data.setCh1SetPoint1(5000);
    run.data.setCh1SetPoint2(-900);
    // The delay is in whole seconds and ends at one hour, so 4000 becomes 3600.
    run.data.setCh1Delay(4000);
    run.Run([](QWidget& w) {
        EXPECT_EQ(Child<QLineEdit>(w, "txtCh1SetPoint1")->text(), QString::fromUtf8("400.0 °F"));
        EXPECT_EQ(Child<QLineEdit>(w, "txtCh1SetPoint2")->text(), QString::fromUtf8("-60.0 °F"));
        EXPECT_EQ(Child<QLineEdit>(w, "txtCh1Delay")->text(), QStringLiteral("3600 s"));
        PageTest::SaveShot(w, QStringLiteral("FWQdxMTempParameter_Imperial"));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(run.data.Ch1SetPoint1(), 4000);
    EXPECT_EQ(run.data.Ch1SetPoint2(), -600);
    EXPECT_EQ(run.data.Ch1Delay(), 3600);
}

// Switching to the digital input closes the probe controls but must not clear them. This differs
// from disconnecting a probe, which does reset the link of its channel to 0.
TEST(FWQdxMTempParameterTest, TheDigitalInputKeepsTheProbeSettings) {
    TestTrace trace;
    TempPageRun run;
    run.data.setFunctInputChannel(1);
    run.data.setProbeConnect(CQdxMTempParameter::ProbeOnInput2);
    run.data.setProbeTempType(3);
    run.data.setCh2AlarmLink(Output);
    run.data.setCh2SetPoint1(-125);
    // The values lie within the limits and differ from 0, so a reset or a correction by the page
    // would show.
    run.data.setCh2Delay(30);
    run.Run([](QWidget& w) {
        PageTest::ClickOption(Child<QRadioButton>(w, "optFunctInputChannel0"));
        EXPECT_FALSE(Enabled(w, "cmbCh2AlarmLink"));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(run.data.FunctInputChannel(), 0);
    EXPECT_EQ(run.data.ProbeConnect(), CQdxMTempParameter::ProbeOnInput2);
    EXPECT_EQ(run.data.ProbeTempType(), 3);
    EXPECT_EQ(run.data.Ch2AlarmLink(), Output);
    EXPECT_EQ(run.data.Ch2SetPoint1(), -125);
    EXPECT_EQ(run.data.Ch2Delay(), 30);
}

} // namespace
