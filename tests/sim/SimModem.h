#pragma once

#include "tests/sim/FrameAssembler.h"
#include "tests/sim/ModemMemory.h"
#include "tests/sim/SimPort.h"

#include <map>
#include <string>
#include <vector>

// A Hayes modem on its own pseudo-terminal with the groups of the called
// plant behind it. In command mode it takes AT command lines (AT, Z, E0/E1,
// V0/V1, D/DT/DP<number>, H/H0, O, and the harmless Q, X, L, M, I, S, &
// settings); a dial ends with the result set for the number, or the default
// one. Online, Modbus frames go to the groups behind it (whatever their
// speed), and 43h/46h to the modem's own memory; "+++" between two guard
// times of silence returns to command mode with the call kept. A dropped
// call sends NO CARRIER and returns to command mode.
class SimModem : public SimPort {
public:
    enum class State { Command, Dialing, Online, OnlineCommand };
    enum class DialResult { Connect, Busy, NoAnswer, NoCarrier, NoDialtone, Error, Delayed, Blacklisted };

    SimModem();
    ~SimModem() override;

    void setDialResult(const std::string& number, DialResult result);
    void setDefaultDialResult(DialResult result);
    void setDialDelay(int ms);
    void setGuardTime(int ms);
    // The text of a connection in verbose mode ("CONNECT" unless set).
    void setConnectText(const std::string& text);
    // The text a dial result is reported with in verbose mode, for modems
    // that word it their own way ("NO DIAL TONE"); its usual one unless set.
    void setResultText(DialResult result, const std::string& text);
    // When on, a dial that reaches the far end (CONNECT or NO ANSWER) reports
    // RINGING as the far end starts ringing, before the dial delay runs.
    void setRingback(bool on);

    State state() const;
    bool connected() const;
    // The AT command lines received, as typed.
    std::vector<std::string> commands() const;
    // The number of the last dial, without blanks and separators.
    std::string dialledNumber() const;
    // Loses the call now, as the telephone line would.
    void dropCall();
    ModemMemory& memory() { return m_Memory; }

protected:
    void received(const uint8_t* data, size_t size, Clock::time_point now) override;
    void tick(Clock::time_point now) override;
    std::optional<Clock::time_point> deadline() const override;
    void command(char command) override;
    void droppedCall() override;
    void droppedCallAfter(const std::vector<uint8_t>& reply) override;
    bool replyWanted() const override;

private:
    void commandByte(uint8_t byte, Clock::time_point now);
    void execute(const std::string& line, Clock::time_point now);
    void dial(const std::string& text, Clock::time_point now);
    void endDial(DialResult result, Clock::time_point now);
    void dataBytes(const uint8_t* data, size_t size, Clock::time_point now);
    void process(const std::vector<uint8_t>& frame, Clock::time_point now);
    void result(const std::string& text, int code);
    std::string resultText(const std::string& text, int code) const;
    void setState(State state);
    void hangUp();
    Clock::duration guard() const;

    // Settings and what the tests read, under m_Mutex.
    std::map<std::string, DialResult> m_Results;
    DialResult m_DefaultResult = DialResult::Connect;
    int m_DialDelayMs = 0;
    int m_GuardMs = 1000;
    std::string m_ConnectText = "CONNECT";
    std::map<DialResult, std::string> m_ResultTexts;
    bool m_Ringback = false;
    State m_State = State::Command;
    std::vector<std::string> m_Commands;
    std::string m_Number;

    // The port thread's own.
    bool m_Echo = true;
    bool m_Verbose = true;
    std::string m_Line;
    DialResult m_PendingResult = DialResult::Connect;
    Clock::time_point m_DialDue;
    FrameAssembler m_Assembler;
    int m_Plus = 0;
    Clock::time_point m_PlusTime;
    Clock::time_point m_LastData;
    ModemMemory m_Memory;
};
