// Opening a connection: detection of baud rate and address on a COM port,
// and dialling a group's modem, against the simulator.
#include "tests/comm/ModbusBench.h"
#include "tests/sim/SimModem.h"

#include "platform/SettingsStore.h"

#include <optional>

namespace {
// Records both progress signals in the order they come. The lambdas hold this and no context
// object, so a Steps must stay where it was built, and the client must emit neither signal once it
// is gone.
struct Steps {
    std::vector<qint32> totals;
    std::vector<qint32> current;

    explicit Steps(CModBusConnect& client) {
        QObject::connect(&client, &CModBusConnect::OperationTotalStep,
                         [this](qint32 n, const QVariant& info) {
                             EXPECT_FALSE(info.isValid());
                             totals.push_back(n);
                         });
        QObject::connect(&client, &CModBusConnect::OperationCurrentStep,
                         [this](qint32 n, const QVariant&) { current.push_back(n); });
    }
};
} // namespace

using OpenConnectionTest = ModbusBench;

TEST_F(OpenConnectionTest, DetectionTriesEverySpeedAndAddressInOrder) {
    line.addGroup(5, 19200);
    config->setBaudRate(CCommConfig::BaudDetect);
    config->setSelNetworkAdd(0);
    // 498 of the tries below get no answer, so this time-out largely decides how long the test
    // runs.
    client.setPresenceTimeOut(40);
    Steps steps(client);

    ASSERT_EQ(client.OpenConnection(), IConnect::OpenOk);

    // The total is four speeds times 247 addresses, 4 * 247 = 988. It is announced once and keeps
    // that figure although the search ends early, at step 499.
    EXPECT_EQ(steps.totals, std::vector<qint32>{988});
    ASSERT_EQ(steps.current.size(), 2u * 247 + 5);
    for (size_t i = 0; i < steps.current.size(); ++i)
        ASSERT_EQ(steps.current[i], qint32(i + 1));
    // 9600 b/s at every address, then 38400, then 19200 up to the group.
    const auto log = line.requests().frames();
    ASSERT_EQ(log.size(), 2u * 247 + 5);
    for (size_t i = 0; i < log.size(); ++i) {
        // The last entry, i = 498, is past 494 and so at 19200 b/s; its address is 498 % 247 + 1 =
        // 5, the group's.
        const int baud = i < 247 ? 9600 : i < 494 ? 38400 : 19200;
        const auto address = static_cast<uint8_t>(i % 247 + 1);
        ASSERT_EQ(log[i].baud, baud) << i;
        ASSERT_EQ(log[i].bytes, Presence(address)) << i;
    }
    EXPECT_EQ(config->BaudRate(), CCommConfig::Baud19200);
    EXPECT_EQ(config->NetworkAdd(), 5);
    // The port is open again, at the speed found.
    EXPECT_TRUE(control.PortOpen());
    EXPECT_EQ(line.currentBaud(), 19200);
    EXPECT_TRUE(client.TestCommunication(5));
}

TEST_F(OpenConnectionTest, DetectionOutcomes) {
    line.addGroup(5, 19200);
    client.setPresenceTimeOut(40);
    const struct {
        const char* name;
        qint16 baud;
        std::optional<qint16> address; // none: detect
        std::optional<qint32> cancelAt;
        qint16 code;
        qint32 total;
        // Requests that reach the line. With a cancel at step 3 it is 2, because a step is
        // announced before its request goes out.
        size_t sends;
        // Codes as the settings hold them, not b/s. An opening that fails or is cancelled stores
        // no result: the wrong speed stays 3, and the cancelled search keeps address 1.
        qint16 baudAfter, addressAfter;
    } cases[] = {
        {"fixed speed and address", CCommConfig::Baud19200, 5, {}, IConnect::OpenOk, 1, 1, 5, 5},
        {"fixed address, wrong speed", CCommConfig::Baud9600, 5, {}, IConnect::OpenNotReady, 1, 1, 3, 5},
        {"fixed speed, detected address", CCommConfig::Baud19200, {}, {}, IConnect::OpenOk, 247, 5, 5, 5},
        {"cancelled at the third try",
         CCommConfig::BaudDetect,
         {},
         3,
         IConnect::OpenCancelled,
         988,
         2,
         255,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for every use, as the windows make them.
        DialLinkObj freshControl;
        CModBusConnect fresh;
        fresh.Rs232()->Create(nullptr, &freshControl, nullptr);
        fresh.setPresenceTimeOut(40);
        config->setBaudRate(c.baud);
        config->setSelNetworkAdd(c.address ? 1 : 0);
        // Detection starts from 1 and not from the group's 5, so a 5 read back afterwards can only
        // come from the search.
        config->setNetworkAdd(c.address.value_or(1));
        fresh.setCommConfig(config);
        Steps steps(fresh);
        if (c.cancelAt)
            QObject::connect(&fresh, &CModBusConnect::OperationCurrentStep, [&](qint32 n, const QVariant&) {
                if (n == *c.cancelAt)
                    fresh.CancelTxRx();
            });
        line.requests().clear();

        EXPECT_EQ(fresh.OpenConnection(), c.code);
        EXPECT_EQ(steps.totals, std::vector<qint32>{c.total});
        EXPECT_EQ(line.requests().size(), c.sends);
        EXPECT_EQ(config->BaudRate(), c.baudAfter);
        EXPECT_EQ(config->NetworkAdd(), c.addressAfter);
        EXPECT_EQ(freshControl.PortOpen(), c.code == IConnect::OpenOk);
        fresh.CloseConnection();
    }
}

TEST_F(OpenConnectionTest, DetectionTakesNoAnswerFromAnotherAddress) {
    // The group answers, but every reply says it comes from another address.
    line.addGroup(5).injectFault(Fault::altered(0, Fault::UntilCleared));
    client.setPresenceTimeOut(40);
    config->setSelNetworkAdd(1);
    config->setNetworkAdd(5);
    EXPECT_EQ(client.OpenConnection(), IConnect::OpenNotReady);
    EXPECT_FALSE(control.PortOpen());
    // Answers with the wrong address bring the count to three, where the silence in the wrong
    // speed case above ended after a single request.
    EXPECT_EQ(line.requests().size(), 3u);
    EXPECT_TRUE(trace.lines().contains("Risposta di un altro indirizzo o di un'altra funzione: ignorata"));
}

TEST_F(OpenConnectionTest, ClientWithoutSettingsOrPortFails) {
    CModBusConnect bare;
    EXPECT_EQ(bare.OpenConnection(), IConnect::OpenNotReady);
    EXPECT_TRUE(trace.lines().contains("Non inizializzate le classi m_Rs232,m_pCommConfig"));

    ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM2", "/dev/ixa-no-such-port"));
    // The port number counts from 0, so 1 selects the COM2 entry, whose device does not exist.
    config->setComPort(1);
    Steps steps(client);
    EXPECT_EQ(client.OpenConnection(), IConnect::OpenPortFailed);
    // The total is announced before the port is opened; a step goes with a request, and the
    // opening does not get that far.
    EXPECT_EQ(steps.totals, std::vector<qint32>{1});
    EXPECT_TRUE(steps.current.empty());
}

TEST_F(OpenConnectionTest, ModemConnectionReachesTheModemsOwnMemory) {
    SimModem modem;
    modem.setGuardTime(10);
    modem.addGroup(1);
    // Only the modem's own memory gets these values. The group added above has the same address 1,
    // so reading them back tells the two apart.
    modem.memory().setReg(0x9000, 0x4142);
    modem.memory().setReg(0x9027, 0x0009);
    ASSERT_TRUE(SettingsStore::SaveSetting("Modems", "Field modem", QString::fromStdString(modem.path())));
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;"));
    control.setHangUpTime(20);
    config->setInterfaceType(CCommConfig::RemoteModem);
    config->setCurrentDevice("Field modem");
    config->setCurrentLocation("Office");
    config->setPhoneNumber("0422 123456");
    std::vector<std::pair<qint32, QVariant>> dialling;
    QObject::connect(&client, &CModBusConnect::RedialingStatus,
                     [&](qint32 status, const QVariant& info) { dialling.emplace_back(status, info); });

    ASSERT_EQ(client.OpenConnection(), IConnect::OpenOk);
    ASSERT_FALSE(dialling.empty());
    EXPECT_EQ(dialling.back(), std::make_pair(qint32(2), QVariant(true)));
    // The blank is dropped, and the leading 0422 is still dialled although the location's text
    // holds the same digits.
    EXPECT_EQ(modem.dialledNumber(), "0422123456");

    QByteArray ab(80, '\0');
    ASSERT_TRUE(client.ReadMemory(1, qint16(0x9000), 40, ab));
    // Each register arrives low byte first, so 4142h is 42h 41h. The last of the 40, 9000h + 39 =
    // 9027h, sits at byte 2 * 39 = 78.
    EXPECT_EQ(ab.left(2), QByteArray("\x42\x41", 2));
    EXPECT_EQ(ab.mid(78, 2), QByteArray("\x09\x00", 2));
    ASSERT_TRUE(client.WriteMemory(1, qint16(0x9050), 1, QByteArray("\x34\x12", 2)));
    EXPECT_EQ(modem.memory().reg(0x9050), 0x1234);
    const auto log = modem.requests().frames();
    // Opening through the modem leaves no request in this log: the two frames are the read and the
    // write above.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].bytes, ReadRequest(1, ModbusRtu::ModemRead, 0x9000, 40));
    EXPECT_EQ(log[1].bytes, WriteBlock(1, ModbusRtu::ModemWrite, 0x9050, {0x1234}));
    EXPECT_TRUE(trace.lines().contains("ModBusReadMultipleWordFromInstr verso modem GSM"));
    client.CloseConnection();
}
