/*
 * Plays a modem as a state machine driven by received bytes and by time. In the command states
 * bytes build a line that execute() runs at the carriage return; a dial ends in endDial(), at once
 * or from tick() when its delay is over. Online, dataBytes() separates a possible escape from
 * data, and tick() takes finished frames and passes them to process(). deadline() has to name
 * every moment at which tick() has something to do. State and settings are shared with the tests
 * under m_Mutex, while the line, the assembler and the escape count belong to the port thread.
 */
#include "tests/sim/SimModem.h"

#include "tests/sim/ModbusRtu.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr char DropCommand = 'd';
// Characters beyond this length are dropped, but the line still runs at its carriage return.
constexpr size_t MaxLine = 256;

struct ResultText {
    const char* text;
    int code;
};

// The number is what the program gets instead of the text when verbose mode is off (V0).
ResultText textOf(SimModem::DialResult result) {
    switch (result) {
    case SimModem::DialResult::Connect:
        return {"CONNECT", 1};
    case SimModem::DialResult::Busy:
        return {"BUSY", 7};
    case SimModem::DialResult::NoAnswer:
        return {"NO ANSWER", 8};
    case SimModem::DialResult::NoCarrier:
        return {"NO CARRIER", 3};
    case SimModem::DialResult::NoDialtone:
        return {"NO DIALTONE", 6};
    case SimModem::DialResult::Error:
        return {"ERROR", 4};
    case SimModem::DialResult::Delayed:
        return {"DELAYED", 24};
    case SimModem::DialResult::Blacklisted:
        return {"BLACKLISTED", 32};
    }
    return {"ERROR", 4};
}

const ResultText Ok{"OK", 0};
const ResultText Error{"ERROR", 4};
const ResultText NoCarrier{"NO CARRIER", 3};
const ResultText Ringing{"RINGING", 11};

// Dial strings match without the blanks and separators people type.
std::string normalized(const std::string& number) {
    // Both the numbers set by a test and the dialled one pass through here, so "(012) 34-5a" and
    // "012345A" are the same key.
    std::string out;
    for (char c : number)
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '-' && c != '(' && c != ')' && c != '.')
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The number following a command letter, or `fallback` when none follows.
int numberAt(const std::string& text, size_t& at, int fallback) {
    // Leaves `at` behind the last digit, ready for the next command: in "ATE0V1" with `at` at the
    // 0, it returns 0 and stops at the V.
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return fallback;
    int value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        value = value * 10 + (text[at++] - '0');
    return value;
}
} // namespace

SimModem::SimModem() {
    start();
}

SimModem::~SimModem() {
    // The port has to stop here, while the overrides and members that its thread uses still exist.
    stop();
}

void SimModem::setDialResult(const std::string& number, DialResult result) {
    std::lock_guard lock(m_Mutex);
    m_Results[normalized(number)] = result;
}

void SimModem::setDefaultDialResult(DialResult result) {
    std::lock_guard lock(m_Mutex);
    m_DefaultResult = result;
}

void SimModem::setDialDelay(int ms) {
    std::lock_guard lock(m_Mutex);
    // A negative delay counts as 0, which makes a dial end without entering Dialing.
    m_DialDelayMs = std::max(0, ms);
}

void SimModem::setGuardTime(int ms) {
    std::lock_guard lock(m_Mutex);
    m_GuardMs = std::max(0, ms);
}

void SimModem::setConnectText(const std::string& text) {
    std::lock_guard lock(m_Mutex);
    m_ConnectText = text;
}

void SimModem::setResultText(DialResult result, const std::string& text) {
    std::lock_guard lock(m_Mutex);
    // CONNECT has its own field, the one setConnectText() sets, so the later of the two calls
    // wins.
    if (result == DialResult::Connect)
        m_ConnectText = text;
    else
        m_ResultTexts[result] = text;
}

void SimModem::setRingback(bool on) {
    std::lock_guard lock(m_Mutex);
    m_Ringback = on;
}

SimModem::State SimModem::state() const {
    std::lock_guard lock(m_Mutex);
    return m_State;
}

bool SimModem::connected() const {
    // The state is read once, so a change between the two comparisons can't give a mixed answer.
    const State now = state();
    return now == State::Online || now == State::OnlineCommand;
}

std::vector<std::string> SimModem::commands() const {
    std::lock_guard lock(m_Mutex);
    return m_Commands;
}

std::string SimModem::dialledNumber() const {
    std::lock_guard lock(m_Mutex);
    return m_Number;
}

void SimModem::dropCall() {
    // Only posted, because hanging up touches the assembler and the escape count, which belong to
    // the port thread; command() does the work.
    post(DropCommand);
}

void SimModem::command(char command) {
    if (command == DropCommand)
        droppedCall();
}

void SimModem::droppedCall() {
    // A dial still in progress isn't a call yet, so it goes on undisturbed.
    if (!connected())
        return;
    hangUp();
    result(NoCarrier.text, NoCarrier.code);
}

void SimModem::droppedCallAfter(const std::vector<uint8_t>& reply) {
    // The reply and NO CARRIER leave in a single send, in that order; without a call the reply
    // goes out alone.
    std::vector<uint8_t> bytes = reply;
    if (connected()) {
        hangUp();
        const std::string text = resultText(NoCarrier.text, NoCarrier.code);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    send(bytes);
}

bool SimModem::replyWanted() const {
    // False in OnlineCommand too: the call is kept, but the link then carries command text.
    return state() == State::Online;
}

void SimModem::received(const uint8_t* data, size_t size, Clock::time_point now) {
    for (size_t i = 0; i < size; ++i) {
        // Read again for each byte, since one byte can change it: after a dial without delay
        // connects, the rest of the same buffer is already data.
        switch (state()) {
        case State::Online:
            dataBytes(data + i, size - i, now);
            return;
        case State::Dialing:
            // Any key but the line feed after the dial command aborts the
            // dial; what follows it is a new command.
            if (data[i] == '\n')
                break;
            // The aborting key is used up here and doesn't become part of the next command line.
            setState(State::Command);
            result(NoCarrier.text, NoCarrier.code);
            break;
        case State::Command:
        case State::OnlineCommand:
            commandByte(data[i], now);
            break;
        }
    }
}

void SimModem::commandByte(uint8_t byte, Clock::time_point now) {
    // Echoed before it is handled, so the carriage return precedes the result, and the line that
    // switches echo off is still echoed itself.
    if (m_Echo)
        send(std::vector<uint8_t>{byte});
    if (byte == '\r') {
        const std::string line = m_Line;
        m_Line.clear();
        execute(line, now);
    } else if (byte == '\b' || byte == 0x7F) {
        if (!m_Line.empty())
            m_Line.pop_back();
    } else if (byte != '\n' && m_Line.size() < MaxLine) {
        m_Line += static_cast<char>(byte);
    }
}

// Commands run from left to right with one result for the whole line. An error ends the line but
// undoes nothing: "ATE0K" switches echo off and then answers ERROR. Blank lines and lines without
// AT get no answer.
void SimModem::execute(const std::string& line, Clock::time_point now) {
    const auto begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return;
    std::string text = line.substr(begin);
    // Letters are matched in the upper-case copy; the original has the same positions and is kept
    // for the command list and the dial string.
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.rfind("AT", 0) != 0)
        return;
    {
        std::lock_guard lock(m_Mutex);
        m_Commands.push_back(text);
    }
    size_t at = 2;
    while (at < upper.size()) {
        const char letter = upper[at++];
        switch (letter) {
        case ' ':
            break;
        case 'D':
            // The dial string takes the rest of the line, and the dial reports its own result, so
            // no OK follows.
            dial(text.substr(at), now);
            return;
        case 'E':
        case 'V': {
            // A missing number counts as 0: "ATE" switches echo off just as "ATE0" does.
            const int value = numberAt(upper, at, 0);
            if (value > 1) {
                result(Error.text, Error.code);
                return;
            }
            (letter == 'E' ? m_Echo : m_Verbose) = value == 1;
            break;
        }
        case 'H':
            // Other values, such as H1, are accepted without effect.
            if (numberAt(upper, at, 0) == 0)
                hangUp();
            break;
        case 'Z':
            // Called only to step over the digits; the value doesn't matter.
            numberAt(upper, at, 0);
            hangUp();
            m_Echo = true;
            m_Verbose = true;
            break;
        case 'O':
            numberAt(upper, at, 0);
            if (state() != State::OnlineCommand) {
                result(Error.text, Error.code);
                return;
            }
            // Going back online takes the same path as a new connection: stale bytes are cleared,
            // the guard time starts anew and the connect text is sent.
            endDial(DialResult::Connect, now);
            return;
        case 'Q':
        case 'X':
        case 'L':
        case 'M':
        case 'I':
            numberAt(upper, at, 0);
            break;
        case 'S':
            // Steps over forms like "S7=45" and "S0?"; nothing is stored, and a query gets just
            // the OK.
            numberAt(upper, at, 0);
            if (at < upper.size() && (upper[at] == '=' || upper[at] == '?')) {
                ++at;
                numberAt(upper, at, 0);
            }
            break;
        case '&':
            // The letter after & must be skipped with it, or the D of "&D2" would start a dial.
            if (at < upper.size())
                ++at;
            numberAt(upper, at, 0);
            break;
        default:
            result(Error.text, Error.code);
            return;
        }
    }
    result(Ok.text, Ok.code);
}

void SimModem::dial(const std::string& text, Clock::time_point now) {
    // From OnlineCommand the kept call has to be hung up before a new dial.
    if (state() != State::Command) {
        result(Error.text, Error.code);
        return;
    }
    // "T 0123-45;" loses the semicolon and what follows, then the T, and is normalized to
    // "012345".
    std::string number = text.substr(0, text.find(';'));
    const auto first = number.find_first_not_of(' ');
    number = first == std::string::npos ? std::string() : number.substr(first);
    if (!number.empty() && (std::toupper(static_cast<unsigned char>(number[0])) == 'T' ||
                            std::toupper(static_cast<unsigned char>(number[0])) == 'P'))
        number.erase(0, 1);
    DialResult outcome;
    int delay;
    bool ringback;
    {
        std::lock_guard lock(m_Mutex);
        m_Number = normalized(number);
        const auto it = m_Results.find(m_Number);
        outcome = it == m_Results.end() ? m_DefaultResult : it->second;
        delay = m_DialDelayMs;
        ringback = m_Ringback;
    }
    if (ringback && (outcome == DialResult::Connect || outcome == DialResult::NoAnswer))
        result(Ringing.text, Ringing.code);
    // Without a delay the outcome is reported within the same received() call.
    if (delay == 0) {
        endDial(outcome, now);
        return;
    }
    // deadline() and tick() rely on these two while the state is Dialing.
    m_PendingResult = outcome;
    m_DialDue = now + std::chrono::milliseconds(delay);
    setState(State::Dialing);
}

// Ends a dial with its outcome and also serves the O command. A text set by the test replaces only
// the words; the numeric code stays the usual one.
void SimModem::endDial(DialResult outcome, Clock::time_point now) {
    if (outcome != DialResult::Connect) {
        setState(State::Command);
        const ResultText usual = textOf(outcome);
        std::string text = usual.text;
        {
            std::lock_guard lock(m_Mutex);
            const auto it = m_ResultTexts.find(outcome);
            if (it != m_ResultTexts.end())
                text = it->second;
        }
        result(text, usual.code);
        return;
    }
    std::string connectText;
    {
        std::lock_guard lock(m_Mutex);
        // Set before the text is sent, so a test that has read CONNECT also finds the modem
        // online.
        m_State = State::Online;
        connectText = m_ConnectText;
    }
    m_Assembler.clear();
    m_Plus = 0;
    // The guard time before an escape counts from the connection when no data has come yet.
    m_LastData = now;
    result(connectText, textOf(DialResult::Connect).code);
}

// Holds back up to three pluses that may be an escape. The first needs a guard time of silence
// before it and an empty assembler; the second and third only have to follow with no other byte
// between. The silence after them is checked in tick().
void SimModem::dataBytes(const uint8_t* data, size_t size, Clock::time_point now) {
    const auto quiet = guard();
    for (size_t i = 0; i < size; ++i) {
        const bool escape =
            data[i] == '+' && m_Plus < 3 && m_Assembler.empty() && (m_Plus > 0 || now - m_LastData >= quiet);
        if (escape) {
            ++m_Plus;
            m_PlusTime = now;
            continue;
        }
        // Any other byte, or a fourth plus, proves the held ones were data; they go in first to
        // keep the order, so "++A" arrives as sent.
        const std::vector<uint8_t> held(static_cast<size_t>(m_Plus), '+');
        m_Assembler.push(held.data(), held.size(), now);
        m_Plus = 0;
        m_Assembler.push(data + i, 1, now);
    }
    m_LastData = now;
    tick(now);
}

void SimModem::tick(Clock::time_point now) {
    const State current = state();
    if (current == State::Dialing && now >= m_DialDue) {
        endDial(m_PendingResult, now);
        return;
    }
    if (current != State::Online)
        return;
    // Measured from the last plus, so each further plus restarts the wait.
    if (m_Plus > 0 && now - m_PlusTime >= guard()) {
        if (m_Plus == 3) {
            m_Plus = 0;
            setState(State::OnlineCommand);
            result(Ok.text, Ok.code);
            return;
        }
        // Too few for an escape: they were data.
        const std::vector<uint8_t> held(static_cast<size_t>(m_Plus), '+');
        // Pushed with their arrival time, not the current one, so the silence since then isn't
        // lost.
        m_Assembler.push(held.data(), held.size(), m_PlusTime);
        m_Plus = 0;
    }
    const auto gap = silence();
    // Checked before every frame, because serving one can drop the call and the rest must then
    // stay unanswered.
    while (state() == State::Online) {
        auto frame = m_Assembler.take(now, gap);
        if (!frame)
            break;
        process(*frame, now);
    }
}

// While online this is the earlier of the frame's end and the end of the wait after a plus. Idle
// command states need no wake-up.
std::optional<SimPort::Clock::time_point> SimModem::deadline() const {
    const State current = state();
    if (current == State::Dialing)
        return m_DialDue;
    if (current != State::Online)
        return std::nullopt;
    auto due = m_Assembler.deadline(silence());
    if (m_Plus > 0) {
        const auto escape = m_PlusTime + guard();
        due = due ? std::min(*due, escape) : escape;
    }
    return due;
}

void SimModem::process(const std::vector<uint8_t>& frame, Clock::time_point now) {
    log(frame, now, currentBaud());
    if (frame.size() < 4 || !ModbusRtu::crcOk(frame))
        return;
    const uint8_t address = frame[0];
    if (address == ModbusRtu::Broadcast) {
        // No speed is given here or in the group lookup below, since groups behind a modem are
        // reached whatever their speed.
        broadcast(frame, std::nullopt);
        return;
    }
    if (address > ModbusRtu::LastAddress)
        return;
    // Tested before the group lookup, so these two functions reach the modem's memory under any
    // valid address, even one a group has.
    if (frame[1] == ModbusRtu::ModemRead || frame[1] == ModbusRtu::ModemWrite) {
        serve(frame, m_Memory);
        return;
    }
    if (SimGroup* group = findGroup(address, std::nullopt))
        serve(frame, *group);
}

void SimModem::result(const std::string& text, int code) {
    send(resultText(text, code));
}

std::string SimModem::resultText(const std::string& text, int code) const {
    // For a connection this gives the text between line ends, or just "1" and a carriage return.
    return m_Verbose ? "\r\n" + text + "\r\n" : std::to_string(code) + "\r";
}

void SimModem::setState(State state) {
    std::lock_guard lock(m_Mutex);
    m_State = state;
}

// Sends nothing; callers report the result. Clearing the assembler and the held pluses keeps
// leftovers of this call out of the next one.
void SimModem::hangUp() {
    setState(State::Command);
    m_Assembler.clear();
    m_Plus = 0;
}

SimPort::Clock::duration SimModem::guard() const {
    std::lock_guard lock(m_Mutex);
    return std::chrono::milliseconds(m_GuardMs);
}
