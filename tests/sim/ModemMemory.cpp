/*
 * Answers the modem's read and write functions from m_Memory and any other function with exception
 * 01. Both paths parse the block first and check its range second, so a malformed request gets
 * exception 03 even when its address is wrong too.
 */
#include "tests/sim/ModemMemory.h"

#include "tests/sim/ModbusRtu.h"

namespace {
bool inModem(uint16_t first, size_t count) {
    // The sum is a size_t, so a block that runs past FFFFh is not wrapped to a small number: FFFFh
    // + 2 is 65537.
    return first >= ModemMemory::First && first + count <= SimMemory::Size;
}
} // namespace

ModemMemory::Reply ModemMemory::serve(const std::vector<uint8_t>& request) {
    switch (request[1]) {
    case ModbusRtu::ModemRead:
        return read(request);
    case ModbusRtu::ModemWrite:
        return write(request);
    default:
        return ModbusRtu::exception(request[0], request[1], ModbusRtu::IllegalFunction);
    }
}

ModemMemory::Reply ModemMemory::read(const std::vector<uint8_t>& request) {
    const uint8_t address = request[0], function = request[1];
    const auto block = ModbusRtu::readBlock(request);
    if (!block)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    if (!inModem(block->first, block->count))
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalAddress);
    return ModbusRtu::readReply(address, function, m_Memory.words(block->first, block->count));
}

ModemMemory::Reply ModemMemory::write(const std::vector<uint8_t>& request) {
    const uint8_t address = request[0], function = request[1];
    const auto block = ModbusRtu::writeBlock(request);
    if (!block)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    if (!inModem(block->first, block->words.size()))
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalAddress);
    // Reached only once the whole block has passed, so a refused write changes no register.
    m_Memory.setWords(block->first, block->words);
    return ModbusRtu::writeReply(address, function, block->first, static_cast<uint16_t>(block->words.size()));
}
