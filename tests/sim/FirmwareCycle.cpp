/*
 * Advances the cycle register just before it is read, by one or by the periods elapsed.
 */
#include "tests/sim/FirmwareCycle.h"

#include <algorithm>

void FirmwareCycle::setPeriod(int ms) {
    m_PeriodMs = std::max(0, ms);
    m_Since = Clock::now();
}

void FirmwareCycle::beforeRead(SimMemory& memory, uint16_t reg) {
    if (reg != Register)
        return;
    if (m_PeriodMs == 0) {
        advance(memory, 1);
        return;
    }
    const auto period = std::chrono::milliseconds(m_PeriodMs);
    const long long steps = (Clock::now() - m_Since) / period;
    // Moves on by whole periods only, keeping the remainder: 250 ms at a period of 100 gives two
    // steps and leaves 50 ms for the next read.
    m_Since += steps * period;
    advance(memory, steps);
}

void FirmwareCycle::advance(SimMemory& memory, long long steps) {
    if (m_ChangesLeft != Unlimited) {
        steps = std::min<long long>(steps, m_ChangesLeft);
        m_ChangesLeft -= static_cast<int>(steps);
    }
    if (steps > 0)
        memory.setWord(Register, static_cast<uint16_t>(memory.word(Register) + steps));
}
