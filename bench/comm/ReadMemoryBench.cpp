// ReadMemory and WriteMemory (`write` 1) against a simulated group whose line takes its wire time both
// ways (the request reaches the group only after its bytes have crossed, the
// reply leaves at the line's speed). "program_ms" is the median exchange,
// "reference_ms" the wire time of request and reply at 10 bits a byte, and
// "ratio" program over reference (goal: at most 1.11).
//
// A second reference, "reference_bare_client_ms", is the median exchange of a
// bare client (BareClient) sending the same frame on a line of its own and
// reading the same reply, in turn with the program in every iteration: what
// the line and the simulator cost by themselves, so that the program's own
// share shows at every speed. The set-up checks in the simulators' frame logs
// that both sent the same bytes at the same speed, and that both got the
// same words back (a read) or left the same words in the group (a write).
#include "bench/comm/BareClient.h"
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "comm/ModbusFrame.h"
#include "platform/DialLinkObj.h"
#include "platform/SettingsStore.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimLine.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {
constexpr quint16 FirstRegister = 2000;
constexpr uint8_t Group = 1;
constexpr int ReadRequestBytes = 8;
constexpr int WriteRequestBytes = 9;
constexpr int WriteReplyBytes = 8;

using Bytes = std::vector<uint8_t>;

qint16 BaudIndex(int baud) {
    return baud == 115200 ? CCommConfig::Baud115200 : CCommConfig::Baud9600;
}

// A line with one group whose registers from FirstRegister on hold words
// that differ from each other and from the images the clients start with.
void AddGroup(SimLine& line, int baud, int words) {
    SimGroup& group = line.addGroup(Group, baud);
    group.edit([&](SimMemory& memory) {
        for (int k = 0; k < words; ++k)
            memory.setWord(uint16_t(FirstRegister + k), uint16_t(0x1000 + 37 * k));
    });
}

std::vector<uint16_t> GroupWords(SimLine& line, int words) {
    std::vector<uint16_t> values;
    line.group(Group)->edit([&](SimMemory& memory) { values = memory.words(FirstRegister, size_t(words)); });
    return values;
}

// The frame the bare client sends: a read of input registers (04h) or a
// block write (10h) of `image`, word k in bytes 2k (low) and 2k + 1.
Bytes Request(bool write, int words, const QByteArray& image) {
    Bytes body{Group, write ? ModbusRtu::WriteMultiple : ModbusRtu::ReadInput};
    ModbusRtu::appendWord(body, FirstRegister);
    ModbusRtu::appendWord(body, uint16_t(words));
    if (write) {
        body.push_back(uint8_t(2 * words));
        for (int k = 0; k < words; ++k)
            ModbusRtu::appendWord(body, uint16_t(uint8_t(image[2 * k]) | uint8_t(image[2 * k + 1]) << 8));
    }
    return ModbusRtu::sealed(std::move(body));
}

// What tells the two clients apart on the wire, or empty when nothing does:
// the frames each line logged, and what came back (the words read, or the
// words the write left in the group).
std::string Difference(SimLine& programLine, SimLine& bareLine, bool write, int words,
                       const QByteArray& programImage, const Bytes& bareReply) {
    const auto program = programLine.requests().frames();
    const auto bare = bareLine.requests().frames();
    if (program.size() != bare.size())
        return "the program sent " + std::to_string(program.size()) + " frames, the bare client " +
               std::to_string(bare.size());
    for (size_t i = 0; i < program.size(); ++i)
        if (program[i].bytes != bare[i].bytes || program[i].baud != bare[i].baud)
            return "frame " + std::to_string(i + 1) + " differs between the program and the bare client";
    if (write)
        return GroupWords(programLine, words) == GroupWords(bareLine, words)
                   ? std::string()
                   : "the writes left different words in the groups";
    const size_t data = size_t(ModbusFrame::ReadReplyData);
    for (int k = 0; k < words; ++k) {
        const uint16_t bareWord = uint16_t(bareReply[data + 2 * k] << 8 | bareReply[data + 2 * k + 1]);
        const uint16_t programWord =
            uint16_t(uint8_t(programImage[2 * k]) | uint8_t(programImage[2 * k + 1]) << 8);
        if (bareWord != programWord)
            return "word " + std::to_string(k) + " read differs between the program and the bare client";
    }
    return {};
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void ReadMemory(benchmark::State& state) {
    const auto words = static_cast<qint16>(state.range(0));
    const int baud = static_cast<int>(state.range(1));
    const bool write = state.range(2) != 0;

    // One line each: the two clients never read each other's replies.
    SimLine line;
    SimLine bareLine;
    for (SimLine* each : {&line, &bareLine}) {
        each->setWireTime(true);
        AddGroup(*each, baud, words);
    }
    SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                               QString::fromStdString(line.path()));
    DialLinkObj control;
    CModBusConnect client;
    client.Rs232()->Create(nullptr, &control, nullptr);
    qint32 nCom = 1, baudIndex = BaudIndex(baud), parity = 0, stopBits = 0;
    BareClient bare;
    if (!client.Rs232()->OpenRs232(nCom, baudIndex, parity, stopBits) || !bare.open(bareLine.path(), baud)) {
        state.SkipWithError("a simulated port does not open");
        return;
    }
    QByteArray image(2 * words, '\x5A');
    const auto exchange = [&] {
        return write ? client.WriteMemory(Group, FirstRegister, words, image)
                     : client.ReadMemory(Group, FirstRegister, words, image);
    };
    // A read asks in 8 bytes and gets the words back; a write sends them in
    // 9 bytes around the words and gets 8 back.
    const int replyBytes = write ? WriteReplyBytes : ModbusFrame::ReadReplyLength(words);
    const Bytes request = Request(write, words, image);
    const auto bareExchange = [&] { return bare.exchange(request, size_t(replyBytes)); };

    // One exchange each outside the measure: the lines settle at their speed,
    // and the logs show both clients put the same bytes on the wire.
    const bool programDone = exchange();
    const Bytes firstReply = bareExchange();
    if (!programDone || firstReply.size() != size_t(replyBytes) || !ModbusRtu::crcOk(firstReply)) {
        state.SkipWithError("the first exchange failed");
        return;
    }
    const std::string difference = Difference(line, bareLine, write, words, image, firstReply);
    if (!difference.empty()) {
        state.SkipWithError(difference.c_str());
        return;
    }

    std::vector<double> spent, bareSpent;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto start = Clock::now();
        const bool done = exchange();
        spent.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        const bool bareDone = bareExchange().size() == size_t(replyBytes);
        bareSpent.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (!done || !bareDone) {
            state.SkipWithError(done ? "a request of the bare client failed" : "a request failed");
            return;
        }
        state.SetIterationTime(spent.back());
        // The logs would only grow.
        line.requests().clear();
        bareLine.requests().clear();
    }
    const int requestBytes = write ? WriteRequestBytes + 2 * words : ReadRequestBytes;
    const double wireSeconds = (requestBytes + replyBytes) * 10.0 / baud;
    const double measuredSeconds = Median(spent);
    state.counters["program_ms"] = measuredSeconds * 1000.0;
    state.counters["reference_ms"] = wireSeconds * 1000.0;
    state.counters["ratio"] = measuredSeconds / wireSeconds;
    state.counters["reference_bare_client_ms"] = Median(bareSpent) * 1000.0;
}

BENCHMARK(ReadMemory)
    ->ArgNames({"words", "baud", "write"})
    ->ArgsProduct({{16, 112}, {9600, 115200}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
