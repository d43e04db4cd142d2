/*
 * Makes up log records from the time of day and a step index counted back from the newest record,
 * so the same input gives the same record. fill reads the module types from the group's memory,
 * builds each record with measure or event and hands it to LogRing::append, which moves RefB. All
 * of this runs inside one SimGroup::edit, under the group's lock.
 */
#include "tests/sim/PlausibleRecords.h"

#include "comm/QdxRegister.h"
#include "tests/sim/SimModuleType.h"
#include "tests/sim/SimGroup.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;

// 0 at night, 1 at noon.
double Sun(const std::tm& when) {
    const double hour = when.tm_hour + when.tm_min / 60.0;
    // The sine starts at 06:00 and peaks at 12:00, 09:00 giving about 0.71; its negative half, the
    // night, is cut to 0.
    return std::max(0.0, std::sin(Pi * (hour - 6.0) / 12.0));
}

uint16_t Word(double value) {
    return static_cast<uint16_t>(static_cast<int16_t>(std::lround(value)));
}

void PutLong(std::vector<uint16_t>& words, size_t at, uint32_t value) {
    // Low word first: 500000 (7A120h) becomes A120h, 0007h.
    words[at] = static_cast<uint16_t>(value & 0xFFFF);
    words[at + 1] = static_cast<uint16_t>(value >> 16);
}

// std::tm counts months from 0 and years from 1900, so May 2024 (4, 124) gives 1805h in word 1.
void PutDate(std::vector<uint16_t>& words, const std::tm& when) {
    // Bytes 2..7: month, year - 2000, hour, day, second, minute.
    words[1] = static_cast<uint16_t>(((when.tm_mon + 1) & 0xFF) | ((when.tm_year - 100) & 0xFF) << 8);
    words[2] = static_cast<uint16_t>((when.tm_hour & 0xFF) | (when.tm_mday & 0xFF) << 8);
    words[3] = static_cast<uint16_t>((when.tm_sec & 0xFF) | (when.tm_min & 0xFF) << 8);
}
} // namespace

std::vector<uint16_t> PlausibleRecords::measure(const std::tm& when, int index,
                                                const std::vector<uint16_t>& modules) {
    std::vector<uint16_t> words(LogRing::recordWords(LogRing::Kind::Measures), 0);
    PutDate(words, when);
    const double sun = Sun(when);
    // The master: two temperatures (0.1 degrees), the efficiency (0.1 %)
    // and the AC energy (0.1 kWh), which only grows.
    words[5] = Word(150 + 150 * sun);
    words[6] = Word(120 + 100 * sun);
    words[7] = Word(sun > 0 ? 940 + 10 * (index % 3) : 0);
    // The index falls towards the newest record, so subtracting it makes the energy rise with
    // time: 40 (4 kWh) a step, 900000 at index 0. max keeps the unsigned product from wrapping
    // beyond index 10000.
    const uint32_t energy = 500000 + 40u * static_cast<uint32_t>(std::max(0, 10000 - index));
    PutLong(words, 9, energy);
    for (size_t p = 1; p <= modules.size() && p <= 15; ++p) {
        // Seven words a module: position 1 starts at word 11, position 15 at 109 and ends at 115,
        // the last of the record.
        const size_t block = 11 + 7 * (p - 1);
        const uint16_t type = modules[p - 1];
        words[block] = type;
        if (SimModuleType::isString(type)) {
            const double current = 800 * sun * (1.0 - 0.02 * static_cast<double>(p % 4)); // 0.01 A
            const double voltage = sun > 0 ? 5800 + 60 * static_cast<double>(p % 3) : 0;  // 0.1 V
            words[block + 1] = Word(voltage);
            words[block + 2] = Word(current);
            // 0.1 V times 0.01 A is 0.001 W, hence the divisor: at noon position 4 has 5860 and
            // 800, which gives 469, or 4.69 kW.
            words[block + 3] = Word(voltage * current / 10000.0); // 0.01 kW
            words[block + 4] = Word(sun > 0 ? 975 - 5 * static_cast<double>(p % 3) : 0);
            PutLong(words, block + 5, energy / 4 + 1000u * static_cast<uint32_t>(p));
        } else if (SimModuleType::isEnvironment(type)) {
            words[block + 1] = Word(120 + 300 * sun);  // module 0.1 degrees
            words[block + 2] = Word(100 + 120 * sun);  // air 0.1 degrees
            words[block + 3] = Word(950000 * sun / 1000); // irradiation
            words[block + 4] = Word(20 + index % 30);  // wind 0.1 m/s
        }
    }
    return words;
}

std::vector<uint16_t> PlausibleRecords::event(const std::tm& when, int index) {
    std::vector<uint16_t> words(LogRing::recordWords(LogRing::Kind::Events), 0);
    PutDate(words, when);
    // In turn an alarm, a digital input, a command and an error, each with
    // the bus position 1 and codes of its kind.
    constexpr uint16_t Types[] = {0, 1, 3, 4};
    const uint16_t type = Types[index % 4];
    words[4] = type;
    words[5] = 1;
    switch (type) {
    case 0:
        words[6] = static_cast<uint16_t>(index % 11); // the alarm variable
        words[7] = 520;
        words[8] = 500;
        words[9] = 480;
        words[10] = 1;
        break;
    case 1:
        words[6] = static_cast<uint16_t>(index % 2);
        // Events of one type are four steps apart, so the division by 4 comes first to make this
        // value alternate: 0, 1, 0 for index 1, 5, 9.
        words[7] = static_cast<uint16_t>((index / 4) % 2);
        break;
    case 3:
        words[6] = static_cast<uint16_t>(1 + index % 3);
        break;
    default:
        words[6] = static_cast<uint16_t>(index % 19);
        words[7] = static_cast<uint16_t>((index / 4) % 2);
        break;
    }
    return words;
}

void PlausibleRecords::fill(SimGroup& group, LogRing::Kind kind, int count, std::time_t newest) {
    // One short of the ring, so RefB cannot come round to the slot it started from.
    count = std::clamp(count, 0, static_cast<int>(LogRing::Size) - 1);
    const int step = kind == LogRing::Kind::Measures ? MeasureStepMinutes : EventStepMinutes;
    group.edit([&](SimMemory& memory) {
        std::vector<uint16_t> modules;
        for (uint16_t p = 1; p <= 15; ++p)
            modules.push_back(memory.word(static_cast<uint16_t>(QdxRegister::ModuleTable + 8 * (p - 1))));
        for (int back = count - 1; back >= 0; --back) {
            // Oldest first: 4 measures lie 45, 30, 15 and 0 minutes before newest.
            const std::time_t at = newest - static_cast<std::time_t>(back) * step * 60;
            std::tm when{};
            localtime_r(&at, &when);
            LogRing::append(memory, kind,
                            kind == LogRing::Kind::Measures ? measure(when, back, modules) : event(when, back));
        }
    });
}
