#include "platform/DialingSettings.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "tests/platform/LinkTestBench.h"
#include "tests/sim/SimModem.h"
#include "tests/support/EditionStrings.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>
#include <string>

namespace {

using Result = SimModem::DialResult;

// The modem "Field modem" is a simulated Hayes modem; the location "Office"
// dials "0," for an outside line.
class DialLinkObjModemTest : public LinkTestBench {
protected:
    void SetUp() override {
        newModem();
        ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;0,"));
        ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Home", "39;049;"));
        link.setLinkMode(DialLinkObj::lmTelephone);
        link.setDialNumber("0422 123456");
        link.setUseDialingRules(true);
        link.setDialTimeOut(300);
        link.setHangUpTime(20);
    }

    // A modem just switched on takes the place of the last one.
    SimModem& newModem() {
        m_Modem.reset(); // its port is gone before the next one opens
        m_Modem = std::make_unique<SimModem>();
        // Shorter than the link's waits around "+++" (HangUpTime).
        m_Modem->setGuardTime(5);
        EXPECT_TRUE(
            SettingsStore::SaveSetting("Modems", "Field modem", QString::fromStdString(m_Modem->path())));
        return *m_Modem;
    }
    SimModem& modem() { return *m_Modem; }

    // Dials and waits, as the program does, while the control is busy.
    void dial() {
        link.setPortOpen(true);
        EXPECT_TRUE(link.Busy());
        EXPECT_TRUE(WaitFor([&] { return !link.Busy(); }));
    }

    // The command lines the modem took after the dial sequence.
    std::vector<std::string> commandsAfterDial() {
        const std::vector<std::string> all = modem().commands();
        return all.size() < 3 ? std::vector<std::string>{}
                              : std::vector<std::string>(all.begin() + 3, all.end());
    }

    static const std::vector<std::string>& DialSequence() {
        static const std::vector<std::string> sequence{"ATZ", "ATE0V1", "ATDT0,0422123456"};
        return sequence;
    }

private:
    std::unique_ptr<SimModem> m_Modem;
};

TEST_F(DialLinkObjModemTest, LocationsAndModemsComeFromTheSettingsStore) {
    EXPECT_EQ(link.LocationList(), QStringList({"Office", "Home"}));
    EXPECT_EQ(link.DeviceList(), QStringList({"Field modem"}));
    EXPECT_EQ(link.CurrentLocation(), "Office");
    EXPECT_EQ(link.CurrentDevice(), "Field modem");

    link.setCurrentLocation("home");
    EXPECT_EQ(link.CurrentLocation(), "Home");
    EXPECT_EQ(link.LocationCountryCode(), "39");
    EXPECT_EQ(link.LocationAreaCode(), "049");

    EXPECT_EQ(ErrorOf([&] { link.setCurrentLocation("Mars"); }).number(), DialLinkObj::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { link.setCurrentDevice("Other modem"); }).number(),
              DialLinkObj::InvalidPropertyValue);
    EXPECT_EQ(link.CurrentLocation(), "Home");

    ASSERT_TRUE(SettingsStore::DeleteSetting("Modems"));
    EXPECT_TRUE(link.DeviceList().isEmpty());
    EXPECT_EQ(link.CurrentDevice(), "");
}

// As the system telephony always has a current location, a store without one
// lists a default location: no codes, no outside-line prefix.
TEST_F(DialLinkObjModemTest, WhileNoLocationIsStoredTheDefaultOneDialsTheNumberAsGiven) {
    ASSERT_TRUE(SettingsStore::DeleteSetting("DialingLocations"));
    EXPECT_EQ(link.LocationList(), QStringList{"My Location"});
    EXPECT_EQ(link.CurrentLocation(), "My Location");
    link.setCurrentLocation("my location");
    EXPECT_EQ(link.CurrentLocation(), "My Location");
    // The name another edition gave the default (the settings are shared) is that default.
    link.setCurrentLocation("Mein Standort");
    EXPECT_EQ(link.CurrentLocation(), "My Location");
    EXPECT_EQ(link.LocationCountryCode(), "");
    EXPECT_EQ(link.LocationAreaCode(), "");
    EXPECT_FALSE(DialingSettings::isStored("My Location"));
    dial();
    EXPECT_EQ(modem().commands(), (std::vector<std::string>{"ATZ", "ATE0V1", "ATDT0422123456"}));
    EXPECT_TRUE(link.PortOpen());
    link.setPortOpen(false);

    // A stored location takes its place; removing the last one brings it back.
    ASSERT_TRUE(DialLinkObj::SaveDialingLocation({"Shop", "39", "041", "9"}));
    EXPECT_EQ(link.LocationList(), QStringList{"Shop"});
    EXPECT_EQ(link.CurrentLocation(), "Shop");
    EXPECT_EQ(ErrorOf([&] { link.setCurrentLocation("My Location"); }).number(),
              DialLinkObj::InvalidPropertyValue);
    ASSERT_TRUE(DialLinkObj::RemoveDialingLocation("Shop"));
    EXPECT_EQ(link.LocationList(), QStringList{"My Location"});
}

QString DefaultName(const char* edition) {
    EditionTable table(edition);
    return DialingSettings::defaultLocation().Name;
}

// Adding a location keeps the default listed, stored with its empty codes
// under the name of the edition that added it. The settings are shared: the
// name any edition kept for the default goes on dialling the number as given
// (dialling rules on, which would put a prefix before it), until the default
// is given codes of its own or removed.
TEST_F(DialLinkObjModemTest, AddingALocationKeepsTheDefaultUnderEveryEditionsName) {
    const struct {
        const char* addedIn;
        const char* keptBy;
    } cases[] = {{"ENG", "ENG"}, {"ENG", "DEU"}, {"DEU", "ENG"}, {"FRA", "ITA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.addedIn) + " adds, " + c.keptBy + " kept the default");
        ASSERT_TRUE(SettingsStore::DeleteSetting("DialingLocations"));
        newModem();
        const QString stored = DefaultName(c.addedIn), kept = DefaultName(c.keptBy);
        {
            EditionTable table(c.addedIn);
            ASSERT_TRUE(DialingSettings::add({"Shop", "39", "041", "9"}));
        }
        EXPECT_EQ(link.LocationList(), QStringList({stored, "Shop"}));
        EXPECT_EQ(SettingsStore::Setting("DialingLocations", stored), QString(";;"));
        link.setCurrentLocation(kept);
        EXPECT_EQ(link.CurrentLocation(), stored);
        dial();
        EXPECT_EQ(modem().dialledNumber(), "0422123456");
        link.setPortOpen(false);
        link.setCurrentLocation("Shop");
        EXPECT_EQ(link.DialString(), "90422123456");
        EXPECT_EQ(ErrorOf([&] { link.setCurrentLocation("Mars"); }).number(),
                  DialLinkObj::InvalidPropertyValue);
    }

    // Given codes, the default is a location like any other: only its own name is it.
    ASSERT_TRUE(SettingsStore::DeleteSetting("DialingLocations"));
    ASSERT_TRUE(DialingSettings::add({"Shop", "39", "041", "9"}));
    const QString english = DefaultName("ENG"), german = DefaultName("DEU");
    link.setCurrentLocation(german);
    EXPECT_EQ(link.CurrentLocation(), english);
    ASSERT_TRUE(DialingSettings::save({english, "39", "", ""}));
    link.setCurrentLocation(english);
    EXPECT_EQ(link.LocationCountryCode(), "39");
    EXPECT_EQ(ErrorOf([&] { link.setCurrentLocation(german); }).number(), DialLinkObj::InvalidPropertyValue);
    // Removed, it goes while another location is stored.
    ASSERT_TRUE(DialingSettings::remove(english));
    EXPECT_EQ(link.LocationList(), QStringList{"Shop"});
    EXPECT_EQ(ErrorOf([&] { link.setCurrentLocation(english); }).number(), DialLinkObj::InvalidPropertyValue);
}

// A store that is there but cannot be read may hold locations: none is made up.
TEST_F(DialLinkObjModemTest, AStoreThatCannotBeReadListsNoLocation) {
    ASSERT_TRUE(QFile::remove(SettingsStore::filePath()));
    ASSERT_TRUE(QDir().mkpath(SettingsStore::filePath()));
    EXPECT_TRUE(link.LocationList().isEmpty());
    EXPECT_TRUE(link.DeviceList().isEmpty());
    EXPECT_EQ(link.CurrentLocation(), "");
    EXPECT_EQ(ErrorOf([&] { link.setCurrentLocation("My Location"); }).number(),
              DialLinkObj::InvalidPropertyValue);
    EXPECT_FALSE(DialLinkObj::SaveDialingLocation({"Shop", "39", "041", "9"}));
}

// What the control refuses about a port or a modem is said in the edition's
// words: here the German edition's, in full.
TEST_F(DialLinkObjModemTest, RefusalsOfAPortOrAModemAreInTheEditionsWords) {
    const QString absent = QDir(TestFolders::configFolder()).filePath("ttyABSENT");
    const QString folder = TestFolders::configFolder();
    ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM2", absent));
    ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM5", folder));
    const auto openSerial = [&](qint32 index) {
        link.setLinkMode(DialLinkObj::lmSerial);
        link.setPortIndex(index);
        link.setPortOpen(true);
    };
    const struct {
        const char* what;
        std::function<void()> refused;
        QString german;
    } cases[] = {
        {"a port whose device is not there", [&] { openSerial(1); },
         "COM2: Das Gerät " + absent + " ist nicht vorhanden."},
        {"a folder in a port's place", [&] { openSerial(4); },
         "COM5: " + folder + " ist keine serielle Schnittstelle."},
        {"no modem set up",
         [&] {
             ASSERT_TRUE(SettingsStore::DeleteSetting("Modems"));
             link.setPortOpen(true);
         },
         "Es ist kein Modem eingerichtet."},
        {"no number",
         [&] {
             link.setDialNumber("");
             link.setPortOpen(true);
         },
         "Es ist keine Rufnummer zum Wählen angegeben."},
        {"a modem without its device",
         [&] {
             ASSERT_TRUE(SettingsStore::SaveSetting("Modems", "Field modem", ""));
             link.setPortOpen(true);
         },
         "Für das Modem \"Field modem\" ist kein Gerätepfad angegeben."},
        {"a number with letters", [&] { link.setDialNumber("0422 AB"); },
         "Die Rufnummer \"0422 AB\" darf nur Ziffern, + * # , und Leerzeichen enthalten."},
        {"a modem the settings lack", [&] { link.setCurrentDevice("Mars"); }, "Es gibt kein Modem \"Mars\"."},
        {"a location the settings lack", [&] { link.setCurrentLocation("Mars"); },
         "Es gibt keinen Standort \"Mars\"."},
    };
    const EditionTable german("DEU");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const ProgramError error = ErrorOf(c.refused);
        EXPECT_EQ(error.description(), c.german);
        EXPECT_FALSE(link.PortOpen());
        EXPECT_FALSE(link.Busy());
    }
    // The port's reason is also the control's last error.
    ErrorOf([&] { openSerial(1); });
    EXPECT_EQ(link.LastError(), cases[0].german);
}

TEST_F(DialLinkObjModemTest, DialsWithTheHayesSequenceAndReportsTheResult) {
    const struct {
        const char* name;
        Result result;
        const char* text; // the modem's own wording, or none
        bool ringback;
        int dialDelayMs;
        bool connected;
        qint32 reason; // of ModemDisconnected, 0 for none
        bool tapiError;
    } cases[] = {
        {"CONNECT 9600", Result::Connect, "CONNECT 9600", false, 0, true, 0, false},
        {"RINGING, CONNECT", Result::Connect, nullptr, true, 0, true, 0, false},
        {"BUSY", Result::Busy, nullptr, false, 0, false, DialLinkObj::dcBusy, false},
        {"RINGING, NO ANSWER", Result::NoAnswer, nullptr, true, 0, false, DialLinkObj::dcNoAnswer, false},
        {"NO CARRIER", Result::NoCarrier, nullptr, false, 0, false, DialLinkObj::dcNoAnswer, false},
        {"NO DIALTONE", Result::NoDialtone, nullptr, false, 0, false, DialLinkObj::dcNoDialtone, false},
        {"NO DIAL TONE", Result::NoDialtone, "NO DIAL TONE", false, 0, false, DialLinkObj::dcNoDialtone,
         false},
        {"DELAYED", Result::Delayed, nullptr, false, 0, false, DialLinkObj::dcCongestion, false},
        {"BLACKLISTED", Result::Blacklisted, nullptr, false, 0, false, DialLinkObj::dcReject, false},
        {"ERROR", Result::Error, nullptr, false, 0, false, 0, true},
        {"no result within the dial time-out", Result::Connect, nullptr, false, 10000, false,
         DialLinkObj::dcNoAnswer, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimModem& fresh = newModem();
        fresh.setDefaultDialResult(c.result);
        if (c.text != nullptr)
            fresh.setResultText(c.result, c.text);
        fresh.setRingback(c.ringback);
        fresh.setDialDelay(c.dialDelayMs);
        QSignalSpy connected(&link, &DialLinkObj::ModemConnected);
        QSignalSpy disconnected(&link, &DialLinkObj::ModemDisconnected);
        QSignalSpy tapiError(&link, &DialLinkObj::TapiError);
        QSignalSpy tapiStatus(&link, &DialLinkObj::TapiStatus);

        link.setPortOpen(true);
        EXPECT_TRUE(link.Busy());
        ASSERT_TRUE(WaitFor([&] { return !link.Busy(); }));

        EXPECT_EQ(fresh.commands(), DialSequence());
        EXPECT_EQ(link.PortOpen(), c.connected);
        EXPECT_EQ(fresh.connected(), c.connected);
        EXPECT_EQ(connected.size(), c.connected ? 1 : 0);
        EXPECT_EQ(disconnected.size(), c.reason != 0 ? 1 : 0);
        if (c.reason != 0 && !disconnected.isEmpty()) {
            EXPECT_EQ(disconnected.first().at(0).toInt(), c.reason);
        }
        EXPECT_EQ(tapiError.size(), c.tapiError ? 1 : 0);
        QList<qint32> progress{DialLinkObj::tsInitialize, DialLinkObj::tsDialtone, DialLinkObj::tsDialing};
        if (c.ringback)
            progress.append(DialLinkObj::tsRingback);
        EXPECT_EQ(Codes(tapiStatus), progress);
        link.setPortOpen(false);
        EXPECT_FALSE(link.PortOpen());
        EXPECT_FALSE(link.Busy());
    }
}

TEST_F(DialLinkObjModemTest, DialsTheNumberAsGivenWithoutDialingRules) {
    link.setUseDialingRules(false);
    link.setDialNumber("+39 0422 123 456");
    dial();
    ASSERT_EQ(modem().commands().size(), 3u);
    EXPECT_EQ(modem().commands()[2], "ATDT+390422123456");
    EXPECT_TRUE(link.PortOpen());
}

TEST_F(DialLinkObjModemTest, RefusesDialStringsAModemCouldTakeForCommands) {
    for (const char* number : {"0422-123456", "12a", "1;ATH", "0422\r123"}) {
        EXPECT_EQ(ErrorOf([&] { link.setDialNumber(number); }).number(), DialLinkObj::InvalidPropertyValue)
            << number;
        EXPECT_EQ(link.DialNumber(), "0422 123456");
    }
    // The prefix of a hand-edited location is checked as well, and an empty number.
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;ATH"));
    EXPECT_EQ(ErrorOf([&] { link.setPortOpen(true); }).number(), DialLinkObj::InvalidPropertyValue);
    link.setUseDialingRules(false);
    link.setDialNumber("");
    EXPECT_EQ(ErrorOf([&] { link.setPortOpen(true); }).number(), DialLinkObj::InvalidPropertyValue);
    EXPECT_FALSE(link.Busy());
    EXPECT_FALSE(link.PortOpen());

    // Nothing of the refused dials reached the modem: a good one finds it fresh.
    link.setDialNumber("0422 123456");
    dial();
    EXPECT_EQ(modem().commands(), (std::vector<std::string>{"ATZ", "ATE0V1", "ATDT0422123456"}));
}

TEST_F(DialLinkObjModemTest, CarriesTransactionsAndSeesADroppedCall) {
    modem().addGroup(1).setReg(0x000B, 42);
    dial();
    ASSERT_TRUE(link.PortOpen());
    EXPECT_EQ(transact(ReadRequest(1, 0x000B, 1), 7), DialLinkObj::csReplyComplete);
    EXPECT_EQ(link.FrameRx(), ReadReply(1, {42}));
    EXPECT_EQ(LastRequest(modem(), 1), ReadRequest(1, 0x000B, 1));

    // The telephone line drops the call: the modem says NO CARRIER unasked.
    QSignalSpy disconnected(&link, &DialLinkObj::ModemDisconnected);
    modem().dropCall();
    ASSERT_TRUE(WaitFor([&] { return !disconnected.isEmpty(); }));
    EXPECT_EQ(Codes(disconnected), QList<qint32>{DialLinkObj::dcUnknown});
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(link.Busy());
}

TEST_F(DialLinkObjModemTest, ANoCarrierInPlaceOfAReplyEndsTheTransactionThenTheCall) {
    modem().addGroup(1);
    dial();
    ASSERT_TRUE(link.PortOpen());
    modem().injectFault(Fault::droppedCall());
    QSignalSpy disconnected(&link, &DialLinkObj::ModemDisconnected);
    QSignalSpy status(&link, &DialLinkObj::CommStatus);
    // 16 words: a reply longer than the modem's line, which cannot complete it.
    link.setFrameTx(ReadRequest(1, 0, 16));
    link.setByteToReceive(5 + 2 * 16);
    link.setTimeOutRx(300);
    link.StartTxRx();
    ASSERT_TRUE(WaitFor([&] { return !disconnected.isEmpty(); }));
    // The bytes belonged to the reply being collected: the time-out comes first.
    EXPECT_EQ(Codes(status), QList<qint32>{DialLinkObj::csReceiveTimeOut});
    EXPECT_EQ(link.FrameRx(), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(Codes(disconnected), QList<qint32>{DialLinkObj::dcUnknown});
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(modem().connected());
}

TEST_F(DialLinkObjModemTest, HangsUpACallOrADial) {
    // A pseudo-terminal has no DTR line: the hang-up falls back to the
    // commands. The modem takes ATH0 as a command only in command mode: in a
    // call that proves the "+++" escape came first; in a dial, that the dial
    // was broken off by a key and not by a "+++".
    const struct {
        const char* name;
        int dialDelayMs;
        bool connects;
    } cases[] = {{"in a call", 0, true}, {"while dialling", 10000, false}};
    link.setDialTimeOut(kWaitMs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimModem& fresh = newModem();
        fresh.setDialDelay(c.dialDelayMs);
        QSignalSpy disconnected(&link, &DialLinkObj::ModemDisconnected);
        link.setPortOpen(true);
        ASSERT_TRUE(WaitFor([&] { return fresh.commands().size() == 3; }));
        if (c.connects) {
            ASSERT_TRUE(WaitFor([&] { return link.PortOpen(); }));
        } else {
            ASSERT_TRUE(WaitFor([&] { return fresh.state() == SimModem::State::Dialing; }));
        }

        link.HangUp();

        EXPECT_EQ(commandsAfterDial(), std::vector<std::string>{"ATH0"});
        EXPECT_EQ(fresh.state(), SimModem::State::Command);
        EXPECT_FALSE(link.PortOpen());
        EXPECT_FALSE(link.Busy());
        EXPECT_TRUE(disconnected.isEmpty());
    }
}

} // namespace
