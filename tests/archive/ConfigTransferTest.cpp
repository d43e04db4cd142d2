// Faults of the line in the middle of a run against the simulated masters:
// what the user is told, what is retried, and that nothing is sent after
// the run has stopped, 3052h least of all.
#include "archive/ConfigTransfer.h"
#include "comm/CDialLink.h"
#include "platform/DialLinkObj.h"
#include "platform/SettingsStore.h"
#include "tests/archive/TransferFixture.h"
#include "tests/sim/FaultOnWrite.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimModem.h"

namespace {
using ConfigTransferTest = TransferFixture;

constexpr uint16_t PvFirst = 0x56; // the first register of the PV parameters
constexpr uint16_t Register90h = 0x90;
const QString NotResponding = QStringLiteral("The instrument is not responding.\n\rCheck the connection or "
                                             "communication parameter settings and try again.");
const QString Rejected = QStringLiteral(
    "The instrument sent a reply that does not answer the request.\n\rCheck the connection and try again.");
} // namespace

TEST_F(ConfigTransferTest, AFaultInTheMiddleOfAWrite) {
    const struct {
        const char* name;
        uint16_t armedBy;
        std::vector<Fault> faults;
        QStringList warnings;
        bool programmed;
    } cases[] = {
        {"no answer", PvFirst, {Fault::noAnswer(Fault::UntilCleared)}, {NotResponding}, false},
        {"one bad CRC is retried", PvFirst, {Fault::badCrc()}, {}, true},
        {"an exception reply", PvFirst, {Fault::exception(ModbusRtu::IllegalAddress)}, {Rejected}, false},
        // The request after 90h enters the privileged mode; the 5020h write after it is refused.
        {"5020h refused in privileged mode",
         Register90h,
         {Fault::slow(0), Fault::exception(4)},
         {Rejected},
         false},
    };
    int address = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++address;
        SimGroup& device = Device(address, 'A', 12);
        for (const Fault& fault : c.faults)
            device.addBehaviour(std::make_unique<FaultOnWrite>(device.faults(), c.armedBy, fault));
        const qint32 id = AddGroup(NewPlant(), static_cast<qint16>(address), 1);
        config->setNetworkAdd(static_cast<qint16>(address));
        warnings.clear();
        line.requests().clear();
        ConfigTransfer one;
        one.Create(config);
        one.Client().Rs232()->setTimeOutRx(150);
        QObject::connect(&one, &ConfigTransfer::warning, [&](const QString& text) { warnings << text; });
        one.setAction(ConfigTransfer::SendGroup);
        one.setIDImpianto(id);
        one.Run();
        device.faults().clear();

        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(device.reg(0x3052), c.programmed ? 1 : 0);
        EXPECT_FALSE(device.privileged());
        const auto writes = Writes();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front(), (Request{address, ModbusRtu::WriteMultiple, 1280, 128}));
        if (c.programmed)
            continue;
        // The run stopped at the failed request: no clock, reset or anti-theft request after it.
        for (const Request& r : writes)
            EXPECT_NE(r.first, 0x5017) << r;
        if (c.armedBy == Register90h)
            // Privileged mode was left once before the failure was told.
            EXPECT_EQ(writes.back(),
                      (Request{address, ModbusRtu::Privileged, CModBusConnect::DefaultPrivilegedGuard, 0}));
    }
}

TEST_F(ConfigTransferTest, ADroppedCallAtTheSecondGroupOfAModemPlant) {
    SimModem modem;
    UseModem(modem);
    SimGroup& device = modem.addGroup(1);
    device.setFirmware('A', 12);
    // The second call loses the line while the PV parameters are written.
    device.addBehaviour(std::make_unique<FaultOnWrite>(device.faults(), PvFirst, Fault::droppedCall(), 1));
    const qint32 plant = ModemPlant();
    ConfigTransfer one;
    one.Create(config);
    ShortModemWaits(one);
    one.Client().Rs232()->setTimeOutRx(300);
    QObject::connect(&one, &ConfigTransfer::warning, [&](const QString& text) { warnings << text; });
    one.setAction(ConfigTransfer::SendPlantModem);
    one.setIDImpianto(plant);
    one.Run();

    EXPECT_EQ(EndsOfProgramming(modem), 2);
    // The lost call was told; the third group was called and programmed.
    EXPECT_EQ(warnings.size(), 1) << warnings.join('|').toStdString();
    EXPECT_EQ(modem.dialledNumber(), "0422333");
}
