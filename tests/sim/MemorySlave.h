#pragma once

#include "tests/sim/FaultPlan.h"
#include "tests/sim/SimMemory.h"
#include "tests/sim/SimSlave.h"

#include <mutex>

// A slave that answers from a memory of its own (a group's master, the
// modem's memory): the memory, the lock held around every request and every
// access from a test, and the faults planned for its requests.
class MemorySlave : public SimSlave {
public:
    uint16_t reg(uint16_t reg) const;
    void setReg(uint16_t reg, uint16_t value);
    std::vector<uint16_t> regs(uint16_t first, size_t count) const;

    FaultPlan& faults() override { return m_Faults; }
    // A frame too short to name a function gets no answer; any other is
    // served under the lock.
    std::optional<std::vector<uint8_t>> respond(const std::vector<uint8_t>& request) final;

protected:
    using Reply = std::vector<uint8_t>;
    virtual Reply serve(const std::vector<uint8_t>& request) = 0;

    mutable std::mutex m_Mutex;
    SimMemory m_Memory;
    FaultPlan m_Faults;
};
