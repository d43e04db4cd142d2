#pragma once

#include "tests/sim/FaultPlan.h"

#include <cstdint>
#include <optional>
#include <vector>

// Whatever answers request frames on a port: a group's master, a modem's
// own memory. The port has checked the CRC and the address already.
class SimSlave {
public:
    virtual ~SimSlave() = default;

    // The reply frame, or none when the request gets no answer.
    virtual std::optional<std::vector<uint8_t>> respond(const std::vector<uint8_t>& request) = 0;
    virtual FaultPlan& faults() = 0;
};
