// Writing one group's configuration into its master against the simulated
// line: the requests in their order, the firmware rules, clock, resets and
// the network address, as the device's registers show them afterwards.
#include "archive/GroupWriter.h"
#include "comm/CModBusConnect.h"
#include "model/CQdxMMainParameter.h"
#include "model/CQdxMTempParameter.h"
#include "model/CResetCmd.h"
#include "tests/archive/TransferFixture.h"
#include "tests/sim/ModbusRtu.h"

namespace {
// Put into registers before a run. A register that still holds it afterwards was not written, so
// no value the writer sends to those registers may equal it.
constexpr uint16_t Sentinel = 0xEEEE;
const uint16_t Guard = CModBusConnect::DefaultPrivilegedGuard;

using GroupWriterTest = TransferFixture;

// The requests a write of the set's objects makes, with nothing left out.
std::vector<TransferFixture::Request> ObjectWrites(qint32 id, int address) {
    // The expected list is built from the archived group rather than from fixed numbers. The group
    // has to be loaded first because Create takes it to set up the modules.
    CGruppoMaster group;
    group.LoadDataFromADORS(QStringLiteral("IDGruppo=%1").arg(id));
    CGestioneImpianti set;
    set.Create(group);
    set.LoadDataFromADORS(QStringLiteral("IDGruppo=%1").arg(id));
    std::vector<TransferFixture::Request> writes;
    // The loop stops before SlotSMS, so that slot and those after it add nothing to the list.
    // Empty slots give null and are passed by.
    for (qint16 index = 0; index < CGestioneImpianti::SlotSMS; ++index) {
        IModuleProgramMemory* object = set.ModuloProgramMemory(index);
        if (!object)
            continue;
        for (qint16 g = 0; g < object->TotalAddressGroup(); ++g) {
            // Going through quint16 before widening to int keeps an address of 0x8000 or more from
            // turning negative.
            const int first = static_cast<quint16>(object->StartAddressGroup(g));
            // This register sits behind the privileged guard, so its one-word write is enclosed by
            // opening the guard (1) and closing it (0). Other groups are one plain request with
            // their own word count.
            if (first == 0x5020) {
                writes.push_back({address, ModbusRtu::Privileged, Guard, 1});
                writes.push_back({address, ModbusRtu::WriteMultiple, first, 1});
                writes.push_back({address, ModbusRtu::Privileged, Guard, 0});
            } else {
                writes.push_back({address, ModbusRtu::WriteMultiple, first, object->TotalWordGroup(g)});
            }
        }
    }
    return writes;
}
} // namespace

TEST_F(GroupWriterTest, OneGroupIsWrittenInOrderAndEndsWith3052h) {
    // Firmware A12 has nothing left out, as the table of the next test shows, so the list from
    // ObjectWrites applies unchanged.
    Device(1, 'A', 12);
    const qint32 id = AddGroup(NewPlant(), 1, 1);
    Run(ConfigTransfer::SendGroup, id);

    // The 128 words at 1280 go out before any object of the set.
    std::vector<Request> expected{{1, ModbusRtu::WriteMultiple, 1280, 128}};
    const auto objects = ObjectWrites(id, 1);
    expected.insert(expected.end(), objects.begin(), objects.end());
    // Seven single writes share one opening of the guard, and their addresses do not simply
    // ascend. The guard is closed again before 0x3053 and 0x3052 are written.
    const std::vector<Request> theft{
        {1, ModbusRtu::Privileged, Guard, 1},    {1, ModbusRtu::WriteSingle, 0x5017, 1},
        {1, ModbusRtu::WriteSingle, 0x5018, 1},  {1, ModbusRtu::WriteSingle, 0x501B, 1},
        {1, ModbusRtu::WriteSingle, 0x5019, 1},  {1, ModbusRtu::WriteSingle, 0x501C, 1},
        {1, ModbusRtu::WriteSingle, 0x501A, 1},  {1, ModbusRtu::WriteSingle, 0x501D, 1},
        {1, ModbusRtu::Privileged, Guard, 0},    {1, ModbusRtu::WriteMultiple, 0x3053, 1},
        {1, ModbusRtu::WriteMultiple, 0x3052, 1}};
    expected.insert(expected.end(), theft.begin(), theft.end());
    // Whole lists are compared, so a missing, extra or swapped write fails. Reads do not appear
    // here, which is why the poll is looked up in Requests() below.
    EXPECT_EQ(Writes(), expected);

    // 3053h is polled between its command and the end of programming.
    const auto all = Requests();
    const auto command = std::find(all.begin(), all.end(), Request{1, ModbusRtu::WriteMultiple, 0x3053, 1});
    // Without a match the iterator is the end, and command[1] could not be read.
    ASSERT_NE(command, all.end());
    EXPECT_EQ(command[1], (Request{1, ModbusRtu::ReadInput, 0x3053, 1}));
    EXPECT_EQ(all.back(), (Request{1, ModbusRtu::WriteMultiple, 0x3052, 1}));
    EXPECT_EQ(progress.back(), std::make_pair(20, 20));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Eseguita programmazione strumento 1")));
}

TEST_F(GroupWriterTest, FirmwareDecidesWhatIsLeftOutOrAdjusted) {
    // The rows stand on both sides of each limit: A9/A10 and B4/B5 for 137, 0x5020, base+1Bh and
    // register 81, then A11/A12 and B6/B7 for 138 to 140 and 144. C1 gets everything although its
    // number is low, so letter and number have to be judged together.
    const struct {
        char letter;
        int number;
        bool writes137, writes8Ato90, writes5020, writes1Bh;
        uint16_t register81;
    } cases[] = {
        {'A', 9, false, false, false, false, 1}, {'B', 4, false, false, false, false, 1},
        {'A', 10, true, false, true, true, 2},   {'A', 11, true, false, true, true, 2},
        {'B', 5, true, false, true, true, 2},    {'B', 6, true, false, true, true, 2},
        {'A', 12, true, true, true, true, 2},    {'B', 7, true, true, true, true, 2},
        {'C', 1, true, true, true, true, 2},
    };
    // One group is stored once and reused by every case. Its QdxPA module is what gives the
    // base+1Bh register something to be written from.
    const qint32 id = AddGroup(NewPlant(), 1, 1, {CGruppoMaster::QdxPA}, [](CGestioneImpianti& set) {
        set.QdxMTempParameter().setFunctInputChannel(1);
        set.QdxMTempParameter().setProbeConnect(2);
        set.QdxMMainParameter().setAlarmNegativeCurrentString(1);
    });
    int address = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.letter << c.number);
        // Each case has its own device, at addresses 1 to 9, so registers left by an earlier case
        // cannot satisfy a later one.
        ++address;
        config->setNetworkAdd(static_cast<qint16>(address));
        ConfigTransfer one;
        one.Create(config);
        SimGroup& device = Device(address, c.letter, c.number, {CGruppoMaster::QdxPA});
        // 256 + 0x1B is register 283, the module's base plus the offset. Register 81 needs no
        // sentinel because every case expects a definite value in it.
        for (uint16_t reg : {137, 138, 139, 140, 144, 256 + 0x1B, 0x5020})
            device.setReg(reg, Sentinel);
        // The group's real address is the one of this case.
        archive.Connection().Execute(
            QStringLiteral("UPDATE CGruppoMaster SET m_StartNetworkAdd = ? WHERE IDGruppo = ?"),
            {address, id});
        // The trace keeps growing over the cases. Remembering its length lets mid() below look
        // only at the lines of this run.
        const qsizetype traced = trace.lines().size();
        one.setAction(ConfigTransfer::SendGroup);
        one.setIDImpianto(id);
        one.Run();

        EXPECT_EQ(device.reg(137) != Sentinel, c.writes137);
        for (uint16_t reg : {138, 139, 140, 144})
            EXPECT_EQ(device.reg(reg) != Sentinel, c.writes8Ato90) << reg;
        EXPECT_EQ(device.reg(0x5020), c.writes5020 ? 0xEC78 : Sentinel);
        EXPECT_EQ(device.reg(256 + 0x1B) != Sentinel, c.writes1Bh);
        // Register 81 is the &H51 of the trace line. It is still written on A9 and B4, but with 1
        // where newer firmware gets 2.
        EXPECT_EQ(device.reg(81), c.register81);
        EXPECT_EQ(device.reg(0x3052), 1);
        // Whatever was skipped, the run must leave the guard closed.
        EXPECT_FALSE(device.privileged());
        const QStringList lines = trace.lines().mid(traced);
        // The line has to be there exactly when 138 to 140 and 144 were left out, so a needless
        // message fails as well.
        EXPECT_EQ(
            lines.contains(QStringLiteral("Non scrivo i parametri &H8A, &H8B, &H8C e &H90 perchè versione "
                                          "FW <=A11 o <=B6")),
            !c.writes8Ato90);
        EXPECT_EQ(
            lines.contains(QStringLiteral("Modificato valore parametro &H51 per farlo rientrare nel range "
                                          "previsto per le versioni FW<A10")),
            c.register81 == 1);
        EXPECT_EQ(
            lines.contains(QStringLiteral("Non scrivo parametro Base+&H1B su modulo QDX-P per revisione fw "
                                          "non idonea.")),
            !c.writes1Bh);
    }
}

TEST_F(GroupWriterTest, ClockResetsAndNetworkAddress) {
    const struct {
        const char* name;
        qint32 action;
        qint16 interface;
        qint16 dataOra;
        // A bit mask: bits 0 to 2 write 0x3000 to 0x3002, and bits 3 and 4 together copy 737 into
        // 736 and 739 into 738. ~0x1F has those five bits clear and all higher ones set, and must
        // add no request.
        qint32 resets;
        std::vector<Request> between; // the requests after the objects, before the anti-theft values
    } cases[] = {
        {"clock",
         ConfigTransfer::SendGroup,
         CCommConfig::PlantRS485,
         1,
         0,
         {{4, ModbusRtu::WriteMultiple, 103, 6}, {4, ModbusRtu::WriteMultiple, 0x3051, 1}}},
        {"resets 0 to 2",
         ConfigTransfer::SendGroup,
         CCommConfig::PlantRS485,
         0,
         0b00111,
         {{4, ModbusRtu::WriteMultiple, 0x3000, 1},
          {4, ModbusRtu::WriteMultiple, 0x3001, 1},
          {4, ModbusRtu::WriteMultiple, 0x3002, 1}}},
        {"log pointers",
         ConfigTransfer::SendGroup,
         CCommConfig::PlantRS485,
         0,
         0b11000,
         {{4, ModbusRtu::ReadInput, 737, 1},
          {4, ModbusRtu::WriteMultiple, 736, 1},
          {4, ModbusRtu::ReadInput, 739, 1},
          {4, ModbusRtu::WriteMultiple, 738, 1}}},
        {"direct wire",
         ConfigTransfer::SendGroup,
         CCommConfig::DirectRS485,
         0,
         0,
         {{4, ModbusRtu::WriteMultiple, 98, 1}}},
        {"reset bit 5 and up ignored", ConfigTransfer::SendGroup, CCommConfig::PlantRS485, 0, ~0x1F, {}},
    };
    SimGroup& device = Device(4, 'A', 12);
    // The two values differ, so a copy into the wrong pointer register would show.
    device.setReg(737, 0x1155);
    device.setReg(739, 0x2266);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Start 3, relative 2: the real address 4, where the device is.
        const qint32 id = AddGroup(NewPlant(), 2, 3, {}, [&](CGestioneImpianti& set) {
            set.QdxMMainParameter().setDataOra(c.dataOra);
            set.ResetCmd().setListResetCmd(c.resets);
        });
        config->setInterfaceType(c.interface);
        // The same address the group works out to: 3 + 2 - 1 = 4.
        config->setNetworkAdd(4);
        config->setSelNetworkAdd(1);
        ConfigTransfer one;
        one.Create(config);
        // A fixed time whose six fields all differ, so exchanged fields would be noticed in
        // registers 103 to 108.
        one.setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        // The device and the line serve all cases. Old requests would mix with the new ones, and
        // the 4 that the direct wire case leaves in register 98 would fail the case after it.
        line.requests().clear();
        device.setReg(98, 0);
        one.setAction(c.action);
        one.setIDImpianto(id);
        one.Run();

        const auto all = Requests();
        // The requests after the last memory group of the objects, up to the anti-theft values.
        const Request lastObject = ObjectWrites(id, 4).back();
        // Searched from the back to get the last occurrence. base() of a reverse iterator points
        // one element further on, so a match at index 9 gives index 10, the first request after
        // the objects.
        const auto last = std::find(all.rbegin(), all.rend(), lastObject);
        ASSERT_NE(last, all.rend());
        const auto objectsEnd = last.base();
        // The search starts after the objects because the 0x5020 write among them opens the guard
        // too. If no opening followed, the slice would run to the end and differ from the expected
        // one.
        const auto anti = std::find(objectsEnd, all.end(), Request{4, ModbusRtu::Privileged, Guard, 1});
        EXPECT_EQ(std::vector<Request>(objectsEnd, anti), c.between);
        EXPECT_EQ(all.back(), (Request{4, ModbusRtu::WriteMultiple, 0x3052, 1}));
        if (c.dataOra)
            EXPECT_EQ(device.regs(103, 6), (std::vector<uint16_t>{2026, 3, 4, 5, 6, 7}));
        if (c.resets == 0b11000) {
            EXPECT_EQ(device.reg(736), 0x1155);
            EXPECT_EQ(device.reg(738), 0x2266);
        }
        // Only on the direct wire is the real address written to the device; elsewhere the 0 set
        // before the run must remain.
        EXPECT_EQ(device.reg(98), c.interface == CCommConfig::DirectRS485 ? 4 : 0);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
    }
}
