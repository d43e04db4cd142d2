// Runs through the simulated modem: a plant whose RS485 network is reached
// through one remote modem, a password refused while a send is connected
// (the call ends before the user is told, nothing is written), and the step
// line of the transfer window while a call is dialled again.
#include "archive/FCommProgSetup.h"
#include "archive/TransferCommands.h"
#include "comm/CDialLink.h"
#include "model/CListRemotePhoneNumber.h"
#include "tests/archive/TransferFixture.h"
#include "tests/archive/WindowTestTools.h"
#include "tests/sim/ModbusRtu.h"

#include <QLabel>

namespace {
using ModemTransferTest = TransferFixture;

// The function codes of the frames a port received, in order.
std::vector<int> Functions(SimPort& port) {
    std::vector<int> functions;
    for (const auto& entry : port.requests().frames())
        if (entry.bytes.size() > 1)
            functions.push_back(entry.bytes[1]);
    return functions;
}

bool IsWrite(int function) {
    return function == ModbusRtu::WriteSingle || function == ModbusRtu::WriteMultiple ||
           function == ModbusRtu::Privileged;
}

int Dials(SimModem& modem) {
    int dials = 0;
    for (const std::string& command : modem.commands())
        dials += command.rfind("ATD", 0) == 0;
    return dials;
}
} // namespace

TEST_F(ModemTransferTest, ARemoteNetworkIsReadThroughOneCallFromTheGivenAddress) {
    SimModem modem;
    UseModem(modem);
    for (int address : {3, 4}) {
        modem.addGroup(address).setFirmware('A', 12);
        modem.group(address)->setNames("Far plant", "R" + std::to_string(address));
    }
    CListRemotePhoneNumber remote;
    remote.setTypeRemotePlant(CListRemotePhoneNumber::RemoteRS485);
    remote.setPhoneNumberRS485(QStringLiteral("0422555"));
    remote.setNetworkAdd(3);
    BoxAnswerer boxes;
    const auto plant = TransferCommands::ReadPlant(config, remote);

    ASSERT_TRUE(plant.has_value());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join('/').toStdString();
    EXPECT_EQ(plant->NomeImpianto, QStringLiteral("Far plant"));
    EXPECT_EQ(plant->TipoImpianto, 2);
    EXPECT_EQ(archive
                  .Value(QStringLiteral("SELECT m_TipoImpianto FROM CListaImpianti WHERE IDImpianto = ?"),
                         {plant->IDImpianto})
                  .toInt(),
              2);
    QStringList rows;
    for (const CGruppoMaster& g : PlantGroups(plant->IDImpianto))
        rows << QStringLiteral("%1 %2/%3 type %4 comm %5 tel %6 next %7")
                    .arg(g.NomeGruppo())
                    .arg(g.StartNetworkAdd())
                    .arg(g.NetworkAdd())
                    .arg(g.TipoImpianto())
                    .arg(g.TipoComunicazione())
                    .arg(g.TelephoneNumber())
                    .arg(g.NextNetworkAdd());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("R3 3/1 type 1 comm 2 tel 0422555 next 3"),
                                 QStringLiteral("R4 3/2 type 1 comm 2 tel 0422555 next 3")}));
    // One call for the whole network, hung up at the end.
    EXPECT_EQ(Dials(modem), 1);
    EXPECT_NE(modem.dialledNumber().find("555"), std::string::npos);
    EXPECT_FALSE(modem.connected());
    // The groups from the given address on; the search stops at the first address without answer.
    int lowest = 247, highest = 0;
    for (const auto& entry : modem.requests().frames()) {
        lowest = std::min<int>(lowest, entry.bytes[0]);
        highest = std::max<int>(highest, entry.bytes[0]);
    }
    EXPECT_EQ(lowest, 3);
    EXPECT_EQ(highest, 5);
}

TEST_F(ModemTransferTest, ARefusedPasswordDuringASendHangsUpAndWritesNothing) {
    const struct {
        const char* name;
        qint32 action;
        int groups;
    } cases[] = {
        {"one group", ConfigTransfer::SendGroupModem, 1},
        {"a plant of two numbers, each refused", ConfigTransfer::SendPlantModem, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimModem modem;
        UseModem(modem);
        modem.addGroup(1).setFirmware('A', 12);
        modem.group(1)->setPassword(1234);
        config->setPassword(0);
        const qint32 plant = NewPlant(1);
        qint32 first = 0;
        for (int i = 0; i < c.groups; ++i) {
            const qint32 id =
                AddGroup(plant, 1, 1, {}, {}, QStringLiteral("G"), QStringLiteral("042211%1").arg(i + 1));
            first = first ? first : id;
        }
        ConfigTransfer one;
        one.Create(config);
        ShortModemWaits(one);
        std::vector<bool> connectedWhenTold;
        QStringList told;
        QObject::connect(&one, &ConfigTransfer::warning, [&](const QString& text) {
            told << text;
            connectedWhenTold.push_back(modem.connected());
        });
        one.setAction(c.action);
        one.setIDImpianto(c.action == ConfigTransfer::SendGroupModem ? first : plant);
        one.Run();

        const QString refused =
            QStringLiteral("The used password doesn't allow to carry on the requested function !!!");
        EXPECT_EQ(told, QStringList(c.groups, refused));
        EXPECT_EQ(connectedWhenTold, std::vector<bool>(c.groups, false));
        EXPECT_EQ(Dials(modem), c.groups);
        // Each call read the instrument information and the names block, and nothing after it.
        const std::vector<int> functions = Functions(modem);
        EXPECT_TRUE(std::none_of(functions.begin(), functions.end(), IsWrite));
        // The names block (128 words at 1280, two frames) is the last thing asked.
        const auto frames = modem.requests().frames();
        ASSERT_GE(frames.size(), 2u);
        const auto firstRegister = [&frames](size_t fromEnd) {
            const auto& bytes = frames[frames.size() - fromEnd].bytes;
            return bytes[2] << 8 | bytes[3];
        };
        EXPECT_EQ(firstRegister(2), 1280);
        EXPECT_EQ(firstRegister(1), 1280 + 112);
        EXPECT_EQ(modem.group(1)->reg(0x3052), 0);
    }
}

TEST_F(ModemTransferTest, TheStepLineWhileACallIsDialledAgain) {
    SimModem modem;
    UseModem(modem);
    modem.addGroup(1).setFirmware('A', 12);
    modem.setDialResult("0422111", SimModem::DialResult::NoAnswer);
    const qint32 plant = NewPlant(1);
    const qint32 id = AddGroup(plant, 1, 1, {}, {}, QStringLiteral("G"), QStringLiteral("0422111"));
    FCommProgSetup w;
    w.Create(config);
    w.setAction(ConfigTransfer::SendGroupModem);
    w.setIDImpianto(id);
    w.Run().DialLink().setHangUpTime(20);
    w.Run().Client().Rs232()->setRedialWaitOpen(1000);
    auto* label5 = WindowTest::Child<QLabel>(w, "Label5");
    QStringList shown;
    QObject::connect(&w.Run(), &ConfigTransfer::stepChanged, [&](const QString&) {
        shown << label5->text();
        // The second attempt reaches the modem.
        if (shown.size() == 3)
            modem.setDialResult("0422111", SimModem::DialResult::Connect);
    });
    QObject::connect(&w.Run(), &ConfigTransfer::stepChanged, [&](const QString& text) {
        if (text.contains(QStringLiteral("1 seconds")))
            WindowTest::SaveShot(w, QStringLiteral("FCommProgSetup_redial"));
    });
    w.ShowModal();

    const QString composing = QStringLiteral("Composition of  0422111 in progress...");
    const QString waiting =
        QStringLiteral("Interruption of telephone connection !!! New connection attempt in %1 seconds...");
    ASSERT_GE(shown.size(), 6);
    // First attempt at once; the failed one keeps the number; the second after the
    // 1000 ms wait; once connected the line shown before the attempt comes back.
    EXPECT_EQ(shown.mid(0, 5),
              (QStringList{waiting.arg(0), composing, waiting.arg(1), composing, composing}));
    EXPECT_EQ(shown.at(5), QStringLiteral("Group modules acquisition in progress..."));
    EXPECT_EQ(Dials(modem), 2);
    EXPECT_EQ(modem.group(1)->reg(0x3052), 1);
}
