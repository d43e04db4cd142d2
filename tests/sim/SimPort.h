#pragma once

#include "tests/sim/FaultPlan.h"
#include "tests/sim/FrameLog.h"
#include "tests/sim/SimGroup.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SimSlave;

// A pseudo-terminal served by a thread of its own: the program under test
// opens the slave side (`path`), the port reads and writes the master side.
// The port keeps a slave descriptor open itself, so the line settings the
// program makes stay readable and the line never hangs up between opens.
// Groups, faults and the frame log may be used from any thread.
class SimPort {
public:
    using Clock = std::chrono::steady_clock;

    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;
    virtual ~SimPort();

    const std::string& path() const { return m_Path; }

    // Throws std::invalid_argument for an address outside 1..247 or an
    // address already served at that speed.
    SimGroup& addGroup(int address, int baud = 9600);
    // The first group added at that address, or none.
    SimGroup* group(int address) const;

    // Faults of the port, taken before those of the group a request is for.
    // Only requests that something on the port serves count: a frame for an
    // absent address, at another speed or with a bad CRC uses up no fault.
    void injectFault(const Fault& fault) { m_Faults.inject(fault); }
    FaultPlan& faults() { return m_Faults; }
    FrameLog& requests() { return m_Log; }

    // When on, every byte takes 10 bit times at the speed the program set,
    // both ways: a byte the port sends goes out after its time, and a byte
    // the program writes reaches the port only after its own time, behind
    // the bytes before it, so a request is answered no sooner than the line
    // could have carried it.
    void setWireTime(bool on) { m_WireTime = on; }
    // The speed the program set on the slave side, in baud (0 when unknown).
    int currentBaud() const;
    // The stop bits the program set, 1 or 2 (0 when unknown). A
    // pseudo-terminal keeps 8 data bits without parity whatever is set, so
    // the speed and the stop bits are all of the framing that shows.
    int currentStopBits() const;

protected:
    SimPort();
    // The derived class starts the thread when it is built and stops it
    // before its own members go.
    void start();
    void stop();
    // Hands a command to the port thread (`command` runs it there).
    void post(char command);

    virtual void received(const uint8_t* data, size_t size, Clock::time_point now) = 0;
    virtual void tick(Clock::time_point now) = 0;
    // When `tick` is next due; none while nothing waits.
    virtual std::optional<Clock::time_point> deadline() const = 0;
    virtual void command(char command) { (void)command; }
    virtual void droppedCall() {}
    // Sends `reply` and loses the call in the same write; a wired line only sends it.
    virtual void droppedCallAfter(const std::vector<uint8_t>& reply) { send(reply); }
    // False when a reply that is ready must not go out any more.
    virtual bool replyWanted() const { return true; }

    void log(const std::vector<uint8_t>& frame, Clock::time_point now, int baud);
    // Answers one request for `slave`, with the faults that apply to it.
    void serve(const std::vector<uint8_t>& request, SimSlave& slave);
    // Writes of a broadcast reach every group at the speed; nobody answers.
    void broadcast(const std::vector<uint8_t>& request, std::optional<int> baud);
    // With a speed: the group that listens at that speed; without: any.
    SimGroup* findGroup(uint8_t address, std::optional<int> baud) const;
    void send(const std::vector<uint8_t>& bytes);
    void send(const std::string& text);
    // Waits, running posted commands; false when the port is stopping.
    bool pause(std::chrono::milliseconds time);
    bool pauseUntil(Clock::time_point until);
    // 3.5 character times at the current speed, at least 2 ms.
    Clock::duration silence() const;

    // Guards the groups and the state of the derived port.
    mutable std::mutex m_Mutex;

private:
    void run();
    bool runCommands();
    void writeAll(const uint8_t* data, size_t size);
    // When `size` bytes read at `now` have crossed the line.
    Clock::time_point arrival(size_t size, Clock::time_point now);

    int m_Master = -1;
    int m_Slave = -1;
    int m_Wake[2] = {-1, -1};
    std::string m_Path;
    std::thread m_Thread;
    std::atomic<bool> m_WireTime{false};
    Clock::time_point m_InputEnd{}; // port thread only: the last byte in has crossed the line
    bool m_Stopping = false;
    std::vector<std::unique_ptr<SimGroup>> m_Groups;
    FaultPlan m_Faults;
    FrameLog m_Log;
};
