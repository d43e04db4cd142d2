#pragma once

#include "comm/QdxRegister.h"

#include <array>
#include <cstdint>

class SimGroup;

// The variable memory of a group's master (registers 768..895): 16 blocks of
// 8 words, block 0 the master itself, block k the module at bus position k;
// each block starts with the module's type code and status word, then its
// values.
class SimLiveValues {
public:
    static constexpr uint16_t FirstRegister = QdxRegister::VariableMemory;
    static constexpr int BlockWords = 8;

    // Writes the 8 words of block k (0..15).
    static void setBlock(SimGroup& group, int k, const std::array<uint16_t, BlockWords>& words);
    // A string module: voltage (0.1 V), current (0.01 A), power (0.01 kW),
    // efficiency (0.1 %) and DC energy (0.1 kWh).
    static void setString(SimGroup& group, int position, uint16_t type, uint16_t status, uint16_t voltage,
                          uint16_t current, uint16_t power, uint16_t efficiency, uint32_t energy);
};
