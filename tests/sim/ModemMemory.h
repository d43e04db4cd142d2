#pragma once

#include "comm/QdxRegister.h"

#include "tests/sim/MemorySlave.h"

// The GSM modem's own memory (registers 8000h and up, the SMS forwarding
// settings), which the modem serves itself in data mode for any unicast
// address: 43h reads it with the layout and reply of 04h, 46h writes it
// with the layout of 10h and the reply of 10h (address and count echoed).
class ModemMemory : public MemorySlave {
public:
    static constexpr uint16_t First = QdxRegister::ModemMemory;

private:
    Reply serve(const std::vector<uint8_t>& request) override;
    Reply read(const std::vector<uint8_t>& request);
    Reply write(const std::vector<uint8_t>& request);
};
