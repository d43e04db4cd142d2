/*
 * Counts down the matching writes let through, then injects its fault once: with two passing, the
 * third does it.
 */
#include "tests/sim/FaultOnWrite.h"

void FaultOnWrite::afterWrite(SimMemory& memory, uint16_t reg, uint16_t value) {
    (void)memory;
    (void)value;
    if (m_Fired || reg != m_Register)
        return;
    if (m_Passing > 0) {
        --m_Passing;
        return;
    }
    m_Fired = true;
    m_Plan.inject(m_Fault);
}
