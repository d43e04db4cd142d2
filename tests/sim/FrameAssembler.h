#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// Cuts the byte stream of a line into request frames: a frame ends as soon
// as the length its function fixes has arrived, or else at the silent
// interval after its last byte.
class FrameAssembler {
public:
    using Clock = std::chrono::steady_clock;

    void push(const uint8_t* data, size_t size, Clock::time_point now);
    std::optional<std::vector<uint8_t>> take(Clock::time_point now, Clock::duration silence);
    // When the bytes waiting now end a frame by silence; none when nothing waits.
    std::optional<Clock::time_point> deadline(Clock::duration silence) const;
    bool empty() const { return m_Buffer.empty(); }
    void clear() { m_Buffer.clear(); }

private:
    std::vector<uint8_t> m_Buffer;
    Clock::time_point m_Last;
};
