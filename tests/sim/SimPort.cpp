/*
 * Plays the far end of a serial line on a pseudo-terminal. One thread polls the master side and a
 * wake pipe, delays the bytes it read until they would have crossed the wire, and hands them to
 * the derived port, which can answer through serve or broadcast. Commands from other threads
 * arrive as single bytes in the pipe, so a wait in pauseUntil still hears them. Replies leave
 * through send, paced or at once, and end in writeAll. The group list is shared under m_Mutex,
 * while m_Stopping and m_InputEnd belong to the port thread.
 */
#include "tests/sim/SimPort.h"

#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimSlave.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr char Quit = 'q';

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The B constants are codes that need not equal their number, hence the table. A speed outside it
// gives 0, which arrival and send take as unknown and then do not pace.
int baudOf(speed_t speed) {
    switch (speed) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return 0;
    }
}

// Ten bits a byte, in nanoseconds: 10000000000 / 9600 = 1041666 ns. The speed must be above 0,
// which the callers check first.
std::chrono::nanoseconds byteTime(int baud) {
    return std::chrono::nanoseconds(10000000000LL / baud);
}

timespec toTimespec(SimPort::Clock::duration left) {
    // A deadline already past becomes zero; ppoll refuses a negative timeout, and run would then
    // leave its loop.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(left, {})).count();
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}
} // namespace

SimPort::SimPort() {
    if (openpty(&m_Master, &m_Slave, nullptr, nullptr, nullptr) != 0)
        fail("openpty");
    char name[PATH_MAX];
    if (ttyname_r(m_Slave, name, sizeof name) != 0)
        fail("ttyname_r");
    m_Path = name;
    termios tio{};
    if (tcgetattr(m_Slave, &tio) != 0)
        fail("tcgetattr");
    // Frames are binary: without raw mode the terminal would echo them, translate CR and act on
    // control bytes.
    cfmakeraw(&tio);
    cfsetspeed(&tio, B9600);
    if (tcsetattr(m_Slave, TCSANOW, &tio) != 0)
        fail("tcsetattr");
    // writeAll relies on a full terminal refusing bytes instead of blocking the port thread.
    fcntl(m_Master, F_SETFL, fcntl(m_Master, F_GETFL) | O_NONBLOCK);
    fcntl(m_Master, F_SETFD, FD_CLOEXEC);
    fcntl(m_Slave, F_SETFD, FD_CLOEXEC);
    // runCommands reads until the pipe is empty, so the read end must not block.
    if (pipe2(m_Wake, O_NONBLOCK | O_CLOEXEC) != 0)
        fail("pipe2");
}

SimPort::~SimPort() {
    stop();
    for (int fd : {m_Master, m_Slave, m_Wake[0], m_Wake[1]})
        if (fd >= 0)
            close(fd);
}

SimGroup& SimPort::addGroup(int address, int baud) {
    if (address < 1 || address > ModbusRtu::LastAddress)
        throw std::invalid_argument("group address outside 1..247");
    std::lock_guard lock(m_Mutex);
    // One address may be served at several speeds; only the same pair of address and speed is
    // refused.
    for (const auto& g : m_Groups)
        if (g->address() == address && g->baud() == baud)
            throw std::invalid_argument("a group already answers at that address and speed");
    // Each group has its own allocation, so the reference returned here survives later growth of
    // the vector.
    m_Groups.push_back(std::make_unique<SimGroup>(address, baud));
    return *m_Groups.back();
}

SimGroup* SimPort::group(int address) const {
    return findGroup(static_cast<uint8_t>(address), std::nullopt);
}

int SimPort::currentBaud() const {
    termios tio{};
    // The settings belong to the terminal and not to a descriptor, so m_Slave shows what the
    // program set through its own.
    if (tcgetattr(m_Slave, &tio) != 0)
        return 0;
    return baudOf(cfgetospeed(&tio));
}

int SimPort::currentStopBits() const {
    termios tio{};
    if (tcgetattr(m_Slave, &tio) != 0)
        return 0;
    return (tio.c_cflag & CSTOPB) ? 2 : 1;
}

void SimPort::start() {
    m_Thread = std::thread(&SimPort::run, this);
}

void SimPort::stop() {
    // Makes a second stop, or one without a start, do nothing.
    if (!m_Thread.joinable())
        return;
    post(Quit);
    m_Thread.join();
}

void SimPort::post(char command) {
    while (write(m_Wake[1], &command, 1) < 0 && errno == EINTR) {
    }
}

void SimPort::run() {
    std::vector<uint8_t> buffer(4096);
    while (!m_Stopping) {
        pollfd fds[2] = {{m_Wake[0], POLLIN, 0}, {m_Master, POLLIN, 0}};
        // Asked anew each round, because received, tick or a command may have moved it. With none
        // due, ppoll waits until input or a posted command wakes it.
        const auto due = deadline();
        timespec left{};
        if (due)
            left = toTimespec(*due - Clock::now());
        if (ppoll(fds, 2, due ? &left : nullptr, nullptr) < 0 && errno != EINTR)
            break;
        if ((fds[0].revents & POLLIN) && !runCommands())
            break;
        if (fds[1].revents & POLLIN) {
            const ssize_t got = read(m_Master, buffer.data(), buffer.size());
            if (got > 0) {
                const auto arrived = arrival(static_cast<size_t>(got), Clock::now());
                // The bytes are held back until their wire time is over, with commands still
                // running meanwhile.
                if (!pauseUntil(arrived))
                    break;
                received(buffer.data(), static_cast<size_t>(got), arrived);
            }
        } else if (fds[1].revents & (POLLHUP | POLLERR)) {
            // No slave side is open; wait instead of spinning on the hang-up.
            if (!pause(std::chrono::milliseconds(10)))
                break;
        }
        tick(Clock::now());
    }
}

bool SimPort::runCommands() {
    char commands[64];
    ssize_t got;
    while ((got = read(m_Wake[0], commands, sizeof commands)) > 0)
        for (ssize_t i = 0; i < got; ++i) {
            // Commands read behind the quit byte are dropped.
            if (commands[i] == Quit)
                m_Stopping = true;
            else if (!m_Stopping)
                command(commands[i]);
        }
    return !m_Stopping;
}

SimPort::Clock::time_point SimPort::arrival(size_t size, Clock::time_point now) {
    const int baud = currentBaud();
    if (!m_WireTime || baud <= 0)
        return now;
    // Bytes written while earlier ones are still on the line queue behind them.
    m_InputEnd = std::max(now, m_InputEnd) + byteTime(baud) * static_cast<long long>(size);
    return m_InputEnd;
}

bool SimPort::pause(std::chrono::milliseconds time) {
    return pauseUntil(Clock::now() + time);
}

bool SimPort::pauseUntil(Clock::time_point until) {
    while (!m_Stopping) {
        const auto now = Clock::now();
        if (now >= until)
            return true;
        // A command cuts the sleep short, and the loop then works out the time still left.
        // Commands can therefore run in the middle of serve.
        pollfd fd{m_Wake[0], POLLIN, 0};
        const timespec left = toTimespec(until - now);
        if (ppoll(&fd, 1, &left, nullptr) > 0)
            runCommands();
    }
    return false;
}

SimPort::Clock::duration SimPort::silence() const {
    const auto floor = std::chrono::milliseconds(2);
    const int baud = currentBaud();
    if (baud <= 0)
        return floor;
    // 35000000 / 9600 gives 3645 us; at 19200 baud the result is 1822 us and the 2 ms floor
    // applies.
    return std::max<Clock::duration>(floor, std::chrono::microseconds(35000000LL / baud));
}

void SimPort::log(const std::vector<uint8_t>& frame, Clock::time_point now, int baud) {
    m_Log.append({frame, now, baud});
}

// Takes a group fault only when the port has none, so one request uses up one fault. No answer, a
// dropped call and an exception return before respond, leaving the slave's memory as it was; the
// other faults spoil a reply whose write is already done.
void SimPort::serve(const std::vector<uint8_t>& request, SimSlave& slave) {
    std::optional<Fault> fault = m_Faults.take();
    if (!fault)
        fault = slave.faults().take();
    const auto is = [&](Fault::Kind kind) { return fault && fault->kind == kind; };
    if (is(Fault::Kind::NoAnswer))
        return;
    if (is(Fault::Kind::DroppedCall)) {
        droppedCall();
        return;
    }
    if (is(Fault::Kind::Exception)) {
        send(ModbusRtu::exception(request[0], request[1], static_cast<uint8_t>(fault->value)));
        return;
    }
    auto reply = slave.respond(request);
    if (!reply || reply->empty())
        return;
    // The altered byte must lie before the CRC, and the frame is sealed again, so the CRC holds
    // over wrong content.
    if (is(Fault::Kind::Altered) && reply->size() > 2 &&
        static_cast<size_t>(fault->value) < reply->size() - 2) {
        reply->resize(reply->size() - 2);
        (*reply)[static_cast<size_t>(fault->value)] ^= 0xFF;
        reply = ModbusRtu::sealed(std::move(*reply));
    }
    if (is(Fault::Kind::BadCrc))
        reply->back() ^= 0xFF;
    if (is(Fault::Kind::ShortFrame)) {
        // At least one byte is cut and at least one stays: a value of 2 leaves 5 bytes of 7.
        const size_t cut =
            std::clamp<size_t>(static_cast<size_t>(std::max(fault->value, 1)), 1, reply->size() - 1);
        reply->resize(reply->size() - cut);
    }
    if (is(Fault::Kind::Slow) && !pause(std::chrono::milliseconds(fault->value)))
        return;
    // Asked after the pause, since a command run there may have ended the call.
    if (!replyWanted())
        return;
    if (is(Fault::Kind::DropAfterReply))
        droppedCallAfter(*reply);
    else
        send(*reply);
}

void SimPort::broadcast(const std::vector<uint8_t>& request, std::optional<int> baud) {
    if (request[1] != ModbusRtu::WriteSingle && request[1] != ModbusRtu::WriteMultiple)
        return;
    std::lock_guard lock(m_Mutex);
    for (const auto& g : m_Groups)
        if (!baud || g->baud() == *baud)
            g->respond(request);
}

SimGroup* SimPort::findGroup(uint8_t address, std::optional<int> baud) const {
    // The mutex is not recursive: a caller must not hold it already.
    std::lock_guard lock(m_Mutex);
    for (const auto& g : m_Groups)
        if (g->address() == address && (!baud || g->baud() == *baud))
            return g.get();
    return nullptr;
}

void SimPort::send(const std::string& text) {
    send(std::vector<uint8_t>(text.begin(), text.end()));
}

void SimPort::send(const std::vector<uint8_t>& bytes) {
    const int baud = currentBaud();
    if (!m_WireTime || baud <= 0) {
        writeAll(bytes.data(), bytes.size());
        return;
    }
    const auto each = byteTime(baud);
    const auto start = Clock::now();
    size_t sent = 0;
    while (sent < bytes.size()) {
        // Each wake time counts from the start, so delays do not add up. A thread that wakes 3.2
        // ms in at 9600 baud finds three bytes due and writes them together; the lower bound sent
        // + 1 ensures progress.
        std::this_thread::sleep_until(start + each * static_cast<long long>(sent + 1));
        const auto done = static_cast<size_t>((Clock::now() - start) / each);
        const size_t due = std::clamp<size_t>(done, sent + 1, bytes.size());
        writeAll(bytes.data() + sent, due - sent);
        sent = due;
    }
}

void SimPort::writeAll(const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t put = write(m_Master, data, size);
        if (put > 0) {
            data += put;
            size -= static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        // The program does not read: give it a moment, then drop the rest.
        pollfd fd{m_Master, POLLOUT, 0};
        if (poll(&fd, 1, 100) <= 0)
            return;
    }
}
