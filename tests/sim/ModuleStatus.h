#pragma once

#include <cstdint>
#include <optional>

// The status word a module reports in its live block when it is in alarm
// (some of its values out of their limits) or in error (a fault of the
// module), as a real module of that type sets it: a string module in alarm
// has a weak string (current, power, efficiency and string control), in
// error it is too hot; an environment module in alarm reads both
// temperatures out of limits, in error it is too hot; the master in alarm
// reads probe channel 1 out of limits, in error it holds wrong parameters.
// An I/O module shows its alarms by its inputs, not by its status word.
class ModuleStatus {
public:
    enum class State { Alarm, Error };

    // The status word of the module of `type` (the master when `master`) in
    // that state; none when the type has no such bits.
    static std::optional<uint16_t> word(uint16_t type, bool master, State state);
};
