// The anti-theft values at the end of a group's write, on both firmware
// paths, against the simulated master and its 3053h distribution.
#include "archive/TheftTransfer.h"
#include "tests/archive/TransferFixture.h"
#include "tests/sim/ModbusRtu.h"

namespace {
using TheftTransferTest = TransferFixture;

const QString TheftFailed = QStringLiteral(
    "An error occurs during the parameter setting for the 'String not connected' error display.\n\rIt is "
    "necessary to turn off/on the instrument.\n\rTry the operation again.");
// Bit 9 of the module word, 0x0200, passed as the extra argument of setModule to mark a position
// whose string is not there.
constexpr uint16_t StringMissing = 1 << 9;

// Position goes in the low nibble of the high byte and offset in the low byte: position 2, offset
// 8 gives 0xF2 * 256 + 8 = 0xF208.
int SetPoint(int position, int offset) {
    return (0xF0 + position) * 256 + offset;
}
} // namespace

TEST_F(TheftTransferTest, PathsByFirmware) {
    const struct {
        char letter;
        int number;
        // True selects the path that writes set points module by module. A9/A10 and B4/B5 sit on
        // either side of the change, so moving either limit by one fails a case.
        bool perModule;
    } cases[] = {{'A', 9, true}, {'B', 4, true}, {'A', 10, false}, {'B', 5, false}, {'C', 1, false}};
    int address = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.letter << c.number);
        ++address;
        SimGroup& device = Device(address, c.letter, c.number,
                                  {CGruppoMaster::QdxS, CGruppoMaster::QdxSC, CGruppoMaster::QdxS});
        // Position 3 is a string module marked missing: the per-module path must write nothing for
        // it, while the other path must still report it as updated.
        device.setModule(3, CGruppoMaster::QdxS, StringMissing);
        device.setCyclePeriod(2);
        device.setTheftStep(30);
        const qint32 id = AddGroup(NewPlant(), static_cast<qint16>(address), 1,
                                   {CGruppoMaster::QdxS, CGruppoMaster::QdxSC, CGruppoMaster::QdxS});
        config->setNetworkAdd(static_cast<qint16>(address));
        config->setVerifyModule(1);
        // The line, progress and trace live through all five cases, so the first two are emptied
        // and the trace length is noted, to judge this run alone.
        line.requests().clear();
        progress.clear();
        const qsizetype traced = trace.lines().size();
        Run(ConfigTransfer::SendGroup, id);

        // Only single-register writes are collected; block writes such as the parameter sets stay
        // out, so the list holds the anti-theft values in the order sent.
        std::vector<int> setPoints;
        for (const Request& r : Writes())
            if (r.function == ModbusRtu::WriteSingle)
                setPoints.push_back(r.first);
        // Per module, three registers each for positions 1 and 2 (0xF106 to 0xF108, then 0xF206 to
        // 0xF208). Otherwise seven group-wide registers, whose order is checked too and is not
        // ascending.
        const std::vector<int> expected =
            c.perModule ? std::vector<int>{SetPoint(1, 6), SetPoint(1, 7), SetPoint(1, 8),
                                           SetPoint(2, 6), SetPoint(2, 7), SetPoint(2, 8)}
                        : std::vector<int>{0x5017, 0x5018, 0x501B, 0x5019, 0x501C, 0x501A, 0x501D};
        EXPECT_EQ(setPoints, expected);
        EXPECT_EQ(progress.back(), c.perModule ? std::make_pair(17, 17) : std::make_pair(20, 20));
        EXPECT_EQ(device.reg(0x3052), 1);
        const auto all = Requests();
        const bool asked3053 =
            std::any_of(all.begin(), all.end(), [](const Request& r) { return r.first == 0x3053; });
        EXPECT_EQ(asked3053, !c.perModule);
        const QStringList lines = trace.lines().mid(traced);
        EXPECT_EQ(lines.contains(QStringLiteral(
                      "Non inviato comando UpdateTheftParameter perchè versione FW non lo supporta.")),
                  c.perModule);
        if (!c.perModule)
            // Every string module of the table is served in turn, the missing one too.
            EXPECT_EQ(lines.filter(QStringLiteral("Aggiornato modulo QDX_S posizione ")),
                      (QStringList{QStringLiteral("Aggiornato modulo QDX_S posizione 1"),
                                   QStringLiteral("Aggiornato modulo QDX_S posizione 2"),
                                   QStringLiteral("Aggiornato modulo QDX_S posizione 3")}));
        // Warnings are not cleared between cases, so one raised in an earlier case fails here as
        // well.
        EXPECT_TRUE(warnings.isEmpty());
    }
}

TEST_F(TheftTransferTest, ADistributionThatStopsMovingFailsWithoutEndOfProgramming) {
    SimGroup& device = Device(1, 'A', 12, {CGruppoMaster::QdxS});
    // The negative step keeps the simulated distribution from advancing, so the run can only leave
    // its polling loop by the timeout, which the fixture shortens.
    device.setTheftStep(-1);
    const qint32 id = AddGroup(NewPlant(), 1, 1, {CGruppoMaster::QdxS});
    Run(ConfigTransfer::SendGroup, id);

    EXPECT_TRUE(
        trace.lines().contains(QStringLiteral("Uscito per timeout 15 sec. nel ciclo di controllo !!!!")));
    EXPECT_EQ(warnings, QStringList{TheftFailed});
    // Checked from both sides: the device's register was not set to 1, and no write to it was even
    // sent.
    EXPECT_NE(device.reg(0x3052), 1);
    for (const Request& r : Writes())
        EXPECT_NE(r.first, 0x3052);
}
