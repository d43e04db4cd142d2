/*
 * Builds the test plant as two matching halves: the configuration of each group and the simulated
 * masters that answer for it. Both must name the same module types, since block 1 of a master
 * stands for position 1, block 2 for position 2 and so on.
 */
#include "tests/liveview/AlarmPlant.h"

#include "model/CLinkAlarm.h"
#include "tests/sim/SimLiveValues.h"
#include "tests/sim/SimPort.h"

namespace AlarmPlant {

std::vector<LiveGroupBuilder> Groups() {
    LiveGroupBuilder g0({{1, 2}, {2, 5}, {3, 3}, {4, 7}}, QStringLiteral("Roof east"));
    g0.main.setStringControlFunction(1);
    g0.main.setPVEfficiencyEnable(1);
    g0.main.setDCACEfficiencyEnable(1);
    g0.temp.setFunctInputChannel(1);
    // Inputs are addressed by module position, 4, but outputs by position minus 1, 3: these lines
    // configure the same I/O module.
    g0.links.setDigInUse(4, 0, 1);
    g0.links.setTypeDigOut(3, 0, CLinkAlarm::AlarmOutput);
    g0.links.setTotalLinkAlarm(3, 0, 1);
    LiveGroupBuilder g1({{1, 2}}, QStringLiteral("Roof west"));
    return {g0, g1};
}

void AddDevices(SimPort& line) {
    SimGroup& d10 = line.addGroup(10, 38400);
    d10.setFirmware('C', 3);
    SimLiveValues::setBlock(d10, 0, {1, 0x0000, 251, 263, 931, 0, 54321, 0});
    SimLiveValues::setString(d10, 1, 2, 0, 5821, 812, 473, 968, 123456);
    SimLiveValues::setString(d10, 2, 5, 0, 5790, 805, 466, 951, 120001);
    SimLiveValues::setBlock(d10, 3, {3, 0, 412, 187, 865, 32, 0, 0});
    SimLiveValues::setBlock(d10, 4, {7, 0, 1, 0, 0, 1, 0, 0});
    SimGroup& d11 = line.addGroup(11, 38400);
    SimLiveValues::setString(d11, 1, 2, 0x0021, 5500, 5, 30, 700, 900);
}

} // namespace AlarmPlant
