// The master main parameters page driven by clicks: the group's rules on the
// choices, stored values the controls cannot show, the reduced page of the
// later groups of a complex plant, and which changes switch End off.
#include "wizard/FWQdxMMainParameter.h"
#include "common/Global.h"
#include "model/CLinkAlarm.h"
#include "platform/Twips.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/ProgramFont.h"
#include "wizard/FWResetCmd.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

using PageTest::Child;

namespace {

// Fixture for one run of the page. The wizard lives only inside Run, while the record and the page
// are members, so a test can set values before Run and read what the page stored after it returns.
// link stands before data because data is given its address: members are destroyed in reverse
// order, so the table outlives the record.
struct MainPageRun {
    MainPageRun() {
        InitProgramFont();
        data.setLinkAlarm(&link);
        // Three string modules and an environment module leave the string comparison and the cell
        // temperature open as far as the group is concerned; a test that wants them closed lowers
        // these values before Run.
        data.setTotalQdxS(3);
        data.setQdxPPresent(1);
    }
    // The page alone (OK and Cancel), or the page before the closing page.
    qint32 Run(const PageScript::Step& onPage, bool withClosingPage = false) {
        CWizardTabs wizard;
        wizard.Add(&page, &data);
        // The second page gives the first one somewhere to go with Next. Without it the page
        // stands alone and the steps leave it with cmdDialogOk instead.
        if (withClosingPage)
            wizard.Add(&closing, nullptr);
        return PageTest::RunPage(wizard, onPage, withClosingPage);
    }
    CLinkAlarm link;
    CQdxMMainParameter data;
    FWQdxMMainParameter page;
    FWFinalSetupMessage closing;
};

TEST(FWQdxMMainParameterTest, TheGroupRulesDecideWhatIsStored) {
    TestTrace trace;
    struct Case {
        const char* name;
        // The rows are filled by position, so the order of these fields matters: four values
        // describing the group, six stored choices, then the four values expected afterwards. A
        // new field has to go into each row at the same place.
        qint16 strings, environment, plantType, communication;
        qint16 stringControl, pvEnable, calcType, bosEnable, source, baud;
        // Stored after Next.
        qint16 wantStringControl, wantCalcType, wantSource, wantBaud;
    };
    // In the first row one string module turns string control 2 into 0, while calculation type 2
    // stays because the environment module is there. In the GSM row with BOS on, source 1 becomes
    // 0 and baud 1 becomes 3; with BOS off, source 1 is kept and only the baud code changes. A
    // complex plant with BOS on turns source 0 into 1, whether communication is 0 or 2.
    const Case cases[] = {
        {"one string module", 1, 1, 0, 0, 2, 1, 2, 1, 0, 1, 0, 2, 0, 1},
        {"two string modules", 2, 1, 0, 0, 2, 1, 2, 1, 0, 1, 2, 2, 0, 1},
        {"no environment module", 3, 0, 0, 0, 1, 1, 2, 0, 0, 2, 1, 0, 0, 2},
        {"no environment module, cell temperature", 3, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1, 0, 0, 2},
        {"GSM plant, meter stored", 3, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 3},
        {"GSM plant, BOS off", 3, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 3},
        {"complex plant on RS485", 3, 1, 1, 0, 0, 0, 1, 1, 0, 2, 0, 1, 1, 2},
        {"complex plant by modem", 3, 1, 1, 2, 0, 0, 1, 1, 0, 2, 0, 1, 1, 2},
        {"simple plant by modem keeps the meter", 3, 1, 0, 2, 0, 0, 1, 1, 1, 2, 0, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record and page for each row, so no choice corrected in one case is carried into
        // the next.
        MainPageRun run;
        run.data.setTotalQdxS(c.strings);
        run.data.setQdxPPresent(c.environment);
        run.data.setTipoImpianto(c.plantType);
        run.data.setTipoComunicazione(c.communication);
        run.data.setStringControlFunction(c.stringControl);
        run.data.setPVEfficiencyEnable(c.pvEnable);
        run.data.setPVEfficiencyCalcType(c.calcType);
        run.data.setDCACEfficiencyEnable(c.bosEnable);
        run.data.setSourceACEnergy(c.source);
        run.data.setBaudRate(c.baud);
        // The widgets can be examined only while the page is up, so the step copies their state
        // out here and the comparison follows after the run.
        bool comparisonOffered = false, temperatureOffered = false, baudEnabled = false;
        const qint32 result = run.Run(
            [&](QWidget& w) {
                comparisonOffered = Child<QRadioButton>(w, "optStringControlFunct2")->isEnabled();
                temperatureOffered = Child<QRadioButton>(w, "optCalculationType3")->isEnabled();
                baudEnabled = Child<QComboBox>(w, "cmbRS485BaudRate")->isEnabled();
                PageScript::Click(w, "cmdNext");
            },
            true);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(comparisonOffered, c.strings >= 2);
        // Both conditions count: the GSM rows have an environment module but PV efficiency off, so
        // the option must be closed there too.
        EXPECT_EQ(temperatureOffered, c.environment != 0 && c.pvEnable == 1);
        // Only communication 1 closes the baud list, and those are the rows where the stored code
        // ends as 3. Communication 2 leaves it open and keeps code 2.
        EXPECT_EQ(baudEnabled, c.communication != 1);
        EXPECT_EQ(run.data.StringControlFunction(), c.wantStringControl);
        EXPECT_EQ(run.data.PVEfficiencyCalcType(), c.wantCalcType);
        EXPECT_EQ(run.data.SourceACEnergy(), c.wantSource);
        EXPECT_EQ(run.data.BaudRate(), c.wantBaud);
    }
}

TEST(FWQdxMMainParameterTest, StoredValuesTheControlsCannotShowAreShownAndStoredAsTheFirstEntry) {
    TestTrace trace;
    MainPageRun run;
    // The values below lie outside what the controls offer. Most fall back to 0, but not all:
    // pulse weight 0 becomes 1, energy counter 9 becomes 2 and password 12000 is cut to 9999.
    CQdxMMainParameter& d = run.data;
    d.setDataOra(4);
    d.setDayLightSaving(7);
    d.setDataLogEnable(2);
    d.setDataLogTimeInt(9);
    d.setDCACEfficiencyEnable(-3);
    d.setSourceACEnergy(40);
    d.setDigitalInputPrescaler(0);
    d.setEnergyCounterInstr(9);
    d.setPVEfficiencyEnable(5);
    d.setPVEfficiencyCalcType(-1);
    d.setStringControlFunction(300);
    d.setPassword(12000);
    d.setBaudRate(7);
    d.setAlarmNegativeCurrentString(5);
    // Filled in the order of the names in the loop, with the pulse weight last; the expected list
    // below depends on that order.
    QStringList shown;
    run.Run([&](QWidget& w) {
        for (const char* list : {"cmbTimeInterval", "cmbRS485BaudRate", "cmbEnergyCounterInstr",
                                 "cmbAlarmNegativeCurrentString", "cmbDataLogEnable"})
            shown << Child<QComboBox>(w, list)->currentText();
        shown << Child<QLineEdit>(w, "txtDigitalInputPrescaler")->text();
        EXPECT_TRUE(Child<QRadioButton>(w, "optDataOra1")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(w, "chkDayLightSaving")->isChecked());
        PageScript::Click(w, "cmdDialogOk");
    });
    // The same stored 0 reads differently by list: "Enabled" for the negative current alarm but
    // "Disabled" for data logging. The energy counter's first entry, PX-110, is stored as 2, so an
    // entry's place in the list is not always its code.
    EXPECT_EQ(shown,
              QStringList({"1 min.", "9600 baud", "PX-110", "Enabled", "Disabled", "0.001 kWh/Pulse"}));
    EXPECT_EQ(d.DataOra(), 0);
    EXPECT_EQ(d.DayLightSaving(), 0);
    EXPECT_EQ(d.DataLogEnable(), 0);
    EXPECT_EQ(d.DataLogTimeInt(), 0);
    EXPECT_EQ(d.DCACEfficiencyEnable(), 0);
    EXPECT_EQ(d.SourceACEnergy(), 0);
    EXPECT_EQ(d.DigitalInputPrescaler(), 1);
    EXPECT_EQ(d.EnergyCounterInstr(), 2);
    EXPECT_EQ(d.PVEfficiencyEnable(), 0);
    EXPECT_EQ(d.PVEfficiencyCalcType(), 0);
    EXPECT_EQ(d.StringControlFunction(), 0);
    EXPECT_EQ(d.Password(), 9999);
    EXPECT_EQ(d.BaudRate(), 0);
    EXPECT_EQ(d.AlarmNegativeCurrentString(), 0);
    // Each replacement is in the trace.
    for (const char* what :
         {"DataOra", "DayLightSaving", "cmbTimeInterval", "SourceACEnergy", "DigitalInputPrescaler",
          "StringControlFunction", "Password", "cmbRS485BaudRate"})
        EXPECT_TRUE(trace.lines().join(u'\n').contains(QString::fromLatin1(what))) << what;
}

// A stored choice the page disables: the group shows one ticked option (the
// first enabled one), stores what it shows, and the trace says so.
TEST(FWQdxMMainParameterTest, AStoredChoiceThePageDisablesIsShownTickedAsTheFirstEnabledOption) {
    struct Case {
        const char* name;
        const char* frame;
        // Serves twice: as the name expected in the trace line and as the ending of the
        // screenshot's file name, so it must match the text the page traces.
        const char* what;
        std::function<void(CQdxMMainParameter&)> store;
        // The getter belonging to the field that store sets, kept as a member pointer so that one
        // loop can check three different fields.
        qint16 (CQdxMMainParameter::*read)() const;
        qint16 expected;
    };
    const Case cases[] = {
        {"one string module, string control 2", "frmStringControlFunct", "StringControlFunction",
         [](CQdxMMainParameter& d) {
             d.setTotalQdxS(1);
             d.setStringControlFunction(2);
         },
         &CQdxMMainParameter::StringControlFunction, 0},
        {"GSM plant, BOS on, source 1", "frmSourceACEnergy", "SourceACEnergy",
         [](CQdxMMainParameter& d) {
             // All three settings are needed: the GSM rule moves source 1 to 0 only while BOS
             // efficiency is on, as the GSM rows of the rules test show.
             d.setTipoComunicazione(1);
             d.setDCACEfficiencyEnable(1);
             d.setSourceACEnergy(1);
         },
         &CQdxMMainParameter::SourceACEnergy, 0},
        {"no environment module, calculation type 2", "frmCalculationType", "PVEfficiencyCalcType",
         [](CQdxMMainParameter& d) {
             d.setQdxPPresent(0);
             d.setPVEfficiencyEnable(1);
             d.setPVEfficiencyCalcType(2);
         },
         &CQdxMMainParameter::PVEfficiencyCalcType, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so the search for "stored value" at the end of a case looks at
        // a trace begun for that case.
        TestTrace trace;
        MainPageRun run;
        c.store(run.data);
        // tickedAt starts at -1 so that a group with nothing ticked cannot pass for option 0.
        // Counting the ticks as well catches two options ticked at once, which the position alone
        // would hide.
        int ticked = 0, tickedAt = -1, i = 0;
        run.Run([&](QWidget& w) {
            for (QRadioButton* option : Child<QGroupBox>(w, c.frame)->findChildren<QRadioButton*>()) {
                if (option->isChecked()) {
                    ++ticked;
                    tickedAt = i;
                }
                ++i;
            }
            PageTest::SaveShot(w,
                               QStringLiteral("FWQdxMMainParameter_Disabled_%1").arg(QLatin1String(c.what)));
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(ticked, 1);
        // The position among the frame's radio buttons is compared with the stored code, which
        // relies on the buttons being found in the order of their codes.
        EXPECT_EQ(tickedAt, c.expected);
        // The outer parentheses are required, since a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ((run.data.*c.read)(), c.expected);
        EXPECT_TRUE(trace.lines().join(u'\n').contains(
            QStringLiteral("%1: stored value").arg(QLatin1String(c.what))));
    }
}

TEST(FWQdxMMainParameterTest, PulseWeightRunsFromOneThousandthToTen) {
    TestTrace trace;
    // The stored number counts thousandths: 2500 shows as 2.500, and one Up key makes it 2501. At
    // 1 the Down key and at 10000 the Up key must change nothing.
    const struct {
        qint16 stored;
        int key;
        const char* shown;
        qint16 kept;
    } cases[] = {
        {1, Qt::Key_Down, "0.001 kWh/Pulse", 1},
        {10000, Qt::Key_Up, "10.000 kWh/Pulse", 10000},
        {2500, Qt::Key_Up, "2.500 kWh/Pulse", 2501},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MainPageRun run;
        run.data.setDCACEfficiencyEnable(1);
        run.data.setDigitalInputPrescaler(c.stored);
        QString text;
        run.Run([&](QWidget& w) {
            auto* box = Child<QLineEdit>(w, "txtDigitalInputPrescaler");
            EXPECT_TRUE(box->isEnabled());
            // Read before the key is sent, so it is the stored value as first shown; the effect of
            // the key is checked in the record afterwards.
            text = box->text();
            box->setFocus();
            QTest::keyClick(box, static_cast<Qt::Key>(c.key));
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(text, QString::fromLatin1(c.shown));
        EXPECT_EQ(run.data.DigitalInputPrescaler(), c.kept);
    }
}

TEST(FWQdxMMainParameterTest, LaterGroupOfAComplexPlantShowsOnlyTheAlarmFrames) {
    TestTrace trace;
    // The two runs' pages share their bottom line as in the program, where
    // the main window's frame is known before a wizard runs.
    const auto framed = WidgetTest::ShowFramedWindow();
    // Kept outside the loop because the bottom edges of the two runs are compared after both pages
    // are gone.
    QRect fullGeometry, reducedGeometry;
    for (const qint16 address : {1, 2}) {
        MainPageRun run;
        run.data.setTipoImpianto(1);
        // In a complex plant, address 1 gives the full page and address 2 the reduced one.
        run.data.setNetworkAdd(address);
        run.data.setDCACEfficiencyEnable(1);
        run.data.setSourceACEnergy(0);
        run.Run([&](QWidget& w) {
            QRect& geometry = address == 1 ? fullGeometry : reducedGeometry;
            geometry = w.geometry();
            const QString title = Child<QLabel>(w, "lblTitle")->text();
            const bool reduced = address > 1;
            EXPECT_EQ(title, LoadResString(reduced ? 1051 : 1050));
            for (const char* frame :
                 {"frmDataOra", "frmDataLogger", "frmDCACEfficiency", "frmPVEfficiencyMeasure",
                  "frmStringControlFunct", "frmPassword", "frmBaudRateRS485"})
                EXPECT_EQ(Child<QGroupBox>(w, frame)->isVisible(), !reduced) << frame;
            auto* error = Child<QGroupBox>(w, "frmErrorType");
            auto* theft = Child<QGroupBox>(w, "frmAlarmLinkTheftFibraOttica");
            auto* negative = Child<QGroupBox>(w, "frmAlarmNegativeCurrentString");
            if (reduced) {
                // Twips are 1/1440 inch, so at 96 dpi the 1500 used for the top is 100 pixels and
                // the 7020 used for the height is 468. Horizontal distances use the horizontal
                // dpi, vertical ones this value.
                const int dpi = w.logicalDpiY();
                EXPECT_EQ(error->pos(),
                          QPoint(Twips::ToPixels(2500, w.logicalDpiX()), Twips::ToPixels(1500, dpi)));
                EXPECT_EQ(error->width(), theft->width());
                EXPECT_EQ(theft->x(), error->x());
                // The gap is converted on its own and added to heights already in pixels.
                // Converting one sum of twips instead could round to a different pixel.
                EXPECT_EQ(theft->y(), error->y() + error->height() + Twips::ToPixels(50, dpi));
                EXPECT_EQ(negative->x(), error->x());
                EXPECT_EQ(negative->y(), theft->y() + theft->height() + Twips::ToPixels(50, dpi));
                EXPECT_EQ(w.height(), Twips::ToPixels(7020, dpi));
                // The OK button is still at the bottom.
                auto* ok = Child<QPushButton>(w, "cmdDialogOk");
                EXPECT_LT(ok->geometry().bottom(), w.height());
                EXPECT_GT(ok->y(), negative->geometry().bottom());
            }
            PageTest::SaveShot(w, reduced ? QStringLiteral("FWQdxMMainParameter_LaterComplexGroup")
                                          : QStringLiteral("FWQdxMMainParameter_ComplexPlant"));
            PageScript::Click(w, "cmdDialogOk");
        });
        // The hidden settings follow the same rules: the meter is the source.
        EXPECT_EQ(run.data.SourceACEnergy(), 1);
    }
    EXPECT_EQ(reducedGeometry.bottom(), fullGeometry.bottom());
}

TEST(FWQdxMMainParameterTest, TheTheftLinkIsShownAndStoredWhileNoInputIsATheftInput) {
    TestTrace trace;
    // With mask 0 no input is a theft input and the list must be disabled, with 4 enabled; the
    // stored link has to be shown and kept in both cases.
    for (const qint16 mask : {0, 4}) {
        MainPageRun run;
        // Position and channel count from 0 here and from 1 on the page, so (3, 1) appears as
        // "Position 4, ch. 2". This one alarm output is also what gives the lists their single
        // entry besides "No alarm".
        run.link.setTypeDigOut(3, 1, CLinkAlarm::AlarmOutput);
        run.data.setDigInUseMask(1, mask);
        run.data.setAlarmLinkTheftFibraOttica(static_cast<qint16>(CLinkAlarm::LinkCode(3, 1)));
        run.data.setAlarmLinkModuleError(0, CLinkAlarm::VirtualAlarmCode);
        bool enabled = true;
        QString shown;
        QStringList errorEntries;
        run.Run([&](QWidget& w) {
            auto* theft = Child<QComboBox>(w, "cmbAlarmLinkTheftFibraOttica");
            enabled = theft->isEnabled();
            shown = theft->currentText();
            errorEntries = PageTest::Entries(Child<QComboBox>(w, "cmbErrorTypeAlarmLink"));
            PageTest::SaveShot(w, QStringLiteral("FWQdxMMainParameter_Full"));
            PageScript::Click(w, "cmdDialogOk");
        });
        EXPECT_EQ(enabled, mask != 0);
        EXPECT_EQ(shown, QStringLiteral("Position 4, ch. 2"));
        EXPECT_EQ(run.data.AlarmLinkTheftFibraOttica(), CLinkAlarm::LinkCode(3, 1));
        // No virtual alarm in these lists: a stored virtual alarm becomes "No alarm".
        EXPECT_EQ(errorEntries, QStringList({"No alarm", "Position 4, ch. 2"}));
        EXPECT_EQ(run.data.AlarmLinkModuleError(0), CLinkAlarm::NoAlarmCode);
    }
}

TEST(FWQdxMMainParameterTest, OnlyTheBosAndSourceChangesSwitchEndOff) {
    TestTrace trace;
    struct Case {
        const char* name;
        std::function<void(QWidget&)> change;
        bool endStaysOn;
    };
    const Case cases[] = {
        {"logging list", [](QWidget& w) { PageTest::Choose(Child<QComboBox>(w, "cmbDataLogEnable"), 1); },
         true},
        {"PV efficiency list",
         [](QWidget& w) { PageTest::Choose(Child<QComboBox>(w, "cmbPVEfficiencyMeasure"), 1); }, true},
        {"BOS efficiency list",
         [](QWidget& w) { PageTest::Choose(Child<QComboBox>(w, "cmbDCACEfficiencyEnable"), 1); }, false},
        {"AC energy source",
         [](QWidget& w) { PageTest::ClickOption(Child<QRadioButton>(w, "optSourceACEnergy2")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainPageRun run;
        // The first letter of the name picks the AC energy source case, which starts with BOS
        // efficiency on. The others start at 0, so that choosing entry 1 in the BOS list is a real
        // change. A new case whose name begins with A would get the first setup as well.
        run.data.setDCACEfficiencyEnable(c.name[0] == 'A' ? 1 : 0);
        // First page, a middle page, the closing page; End offered from the start.
        CResetCmd second;
        FWResetCmd middle;
        CWizardTabs wizard;
        // Set before the wizard starts, so End is already enabled on the first page and a change
        // can be seen to switch it off.
        wizard.setShortcutToEnd(true);
        wizard.Add(&run.page, &run.data);
        wizard.Add(&middle, &second);
        wizard.Add(&run.closing, nullptr);
        bool endBefore = false, endAfter = false, endOnMiddle = false;
        PageScript script;
        script.Then([&](QWidget& w) {
            endBefore = Child<QPushButton>(w, "cmdEnd")->isEnabled();
            c.change(w);
            // Read in the same step as the change, so End must react at once and not only when the
            // page is left.
            endAfter = Child<QPushButton>(w, "cmdEnd")->isEnabled();
            PageScript::Click(w, "cmdNext");
        });
        script.Then([&](QWidget& w) {
            // The state has to carry over to the next page: switched off by the first page, End
            // stays off here as well.
            endOnMiddle = Child<QPushButton>(w, "cmdEnd")->isEnabled();
            PageScript::Click(w, "cmdCancel");
        });
        EXPECT_EQ(wizard.Start(), 1);
        // Needed because the flags start as false: if a step did not run, the two cases that
        // expect End off would still match.
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(endBefore);
        EXPECT_EQ(endAfter, c.endStaysOn);
        EXPECT_EQ(endOnMiddle, c.endStaysOn);
    }
}

} // namespace
