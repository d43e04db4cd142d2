/*
 * Keeps frames in one vector under one mutex; append wakes threads blocked in waitFor, and readers
 * get a copy taken under the lock.
 */
#include "tests/sim/FrameLog.h"

void FrameLog::append(Entry frame) {
    {
        std::lock_guard lock(m_Mutex);
        m_Frames.push_back(std::move(frame));
    }
    // Notified after the lock is released, so a woken waiter finds it free of this thread.
    m_Grown.notify_all();
}

std::vector<FrameLog::Entry> FrameLog::frames() const {
    std::lock_guard lock(m_Mutex);
    return m_Frames;
}

size_t FrameLog::size() const {
    std::lock_guard lock(m_Mutex);
    return m_Frames.size();
}

void FrameLog::clear() {
    std::lock_guard lock(m_Mutex);
    m_Frames.clear();
}

bool FrameLog::waitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_Mutex);
    return m_Grown.wait_for(lock, timeout, [&] { return m_Frames.size() >= count; });
}
