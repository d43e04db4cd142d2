#pragma once

#include "tests/sim/Fault.h"

#include <deque>
#include <mutex>
#include <optional>

// Faults waiting for the requests to come, in the order they were injected:
// the first one spoils its requests, then the next takes over. A fault that
// lasts until cleared keeps the ones behind it waiting.
class FaultPlan {
public:
    void inject(const Fault& fault);
    void clear();
    bool empty() const;
    // The fault for the request now being served, counted as used.
    std::optional<Fault> take();

private:
    mutable std::mutex m_Mutex;
    std::deque<Fault> m_Faults;
};
