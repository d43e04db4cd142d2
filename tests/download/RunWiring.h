#pragma once

#include "comm/CCommConfig.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// How the PC reaches the group of a run test: over the plant's network (the
// group of the archive), or wired to it alone (no archive key).
struct RunWiring {
    const char* name;
    qint16 interfaceType;
};

inline const RunWiring kRunWirings[] = {{"PlantOfTheArchive", CCommConfig::PlantRS485},
                                        {"GroupWiredToThePC", CCommConfig::DirectRS485}};

// Named in the test list by its name.
inline void PrintTo(const RunWiring& wiring, std::ostream* os) {
    *os << wiring.name;
}

inline std::string RunWiringName(const ::testing::TestParamInfo<RunWiring>& info) {
    return info.param.name;
}
