// Sending one group and a plant of 20 groups to simulated masters on a line
// that takes its wire time both ways, beside the wire time of the same run:
// the bytes of every request and reply at 10 bits each at the line's speed.
// "program_ms" is the run, "reference_ms" that wire time and "ratio" program
// over reference. The opening of the link waits a second after the first
// open, before the re-open at the speed found and after it, as the device
// protocol requires: "without_waits_ratio" leaves those three seconds out
// (goal: at most 1.11), and "open_ms" measures the whole opening (up to the
// first request and from the presence test to the request after it).
// "request_gap_ms" is the median time from a reply's last byte to the next
// request: the client's own share of each exchange.
#include "archive/CGestioneImpianti.h"
#include "archive/ConfigTransfer.h"
#include "comm/CCommConfig.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxMMainParameter.h"
#include "platform/DbConnection.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimLine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {
// The three one-second waits of the link's opening sequence.
constexpr double OpeningWaits = 3.0;

// The reply's length to a request of the run.
size_t ReplyBytes(const std::vector<uint8_t>& request) {
    switch (request[1]) {
    case ModbusRtu::ReadHolding:
    case ModbusRtu::ReadInput:
        return 5 + 2 * static_cast<size_t>(request[4] << 8 | request[5]);
    default:
        return 8;
    }
}

// A group whose master runs at the line's speed (a single group is opened at its master's speed).
qint32 AddGroup(DbConnection& archive, qint32 plant, qint16 relative, int baud) {
    CGruppoMaster group;
    group.setNetworkAdd(relative);
    group.setStartNetworkAdd(1);
    const qint32 id = ArchiveCatalogue::NewGroup(archive, plant);
    group.SaveDataInADORS(QStringLiteral("IDGruppo=%1").arg(id));
    CGestioneImpianti set;
    set.Create(group);
    set.QdxMMainParameter().setBaudRate(baud == 115200 ? 3 : 0);
    set.SaveDataInADORS(id);
    return id;
}

void SendConfiguration(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    const int baud = static_cast<int>(state.range(1));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("InstrProgram.cfg"));
    QFile::copy(QStringLiteral(IXA_PROGRAM_DIR "/InstrSetup.dll"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    DbConnection archive;
    archive.Open(path);
    g_Connection = &archive;
    const qint32 plant = ArchiveCatalogue::NewPlant(archive, 0);
    qint32 first = 0;
    SimLine line;
    line.setWireTime(true);
    for (int g = 1; g <= groups; ++g) {
        const qint32 id = AddGroup(archive, plant, static_cast<qint16>(g), baud);
        first = first ? first : id;
        line.addGroup(g, baud).setFirmware('A', 12);
    }
    SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                               QString::fromStdString(line.path()));
    auto settings = std::make_shared<CCommConfig>();
    settings->setComPort(0);
    settings->setInterfaceType(CCommConfig::PlantRS485);
    settings->setBaudRate(baud == 115200 ? CCommConfig::Baud115200 : CCommConfig::Baud9600);

    double measured = 0.0, wire = 0.0;
    // Time before the first request arrived: the opening of the link.
    double before = 0.0;
    // The wait from the presence test's reply to the next request: the re-open at the speed found.
    double reopen = 0.0;
    std::vector<double> gaps;
    QElapsedTimer timer;
    for (auto _ : state) {
        line.requests().clear();
        settings->setSelNetworkAdd(1);
        settings->setNetworkAdd(1);
        ConfigTransfer run;
        run.Create(settings);
        run.setAction(groups == 1 ? ConfigTransfer::SendGroup : ConfigTransfer::SendPlantRs485);
        run.setIDImpianto(groups == 1 ? first : plant);
        const auto start = std::chrono::steady_clock::now();
        timer.start();
        run.Run();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (line.group(groups)->reg(0x3052) != 1) {
            state.SkipWithError("the run did not reach the end of programming");
            break;
        }
        line.group(groups)->setReg(0x3052, 0);
        double requestBits = 0.0, replyBits = 0.0;
        const auto frames = line.requests().frames();
        // A frame is logged when its last byte has crossed the line.
        const auto wireOf = [&](size_t bytes) { return 10.0 * static_cast<double>(bytes) / baud; };
        if (!frames.empty())
            before += std::chrono::duration<double>(frames.front().time - start).count() -
                      wireOf(frames.front().bytes.size());
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            const double reply = wireOf(ReplyBytes(frames[i].bytes));
            const double gap = std::chrono::duration<double>(frames[i + 1].time - frames[i].time).count() -
                               reply - wireOf(frames[i + 1].bytes.size());
            // The first request is the presence test.
            if (i == 0)
                reopen += gap;
            else
                gaps.push_back(gap);
        }
        for (const auto& frame : frames) {
            requestBits += 10.0 * static_cast<double>(frame.bytes.size());
            replyBits += 10.0 * static_cast<double>(ReplyBytes(frame.bytes));
        }
        measured += seconds;
        wire += (requestBits + replyBits) / baud;
        state.SetIterationTime(seconds);
    }
    g_Connection = nullptr;
    const auto n = static_cast<double>(state.iterations());
    if (n == 0)
        return;
    state.counters["program_ms"] = measured / n * 1000.0;
    state.counters["reference_ms"] = wire / n * 1000.0;
    state.counters["ratio"] = measured / wire;
    state.counters["without_waits_ratio"] = (measured - OpeningWaits * n) / wire;
    state.counters["open_ms"] = (before + reopen) / n * 1000.0;
    if (!gaps.empty()) {
        std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
        state.counters["request_gap_ms"] = gaps[gaps.size() / 2] * 1000.0;
    }
}

BENCHMARK(SendConfiguration)
    ->ArgNames({"groups", "baud"})
    ->Args({1, 9600})
    ->Args({1, 115200})
    ->Args({20, 9600})
    ->Args({20, 115200})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
