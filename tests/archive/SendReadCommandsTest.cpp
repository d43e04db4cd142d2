// The send and read commands of the plant window driven by clicks: the pages
// of the connection wizard by interface, what End saves and Cancel leaves
// alone, and a send and a read run to their end against the simulated line
// and modem.
#include "archive/FCommProgSetup.h"
#include "archive/FGestioneImpianti.h"
#include "comm/CCommConfig.h"
#include "model/ArchiveCatalogue.h"
#include "model/CListRemotePhoneNumber.h"
#include "platform/SettingsStore.h"
#include "platform/TableRecordSet.h"
#include "tests/archive/PlantWindowFixture.h"
#include "tests/archive/TransferFixture.h"
#include "tests/archive/WindowTestTools.h"
#include "tests/support/PageScript.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
using PlantWindowFixture::ClickButton;
using PlantWindowFixture::Rows;
using PlantWindowFixture::Selected;
using WindowTest::Child;
using WindowTest::SaveShot;

// The tests compare these with the whole window title, dots included, to tell which of the three
// commands opened the wizard. The closing text belongs to the last page's label and is the same
// for sending and reading.
const QString SendGroupTitle =
    QStringLiteral("Transfer the configuration parameters of the selected group to a single group...");
const QString SendPlantTitle = QStringLiteral("Transfer the configuration parameters to the plant...");
const QString ReadTitle = QStringLiteral("Acquire existing plant parameters...");
const QString ClosingText = QStringLiteral("End of communication parameters setting !.");

// Gives the tests an archive without plants and a store with known communication settings, so the
// lists can be compared with exactly what a test added. The helpers read the archive and the store
// directly, not through the window; a test can therefore tell what the window shows from what was
// really saved.
class SendReadCommandsTest : public TransferFixture {
protected:
    SendReadCommandsTest() {
        // Only the plants of the test.
        archive.Connection().Execute(QStringLiteral("DELETE FROM CListaImpianti"));
        // What the wizard starts from: COM1 (the simulated line), the plant's network, 9600 baud.
        config->SaveData(QString());
    }

    qint32 NamedPlant(const QString& name, qint16 kind = 0) {
        const qint32 plant = NewPlant(kind);
        // The plant row is made first and named afterwards by the catalogue's own statement, whose
        // parameters go by position: the name, then the plant's id.
        ArchiveCatalogue::Execute(archive.Connection(), ArchiveCatalogue::Rename_Impianto, {name, plant});
        return plant;
    }

    QStringList PlantNames() {
        QStringList names;
        TableRecordSet rs(archive.Connection());
        // Read in the order of the catalogue's list query, since the tests compare the result with
        // the rows of the window's list position by position.
        ArchiveCatalogue::Open(rs, ArchiveCatalogue::ListaImpianti);
        for (; !rs.Eof(); rs.MoveNext())
            names << rs.Field(QStringLiteral("m_NomeImpianto")).toString();
        return names;
    }

    QStringList GroupNames(qint32 plant) {
        QStringList names;
        // Taken from the archive so that a test can catch the window writing one group's name over
        // another's while it changes plants.
        for (const CGruppoMaster& g : PlantGroups(plant))
            names << g.NomeGruppo();
        return names;
    }

    static QByteArray StoreBytes() {
        QFile file(SettingsStore::filePath());
        // Comparing the whole file catches a changed setting under any key, not just those a test
        // knows of. A file that cannot be opened gives an empty array, so a caller has to rule
        // that out before it relies on two results being equal.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static CCommConfig Stored() {
        // Loaded into a new object each time: neither the fixture's config nor the window's
        // settings can stand in for what is in the store.
        CCommConfig stored;
        stored.LoadData(QString());
        return stored;
    }
};

// Steps the page's baud-rate list with the keyboard to the entry shown as text.
void ChooseBaud(QWidget& page, const QString& text) {
    auto* list = Child<QComboBox>(page, "cmbBaudrate");
    ASSERT_TRUE(list->isEnabled());
    // Home gives a fixed starting point whatever speed was stored, so stepping down can reach
    // every entry.
    QTest::keyClick(list, Qt::Key_Home);
    // The number of steps is limited by the list's length: a text that is not in the list ends the
    // loop and fails the check below, where an open loop would hang.
    for (int i = 0; i < list->count() && list->currentText() != text; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentText(), text);
}

// The wizard's pages driven by clicks, one step per page shown; the transfer
// window is left to its run (each one handed once to OnTransfer when it shows),
// and the message boxes to a BoxAnswerer.
class WizardScript : public PageScript {
public:
    WizardScript() {
        LeaveAlone([this](QWidget& window) {
            auto* transfer = qobject_cast<FCommProgSetup*>(&window);
            // The same window can be offered more than once while it is open; it is counted and
            // handed over the first time.
            if (transfer && !m_Transfers.contains(transfer)) {
                // Noted before the action runs, so that an action which lets events through does
                // not get the same window a second time.
                m_Transfers << transfer;
                if (m_OnTransfer)
                    m_OnTransfer(*transfer);
            }
            // True keeps the script's steps away from the window. Without this a transfer window
            // or a message box would use up the step meant for the next wizard page.
            return transfer || qobject_cast<QMessageBox*>(&window);
        });
    }
    // Has to be set before the command's button is clicked, because the transfer window opens and
    // closes within that click.
    void OnTransfer(std::function<void(FCommProgSetup&)> action) { m_OnTransfer = std::move(action); }
    int Transfers() const { return m_Transfers.size(); }

private:
    // The pointers turn null when their window is destroyed, so a later window at the same address
    // is not taken for an old one. The entries stay in the list, which is why its size still
    // counts every transfer.
    QList<QPointer<FCommProgSetup>> m_Transfers;
    std::function<void(FCommProgSetup&)> m_OnTransfer;
};

PageScript::Step Press(const char* button) {
    // The step keeps the pointer and not a copy of the text, so the name must outlive the script;
    // the tests pass string literals.
    return [button](QWidget& w) { PageScript::Click(w, button); };
}
} // namespace

// Walks the wizard forwards and backwards for three starting points and compares the pages shown.
// The interface chosen on the first page decides whether the remote-plant page comes next, even
// when the store says otherwise.
TEST_F(SendReadCommandsTest, TheReadWizardShowsTheRemotePageOnlyForTheModemOnThePage) {
    SimModem modem;
    UseModem(modem);
    CListRemotePhoneNumber remote;
    remote.setTypeRemotePlant(CListRemotePhoneNumber::RemoteGSM);
    // Stored beforehand because no step of this test types a number on the remote-plant page.
    remote.setSMSNumber(0, QStringLiteral("0422111"));
    remote.SaveData(QString());
    const QStringList comm{QStringLiteral("FWCommConfig")};
    // The script has one step per page shown: the first page's own step, the buttons listed, then
    // Cancel. With the modem stored, Next on the first page opens the remote page, the listed Next
    // opens the closing page, and two Backs return over the remote page to the first, where Cancel
    // ends it: five pages. The network cases skip the remote page both ways and show three.
    const struct {
        const char* name;
        qint16 stored;
        bool chooseNetwork;               // the network option clicked on the page
        std::vector<const char*> buttons; // pressed on each page shown after the first
        QStringList shown;
    } cases[] = {
        {"network stored",
         CCommConfig::PlantRS485,
         false,
         {"cmdBack"},
         {"FWCommConfig", "FWFinalSetupMessage", "FWCommConfig"}},
        {"modem stored",
         CCommConfig::RemoteModem,
         false,
         {"cmdNext", "cmdBack", "cmdBack"},
         {"FWCommConfig", "FWListRemotePhoneNumber", "FWFinalSetupMessage", "FWListRemotePhoneNumber",
          "FWCommConfig"}},
        {"modem stored, network chosen on the page",
         CCommConfig::RemoteModem,
         true,
         {"cmdBack"},
         {"FWCommConfig", "FWFinalSetupMessage", "FWCommConfig"}},
    };
    const qint32 plant = NamedPlant(QStringLiteral("Kept"));
    AddGroup(plant, 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config->setInterfaceType(c.stored);
        config->SaveData(QString());
        // The trace grows over all the cases, so its length is kept here and only later lines are
        // looked at below.
        const qsizetype traced = trace.lines().size();
        FGestioneImpianti w;
        w.show();
        WizardScript script;
        script.Then([&c](QWidget& page) {
            EXPECT_EQ(page.windowTitle(), ReadTitle);
            // A read is served on the plant's network or by the modem, never by a PC wired to one group.
            EXPECT_FALSE(Child<QRadioButton>(page, "optInterfaceType0")->isEnabled());
            EXPECT_TRUE(Child<QRadioButton>(page, "optInterfaceType2")->isEnabled());
            // Before anything is clicked, the page has to show the stored interface: option 2 for
            // the modem, option 1 for the network.
            EXPECT_TRUE(Child<QRadioButton>(page, c.stored == CCommConfig::RemoteModem ? "optInterfaceType2"
                                                                                       : "optInterfaceType1")
                            ->isChecked());
            // The third case starts from a stored modem and changes to the network on the page.
            // The click is aimed near the left edge, at the button's mark, as the middle of a wide
            // radio button can lie beyond its text and miss.
            if (c.chooseNetwork)
                QTest::mouseClick(Child<QRadioButton>(page, "optInterfaceType1"), Qt::LeftButton, {},
                                  QPoint(5, 5));
            PageScript::Click(page, "cmdNext");
        });
        for (const char* button : c.buttons)
            script.Then(Press(button));
        script.Then(Press("cmdCancel"));
        // The click comes back when the wizard has closed. Every step must therefore be queued
        // before it, and the results can be checked right after it.
        ClickButton(w, "ReadImpianto");

        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Unexpected(), 0);
        EXPECT_EQ(script.Shown(), c.shown);
        EXPECT_EQ(script.Transfers(), 0);
        const QStringList lines = trace.lines().mid(traced);
        // These lines are expected in all three cases, also where the remote page is passed over.
        // They do not prove that the page was seen; the list from Shown does.
        EXPECT_TRUE(lines.contains(QStringLiteral("AfterShowNextTabs CListRemotePhoneNumber")));
        EXPECT_TRUE(lines.contains(QStringLiteral("AfterShowBackTabs CListRemotePhoneNumber")));
        // Cancelled: the plant list is as it was, nothing was dialled.
        EXPECT_EQ(Rows(w, "lvImpianti"), QStringList{QStringLiteral("Kept")});
        EXPECT_TRUE(modem.commands().empty());
    }
}

// Cancels each command on a different page after changing something on the way. Neither the store,
// the window's settings, the line, the modem nor the plant list may show a trace of it.
TEST_F(SendReadCommandsTest, CancelSavesNothingAndSendsNothing) {
    // The modem and the device on the line are both ready to answer, so a transfer started by
    // mistake would leave requests or commands to be found.
    SimModem modem;
    UseModem(modem);
    config->setInterfaceType(CCommConfig::PlantRS485);
    config->SaveData(QString());
    CListRemotePhoneNumber remote;
    remote.setTypeRemotePlant(CListRemotePhoneNumber::RemoteGSM);
    // Number 0 is filled in advance and the read case types into number 1, so the typed text can
    // be told from the stored one.
    remote.setSMSNumber(0, QStringLiteral("0422111"));
    remote.SaveData(QString());
    Device(1, 'A', 12);
    const qint32 plant = NamedPlant(QStringLiteral("Roof plant"));
    AddGroup(plant, 1, 1);
    const struct {
        const char* name;
        const char* button;
        std::vector<PageScript::Step> steps;
    } cases[] = {
        {"plant send, Cancel on the first page", "SendImpianto", {[](QWidget& page) {
             // Differs from the stored 9600 baud, so a choice that was kept in spite of Cancel
             // would show in the comparisons below.
             ChooseBaud(page, QStringLiteral("19200 b/s"));
             PageScript::Click(page, "cmdCancel");
         }}},
        {"group send, Cancel on the closing page",
         "SendGruppo",
         {[](QWidget& page) {
              // Changes the interface from the stored network to option 0, and Cancel comes one
              // page later, when the first page has already been left.
              QTest::mouseClick(Child<QRadioButton>(page, "optInterfaceType0"), Qt::LeftButton, {},
                                QPoint(5, 5));
              PageScript::Click(page, "cmdNext");
          },
          Press("cmdCancel")}},
        {"read, Cancel on the remote-plant page",
         "ReadImpianto",
         {[](QWidget& page) {
              QTest::mouseClick(Child<QRadioButton>(page, "optInterfaceType2"), Qt::LeftButton, {},
                                QPoint(5, 5));
              PageScript::Click(page, "cmdNext");
          },
          [](QWidget& page) {
              auto* number = Child<QLineEdit>(page, "txtSMSNumber1");
              // Typed into the second number's box, which the check of SMSNumber(1) below expects
              // to be empty again.
              QTest::keyClicks(number, QStringLiteral("0422999"));
              PageScript::Click(page, "cmdCancel");
          }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the window is built, so a write made while it opens would count as a change
        // too.
        const QByteArray before = StoreBytes();
        // Two unreadable files would compare as equal, so the test needs real content to start
        // with.
        ASSERT_FALSE(before.isEmpty());
        FGestioneImpianti w;
        w.show();
        // A copy, not a reference: compared with itself, the window's object would match whatever
        // the wizard did to it.
        const CCommConfig held = w.CommConfigConnect();
        WizardScript script;
        for (const PageScript::Step& step : c.steps)
            script.Then(step);
        ClickButton(w, c.button);

        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Unexpected(), 0);
        EXPECT_EQ(script.Transfers(), 0);
        EXPECT_EQ(StoreBytes(), before);
        EXPECT_EQ(w.CommConfigConnect().InterfaceType(), held.InterfaceType());
        EXPECT_EQ(w.CommConfigConnect().BaudRate(), held.BaudRate());
        EXPECT_EQ(w.ListRemotePhoneNumber().SMSNumber(1), QString());
        EXPECT_EQ(line.requests().size(), 0u);
        EXPECT_TRUE(modem.commands().empty());
        EXPECT_EQ(Rows(w, "lvImpianti"), QStringList{QStringLiteral("Roof plant")});
    }
}

// Runs a plant send from the button to the end and checks three places: the registers of both
// simulated groups, the settings in the store and the settings held by the window.
TEST_F(SendReadCommandsTest, APlantSendFromItsButtonSavesThePageAndProgramsEveryGroup) {
    // The modules listen at 19200 baud only: the run keeps the speed chosen on the page.
    SimGroup& first = line.addGroup(1, 19200);
    SimGroup& second = line.addGroup(2, 19200);
    first.setFirmware('A', 12);
    second.setFirmware('A', 12);
    const qint32 plant = NamedPlant(QStringLiteral("Roof plant"));
    AddGroup(plant, 1, 1, {}, {}, QStringLiteral("East"));
    AddGroup(plant, 2, 1, {}, {}, QStringLiteral("West"));
    // Switched off in the store because the run switches it on in the window's settings. The 0 and
    // the 1 expected at the end show that the page was saved before the run and that the run's
    // change was not written back.
    config->setVerifyModule(0);
    config->SaveData(QString());
    BoxAnswerer boxes;
    FGestioneImpianti w;
    w.show();
    WizardScript script;
    script.Then([](QWidget& page) {
        EXPECT_EQ(page.windowTitle(), SendPlantTitle);
        // A plant send is served on the plant's network only.
        EXPECT_FALSE(Child<QRadioButton>(page, "optInterfaceType0")->isEnabled());
        EXPECT_TRUE(Child<QRadioButton>(page, "optInterfaceType1")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(page, "optInterfaceType2")->isEnabled());
        // The wizard starts at 9600 baud, where neither simulated group listens. The run can
        // succeed only if this choice reaches the line.
        ChooseBaud(page, QStringLiteral("19200 b/s"));
        SaveShot(page, QStringLiteral("SendWizard_FWCommConfig"));
        PageScript::Click(page, "cmdNext");
    });
    script.Then([](QWidget& page) {
        EXPECT_EQ(page.windowTitle(), SendPlantTitle);
        EXPECT_EQ(Child<QLabel>(page, "lblTitle")->text(), ClosingText);
        SaveShot(page, QStringLiteral("SendWizard_FWFinalSetupMessage"));
        PageScript::Click(page, "cmdEnd");
    });
    ClickButton(w, "SendImpianto");

    EXPECT_TRUE(script.Done());
    // One transfer window serves the whole plant, not one for each group.
    EXPECT_EQ(script.Transfers(), 1);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join('/').toStdString();
    // This register reads 1 in a group that was programmed; the group send test finds 0 in the
    // group it leaves alone.
    EXPECT_EQ(first.reg(0x3052), 1);
    EXPECT_EQ(second.reg(0x3052), 1);
    // One end of programming for each of the two groups.
    EXPECT_EQ(EndsOfProgramming(line), 2);
    // The store holds the page's choices, saved before the run.
    EXPECT_EQ(Stored().BaudRate(), CCommConfig::Baud19200);
    EXPECT_EQ(Stored().VerifyModule(), 0);
    // The run worked on the window's own settings: the module check it forces stays there.
    EXPECT_EQ(w.CommConfigConnect().BaudRate(), CCommConfig::Baud19200);
    EXPECT_EQ(w.CommConfigConnect().VerifyModule(), 1);
    // Nothing of the window is refreshed by a send.
    EXPECT_EQ(Rows(w, "lvImpianti"), QStringList{QStringLiteral("Roof plant")});
    // The second column is the bus address for a plant on the network; the read test finds the
    // telephone number there for plants behind a modem.
    EXPECT_EQ(Rows(w, "lvGruppi"), (QStringList{QStringLiteral("East|1"), QStringLiteral("West|2")}));
}

// Both groups are on the line and belong to the same plant, so a command that sent the whole plant
// or the wrong group would change the first device.
TEST_F(SendReadCommandsTest, AGroupSendFromItsButtonProgramsTheCurrentGroupOnly) {
    SimGroup& first = Device(1, 'A', 12);
    SimGroup& second = Device(2, 'A', 12);
    const qint32 plant = NamedPlant(QStringLiteral("Roof plant"));
    AddGroup(plant, 1, 1, {}, {}, QStringLiteral("East"));
    AddGroup(plant, 2, 1, {}, {}, QStringLiteral("West"));
    BoxAnswerer boxes;
    FGestioneImpianti w;
    w.show();
    // The second group is chosen on purpose: a send that took the first row and ignored the
    // selection would fail the register checks.
    PlantWindowFixture::ClickRow(w, "lvGruppi", QStringLiteral("West"));
    WizardScript script;
    script.Then([](QWidget& page) {
        EXPECT_EQ(page.windowTitle(), SendGroupTitle);
        // A single group can also be reached by a PC wired straight to it, so option 0 is open
        // here while the plant send has it disabled.
        EXPECT_TRUE(Child<QRadioButton>(page, "optInterfaceType0")->isEnabled());
        EXPECT_FALSE(Child<QRadioButton>(page, "optInterfaceType2")->isEnabled());
        SaveShot(page, QStringLiteral("SendGroupWizard_FWCommConfig"));
        PageScript::Click(page, "cmdNext");
    });
    script.Then(Press("cmdEnd"));
    ClickButton(w, "SendGruppo");

    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Transfers(), 1);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join('/').toStdString();
    // The untouched group is checked first: 0 means no programming, against 1 for the chosen
    // group.
    EXPECT_EQ(first.reg(0x3052), 0);
    EXPECT_EQ(second.reg(0x3052), 1);
    // The plant's name from the list went into the group's names block.
    const CGruppoMaster names = DeviceNames(second);
    EXPECT_EQ(names.NomeImpianto(), QStringLiteral("Roof plant"));
    EXPECT_EQ(names.NomeGruppo(), QStringLiteral("West"));
}

// Reads a plant in three ways, one after the other in the same archive. After each read the window
// must list the new plant last, select it with its first group and show its kind, and the store
// must hold the choices made on the pages.
TEST_F(SendReadCommandsTest, AReadFromItsButtonListsTheNewPlantAndMakesItCurrent) {
    SimModem modem;
    UseModem(modem);
    for (int address : {1, 2})
        Device(address, 'A', 12).setNames("Hill plant", "N" + std::to_string(address));
    // The group behind the modem has names of its own, so the plant that arrives tells whether the
    // read went over the line or the modem.
    modem.addGroup(1).setFirmware('A', 12);
    modem.group(1)->setNames("Sea plant", "Tower");
    // The first case clicks no interface and depends on this stored one. Later cases start from
    // what the case before them saved.
    config->setInterfaceType(CCommConfig::PlantRS485);
    config->SaveData(QString());
    const qint32 kept = NamedPlant(QStringLiteral("Kept"));
    AddGroup(kept, 1, 1, {}, {}, QStringLiteral("Old"));
    const struct {
        const char* name;
        bool modem;
        qint32 remoteType; // the entry chosen on the remote-plant page
        QString plant;
        QStringList groups;
        qint16 kind;
    } cases[] = {
        {"the plant's network", false, 0, "Hill plant", {"N1|1", "N2|2"}, 0},
        {"one modem per group", true, CListRemotePhoneNumber::RemoteGSM, "Sea plant", {"Tower|0422111"}, 1},
        {"a network behind one modem", true, CListRemotePhoneNumber::RemoteRS485, "Sea plant",
         {"Tower|0422555"}, 2},
    };
    // Grows by one name per case and ends as Kept, Hill plant, Sea plant, Sea plant: a second
    // plant with a known name is added beside the first and does not replace it.
    QStringList plants{QStringLiteral("Kept")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxAnswerer boxes;
        FGestioneImpianti w;
        w.show();
        WizardScript script;
        script.Then([&c](QWidget& page) {
            EXPECT_EQ(page.windowTitle(), ReadTitle);
            if (c.modem)
                QTest::mouseClick(Child<QRadioButton>(page, "optInterfaceType2"), Qt::LeftButton, {},
                                  QPoint(5, 5));
            SaveShot(page, QStringLiteral("ReadWizard_FWCommConfig"));
            PageScript::Click(page, "cmdNext");
        });
        if (c.modem)
            script.Then([&c](QWidget& page) {
                EXPECT_EQ(page.windowTitle(), ReadTitle);
                // The list's entries in order: the RS485 network, then GSM.
                auto* type = Child<QComboBox>(page, "cmbTypeRemotePlant");
                // The keys below are meant for the list, so it takes the focus from whichever
                // field the page started on.
                type->setFocus();
                // The list may open on the entry saved by the previous case; Home makes the count
                // of Down keys start from the first entry.
                QTest::keyClick(type, Qt::Key_Home);
                // The entry's value is also its place in the list: RS485 needs no key, GSM needs
                // one.
                for (qint32 i = 0; i < c.remoteType; ++i)
                    QTest::keyClick(type, Qt::Key_Down);
                if (c.remoteType == CListRemotePhoneNumber::RemoteGSM) {
                    // Typing adds to what a box already holds. The two modem cases fill different
                    // boxes, so the number of one does not run into the other's.
                    QTest::keyClicks(Child<QLineEdit>(page, "txtSMSNumber0"), QStringLiteral("0422111"));
                    SaveShot(page, QStringLiteral("ReadWizard_FWListRemotePhoneNumber"));
                } else {
                    QTest::keyClicks(Child<QLineEdit>(page, "txtPhoneNumberRS485"), QStringLiteral("0422555"));
                    SaveShot(page, QStringLiteral("ReadWizard_FWListRemotePhoneNumber_RS485"));
                }
                PageScript::Click(page, "cmdNext");
            });
        script.Then([](QWidget& page) {
            EXPECT_EQ(Child<QLabel>(page, "lblTitle")->text(), ClosingText);
            SaveShot(page, QStringLiteral("ReadWizard_FWFinalSetupMessage"));
            PageScript::Click(page, "cmdEnd");
        });
        ClickButton(w, "ReadImpianto");

        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Transfers(), 1);
        EXPECT_EQ(script.Unexpected(), 0);
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join('/').toStdString();
        plants << c.plant;
        EXPECT_EQ(Rows(w, "lvImpianti"), plants);
        // Listing the new plant renamed nothing in the archive.
        EXPECT_EQ(PlantNames(), plants);
        EXPECT_EQ(GroupNames(kept), QStringList{QStringLiteral("Old")});
        EXPECT_EQ(Selected(w, "lvImpianti"), c.plant);
        EXPECT_EQ(Rows(w, "lvGruppi"), c.groups);
        // The list row "N1|1" is cut at the bar, which leaves "N1", the first column that Selected
        // returns.
        EXPECT_EQ(Selected(w, "lvGruppi"), c.groups.first().section(u'|', 0, 0));
        // Two plants end up with the same name, so the checks from here on go by id and not by
        // text.
        const qint32 id = w.CurrentIDImpianto();
        EXPECT_NE(id, kept);
        // The icon number is the plant's kind plus one: 1 for the local network, 2 for GSM, 3 for
        // the remote network.
        EXPECT_EQ(w.PlantIcon(id), c.kind + 1);
        EXPECT_EQ(
            archive
                .Value(QStringLiteral("SELECT m_TipoImpianto FROM CListaImpianti WHERE IDImpianto = ?"), {id})
                .toInt(),
            c.kind);
        // Each group of the plant carries the next address after the last one in use: 3 for the
        // plant with addresses 1 and 2, 2 for the plants with a single group.
        for (const CGruppoMaster& g : PlantGroups(id))
            EXPECT_EQ(g.NextNetworkAdd(), c.groups.size() + 1);
        EXPECT_EQ(w.CurrentGroup().NomeGruppo(), c.groups.first().section(u'|', 0, 0));
        // The page's choices are the next command's defaults.
        EXPECT_EQ(Stored().InterfaceType(), c.modem ? CCommConfig::RemoteModem : CCommConfig::PlantRS485);
        if (c.modem) {
            // Loaded fresh from the store, as the window's own list would not show whether the
            // page's entries were saved.
            CListRemotePhoneNumber stored;
            stored.LoadData(QString());
            EXPECT_EQ(stored.TypeRemotePlant(), c.remoteType);
            if (c.remoteType == CListRemotePhoneNumber::RemoteGSM)
                EXPECT_EQ(stored.SMSNumber(0), QStringLiteral("0422111"));
            else
                EXPECT_EQ(stored.PhoneNumberRS485(), QStringLiteral("0422555"));
        }
    }
}

// Stops a read after the first of three groups has arrived. The part already read must not stay in
// the archive, and the window must still stand on the plant that was current before.
TEST_F(SendReadCommandsTest, ACancelledReadLeavesThePlantListAndTheCurrentPlant) {
    for (int address : {1, 2, 3})
        Device(address, 'A', 12).setNames("Hill plant", "N" + std::to_string(address));
    const qint32 first = NamedPlant(QStringLiteral("First"));
    AddGroup(first, 1, 1, {}, {}, QStringLiteral("F1"));
    const qint32 second = NamedPlant(QStringLiteral("Second"));
    AddGroup(second, 1, 1, {}, {}, QStringLiteral("S1"));
    BoxAnswerer boxes;
    FGestioneImpianti w;
    w.show();
    // The second plant is made current because a window that fell back to the first row after the
    // cancel would otherwise go unnoticed.
    PlantWindowFixture::ClickRow(w, "lvImpianti", QStringLiteral("Second"));
    ASSERT_EQ(w.CurrentIDImpianto(), second);
    // Showing another plant's groups renamed none of the former ones.
    EXPECT_EQ(GroupNames(first), QStringList{QStringLiteral("F1")});
    const qint64 plants = archive.Value(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti")).toLongLong();
    WizardScript script;
    script.Then(Press("cmdNext"));
    script.Then(Press("cmdEnd"));
    // The action gets the transfer window as it shows, in time to follow the run's messages.
    script.OnTransfer([](FCommProgSetup& transfer) {
        // Cancel once the second group's read is under way.
        QObject::connect(&transfer.Run(), &ConfigTransfer::subjectChanged, &transfer,
                         [&transfer](const QString& text) {
                             // The text contains the name N2, so it comes when the run has already
                             // learned who the second group is. The click is made from inside the
                             // run's own signal, which makes the moment of cancelling the same
                             // every time and independent of timing.
                             if (text == QStringLiteral("Group N2 with bus address 2."))
                                 QTest::mouseClick(Child<QPushButton>(transfer, "cmdCancel"), Qt::LeftButton);
                         });
    });
    ClickButton(w, "ReadImpianto");

    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Transfers(), 1);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join('/').toStdString();
    EXPECT_EQ(archive.Value(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti")).toLongLong(), plants);
    // The two groups are F1 and S1 from the start of the test; the row of N1, read before the
    // cancel, would make three.
    EXPECT_EQ(archive.Value(QStringLiteral("SELECT COUNT(*) FROM CGruppoMaster")).toLongLong(), 2);
    EXPECT_EQ(Rows(w, "lvImpianti"), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(w.CurrentIDImpianto(), second);
    EXPECT_EQ(Selected(w, "lvImpianti"), QStringLiteral("Second"));
    EXPECT_EQ(Rows(w, "lvGruppi"), QStringList{QStringLiteral("S1|1")});
    // The trace must record the cancel, which shows that the read ended that way and not by an
    // error.
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Annullata lettura nuovo impianto")));
    EXPECT_EQ(PlantNames(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    // The run stopped at the second group: the third was never asked.
    for (const Request& r : Requests())
        EXPECT_LT(r.address, 3) << r;
    EXPECT_EQ(GroupNames(first), QStringList{QStringLiteral("F1")});
}

// A new user's settings store holds the modem and nothing else: no dialling
// location was ever set up, and the read still dials the number as typed.
TEST_F(SendReadCommandsTest, AReadByModemOnAFreshInstallDialsWithoutALocationSetUp) {
    // The fixture's constructor has already saved settings, so there is a file to remove; a
    // failure here would mean the test is not starting from an empty store.
    ASSERT_TRUE(QFile::remove(SettingsStore::filePath()));
    SimModem modem;
    modem.setGuardTime(10);
    // The modem is the one entry written back: the name is what the page lists, the value is the
    // path of the simulated device.
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Field modem"),
                                           QString::fromStdString(modem.path())));
    modem.addGroup(1).setFirmware('A', 12);
    modem.group(1)->setNames("Sea plant", "Tower");
    BoxAnswerer boxes;
    FGestioneImpianti w;
    w.show();
    // Filled by the first page's step and checked after the run, when the page itself is gone.
    QStringList locations;
    WizardScript script;
    script.Then([&locations](QWidget& page) {
        QTest::mouseClick(Child<QRadioButton>(page, "optInterfaceType2"), Qt::LeftButton, {}, QPoint(5, 5));
        auto* list = Child<QComboBox>(page, "cmbLocationList");
        for (int i = 0; i < list->count(); ++i)
            locations << list->itemText(i);
        // The default location has to be selected already, because the script goes on without
        // choosing one.
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(Child<QComboBox>(page, "cmbDeviceList")->currentText(), QStringLiteral("Field modem"));
        SaveShot(page, QStringLiteral("ReadWizard_FreshInstall_FWCommConfig"));
        PageScript::Click(page, "cmdNext");
    });
    script.Then([](QWidget& page) {
        auto* type = Child<QComboBox>(page, "cmbTypeRemotePlant");
        type->setFocus();
        // Home and one Down select the second entry, GSM, which is the kind that takes the number
        // typed into the first SMS box.
        QTest::keyClick(type, Qt::Key_Home);
        QTest::keyClick(type, Qt::Key_Down);
        QTest::keyClicks(Child<QLineEdit>(page, "txtSMSNumber0"), QStringLiteral("0422111"));
        PageScript::Click(page, "cmdNext");
    });
    script.Then(Press("cmdEnd"));
    ClickButton(w, "ReadImpianto");

    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(script.Transfers(), 1);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join('/').toStdString();
    EXPECT_EQ(locations, QStringList{QStringLiteral("My Location")});
    // The default location has no prefix: the number as typed.
    EXPECT_EQ(modem.dialledNumber(), "0422111");
    // The read has to hang up when it is done and not leave the line open.
    EXPECT_FALSE(modem.connected());
    EXPECT_EQ(Selected(w, "lvImpianti"), QStringLiteral("Sea plant"));
    EXPECT_EQ(Rows(w, "lvGruppi"), QStringList{QStringLiteral("Tower|0422111")});
    // The page's choice is the next command's default; the default location itself stays unstored.
    EXPECT_EQ(Stored().CurrentLocation(), QStringLiteral("My Location"));
    // An absent entry is nullopt, which differs from an entry stored with an empty value; the
    // default location must not be stored in either form.
    EXPECT_EQ(SettingsStore::Setting(QStringLiteral("DialingLocations"), QStringLiteral("My Location")),
              std::nullopt);
}
