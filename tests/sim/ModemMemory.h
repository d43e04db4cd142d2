#pragma once

#include "comm/QdxRegister.h"

#include "tests/sim/FaultPlan.h"
#include "tests/sim/SimMemory.h"
#include "tests/sim/SimSlave.h"

#include <mutex>

// The GSM modem's own memory (registers 8000h and up, the SMS forwarding
// settings), which the modem serves itself in data mode for any unicast
// address: 43h reads it with the layout and reply of 04h, 46h writes it
// with the layout of 10h and the reply of 10h (address and count echoed).
class ModemMemory : public SimSlave {
public:
    static constexpr uint16_t First = QdxRegister::ModemMemory;

    uint16_t reg(uint16_t reg) const;
    void setReg(uint16_t reg, uint16_t value);
    std::vector<uint16_t> regs(uint16_t first, size_t count) const;

    FaultPlan& faults() override { return m_Faults; }
    std::optional<std::vector<uint8_t>> respond(const std::vector<uint8_t>& request) override;

private:
    std::vector<uint8_t> read(const std::vector<uint8_t>& request);
    std::vector<uint8_t> write(const std::vector<uint8_t>& request);

    mutable std::mutex m_Mutex;
    SimMemory m_Memory;
    FaultPlan m_Faults;
};
