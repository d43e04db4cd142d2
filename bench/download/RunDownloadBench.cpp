// A whole download run of one group against the simulator, its line taking
// its wire time both ways: 2,000 measure and 2,000 event records, with the
// default trace, as a user's scheduled run reads them.
//
// The reading of each ring is timed from its first record request to its
// last reply (the run's own step texts mark both ends: the first reading
// text of the ring, shown while the first request travels, which leaves out
// less than one request's wire time, and the conversion text that follows
// its last record);
// the opening of the port, the group setup, the workbook exports and the
// marks are reported apart. Each ring is set against two references:
//   - the wire time of its requests and replies at 10 bits a byte;
//   - a bare client (BareClient) replaying the frames the program sent while
//     it read the ring, on the same line, once the run has closed it: what
//     the line and the simulator cost by themselves. Its replies are checked
//     against the records the group holds.
// "program_<ring>_s" is the ring's reading, "reference_<ring>_s" its wire
// time, "reference_bare_client_<ring>_s" the bare client's replay and
// "ratio_<ring>" program over wire (goal: at most 1.11 for each ring);
// "program_s", "reference_s" and "ratio" are both rings together. The line
// carries every byte in its wire time, so a figure below it can only be a
// clock that missed part of the reading: the benchmark then fails instead of
// reporting it.
#include "comm/CCommConfig.h"
#include "common/Global.h"
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/DownloadRun.h"
#include "model/CQdxMMainParameter.h"
#include "platform/DbConnection.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "tests/sim/LogRing.h"
#include "tests/sim/SimLine.h"

#include "bench/comm/BareClient.h"
#include "bench/download/RingReplay.h"
#include "bench/download/SilentPrompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The rings in the order a run reads them, with the step texts that mark
// their reading: the reading text and the conversion text.
struct Ring {
    const char* name;
    LogRing::Kind kind;
    int readingText;
    int conversionText;
};
constexpr Ring kRings[] = {{"measures", LogRing::Kind::Measures, 227, 237},
                           {"events", LogRing::Kind::Events, 226, 238}};

// True when `text` is the string `id` with its placeholders filled in.
bool IsFilledIn(const QString& text, int id) {
    static const QRegularExpression placeholder(QStringLiteral("\\|\\d"));
    const QStringList parts = LoadResString(id).split(placeholder);
    return text.startsWith(parts.first()) && text.endsWith(parts.last());
}

// Master speed settings 0 and 3 of the group record.
qint16 SpeedSetting(int baud) {
    return baud == 115200 ? 3 : 0;
}

void DownloadRunBench(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const int baud = static_cast<int>(state.range(1));
    QTemporaryDir folder;
    ProgramInfo::setProgramFolder(folder.path());
    for (const char* name : {"ModDat.dll", "ModEven.dll", "InstrSetup.dll"})
        QFile::copy(QDir(QStringLiteral(IXA_PROGRAM_DIR)).filePath(QLatin1String(name)),
                    QDir(folder.path()).filePath(QLatin1String(name)));
    const QString archivePath = QDir(folder.path()).filePath(QStringLiteral("InstrProgram.cfg"));
    QFile::copy(QDir(folder.path()).filePath(QStringLiteral("InstrSetup.dll")), archivePath);
    QFile::setPermissions(archivePath, QFile::ReadOwner | QFile::WriteOwner);
    DbConnection archive;
    archive.Open(archivePath);
    g_Connection = &archive;
    archive.Execute(
        QStringLiteral("INSERT INTO CListaImpianti (m_NomeImpianto, m_TipoImpianto) VALUES ('Bench', 0)"));
    const qint64 plant = archive.LastInsertId();
    archive.Execute(
        QStringLiteral("INSERT INTO CGruppoMaster (IDImpianto, m_NomeGruppo, m_Modulo01, m_Modulo02, "
                       "m_Modulo03, m_Modulo04, m_Modulo05, m_Modulo06, m_Modulo07, m_Modulo08, "
                       "m_Modulo09, m_Modulo10, m_Modulo11, m_Modulo12, m_Modulo13, m_Modulo14, "
                       "m_Modulo15, m_TipoImpianto, m_TipoComunicazione, m_StartNetworkAdd, "
                       "m_NetworkAdd, m_NextNetworkAdd, m_TelephoneNumber) "
                       "VALUES (?, 'Roof', 2, 0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0, 0, 1, 1, 2, '')"),
        {plant});
    CQdxMMainParameter master;
    master.setBaudRate(SpeedSetting(baud));
    master.SaveDataInADORS(QVariant(qint32(archive.LastInsertId())));

    SimLine line;
    SimGroup& group = line.addGroup(1, baud);
    group.setNames("Bench", "Roof");
    group.setModule(1, 2);
    SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                               QString::fromStdString(line.path()));

    CCommConfig config;
    config.setComPort(0);
    config.setInterfaceType(CCommConfig::PlantRS485);
    CDownloadImpianto selection;
    selection.setIDImpianto(qint32(plant));
    selection.setNomeImpianto(QStringLiteral("Bench"));
    CFileDirManager options;
    options.setDataDownload(true);
    options.setEventDownload(true);
    options.setDirDataFilesXLS(folder.path() + u'/');
    options.setDirEventFilesXLS(folder.path() + u'/');
    SilentPrompt prompt;

    // Per ring: the program's reading, the bare client's replay, the wire time.
    struct Figures {
        double program = 0, bare = 0, wire = 0;
    };
    Figures figures[2];
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        line.setWireTime(false);
        line.requests().clear();
        group.edit([&](SimMemory& memory) {
            for (const Ring& ring : kRings) {
                LogRing::setPointers(memory, ring.kind, 0, 0);
                for (int k = 1; k <= records; ++k)
                    LogRing::append(memory, ring.kind, LogRing::record(ring.kind, 2011, 8, 5, uint16_t(k)));
            }
        });
        line.setWireTime(true);
        state.ResumeTiming();
        DownloadRun run(prompt);
        run.setAction(DownloadRun::ScheduledDownload);
        QElapsedTimer clock;
        // The ring being read started at `started`.
        int reading = -1;
        qint64 started = 0;
        qint64 readingNs[2] = {-1, -1};
        QObject::connect(&run, &DownloadRun::StepTextChanged, [&](const QString& text) {
            for (int r = 0; r < 2; ++r) {
                if (reading < 0 && readingNs[r] < 0 && IsFilledIn(text, kRings[r].readingText)) {
                    reading = r;
                    started = clock.nsecsElapsed();
                } else if (reading == r && text == LoadResString(kRings[r].conversionText)) {
                    readingNs[r] = clock.nsecsElapsed() - started;
                    reading = -1;
                }
            }
        });
        clock.start();
        run.Create(config, &selection, &options);
        run.Run();
        total += clock.nsecsElapsed() / 1e9;
        state.PauseTiming();
        if (readingNs[0] < 0 || readingNs[1] < 0 || run.Result() != DownloadRun::Outcome::Completed) {
            state.SkipWithError("the run did not read both rings");
            return;
        }
        // The run has closed the line: the bare client replays each ring on it.
        BareClient client;
        if (!client.open(line.path(), baud)) {
            state.SkipWithError("the bare client cannot open the line");
            return;
        }
        const auto log = line.requests().frames();
        for (int r = 0; r < 2; ++r) {
            RingReplay replay(LogRing::file(kRings[r].kind), LogRing::refBRegister(kRings[r].kind));
            std::string failure;
            const double bare = replay.pick(log) ? replay.replay(client, group, failure) : -1;
            if (bare < 0) {
                state.SkipWithError(failure.empty() ? "a ring sent no record request" : failure.c_str());
                return;
            }
            figures[r].program += readingNs[r] / 1e9;
            figures[r].bare += bare;
            figures[r].wire += replay.wireSeconds(baud);
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    Figures both;
    for (int r = 0; r < 2; ++r) {
        const Figures& ring = figures[r];
        if (ring.program < ring.wire || ring.bare < ring.wire) {
            state.SkipWithError("a ring took less than its wire time: a clock missed part of it");
            return;
        }
        const std::string name = kRings[r].name;
        state.counters["program_" + name + "_s"] = ring.program / n;
        state.counters["reference_" + name + "_s"] = ring.wire / n;
        state.counters["reference_bare_client_" + name + "_s"] = ring.bare / n;
        state.counters["ratio_" + name] = ring.program / ring.wire;
        both.program += ring.program;
        both.bare += ring.bare;
        both.wire += ring.wire;
    }
    state.counters["program_s"] = both.program / n;
    state.counters["reference_s"] = both.wire / n;
    state.counters["reference_bare_client_s"] = both.bare / n;
    state.counters["ratio"] = both.program / both.wire;
    state.counters["records_per_s"] = 2.0 * records * n / both.program;
    state.counters["rest_of_run_s"] = (total - both.program) / n;
}

BENCHMARK(DownloadRunBench)
    ->ArgNames({"records", "baud"})
    ->Args({2000, 115200})
    ->Args({2000, 9600})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
} // namespace
