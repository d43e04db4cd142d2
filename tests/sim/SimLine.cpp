/*
 * Turns the bytes on the line into frames by its silence gap and hands each intact one to the
 * group at its address and the current speed, or to all groups at that speed for a broadcast.
 */
#include "tests/sim/SimLine.h"

#include "tests/sim/ModbusRtu.h"

SimLine::SimLine() {
    start();
}

SimLine::~SimLine() {
    stop();
}

void SimLine::received(const uint8_t* data, size_t size, Clock::time_point now) {
    m_Assembler.push(data, size, now);
    tick(now);
}

void SimLine::tick(Clock::time_point now) {
    const auto gap = silence();
    while (auto frame = m_Assembler.take(now, gap))
        process(*frame, now);
}

std::optional<SimPort::Clock::time_point> SimLine::deadline() const {
    return m_Assembler.deadline(silence());
}

void SimLine::process(const std::vector<uint8_t>& frame, Clock::time_point now) {
    const int baud = currentBaud();
    log(frame, now, baud);
    // Address, function and two CRC bytes make four, the shortest possible frame.
    if (frame.size() < 4 || !ModbusRtu::crcOk(frame))
        return;
    if (frame[0] == ModbusRtu::Broadcast) {
        broadcast(frame, baud);
        return;
    }
    if (SimGroup* group = findGroup(frame[0], baud))
        serve(frame, *group);
}
