#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The memory a device serves: 65536 16-bit registers and its record files.
// Words stay in device form here; `image`/`setImage` convert to and from the
// program's memory images (word k in bytes 2k, low byte, and 2k + 1).
// Not locked: the owner of a memory holds its lock around every use.
class SimMemory {
public:
    static constexpr size_t Size = 0x10000;

    SimMemory();

    uint16_t word(uint16_t reg) const { return m_Words[reg]; }
    void setWord(uint16_t reg, uint16_t value) { m_Words[reg] = value; }
    // Registers past FFFFh are not there: reads give none, writes stop short.
    std::vector<uint16_t> words(uint16_t first, size_t count) const;
    void setWords(uint16_t first, const std::vector<uint16_t>& values);
    std::vector<uint8_t> image(uint16_t first, size_t count) const;
    void setImage(uint16_t first, const std::vector<uint8_t>& bytes);

    // A request touching a register of an illegal range gets exception 02.
    void markIllegal(uint16_t first, size_t count);
    void clearIllegal() { m_Illegal.clear(); }
    bool legal(uint16_t first, size_t count) const;

    // Record files, by file number and record number; a record read asks for
    // a number of words and is served from the record's first words.
    void setRecord(uint16_t file, uint16_t record, std::vector<uint16_t> words);
    void removeRecord(uint16_t file, uint16_t record);
    void clearRecords() { m_Records.clear(); }
    const std::vector<uint16_t>* record(uint16_t file, uint16_t record) const;

private:
    std::vector<uint16_t> m_Words;
    std::vector<std::pair<size_t, size_t>> m_Illegal; // [first, end)
    std::map<std::pair<uint16_t, uint16_t>, std::vector<uint16_t>> m_Records;
};
