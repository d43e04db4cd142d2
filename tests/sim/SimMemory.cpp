/*
 * Holds a device's registers, illegal ranges and record files in plain containers. Byte images are
 * built on the word functions, so both clip at the end of the memory in the same way.
 */
#include "tests/sim/SimMemory.h"

#include <algorithm>

SimMemory::SimMemory() : m_Words(Size, 0) {}

std::vector<uint16_t> SimMemory::words(uint16_t first, size_t count) const {
    // The sum is a size_t and can't wrap at 16 bits: 4 words from 65534 end at 65536, which gives
    // two.
    const size_t end = std::min(Size, first + count);
    return {m_Words.begin() + first, m_Words.begin() + static_cast<std::ptrdiff_t>(end)};
}

void SimMemory::setWords(uint16_t first, const std::vector<uint16_t>& values) {
    for (size_t i = 0; i < values.size() && first + i < Size; ++i)
        m_Words[first + i] = values[i];
}

std::vector<uint8_t> SimMemory::image(uint16_t first, size_t count) const {
    std::vector<uint8_t> bytes;
    for (uint16_t w : words(first, count)) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

void SimMemory::setImage(uint16_t first, const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> values;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        // An odd last byte becomes the low half of a word whose high byte is 0.
        const uint8_t high = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        values.push_back(static_cast<uint16_t>(bytes[i] | (high << 8)));
    }
    setWords(first, values);
}

void SimMemory::markIllegal(uint16_t first, size_t count) {
    m_Illegal.emplace_back(first, first + count);
}

bool SimMemory::legal(uint16_t first, size_t count) const {
    const size_t end = first + count;
    if (end > Size)
        return false;
    // Half-open ranges overlap when each starts before the other ends: with [100, 110) illegal, a
    // request for 109 fails and one for 110 passes.
    return std::none_of(m_Illegal.begin(), m_Illegal.end(),
                        [&](const auto& range) { return first < range.second && range.first < end; });
}

void SimMemory::setRecord(uint16_t file, uint16_t record, std::vector<uint16_t> words) {
    m_Records[{file, record}] = std::move(words);
}

void SimMemory::removeRecord(uint16_t file, uint16_t record) {
    m_Records.erase({file, record});
}

// Null means no such record; an existing but empty record gives a pointer to an empty vector.
const std::vector<uint16_t>* SimMemory::record(uint16_t file, uint16_t record) const {
    const auto it = m_Records.find({file, record});
    return it == m_Records.end() ? nullptr : &it->second;
}
