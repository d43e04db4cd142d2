/*
 * Buffers received bytes in push and cuts at most one frame from their front per take, so a caller
 * repeats take until it returns nothing.
 */
#include "tests/sim/FrameAssembler.h"

#include "tests/sim/ModbusRtu.h"

void FrameAssembler::push(const uint8_t* data, size_t size, Clock::time_point now) {
    if (size == 0)
        return;
    m_Buffer.insert(m_Buffer.end(), data, data + size);
    m_Last = now;
}

std::optional<std::vector<uint8_t>> FrameAssembler::take(Clock::time_point now, Clock::duration silence) {
    if (m_Buffer.empty())
        return std::nullopt;
    size_t cut = 0;
    const auto expected = ModbusRtu::requestLength(m_Buffer.data(), m_Buffer.size());
    // A known length wins over the silence, and bytes beyond it stay for the next frame: 11 bytes
    // with 8 expected leave 3.
    if (expected && m_Buffer.size() >= *expected)
        cut = *expected;
    else if (m_Buffer.size() >= ModbusRtu::MaxFrame)
        cut = ModbusRtu::MaxFrame;
    else if (now - m_Last >= silence)
        cut = m_Buffer.size();
    if (cut == 0)
        return std::nullopt;
    std::vector<uint8_t> frame(m_Buffer.begin(), m_Buffer.begin() + static_cast<std::ptrdiff_t>(cut));
    m_Buffer.erase(m_Buffer.begin(), m_Buffer.begin() + static_cast<std::ptrdiff_t>(cut));
    return frame;
}

std::optional<FrameAssembler::Clock::time_point> FrameAssembler::deadline(Clock::duration silence) const {
    if (m_Buffer.empty())
        return std::nullopt;
    // Each push of new bytes moves this on, since the silence counts from the last one.
    return m_Last + silence;
}
