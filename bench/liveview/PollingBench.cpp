// One polling pass over 1, 8 and 32 groups on a simulated RS485 line that
// takes its wire time both ways, against the wire time of the same pass: a
// group costs its firmware word (8 + 7 bytes) and its variable memory in two
// requests (8 + 229 and 8 + 37 bytes), 10 bits a byte at 38400 baud.
// "program_ms" is the measured pass, "reference_ms" its wire time and
// "ratio" program over reference (goal: at most 1.11).
//
// DecodeAndDisplay: one group's variable memory decoded and shown on the
// display controls without a device, against the wire time of the group's
// pass ("ratio": the part of that time the work takes).
#include "comm/CCommConfig.h"
#include "displaycontrols/ctrlViewVariableQDX_M.h"
#include "displaycontrols/ctrlViewVariableQDX_P.h"
#include "displaycontrols/ctrlViewVariableQDX_X.h"
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/LiveGroupView.h"
#include "liveview/LiveViewPolling.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "tests/liveview/LiveGroupBuilder.h"
#include "tests/sim/SimLine.h"
#include "tests/sim/SimLiveValues.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int Baud = 38400;
constexpr int BytesPerGroup = 15 + 237 + 45;
constexpr int WarmPasses = 1;
constexpr int MeasuredPasses = 3;

// Four string modules, an environment module and an I/O module.
LiveGroupBuilder Group(int index) {
    LiveGroupBuilder b({{1, 2}, {2, 2}, {3, 5}, {4, 5}, {5, 3}, {6, 7}});
    b.group.setStartNetworkAdd(10);
    b.group.setNetworkAdd(static_cast<qint16>(index + 1));
    b.main.setBaudRate(2);
    b.main.setPVEfficiencyEnable(1);
    b.main.setStringControlFunction(1);
    return b;
}

void FillGroup(SimGroup& g) {
    for (int p = 1; p <= 4; ++p)
        SimLiveValues::setString(g, p, p <= 2 ? 2 : 5, 0, 5800, 810, 470, 960, 120000u + p);
    SimLiveValues::setBlock(g, 5, {3, 0, 412, 187, 865, 32, 0, 0});
    SimLiveValues::setBlock(g, 6, {7, 0, 1, 0, 0, 1, 0, 0});
}

void PollingPass(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    SimLine line;
    line.setWireTime(true);
    std::vector<std::unique_ptr<CGruppoMasterVariable>> groups;
    std::vector<CGruppoMasterVariable*> plant;
    for (int i = 0; i < count; ++i) {
        FillGroup(line.addGroup(10 + i, Baud));
        groups.push_back(std::make_unique<CGruppoMasterVariable>());
        Group(i).Configure(*groups.back(), static_cast<qint16>(i));
        plant.push_back(groups.back().get());
    }
    SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                               QString::fromStdString(line.path()));
    CCommConfig cc;
    cc.setComPort(0);
    cc.setInterfaceType(CCommConfig::PlantRS485);

    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        LiveViewPolling polling(plant, cc);
        int passes = 0;
        Clock::time_point start;
        QObject::connect(&polling, &LiveViewPolling::PlantTotals, [&] {
            ++passes;
            if (passes == WarmPasses)
                start = Clock::now();
            if (passes == WarmPasses + MeasuredPasses) {
                spent += Clock::now() - start;
                polling.Cancel();
            }
        });
        polling.Run();
        if (passes < WarmPasses + MeasuredPasses) {
            state.SkipWithError("the polling ended early");
            return;
        }
    }
    const double measured = spent.count() / static_cast<double>(state.iterations() * MeasuredPasses);
    const double wire = count * BytesPerGroup * 10.0 / Baud;
    state.counters["program_ms"] = measured * 1000.0;
    state.counters["reference_ms"] = wire * 1000.0;
    state.counters["ratio"] = measured / wire;
}

void DecodeAndDisplay(benchmark::State& state) {
    ctrlViewVariableQDX_M master;
    ctrlViewVariableQDX_P environment;
    ctrlViewVariableQDX_X total;
    std::vector<std::unique_ptr<ctrlViewVariableQDX_X>> owned;
    LiveGroupView::Rows rows{};
    for (auto& row : rows) {
        owned.push_back(std::make_unique<ctrlViewVariableQDX_X>());
        row = owned.back().get();
    }
    LiveGroupView view(&master, &environment, &total, rows);
    CGruppoMasterVariable group;
    Group(0).Configure(group);
    QByteArray image(256, '\0');
    const auto put = [&](int block, int word, quint16 value) {
        image[16 * block + 2 * word] = static_cast<char>(value & 0xFF);
        image[16 * block + 2 * word + 1] = static_cast<char>(value >> 8);
    };
    put(0, 0, 1);
    for (int p = 1; p <= 4; ++p) {
        const quint16 words[] = {static_cast<quint16>(p <= 2 ? 2 : 5), 0, 5800, 810, 470, 960, 1200, 0};
        for (int w = 0; w < 8; ++w)
            put(p, w, words[w]);
    }
    put(5, 0, 3);
    put(6, 0, 7);
    view.ShowLayout(group);

    quint16 step = 0;
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        put(1, 2, static_cast<quint16>(5000 + (++step % 1000)));
        put(0, 1, static_cast<quint16>((step & 1) << 7));
        const auto start = Clock::now();
        group.ProcessDataVariable(image);
        view.ShowValues(group);
        spent += Clock::now() - start;
    }
    const double measured = spent.count() / static_cast<double>(state.iterations());
    const double wire = BytesPerGroup * 10.0 / Baud;
    state.counters["program_ms"] = measured * 1000.0;
    state.counters["reference_ms"] = wire * 1000.0;
    state.counters["ratio"] = measured / wire;
}

BENCHMARK(PollingPass)
    ->ArgName("groups")
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeAndDisplay)->Unit(benchmark::kMicrosecond);
} // namespace
