/*
 * A locked queue of faults, filled by inject and used up request by request through take.
 */
#include "tests/sim/FaultPlan.h"

void FaultPlan::inject(const Fault& fault) {
    if (fault.count == 0)
        return;
    std::lock_guard lock(m_Mutex);
    m_Faults.push_back(fault);
}

void FaultPlan::clear() {
    std::lock_guard lock(m_Mutex);
    m_Faults.clear();
}

bool FaultPlan::empty() const {
    std::lock_guard lock(m_Mutex);
    return m_Faults.empty();
}

std::optional<Fault> FaultPlan::take() {
    std::lock_guard lock(m_Mutex);
    if (m_Faults.empty())
        return std::nullopt;
    Fault fault = m_Faults.front();
    // The copy above keeps the count from before this use; a fault of count 2 leaves the queue at
    // its second take.
    if (fault.count != Fault::UntilCleared && --m_Faults.front().count <= 0)
        m_Faults.pop_front();
    return fault;
}
