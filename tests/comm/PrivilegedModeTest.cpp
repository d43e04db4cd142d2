// Privileged mode and the anti-theft writes of both firmware generations,
// against the simulator: values from "Cont.dll" or the built-in defaults,
// the firmware-cycle wait, and the guard word that never reaches the trace.
#include "tests/comm/ModbusBench.h"

#include "platform/SettingsStore.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include <QFile>

namespace {
constexpr uint16_t Guard = CModBusConnect::DefaultPrivilegedGuard;
} // namespace

class PrivilegedModeTest : public ModbusBench {
protected:
    PrivilegedModeTest() : group(line.addGroup(1)) {
        group.setPrivilegedGuard(Guard);
        EXPECT_TRUE(OpenPort());
    }

    SimGroup& group;
};

TEST_F(PrivilegedModeTest, OlderFirmwareWritesEachModuleAndWaitsForTwoCycles) {
    TestFiles::write("Cont.dll", "[THEFT_FW_A6_A9]\nTHEFT_THRESHOLD=1000\n"
                                 "[THEFT_TIMING_FW_A6_A9]\nTHEFT_DELAY_MSEC=0\n");
    ASSERT_TRUE(client.SuperUser(1, 1));
    EXPECT_TRUE(group.privileged());
    ASSERT_TRUE(client.WriteTheftThreshold(1, 1));
    ASSERT_TRUE(client.WriteTheftLimit(1, 1));
    ASSERT_TRUE(client.WriteTheftMin(1, 15));
    ASSERT_TRUE(client.SuperUser(1, 0));
    EXPECT_FALSE(group.privileged());

    // Each write is followed by reads of 5007h until it changed twice: three
    // reads, since the simulated firmware cycles at every read.
    const Bytes cycle = ReadRequest(1, ModbusRtu::ReadHolding, 0x5007, 1);
    std::vector<Bytes> expected{Privileged(1, Guard, 1)};
    for (const Bytes& write :
         {WriteSingle(1, 0xF106, 1000), WriteSingle(1, 0xF107, 0x8000), WriteSingle(1, 0xFF08, 0x7FFF)}) {
        expected.push_back(write);
        expected.insert(expected.end(), 3, cycle);
    }
    expected.push_back(Privileged(1, Guard, 0));
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(group.reg(0xF106), 1000);
    EXPECT_EQ(group.reg(0xF107), 0x8000);
    EXPECT_EQ(group.reg(0xFF08), 0x7FFF);
    EXPECT_TRUE(trace.lines().contains("Caricamento valori da impostare nella procedura THEF dal file:" +
                                       TestFolders::programFolder() + "/Cont.dll"));
}

TEST_F(PrivilegedModeTest, FirmwareThatStopsCyclingEndsTheWriteWithTimeOut) {
    ASSERT_TRUE(client.SuperUser(1, 1));
    group.setCycleChangesLeft(1);
    client.setFirmwareCycleTimeOut(300);
    EXPECT_FALSE(client.WriteTheftThreshold(1, 2));
    EXPECT_EQ(client.CommunicationStatus(), 2);
    EXPECT_EQ(group.reg(0xF206), 0x7FFF);
    EXPECT_TRUE(trace.lines().contains("Passati più di 10 sec in attesa di un ciclo del firmware."));
    // The next exchange reports its own status again.
    EXPECT_TRUE(client.SuperUser(1, 0));
    EXPECT_EQ(client.CommunicationStatus(), 0);
}

TEST_F(PrivilegedModeTest, NewerFirmwareWritesTheMastersRegistersOnce) {
    TestFiles::write("Cont.dll", "[THEFT_FW_A10_Axx]\n5018H=18\n501CH=-28\n");
    ASSERT_TRUE(client.SuperUser(1, 1));
    ASSERT_TRUE(client.WriteTheftThreshold(1, 0));
    ASSERT_TRUE(client.WriteTheftLimit(1, 0));
    ASSERT_TRUE(client.WriteTheftMin(1, 0));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Privileged(1, Guard, 1), WriteSingle(1, 0x5017, 0x7FFF),
                                          WriteSingle(1, 0x5018, 18), WriteSingle(1, 0x501B, 0x7FFF),
                                          WriteSingle(1, 0x5019, 0x8001), WriteSingle(1, 0x501C, 0xFFE4),
                                          WriteSingle(1, 0x501A, 0x7FFF), WriteSingle(1, 0x501D, 0x7FFF)}));
    EXPECT_EQ(group.regs(0x5017, 7),
              (std::vector<uint16_t>{0x7FFF, 18, 0x8001, 0x7FFF, 0x7FFF, 0xFFE4, 0x7FFF}));

    // The file is read when the mode goes on, and only then.
    TestFiles::write("Cont.dll", "[THEFT_FW_A10_Axx]\n5018H=99\n");
    ASSERT_TRUE(client.SuperUser(1, 0));
    EXPECT_EQ(client.TheftValues().Register(0x5018), 18);
    ShortTimeOut();
    group.injectFault(Fault::noAnswer(Fault::UntilCleared));
    EXPECT_FALSE(client.SuperUser(1, 1));
    EXPECT_EQ(client.TheftValues().Register(0x5018), 18);
    group.faults().clear();
    ASSERT_TRUE(client.SuperUser(1, 1));
    EXPECT_EQ(client.TheftValues().Register(0x5018), 99);
    EXPECT_EQ(client.TheftValues().Register(0x501C), -32767);

    // A failing write ends the operation: 501Bh is not written after 5018h failed.
    group.markIllegal(0x5018, 1);
    line.requests().clear();
    EXPECT_FALSE(client.WriteTheftThreshold(1, 0));
    for (const Bytes& frame : Sent())
        EXPECT_NE(frame, WriteSingle(1, 0x501B, 0x7FFF));
}

TEST_F(PrivilegedModeTest, GuardWordComesFromTheSettingsAndItsFrameNeverReachesTheTrace) {
    TestTrace full("full.DBG", CTraceCode::tmTraceAll);
    constexpr uint16_t Own = 0xBEEF;
    group.setPrivilegedGuard(Own);
    group.setReg(100, Own);
    ShortTimeOut();

    // Without the setting the built-in word goes out, which this group refuses.
    EXPECT_FALSE(client.SuperUser(1, 1));
    EXPECT_EQ(group.lastPrivilegedGuard(), Guard);

    ASSERT_TRUE(SettingsStore::SaveSetting(CModBusConnect::GuardSection, CModBusConnect::GuardKey, "48879"));
    ASSERT_TRUE(client.SuperUser(1, 1));
    EXPECT_TRUE(group.privileged());
    EXPECT_EQ(Sent().back(), Privileged(1, Own, 1));
    QByteArray ab(4, '\0');
    ASSERT_TRUE(client.ReadMemory(1, 100, 2, ab));
    ASSERT_TRUE(client.WriteMemory(1, 100, 2, ab));
    ASSERT_TRUE(client.SuperUser(1, 0));

    const QStringList lines = full.lines();
    // A register that happens to hold the guard word is data like any other.
    EXPECT_EQ(lines.count("64h=BEEFh"), 2);
    EXPECT_TRUE(lines.contains("65h=0h"));
    for (const QString& traced : lines) {
        if (traced != "64h=BEEFh")
            EXPECT_FALSE(traced.contains("BEEF", Qt::CaseInsensitive)) << traced.toStdString();
        EXPECT_FALSE(traced.contains("48879")) << traced.toStdString();
    }
}
