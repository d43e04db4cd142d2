// ReadMemory against a simulated group whose replies take their wire time,
// beside the wire limit of the same requests: the bytes of request and reply
// at 10 bits each. "wire_ratio" is the wire time over the measured time
// (1.0 would be a link that adds nothing to the line). The simulator delays
// only the bytes it sends, so the request crosses the pseudo-terminal at once
// and "wire_ratio" can pass 1.0; "reply_ratio" sets the reply's own wire time
// against the measure, the part the simulator does emulate.
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "comm/ModbusFrame.h"
#include "platform/DialLinkObj.h"
#include "platform/SettingsStore.h"
#include "tests/sim/SimLine.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {
constexpr quint16 FirstRegister = 2000;
constexpr qint16 RequestBytes = 8;

qint16 BaudIndex(int baud) {
    return baud == 115200 ? CCommConfig::Baud115200 : CCommConfig::Baud9600;
}

void ReadMemory(benchmark::State& state) {
    const auto words = static_cast<qint16>(state.range(0));
    const int baud = static_cast<int>(state.range(1));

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
    QByteArray image(2 * words, '\0');
    // One request outside the measure: the line settles at its speed.
    client.ReadMemory(1, FirstRegister, words, image);

    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool read = client.ReadMemory(1, FirstRegister, words, image);
        spent += std::chrono::steady_clock::now() - start;
        if (!read) {
            state.SkipWithError("a request failed");
            return;
        }
    }
    const double wireSeconds = (RequestBytes + ModbusFrame::ReadReplyLength(words)) * 10.0 / baud;
    const double measuredSeconds =
        std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.counters["wire_ms"] = wireSeconds * 1000.0;
    state.counters["measured_ms"] = measuredSeconds * 1000.0;
    state.counters["wire_ratio"] = wireSeconds / measuredSeconds;
    state.counters["reply_ratio"] = ModbusFrame::ReadReplyLength(words) * 10.0 / baud / measuredSeconds;
}

BENCHMARK(ReadMemory)
    ->ArgNames({"words", "baud"})
    ->Args({16, 9600})
    ->Args({112, 9600})
    ->Args({16, 115200})
    ->Args({112, 115200})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    // The port mapping goes into a settings store of the run's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
