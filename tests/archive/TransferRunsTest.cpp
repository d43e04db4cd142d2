// The plant and single-group transfer runs against the simulated line:
// which groups are programmed, what stops a run, and the speed a single
// group on the network is opened at.
#include "archive/TransferRuns.h"
#include "comm/CDialLink.h"
#include "model/CQdxMMainParameter.h"
#include "platform/DialLinkObj.h"
#include "platform/SettingsStore.h"
#include "tests/archive/TransferFixture.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimModem.h"

#include <QTimer>

namespace {
using TransferRunsTest = TransferFixture;

// The warnings are compared as whole strings, so this text has to match what the run tells
// character by character. It also selects the case in which the third group must stay untouched.
const QString Refused =
    QStringLiteral("The used password doesn't allow to carry on the requested function !!!");
const QString Mismatch =
    QStringLiteral("The modules indicated in the configuration do not match with those in "
                   "the group !!!\n\rUnable to programme.");
} // namespace

// Three groups are stored and simulated alike, then the second device alone is altered, so the
// outcome at addresses 1 and 3 shows how the run goes on. A refused password ends the whole run
// and leaves {1}; a different module skips just that group and leaves {1, 3}.
TEST_F(TransferRunsTest, APlantOnTheNetworkStopsAtARefusedPasswordAndSkipsAMismatch) {
    const struct {
        const char* name;
        std::function<void(SimGroup&)> second;
        QStringList warnings;
        std::vector<int> programmed; // addresses that got 3052h
    } cases[] = {
        {"all programmed", [](SimGroup&) {}, {}, {1, 2, 3}},
        {"password refused", [](SimGroup& g) { g.setPassword(77); }, {Refused}, {1}},
        {"module mismatch", [](SimGroup& g) { g.setModule(3, CGruppoMaster::QdxO); }, {Mismatch}, {1, 3}},
        {"absent module is no mismatch", [](SimGroup& g) { g.setModule(3, 0); }, {}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new line for each case starts with no recorded requests and no device that an earlier
        // case has programmed.
        SimLine plantLine;
        UseLine(plantLine);
        const qint32 plant = NewPlant();
        std::vector<SimGroup*> devices;
        // The relative number serves as the Modbus address too, which is why devices[address - 1]
        // finds the device further down.
        for (qint16 relative = 1; relative <= 3; ++relative) {
            AddGroup(plant, relative, 1, {0, 0, CGruppoMaster::QdxS});
            // The device carries the same module list as the stored group, so without the change
            // made by the case the module check passes.
            devices.push_back(&Device(relative, 'A', 12, {0, 0, CGruppoMaster::QdxS}));
        }
        // Index 1 is the group at address 2, the middle one of the run.
        c.second(*devices[1]);
        config->setVerifyModule(0); // the plant run checks the modules whatever was chosen
        config->setPassword(0);
        ConfigTransfer one;
        one.Create(config);
        QStringList told;
        QObject::connect(&one, &ConfigTransfer::warning, [&](const QString& text) { told << text; });
        one.setAction(ConfigTransfer::SendPlantRs485);
        one.setIDImpianto(plant);
        one.Run();

        EXPECT_EQ(told, c.warnings);
        std::vector<int> programmed;
        for (int address = 1; address <= 3; ++address)
            if (devices[address - 1]->reg(0x3052) == 1)
                programmed.push_back(address);
        EXPECT_EQ(programmed, c.programmed);
        // The setting was 0 before Run, so a 1 here can come only from the run itself.
        EXPECT_EQ(config->VerifyModule(), 1);
        // After a refusal the third group is not even asked.
        if (c.warnings == QStringList{Refused})
            for (const Request& r : Requests())
                EXPECT_NE(r.address, 3);
    }
}

// One device and one stored group serve all the rows, so whatever a row leaves behind has to be
// reset before the next. A device password of 0 opens whatever is typed, as the rows with 0 and 99
// show, while 1234 refuses both 0 and 1235.
TEST_F(TransferRunsTest, PasswordsThatOpenAGroup) {
    const struct {
        uint16_t device;
        qint16 typed;
        bool opens;
    } cases[] = {{0, 0, true},       {0, 99, true},    {1234, 1234, true},
                 {1234, 5917, true}, {1234, 0, false}, {1234, 1235, false}};
    SimGroup& device = Device(1, 'A', 12);
    const qint32 id = AddGroup(NewPlant(), 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " typed " << c.typed);
        device.setPassword(c.device);
        // Register 3052h becomes 1 when a group is programmed. Without this reset a row that
        // opened would make a following refusal look like a success.
        device.setReg(0x3052, 0);
        config->setPassword(c.typed);
        warnings.clear();
        ConfigTransfer one;
        one.Create(config);
        // Drops the requests of the earlier rows, whose writes would otherwise count against a
        // refused one.
        line.requests().clear();
        one.setAction(ConfigTransfer::SendGroup);
        // For SendGroup this takes the id of the group, whereas a plant run takes the id of the
        // plant.
        one.setIDImpianto(id);
        one.Run();
        EXPECT_EQ(device.reg(0x3052), c.opens ? 1 : 0);
        // A refused group gets nothing after its names were read.
        if (!c.opens)
            EXPECT_TRUE(Writes().empty());
    }
}

TEST_F(TransferRunsTest, SpeedOfTheRun) {
    const struct {
        const char* name;
        qint32 action;
        // An index stored in the group's parameters, not a speed: the first case shows that 2
        // leads to 38400.
        qint16 masterBaud;
        // The simulated group listens at this speed, and every frame of the run is expected at it.
        int deviceBaud;
    } cases[] = {
        {"a single group takes its master's speed", ConfigTransfer::SendGroup, 2, 38400},
        {"a plant keeps the chosen speed", ConfigTransfer::SendPlantRs485, 2, 9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLine plantLine;
        UseLine(plantLine);
        const qint32 plant = NewPlant();
        const qint32 id = AddGroup(plant, 1, 1, {}, [&](CGestioneImpianti& set) {
            set.QdxMMainParameter().setBaudRate(c.masterBaud);
        });
        plantLine.addGroup(1, c.deviceBaud).setFirmware('A', 12);
        // Both cases choose 9600, so the first one passes only if the run replaces the choice by
        // the master's 38400.
        config->setBaudRate(CCommConfig::Baud9600);
        ConfigTransfer one;
        one.Create(config);
        one.setAction(c.action);
        one.setIDImpianto(c.action == ConfigTransfer::SendGroup ? id : plant);
        one.Run();
        // Proves that the group was really programmed, so the loop below has frames to look at.
        EXPECT_EQ(plantLine.group(1)->reg(0x3052), 1);
        for (const auto& entry : plantLine.requests().frames())
            ASSERT_EQ(entry.baud, c.deviceBaud);
    }
}

// Plant and devices are set up once and reused for all moments of the Cancel; each pass clears
// just the recorded requests and takes a new run object.
TEST_F(TransferRunsTest, CancelStopsTheRunAfterTheRunningRequest) {
    const qint32 plant = NewPlant();
    for (qint16 relative = 1; relative <= 3; ++relative) {
        AddGroup(plant, relative, 1);
        Device(relative, 'A', 12);
    }
    // Cancel at several moments of the run: after n requests have been received.
    for (size_t cancelAt : {1u, 5u, 17u, 40u, 63u, 90u}) {
        SCOPED_TRACE(cancelAt);
        line.requests().clear();
        ConfigTransfer one;
        one.Create(config);
        QStringList told;
        QObject::connect(&one, &ConfigTransfer::warning, [&](const QString& text) { told << text; });
        // Zero means that no Cancel was given yet, which also keeps the poll from cancelling
        // twice.
        size_t seenAtCancel = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (seenAtCancel == 0 && line.requests().size() >= cancelAt) {
                // More requests than cancelAt may have arrived between two polls, so the real
                // number is kept. With 17 seen at the Cancel, at most 18 may be recorded at the
                // end.
                seenAtCancel = line.requests().size();
                one.Cancel();
            }
        });
        // An interval of 0 fires whenever the event loop is idle, so the poll depends on Run
        // handling events while it waits.
        poll.start(0);
        one.setAction(ConfigTransfer::SendPlantRs485);
        one.setIDImpianto(plant);
        one.Run();
        poll.stop();

        // If the run had ended before cancelAt requests, nothing would have been cancelled and the
        // checks below would prove nothing.
        ASSERT_GT(seenAtCancel, 0u);
        EXPECT_FALSE(one.ReturnValue());
        // At most the request running at the Cancel went out after it. Nothing is told, but
        // that the anti-theft values may be half sent, when the Cancel came while they were.
        EXPECT_LE(line.requests().size(), seenAtCancel + 1);
        for (const QString& text : told)
            EXPECT_TRUE(text.startsWith(QStringLiteral("An error occurs during the parameter setting")))
                << text.toStdString();
    }
}

// Unlike a refused password on the network, a number that cannot be reached costs one warning and
// the run goes on to the next group. A Cancel during the second call lets that number appear among
// the dialled ones but keeps the third from being called.
TEST_F(TransferRunsTest, APlantByModemCallsEveryGroupAndStopsOnlyAtCancel) {
    const struct {
        const char* name;
        bool secondAnswers;
        bool cancelAtSecondCall;
        std::vector<std::string> dialled;
        int programmed;
        QStringList warnings;
    } cases[] = {
        {"all reached", true, false, {"0422111", "0422222", "0422333"}, 3, {}},
        {"the second number does not answer",
         false,
         false,
         {"0422111", "0422222", "0422333"},
         2,
         {QStringLiteral("Unable to connect.!!!")}},
        {"Cancel during the second call", true, true, {"0422111", "0422222"}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimModem modem;
        UseModem(modem);
        // This one simulated group answers behind all three numbers. Its registers cannot tell the
        // calls apart, so the ends of programming are counted instead.
        modem.addGroup(1).setFirmware('A', 12);
        if (!c.secondAnswers)
            modem.setDialResult("0422222", SimModem::DialResult::NoAnswer);
        const qint32 plant = ModemPlant();
        ConfigTransfer one;
        one.Create(config);
        ShortModemWaits(one);
        QStringList told;
        QObject::connect(&one, &ConfigTransfer::warning, [&](const QString& text) { told << text; });
        // The run announces the number it is about to call in this text, and the handler runs
        // inside Run, so the Cancel falls exactly in the second call.
        QObject::connect(&one, &ConfigTransfer::subjectChanged, [&](const QString& text) {
            if (c.cancelAtSecondCall && text == QStringLiteral("Group G with telephone nr. 0422222"))
                one.Cancel();
        });
        one.setAction(ConfigTransfer::SendPlantModem);
        one.setIDImpianto(plant);
        one.Run();

        // Collects the dial commands in order and folds repeats of the same number into one, since
        // the number of redials is not what is tested here.
        std::vector<std::string> dialled;
        // A number that does not answer is dialled again before the run gives it up.
        for (const std::string& command : modem.commands())
            if (command.rfind("ATD", 0) == 0 && (dialled.empty() || dialled.back() != command))
                dialled.push_back(command);
        ASSERT_EQ(dialled.size(), c.dialled.size());
        // Only the part after the first four digits is looked for, \"222\" for \"0422222\", so the
        // check does not depend on how the area code is dialled.
        for (size_t k = 0; k < dialled.size(); ++k)
            EXPECT_NE(dialled[k].find(c.dialled[k].substr(4)), std::string::npos) << dialled[k];
        EXPECT_EQ(EndsOfProgramming(modem), c.programmed);
        EXPECT_EQ(told, c.warnings);
    }
}
