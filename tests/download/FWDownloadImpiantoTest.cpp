// The plant and group selection page in a wizard, driven by clicks: the plants
// listed for the interface of each show, the fall-backs for a stored plant or
// group that is no longer there, the enables, what the buttons store, and a
// plant without groups.
#include "download/FWDownloadImpianto.h"
#include "model/ArchiveCatalogue.h"
#include "tests/download/SettingsPageTools.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestTrace.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/ProgramFont.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace SettingsPages;

// Plants of every kind: RS485 "North" (two groups) and "South", modem plants
// "Lake" (GSM, two groups) and "Hill" (RS485 behind a modem), and the RS485
// plant "Empty" left without groups. The archive's own first plant comes first.
struct Plants {
    Plants() {
        // The order of creation matters: the tests expect the RS485 list as the archive's own
        // plant, North, South, Empty, and pick entries by position, so 1 is North, 2 is South and
        // 3 is Empty. In the modem list Lake is 0 and Hill is 1.
        north = Plant(0, QStringLiteral("North"), {QStringLiteral("N1"), QStringLiteral("N2")});
        south = Plant(0, QStringLiteral("South"), {QStringLiteral("S1")});
        lake = Plant(1, QStringLiteral("Lake"), {QStringLiteral("L1"), QStringLiteral("L2")});
        hill = Plant(2, QStringLiteral("Hill"), {QStringLiteral("H1")});
        empty = Plant(0, QStringLiteral("Empty"), {});
    }
    // Adds a plant, renames it, then inserts one master row per group with network addresses
    // counting up from 1, so North's N1 gets 1 and N2 gets 2. An empty group list skips the loop
    // and leaves a plant with no groups.
    qint32 Plant(qint16 kind, const QString& name, const QStringList& groups) {
        DbConnection& db = archive.Connection();
        const qint32 id = ArchiveCatalogue::NewPlant(db, kind);
        ArchiveCatalogue::Execute(db, ArchiveCatalogue::Rename_Impianto, {name, id});
        qint16 address = 1;
        for (const QString& group : groups) {
            db.Execute(
                QStringLiteral("INSERT INTO CGruppoMaster (IDImpianto, m_NomeGruppo, m_TipoComunicazione, "
                               "m_NetworkAdd) VALUES (?, ?, ?, ?)"),
                {id, group, kind, address++});
            // The loop variable hides the map of the same name, hence this->. The id has to be
            // read before the next insert replaces it.
            this->group[group] = static_cast<qint32>(db.LastInsertId());
        }
        return id;
    }
    TestArchive archive;
    qint32 north = 0, south = 0, lake = 0, hill = 0, empty = 0;
    // Ids keyed by group name alone, so a name used in two plants would overwrite the first. The
    // archive's own G1 is not in here; lookups of it need a default.
    QHash<QString, qint32> group;
};

// What the page shows.
struct Shown {
    // The case table fills this struct by position, so a field moved or inserted here changes what
    // the rows mean. The four flags come last, in the order one group, list enabled, label
    // enabled, Next enabled.
    QStringList plants;
    QString plant;
    QStringList groups;
    QString group;
    bool oneGroup = false;
    bool groupListEnabled = false;
    bool labelEnabled = false;
    bool next = false;
};

// Copies the state of the widgets into plain values, so that a test can compare them after the
// wizard has ended.
Shown Read(QWidget& w) {
    Shown s;
    auto* plants = Child<QComboBox>(w, QStringLiteral("cmbImpianto"));
    auto* groups = Child<QComboBox>(w, QStringLiteral("cmbGruppo"));
    s.plants = Entries(plants);
    s.plant = plants->currentText();
    s.groups = Entries(groups);
    s.group = groups->currentText();
    s.oneGroup = Child<QRadioButton>(w, QStringLiteral("optSelectGruppo2"))->isChecked();
    s.groupListEnabled = groups->isEnabled();
    s.labelEnabled = Child<QLabel>(w, QStringLiteral("Label2"))->isEnabled();
    s.next = Child<QPushButton>(w, QStringLiteral("cmdNext"))->isEnabled();
    return s;
}

// The page first (or after a page before it), the closing page after it.
struct SelectionWizard {
    explicit SelectionWizard(bool pageBefore = false) {
        InitProgramFont();
        if (pageBefore)
            wizard.Add(&before, nullptr);
        // The record is handed over by address, so a test can fill it after this constructor as
        // long as it does so before Start.
        wizard.Add(&page, &selection);
        wizard.Add(&closing, nullptr);
    }
    CDownloadImpianto selection;
    FWFinalSetupMessage before;
    FWDownloadImpianto page;
    FWFinalSetupMessage closing;
    // Declared last so that it is destroyed first, while the pages and the record it was given
    // pointers to still exist.
    CWizardTabs wizard;
};

} // namespace

// Each case runs a new wizard over the same archive: the stored selection goes in, the first step
// takes a snapshot and clicks Next, the second ends the wizard, and then both the snapshot and the
// stored result are compared. In the second case North is stored but the interface is 2, so Lake
// is expected with its first group L1, while the one-group choice is kept.
TEST(FWDownloadImpianto, ListsThePlantsOfTheInterfaceAndFallsBackToTheFirst) {
    TestTrace trace;
    Plants p;
    const QStringList rs485 = {QStringLiteral("Plant of G1"), QStringLiteral("North"),
                               QStringLiteral("South"), QStringLiteral("Empty")};
    const QStringList modem = {QStringLiteral("Lake"), QStringLiteral("Hill")};
    const struct {
        const char* what;
        qint16 interfaceType;
        qint32 plant;
        qint16 selectGruppo;
        // A name looked up in the map of groups; "none" is not in it and gives -1, the id of a
        // selection never saved.
        const char* group;
        Shown expected;
        QString shot;
    } cases[] = {
        {"RS485, one stored group",
         1,
         p.north,
         1,
         "N2",
         {rs485, "North", {"N1", "N2"}, "N2", true, true, true, true},
         "FWDownloadImpianto_RS485"},
        {"modem, stored plant not listed",
         2,
         p.north,
         1,
         "N2",
         {modem, "Lake", {"L1", "L2"}, "L1", true, true, true, true},
         "FWDownloadImpianto_Modem"},
        {"RS485, all groups, group of another plant",
         1,
         p.south,
         0,
         "N2",
         {rs485, "South", {"S1"}, "S1", false, false, false, true},
         ""},
        {"modem, a plant behind a modem",
         2,
         p.hill,
         0,
         "H1",
         {modem, "Hill", {"H1"}, "H1", false, false, false, true},
         ""},
        {"never saved",
         1,
         -1,
         0,
         "none",
         {rs485, "Plant of G1", {"G1"}, "G1", false, false, false, true},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionWizard run;
        run.selection.setIDImpianto(c.plant);
        // Matches no plant in the archive, so the later check of the name proves that Next wrote
        // it anew.
        run.selection.setNomeImpianto(QStringLiteral("as stored"));
        run.selection.setSelectGruppo(c.selectGruppo);
        run.selection.setIDGruppo(p.group.value(QString::fromLatin1(c.group), -1));
        run.selection.setInterfaceType(c.interfaceType);
        Shown got;
        PageScript script;
        // The steps run inside Start, so the locals they capture by reference are still alive.
        script.Then([&](QWidget& w) {
            got = Read(w);
            if (!c.shot.isEmpty())
                SaveShot(w, c.shot);
            PageScript::Click(w, "cmdNext");
        });
        script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
        ASSERT_EQ(run.wizard.Start(), 0);
        // Expectations inside a step are not evaluated if the step never runs, so the script
        // itself has to be checked too.
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Unexpected(), 0);
        const Shown& e = c.expected;
        EXPECT_EQ(got.plants, e.plants);
        EXPECT_EQ(got.plant, e.plant);
        EXPECT_EQ(got.groups, e.groups);
        EXPECT_EQ(got.group, e.group);
        EXPECT_EQ(got.oneGroup, e.oneGroup);
        EXPECT_EQ(got.groupListEnabled, e.groupListEnabled);
        EXPECT_EQ(got.labelEnabled, e.labelEnabled);
        EXPECT_EQ(got.next, e.next);
        // Next stores what was shown, the group also for all groups.
        EXPECT_EQ(run.selection.NomeImpianto(), e.plant);
        EXPECT_EQ(run.selection.SelectGruppo(), e.oneGroup ? 1 : 0);
        // For G1 the map has no entry and the default, the archive's own group id, is the expected
        // value.
        EXPECT_EQ(run.selection.IDGruppo(), p.group.value(e.group, p.archive.GroupId()));
    }
    EXPECT_FALSE(
        trace.lines().filter(QStringLiteral("Carica impianti dalla tabella:ListaImpiantiGSM")).isEmpty());
}

// The page is shown twice in one run, first with interface 1 and then, after Next and Back, with
// interface 2. The first show ends on North and N2, a choice the modem list cannot hold, so the
// second has to fall back.
TEST(FWDownloadImpianto, ClicksChooseAndEachShowReadsTheInterfaceAgain) {
    TestTrace trace;
    Plants p;
    SelectionWizard run;
    run.selection.setInterfaceType(1);
    // As the main window does before each show of the page: the interface of
    // the communication page goes into the page's record.
    qint16 nextInterface = 2;
    QObject::connect(&run.wizard, &CWizardTabs::AfterShowBackTabs,
                     [&](qint16& iTabs, WizardPages&, const QString&) {
                         if (iTabs != 1)
                             return;
                         CDownloadImpianto current;
                         // Reading the record first keeps the choices made on the page; a fresh
                         // record would lose them, and the one-group option is expected to survive
                         // the change of interface.
                         run.page.GetData(current);
                         current.setInterfaceType(nextInterface);
                         run.page.SetData(current);
                     });
    QStringList groupsAfterChange;
    PageScript script;
    script.Then([&](QWidget& w) {
        Choose(Child<QComboBox>(w, QStringLiteral("cmbImpianto")), 1);
        // The group list is disabled while all groups are selected, so this option comes before
        // the choice of a group.
        ClickOption(Child<QRadioButton>(w, QStringLiteral("optSelectGruppo2")));
        Choose(Child<QComboBox>(w, QStringLiteral("cmbGruppo")), 1);
        // Another plant: its first group.
        Choose(Child<QComboBox>(w, QStringLiteral("cmbImpianto")), 2);
        groupsAfterChange = Entries(Child<QComboBox>(w, QStringLiteral("cmbGruppo")));
        EXPECT_EQ(Child<QComboBox>(w, QStringLiteral("cmbGruppo"))->currentText(), QStringLiteral("S1"));
        Choose(Child<QComboBox>(w, QStringLiteral("cmbImpianto")), 1);
        Choose(Child<QComboBox>(w, QStringLiteral("cmbGruppo")), 1);
        PageScript::Click(w, "cmdNext");
    });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdBack"); });
    script.Then([&](QWidget& w) {
        // Shown again with the modem interface: North is not a modem plant.
        const Shown s = Read(w);
        EXPECT_EQ(s.plants, QStringList({QStringLiteral("Lake"), QStringLiteral("Hill")}));
        EXPECT_EQ(s.plant, QStringLiteral("Lake"));
        EXPECT_EQ(s.group, QStringLiteral("L1"));
        EXPECT_TRUE(s.oneGroup);
        // The same position 1 that was North in the RS485 list is Hill here.
        Choose(Child<QComboBox>(w, QStringLiteral("cmbImpianto")), 1);
        ClickOption(Child<QRadioButton>(w, QStringLiteral("optSelectGruppo1")));
        EXPECT_FALSE(Child<QComboBox>(w, QStringLiteral("cmbGruppo"))->isEnabled());
        PageScript::Click(w, "cmdNext");
    });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
    ASSERT_EQ(run.wizard.Start(), 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(groupsAfterChange, QStringList({QStringLiteral("S1")}));
    EXPECT_EQ(run.selection.IDImpianto(), p.hill);
    EXPECT_EQ(run.selection.NomeImpianto(), QStringLiteral("Hill"));
    EXPECT_EQ(run.selection.SelectGruppo(), 0);
    // The group shown is stored even though all groups are selected.
    EXPECT_EQ(run.selection.IDGruppo(), p.group.value(QStringLiteral("H1")));
    EXPECT_EQ(run.selection.InterfaceType(), 2);
    // South was chosen in passing and then replaced, so it leaves no mark in the stored selection;
    // the trace shows that the choice was handled.
    EXPECT_FALSE(
        trace.lines().filter(QStringLiteral("DownloadImpianto IDImpianto=%1").arg(p.south)).isEmpty());
}

TEST(FWDownloadImpianto, APlantWithoutGroupsIsReportedAndCannotBeLeftForward) {
    TestTrace trace;
    Plants p;
    // A page in front gives Back somewhere to go.
    SelectionWizard run(true);
    run.selection.setInterfaceType(1);
    run.selection.setIDImpianto(p.empty);
    // A group of North, not of Empty: the -1 expected at the end shows that this id is dropped and
    // not carried along.
    run.selection.setIDGruppo(p.group.value(QStringLiteral("N1")));
    const QString message = QStringLiteral("The plant 'Empty' has no groups: choose another plant.");
    QString boxAtShow;
    QStringList boxesOnChoice;
    PageScript script;
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
    // The stored plant has no groups: said before the page shows.
    script.Then([&](QWidget& w) {
        // The box opens before the page does, so it takes a step of the script of its own and has
        // to be closed here for the run to go on.
        auto* box = qobject_cast<QMessageBox*>(&w);
        ASSERT_NE(box, nullptr);
        boxAtShow = BoxAnswers::IconName(box->icon()) + u'|' + box->text();
        box->button(QMessageBox::Ok)->click();
    });
    script.Then([&](QWidget& w) {
        const Shown s = Read(w);
        EXPECT_EQ(s.plant, QStringLiteral("Empty"));
        EXPECT_TRUE(s.groups.isEmpty());
        EXPECT_FALSE(s.next);
        SaveShot(w, QStringLiteral("FWDownloadImpianto_NoGroups"));
        Choose(Child<QComboBox>(w, QStringLiteral("cmbImpianto")), 1);
        EXPECT_TRUE(Child<QPushButton>(w, QStringLiteral("cmdNext"))->isEnabled());
        {
            // This box opens while the choice is still being made, inside the current step, so it
            // is collected here and not by a further step. The list is copied out before the
            // collector goes out of scope.
            BoxAnswers boxes;
            Choose(Child<QComboBox>(w, QStringLiteral("cmbImpianto")), 3);
            boxesOnChoice = boxes.Shown();
        }
        EXPECT_FALSE(Child<QPushButton>(w, QStringLiteral("cmdNext"))->isEnabled());
        // Back leaves without a check and keeps the plant, with no group.
        PageScript::Click(w, "cmdBack");
    });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdCancel"); });
    run.wizard.Start();
    EXPECT_EQ(boxAtShow, QStringLiteral("information|") + message);
    EXPECT_EQ(boxesOnChoice, QStringList({QStringLiteral("information|") + message}));
    CDownloadImpianto kept;
    // The run ends with Cancel, so the result is read from the page itself and not from the
    // wizard's record.
    run.page.GetData(kept);
    EXPECT_EQ(kept.IDImpianto(), p.empty);
    EXPECT_EQ(kept.IDGruppo(), -1);
}
