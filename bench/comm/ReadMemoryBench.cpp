// ReadMemory and WriteMemory (`write` 1) against a simulated group whose line takes its wire time both
// ways (the request reaches the group only after its bytes have crossed, the
// reply leaves at the line's speed). "program_ms" is the median exchange,
// "reference_ms" the wire time of request and reply at 10 bits a byte, and
// "ratio" program over reference (goal: at most 1.11).
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "comm/ModbusFrame.h"
#include "platform/DialLinkObj.h"
#include "platform/SettingsStore.h"
#include "tests/sim/SimLine.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {
constexpr quint16 FirstRegister = 2000;
constexpr int ReadRequestBytes = 8;
constexpr int WriteRequestBytes = 9;
constexpr int WriteReplyBytes = 8;

qint16 BaudIndex(int baud) {
    return baud == 115200 ? CCommConfig::Baud115200 : CCommConfig::Baud9600;
}

void ReadMemory(benchmark::State& state) {
    const auto words = static_cast<qint16>(state.range(0));
    const int baud = static_cast<int>(state.range(1));
    const bool write = state.range(2) != 0;

    SimLine line;
    line.setWireTime(true);
    line.addGroup(1, baud);
    SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                               QString::fromStdString(line.path()));
    DialLinkObj control;
    CModBusConnect client;
    client.Rs232()->Create(nullptr, &control, nullptr);
    qint32 nCom = 1, baudIndex = BaudIndex(baud), parity = 0, stopBits = 0;
    if (!client.Rs232()->OpenRs232(nCom, baudIndex, parity, stopBits)) {
        state.SkipWithError("the simulated port does not open");
        return;
    }
    QByteArray image(2 * words, '\x5A');
    const auto exchange = [&] {
        return write ? client.WriteMemory(1, FirstRegister, words, image)
                     : client.ReadMemory(1, FirstRegister, words, image);
    };
    // One request outside the measure: the line settles at its speed.
    exchange();

    std::vector<double> spent;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = exchange();
        spent.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!done) {
            state.SkipWithError("a request failed");
            return;
        }
    }
    // A read asks in 8 bytes and gets the words back; a write sends them in
    // 9 bytes around the words and gets 8 back.
    const int wireBytes = write ? WriteRequestBytes + 2 * words + WriteReplyBytes
                                : ReadRequestBytes + ModbusFrame::ReadReplyLength(words);
    const double wireSeconds = wireBytes * 10.0 / baud;
    std::nth_element(spent.begin(), spent.begin() + spent.size() / 2, spent.end());
    const double measuredSeconds = spent[spent.size() / 2];
    state.counters["program_ms"] = measuredSeconds * 1000.0;
    state.counters["reference_ms"] = wireSeconds * 1000.0;
    state.counters["ratio"] = measuredSeconds / wireSeconds;
}

BENCHMARK(ReadMemory)
    ->ArgNames({"words", "baud", "write"})
    ->ArgsProduct({{16, 112}, {9600, 115200}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
