/*
 * Rewrites the simulated variable memory just before it is read, so that successive reads differ.
 * beforeRead counts the steps and apply works out the values from the step number alone, so a test
 * can call apply itself and know what a given step holds.
 */
#include "tests/sim/ChangingLiveValues.h"

#include "comm/QdxRegister.h"
#include "tests/sim/SimModuleType.h"

#include <cmath>

namespace {
constexpr int BlockWords = 8;

// Block 0 is the master's, 1 to 15 the modules'; block 3 starts 24 words into the variable memory.
uint16_t Block(int k) {
    return static_cast<uint16_t>(QdxRegister::VariableMemory + BlockWords * k);
}

// Goes through int16_t so that a negative value keeps its two's complement form: -5 becomes FFFBh.
// The rounded value must fit 16 signed bits.
uint16_t Word(double value) {
    return static_cast<uint16_t>(static_cast<int16_t>(std::lround(value)));
}

// Low word first: 00012345h is stored as 2345h, then 0001h.
void PutLong(SimMemory& memory, uint16_t reg, uint32_t value) {
    memory.setWord(reg, static_cast<uint16_t>(value & 0xFFFF));
    memory.setWord(static_cast<uint16_t>(reg + 1), static_cast<uint16_t>(value >> 16));
}
} // namespace

void ChangingLiveValues::beforeRead(SimMemory& memory, uint16_t reg) {
    // Once per read of the variable memory: at its first register.
    if (reg == QdxRegister::VariableMemory)
        apply(memory, ++m_Step);
}

void ChangingLiveValues::apply(SimMemory& memory, int step) {
    // A slow swing of a few percent around the working point.
    const double swing = std::sin(step * 0.7);
    const uint16_t master = Block(0);
    memory.setWord(static_cast<uint16_t>(master + 2), Word(285 + 10 * swing)); // 0.1 degrees
    memory.setWord(static_cast<uint16_t>(master + 3), Word(224 + 6 * swing));
    memory.setWord(static_cast<uint16_t>(master + 4), Word(947 + 4 * swing)); // 0.1 %
    PutLong(memory, static_cast<uint16_t>(master + 6), 512340u + static_cast<uint32_t>(step));
    for (int p = 1; p <= 15; ++p) {
        const uint16_t block = Block(p);
        // The module type is only read here; a block whose type is neither of the two below keeps
        // its contents.
        const uint16_t type = memory.word(block);
        if (SimModuleType::isString(type)) {
            const double voltage = 5920 + 40 * swing + 25 * (p % 3); // 0.1 V
            // Adding p shifts the phase, so the strings do not all peak at the same step.
            const double current = 780 + 30 * std::sin(step * 0.7 + p); // 0.01 A
            memory.setWord(static_cast<uint16_t>(block + 2), Word(voltage));
            memory.setWord(static_cast<uint16_t>(block + 3), Word(current));
            // 0.1 V times 0.01 A is 0.001 W, and 10000 of those make 0.01 kW: 5920 and 780 give
            // 462, or 4.62 kW.
            memory.setWord(static_cast<uint16_t>(block + 4), Word(voltage * current / 10000.0)); // 0.01 kW
            memory.setWord(static_cast<uint16_t>(block + 5), Word(978 + 5 * swing)); // 0.1 %
            PutLong(memory, static_cast<uint16_t>(block + 6), 125000u + 1000u * p + static_cast<uint32_t>(step));
        } else if (SimModuleType::isEnvironment(type)) {
            memory.setWord(static_cast<uint16_t>(block + 2), Word(412 + 8 * swing));
            memory.setWord(static_cast<uint16_t>(block + 3), Word(231 + 4 * swing));
            memory.setWord(static_cast<uint16_t>(block + 4), Word(860 + 40 * swing)); // W/m2
            memory.setWord(static_cast<uint16_t>(block + 5), Word(34 + 10 * swing));
        }
    }
}
