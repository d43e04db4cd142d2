/*
 * Simulates a timed job behind one register. A write of 1 collects the positions of the string
 * modules and notes the start time; each later read works out from the elapsed time which position
 * to show, or 0 at the end. No timer runs, so the register moves on only when it is read.
 */
#include "tests/sim/TheftDistribution.h"

#include "tests/sim/SimModuleType.h"

#include <algorithm>

namespace {
constexpr uint16_t ModuleTable = 776;
} // namespace

void TheftDistribution::afterWrite(SimMemory& memory, uint16_t reg, uint16_t value) {
    if (reg != Register || value != 1)
        return;
    m_Positions.clear();
    for (uint16_t position = 1; position <= 15; ++position)
        if (SimModuleType::isString(memory.word(static_cast<uint16_t>(ModuleTable + 8 * (position - 1)))))
            m_Positions.push_back(position);
    m_Start = Clock::now();
    memory.setWord(Register, m_Positions.empty() ? 0 : m_Positions.front());
}

void TheftDistribution::beforeRead(SimMemory& memory, uint16_t reg) {
    if (reg != Register || m_Positions.empty())
        return;
    size_t index = 0;
    if (m_StepMs >= 0) {
        const auto step = std::chrono::milliseconds(std::max(1, m_StepMs));
        // With a 20 ms step, a read 45 ms after the write gives index 2, the third position
        // collected.
        index = static_cast<size_t>((Clock::now() - m_Start) / step);
    }
    if (index >= m_Positions.size()) {
        m_Positions.clear();
        memory.setWord(Register, 0);
    } else {
        memory.setWord(Register, m_Positions[index]);
    }
}
