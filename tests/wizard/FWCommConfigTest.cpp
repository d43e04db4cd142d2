// The communication settings page in a wizard, driven by clicks: enables by
// operation, what End stores, the port list, and the settings it gives
// finding a simulated group.
#include "wizard/FWCommConfig.h"
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "platform/DialLinkObj.h"
#include "platform/DialingPropertiesBox.h"
#include "platform/SettingsStore.h"
#include "tests/sim/SimLine.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/DesktopHandlers.h"
#include "ui/DialingLocationDialog.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/ProgramFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using PageTest::Child;

// The page and the closing page, as every caller runs them.
struct CommWizard {
    // The page is added with the settings object and the closing page with none, so config is
    // where a test puts its starting values before Run and reads the result afterwards. The wizard
    // gets the addresses of members, so a copied CommWizard would hold pointers into the one it
    // was copied from.
    explicit CommWizard(qint32 action) {
        InitProgramFont();
        page.setAction(action);
        wizard.Add(&page, &config);
        wizard.Add(&closing, nullptr);
    }
    // A step that leaves the page with cmdNext keeps end at true, because the closing page still
    // has to be ended. A step that clicks cmdCancel passes false, as the closing page is never
    // reached.
    qint32 Run(PageScript::Step onPage, bool end = true) {
        return PageTest::RunPage(wizard, std::move(onPage), end);
    }
    CCommConfig config;
    FWCommConfig page;
    FWFinalSetupMessage closing;
    // Declared last, so destroyed first: the wizard is gone before the pages and the settings it
    // was given pointers to.
    CWizardTabs wizard;
};

// What the page shows after its Activate, for one operation.
struct Enables {
    bool direct, local, modem;
    // Index of the ticked interface option, 0 direct, 1 local, 2 modem, or -1 when none is ticked.
    int selected;
    bool baud, address, automatic, modemFrame, password, verifyShown;
};

// Must run while the page is up, since it looks the controls up by object name. isEnabled is also
// false when an enclosing widget is disabled, so one control can answer for the group it sits in.
Enables Read(QWidget& w) {
    Enables e{};
    e.direct = Child<QRadioButton>(w, "optInterfaceType0")->isEnabled();
    e.local = Child<QRadioButton>(w, "optInterfaceType1")->isEnabled();
    e.modem = Child<QRadioButton>(w, "optInterfaceType2")->isEnabled();
    e.selected = -1;
    // The loop doesn't stop at the first ticked option, so with two ticked the higher index would
    // be reported. The temporary byte array behind constData lives to the end of the full
    // expression, which covers the lookup.
    for (int i = 0; i < 3; ++i)
        if (Child<QRadioButton>(w, QStringLiteral("optInterfaceType%1").arg(i).toLatin1().constData())
                ->isChecked())
            e.selected = i;
    e.baud = Child<QComboBox>(w, "cmbBaudrate")->isEnabled();
    e.address = Child<QRadioButton>(w, "optManual")->isEnabled();
    e.automatic = Child<QRadioButton>(w, "optAutomatic")->isEnabled();
    e.modemFrame = Child<QComboBox>(w, "cmbDeviceList")->isEnabled();
    e.password = Child<QLineEdit>(w, "txtPassword")->isEnabled();
    // isVisibleTo asks whether the option would show if the page did, so a hidden option is told
    // apart from a page that isn't on screen itself.
    e.verifyShown = Child<QRadioButton>(w, "optVerifyModule2")->isVisibleTo(&w);
    return e;
}

TEST(FWCommConfigTest, EnablesByOperation) {
    TestTrace trace;
    // The stored interface is only a starting point: where the operation doesn't offer it, another
    // option must be ticked. Action 5 with 0 stored has direct disabled and ends on 1, and action
    // 12 with 0 stored ends on 2. The two rows for action 2 differ only in the installed modem,
    // which alone turns the modem option from disabled to enabled.
    const struct {
        qint32 action;
        qint16 stored;
        bool rs485Plants;
        bool modemInstalled;
        Enables expected;
    } cases[] = {
        // action, stored interface, RS485 plants, a modem: direct local modem selected baud address auto
        // modem pwd verify
        {4, 0, true, false, {true, true, true, 0, true, true, true, false, true, true}},
        {2, 1, true, false, {false, true, false, 1, true, true, false, false, true, true}},
        {2, 1, true, true, {false, true, true, 1, true, true, false, false, true, true}},
        {5, 0, true, true, {false, true, false, 1, true, false, false, false, true, true}},
        {6, 1, true, true, {true, true, false, 1, false, false, false, false, true, true}},
        {7, 1, false, true, {true, false, true, 0, true, true, true, false, true, false}},
        {8, 1, true, false, {false, true, false, 1, false, false, false, false, true, false}},
        {9, 1, true, true, {true, true, true, 1, true, false, false, false, true, false}},
        {12, 0, true, false, {false, false, true, 2, false, false, false, true, true, true}},
        {13, 0, true, true, {false, false, true, 2, false, false, false, true, true, true}},
        {14, 2, true, true, {false, true, true, 2, false, false, false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("Action %1, interface %2, modem %3")
                         .arg(c.action)
                         .arg(c.stored)
                         .arg(c.modemInstalled)
                         .toStdString());
        // The rows share one settings store. Without this, the modem saved for one row would still
        // be there for a later row that expects none, such as action 8 after action 7.
        SettingsStore::DeleteSetting(QStringLiteral("Modems"));
        if (c.modemInstalled) {
            ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Bench modem"),
                                                   QStringLiteral("/dev/ttyS9")));
        }
        CommWizard run(c.action);
        run.page.setbImpiantiRS485(c.rs485Plants);
        run.config.setInterfaceType(c.stored);
        // 0 is automatic addressing, so the address column is about the manual option being
        // selectable, not about the address box.
        run.config.setSelNetworkAdd(0);
        // Filled inside the step and compared after the run, when the page has already been left.
        // Zeroed first, so a step that never ran gives defined values rather than random ones.
        Enables got{};
        run.Run(
            [&](QWidget& w) {
                got = Read(w);
                PageTest::SaveShot(w, QStringLiteral("FWCommConfig_Action%1%2")
                                          .arg(c.action)
                                          .arg(c.modemInstalled ? QStringLiteral("_modem") : QString()));
                PageScript::Click(w, "cmdCancel");
            },
            false);
        const Enables& e = c.expected;
        EXPECT_EQ(got.direct, e.direct);
        EXPECT_EQ(got.local, e.local);
        EXPECT_EQ(got.modem, e.modem);
        EXPECT_EQ(got.selected, e.selected);
        EXPECT_EQ(got.baud, e.baud);
        EXPECT_EQ(got.address, e.address);
        EXPECT_EQ(got.automatic, e.automatic);
        EXPECT_EQ(got.modemFrame, e.modemFrame);
        EXPECT_EQ(got.password, e.password);
        EXPECT_EQ(got.verifyShown, e.verifyShown);
    }
}

TEST(FWCommConfigTest, EndStoresTheControlsAndThePasswordIsTypedAnew) {
    TestTrace trace;
    // Action 6 starts here with the direct interface, where speed and address can be set. The step
    // then moves to the local network, which disables them, so the test also shows what End stores
    // from disabled controls.
    CommWizard run(6);
    run.config.setInterfaceType(CCommConfig::DirectRS485);
    run.config.setPassword(1234);
    run.config.setBaudRate(CCommConfig::Baud38400);
    run.config.setSelNetworkAdd(1);
    run.config.setNetworkAdd(17);
    run.config.setMaxTimeConnection(25);
    // No modem is in the store, so this name can't be matched and the list shows its placeholder
    // instead.
    run.config.setCurrentDevice(QStringLiteral("none such"));
    const qint32 result = run.Run([](QWidget& w) {
        EXPECT_EQ(Child<QLineEdit>(w, "txtPassword")->text(), QStringLiteral("0"));
        EXPECT_EQ(Child<QComboBox>(w, "cmbBaudrate")->currentText(), QStringLiteral("38400 b/s"));
        EXPECT_EQ(Child<QComboBox>(w, "cmbDeviceList")->currentText(), QStringLiteral("No Device"));
        // The address box follows the manual option.
        auto* address = Child<QLineEdit>(w, "txtNetworkAdd");
        // Manual addressing was stored as 1, so the box starts enabled and the click on the
        // automatic option has something to change.
        EXPECT_TRUE(address->isEnabled());
        // This click has to come before the change of interface: the local network disables the
        // option, and a disabled control ignores the mouse.
        QTest::mouseClick(Child<QRadioButton>(w, "optAutomatic"), Qt::LeftButton);
        EXPECT_FALSE(address->isEnabled());
        QTest::mouseClick(Child<QRadioButton>(w, "optInterfaceType1"), Qt::LeftButton);
        // Local network under action 6: no baud rate, no address selection, no module check.
        EXPECT_FALSE(Child<QComboBox>(w, "cmbBaudrate")->isEnabled());
        EXPECT_FALSE(Child<QRadioButton>(w, "optAutomatic")->isEnabled());
        EXPECT_FALSE(Child<QRadioButton>(w, "optVerifyModule2")->isEnabled());
        PageScript::Click(w, "cmdNext");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run.config.InterfaceType(), CCommConfig::PlantRS485);
    // The 1234 set above is neither shown nor kept. The box opened with 0 and nobody typed in it,
    // so 0 is what gets stored.
    EXPECT_EQ(run.config.Password(), 0);
    // The speed list was disabled when the page was left, yet its value is still stored. The same
    // holds for the address mode, stored as the 0 clicked earlier, and for address 17, whose box
    // was disabled as well.
    EXPECT_EQ(run.config.BaudRate(), CCommConfig::Baud38400);
    EXPECT_EQ(run.config.SelNetworkAdd(), 0);
    EXPECT_EQ(run.config.NetworkAdd(), 17);
    EXPECT_EQ(run.config.MaxTimeConnection(), 25);
    // The placeholder is stored as it stands; a store without locations offers the default one.
    EXPECT_EQ(run.config.CurrentDevice(), QStringLiteral("No Device"));
    EXPECT_EQ(run.config.CurrentLocation(), QStringLiteral("My Location"));
}

// A stored code that no option or entry of the page carries (a damaged
// store) is shown as the first offered one, ticked, and stored back as shown.
TEST(FWCommConfigTest, StoredCodesWithoutAnOptionOrEntryAreShownAndStoredAsTheFirst) {
    // Getter and setter are held as member pointers, so one loop body serves four different
    // settings. The codes lie outside what the page offers: 2 and -1 are on either side of the two
    // verify options, and port 12 is past a list that ends at index 9.
    const struct {
        const char* key;
        qint16 stored;
        qint16 (CCommConfig::*read)() const;
        void (CCommConfig::*write)(qint16);
        const char* frame; // the option group, or nullptr for a list
        qint16 expected;
    } cases[] = {
        {"m_SelNetworkAdd", 2, &CCommConfig::SelNetworkAdd, &CCommConfig::setSelNetworkAdd,
         "frmSelNetworkAdd", 0},
        {"m_VerifyModule", 2, &CCommConfig::VerifyModule, &CCommConfig::setVerifyModule, "frmVerifyModule",
         0},
        {"m_VerifyModule", -1, &CCommConfig::VerifyModule, &CCommConfig::setVerifyModule, "frmVerifyModule",
         0},
        {"m_ComPort", 12, &CCommConfig::ComPort, &CCommConfig::setComPort, nullptr, 0},
        {"m_BaudRate", 1, &CCommConfig::BaudRate, &CCommConfig::setBaudRate, nullptr, CCommConfig::Baud9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(QLatin1String(c.key)).arg(c.stored).toStdString());
        // One trace per row. m_VerifyModule has two rows, and with a shared trace the line from
        // the first would satisfy the check of the second.
        TestTrace trace;
        CommWizard run(4);
        // With action 4 the direct interface leaves speed and addressing enabled, so the fallback
        // is seen on controls the user could really operate.
        run.config.setInterfaceType(CCommConfig::DirectRS485);
        (run.config.*c.write)(c.stored);
        // Stays -1 for the lists, which have no options to count. For a group the count starts
        // again at 0 and must reach exactly 1, which rules out both an empty group and two ticked
        // options.
        int ticked = -1;
        const qint32 result = run.Run([&](QWidget& w) {
            if (c.frame) {
                ticked = 0;
                for (QRadioButton* option : Child<QGroupBox>(w, c.frame)->findChildren<QRadioButton*>())
                    ticked += option->isChecked() ? 1 : 0;
            }
            PageTest::SaveShot(
                w, QStringLiteral("FWCommConfig_Stored_%1_%2").arg(QLatin1String(c.key)).arg(c.stored));
            PageScript::Click(w, "cmdNext");
        });
        EXPECT_EQ(result, 0);
        if (c.frame) {
            EXPECT_EQ(ticked, 1);
        }
        // The outer parentheses are required, because a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ((run.config.*c.read)(), c.expected);
        // Replacing a stored code must not be silent: the trace has to name the setting concerned.
        EXPECT_TRUE(trace.lines().join('\n').contains(QLatin1String(c.key)));
    }
}

TEST(FWCommConfigTest, PortListNamesEachDeviceAndMarksMissingOnes) {
    TestTrace trace;
    SimLine line;
    // Keys in the Ports section use capitals and count from 1, while the list shows Com3 and holds
    // it at index 2.
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM3"),
                                           QString::fromStdString(line.path())));
    // Nothing creates this path, so the port is configured but its device doesn't exist.
    const QString absent = TestFolders::configFolder() + QStringLiteral("/ttyABSENT");
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM4"), absent));
    CommWizard run(4);
    QStringList entries;
    run.Run(
        [&](QWidget& w) {
            auto* ports = Child<QComboBox>(w, "cmbComPort");
            for (int i = 0; i < ports->count(); ++i)
                entries << ports->itemText(i);
            // Com2 is the settings object's default.
            EXPECT_EQ(ports->currentIndex(), 1);
            PageScript::Click(w, "cmdCancel");
        },
        false);
    // An assertion, not an expectation: the lines below index up to 9 and would read past a
    // shorter list.
    ASSERT_EQ(entries.size(), 10);
    // mid(5) drops the five characters of "/dev/", so /dev/pts/3 would be listed as Com3 (pts/3).
    // The absent path of Com4 lies elsewhere and is shown whole.
    EXPECT_EQ(entries[2], QStringLiteral("Com3 (%1)").arg(QString::fromStdString(line.path()).mid(5)));
    EXPECT_EQ(entries[3], QStringLiteral("Com4 (%1 missing)").arg(absent));
    // Port 10 has no entry in the store and falls back to a device numbered one lower, ttyUSB9.
    EXPECT_EQ(entries[9], QStringLiteral("Com10 (ttyUSB9 missing)"));
}

TEST(FWCommConfigTest, SettingsChosenOnThePageFindASimulatedGroup) {
    TestTrace trace;
    SimLine line;
    // The group answers at address 5 and 19200. The page is started with 9600 and manual
    // addressing, so neither value can come from the settings and both have to be detected.
    line.addGroup(5, 19200);
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM3"),
                                           QString::fromStdString(line.path())));
    CommWizard run(6);
    run.config.setBaudRate(CCommConfig::Baud9600);
    run.config.setSelNetworkAdd(1);
    const qint32 result = run.Run([](QWidget& w) {
        auto* ports = Child<QComboBox>(w, "cmbComPort");
        ports->setFocus();
        QTest::keyClick(ports, Qt::Key_Down); // Com2 -> Com3
        auto* bauds = Child<QComboBox>(w, "cmbBaudrate");
        bauds->setFocus();
        QTest::keyClick(bauds, Qt::Key_End); // automatic detection
        QTest::mouseClick(Child<QRadioButton>(w, "optAutomatic"), Qt::LeftButton);
        PageScript::Click(w, "cmdNext");
    });
    ASSERT_EQ(result, 0);
    // Assertions, because the connection below proves nothing about the page unless it runs with
    // the choices made there.
    ASSERT_EQ(run.config.ComPort(), 2);
    ASSERT_EQ(run.config.BaudRate(), CCommConfig::BaudDetect);
    ASSERT_EQ(run.config.SelNetworkAdd(), 0);

    // A connection with these settings detects speed and address.
    DialLinkObj control;
    // Declared after control, so it is destroyed first and never outlives the link object it was
    // given.
    CModBusConnect client;
    client.Rs232()->Create(nullptr, &control, nullptr);
    // The connection works on its own settings object and writes what it detects into it: the
    // speed changes from BaudDetect to Baud19200 and the address becomes 5.
    auto config = std::make_shared<CCommConfig>();
    config->SetData(run.config);
    client.setCommConfig(config);
    client.setPresenceTimeOut(40);
    ASSERT_EQ(client.OpenConnection(), IConnect::OpenOk);
    EXPECT_EQ(config->BaudRate(), CCommConfig::Baud19200);
    EXPECT_EQ(config->NetworkAdd(), 5);
    EXPECT_TRUE(client.TestCommunication(5));
    client.CloseConnection();

    // A port whose device is missing is refused with the link's reason.
    const QString absent = TestFolders::configFolder() + QStringLiteral("/ttyABSENT");
    // Same client and same settings, only the device behind COM3 changes. The refusal therefore
    // also shows that the port's device is looked up again at each opening.
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM3"), absent));
    EXPECT_NE(client.OpenConnection(), IConnect::OpenOk);
    EXPECT_TRUE(control.LastError().contains(absent)) << control.LastError().toStdString();
}

} // namespace

namespace {

TEST(FWCommConfigTest, TheStoredLocationAndModemAreSelectedAgainAfterTheDialingProperties) {
    TestTrace trace;
    for (const char* name : {"Home", "Office"})
        ASSERT_TRUE(DialLinkObj::SaveDialingLocation({QString::fromLatin1(name), "39", "02", ""}));
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("First modem"),
                                           QStringLiteral("/dev/ttyS8")));
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Second modem"),
                                           QStringLiteral("/dev/ttyS9")));
    // Action 12 allows only the modem, so the interface is not set here and must still be stored
    // as RemoteModem at the end.
    CommWizard run(12);
    // Both stored names are second in their lists, so a page that merely picked the first entry
    // would fail.
    run.config.setCurrentLocation(QStringLiteral("Office"));
    run.config.setCurrentDevice(QStringLiteral("Second modem"));
    const qint32 result = run.Run([](QWidget& w) {
        auto* locations = Child<QComboBox>(w, "cmbLocationList");
        EXPECT_EQ(locations->count(), 2);
        EXPECT_EQ(locations->currentText(), QStringLiteral("Office"));
        EXPECT_EQ(Child<QComboBox>(w, "cmbDeviceList")->currentText(), QStringLiteral("Second modem"));
        locations->setFocus();
        QTest::keyClick(locations, Qt::Key_Home);
        EXPECT_EQ(locations->currentText(), QStringLiteral("Home"));
        // The dialog (none installed here) is followed by the list built anew.
        QTest::mouseClick(Child<QPushButton>(w, "cmdDialProperty"), Qt::LeftButton);
        // Home was chosen on the page but not stored, so the rebuilt list goes back to Office, the
        // name the settings still hold.
        EXPECT_EQ(locations->currentText(), QStringLiteral("Office"));
        PageScript::Click(w, "cmdNext");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run.config.CurrentLocation(), QStringLiteral("Office"));
    EXPECT_EQ(run.config.CurrentDevice(), QStringLiteral("Second modem"));
    EXPECT_EQ(run.config.InterfaceType(), CCommConfig::RemoteModem);
}

// The entries of a named list, in order.
QStringList Entries(QWidget& w, const char* list) {
    QStringList entries;
    auto* box = Child<QComboBox>(w, list);
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// The location list on a store without locations: the default location, and
// the placeholder only where the store cannot be read.
TEST(FWCommConfigTest, AStoreWithoutLocationsOffersTheDefaultOneAndAnUnreadableStoreNone) {
    TestTrace trace;
    const struct {
        const char* name;
        bool readable;
        QString offered;
    } cases[] = {
        {"a fresh store", true, QStringLiteral("My Location")},
        {"a store that cannot be read", false, QStringLiteral("No Location")},
    };
    // The readable row has to come first: the second one leaves a directory in place of the
    // settings file, and nothing here turns it back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.readable) {
            QFile::remove(SettingsStore::filePath());
            // A directory under the file's own name can't be read as a settings file. The file is
            // removed first, since mkpath can't create a directory where a file exists.
            ASSERT_TRUE(QDir().mkpath(SettingsStore::filePath()));
        }
        CommWizard run(12);
        QStringList offered;
        const qint32 result = run.Run([&offered](QWidget& w) {
            offered = Entries(w, "cmbLocationList");
            EXPECT_EQ(Child<QComboBox>(w, "cmbLocationList")->currentIndex(), 0);
            PageScript::Click(w, "cmdNext");
        });
        EXPECT_EQ(result, 0);
        // Comparing whole lists also checks the count: the offered name must be the only entry.
        EXPECT_EQ(offered, QStringList{c.offered});
        EXPECT_EQ(run.config.CurrentLocation(), c.offered);
    }
}

// The dialling properties opened from the page on a fresh install, driven by
// clicks. The default location saved under another name (Change) is that
// location: the list shows it, and it is what the page stores. A location
// added beside it (Add) is listed after the default, which stays stored and
// chosen: "Your Location" changes only when the user chooses another.
TEST(FWCommConfigTest, TheDialingPropertiesChangeTheChosenLocationOnlyByRenamingIt) {
    const struct {
        const char* button;
        QStringList listed;
        QString chosen;
        QStringList stored; // "name=value" of the section
    } cases[] = {
        {"cmdChange", {"Office"}, "Office", {"Office=;0422;9"}},
        {"cmdAdd", {"My Location", "Office"}, "My Location", {"My Location=;;", "Office=;0422;9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TestTrace trace;
        // A fresh store again (nothing to delete the first time).
        SettingsStore::DeleteSetting(QStringLiteral("DialingLocations"));
        // Lets the page's button open the real dialog. It is repeated for each row because the end
        // of the row takes the handler out again.
        DesktopHandlers::install();
        ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Field modem"),
                                               QStringLiteral("/dev/ttyS9")));
        CommWizard run(12);
        // What a fresh install stored at the first run.
        run.config.setCurrentLocation(QStringLiteral("My Location"));
        QStringList before, after;
        const PageScript::Step openProperties = [&before](QWidget& w) {
            before = Entries(w, "cmbLocationList");
            EXPECT_EQ(Child<QComboBox>(w, "cmbLocationList")->currentText(), QStringLiteral("My Location"));
            // The dialog is modal: clicked once this step is over.
            auto* button = Child<QPushButton>(w, "cmdDialProperty");
            // The button is also the timer's context object, so the click is dropped if the button
            // is destroyed before the timer fires.
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        };
        const PageScript::Step edit = [&c](QWidget& dialog) {
            // In a lambda this assertion leaves only the step, not the test, but it keeps the
            // edits below from running on the wrong window.
            ASSERT_NE(qobject_cast<DialingLocationDialog*>(&dialog), nullptr);
            auto* name = Child<QLineEdit>(dialog, "txtName");
            EXPECT_EQ(name->text(), QStringLiteral("My Location"));
            // Typing replaces the selection; without it the new name would be added to the old
            // one. The other two boxes are typed into directly, as the default location has them
            // empty.
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Office"));
            QTest::keyClicks(Child<QLineEdit>(dialog, "txtAreaCode"), QStringLiteral("0422"));
            QTest::keyClicks(Child<QLineEdit>(dialog, "txtPrefix"), QStringLiteral("9"));
            PageScript::Click(dialog, c.button);
            PageTest::SaveShot(
                dialog, QStringLiteral("DialingLocationDialog_Default_%1").arg(QLatin1String(c.button)));
            PageScript::Click(dialog, "cmdClose");
        };
        const PageScript::Step next = [&after](QWidget& w) {
            after = Entries(w, "cmbLocationList");
            // The current entry is appended to the listed ones, so one comparison covers both. For
            // cmdAdd that gives My Location, Office, My Location.
            after << Child<QComboBox>(w, "cmbLocationList")->currentText();
            PageScript::Click(w, "cmdNext");
        };
        // One step for each window in turn: the page, the dialog opened by the delayed click, the
        // page again once the dialog is closed, and the closing page.
        const qint32 result =
            PageTest::RunSteps(run.wizard, {openProperties, edit, next, PageTest::ClickEnd});
        // Removes the handler, because other tests here count on the button opening no dialog.
        DialingPropertiesBox::install({});
        EXPECT_EQ(result, 0);
        EXPECT_EQ(before, QStringList{QStringLiteral("My Location")});
        EXPECT_EQ(after, c.listed + QStringList{c.chosen});
        // Built from the names expected in the list, with "(none)" for one that has no entry.
        // After cmdAdd the default must be in the store too, as My Location with its three fields
        // empty.
        QStringList stored;
        for (const QString& name : c.listed)
            stored << name + u'=' +
                          SettingsStore::Setting(QStringLiteral("DialingLocations"), name).value_or("(none)");
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(run.config.CurrentLocation(), c.chosen);
    }
}

// The settings are shared by the editions: the default stored by the German
// edition, after another location, is what the English name for it kept by
// the settings selects, and what the page stores.
TEST(FWCommConfigTest, AnotherEditionsNameForTheDefaultSelectsItAsStored) {
    TestTrace trace;
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Field modem"),
                                           QStringLiteral("/dev/ttyS9")));
    ASSERT_TRUE(DialLinkObj::SaveDialingLocation({QStringLiteral("Office"), "39", "0422", "9"}));
    // Saved second on purpose: falling back to the first entry would select Office, so only
    // recognising the default under its other name gives the expected result.
    ASSERT_TRUE(DialLinkObj::SaveDialingLocation({QStringLiteral("Mein Standort"), "", "", ""}));
    CommWizard run(12);
    run.config.setCurrentLocation(QStringLiteral("My Location"));
    const qint32 result = run.Run([](QWidget& w) {
        // The English name must not turn up as a third entry beside the German one.
        EXPECT_EQ(Entries(w, "cmbLocationList"),
                  QStringList({QStringLiteral("Office"), QStringLiteral("Mein Standort")}));
        EXPECT_EQ(Child<QComboBox>(w, "cmbLocationList")->currentText(), QStringLiteral("Mein Standort"));
        PageScript::Click(w, "cmdNext");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run.config.CurrentLocation(), QStringLiteral("Mein Standort"));
}

} // namespace
