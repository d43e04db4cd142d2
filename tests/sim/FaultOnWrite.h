#pragma once

#include "tests/sim/Fault.h"
#include "tests/sim/FaultPlan.h"
#include "tests/sim/SimBehaviour.h"

// Arms a fault for the requests that follow a write of a register (the
// first one, or the one after `passing` earlier writes): a fault in the
// middle of a long run, at a known place of it. The request that wrote the
// register is answered as usual.
class FaultOnWrite : public SimBehaviour {
public:
    FaultOnWrite(FaultPlan& plan, uint16_t reg, Fault fault, int passing = 0)
        : m_Plan(plan), m_Register(reg), m_Fault(fault), m_Passing(passing) {}

    void afterWrite(SimMemory& memory, uint16_t reg, uint16_t value) override;
    bool fired() const { return m_Fired; }

private:
    FaultPlan& m_Plan;
    uint16_t m_Register;
    Fault m_Fault;
    int m_Passing;
    bool m_Fired = false;
};
