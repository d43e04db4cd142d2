/*
 * Tests the simulator from the outside, as the program under test would meet it. RawClient opens
 * the pseudo-terminal of a SimLine or SimModem, the frame builders make sealed requests, and the
 * tests compare the replies byte by byte and then look at the group's memory or the frame log. The
 * last tests start the command-line tool as a child process through SimTool and talk to the
 * terminal whose path it prints. Each test builds its own port, and the port has to exist before
 * the client, which needs its path.
 */
#include "tests/sim/LogRing.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimLine.h"
#include "tests/sim/SimModem.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// The program's side of a pseudo-terminal, in plain POSIX.
class RawClient {
public:
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process.
    // O_NONBLOCK leaves all waiting to the poll in receive. The check is an EXPECT because a fatal
    // assertion needs a function that returns void, which a constructor is not.
    RawClient(const std::string& path, speed_t speed) {
        m_Fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        EXPECT_GE(m_Fd, 0) << path;
        setSpeed(speed);
    }
    ~RawClient() {
        if (m_Fd >= 0)
            close(m_Fd);
    }

    // Sets raw mode together with the speed, so replies that hold CR, LF or control bytes arrive
    // unchanged. It may be called again in the middle of a test to change the speed.
    void setSpeed(speed_t speed) {
        termios tio{};
        ASSERT_EQ(tcgetattr(m_Fd, &tio), 0);
        cfmakeraw(&tio);
        cfsetspeed(&tio, speed);
        ASSERT_EQ(tcsetattr(m_Fd, TCSANOW, &tio), 0);
    }

    void setStopBits(int bits) {
        termios tio{};
        ASSERT_EQ(tcgetattr(m_Fd, &tio), 0);
        // Changes one flag of the settings just read, so the speed set before stays.
        tio.c_cflag = bits == 2 ? tio.c_cflag | CSTOPB : tio.c_cflag & ~CSTOPB;
        ASSERT_EQ(tcsetattr(m_Fd, TCSANOW, &tio), 0);
    }

    void send(const Bytes& bytes) {
        // The request must go out in one write; a partial one fails the test here rather than
        // later as a missing reply.
        ASSERT_EQ(write(m_Fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void send(const std::string& text) { send(Bytes(text.begin(), text.end())); }

    // What arrives until `count` bytes are there or the wait is over.
    Bytes receive(size_t count, std::chrono::milliseconds wait = 2000ms) {
        Bytes got;
        const auto until = Clock::now() + wait;
        while (got.size() < count) {
            // Rounded down to whole milliseconds, so a rest below 1 ms ends the wait.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0)
                break;
            pollfd fd{m_Fd, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
                break;
            uint8_t buffer[512];
            // Never takes more than was asked for. Surplus bytes stay in the terminal and show up
            // in the next receive or silent, which is how a reply that is too long gets noticed.
            const ssize_t n = read(m_Fd, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }
    // On a timeout the text is shorter than asked, so the comparison in the test fails and shows
    // what did arrive.
    std::string receiveText(size_t count) {
        const Bytes got = receive(count);
        return {got.begin(), got.end()};
    }
    // True when nothing arrives for a while.
    bool silent(std::chrono::milliseconds wait = 150ms) { return receive(1, wait).empty(); }

    // The length must be that of the expected reply: asking for more waits out the 2 seconds,
    // asking for less leaves the rest for the next exchange.
    Bytes transact(const Bytes& request, size_t replyLength) {
        send(request);
        return receive(replyLength);
    }

private:
    int m_Fd = -1;
};

Bytes frame(Bytes body) {
    return ModbusRtu::sealed(std::move(body));
}

// Address, function, two words with the high byte first, and the CRC: 8 bytes. For address 1,
// function 3, register 0x0B and one word this gives the bytes of PresenceFrame.
Bytes readRequest(uint8_t address, uint8_t function, uint16_t first, uint16_t count) {
    return frame(
        {address, function, uint8_t(first >> 8), uint8_t(first), uint8_t(count >> 8), uint8_t(count)});
}

Bytes writeSingle(uint8_t address, uint16_t reg, uint16_t value) {
    // A single write has the layout of a read request, with the value in the place of the count.
    return readRequest(address, ModbusRtu::WriteSingle, reg, value);
}

// The frame is 9 + 2n bytes long: 7 before the data and 2 of CRC, so 112 values make 233 bytes.
// The byte count is a single byte, which limits a correct frame to 127 values.
Bytes writeBlock(uint8_t address, uint8_t function, uint16_t first, const std::vector<uint16_t>& values) {
    Bytes body{address, function};
    ModbusRtu::appendWord(body, first);
    ModbusRtu::appendWord(body, uint16_t(values.size()));
    body.push_back(uint8_t(2 * values.size()));
    for (uint16_t v : values)
        ModbusRtu::appendWord(body, v);
    return frame(body);
}

// Every sub-request takes 7 bytes: the type and the words for file, record and length. Two of them
// give a byte count of 14. The type is a parameter so that a test can send one the group must
// refuse.
Bytes recordRequest(uint8_t address, const std::vector<std::array<uint16_t, 3>>& subs, uint8_t type = 6) {
    Bytes body{address, ModbusRtu::ReadFileRecord, uint8_t(7 * subs.size())};
    for (const auto& [file, record, length] : subs) {
        body.push_back(type);
        ModbusRtu::appendWord(body, file);
        ModbusRtu::appendWord(body, record);
        ModbusRtu::appendWord(body, length);
    }
    return frame(body);
}

Bytes privileged(uint8_t address, uint16_t guard, uint16_t on) {
    return readRequest(address, ModbusRtu::Privileged, guard, on);
}

// The words of a read reply.
std::vector<uint16_t> wordsOf(const Bytes& reply) {
    std::vector<uint16_t> words;
    // The data starts behind address, function and byte count, and the bound keeps the two CRC
    // bytes out: in a 7-byte reply the word at 3 is taken and 5 is already too far. An empty or
    // short reply gives no words.
    for (size_t at = 3; at + 3 < reply.size(); at += 2)
        words.push_back(ModbusRtu::word(reply, at));
    return words;
}

// Reads one register with function 04h. A reply of the wrong length gives 0xFFFF besides the
// failed check, so the caller can go on without reading past the end.
uint16_t readWord(RawClient& client, uint8_t address, uint16_t reg) {
    const Bytes reply = client.transact(readRequest(address, ModbusRtu::ReadInput, reg, 1), 7);
    EXPECT_TRUE(reply.size() == 7 && ModbusRtu::crcOk(reply));
    return reply.size() == 7 ? ModbusRtu::word(reply, 3) : 0xFFFF;
}

// Waits until `done` holds; false when it never does.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds wait = 2000ms) {
    const auto until = Clock::now() + wait;
    // The condition is tested before the time, so one that already holds succeeds without a sleep.
    while (!done()) {
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Written out byte by byte, CRC low byte first, so the first test can hold the frame builder
// against it.
const Bytes PresenceFrame{0x01, 0x03, 0x00, 0x0B, 0x00, 0x01, 0xF5, 0xC8};

// The command-line simulator as a user starts it: its standard output read
// through a pipe, ended with SIGTERM as Ctrl+C would.
class SimTool {
public:
    // The pipe is made before the fork so that both processes have it. The child puts its write
    // end in the place of standard output and then becomes the tool; standard error is not
    // redirected and stays out of what readUntil returns.
    explicit SimTool(const std::vector<std::string>& args) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        m_Pid = fork();
        if (m_Pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>(QDXSIM_TOOL)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(QDXSIM_TOOL, argv.data());
            // Reached only when execv fails. _exit leaves at once, without running the exit
            // handlers copied from the test process, and 127 differs from the codes the tests
            // expect.
            _exit(127);
        }
        // While the parent held a write end of its own, the pipe would never report its end, and
        // readUntil would hang after the tool has exited.
        close(out[1]);
        m_Out = out[0];
    }
    ~SimTool() {
        // A child already collected by exitCode must not be signalled, because its process number
        // may belong to another process by then.
        if (m_Pid > 0 && !m_Ended) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        close(m_Out);
    }
    // Standard output up to its end or a line that starts with `head`.
    std::string readUntil(const std::string& head) {
        std::string text, line;
        char c = 0;
        // Reads one byte at a time so that nothing behind the matching line is consumed. The match
        // is tested at the end of a line, so the returned text contains that line in full. A head
        // that never appears, such as \x01, collects everything until the tool closes its output.
        while (read(m_Out, &c, 1) == 1) {
            text += c;
            line += c;
            if (c != '\n')
                continue;
            if (line.rfind(head, 0) == 0)
                return text;
            line.clear();
        }
        return text;
    }
    // Blocks until the tool ends, so it is meant for runs that end by themselves. A tool killed by
    // a signal gives -1, which cannot be mistaken for an exit code.
    int exitCode() {
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_Pid = -1;
    int m_Out = -1;
    bool m_Ended = false;
};

// The date words of a record image as seconds since the epoch, local time.
std::time_t recordTime(const std::vector<uint16_t>& words) {
    // Word 1 holds the year since 2000 above the month, word 2 the day above the hour, word 3 the
    // minute above the second. 0x0C02 is February 2012: tm_mon becomes 1, and tm_year, which
    // counts from 1900, becomes 112. The caller must pass at least four words.
    std::tm when{};
    when.tm_mon = (words[1] & 0xFF) - 1;
    when.tm_year = (words[1] >> 8) + 100;
    when.tm_hour = words[2] & 0xFF;
    when.tm_mday = words[2] >> 8;
    when.tm_sec = words[3] & 0xFF;
    when.tm_min = words[3] >> 8;
    // Lets mktime find out whether daylight saving time applies on that date.
    when.tm_isdst = -1;
    return std::mktime(&when);
}

std::vector<uint16_t> readRecord(RawClient& client, uint8_t address, uint16_t file, uint16_t record,
                                 uint16_t length) {
    // The reply has 5 bytes before the data and 2 of CRC behind it, so 116 words make 239 bytes.
    // An exception reply is too short to yield a word, so the tests check the size before they
    // index the result.
    const Bytes reply = client.transact(recordRequest(address, {{file, record, length}}), 7u + 2u * length);
    std::vector<uint16_t> words;
    for (size_t k = 0; k < length && 5 + 2 * k + 1 < reply.size(); ++k)
        words.push_back(ModbusRtu::word(reply, 5 + 2 * k));
    return words;
}
} // namespace

TEST(SimulatorTest, CrcIsTheModbusCrc) {
    const std::string check = "123456789";
    // 0x4B37 is the published check value of this CRC for the digits 1 to 9.
    EXPECT_EQ(ModbusRtu::crc16(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x4B37);
    EXPECT_EQ(readRequest(1, ModbusRtu::ReadHolding, 0x0B, 1), PresenceFrame);
    Bytes swapped = PresenceFrame;
    // The same two CRC bytes in the wrong order must fail, which pins down that the low byte
    // travels first.
    std::swap(swapped[6], swapped[7]);
    EXPECT_TRUE(ModbusRtu::crcOk(PresenceFrame));
    EXPECT_FALSE(ModbusRtu::crcOk(swapped));
}

TEST(SimulatorTest, PresenceTestIsAnsweredOnlyAtTheGroupsAddressAndSpeed) {
    SimLine line;
    line.addGroup(1, 19200).setReg(SimGroup::PresenceRegister, 10);
    line.addGroup(5, 9600).setReg(SimGroup::PresenceRegister, 20);
    RawClient client(line.path(), B9600);

    struct Case {
        uint8_t address;
        speed_t speed;
        // Kept beside the speed_t code because the log records the speed as a plain number.
        int baud;
        int value; // -1: no answer
    };
    // Each group is tried at its own speed and at the other one. The rest are addresses nobody
    // answers: 2 is absent, 0 is the broadcast address and 248 lies past the last valid one.
    const Case cases[] = {
        {1, B19200, 19200, 10}, {1, B9600, 9600, -1},   {5, B9600, 9600, 20},   {5, B19200, 19200, -1},
        {2, B19200, 19200, -1}, {0, B19200, 19200, -1}, {248, B9600, 9600, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "address " << int(c.address) << " at " << c.baud);
        client.setSpeed(c.speed);
        const Bytes request = readRequest(c.address, ModbusRtu::ReadHolding, 0x0B, 1);
        client.send(request);
        if (c.value < 0) {
            EXPECT_TRUE(client.silent());
        } else {
            EXPECT_EQ(client.receive(7), frame({c.address, 0x03, 0x02, 0x00, uint8_t(c.value)}));
        }
    }

    // The log takes every frame, answered or not, so all seven requests must be there in order and
    // with the speed set at the time. The wait is needed because the port thread does the logging.
    ASSERT_TRUE(line.requests().waitFor(std::size(cases), 1000ms));
    const auto log = line.requests().frames();
    ASSERT_EQ(log.size(), std::size(cases));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].bytes, readRequest(cases[i].address, ModbusRtu::ReadHolding, 0x0B, 1));
        EXPECT_EQ(log[i].baud, cases[i].baud);
    }
}

TEST(SimulatorTest, RegisterReadsAndWritesRoundTrip) {
    SimLine line;
    SimGroup& group = line.addGroup(7);
    group.setRegs(100, {0x1234, 0xABCD, 0x0001});
    RawClient client(line.path(), B9600);

    // 03h and 04h read the same memory.
    for (uint8_t function : {ModbusRtu::ReadHolding, ModbusRtu::ReadInput}) {
        // Three words make 5 + 2 * 3 = 11 bytes, with the high byte of each word first.
        const Bytes reply = client.transact(readRequest(7, function, 100, 3), 11);
        EXPECT_EQ(reply, frame({7, function, 6, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x01}));
    }

    const Bytes single = writeSingle(7, 0x3052, 1);
    // The reply to a single write repeats the request, so the same frame serves as the expected
    // value.
    EXPECT_EQ(client.transact(single, 8), single);
    EXPECT_EQ(group.reg(0x3052), 1);

    const Bytes block = writeBlock(7, ModbusRtu::WriteMultiple, 103, {0x0007, 0xE807, 0x0102});
    // The reply to a block write carries only the first register and the number of words, never
    // the values; those are checked in the group's memory below.
    EXPECT_EQ(client.transact(block, 8), frame({7, 0x10, 0x00, 103, 0x00, 0x03}));
    EXPECT_EQ(group.regs(103, 3), (std::vector<uint16_t>{0x0007, 0xE807, 0x0102}));

    // The largest request the program makes, and the largest Modbus allows.
    group.setRegs(2000, std::vector<uint16_t>(125, 0x5A5A));
    for (uint16_t count : {112, 125}) {
        // The replies are 229 bytes for 112 words and 255 for 125.
        const Bytes reply = client.transact(readRequest(7, ModbusRtu::ReadInput, 2000, count), 2 * count + 5);
        ASSERT_EQ(reply.size(), size_t(2 * count + 5));
        EXPECT_TRUE(ModbusRtu::crcOk(reply));
        EXPECT_EQ(wordsOf(reply), std::vector<uint16_t>(count, 0x5A5A));
    }
}

TEST(SimulatorTest, InstrumentInformationAndNamesSitWhereTheProgramReadsThem) {
    SimLine line;
    SimGroup& group = line.addGroup(3);
    // The same module is then read from two places. The live blocks are 8 words each from 768,
    // with the master's own first, so position 3 starts at 768 + 8 * 3 = 792, the same as 776 +
    // 16. The other table has a step of 32 words and gives 224 + 32 * 3 = 320.
    group.setModule(3, 5, 0x0200);
    group.setPassword(1234);
    group.setFirmware('B', 4);
    group.setNames("Sun", "Roof");
    RawClient client(line.path(), B9600);

    EXPECT_EQ(wordsOf(client.transact(readRequest(3, ModbusRtu::ReadInput, 776 + 16, 2), 9)),
              (std::vector<uint16_t>{5, 0x0200}));
    EXPECT_EQ(readWord(client, 3, 224 + 32 * 3), 5);
    EXPECT_EQ(readWord(client, 3, 768), 1); // the master's own block
    EXPECT_EQ(readWord(client, 3, 80), 1234);
    EXPECT_EQ(readWord(client, 3, 98), 3);
    // The letter is in the high byte and the number in the low one: 'B' is 0x42, so the word is
    // 0x4204.
    EXPECT_EQ(readWord(client, 3, 1024), 0x4204);

    // Word k of the names block holds image bytes 2k (low) and 2k + 1 (high).
    const Bytes names = client.transact(readRequest(3, ModbusRtu::ReadInput, 1280, 112), 229);
    ASSERT_EQ(names.size(), 229u);
    Bytes image;
    for (size_t k = 0; k < 112; ++k) {
        // Data word k has its high byte at 3 + 2k of the reply and its low byte at 4 + 2k. The low
        // one goes first into the image, which restores the order of the text.
        image.push_back(names[4 + 2 * k]);
        image.push_back(names[3 + 2 * k]);
    }
    // The lengths are given because the expected strings include their closing zero byte; without
    // a length the string would stop before it.
    EXPECT_EQ(std::string(image.begin(), image.begin() + 10), std::string("Ixa-Lumen\0", 10));
    EXPECT_EQ(std::string(image.begin() + 10, image.begin() + 14), std::string("Sun\0", 4));
    EXPECT_EQ(std::string(image.begin() + 61, image.begin() + 66), std::string("Roof\0", 5));
    EXPECT_EQ(group.image(1280, 112), image);
}

TEST(SimulatorTest, RecordFileReadGivesTheStandardReply) {
    SimLine line;
    SimGroup& group = line.addGroup(2);
    std::vector<uint16_t> measure(116), event(16);
    for (size_t i = 0; i < measure.size(); ++i)
        measure[i] = uint16_t(0x0100 + i);
    for (size_t i = 0; i < event.size(); ++i)
        event[i] = uint16_t(0xE000 + i);
    // File 0 holds the measures and file 1 the events. The values of the two patterns differ, so a
    // reply from the wrong file cannot pass.
    group.setRecord(0, 9999, measure);
    group.setRecord(1, 5, event);
    RawClient client(line.path(), B9600);

    const Bytes reply = client.transact(recordRequest(2, {{0, 9999, 116}}), 239);
    ASSERT_EQ(reply.size(), 239u);
    EXPECT_TRUE(ModbusRtu::crcOk(reply));
    // 116 words are 232 bytes. With the type byte the record part is 233, and with its own length
    // byte the whole data part is 234.
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), (Bytes{2, 0x14, 234, 233, 6}));
    for (size_t k = 0; k < 116; ++k)
        EXPECT_EQ(ModbusRtu::word(reply, 5 + 2 * k), measure[k]) << k;

    // Two sub-requests in one: each answer with its own length and type.
    const Bytes both = client.transact(recordRequest(2, {{1, 5, 2}, {0, 9999, 1}}), 15);
    // Two words give a length of 5 and one word a length of 3, each counting the type byte. With
    // their length bytes that is 6 + 4 = 10, and the frame is 3 + 10 + 2 = 15 bytes.
    EXPECT_EQ(both, frame({2, 0x14, 10, 5, 6, 0xE0, 0x00, 0xE0, 0x01, 3, 6, 0x01, 0x00}));
}

// A log ring appends after RefB with the wrap at 10000, keeps RefA where
// the program put it, and its hook appends while the records are read.
TEST(SimulatorTest, LogRingWrapsAndGrowsDuringReads) {
    SimLine line;
    SimGroup& group = line.addGroup(2);
    auto ring = std::make_unique<LogRing>(LogRing::Kind::Measures);
    // The group takes over the ring, so this plain pointer is kept for later calls. It must not be
    // used after the group is gone.
    LogRing* measures = ring.get();
    group.addBehaviour(std::move(ring));
    group.edit([](SimMemory& m) {
        // RefA is 9990 and RefB 9998, so the three appends go to records 9999, 0 and 1, and
        // register 737 then reads 1.
        LogRing::setPointers(m, LogRing::Kind::Measures, 9990, 9998);
        for (uint16_t k = 0; k < 3; ++k)
            LogRing::append(m, LogRing::Kind::Measures,
                            LogRing::record(LogRing::Kind::Measures, 2011, 8, 5, k));
    });
    // The records the hook adds carry the markers 100 and 101, which cannot be confused with the
    // 0, 1 and 2 already in the ring.
    measures->appendDuringReads(1, 2, [](int i) {
        return LogRing::record(LogRing::Kind::Measures, 2012, 2, 29, uint16_t(100 + i), 23, 59);
    });
    RawClient client(line.path(), B9600);

    EXPECT_EQ(readWord(client, 2, 737), 1);
    EXPECT_EQ(readWord(client, 2, 736), 9990);
    // 9999, 0, 1 hold the markers 0, 1, 2; the second read brings two more.
    const Bytes first = client.transact(recordRequest(2, {{0, 9999, 116}}), 239);
    // The marker is word 5 of the record, behind the 5 bytes that open the reply.
    EXPECT_EQ(ModbusRtu::word(first, 5 + 2 * 5), 0);
    EXPECT_EQ(readWord(client, 2, 737), 1);
    const Bytes second = client.transact(recordRequest(2, {{0, 1, 116}}), 239);
    EXPECT_EQ(ModbusRtu::word(second, 5 + 2 * 5), 2);
    // RefB moves from 1 to 3: the second record read added records 2 and 3.
    EXPECT_EQ(readWord(client, 2, 737), 3);
    const Bytes added = client.transact(recordRequest(2, {{0, 3, 116}}), 239);
    // Bytes 2..7 of the record image (month, year - 2000, hour, day, second,
    // minute) travel as words, high byte first.
    EXPECT_EQ(Bytes(added.begin() + 5 + 2, added.begin() + 5 + 8), (Bytes{12, 2, 29, 23, 59, 0}));
    // Record 3 is the second one added, so its marker is 100 + 1.
    EXPECT_EQ(ModbusRtu::word(added, 5 + 2 * 5), 101);
    // Only the three record reads count; the register reads in between do not.
    EXPECT_EQ(measures->reads(), 3);
    // The event ring of the same group is untouched.
    EXPECT_EQ(readWord(client, 2, 739), 0);
}

TEST(SimulatorTest, BadRequestsGetExceptionReplies) {
    SimLine line;
    SimGroup& group = line.addGroup(9);
    group.markIllegal(0x2000, 16);
    group.setRecord(0, 1, std::vector<uint16_t>(4));
    RawClient client(line.path(), B9600);

    struct Case {
        const char* name;
        Bytes request;
        uint8_t code;
    };
    Bytes badByteCount = writeBlock(9, ModbusRtu::WriteMultiple, 10, {1, 2});
    // Index 6 is the byte count, where two words would need 4. The old CRC is cut off and a new
    // one computed, so that the frame passes the CRC check and is refused for its count.
    badByteCount[6] = 5;
    badByteCount = frame(Bytes(badByteCount.begin(), badByteCount.end() - 2));
    // The ranges are tried at their edges. Nine words from 0x1FF8 end at 0x2000, the first illegal
    // register, and 0x200F is the last of the 16. One illegal word is enough to refuse the whole
    // request. The code expected is 1 for a function, 2 for an address or record, and 3 for a
    // value or count.
    const Case cases[] = {
        {"unknown function", frame({9, 0x07, 0, 0, 0, 1}), 1},
        {"modem memory on a wired line", readRequest(9, ModbusRtu::ModemRead, 0x8000, 1), 1},
        {"no words", readRequest(9, ModbusRtu::ReadHolding, 0, 0), 3},
        {"too many words", readRequest(9, ModbusRtu::ReadInput, 0, 126), 3},
        {"illegal range", readRequest(9, ModbusRtu::ReadInput, 0x1FF8, 9), 2},
        {"write into illegal range", writeSingle(9, 0x200F, 1), 2},
        {"byte count not twice the words", badByteCount, 3},
        {"missing record", recordRequest(9, {{0, 2, 4}}), 2},
        {"record shorter than asked", recordRequest(9, {{0, 1, 5}}), 2},
        {"record number past 9999", recordRequest(9, {{0, 10000, 1}}), 2},
        {"reference type not 6", recordRequest(9, {{0, 1, 4}}, 5), 2},
        {"privileged mode word not 0 or 1", privileged(9, 0x1234, 2), 3},
        {"anti-theft set point outside privileged mode", writeSingle(9, 0x5017, 1), 2},
        {"negative current alarm outside privileged mode", readRequest(9, ModbusRtu::ReadInput, 0x5020, 1),
         2},
        {"module set point outside privileged mode", writeSingle(9, 0xF106, 1), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exception reply is 5 bytes and names the function of the request, so request[1] is
        // passed on to build the expected frame.
        EXPECT_EQ(client.transact(c.request, 5), ModbusRtu::exception(9, c.request[1], c.code));
    }
    // A refused write must leave nothing behind.
    EXPECT_EQ(group.reg(0x200F), 0);
    EXPECT_EQ(group.reg(0x5017), 0);
}

TEST(SimulatorTest, PrivilegedModeOpensTheAntiTheftRegisters) {
    SimLine line;
    SimGroup& group = line.addGroup(4);
    RawClient client(line.path(), B9600);

    // With no guard word set, the group accepts any and remembers it. Switching the mode on or off
    // is confirmed by repeating the request.
    const Bytes on = privileged(4, 0x1234, 1);
    EXPECT_EQ(client.transact(on, 8), on);
    EXPECT_TRUE(group.privileged());
    EXPECT_EQ(group.lastPrivilegedGuard(), 0x1234);
    // The previous test shows writes to 0x5017 refused outside this mode, so the success here is
    // due to the mode and not to the register being open anyway.
    for (uint16_t reg : {0x5017, 0x501D, 0x5020, 0xFF06, 0xF108}) {
        const Bytes write = writeSingle(4, reg, 0x8001);
        EXPECT_EQ(client.transact(write, 8), write) << std::hex << reg;
        EXPECT_EQ(group.reg(reg), 0x8001);
    }
    const Bytes off = privileged(4, 0x1234, 0);
    EXPECT_EQ(client.transact(off, 8), off);
    EXPECT_FALSE(group.privileged());
    // 0x5020 took a write a moment ago. Its refusal now shows that leaving the mode closes the
    // registers again.
    EXPECT_EQ(client.transact(writeSingle(4, 0x5020, 0), 5), ModbusRtu::exception(4, 0x06, 2));

    // A group that insists on its guard word refuses any other.
    group.setPrivilegedGuard(0xA55A);
    // The wrong guard word is refused as a bad value, code 3, and the mode stays off.
    EXPECT_EQ(client.transact(privileged(4, 0x1234, 1), 5), ModbusRtu::exception(4, 0x41, 3));
    EXPECT_FALSE(group.privileged());
    EXPECT_EQ(client.transact(privileged(4, 0xA55A, 1), 8), privileged(4, 0xA55A, 1));
    EXPECT_TRUE(group.privileged());
}

TEST(SimulatorTest, FirmwareCycleWordChangesUntilItsLimit) {
    SimLine line;
    SimGroup& group = line.addGroup(1);
    RawClient client(line.path(), B9600);

    // By default every read sees a new cycle.
    const uint16_t a = readWord(client, 1, 0x5007), b = readWord(client, 1, 0x5007),
                   c = readWord(client, 1, 0x5007);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);

    // A firmware that stops cycling after one more change.
    group.setCycleChangesLeft(1);
    // The one change still allowed happens on this read, so the value differs from c; the next two
    // reads must repeat it.
    const uint16_t last = readWord(client, 1, 0x5007);
    EXPECT_NE(last, c);
    EXPECT_EQ(readWord(client, 1, 0x5007), last);
    EXPECT_EQ(readWord(client, 1, 0x5007), last);

    // With a period the word follows the time, not the reads.
    group.setCycleChangesLeft(-1);
    group.setCyclePeriod(20);
    const uint16_t before = readWord(client, 1, 0x5007);
    // The sleep has to outlast the period, or the word would rightly be the same.
    std::this_thread::sleep_for(100ms);
    EXPECT_NE(readWord(client, 1, 0x5007), before);
}

// A write of 1 to 0x3053 starts the distribution, and reading the register gives the position
// being served, or 0 once it is finished.
TEST(SimulatorTest, TheftDistributionWalksTheStringModules) {
    SimLine line;
    SimGroup& group = line.addGroup(1);
    RawClient client(line.path(), B9600);

    // Nothing to serve: done at once.
    EXPECT_EQ(client.transact(writeSingle(1, 0x3053, 1), 8), writeSingle(1, 0x3053, 1));
    EXPECT_EQ(readWord(client, 1, 0x3053), 0);

    // Types 2 and 5 are string modules and type 4 is an I/O module, so the walk must visit
    // positions 2 and 5 and pass over 4.
    group.setModule(2, 2);
    group.setModule(4, 4);
    group.setModule(5, 5);
    group.setTheftStep(150);
    client.transact(writeSingle(1, 0x3053, 1), 8);
    std::vector<uint16_t> seen;
    const auto until = Clock::now() + 3s;
    // Reads as fast as the line allows and keeps a position only when it differs from the one
    // before. Each step must therefore last longer than one read, or a position could be missed.
    // The walk ends at 0, and the 3 seconds bound the test if it never does.
    while (Clock::now() < until && (seen.empty() || seen.back() != 0)) {
        const uint16_t position = readWord(client, 1, 0x3053);
        if (seen.empty() || seen.back() != position)
            seen.push_back(position);
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{2, 5, 0}));

    // With a step of -1 the walk starts but stays at the first string module, as both reads after
    // the sleep show.
    group.setTheftStep(-1);
    client.transact(writeSingle(1, 0x3053, 1), 8);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(readWord(client, 1, 0x3053), 2);
    EXPECT_EQ(readWord(client, 1, 0x3053), 2);
}

TEST(SimulatorTest, EachFaultSpoilsTheNextReplyOnly) {
    SimLine line;
    SimGroup& group = line.addGroup(1);
    group.setReg(0x0B, 42);
    RawClient client(line.path(), B9600);
    // The reply to PresenceFrame with 42 in the register. Every spoilt reply is compared with it.
    const Bytes good = frame({1, 0x03, 0x02, 0x00, 42});

    struct Case {
        const char* name;
        Fault fault;
        std::function<void(RawClient&)> check;
    };
    // Each check reads the spoilt reply and must leave the line empty, since the same client then
    // sends a clean request. The cases that capture by reference use the frame above, which
    // outlives them.
    const Case cases[] = {
        {"no answer", Fault::noAnswer(), [](RawClient& c) { EXPECT_TRUE(c.silent()); }},
        {"dropped call on a wired line", Fault::droppedCall(), [](RawClient& c) { EXPECT_TRUE(c.silent()); }},
        {"drop after the reply on a wired line", Fault::dropAfterReply(),
         [&](RawClient& c) {
             // A wired line has no call to lose, so the reply comes whole and nothing follows it.
             EXPECT_EQ(c.receive(7), good);
             EXPECT_TRUE(c.silent());
         }},
        {"bad CRC", Fault::badCrc(),
         [&](RawClient& c) {
             const Bytes reply = c.receive(7);
             ASSERT_EQ(reply.size(), 7u);
             EXPECT_FALSE(ModbusRtu::crcOk(reply));
             EXPECT_EQ(Bytes(reply.begin(), reply.end() - 2), Bytes(good.begin(), good.end() - 2));
         }},
        {"altered reply", Fault::altered(4),
         [&](RawClient& c) {
             const Bytes reply = c.receive(7);
             ASSERT_EQ(reply.size(), 7u);
             EXPECT_TRUE(ModbusRtu::crcOk(reply));
             EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 4), Bytes(good.begin(), good.begin() + 4));
             // Index 4 is the low data byte. All its bits are flipped, so 42 becomes 213, while
             // the bytes before it stay and the CRC is valid for the new content.
             EXPECT_EQ(reply[4], uint8_t(~42));
         }},
        {"short frame", Fault::shortFrame(2),
         [&](RawClient& c) { EXPECT_EQ(c.receive(7, 300ms), Bytes(good.begin(), good.end() - 2)); }},
        {"exception", Fault::exception(6),
         [](RawClient& c) { EXPECT_EQ(c.receive(5), ModbusRtu::exception(1, 0x03, 6)); }},
        {"slow answer", Fault::slow(500),
         [&](RawClient& c) {
             // The silence shows that the answer is held back; the receive that follows covers the
             // rest of the 500 ms.
             EXPECT_TRUE(c.silent(150ms));
             EXPECT_EQ(c.receive(7), good);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group.injectFault(c.fault);
        client.send(PresenceFrame);
        c.check(client);
        // The same request again must get the good reply, which proves that the fault was used up
        // by one request.
        EXPECT_EQ(client.transact(PresenceFrame, 7), good);
    }
}

TEST(SimulatorTest, FaultsQueueLastUntilClearedAndLineFaultsHitEveryGroup) {
    SimLine line;
    SimGroup& one = line.addGroup(1);
    line.addGroup(2);
    RawClient client(line.path(), B9600);
    const auto presence = [](uint8_t address) {
        return readRequest(address, ModbusRtu::ReadHolding, 0x0B, 1);
    };

    // This fault stays in the queue of group 1 through all three rounds, while group 2 on the same
    // line keeps answering.
    one.injectFault(Fault::noAnswer(Fault::UntilCleared));
    for (int i = 0; i < 3; ++i) {
        client.send(presence(1));
        EXPECT_TRUE(client.silent());
        EXPECT_EQ(client.transact(presence(2), 7).size(), 7u);
    }
    one.faults().clear();
    EXPECT_EQ(client.transact(presence(1), 7).size(), 7u);

    // The line's fault serves whichever group answers; then the queue moves on.
    line.injectFault(Fault::exception(4, 2));
    line.injectFault(Fault::badCrc());
    EXPECT_EQ(client.transact(presence(1), 5), ModbusRtu::exception(1, 0x03, 4));
    EXPECT_EQ(client.transact(presence(2), 5), ModbusRtu::exception(2, 0x03, 4));
    EXPECT_FALSE(ModbusRtu::crcOk(client.transact(presence(2), 7)));
    EXPECT_TRUE(ModbusRtu::crcOk(client.transact(presence(1), 7)));
    EXPECT_TRUE(line.faults().empty());

    // A write that is not heard is not done; one whose reply is spoilt is.
    one.injectFault(Fault::noAnswer());
    client.send(writeSingle(1, 500, 11));
    EXPECT_TRUE(client.silent());
    // The fault is applied before the group sees the request, so the register keeps its 0. With a
    // bad CRC the group has already carried out the write when its reply is spoilt, hence the 12
    // below.
    EXPECT_EQ(one.reg(500), 0);
    one.injectFault(Fault::badCrc());
    client.transact(writeSingle(1, 500, 12), 8);
    EXPECT_EQ(one.reg(500), 12);
}

TEST(SimulatorTest, BroadcastWritesReachTheGroupsAtTheSpeedWithoutReply) {
    SimLine line;
    SimGroup& slow = line.addGroup(1, 9600);
    SimGroup& fast = line.addGroup(2, 38400);
    RawClient client(line.path(), B9600);

    // Address 0 is the broadcast address. The client is at 9600 baud, so only the group at that
    // speed may take the value.
    client.send(writeSingle(0, 600, 77));
    // Also gives the port thread time to carry out the write before the registers are read.
    EXPECT_TRUE(client.silent());
    EXPECT_EQ(slow.reg(600), 77);
    EXPECT_EQ(fast.reg(600), 0);
}

TEST(SimulatorTest, SilenceEndsAPartialFrameWhichIsLoggedAndIgnored) {
    SimLine line;
    line.addGroup(1);
    RawClient client(line.path(), B9600);

    // Five of the eight bytes. The 150 ms of silence that follow end the frame; without that gap
    // the next request would be joined to these bytes.
    const Bytes part(PresenceFrame.begin(), PresenceFrame.begin() + 5);
    client.send(part);
    EXPECT_TRUE(client.silent());
    EXPECT_EQ(client.transact(PresenceFrame, 7).size(), 7u);

    ASSERT_TRUE(line.requests().waitFor(2, 1000ms));
    const auto log = line.requests().frames();
    ASSERT_EQ(log.size(), 2u);
    // The broken frame is logged as its own entry, with just the bytes that came, and does not
    // spoil the complete one behind it.
    EXPECT_EQ(log[0].bytes, part);
    EXPECT_EQ(log[1].bytes, PresenceFrame);
    EXPECT_LE(log[0].time, log[1].time);
    line.requests().clear();
    EXPECT_EQ(line.requests().size(), 0u);
}

TEST(SimulatorTest, PortShowsTheSpeedAndStopBitsTheProgramSet) {
    SimLine line;
    RawClient client(line.path(), B19200);
    // The port has seen no byte yet: the values come from the terminal's settings, so they can be
    // checked right after the client set them.
    EXPECT_EQ(line.currentBaud(), 19200);
    EXPECT_EQ(line.currentStopBits(), 1);
    client.setStopBits(2);
    EXPECT_EQ(line.currentStopBits(), 2);
    client.setStopBits(1);
    EXPECT_EQ(line.currentStopBits(), 1);
}

TEST(SimulatorTest, WireTimeStillDeliversWholeReplies) {
    SimLine line;
    SimGroup& group = line.addGroup(1, 115200);
    // The words consist of CR and LF bytes, which a terminal that is not in raw mode would
    // translate, so a damaged reply could not go unnoticed.
    group.setRegs(0, std::vector<uint16_t>(100, 0x0D0A));
    line.setWireTime(true);
    RawClient client(line.path(), B115200);

    // 205 bytes take about 17.8 ms at 115200 baud, so the reply arrives in many small pieces that
    // receive puts together.
    const Bytes reply = client.transact(readRequest(1, ModbusRtu::ReadInput, 0, 100), 205);
    ASSERT_EQ(reply.size(), 205u);
    EXPECT_TRUE(ModbusRtu::crcOk(reply));
    EXPECT_EQ(wordsOf(reply), std::vector<uint16_t>(100, 0x0D0A));
}

// A block write's request is 29 times longer than its reply: a line that
// paced only the reply would answer it in a fraction of its wire time.
TEST(SimulatorTest, WireTimePacesTheRequestAsWellAsTheReply) {
    SimLine line;
    SimGroup& group = line.addGroup(1, 9600);
    line.setWireTime(true);
    RawClient client(line.path(), B9600);
    const Bytes request = writeBlock(1, ModbusRtu::WriteMultiple, 2000, std::vector<uint16_t>(112, 0x1234));
    ASSERT_EQ(request.size(), 233u);

    // The clock starts before the request is sent, so the measured time covers both directions.
    const auto start = Clock::now();
    const Bytes reply = client.transact(request, 8);
    const auto elapsed = Clock::now() - start;

    ASSERT_EQ(reply, ModbusRtu::writeReply(1, ModbusRtu::WriteMultiple, 2000, 112));
    // The last of the 112 registers shows that the whole block was written.
    EXPECT_EQ(group.reg(2000 + 111), 0x1234);
    // 10 bits a byte at 9600 baud, request and reply.
    const auto wire = std::chrono::microseconds((233 + 8) * 10 * 1000000LL / 9600);
    EXPECT_GE(elapsed, wire);
}

TEST(SimulatorTest, ModemCallCarriesFramesUntilTheCallDrops) {
    SimModem modem;
    // The group is set to 19200 baud while the client talks to the modem at 9600. It still answers
    // below, because over a call the client's speed does not choose the group.
    modem.addGroup(3, 19200).setReg(0x0B, 5);
    RawClient client(modem.path(), B9600);
    const Bytes presence = readRequest(3, ModbusRtu::ReadHolding, 0x0B, 1);
    const Bytes answer = frame({3, 0x03, 0x02, 0x00, 5});

    client.send("AT\r");
    EXPECT_EQ(client.receiveText(9), "AT\r\r\nOK\r\n"); // echo is on at first
    client.send("ATE0\r");
    // The echo is switched off by this command but still covers the command itself: 5 bytes of
    // echo and 6 of OK. From the next command on, just the result arrives.
    EXPECT_EQ(client.receiveText(11), "ATE0\r\r\nOK\r\n");
    client.send("ATDT 555-1234\r");
    EXPECT_EQ(client.receiveText(11), "\r\nCONNECT\r\n");
    EXPECT_TRUE(modem.connected());
    // The space and the dash are dropped from the number, while the list of commands keeps the
    // text as it was typed.
    EXPECT_EQ(modem.dialledNumber(), "5551234");

    EXPECT_EQ(client.transact(presence, 7), answer);
    // The request that meets this fault gets no reply; the loss of the call is the only thing the
    // client sees.
    modem.injectFault(Fault::droppedCall());
    client.send(presence);
    EXPECT_EQ(client.receiveText(14), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(modem.state(), SimModem::State::Command);

    client.send("ATD5551234\r");
    EXPECT_EQ(client.receiveText(11), "\r\nCONNECT\r\n");
    EXPECT_EQ(client.transact(presence, 7), answer);
    modem.dropCall();
    EXPECT_EQ(client.receiveText(14), "\r\nNO CARRIER\r\n");
    EXPECT_FALSE(modem.connected());

    // The call drops right after a reply: both leave in one write.
    client.send("ATD5551234\r");
    EXPECT_EQ(client.receiveText(11), "\r\nCONNECT\r\n");
    modem.injectFault(Fault::dropAfterReply());
    client.send(presence);
    const std::string noCarrier = "\r\nNO CARRIER\r\n";
    Bytes expected = answer;
    // The reply and the modem's message must follow each other directly, so they are compared as
    // one block.
    expected.insert(expected.end(), noCarrier.begin(), noCarrier.end());
    EXPECT_EQ(client.receive(expected.size()), expected);
    EXPECT_FALSE(modem.connected());
    EXPECT_EQ(modem.commands(),
              (std::vector<std::string>{"AT", "ATE0", "ATDT 555-1234", "ATD5551234", "ATD5551234"}));

    const auto log = modem.requests().frames();
    // Four requests went out during the three calls. The one lost with the call counts too,
    // because it had reached the port.
    ASSERT_EQ(log.size(), 4u);
    for (const auto& logged : log)
        EXPECT_EQ(logged.bytes, presence);
}

TEST(SimulatorTest, ModemDialResultsFollowTheNumber) {
    SimModem modem;
    modem.setDialResult("111", SimModem::DialResult::Busy);
    modem.setDialResult("222", SimModem::DialResult::NoAnswer);
    modem.setDialResult("333", SimModem::DialResult::NoCarrier);
    modem.setDialResult("444", SimModem::DialResult::NoDialtone);
    modem.setDialResult("555", SimModem::DialResult::Error);
    modem.setDialResult("666", SimModem::DialResult::Delayed);
    modem.setDialResult("888", SimModem::DialResult::Blacklisted);
    // Applies to numbers without a result of their own, here 999.
    modem.setDefaultDialResult(SimModem::DialResult::Busy);
    RawClient client(modem.path(), B9600);
    client.send("ATE0\r");
    // Takes the echo and the OK of ATE0 off the line, or they would be read as the first dial
    // result.
    client.receive(11);

    struct Case {
        const char* number;
        std::string text;
    };
    const Case cases[] = {
        {"111", "\r\nBUSY\r\n"},        {"222", "\r\nNO ANSWER\r\n"},   {"333", "\r\nNO CARRIER\r\n"},
        {"444", "\r\nNO DIALTONE\r\n"}, {"555", "\r\nERROR\r\n"},       {"999", "\r\nBUSY\r\n"},
        {"666", "\r\nDELAYED\r\n"},     {"888", "\r\nBLACKLISTED\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        client.send(std::string("ATDT") + c.number + "\r");
        EXPECT_EQ(client.receiveText(c.text.size()), c.text);
        EXPECT_EQ(modem.state(), SimModem::State::Command);
    }

    // Numeric results, and a command the modem does not know.
    client.send("ATV0DT111\r");
    EXPECT_EQ(client.receiveText(2), "7\r");
    // V1 takes effect before the unknown Y is reached, so the error already comes as a word again.
    client.send("ATV1Y\r");
    EXPECT_EQ(client.receiveText(9), "\r\nERROR\r\n");

    // A modem of its own wording, and one that reports the far end ringing.
    modem.setResultText(SimModem::DialResult::NoDialtone, "NO DIAL TONE");
    client.send("ATDT444\r");
    EXPECT_EQ(client.receiveText(16), "\r\nNO DIAL TONE\r\n");
    // Only a call that gets as far as the other end rings: no answer is preceded by RINGING, busy
    // is not.
    modem.setRingback(true);
    client.send("ATDT222\r");
    EXPECT_EQ(client.receiveText(24), "\r\nRINGING\r\n\r\nNO ANSWER\r\n");
    client.send("ATDT111\r");
    EXPECT_EQ(client.receiveText(8), "\r\nBUSY\r\n");

    // A dial still ringing is aborted by any key; what follows is a command.
    modem.setDialDelay(10000);
    client.send("ATDT777\r");
    // The key must arrive while the modem is dialling, so the test waits for that state before it
    // sends.
    EXPECT_TRUE(eventually([&] { return modem.state() == SimModem::State::Dialing; }));
    client.send("\rAT\r");
    // The first CR ends the dialling with NO CARRIER and is not taken as a command. The AT behind
    // it gets its own OK, and the long delay never runs out.
    EXPECT_EQ(client.receiveText(20), "\r\nNO CARRIER\r\n\r\nOK\r\n");
    EXPECT_EQ(modem.commands().back(), "AT");
}

TEST(SimulatorTest, ModemEscapeKeepsTheCall) {
    SimModem modem;
    modem.setGuardTime(50);
    modem.addGroup(1).setReg(0x0B, 1);
    RawClient client(modem.path(), B9600);
    const Bytes presence = readRequest(1, ModbusRtu::ReadHolding, 0x0B, 1);

    client.send("ATE0\r");
    client.receive(11);
    client.send("ATDT1\r");
    EXPECT_EQ(client.receiveText(11), "\r\nCONNECT\r\n");
    // The escape counts only after a silence of at least the guard time, which was shortened to 50
    // so that this pause is enough.
    std::this_thread::sleep_for(100ms);
    client.send("+++");
    EXPECT_EQ(client.receiveText(6), "\r\nOK\r\n");
    // The modem takes commands again while the call stays up, so connected is still true.
    EXPECT_EQ(modem.state(), SimModem::State::OnlineCommand);
    EXPECT_TRUE(modem.connected());

    // Returns to the call that was kept, without dialling, and frames pass through as before.
    client.send("ATO\r");
    EXPECT_EQ(client.receiveText(11), "\r\nCONNECT\r\n");
    EXPECT_EQ(client.transact(presence, 7).size(), 7u);

    std::this_thread::sleep_for(100ms);
    client.send("+++");
    EXPECT_EQ(client.receiveText(6), "\r\nOK\r\n");
    client.send("ATH\r");
    EXPECT_EQ(client.receiveText(6), "\r\nOK\r\n");
    EXPECT_EQ(modem.state(), SimModem::State::Command);
}

TEST(SimulatorTest, ModemServesItsOwnMemoryWith43hAnd46h) {
    SimModem modem;
    modem.addGroup(6);
    RawClient client(modem.path(), B9600);
    client.send("ATE0\r");
    client.receive(11);
    client.send("ATDT2\r");
    ASSERT_EQ(client.receiveText(11), "\r\nCONNECT\r\n");

    // The frame carries the address of group 6, but the words go into the modem's own memory, as
    // the check on modem.memory() shows.
    const Bytes write = writeBlock(6, ModbusRtu::ModemWrite, 0x8000, {0x4142, 0x0003, 0xFFFF});
    EXPECT_EQ(client.transact(write, 8), frame({6, 0x46, 0x80, 0x00, 0x00, 0x03}));
    EXPECT_EQ(modem.memory().regs(0x8000, 3), (std::vector<uint16_t>{0x4142, 0x0003, 0xFFFF}));
    // Starts one word into the block, so a reply that ignored the offset would begin with 0x4142.
    EXPECT_EQ(client.transact(readRequest(6, ModbusRtu::ModemRead, 0x8001, 2), 9),
              frame({6, 0x43, 4, 0x00, 0x03, 0xFF, 0xFF}));
    // An address outside the modem's memory gives code 2, whereas a wired line refuses the
    // function itself with code 1.
    EXPECT_EQ(client.transact(readRequest(6, ModbusRtu::ModemRead, 0x1000, 1), 5),
              ModbusRtu::exception(6, 0x43, 2));
}

// What a user reads in the README: --help shows every option and is no
// error; a wrong option is one.
TEST(SimulatorToolTest, HelpIsTheUsageAndEndsWell) {
    SimTool help({"--help"});
    // No line starts with this character, so the whole output is read. It ends when the tool
    // closes its end, after which exitCode does not have long to wait.
    const std::string usage = help.readUntil("\x01");
    EXPECT_EQ(help.exitCode(), 0);
    for (const char* option :
         {"--group", "--module", "--measures", "--events", "--live", "--status", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    SimTool wrong({"--no-such-option"});
    // Standard output stays empty for a wrong option; anything written to standard error is not
    // seen here.
    EXPECT_EQ(wrong.readUntil("\x01"), "");
    EXPECT_EQ(wrong.exitCode(), 2);
}

// Started to try the program: the rings hold the records asked for, the
// newest now and the older ones 15 minutes (measures) or an hour (events)
// apart, fitting the modules; the live values change from read to read.
TEST(SimulatorToolTest, RecordsAndLiveValuesForTryingTheProgram) {
    constexpr int kMeasures = 30;
    constexpr int kEvents = 6;
    // Taken before the tool starts, as the reference for the age of the newest record.
    const std::time_t started = std::time(nullptr);
    SimTool sim({"--group", "3@19200", "--module", "1=2", "--module", "2=3", "--measures",
                 std::to_string(kMeasures), "--events", std::to_string(kEvents), "--live"});
    const std::string out = sim.readUntil("line ");
    // The text must begin with the line that was waited for, so nothing may be printed before it.
    // If the tool ends early, this check stops the test before the path is cut out.
    ASSERT_EQ(out.rfind("line ", 0), 0u) << out;
    // The path is what stands between the 5 characters of "line " and the end of that line.
    RawClient client(out.substr(5, out.find('\n') - 5), B19200);

    // The names a read of the plant finds: the plant's at byte 10, the group's at byte 61.
    const std::vector<uint16_t> names =
        wordsOf(client.transact(readRequest(3, ModbusRtu::ReadInput, 1280, 40), 5 + 80));
    std::string bytes;
    for (const uint16_t word : names)
        bytes += {char(word & 0xFF), char(word >> 8)};
    ASSERT_EQ(bytes.size(), 80u);
    // The lengths take in the closing zero: 15 letters and 1, then 7 and 1.
    EXPECT_EQ(bytes.substr(10, 16), std::string("Simulated plant") + '\0');
    EXPECT_EQ(bytes.substr(61, 8), std::string("Group 3") + '\0');

    EXPECT_EQ(readWord(client, 3, 736), 0);
    // With RefA at 0 and RefB at 30 the records are numbered 1 to 30, so the newest is record
    // kMeasures and the oldest is record 1.
    EXPECT_EQ(readWord(client, 3, 737), kMeasures);
    EXPECT_EQ(readWord(client, 3, 738), 0);
    EXPECT_EQ(readWord(client, 3, 739), kEvents);
    const std::vector<uint16_t> newest = readRecord(client, 3, 0, kMeasures, 116);
    const std::vector<uint16_t> before = readRecord(client, 3, 0, kMeasures - 1, 116);
    const std::vector<uint16_t> oldest = readRecord(client, 3, 0, 1, 116);
    ASSERT_EQ(newest.size(), 116u);
    ASSERT_EQ(oldest.size(), 116u);
    EXPECT_LE(std::abs(std::difftime(recordTime(newest), started)), 60.0);
    EXPECT_EQ(std::difftime(recordTime(newest), recordTime(before)), 15 * 60.0);
    // Between 30 records lie 29 steps of 15 minutes, which is 26100 seconds.
    EXPECT_EQ(std::difftime(recordTime(newest), recordTime(oldest)), (kMeasures - 1) * 15 * 60.0);
    // The modules' blocks carry their types; the AC energy only grows.
    EXPECT_EQ(newest[11], 2);
    EXPECT_EQ(newest[18], 3);
    // A 32-bit value in two registers, the low word first.
    const auto energy = [](const std::vector<uint16_t>& w) { return uint32_t(w[9]) | uint32_t(w[10]) << 16; };
    EXPECT_GT(energy(newest), energy(oldest));
    const std::vector<uint16_t> lastEvent = readRecord(client, 3, 1, kEvents, 16);
    const std::vector<uint16_t> firstEvent = readRecord(client, 3, 1, 1, 16);
    ASSERT_EQ(lastEvent.size(), 16u);
    EXPECT_EQ(std::difftime(recordTime(lastEvent), recordTime(firstEvent)), (kEvents - 1) * 3600.0);
    for (const auto& event : {firstEvent, lastEvent})
        EXPECT_TRUE(event[4] == 0 || event[4] == 1 || event[4] == 3 || event[4] == 4) << event[4];

    // Two reads of the variable memory: the string's voltage (0.1 V) moved
    // and stays that of a string; the environment's irradiation is there.
    const auto live = [&client] {
        return wordsOf(client.transact(readRequest(3, ModbusRtu::ReadInput, 768, 24), 5 + 48));
    };
    const std::vector<uint16_t> first = live();
    const std::vector<uint16_t> second = live();
    ASSERT_EQ(first.size(), 24u);
    ASSERT_EQ(second.size(), 24u);
    // Live blocks are 8 words long, so position 1 starts at word 8 and position 2 at word 16. The
    // voltage, current and power of the string are words 10, 11 and 12; word 20 is the
    // irradiation.
    EXPECT_EQ(first[8], 2);
    EXPECT_NE(first[10], second[10]);
    for (const auto& values : {first, second}) {
        EXPECT_GT(values[10], 5000);
        EXPECT_LT(values[10], 7000);
        // The power (0.01 kW) is the voltage (0.1 V) times the current (0.01 A).
        EXPECT_NEAR(values[12], values[10] * values[11] / 10000.0, 1.0);
        EXPECT_GT(values[20], 0);
    }
}

// A module put in alarm or in error by --status reports the status word a
// real module of its type sets, under values that keep changing; a status
// for a position without a module, or a state its type cannot show, is an
// error of the command line.
TEST(SimulatorToolTest, StatusPutsModulesInAlarmAndInError) {
    // Module 3 is given both states, which must add up in one status word, and position 0 stands
    // for the master. Without --group the tool serves address 1 at 9600 baud, as the client below
    // expects.
    SimTool sim({"--module", "1=2",      "--module", "2=2",      "--module", "3=3",      "--module",
                 "4=4",      "--live",   "--status", "1=alarm",  "--status", "2=error",  "--status",
                 "3=alarm",  "--status", "3=error",  "--status", "4=error",  "--status", "0=alarm"});
    const std::string out = sim.readUntil("line ");
    ASSERT_EQ(out.rfind("line ", 0), 0u) << out;
    RawClient client(out.substr(5, out.find('\n') - 5), B9600);
    const auto live = [&client] {
        return wordsOf(client.transact(readRequest(1, ModbusRtu::ReadInput, 768, 40), 5 + 80));
    };
    const std::vector<uint16_t> first = live();
    const std::vector<uint16_t> second = live();
    ASSERT_EQ(first.size(), 40u);
    ASSERT_EQ(second.size(), 40u);
    // The status is the second word of each 8-word block, so it is found at 1, 9, 17, 25 and 33.
    // Both reads are checked, since the live values must not overwrite a status that was set.
    for (const auto& words : {first, second}) {
        // Master: alarm on probe channel 1.
        EXPECT_EQ(words[1], 0x0080);
        // String 1: current, power, efficiency and string control in alarm, no error bit.
        EXPECT_EQ(words[9], 0x01E0);
        // String 2: too hot (LED B), no alarm bit, and present (bit 9 clear).
        EXPECT_EQ(words[17], 0x0008);
        // Environment: both temperatures in alarm and too hot.
        EXPECT_EQ(words[25], 0x00C0 | 0x0020);
        // I/O module: too hot.
        EXPECT_EQ(words[33], 0x0002);
    }
    // The voltage of string 1 goes on moving although its module is in alarm.
    EXPECT_NE(first[10], second[10]);

    // In turn: no module at the position, an I/O module that knows no alarm, a state that does not
    // exist, and a position where no module was set.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--status", "1=alarm"},
                                                  {"--module", "1=4", "--status", "1=alarm"},
                                                  {"--module", "1=2", "--status", "1=warning"},
                                                  {"--module", "1=2", "--status", "16=error"}}) {
        SimTool refused(wrong);
        // The tool must refuse before it prints the path of a line, so its output is empty.
        EXPECT_EQ(refused.readUntil("\x01"), "") << wrong.back();
        EXPECT_EQ(refused.exitCode(), 2) << wrong.back();
    }
}
