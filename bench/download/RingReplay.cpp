/*
 * Cuts one ring's frames out of a logged run and sends them again through a bare client. pick()
 * has to come first: it fills m_Frames, which wireSeconds() and replay() both read, and both take
 * the size of each reply from replyBytes(). replay() keeps its clock on the exchanges alone and
 * afterwards compares the stored replies with their requests and with the group's records.
 */
#include "bench/download/RingReplay.h"

#include "bench/comm/BareClient.h"
#include "comm/ModbusFrame.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimGroup.h"

#include <algorithm>
#include <chrono>

namespace {
// A record request: address, 14h, 7, reference type 6, file, record, words, CRC.
constexpr size_t RecordRequestBytes = 12;
// A register read: address, function, first register, count, CRC.
constexpr size_t ReadRequestBytes = 8;
} // namespace

bool RingReplay::isRecordRequest(const std::vector<uint8_t>& frame) const {
    return frame.size() == RecordRequestBytes && frame[1] == ModbusRtu::ReadFileRecord &&
           ModbusRtu::word(frame, 4) == m_File;
}

bool RingReplay::isRefBRead(const std::vector<uint8_t>& frame) const {
    return frame.size() == ReadRequestBytes &&
           (frame[1] == ModbusRtu::ReadHolding || frame[1] == ModbusRtu::ReadInput) &&
           ModbusRtu::word(frame, 2) == m_RefB;
}

// Goes by frame size and function code alone, so a record request for another file still gets a
// length. The word count sits at byte 8 of a record request, the register count at byte 4 of a
// read.
size_t RingReplay::replyBytes(const std::vector<uint8_t>& frame) {
    if (frame.size() == RecordRequestBytes && frame[1] == ModbusRtu::ReadFileRecord)
        return size_t(ModbusFrame::RecordReplyLength(qint16(ModbusRtu::word(frame, 8))));
    if (frame.size() == ReadRequestBytes &&
        (frame[1] == ModbusRtu::ReadHolding || frame[1] == ModbusRtu::ReadInput))
        return size_t(ModbusFrame::ReadReplyLength(qint16(ModbusRtu::word(frame, 4))));
    return 0;
}

bool RingReplay::pick(const std::vector<FrameLog::Entry>& log) {
    m_Frames.clear();
    // first == log.size() stands for no request found. With record requests at entries 3 and 7 and
    // RefB reads at 8 and 9, entries 3 to 9 are kept, whatever lies between.
    size_t first = log.size(), last = 0;
    for (size_t i = 0; i < log.size(); ++i)
        if (isRecordRequest(log[i].bytes)) {
            first = std::min(first, i);
            last = i;
        }
    if (first == log.size())
        return false;
    while (last + 1 < log.size() && isRefBRead(log[last + 1].bytes))
        ++last;
    for (size_t i = first; i <= last; ++i)
        m_Frames.push_back(log[i].bytes);
    return true;
}

double RingReplay::wireSeconds(int baud) const {
    double bytes = 0;
    for (const auto& frame : m_Frames)
        bytes += double(frame.size() + replyBytes(frame));
    // At 9600 baud, 960 bytes take one second.
    return bytes * 10.0 / baud;
}

double RingReplay::replay(BareClient& client, SimGroup& group, std::string& failure) const {
    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<uint8_t>> replies;
    // Reserved before the clock starts, so that growing the list costs no measured time.
    replies.reserve(m_Frames.size());
    const auto start = Clock::now();
    for (const auto& frame : m_Frames) {
        const size_t expected = replyBytes(frame);
        if (expected == 0) {
            failure = "the ring's reading sent a frame of another kind";
            return -1;
        }
        replies.push_back(client.exchange(frame, expected));
        // The checks after the clock index into the replies, so a short one has to end the replay
        // here.
        if (replies.back().size() != expected) {
            failure = "a reply to the bare client came short";
            return -1;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Checked after the clock: the bare client does no more than a client must.
    for (size_t i = 0; i < m_Frames.size(); ++i) {
        const auto& reply = replies[i];
        if (!ModbusRtu::crcOk(reply) || reply[0] != m_Frames[i][0] || reply[1] != m_Frames[i][1]) {
            failure = "a reply to the bare client is not the reply to its request";
            return -1;
        }
        if (!isRecordRequest(m_Frames[i]))
            continue;
        std::vector<uint16_t> words;
        // Copied inside the edit and compared outside it; a record the group does not hold leaves
        // words empty and fails at the first word asked for.
        group.edit([&](SimMemory& memory) {
            if (const auto* held = memory.record(m_File, ModbusRtu::word(m_Frames[i], 6)))
                words = *held;
        });
        const size_t count = ModbusRtu::word(m_Frames[i], 8);
        for (size_t k = 0; k < count; ++k)
            if (k >= words.size() ||
                ModbusRtu::word(reply, ModbusFrame::RecordReplyData + 2 * k) != words[k]) {
                failure = "a record the bare client read differs from the device's";
                return -1;
            }
    }
    return seconds;
}
