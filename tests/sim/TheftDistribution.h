#pragma once

#include "comm/QdxRegister.h"

#include "tests/sim/SimBehaviour.h"

#include <chrono>
#include <vector>

// Register 3053h: writing 1 starts the distribution of the anti-theft values
// to the string modules of the bus (types 2 and 5 in the module table at
// 776 + 8i). While it runs the register reads as the position being served,
// each for one step, in ascending order; then it reads 0. A negative step
// leaves it stuck at the first position.
class TheftDistribution : public SimBehaviour {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr uint16_t Register = QdxRegister::TheftDistribution;

    void setStep(int ms) { m_StepMs = ms; }

    void beforeRead(SimMemory& memory, uint16_t reg) override;
    void afterWrite(SimMemory& memory, uint16_t reg, uint16_t value) override;

private:
    int m_StepMs = 20;
    std::vector<uint16_t> m_Positions; // left to serve; empty when idle
    Clock::time_point m_Start;
};
