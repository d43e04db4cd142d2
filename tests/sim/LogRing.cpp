/*
 * Writes dated records into a master's ring and keeps RefB on the newest one. A planned batch
 * waits in m_Make until enough reads of the ring have been counted, then goes through the same
 * append.
 */
#include "tests/sim/LogRing.h"

void LogRing::setPointers(SimMemory& memory, Kind kind, uint16_t refA, uint16_t refB) {
    memory.setWord(refARegister(kind), refA);
    memory.setWord(refBRegister(kind), refB);
}

void LogRing::append(SimMemory& memory, Kind kind, std::vector<uint16_t> words) {
    const uint16_t last = memory.word(refBRegister(kind));
    // 9999 wraps to 0, and so does an impossible pointer such as 65535; 41 gives 42.
    const auto next = static_cast<uint16_t>(last >= Size - 1 ? 0 : last + 1);
    words.resize(recordWords(kind), 0);
    memory.setRecord(file(kind), next, std::move(words));
    memory.setWord(refBRegister(kind), next);
}

std::vector<uint16_t> LogRing::record(Kind kind, int year, int month, int day, uint16_t marker, int hour,
                                      int minute, uint16_t eventType) {
    std::vector<uint16_t> words(recordWords(kind), 0);
    // Bytes 2..7: month, year - 2000, hour, day, second, minute.
    words[1] = static_cast<uint16_t>((month & 0xFF) | ((year - 2000) & 0xFF) << 8);
    // 14:30 on the 7th gives 070Eh here and 1E00h in the next word, seconds 0.
    words[2] = static_cast<uint16_t>((hour & 0xFF) | (day & 0xFF) << 8);
    words[3] = static_cast<uint16_t>((minute & 0xFF) << 8);
    if (kind == Kind::Events)
        words[4] = eventType;
    words[5] = marker;
    return words;
}

void LogRing::appendDuringReads(int afterReads, int count, std::function<std::vector<uint16_t>(int)> make) {
    m_AfterReads = afterReads;
    m_Count = count;
    m_Make = std::move(make);
}

void LogRing::beforeRecordRead(SimMemory& memory, uint16_t recordFile, uint16_t record) {
    (void)record;
    if (recordFile != file(m_Kind))
        return;
    const int reads = ++m_Reads;
    // With afterReads 2 the batch lands just before the third record is looked up; clearing m_Make
    // afterwards keeps it from running again.
    if (m_Make && reads == m_AfterReads + 1) {
        for (int i = 0; i < m_Count; ++i)
            append(memory, m_Kind, m_Make(i));
        m_Make = nullptr;
    }
}
