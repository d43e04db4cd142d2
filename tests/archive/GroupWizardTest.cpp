// The group wizard driven by clicks on the offscreen platform: which pages it
// shows going forward and back, the values it carries between pages, PRef and
// the total string area at End, and the units of a reloaded group.
#include "archive/CGestioneImpianti.h"
#include "archive/GroupWizardRules.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxOParameter.h"
#include "model/CQdxSParameter.h"
#include "tests/archive/GroupFixture.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestTrace.h"
#include "ui/CWizardTabs.h"
#include "ui/IWizardPage.h"
#include "ui/ProgramFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace GroupFixture;

namespace {

const QString Main = QStringLiteral("CQdxMMainParameter");
const QString PV = QStringLiteral("CQdxMPVParameter");
const QString Temp = QStringLiteral("CQdxMTempParameter");
const QString SMS = QStringLiteral("CQdxMSMSModem");
const QString Reset = QStringLiteral("CResetCmd");
// Not a key of the set but the name under which the closing page, whose key is empty, appears in
// these tests.
const QString Closing = QStringLiteral("closing");

QString Bus(int position, const char* kind) {
    return QStringLiteral("CQdxModulo%1_%2").arg(position, 2, 10, QLatin1Char('0')).arg(QLatin1String(kind));
}

// Walks the set's wizard by clicks: Next up to the closing page; with
// backAndForth, Back from there to the first page and Next again; then End.
// Records the key of every page shown; onPage runs on each before the click.
struct Tour {
    // Without it the tour makes one forward pass and ends at the first closing page.
    bool backAndForth = false;
    std::function<void(const QString& key, QWidget& w)> onPage;
    QStringList shown;

    qint32 Run(CGestioneImpianti& set) {
        // 0 is the first way forward, 1 the way back, 2 the second way forward.
        int phase = 0;
        PageScript script;
        // The steps are queued before Start, which returns only when the wizard has ended. 120 is
        // ample: a set of 22 pages shown forward, back and forward again takes 3 x 22 - 2 = 64
        // steps, and the rest stay unused.
        for (int i = 0; i < 120; ++i)
            script.Then([&](QWidget& w) {
                const QString key = ShownKey(set, w);
                shown << key;
                // Runs before the click, so that values chosen by the callback are on the page
                // when the wizard leaves it.
                if (onPage)
                    onPage(key, w);
                // The first page is known by its disabled Back button and not by its key, because
                // an output module's page may stand before the main page.
                const bool first = !w.findChild<QPushButton*>(QStringLiteral("cmdBack"))->isEnabled();
                // The turn is made within the same step, so the click below is already Next and
                // the first page is recorded once, not twice.
                if (phase == 1 && first)
                    phase = 2;
                if (phase == 1) {
                    PageScript::Click(w, "cmdBack");
                } else if (key != Closing) {
                    PageScript::Click(w, "cmdNext");
                } else if (phase == 0 && backAndForth) {
                    // The first arrival at the closing page turns the tour round. The second
                    // arrival finds phase 2 and presses End.
                    phase = 1;
                    PageScript::Click(w, "cmdBack");
                } else {
                    PageScript::Click(w, "cmdEnd");
                }
            });
        const qint32 result = set.Wizard().Start();
        // Counts what the script did not foresee, so a window outside the plan fails the test even
        // if the tour reaches its end.
        EXPECT_EQ(script.Unexpected(), 0);
        return result;
    }
};

// The position must hold a string module, code 2 or 5, because the result of the cast is used
// without a check.
CQdxSParameter& String(CGestioneImpianti& set, qint16 position) {
    return *dynamic_cast<CQdxSParameter*>(set.ModuloProgramMemory(position));
}

// A missing box gives a text that names it, so the failed comparison tells which box was absent.
QString BoxText(QWidget& w, const char* name) {
    auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(name));
    return box ? box->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Selects a list entry as the user does; the page hears the change.
void Choose(QWidget& w, const char* name, int index) {
    // The assertions leave only this helper, and the tour goes on after a failure. Qt signals a
    // change only when the index really changes, so choosing the entry already shown tells the
    // page nothing.
    auto* list = w.findChild<QComboBox*>(QString::fromLatin1(name));
    ASSERT_NE(list, nullptr) << name;
    list->setCurrentIndex(index);
}

void ClickOption(QWidget& w, const char* name) {
    auto* option = w.findChild<QRadioButton*>(QString::fromLatin1(name));
    ASSERT_NE(option, nullptr) << name;
    // A click on a disabled option is ignored without any error, so the state is checked first.
    ASSERT_TRUE(option->isEnabled()) << name;
    // The point lies near the left edge, over the button's mark. The centre of a wide option can
    // lie beyond its text, where a click has no effect.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, 5));
}

struct NavigationCase {
    const char* name;
    std::vector<qint32> codes;
    // 0 is local RS485, 1 is GSM and 2 is remote RS485; the SMS page belongs to the last two.
    qint16 tipoComunicazione;
    // Clicks on the main page at its first showing.
    std::function<void(QWidget&)> main;
    // Only the first way forward is listed. The ways back and forward again are worked out from
    // it.
    QStringList forward;
};

} // namespace

TEST(GroupWizardTest, PagesArePassedOverBothWaysByPlantAndModuleLayout) {
    TestTrace trace;
    InitProgramFont();
    const auto none = [](QWidget&) {};
    // The efficiency list is set before the source is clicked, because ClickOption demands that
    // the option is enabled by then. The inner function copies the name's pointer, as it runs long
    // after this one has returned.
    const auto bos = [](const char* source) {
        return [source](QWidget& w) {
            Choose(w, "cmbDCACEfficiencyEnable", 1);
            ClickOption(w, source);
        };
    };
    // Measurement is switched on first so that the calculation type can be clicked, and then set
    // to the wanted state. With 0 the type stays chosen while measurement is off, which shows that
    // the type alone does not bring up the PV page.
    const auto efficiency = [](int enable) {
        return [enable](QWidget& w) {
            Choose(w, "cmbPVEfficiencyMeasure", 1);
            ClickOption(w, "optCalculationType3");
            Choose(w, "cmbPVEfficiencyMeasure", enable);
        };
    };
    const QString io = Bus(2, "QdxO");
    const QStringList modules{Bus(1, "QdxS"), Bus(2, "QdxS"), Bus(3, "QdxP")};
    // Main, temperature, reset and closing pages appear in every list. The others depend on the
    // case: PV on the efficiency and string control choices, SMS on the communication, and bus
    // pages on the module codes.
    const std::vector<NavigationCase> cases = {
        {"local RS485: no SMS page", {}, 0, none, {Main, Temp, Reset, Closing}},
        {"GSM: SMS page", {}, 1, none, {Main, Temp, SMS, Reset, Closing}},
        {"BOS efficiency from the serial meter: no PV page",
         {0, 4},
         0,
         bos("optSourceACEnergy2"),
         {io, Main, Temp, Reset, Closing}},
        {"BOS efficiency from the pulse input: PV page",
         {0, 4},
         0,
         bos("optSourceACEnergy1"),
         {io, Main, PV, Temp, Reset, Closing}},
        {"PV efficiency by ambient temperature, off",
         {2, 2, 3},
         0,
         efficiency(0),
         QStringList{Main, Temp} + modules + QStringList{Reset, Closing}},
        {"PV efficiency by ambient temperature, on",
         {2, 2, 3},
         0,
         efficiency(1),
         QStringList{Main, PV, Temp} + modules + QStringList{Reset, Closing}},
        {"string control, remote RS485",
         {2, 2},
         2,
         [](QWidget& w) { ClickOption(w, "optStringControlFunct3"); },
         {Main, PV, Temp, SMS, Bus(1, "QdxS"), Bus(2, "QdxS"), Reset, Closing}},
        {"QDX-O and QDX-OA shown first, QDX-OB and empty positions never",
         {4, 7, 6, 2, 3},
         0,
         none,
         {Bus(1, "QdxO"), Bus(2, "QdxO"), Main, Temp, Bus(4, "QdxS"), Bus(5, "QdxP"), Reset, Closing}},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGruppoMaster group;
        SetModules(group, c.codes);
        group.setTipoComunicazione(c.tipoComunicazione);
        CGestioneImpianti set;
        set.Create(group);
        // The BOS alarm's output: output 2 of a QDX-O at position 2 (code 5).
        const bool output = c.codes.size() == 2 && c.codes[1] == CGruppoMaster::QdxO;
        if (output) {
            dynamic_cast<CQdxOParameter*>(set.ModuloProgramMemory(2))
                ->setTypeDigOut(1, CQdxOParameter::AlarmOutput);
            // Code 5 stands for position 2, output 2, which was made an alarm output just above so
            // that the link has a target.
            set.QdxMPVParameter().setDCACEfficiencyAlarmLink(5);
        }
        // The main page is shown three times in a full tour, but the choices are made only once.
        // The later showings must keep them by themselves.
        bool mainDone = false;
        Tour tour;
        tour.backAndForth = true;
        tour.onPage = [&](const QString& key, QWidget& w) {
            if (key == Main && !mainDone) {
                mainDone = true;
                c.main(w);
            }
        };
        EXPECT_EQ(tour.Run(set), 0);
        // For main, temperature, reset, closing this gives those four, then reset, temperature,
        // main, then temperature, reset, closing: ten showings. The turning pages are not
        // repeated. The index is signed so that the loop can end below 0.
        QStringList expected = c.forward;
        for (qsizetype i = c.forward.size() - 2; i >= 0; --i)
            expected << c.forward[i];
        expected += c.forward.mid(1);
        EXPECT_EQ(tour.shown, expected);
        if (output)
            EXPECT_EQ(set.QdxMPVParameter().DCACEfficiencyAlarmLink(), c.forward.contains(PV) ? 5 : 0)
                << "a PV page passed over forward loses its BOS alarm link";
    }
}

TEST(GroupWizardTest, ThePVPageIsShownForBosOrStringControlOrPVEfficiency) {
    // BOS efficiency 1 needs source 0 and plant type 0, while 2 shows the page even with source 1.
    // String control shows it for plant type 1 as well. PV efficiency counts only when it is
    // enabled and its calculation type is not 0; the type without the enable does nothing.
    const struct {
        qint16 dcac, source, stringControl, efficiency, calcType, plantType;
        bool shown;
    } cases[] = {
        {1, 1, 0, 0, 0, 0, false}, {1, 0, 0, 0, 0, 0, true},  {1, 0, 0, 0, 0, 1, false},
        {2, 1, 0, 0, 0, 0, true},  {0, 0, 1, 0, 0, 1, true},  {0, 0, 0, 0, 2, 0, false},
        {0, 0, 0, 1, 2, 0, true},  {0, 0, 0, 1, 0, 0, false}, {0, 0, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        // The rule is asked directly, without pages, so combinations can be tried that clicks on
        // the main page might not produce.
        CQdxMMainParameter main;
        main.setDCACEfficiencyEnable(c.dcac);
        main.setSourceACEnergy(c.source);
        main.setStringControlFunction(c.stringControl);
        main.setPVEfficiencyEnable(c.efficiency);
        main.setPVEfficiencyCalcType(c.calcType);
        EXPECT_EQ(GroupWizardRules::PVPageShown(main, c.plantType), c.shown)
            << c.dcac << c.source << c.stringControl << c.efficiency << c.calcType << c.plantType;
    }
}

TEST(GroupWizardTest, StringModulesPassOnPanelSizeAndOnRequestAllTheirSettings) {
    InitProgramFont();
    CGruppoMaster group;
    // Four string modules in a row, the third of them a QDX-SC, to show that copying settings does
    // not change a module's kind.
    SetModules(group, {2, 2, 5, 2});
    CGestioneImpianti set;
    set.Create(group);
    // Two kinds of handing on are told apart. Panel size goes from module 1 to the next without
    // being asked for, while its delay of 11 must stay behind, because module 2 keeps its own 77.
    String(set, 1).setPVHeightPanel(1650);
    String(set, 1).setPVWidthPanel(990);
    String(set, 1).setDelay(CQdxSParameter::SlotVoltage, 11);
    String(set, 2).setPVTotalPanel(14);
    String(set, 2).setSetPoint1(CQdxSParameter::SlotVoltage, 2500);
    String(set, 2).setDelay(CQdxSParameter::SlotVoltage, 77);
    // Modules 3 and 4 start with values of their own, which the copy from module 2 has to
    // overwrite.
    String(set, 3).setSetPoint1(CQdxSParameter::SlotVoltage, 1234);
    String(set, 4).setPVTotalPanel(30);

    QString shownHeight;
    Tour tour;
    tour.onPage = [&](const QString& key, QWidget& w) {
        if (key == Bus(2, "QdxS")) {
            // Read before the box is clicked, so the 1650 can only have come from the first
            // module's page.
            shownHeight = BoxText(w, "txtPVHeightPanel");
            QTest::mouseClick(w.findChild<QCheckBox*>(QStringLiteral("chkCopyToAllNextQdxS")), Qt::LeftButton,
                              {}, QPoint(5, 5));
        }
    };
    ASSERT_EQ(tour.Run(set), 0);
    EXPECT_TRUE(shownHeight.startsWith(QStringLiteral("1650 "))) << shownHeight.toStdString();
    EXPECT_EQ(String(set, 1).PVHeightPanel(), 1650);
    EXPECT_EQ(String(set, 1).Delay(CQdxSParameter::SlotVoltage), 11) << "the first module is left as it was";
    EXPECT_EQ(String(set, 1).PVTotalPanel(), 10);
    for (qint16 p = 2; p <= 4; ++p) {
        SCOPED_TRACE(p);
        const CQdxSParameter& s = String(set, p);
        EXPECT_EQ(s.PVHeightPanel(), 1650);
        EXPECT_EQ(s.PVWidthPanel(), 990);
        EXPECT_EQ(s.PVTotalPanel(), 14);
        EXPECT_EQ(s.SetPoint1(CQdxSParameter::SlotVoltage), 2500);
        EXPECT_EQ(s.Delay(CQdxSParameter::SlotVoltage), 77);
        // Position, first-module flag, copy request and type describe the module itself. If they
        // were copied with the settings, modules 3 and 4 would pass for module 2.
        EXPECT_EQ(s.ModuloPos(), p);
        EXPECT_FALSE(s.FirstQdxS());
        EXPECT_EQ(s.CopyToAllNextQdxS(), p == 2 ? 1 : 0) << "the request stays with the module that made it";
        EXPECT_EQ(s.ModuleType(), group.Modulo(static_cast<qint16>(p - 1))) << "a QDX-SC stays a QDX-SC";
    }
    EXPECT_TRUE(String(set, 1).FirstQdxS());
}

TEST(GroupWizardTest, EndWorksOutPRefAndTheTotalStringArea) {
    TestTrace trace;
    InitProgramFont();
    // A panel of 1.0 x 1.5 m has 1.5 m2, so 300 W give a PRef of 200 W/m2, and 10 + 20 panels make
    // 45.0 m2, stored in tenths as 450. In the last case 300 W on 6 m2 give 50, and 14 x 100
    // panels make 8400 m2; the 84000 tenths do not fit a qint16, so the largest value is stored.
    const struct {
        const char* name;
        qint16 strings;
        qint16 height, width;
        std::vector<qint16> panels;
        qint16 efficiency;
        qint16 pRef, totalArea;
    } cases[] = {
        {"1000 x 1500 mm, 300 W: 10 and 20 panels", 2, 1500, 1000, {10, 20}, 1, 200, 450},
        {"efficiency measurement off keeps both", 2, 1500, 1000, {10, 20}, 0, 123, 456},
        {"fourteen large strings: the area is held at 32767", 14, 3000, 2000, std::vector<qint16>(14, 100), 1,
         50, 32767},
    };
    // Declared outside the loop so that the picture is taken once for the whole test.
    bool shot = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGruppoMaster group;
        // The cell temperature comes from the environment module after the strings.
        std::vector<qint32> codes(static_cast<size_t>(c.strings), CGruppoMaster::QdxS);
        codes.push_back(CGruppoMaster::QdxPA);
        SetModules(group, codes);
        CGestioneImpianti set;
        set.Create(group);
        set.QdxMMainParameter().setPVEfficiencyEnable(c.efficiency);
        set.QdxMMainParameter().setPVEfficiencyCalcType(1);
        set.QdxMPVParameter().setPVMaximumPower(300);
        // Start values that no case works out, so a recalculation and an untouched value can be
        // told apart.
        set.QdxMPVParameter().setPVPRef(123);
        set.QdxMPVParameter().setPVTotalArea(456);
        // Only the first module is given the panel size. The others receive it as the tour passes
        // their pages, and the total area depends on that.
        String(set, 1).setPVHeightPanel(c.height);
        String(set, 1).setPVWidthPanel(c.width);
        for (qint16 p = 1; p <= c.strings; ++p)
            String(set, p).setPVTotalPanel(c.panels[static_cast<size_t>(p - 1)]);
        Tour tour;
        tour.onPage = [&](const QString& key, QWidget& w) {
            if (key == Bus(1, "QdxS") && !shot)
                shot = SaveShot(w, QStringLiteral("GroupWizard_QdxS"));
        };
        ASSERT_EQ(tour.Run(set), 0);
        EXPECT_EQ(set.QdxMPVParameter().PVPRef(), c.pRef);
        EXPECT_EQ(set.QdxMPVParameter().PVTotalArea(), c.totalArea);
    }
    EXPECT_TRUE(shot);
    // The line is expected once over all three cases, so the case with measurement off must not
    // report these figures.
    EXPECT_EQ(trace.lines().filter(QStringLiteral("Calcolati PRef=200 TSA=450")).size(), 1);
}

TEST(GroupWizardTest, AFirstStringModuleWithoutPanelsLeavesPRefAsItWas) {
    TestTrace trace;
    CGruppoMaster group;
    SetModules(group, {2, 2});
    CGestioneImpianti set;
    set.Create(group);
    set.QdxMMainParameter().setPVEfficiencyEnable(1);
    set.QdxMPVParameter().setPVMaximumPower(300);
    set.QdxMPVParameter().setPVPRef(123);
    // PRef is worked out from the first string module, so without panels there it has no basis,
    // even though the second module has some.
    String(set, 1).setPVTotalPanel(0);
    // No wizard runs in this test, so the areas that the end calculation adds up are worked out
    // here by hand.
    String(set, 1).CalculateTotalPanelArea();
    String(set, 2).CalculateTotalPanelArea();
    // The pages hold the objects' values, as at the start of a wizard run.
    WizardPages& pages = *set.CollTab();
    WizardData& data = *set.CollData();
    for (qint32 i = 1; i <= pages.Count(); ++i)
        pages.Item(i)->SetData(*data.Item(i));
    // Called directly with the closing page's number to run the calculation done at End without
    // any clicks. The result is read back from the PV page, not from the set's object.
    set.ButtonOk(static_cast<qint16>(pages.Count()), pages, data);
    CQdxMPVParameter pv;
    pages.Item(PV)->GetData(pv);
    EXPECT_EQ(pv.PVPRef(), 123);
    EXPECT_EQ(pv.PVTotalArea(), 150) << "the second module's 10 panels of 1.5 m2";
    EXPECT_EQ(trace.lines().filter(QStringLiteral("PRef non calcolato")).size(), 1);
}

TEST(GroupWizardTest, TheProbeErrorLinkGoesFromTheTemperaturePageToTheMasterAndBack) {
    InitProgramFont();
    CGruppoMaster group;
    SetModules(group, {0, 4});
    CGestioneImpianti set;
    set.Create(group);
    dynamic_cast<CQdxOParameter*>(set.ModuloProgramMemory(2))->setTypeDigOut(1, CQdxOParameter::AlarmOutput);
    const qint32 code = CLinkAlarm::LinkCode(1, 1);
    // The button sequence and the expectations below rest on this number: second position and
    // second output, both counted from 0, give 5.
    ASSERT_EQ(code, 5);
    int tempVisits = 0;
    // A start value that is no link code, so a second visit that never takes place cannot pass.
    qint32 shownAgain = -1;
    PageScript script;
    const auto on = [&](const char* button) {
        // The button's name is a parameter of the outer function and is gone when the step runs,
        // so it is copied. The other variables belong to the test and outlive Start.
        script.Then([&, button](QWidget& w) {
            const QString key = ShownKey(set, w);
            if (key == Temp) {
                auto* list = w.findChild<QComboBox*>(QStringLiteral("cmbErrorTypeAlarmLink"));
                // The first visit chooses the output and the second only reads. Choosing again
                // would hide a link lost on the way to the main page and back.
                if (++tempVisits == 1)
                    list->setCurrentIndex(list->findData(code));
                else
                    shownAgain = list->currentData().toInt();
            }
            PageScript::Click(w, button);
        });
    };
    // QDX-O, main, temperature (choose 5), Back to main, temperature again, reset, closing.
    for (const char* button : {"cmdNext", "cmdNext", "cmdBack", "cmdNext", "cmdNext", "cmdNext", "cmdEnd"})
        on(button);
    ASSERT_EQ(set.Wizard().Start(), 0);
    // All seven clicks were used, so the pages came in the expected number.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(shownAgain, code);
    // Entry 1 of the master's error links belongs to the temperature probe; the temperature object
    // must end with the same code.
    EXPECT_EQ(set.QdxMMainParameter().AlarmLinkModuleError(1), code);
    EXPECT_EQ(set.QdxMTempParameter().AlarmLinkProbeError(), code);
}

TEST(GroupWizardTest, AReloadedGroupShowsItsValuesInItsOwnUnits) {
    TestTrace trace;
    InitProgramFont();
    // Values are held in tenths. The metric defaults convert so: 25.0 C is 77.0 F, 1500 mm is
    // 59.06 inches and thus 59.1, and 1000 mm is 39.37 and thus 39.4. In the second case 250, 1000
    // and 600 are already imperial and must not be converted again.
    const struct {
        const char* name;
        qint16 storedUnits;
        qint16 noct, height, width;
        QString shownNoct, shownHeight;
    } cases[] = {
        {"metric group switched to imperial: defaults converted", 0, 770, 591, 394, QStringLiteral("77.0"),
         QStringLiteral("59.1")},
        {"imperial group: typed values kept", 1, 250, 1000, 600, QStringLiteral("25.0"),
         QStringLiteral("100.0")},
    };
    TestArchive archive;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGruppoMaster group;
        SetModules(group, {2, 5});
        const qint32 id = archive.AddGroup();
        group.SaveDataInADORS(criterion(id));
        {
            // The inner block ends this set before the reload, so the values checked later can
            // only come from the archive.
            CGestioneImpianti stored;
            stored.Create(group);
            // String control makes the wizard show the PV page. Without it the tour would never
            // read the cell temperature.
            stored.QdxMMainParameter().setStringControlFunction(1);
            stored.SetImpostazioniInternazionali(0, c.storedUnits);
            if (c.storedUnits == 1) {
                // Typed while the plant was imperial: 25.0 F (the metric default's
                // number) and panels of 100.0 x 60.0 inches.
                stored.QdxMPVParameter().setPVUnitaIng(1);
                stored.QdxMPVParameter().setPVNominalWorkCellTemp(250);
                for (qint16 p : {1, 2}) {
                    // Each object records the units of its own values. This mark is what keeps
                    // them from being converted when the group is opened as imperial.
                    String(stored, p).setPVUnitaIng(1);
                    String(stored, p).setPVHeightPanel(c.height);
                    String(stored, p).setPVWidthPanel(c.width);
                }
            }
            stored.SaveDataInADORS(id);
        }
        CGruppoMaster record;
        record.LoadDataFromADORS(criterion(id));
        CGestioneImpianti set;
        set.Create(record);
        set.LoadDataFromADORS(criterion(id));
        // Comes after the load so that imperial applies whatever the row held; in the first case
        // it was saved as metric, which is what calls for the conversion.
        set.SetImpostazioniInternazionali(0, 1);
        QString noct, height;
        Tour tour;
        tour.onPage = [&](const QString& key, QWidget& w) {
            if (key == PV)
                noct = BoxText(w, "txtPVNominalWorkCellTemp");
            if (key == Bus(2, "QdxS"))
                height = BoxText(w, "txtPVHeightPanel");
        };
        ASSERT_EQ(tour.Run(set), 0);
        EXPECT_TRUE(noct.startsWith(c.shownNoct)) << noct.toStdString();
        // The blank after the number is part of the check, so a text with more decimals, such as
        // 59.15, would not pass.
        EXPECT_TRUE(height.startsWith(c.shownHeight + u' ')) << height.toStdString();
        // The objects are checked as well as the boxes, because a page could convert only what it
        // shows and leave the old number to be saved.
        EXPECT_EQ(set.QdxMPVParameter().PVNominalWorkCellTemp(), c.noct);
        for (qint16 p : {1, 2}) {
            EXPECT_EQ(String(set, p).PVHeightPanel(), c.height) << p;
            EXPECT_EQ(String(set, p).PVWidthPanel(), c.width) << p;
        }
    }
}
