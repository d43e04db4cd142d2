#pragma once

#include "tests/sim/FrameAssembler.h"
#include "tests/sim/SimPort.h"

// The RS485 line: several groups on one pseudo-terminal. A group answers
// only frames for its own address that came at its own speed (the speed the
// program set on the line); broadcast writes reach every group at that speed
// and get no answer; bad frames get none either.
class SimLine : public SimPort {
public:
    SimLine();
    ~SimLine() override;

protected:
    void received(const uint8_t* data, size_t size, Clock::time_point now) override;
    void tick(Clock::time_point now) override;
    std::optional<Clock::time_point> deadline() const override;

private:
    void process(const std::vector<uint8_t>& frame, Clock::time_point now);

    FrameAssembler m_Assembler; // port thread only
};
