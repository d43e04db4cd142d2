#pragma once

#include <cstdint>

// The module type codes the simulator gives values of its own: the string
// modules (plain and with short-circuit detection) and the environment
// sensors; and the I/O modules.
struct SimModuleType {
    static bool isString(uint16_t type) { return type == 2 || type == 5; }
    static bool isEnvironment(uint16_t type) { return type == 3 || type == 8; }
    static bool isInputOutput(uint16_t type) { return type == 4 || type == 6 || type == 7; }
};
