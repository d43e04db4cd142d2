#pragma once

#include "tests/liveview/LiveGroupBuilder.h"

#include <vector>

class SimPort;

// A plant of two groups for the live view window: G0 "Roof east" (two string
// modules, an environment module and an I/O module with a theft input and an
// alarm output) and G1 "Roof west", whose one string module is in alarm and
// error. Their masters answer at bus addresses 10 and 11, at 38400 baud.
namespace AlarmPlant {

// The two groups' configurations, G0 first.
std::vector<LiveGroupBuilder> Groups();
// The two masters with their live values on the line.
void AddDevices(SimPort& line);

} // namespace AlarmPlant
