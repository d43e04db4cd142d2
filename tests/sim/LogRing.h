#pragma once

#include "tests/sim/SimBehaviour.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// One log ring of a master: 10000 records in a record file, RefA (the last
// record read) and RefB (the last record written) in two registers. The
// firmware appends at RefB + 1 with the wrap at 10000 and RefB follows; the
// program moves RefA with its log reset. As a behaviour of a group it can
// append records while the program reads the ring, the way a master goes on
// logging during a download.
class LogRing : public SimBehaviour {
public:
    static constexpr uint16_t Size = 10000;
    enum class Kind { Measures, Events };

    explicit LogRing(Kind kind) : m_Kind(kind) {}

    static uint16_t file(Kind kind) { return kind == Kind::Measures ? 0 : 1; }
    static uint16_t recordWords(Kind kind) { return kind == Kind::Measures ? 116 : 16; }
    static uint16_t refARegister(Kind kind) { return kind == Kind::Measures ? 736 : 738; }
    static uint16_t refBRegister(Kind kind) { return kind == Kind::Measures ? 737 : 739; }

    // Any values, also the impossible ones a broken master could report.
    static void setPointers(SimMemory& memory, Kind kind, uint16_t refA, uint16_t refB);
    // Stores a record at RefB + 1 (after 9999 comes 0) and moves RefB there.
    static void append(SimMemory& memory, Kind kind, std::vector<uint16_t> words);
    // A record of the ring dated day.month.year (2000..2255) at hour:minute,
    // with `marker` in word 5 (measures: the first master value; events: the
    // first value after the type word 4, which is `eventType`).
    static std::vector<uint16_t> record(Kind kind, int year, int month, int day, uint16_t marker,
                                        int hour = 12, int minute = 0, uint16_t eventType = 3);

    // Once `afterReads` records of this ring have been read, the `count`
    // records make(0) .. make(count - 1) are appended, once.
    void appendDuringReads(int afterReads, int count, std::function<std::vector<uint16_t>(int)> make);
    // Records of this ring read so far.
    int reads() const { return m_Reads.load(); }

    void beforeRecordRead(SimMemory& memory, uint16_t file, uint16_t record) override;

private:
    const Kind m_Kind;
    std::atomic<int> m_Reads{0};
    int m_AfterReads = -1;
    int m_Count = 0;
    std::function<std::vector<uint16_t>(int)> m_Make;
};
