#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// The request frames a port received, good or bad, in arrival order.
class FrameLog {
public:
    struct Entry {
        std::vector<uint8_t> bytes;
        std::chrono::steady_clock::time_point time; // when the frame was complete
        int baud = 0;                               // line speed the frame came at
    };

    void append(Entry frame);
    std::vector<Entry> frames() const;
    size_t size() const;
    void clear();
    // True once the log holds at least `count` frames; false when the time is up.
    bool waitFor(size_t count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Grown;
    std::vector<Entry> m_Frames;
};
