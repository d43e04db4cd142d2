#pragma once

#include "tests/sim/SimBehaviour.h"

#include <cstdint>

// Live values that move as a plant's do: every read of the variable memory
// gives the master and each string or environment module of the group new
// values around a working point, so a live view shows them change.
class ChangingLiveValues : public SimBehaviour {
public:
    void beforeRead(SimMemory& memory, uint16_t reg) override;
    // The values of step `step` into the memory, by the module types there.
    static void apply(SimMemory& memory, int step);

private:
    int m_Step = 0;
};
