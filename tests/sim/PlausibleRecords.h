#pragma once

#include "tests/sim/LogRing.h"

#include <cstdint>
#include <ctime>
#include <vector>

class SimGroup;

// Log rings of records that look like a plant's: for trying the program
// without hardware. Measures are 15 minutes apart, events an hour apart, the
// newest at `newest`; their values follow the sun over the day and fit the
// modules the group holds (string modules, the environment module).
class PlausibleRecords {
public:
    static constexpr int MeasureStepMinutes = 15;
    static constexpr int EventStepMinutes = 60;

    // Appends `count` records (at most a ring's size) to the group's ring,
    // the oldest first.
    static void fill(SimGroup& group, LogRing::Kind kind, int count, std::time_t newest);
    // The record of the `index`-th step back from `newest` for modules of
    // the given types (bus positions 1..15, type 0 none).
    static std::vector<uint16_t> measure(const std::tm& when, int index, const std::vector<uint16_t>& modules);
    static std::vector<uint16_t> event(const std::tm& when, int index);
};
