// A whole download run of one group against the simulator, its line taking
// its wire time both ways: 2,000 measure and 2,000 event records, beside the
// wire time of the same requests and replies (a measure record costs 12 + 239
// bytes, an event record 12 + 39, at 10 bits a byte).
//
// The reading of each ring is timed from its first record request to its
// last reply (the run's own step texts mark both ends: the first reading
// text of the ring, and the conversion text that follows its last record),
// and the two rings are added up; the opening of the port, the group setup,
// the workbook exports and the marks are reported apart. "program_s" is the
// reading of both rings, "reference_s" their wire time and "ratio" program
// over reference (goal: at most 1.11). The line carries every byte in its
// wire time, so a ratio below 1 can only be a clock that missed part of the
// reading: the benchmark then fails instead of reporting it.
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

#include "bench/download/SilentPrompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kRequestBytes = 12;
constexpr int kMeasureReply = 2 * 116 + 7;
constexpr int kEventReply = 2 * 16 + 7;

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

    double reading = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        line.setWireTime(false);
        group.edit([&](SimMemory& memory) {
            for (const auto kind : {LogRing::Kind::Measures, LogRing::Kind::Events}) {
                LogRing::setPointers(memory, kind, 0, 0);
                for (int k = 1; k <= records; ++k)
                    LogRing::append(memory, kind, LogRing::record(kind, 2011, 8, 5, uint16_t(k)));
            }
        });
        line.setWireTime(true);
        state.ResumeTiming();
        DownloadRun run(prompt);
        run.setAction(DownloadRun::ScheduledDownload);
        QElapsedTimer clock;
        // The ring being read started at `ringStart`; each ring read adds up.
        qint64 ringStart = -1, rings = 0, readingNs = 0;
        const QStringList conversions{LoadResString(237), LoadResString(238)};
        QObject::connect(&run, &DownloadRun::StepTextChanged, [&](const QString& text) {
            if (text.startsWith(QStringLiteral("Reading")) && ringStart < 0) {
                ringStart = clock.nsecsElapsed();
            } else if (ringStart >= 0 && conversions.contains(text)) {
                readingNs += clock.nsecsElapsed() - ringStart;
                ringStart = -1;
                ++rings;
            }
        });
        clock.start();
        run.Create(config, &selection, &options);
        run.Run();
        total += clock.nsecsElapsed() / 1e9;
        if (rings != 2 || run.Result() != DownloadRun::Outcome::Completed) {
            state.SkipWithError("the run did not read both rings");
            return;
        }
        reading += readingNs / 1e9;
    }
    const double n = static_cast<double>(state.iterations());
    const double measured = reading / n;
    const double wire = records * (2.0 * kRequestBytes + kMeasureReply + kEventReply) * 10.0 / baud;
    if (measured < wire) {
        state.SkipWithError("the reading took less than its wire time: the clock missed part of it");
        return;
    }
    state.counters["program_s"] = measured;
    state.counters["reference_s"] = wire;
    state.counters["ratio"] = measured / wire;
    state.counters["records_per_s"] = 2.0 * records / measured;
    state.counters["rest_of_run_s"] = total / n - measured;
}

BENCHMARK(DownloadRunBench)
    ->ArgNames({"records", "baud"})
    ->Args({2000, 115200})
    ->Args({2000, 9600})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
} // namespace
