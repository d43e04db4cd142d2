/*
 * Picks the status word by module type and state, testing the master first so that its type is
 * ignored.
 */
#include "tests/sim/ModuleStatus.h"

#include "tests/sim/SimModuleType.h"

namespace {
constexpr uint16_t bit(int n) {
    return static_cast<uint16_t>(1u << n);
}
} // namespace

std::optional<uint16_t> ModuleStatus::word(uint16_t type, bool master, State state) {
    const bool alarm = state == State::Alarm;
    if (master)
        return alarm ? bit(7) : bit(2);
    // Bits 5 to 8 together make 01E0h; the error bit 3 alone makes 0008h.
    if (SimModuleType::isString(type))
        return alarm ? static_cast<uint16_t>(bit(5) | bit(6) | bit(7) | bit(8)) : bit(3);
    if (SimModuleType::isEnvironment(type))
        return alarm ? static_cast<uint16_t>(bit(6) | bit(7)) : bit(5);
    if (SimModuleType::isInputOutput(type) && !alarm)
        return bit(1);
    return std::nullopt;
}
