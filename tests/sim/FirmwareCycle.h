#pragma once

#include "comm/QdxRegister.h"

#include "tests/sim/SimBehaviour.h"

#include <chrono>

// Register 5007h, the word the master's firmware changes once per cycle; the
// older anti-theft procedure waits for two changes of it after each write.
// By default it changes at every read, so that wait costs three reads; with
// a period it changes with the time instead. A limit freezes it after that
// many further changes (a firmware that stops cycling).
class FirmwareCycle : public SimBehaviour {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr uint16_t Register = QdxRegister::FirmwareCycle;
    static constexpr int Unlimited = -1;

    // 0: one change per read; above 0: one change per period.
    void setPeriod(int ms);
    void setChangesLeft(int changes) { m_ChangesLeft = changes; }

    void beforeRead(SimMemory& memory, uint16_t reg) override;

private:
    void advance(SimMemory& memory, long long steps);

    int m_PeriodMs = 0;
    int m_ChangesLeft = Unlimited;
    Clock::time_point m_Since = Clock::now();
};
