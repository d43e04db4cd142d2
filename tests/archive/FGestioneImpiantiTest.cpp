// The plant window driven by clicks on a real archive: its lists, toolbars
// and enable rules, the plant and group commands through the real editor
// windows, renaming and removals.
#include "archive/FGestioneImpianti.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxMMainParameter.h"
#include "platform/SettingsStore.h"
#include "printing/Sheetcraft.h"
#include "tests/archive/PlantWindowFixture.h"
#include "tests/archive/WindowTestTools.h"
#include "tests/printing/TestPrinters.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace PlantWindowFixture;

namespace {

// The settings section in which the modems are stored, one key for each.
const QString NoModem = QStringLiteral("Modems");

// Leaves the settings with exactly one modem or with none. The section is emptied first, so a
// modem stored by an earlier case does not count.
void SetModem(bool present) {
    SettingsStore::DeleteSetting(NoModem);
    if (present)
        SettingsStore::SaveSetting(NoModem, QStringLiteral("Test modem"), QStringLiteral("/dev/null"));
}

// Ends the parameter wizard on its first page with End.
void EndParameterWizard(QWidget& w) {
    PageScript::Click(w, "cmdEnd");
}

// Cancels whichever editor page is shown. A page may hold a hidden cmdDialogCancel, so that button
// is taken only when visible, and cmdCancel otherwise. A failed assertion leaves only this
// function; the test itself goes on.
void CancelPage(QWidget& w) {
    auto* cancel = w.findChild<QPushButton*>(QStringLiteral("cmdDialogCancel"));
    if (!cancel || !cancel->isVisible())
        cancel = w.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
}

// Types the start address into the group page's address box as a user does with the arrow keys.
void StepAddress(QWidget& page, int steps) {
    auto* box = page.findChild<QLineEdit*>(QStringLiteral("txtStartNetworkAdd"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    // Each Up adds one to the address shown: four steps take a new plant from 1 to 5, ten steps
    // take a start address from 10 to 20.
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(box, Qt::Key_Up);
}

QString ColumnTitle(QWidget& w, int column) {
    return w.findChild<QTreeWidget*>(QStringLiteral("lvGruppi"))->headerItem()->text(column);
}

// A plant of kind 0 named North with the groups G1, G2 and so on, whose ids are kept in that
// order, so ids[1] is G2. The groups share the start address and are numbered from 1; the list
// shows start + number - 1, so with start 10 the third group has address 12. The next free number
// is groups + 1.
struct LocalPlant {
    explicit LocalPlant(Archive& a, qint16 start = 10, int groups = 3) {
        plant = a.AddPlant(QStringLiteral("North"), 0);
        for (int i = 1; i <= groups; ++i)
            ids.push_back(
                a.AddGroup(plant, QStringLiteral("G%1").arg(i), 0, qint16(i), start, qint16(groups + 1)));
    }
    qint32 plant;
    std::vector<qint32> ids;
};

} // namespace

TEST(FGestioneImpianti, AnEmptyArchiveOffersOnlyCreatingReadingImportingAndOptions) {
    Archive a;
    FGestioneImpianti w;
    w.show();
    // The enabled buttons are compared as a complete list, so one enabled too many fails just as
    // one missing does.
    EXPECT_EQ(EnabledButtons(w), (QStringList{"NewImpiantoRS485", "NewImpiantoGSM", "ImportImpianto",
                                              "ReadImpianto", "PrintOption"}));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblTitlelvImpianti"))->text(),
              QStringLiteral("Plant list"));
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("lblTitlelvGruppi"))->text().isEmpty());
    // With no plant in the archive both current ids are -1.
    EXPECT_EQ(w.CurrentIDImpianto(), -1);
    EXPECT_EQ(w.CurrentIDGruppo(), -1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Plant archive management..."));
    EXPECT_EQ(w.Button(QStringLiteral("NewImpiantoGSM"))->toolTip(),
              QStringLiteral("Create a new GSM plant"));
}

// One stored key of one of the window's three settings objects that cannot
// be read: the window opens with every other key read, and the trace names
// the class and the key.
TEST(FGestioneImpianti, OpensWhileOneStoredSettingCannotBeRead) {
    const struct {
        const char* section;
        const char* key;
    } cases[] = {{"CCommConfig", "m_NetworkAdd"},
                 {"CListRemotePhoneNumber", "m_NetworkAdd"},
                 {"COption", "m_HourSolarToLegal"}};
    Archive a;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        TestTrace trace;
        // All three sections are emptied, not only the one under test, so the broken key of the
        // case before is gone.
        for (const auto& other : cases)
            SettingsStore::DeleteSetting(QString::fromLatin1(other.section));
        // The two readable keys of the case. Getting 4 back for both shows that the window read on
        // past the broken key, whichever section that one is in.
        ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("CCommConfig"), QStringLiteral("m_ComPort"),
                                               QStringLiteral("4")));
        ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("COption"), QStringLiteral("m_MonthSolarToLegal"),
                                               QStringLiteral("4")));
        // The text abc is no number, so reading this key as one fails.
        ASSERT_TRUE(SettingsStore::SaveSetting(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                               QStringLiteral("abc")));
        std::unique_ptr<FGestioneImpianti> w;
        // The window is declared outside the macro, so that it outlives the check and can be used
        // after it.
        EXPECT_NO_THROW(w = std::make_unique<FGestioneImpianti>());
        ASSERT_NE(w, nullptr);
        w->show();
        EXPECT_EQ(w->CommConfigConnect().ComPort(), 4);
        EXPECT_EQ(w->Option().MonthSolarToLegal(), 4);
        // This key is broken in the third case and not stored in the first two; the value is the
        // default of 2 in all of them.
        EXPECT_EQ(w->Option().HourSolarToLegal(), 2);
        const QString lines = trace.lines().join(u'\n');
        EXPECT_TRUE(lines.contains(QLatin1String(c.section)) && lines.contains(QLatin1String(c.key))) << lines.toStdString();
    }
}

TEST(FGestioneImpianti, PlantsWithoutGroupsAreRemovedAtLoad) {
    Archive a;
    // The plants without groups lie before and after the one that stays and are of different
    // kinds, so the clean-up cannot depend on either.
    const qint32 empty1 = a.AddPlant(QStringLiteral("Empty one"), 0);
    LocalPlant kept(a, 10, 2);
    a.AddPlant(QStringLiteral("Empty two"), 1);
    FGestioneImpianti w;
    w.show();
    EXPECT_EQ(Rows(w, "lvImpianti"), QStringList{QStringLiteral("North")});
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti")), 1);
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti WHERE IDImpianto = ?"), {empty1}),
              0);
    // The first remaining plant and its first group are current without a click.
    EXPECT_EQ(w.CurrentIDImpianto(), kept.plant);
    EXPECT_EQ(w.CurrentIDGruppo(), kept.ids[0]);
    EXPECT_EQ(Rows(w, "lvGruppi"), (QStringList{"G1|10", "G2|11"}));
    EXPECT_EQ(ColumnTitle(w, 1), QStringLiteral("Network add."));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblTitlelvGruppi"))->text(),
              QStringLiteral("Plant structure North"));
}

TEST(FGestioneImpianti, ANewLocalPlantIsMadeThroughTheGroupPageAndTheParameterWizard) {
    Archive a;
    // The US locale is needed only while the window is built, because its options take their
    // defaults then. A stored option would win over the locale, so the section is deleted first.
    // The default goes back to en_GB right after, as it holds for the whole process.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    SettingsStore::DeleteSetting(QStringLiteral("COption"));
    FGestioneImpianti w;
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    w.show();
    // The steps are laid down before the click: the command runs its editor windows modally, so
    // ClickButton returns only after the script has answered them in this order.
    PageScript script;
    script.Then([](QWidget& page) {
        EXPECT_EQ(page.objectName(), QStringLiteral("FWGruppoMaster"));
        FillGroupPage(page, QStringLiteral("Harbour"), QStringLiteral("Roof"));
        StepAddress(page, 4);
        PageScript::Click(page, "cmdDialogOk");
    });
    script.Then(EndParameterWizard);
    ClickButton(w, "NewImpiantoRS485");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);

    EXPECT_EQ(Rows(w, "lvImpianti"), QStringList{QStringLiteral("Harbour")});
    EXPECT_EQ(w.PlantIcon(w.CurrentIDImpianto()), 1);
    EXPECT_EQ(Rows(w, "lvGruppi"), QStringList{QStringLiteral("Roof|5")});
    EXPECT_EQ(ColumnTitle(w, 1), QStringLiteral("Network add."));
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti WHERE m_NomeImpianto = 'Harbour'")),
              1);
    // The new plant starts with the units and clock of the options, which follow the locale.
    CQdxMMainParameter main;
    // Read from the archive and not from the window, so the values are known to have been stored.
    main.LoadDataFromADORS(criterion(w.CurrentIDGruppo()));
    EXPECT_EQ(main.UnitaIngFormat(), 1);
    EXPECT_EQ(main.ClockFormat(), 1);
    for (const char* key :
         {"DelImpianto", "ExportImpianto", "SendImpianto", "EditGruppo", "DelGruppo", "SendGruppo"})
        EXPECT_TRUE(Enabled(w, key)) << key;
    WindowTest::SaveShot(w, QStringLiteral("FGestioneImpianti"));
}

TEST(FGestioneImpianti, ACancelledNewPlantLeavesNoRowAndTheFormerPlantCurrent) {
    Archive a;
    LocalPlant p(a, 10, 2);
    FGestioneImpianti w;
    w.show();
    // The second group is chosen because the window starts on the first: staying on G2 then shows
    // that the former choice came back and not merely the default.
    ClickRow(w, "lvGruppi", QStringLiteral("G2"));
    ASSERT_EQ(w.CurrentIDGruppo(), p.ids[1]);
    // The first round cancels on the group page, the second accepts that page and cancels in the
    // parameter wizard, when the new plant and group rows have already been written.
    for (bool onGroupPage : {true, false}) {
        SCOPED_TRACE(onGroupPage);
        PageScript script;
        script.Then([onGroupPage](QWidget& page) {
            if (onGroupPage)
                return CancelPage(page);
            FillGroupPage(page, QStringLiteral("Gone"), QStringLiteral("Gone"));
            PageScript::Click(page, "cmdDialogOk");
        });
        // The wizard appears only when the group page was accepted; a step for it in the other
        // round would stay unused and Done() would fail.
        if (!onGroupPage)
            script.Then(CancelPage);
        ClickButton(w, "NewImpiantoRS485");
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti")), 1);
        EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CGruppoMaster")), 2);
        EXPECT_EQ(w.CurrentIDImpianto(), p.plant);
        EXPECT_EQ(w.CurrentIDGruppo(), p.ids[1]);
        // The group object held by the window must be the former one again, not only its id.
        EXPECT_EQ(w.CurrentGroup().NomeGruppo(), QStringLiteral("G2"));
    }
}

TEST(FGestioneImpianti, ANewGroupTakesTheNextAddressOfItsPlantAndIsSelected) {
    struct Case {
        const char* name;
        qint16 kind;
        qint16 type;
        QString telephone;
        QString secondText;
        qint16 relative;
        qint16 start;
    };
    // The RS485 groups get number 4 after three others; with start 10 that is address 13, which
    // the local list shows. The remote list shows the telephone number instead. A GSM group has a
    // number of its own to be called by and keeps the address 1.
    const Case cases[] = {
        {"local RS485", 0, CGruppoMaster::LocalRs485, QString(), QStringLiteral("13"), 4, 10},
        {"GSM", 1, CGruppoMaster::Gsm, QStringLiteral("555"), QStringLiteral("+39123"), 1, 1},
        {"remote RS485", 2, CGruppoMaster::RemoteRs485, QStringLiteral("555"), QStringLiteral("555"), 4, 10},
    };
    Archive a;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.Clear();
        const qint32 plant = a.AddPlant(QStringLiteral("P"), c.kind);
        for (int i = 1; i <= 3; ++i)
            a.AddGroup(plant, QStringLiteral("G%1").arg(i), c.type,
                       c.type == CGruppoMaster::Gsm ? 1 : qint16(i), c.type == CGruppoMaster::Gsm ? 1 : 10, 4,
                       c.telephone);
        FGestioneImpianti w;
        w.show();
        PageScript script;
        script.Then([&c](QWidget& page) {
            FillGroupPage(page, QString(), QStringLiteral("New"));
            // Only a GSM group gets a number typed in. The remote RS485 group is expected with 555
            // although nothing is typed, so it takes the number of its plant.
            if (c.type == CGruppoMaster::Gsm)
                QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("txtTelephoneNumber")),
                                 QStringLiteral("+39123"));
            PageScript::Click(page, "cmdDialogOk");
        });
        script.Then(EndParameterWizard);
        ClickButton(w, "NewGruppo");
        ASSERT_TRUE(script.Done());
        EXPECT_EQ(Rows(w, "lvGruppi").last(), QStringLiteral("New|") + c.secondText);
        EXPECT_EQ(Selected(w, "lvGruppi"), QStringLiteral("New"));
        const qint32 id = w.CurrentIDGruppo();
        // A fresh object loaded from the archive, so that the checks see what was stored and not
        // what the window still holds.
        CGruppoMaster stored;
        stored.LoadDataFromADORS(criterion(id));
        EXPECT_EQ(stored.TipoComunicazione(), c.type);
        EXPECT_EQ(stored.NetworkAdd(), c.relative);
        EXPECT_EQ(stored.StartNetworkAdd(), c.start);
        // Every group of the plant carries the new next address.
        EXPECT_EQ(
            a.Count(QStringLiteral(
                        "SELECT COUNT(*) FROM CGruppoMaster WHERE IDImpianto = ? AND m_NextNetworkAdd = 5"),
                    {plant}),
            4);
    }
}

TEST(FGestioneImpianti, RemovingGroupsRenumbersTheListAndTheLastGroupTakesThePlant) {
    Archive a;
    LocalPlant p(a, 10, 3);
    FGestioneImpianti w;
    w.show();
    // Removing the middle group moves G3 up from number 3 to 2: its address falls from 12 to 11
    // while its id stays the same. The selection goes to the row that has taken the removed one's
    // place.
    ClickRow(w, "lvGruppi", QStringLiteral("G2"));
    ClickButton(w, "DelGruppo");
    EXPECT_EQ(Rows(w, "lvGruppi"), (QStringList{"G1|10", "G3|11"}));
    EXPECT_EQ(Selected(w, "lvGruppi"), QStringLiteral("G3"));
    EXPECT_EQ(w.CurrentIDGruppo(), p.ids[2]);
    EXPECT_EQ(w.CurrentGroup().NetworkAdd(), 2);

    ClickRow(w, "lvGruppi", QStringLiteral("G3"));
    ClickButton(w, "DelGruppo");
    EXPECT_EQ(Rows(w, "lvGruppi"), QStringList{QStringLiteral("G1|10")});
    // Only the removal of the last group asks first; the two before it ran without a script to
    // answer a box.
    PageScript script;
    script.Then([](QWidget& box) {
        EXPECT_TRUE(
            qobject_cast<QMessageBox*>(&box)->text().startsWith(QStringLiteral("Removing the last group")));
        AnswerBox(box, true);
    });
    // No click on a row is needed: G1 is the only one left and is already current.
    ClickButton(w, "DelGruppo");
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(Rows(w, "lvImpianti").isEmpty());
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CGruppoMaster")), 0);
    EXPECT_EQ(w.CurrentIDImpianto(), -1);
    // The same number of buttons as an empty archive offers.
    EXPECT_EQ(EnabledButtons(w).size(), 5);
}

TEST(FGestioneImpianti, DeleteAndSendFollowTheGroupKindAndTheModems) {
    struct Case {
        const char* name;
        qint16 kind;
        qint16 type;
        int groups;
        int pick; // 1-based row clicked
        bool modem;
        bool del, sendGroup;
    };
    Archive a;
    // The first of several RS485 groups cannot be deleted, whether local or remote, but an only
    // local group can; a GSM group can be deleted from the first row too. Sending works without a
    // modem for a local plant, needs one for GSM, and is off for remote RS485 even with a modem.
    const Case cases[] = {
        {"local, first of several", 0, 0, 2, 1, false, false, true},
        {"local, second", 0, 0, 2, 2, false, true, true},
        {"local, only group", 0, 0, 1, 1, false, true, true},
        {"GSM without modem", 1, 1, 2, 1, false, true, false},
        {"GSM with modem", 1, 1, 2, 1, true, true, true},
        {"remote RS485, first", 2, 2, 2, 1, true, false, false},
        {"remote RS485, second", 2, 2, 2, 2, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The modem is stored before the window of the case is built, so that the window finds it
        // from the start.
        SetModem(c.modem);
        a.Clear();
        const qint32 plant = a.AddPlant(QStringLiteral("P"), c.kind);
        for (int i = 1; i <= c.groups; ++i)
            a.AddGroup(plant, QStringLiteral("G%1").arg(i), c.type, c.type == 1 ? 1 : qint16(i), 1,
                       qint16(c.groups + 1), QStringLiteral("1"));
        FGestioneImpianti w;
        w.show();
        ClickRow(w, "lvGruppi", QStringLiteral("G%1").arg(c.pick));
        EXPECT_EQ(Enabled(w, "DelGruppo"), c.del);
        EXPECT_EQ(Enabled(w, "SendGruppo"), c.sendGroup);
        // The button for the whole plant follows the same rule as the one for a single group, so
        // both are checked against one column.
        EXPECT_EQ(Enabled(w, "SendImpianto"), c.sendGroup);
        EXPECT_TRUE(Enabled(w, "EditGruppo"));
        EXPECT_TRUE(Enabled(w, "DelImpianto"));
    }
    // The settings outlive the test; a modem left here would enable sending in later ones.
    SetModem(false);
}

TEST(FGestioneImpianti, ANewGroupAfterACancelledEditStartsFromTheArchivesAddress) {
    Archive a;
    LocalPlant p(a, 10, 2);
    FGestioneImpianti w;
    w.show();
    {
        PageScript edit;
        edit.Then([](QWidget& page) {
            // The address becomes 15 and the page is accepted; only the wizard after it is
            // cancelled, so the window has already taken the new value when the edit is given up.
            StepAddress(page, 5);
            PageScript::Click(page, "cmdDialogOk");
        });
        edit.Then(CancelPage);
        ClickButton(w, "EditGruppo");
        ASSERT_TRUE(edit.Done());
    }
    EXPECT_EQ(w.CurrentGroup().StartNetworkAdd(), 10);

    PageScript add;
    add.Then([](QWidget& page) {
        FillGroupPage(page, QString(), QStringLiteral("G3"));
        PageScript::Click(page, "cmdDialogOk");
    });
    add.Then(EndParameterWizard);
    ClickButton(w, "NewGruppo");
    ASSERT_TRUE(add.Done());
    // Had the window kept the cancelled 15, the third group would be stored with it and be listed
    // as 17 instead of 12.
    EXPECT_EQ(Rows(w, "lvGruppi"), (QStringList{"G1|10", "G2|11", "G3|12"}));
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CGruppoMaster WHERE m_StartNetworkAdd = 10")), 3);
}

TEST(FGestioneImpianti, ANewStartAddressOfTheFirstGroupReachesEveryGroupAndTheList) {
    Archive a;
    LocalPlant p(a, 10, 3);
    // The master's main settings of the first group reach the others as well.
    for (auto [group, format] : {std::pair{p.ids[0], 1}, std::pair{p.ids[2], 0}}) {
        CQdxMMainParameter main;
        main.LoadDataFromADORS(criterion(group));
        // The first group gets 1 and the third 0, so a 1 in the third after the edit can only have
        // come from the first.
        main.setClockFormat(qint16(format));
        main.SaveDataInADORS(criterion(group));
    }
    FGestioneImpianti w;
    w.show();
    PageScript edit;
    edit.Then([](QWidget& page) {
        // Ten steps raise the start address from 10 to 20, and the three groups move together to
        // 20, 21 and 22.
        StepAddress(page, 10);
        PageScript::Click(page, "cmdDialogOk");
    });
    // The wizard is left without a change, yet the main settings of the first group still have to
    // reach the others.
    edit.Then(EndParameterWizard);
    ClickButton(w, "EditGruppo");
    ASSERT_TRUE(edit.Done());
    EXPECT_EQ(Rows(w, "lvGruppi"), (QStringList{"G1|20", "G2|21", "G3|22"}));
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CGruppoMaster WHERE m_StartNetworkAdd = 20")), 3);
    CQdxMMainParameter other;
    other.LoadDataFromADORS(criterion(p.ids[2]));
    EXPECT_EQ(other.ClockFormat(), 1);
}

TEST(FGestioneImpianti, RenamingKeepsOldNamesForBlankTextAndCutsLongOnes) {
    Archive a;
    LocalPlant p(a, 10, 1);
    FGestioneImpianti w;
    w.show();
    auto* plants = w.findChild<QTreeWidget*>(QStringLiteral("lvImpianti"));
    // The cases run one after another on the same plant, so the name left by one is the old name
    // of the next. A name of 60 characters is cut to 50.
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("North")},
        {QString(), QStringLiteral("North")},
        {QStringLiteral("South"), QStringLiteral("South")},
        {QString(60, u'x'), QString(50, u'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Setting the text of an item makes the tree send the same change signal as an edit in
        // place.
        plants->topLevelItem(0)->setText(0, c.typed);
        // The list and the archive are both checked: a refused blank name must be put back on the
        // screen as well as kept in the row.
        EXPECT_EQ(plants->topLevelItem(0)->text(0), c.stored);
        EXPECT_EQ(a.archive.Value(QStringLiteral("SELECT m_NomeImpianto FROM CListaImpianti")).toString(),
                  c.stored);
    }
}

TEST(FGestioneImpianti, RemovingAPlantAsksEveryDistinctGroupPassword) {
    Archive a;
    // The first group has no password of its own, so three groups lead to two questions.
    LocalPlant p(a, 10, 3);
    a.SetPassword(p.ids[1], 1234);
    a.SetPassword(p.ids[2], 4321);
    // The second plant is named North as well, so the id and not the name tells later which of the
    // two was removed.
    LocalPlant second(a, 30, 1);
    FGestioneImpianti w;
    w.show();
    QStringList asked;
    // Makes a script step that types a password of four digits. The number is captured by value
    // because the step runs long after this call has returned.
    const auto typePassword = [&asked](int number) {
        return [&asked, number](QWidget& login) {
            asked << login.objectName();
            auto* box = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
            box->setFocus();
            // Takes the digits from the left: 1234 gives 1, then 12 % 10 = 2, 123 % 10 = 3 and
            // 1234 % 10 = 4. A digit is entered as Control followed by that many presses of Up.
            for (int power = 1000; power >= 1; power /= 10) {
                QTest::keyClick(box, Qt::Key_Control);
                for (int i = 0; i < number / power % 10; ++i)
                    QTest::keyClick(box, Qt::Key_Up);
            }
            // One more Control follows the last digit before the page is accepted.
            QTest::keyClick(box, Qt::Key_Control);
            PageScript::Click(login, "cmdDialogOk");
        };
    };
    {
        // A wrong second password stops the command.
        PageScript script;
        // The first password is right and the second wrong; the box answered after them ends the
        // command, and both plants are still there.
        script.Then(typePassword(1234));
        script.Then(typePassword(1111));
        script.Then([](QWidget& box) { AnswerBox(box, true); });
        ClickButton(w, "DelImpianto");
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti")), 2);
    }
    PageScript script;
    // Both passwords are asked again: the one accepted in the stopped attempt is not remembered,
    // which makes four logins in all.
    script.Then(typePassword(1234));
    script.Then(typePassword(4321));
    script.Then([](QWidget& box) { AnswerBox(box, true); });
    ClickButton(w, "DelImpianto");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(asked, (QStringList{"FLogin", "FLogin", "FLogin", "FLogin"}));
    EXPECT_EQ(Rows(w, "lvImpianti"), QStringList{QStringLiteral("North")});
    EXPECT_EQ(w.CurrentIDImpianto(), second.plant);
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti")), 1);
}

TEST(FGestioneImpianti, OptionsChosenInTheOptionsWindowAreWrittenOnlyWhenTheWindowCloses) {
    Archive a;
    // With the section gone, a key found in it later must have been written by this window.
    SettingsStore::DeleteSetting(QStringLiteral("COption"));
    auto w = std::make_unique<FGestioneImpianti>();
    w->show();
    const bool numbered = w->Option().PrintPageNumber();
    PageScript script;
    script.Then([](QWidget& options) {
        // The click goes to the left end, where the box itself is; the middle of a wide check box
        // can lie beyond its text and have no effect.
        QTest::mouseClick(options.findChild<QCheckBox*>(QStringLiteral("chkNumPagine")), Qt::LeftButton, {},
                          QPoint(5, 5));
        PageScript::Click(options, "cmdDialogOk");
    });
    ClickButton(*w, "PrintOption");
    ASSERT_TRUE(script.Done());
    // The choice holds in the window's own option object at once, while the settings still have no
    // such key.
    EXPECT_EQ(w->Option().PrintPageNumber(), !numbered);
    EXPECT_TRUE(
        SettingsStore::GetSetting(QStringLiteral("COption"), QStringLiteral("m_bPrintPageNumber")).isEmpty());
    // This is the OK button of the plant window, not of the options window; closing with it writes
    // the options.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdDialogOk")), Qt::LeftButton);
    EXPECT_EQ(w->ButtonRet(), 1);
    EXPECT_FALSE(
        SettingsStore::GetSetting(QStringLiteral("COption"), QStringLiteral("m_bPrintPageNumber")).isEmpty());
    // A second object reads the settings afresh, which proves the stored value and not only that
    // the key exists.
    COption stored;
    stored.LoadData(QString());
    EXPECT_EQ(stored.PrintPageNumber(), !numbered);
}

TEST(FGestioneImpianti, TheCommandsOfOtherWindowsAreReachedThroughTheirHooks) {
    Archive a;
    LocalPlant p(a, 10, 2);
    QStringList calls;
    // The hooks are shared by all windows, and a window takes them over when it is built, so they
    // have to be filled before that.
    PlantWindowCommands& attached = FGestioneImpianti::AttachedCommands();
    attached.SendConfiguration = [&calls](FGestioneImpianti&, qint32 action) {
        calls << QString::number(action);
    };
    attached.ExportPlant = [&calls](FGestioneImpianti& w) {
        calls << QStringLiteral("export %1").arg(w.CurrentIDImpianto());
    };
    attached.ImportPlant = [&calls](FGestioneImpianti&) { calls << QStringLiteral("import"); };
    FGestioneImpianti w;
    // The window already holds its hooks, so the shared ones can be emptied. Left in place, they
    // would hand later windows lambdas that refer to the local list of this test.
    attached = PlantWindowCommands();
    w.show();
    ClickButton(w, "SendImpianto");
    ClickButton(w, "SendGruppo");
    ClickButton(w, "ExportImpianto");
    ClickButton(w, "ImportImpianto");
    // The calls stand in the order of the clicks: 5 is the action passed for the plant, 6 the one
    // for the group.
    EXPECT_EQ(calls, (QStringList{"5", "6", QStringLiteral("export %1").arg(p.plant), "import"}));
}

TEST(FGestioneImpianti, ThePlantFileButtonsSaveAPlantAndOpenItAsANewCurrentPlant) {
    Archive a;
    LocalPlant p(a, 10, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("north.QDX"));
    FGestioneImpianti w;
    w.show();
    // One step serves both the save and the open dialog, as both are given the same path.
    const auto chooseFile = [&](QWidget& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the file dialog's own accept still runs.
        static_cast<QDialog*>(dialog)->accept();
    };
    {
        PageScript script;
        script.Then(chooseFile);
        ClickButton(w, "ExportImpianto");
        EXPECT_TRUE(script.Done());
    }
    // Stops here when nothing was saved, since the import below needs the file.
    ASSERT_TRUE(QFileInfo::exists(path));
    {
        PageScript script;
        script.Then(chooseFile);
        ClickButton(w, "ImportImpianto");
        EXPECT_TRUE(script.Done());
    }
    // The imported plant has the same name as the saved one, so only its id shows that a new plant
    // was made and is current.
    EXPECT_EQ(Rows(w, "lvImpianti"), (QStringList{"North", "North"}));
    EXPECT_NE(w.CurrentIDImpianto(), p.plant) << "the imported plant is current";
    EXPECT_EQ(Selected(w, "lvImpianti"), "North");
    EXPECT_EQ(Rows(w, "lvGruppi"), (QStringList{"G1|10", "G2|11"}));
    EXPECT_EQ(w.PlantIcon(w.CurrentIDImpianto()), 1);
}

TEST(FGestioneImpianti, APlantFileNameTypedWithoutItsSuffixIsSavedWithIt) {
    Archive a;
    LocalPlant p(a, 10, 2);
    QTemporaryDir dir;
    FGestioneImpianti w;
    w.show();
    QStringList listed;
    PageScript script;
    script.Then([&dir](QWidget& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Empties the name box, so that the typed text is the whole name and has no suffix.
        name->clear();
        QTest::keyClicks(name, QStringLiteral("north"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The open dialog lists the file under its filter.
    script.Then([&listed, &dir](QWidget& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        // The folder is read in the background.
        for (int wait = 0; wait < 300 && view->model()->rowCount(view->rootIndex()) == 0; ++wait)
            QTest::qWait(10);
        // The wait above ends after 300 rounds of 10 ms, about 3 seconds. If the folder is still
        // unread then, the list stays empty and the comparison at the end fails.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        // Only the listing matters here: the dialog is given up, so no plant is imported.
        dialog->reject();
    });
    // One script covers both commands: its first step answers the save dialog, its second the open
    // dialog.
    ClickButton(w, "ExportImpianto");
    ClickButton(w, "ImportImpianto");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("north.QDX"))));
    // The suffix must be part of the name under which the file is written, with no second file
    // under the bare name.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("north"))));
    EXPECT_EQ(listed, QStringList{QStringLiteral("north.QDX")});
}

TEST(FGestioneImpianti, ClosingThePreviewShowsThePlantListAndDropsTheDocument) {
    QTemporaryDir dir;
    TestPrinters printers({QStringLiteral("PDF")}, dir.filePath(QStringLiteral("out.pdf")));
    Archive a;
    LocalPlant p(a, 10, 2);
    FGestioneImpianti w;
    w.show();
    // With the print dialog off, the click prints straight to the file and needs no script to
    // answer a window.
    w.Printer().setViewPrintDialog(false);
    ClickButton(w, "PrintGruppo");
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("out.pdf"))));
    EXPECT_TRUE(w.HoldsPrintDocument());
    // As a preview on show would have it: the control over the hidden plant list.
    auto* plants = w.findChild<QTreeWidget*>(QStringLiteral("lvImpianti"));
    plants->hide();
    w.Printer().show();

    // The signal is sent from here in place of a user closing the preview; the window has to react
    // to it by itself.
    emit w.Printer().PreviewClose();
    EXPECT_TRUE(plants->isVisible());
    EXPECT_FALSE(w.Printer().isVisible());
    EXPECT_FALSE(w.HoldsPrintDocument());
}

TEST(FGestioneImpianti, AFailingArchiveIsToldAndBothListsShowItAsItIs) {
    Archive a;
    LocalPlant p(a, 10, 2);
    FGestioneImpianti w;
    w.show();
    // The archive refuses every change of a plant or a group row.
    for (const char* sql : {"CREATE TRIGGER refuse_rename BEFORE UPDATE ON CListaImpianti "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                            "CREATE TRIGGER refuse_delete BEFORE DELETE ON CGruppoMaster "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"})
        a.archive.Connection().Execute(QString::fromLatin1(sql));
    // The boxes are answered by a timer and their texts kept. It fires inside the event loop of a
    // box too, so the command waiting for the answer can go on.
    QStringList boxes;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->accept();
        }
    });
    boxWatch.start(2);

    w.findChild<QTreeWidget*>(QStringLiteral("lvImpianti"))
        ->topLevelItem(0)
        ->setText(0, QStringLiteral("South"));
    // The box for the refused rename may come only after setText has returned, so this waits for
    // it; the list must then show the old name again.
    QTRY_COMPARE(boxes.size(), 1);
    EXPECT_EQ(Rows(w, "lvImpianti"), QStringList{QStringLiteral("North")});

    ClickRow(w, "lvGruppi", QStringLiteral("G2"));
    ClickButton(w, "DelGruppo");
    // No waiting here: the box of the removal has come and gone before the click returns.
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(Rows(w, "lvGruppi"), (QStringList{"G1|10", "G2|11"}));
    // The refused group stays current and selected, so the window does not move on as if it had
    // been removed.
    EXPECT_EQ(w.CurrentIDGruppo(), p.ids[1]);
    EXPECT_EQ(Selected(w, "lvGruppi"), QStringLiteral("G2"));
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CGruppoMaster")), 2);
}

TEST(FGestioneImpianti, ACopyIsAddedAsTheNextGroupWithItsRowsAndSelected) {
    Archive a;
    LocalPlant p(a, 10, 2);
    FGestioneImpianti w;
    w.show();
    ClickRow(w, "lvGruppi", QStringLiteral("G1"));
    ClickButton(w, "CopyGruppo");
    // The copy gets the next number, 3, and with start 10 the address 12; its name is the source's
    // with a prefix.
    EXPECT_EQ(Rows(w, "lvGruppi"), (QStringList{"G1|10", "G2|11", "Copy of G1|12"}));
    EXPECT_EQ(Selected(w, "lvGruppi"), QStringLiteral("Copy of G1"));
    const qint32 copy = w.CurrentIDGruppo();
    EXPECT_NE(copy, p.ids[0]);
    EXPECT_EQ(w.CurrentGroup().NetworkAdd(), 3);
    // The copy has a row of its own in a parameter table, so more than the group row was copied.
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CResetCmd WHERE IDGruppo = ?"), {copy}), 1);
    // The next free number rises to 4 in all three groups, the two older ones included.
    EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CGruppoMaster WHERE m_NextNetworkAdd = 4")), 3);
    // Removing the highlighted row removes the copy, not the source.
    ClickButton(w, "DelGruppo");
    EXPECT_EQ(Rows(w, "lvGruppi"), (QStringList{"G1|10", "G2|11"}));
}
