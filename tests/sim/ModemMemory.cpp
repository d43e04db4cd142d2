#include "tests/sim/ModemMemory.h"

#include "tests/sim/ModbusRtu.h"

namespace {
constexpr size_t MaxReadWords = 125;
constexpr size_t MaxWriteWords = 123;

bool inModem(uint16_t first, size_t count) {
    return first >= ModemMemory::First && first + count <= SimMemory::Size;
}
} // namespace

uint16_t ModemMemory::reg(uint16_t reg) const {
    std::lock_guard lock(m_Mutex);
    return m_Memory.word(reg);
}

void ModemMemory::setReg(uint16_t reg, uint16_t value) {
    std::lock_guard lock(m_Mutex);
    m_Memory.setWord(reg, value);
}

std::vector<uint16_t> ModemMemory::regs(uint16_t first, size_t count) const {
    std::lock_guard lock(m_Mutex);
    return m_Memory.words(first, count);
}

std::optional<std::vector<uint8_t>> ModemMemory::respond(const std::vector<uint8_t>& request) {
    if (request.size() < 4)
        return std::nullopt;
    std::lock_guard lock(m_Mutex);
    switch (request[1]) {
    case ModbusRtu::ModemRead:
        return read(request);
    case ModbusRtu::ModemWrite:
        return write(request);
    default:
        return ModbusRtu::exception(request[0], request[1], ModbusRtu::IllegalFunction);
    }
}

std::vector<uint8_t> ModemMemory::read(const std::vector<uint8_t>& request) {
    const uint8_t address = request[0], function = request[1];
    if (request.size() != 8)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    const uint16_t first = ModbusRtu::word(request, 2);
    const size_t count = ModbusRtu::word(request, 4);
    if (count < 1 || count > MaxReadWords)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    if (!inModem(first, count))
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalAddress);
    return ModbusRtu::readReply(address, function, m_Memory.words(first, count));
}

std::vector<uint8_t> ModemMemory::write(const std::vector<uint8_t>& request) {
    const uint8_t address = request[0], function = request[1];
    if (request.size() < 9)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    const uint16_t first = ModbusRtu::word(request, 2);
    const size_t count = ModbusRtu::word(request, 4);
    const size_t bytes = request[6];
    if (count < 1 || count > MaxWriteWords || bytes != 2 * count || request.size() != 9 + bytes)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    if (!inModem(first, count))
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalAddress);
    for (size_t i = 0; i < count; ++i)
        m_Memory.setWord(static_cast<uint16_t>(first + i), ModbusRtu::word(request, 7 + 2 * i));
    return ModbusRtu::writeReply(address, function, first, static_cast<uint16_t>(count));
}
