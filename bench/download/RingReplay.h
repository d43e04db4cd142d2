#pragma once

#include "tests/sim/FrameLog.h"

#include <cstdint>
#include <string>
#include <vector>

class BareClient;
class SimGroup;

// The frames a download sent while it read one log ring, picked from the
// line's log: its record requests of the ring's record file, from the first
// to the last, and the reads of the ring's RefB register right after them
// (the re-read that looks for records logged meanwhile). Replayed by a bare
// client on the same line, they show what reading the ring costs the line
// and the simulator by themselves.
class RingReplay {
public:
    RingReplay(uint16_t file, uint16_t refBRegister) : m_File(file), m_RefB(refBRegister) {}

    // Picks the ring's frames out of a run's log; false when it holds none.
    bool pick(const std::vector<FrameLog::Entry>& log);
    size_t frames() const { return m_Frames.size(); }
    // The time the ring's requests and replies take on the wire, at 10 bits a byte.
    double wireSeconds(int baud) const;
    // Sends every frame and reads its whole reply, one after the other, and
    // checks each reply: its length, its CRC, and for a record the words
    // `group` holds. Returns the seconds from the first request to the last
    // reply, or a negative number with `failure` set.
    double replay(BareClient& client, SimGroup& group, std::string& failure) const;

private:
    bool isRecordRequest(const std::vector<uint8_t>& frame) const;
    bool isRefBRead(const std::vector<uint8_t>& frame) const;
    // The length of the reply a frame asks for, 0 for a frame of no other kind.
    static size_t replyBytes(const std::vector<uint8_t>& frame);

    const uint16_t m_File;
    const uint16_t m_RefB;
    std::vector<std::vector<uint8_t>> m_Frames;
};
