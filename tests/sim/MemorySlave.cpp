/*
 * Puts one mutex around a slave's memory, for tests through reg, setReg and regs and for requests
 * through respond, which calls serve with the lock already held.
 */
#include "tests/sim/MemorySlave.h"

uint16_t MemorySlave::reg(uint16_t reg) const {
    std::lock_guard lock(m_Mutex);
    return m_Memory.word(reg);
}

void MemorySlave::setReg(uint16_t reg, uint16_t value) {
    std::lock_guard lock(m_Mutex);
    m_Memory.setWord(reg, value);
}

std::vector<uint16_t> MemorySlave::regs(uint16_t first, size_t count) const {
    std::lock_guard lock(m_Mutex);
    return m_Memory.words(first, count);
}

std::optional<std::vector<uint8_t>> MemorySlave::respond(const std::vector<uint8_t>& request) {
    if (request.size() < 4)
        return std::nullopt;
    std::lock_guard lock(m_Mutex);
    return serve(request);
}
