// Reading an existing plant from the simulated line into the archive:
// which groups are found, their addresses and plant type, and that a
// failure leaves none of the plant's groups behind.
#include "archive/PlantAcquisition.h"
#include "comm/CDialLink.h"
#include "model/CListRemotePhoneNumber.h"
#include "tests/archive/TransferFixture.h"
#include "tests/sim/Fault.h"
#include "tests/sim/ModbusRtu.h"

namespace {
using PlantAcquisitionTest = TransferFixture;

// What is compared of a stored group. start is the address of the plant's first group and relative
// counts from 1 within the plant, so the device at address 7 of a plant starting at 5 is 5/3.
struct Row {
    std::string name;
    int start, relative, plantType, communication;
    bool operator==(const Row&) const = default;
};

// Lets the test framework print a row in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.name << " " << r.start << "/" << r.relative << " type " << r.plantType << " comm "
              << r.communication;
}
} // namespace

TEST_F(PlantAcquisitionTest, GroupsAtConsecutiveAddressesBecomeOnePlant) {
    // With one group the plant type is 0, with several it is 1. next is the number of groups found
    // plus one. lastAsked is the address that ended the search: 8 after devices 5 to 7, 6 when
    // only 5 was found before the gap, and 247 at the end of the bus, where 248 must not be asked.
    const struct {
        const char* name;
        std::vector<int> devices;
        std::vector<Row> rows;
        qint16 next;
        int lastAsked;
    } cases[] = {
        {"three groups", {5, 6, 7}, {{"N5", 5, 1, 1, 0}, {"N6", 5, 2, 1, 0}, {"N7", 5, 3, 1, 0}}, 4, 8},
        {"a gap ends the search", {5, 7}, {{"N5", 5, 1, 0, 0}}, 2, 6},
        {"the last address of the bus", {246, 247}, {{"N246", 246, 1, 1, 0}, {"N247", 246, 2, 1, 0}}, 3, 247},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLine plantLine;
        UseLine(plantLine);
        // Each device carries its address in its name, so the rows show which device a group was
        // read from.
        for (int address : c.devices)
            Device(address, 'A', 12).setNames("Plant", "N" + std::to_string(address));
        // The search starts at the address in the configuration, here that of the first device.
        config->setNetworkAdd(static_cast<qint16>(c.devices.front()));
        ConfigTransfer one;
        const qint32 plant = Acquire(one);

        EXPECT_TRUE(one.ReturnValue());
        EXPECT_EQ(one.NomeImpianto(), QStringLiteral("Plant"));
        EXPECT_EQ(one.NextNetworkAdd(), c.next);
        std::vector<Row> rows;
        for (const CGruppoMaster& g : PlantGroups(plant))
            rows.push_back({g.NomeGruppo().toStdString(), g.StartNetworkAdd(), g.NetworkAdd(),
                            g.TipoImpianto(), g.TipoComunicazione()});
        EXPECT_EQ(rows, c.rows);
        // The highest address in any request shows how far the search went, which the stored
        // groups alone cannot tell.
        int highest = 0;
        for (const Request& r : Requests())
            highest = std::max(highest, r.address);
        EXPECT_EQ(highest, c.lastAsked);
    }
}

// The first group reads without trouble and the second fails in one of three ways. The groups
// already read must then disappear as well, and one warning must name the cause.
TEST_F(PlantAcquisitionTest, AFailingGroupLeavesNoGroupOfThePlant) {
    const struct {
        const char* name;
        std::function<void(SimGroup&)> spoil; // done to the second group
        QString warning;
    } cases[] = {
        {"password refused", [](SimGroup& g) { g.setPassword(4321); },
         QStringLiteral("The used password doesn't allow to carry on the requested function !!!")},
        {"no answer",
         [](SimGroup& g) {
             // Both presence tests of address 2 are answered; its module table is not.
             g.injectFault(Fault::slow(0, 2));
             // Faults are used in the order they are added: the first is spent on the two presence
             // tests, and from then on this one keeps the group silent.
             g.injectFault(Fault::noAnswer(Fault::UntilCleared));
         },
         QStringLiteral(
             "The instrument is not responding.\n\rCheck the connection or communication parameter "
             "settings and try again.")},
        {"unknown module", [](SimGroup& g) { g.setModule(4, 12); },
         QStringLiteral(
             "The group reports a module of unknown type at bus position 4.\n\rThe group cannot be "
             "read.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLine plantLine;
        UseLine(plantLine);
        Device(1, 'A', 12);
        SimGroup& second = Device(2, 'A', 12);
        // A working third group, so that the failure falls in the middle of the plant and not at
        // its end.
        Device(3, 'A', 12);
        ConfigTransfer one;
        one.Create(config);
        // Short waits keep the case without an answer quick, since it has to sit them out.
        one.Client().setPresenceTimeOut(100);
        one.Client().Rs232()->setTimeOutRx(200);
        QStringList told;
        QObject::connect(&one, &ConfigTransfer::warning, [&](const QString& text) { told << text; });
        c.spoil(second);
        const qint32 plant = NewPlant();
        one.setAction(ConfigTransfer::AcquirePlant);
        one.setIDImpianto(plant);
        one.Run();

        EXPECT_FALSE(one.ReturnValue());
        // The whole list is compared, so a second warning or a repeated one fails too.
        EXPECT_EQ(told, QStringList{c.warning});
        EXPECT_TRUE(PlantGroups(plant).empty());
        EXPECT_EQ(archive
                      .Value(QStringLiteral("SELECT COUNT(*) FROM CQdxMMainParameter m JOIN CGruppoMaster g "
                                            "ON m.IDGruppo = g.IDGruppo WHERE g.IDImpianto = ?"),
                             {plant})
                      .toInt(),
                  0);
    }
}

TEST_F(PlantAcquisitionTest, NamesFromTheDeviceAreCutTo50Characters) {
    // Firmware B4 is the last version for which the two parameters named in the traces below are
    // skipped.
    SimGroup& device = Device(1, 'B', 4, {CGruppoMaster::QdxPA});
    // The device holds 1 in the register that is not to be read, so it differs from the 3 that is
    // used in its place.
    device.setReg(256 + 0x1B, 1);
    // A names block whose plant name runs on without its 0 byte.
    device.setNames(std::string(50, 'P'), "G");
    // Twenty words of 0x5151 are forty bytes without a 0 among them, so the name has no end where
    // one is expected and only the limit of 50 can stop it.
    std::vector<uint16_t> words(20, 0x5151);
    device.setRegs(1280 + 5 + 25, words);
    const qint32 plant = NewPlant();
    Run(ConfigTransfer::AcquirePlant, plant);

    ASSERT_TRUE(run.ReturnValue());
    EXPECT_LE(run.NomeImpianto().size(), 50);
    const auto groups = PlantGroups(plant);
    ASSERT_EQ(groups.size(), 1u);
    // B4: the environment module's probe connection is not read and becomes 3.
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Non leggo parametro Base+&H1B su modulo QDX-P per "
                                                      "revisione FW <=A9 o <=B4 e lo forzo al valore 3.")));
    EXPECT_TRUE(
        trace.lines().contains(QStringLiteral("Non leggo il parametro &H89 perchè versione FW <=A9 o <=B4")));
    // Nothing was written to the device.
    EXPECT_TRUE(Writes().empty());
}

// Over a modem the groups are told apart by telephone number, not by bus address. The one
// simulated group answers both calls, so it is stored twice at address 1/1 with different numbers.
TEST_F(PlantAcquisitionTest, AGsmPlantIsOneCallPerNumber) {
    SimModem modem;
    UseModem(modem);
    modem.addGroup(1).setFirmware('A', 12);
    modem.group(1)->setNames("Sea plant", "Tower");
    CListRemotePhoneNumber remote;
    remote.setTypeRemotePlant(1);
    remote.setSMSNumber(0, QStringLiteral("0422111"));
    remote.setSMSNumber(1, QStringLiteral("0422222"));
    ConfigTransfer one;
    one.Create(config, &remote);
    ShortModemWaits(one);
    QStringList stepLines;
    QObject::connect(&one, &ConfigTransfer::stepChanged, [&](const QString& text) { stepLines << text; });
    const qint32 plant = NewPlant(1);
    one.setAction(ConfigTransfer::AcquirePlant);
    one.setIDImpianto(plant);
    one.Run();

    ASSERT_TRUE(one.ReturnValue());
    // Two numbers called, plus one: the count goes on by call although the address stays 1.
    EXPECT_EQ(one.NextNetworkAdd(), 3);
    EXPECT_EQ(one.NomeImpianto(), QStringLiteral("Sea plant"));
    std::vector<Row> rows;
    QStringList numbers;
    for (const CGruppoMaster& g : PlantGroups(plant)) {
        rows.push_back({g.NomeGruppo().toStdString(), g.StartNetworkAdd(), g.NetworkAdd(), g.TipoImpianto(),
                        g.TipoComunicazione()});
        numbers << g.TelephoneNumber();
    }
    // Type 1 because there is more than one group, and communication 1 where the plants on the
    // direct line have 0.
    EXPECT_EQ(rows, (std::vector<Row>{{"Tower", 1, 1, 1, 1}, {"Tower", 1, 1, 1, 1}}));
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("0422111"), QStringLiteral("0422222")}));
    // Each dial is announced on the step line, which is emptied for the next group.
    EXPECT_TRUE(stepLines.contains(QStringLiteral("Composition of  0422222 in progress...")));
    // The line must be down after the last call, not only between the two.
    EXPECT_FALSE(modem.connected());
}

TEST_F(PlantAcquisitionTest, ARefusedPasswordOverAModemHangsUpBeforeTelling) {
    SimModem modem;
    UseModem(modem);
    modem.addGroup(1).setFirmware('A', 12);
    // Gives the group a password that the transfer does not use, so the call is answered and the
    // reading then refused.
    modem.group(1)->setPassword(1234);
    CListRemotePhoneNumber remote;
    remote.setTypeRemotePlant(1);
    remote.setSMSNumber(0, QStringLiteral("0422111"));
    ConfigTransfer one;
    one.Create(config, &remote);
    ShortModemWaits(one);
    std::vector<bool> connectedWhenTold;
    // Without a receiver object the function runs directly inside the signal, so it sees the modem
    // as it is at the very moment of the warning.
    QObject::connect(&one, &ConfigTransfer::warning,
                     [&](const QString&) { connectedWhenTold.push_back(modem.connected()); });
    const qint32 plant = NewPlant(1);
    one.setAction(ConfigTransfer::AcquirePlant);
    one.setIDImpianto(plant);
    one.Run();

    EXPECT_FALSE(one.ReturnValue());
    // A single false means one warning, given when the line was already down.
    EXPECT_EQ(connectedWhenTold, std::vector<bool>{false});
    EXPECT_TRUE(PlantGroups(plant).empty());
}
