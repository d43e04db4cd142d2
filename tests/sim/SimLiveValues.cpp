/*
 * Lays out live values as 8-word blocks and writes them to a group's registers.
 */
#include "tests/sim/SimLiveValues.h"

#include "tests/sim/SimGroup.h"

#include <vector>

void SimLiveValues::setBlock(SimGroup& group, int k, const std::array<uint16_t, BlockWords>& words) {
    if (k < 0 || k > 15)
        return;
    // Block 3 starts at 768 + 8 x 3 = 792.
    group.setRegs(static_cast<uint16_t>(FirstRegister + BlockWords * k),
                  std::vector<uint16_t>(words.begin(), words.end()));
}

void SimLiveValues::setString(SimGroup& group, int position, uint16_t type, uint16_t status, uint16_t voltage,
                              uint16_t current, uint16_t power, uint16_t efficiency, uint32_t energy) {
    // Energy goes low word first: 70000 (11170h) becomes 4464, then 1.
    setBlock(group, position,
             {type, status, voltage, current, power, efficiency, static_cast<uint16_t>(energy & 0xFFFF),
              static_cast<uint16_t>(energy >> 16)});
}
