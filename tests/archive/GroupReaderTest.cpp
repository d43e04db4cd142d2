// Reading a group's configuration from its master: the firmware rules and
// the few main settings a later group of a complex plant has of its own.
#include "archive/GroupReader.h"
#include "model/CQdxMMainParameter.h"
#include "tests/archive/TransferFixture.h"
#include "tests/sim/ModbusRtu.h"

namespace {
using GroupReaderTest = TransferFixture;

// Matches the start register of an input-register read exactly. The quantity is not compared, so a
// longer read that begins lower and merely covers the register does not count.
bool Read(const std::vector<TransferFixture::Request>& requests, int address, int first) {
    return std::any_of(requests.begin(), requests.end(), [&](const TransferFixture::Request& r) {
        return r.address == address && r.function == ModbusRtu::ReadInput && r.first == first;
    });
}
} // namespace

TEST_F(GroupReaderTest, ALaterGroupReadsOnlyItsOwnMainSettingsByFirmware) {
    // A12 and C1 read both sets of registers, A11 loses 0x8A to 0x90 but keeps 0x5020, and B4
    // loses both.
    const struct {
        char letter;
        int number;
        bool reads8Ato90;
        bool reads5020;
    } cases[] = {{'A', 12, true, true}, {'C', 1, true, true}, {'A', 11, false, true}, {'B', 4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.letter << c.number);
        SimLine plantLine;
        UseLine(plantLine);
        SimGroup& first = Device(1, 'A', 12);
        // The masters hold different values here, and the archive is expected to show 0 for the
        // first and 1 for the later. A later group given the first one's setting would therefore
        // be noticed.
        first.setReg(0x5020, 0xFFFF);
        SimGroup& later = Device(2, c.letter, c.number);
        later.setReg(0x5020, static_cast<uint16_t>(-5000));
        ConfigTransfer one;
        // The trace goes on growing through the cases, so its length is noted to search only the
        // lines of this acquisition.
        const qsizetype traced = trace.lines().size();
        const qint32 plant = Acquire(one);
        ASSERT_TRUE(one.ReturnValue());

        const auto groups = PlantGroups(plant);
        ASSERT_EQ(groups.size(), 2u);
        std::vector<qint16> alarm;
        for (const CGruppoMaster& g : groups) {
            CQdxMMainParameter main;
            main.LoadDataFromADORS(
                QStringLiteral("IDGruppo=%1")
                    .arg(archive
                             .Value(
                                 QStringLiteral("SELECT IDGruppo FROM CGruppoMaster WHERE IDImpianto = ? AND "
                                                "m_NetworkAdd = ?"),
                                 {plant, g.NetworkAdd()})
                             .toInt()));
            alarm.push_back(main.AlarmNegativeCurrentString());
        }
        EXPECT_EQ(alarm, (std::vector<qint16>{0, qint16(c.reads5020 ? 1 : 0)}));
        const auto requests = Requests();
        EXPECT_TRUE(Read(requests, 1, 137));
        EXPECT_FALSE(Read(requests, 2, 137));
        // Register 130 shows that the later group was really read, so the absence of 137 means it
        // was left out on purpose.
        EXPECT_TRUE(Read(requests, 2, 130));
        // 138 is 0x8A and 144 is 0x90, the ends of the range named in the trace line below.
        EXPECT_EQ(Read(requests, 2, 138), c.reads8Ato90);
        EXPECT_EQ(Read(requests, 2, 144), c.reads8Ato90);
        EXPECT_EQ(Read(requests, 2, 0x5020), c.reads5020);
        const QStringList lines = trace.lines().mid(traced);
        EXPECT_TRUE(lines.contains(QStringLiteral(
            "Leggo CQdxMMainParameter di un gruppo successivo al primo in un impianto complesso")));
        EXPECT_EQ(lines.contains(QStringLiteral(
                      "Non leggo i parametri &H8A, &H8B, &H8C e &H90 perchè versione FW <=A11 o <=B6")),
                  !c.reads8Ato90);
    }
}
