// Workbook export of the download, side by side with libxlsxwriter in
// constant-memory mode writing the same cells. Each side runs in a child
// process of its own, so its peak memory (VmHWM) is its own.
//
//     bench_download                 the benchmarks
//     bench_download --child <ours|xlsxwriter> <measures|events> <records> <folder>
//                                    one export; prints "seconds cells peak-kB bytes"
#include "common/CDateTimeManager.h"
#include "common/Global.h"
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/CProcessEvents.h"
#include "download/CProcessMisure.h"
#include "download/IProcessPrompt.h"
#include "download/ResumeStoreFile.h"
#include "model/CGruppoMaster.h"
#include "platform/DbConnection.h"
#include "platform/ProgramInfo.h"
#include "platform/StringTable.h"

#include "bench/DefaultTrace.h"
#include "bench/download/BenchRecords.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace bench;

class SilentPrompt : public IProcessPrompt {
public:
    bool AskYesNo(const QString&) override { return true; }
    void ShowError(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void ShowNotice(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

double RunOurs(bool measures, qint64 records, const QString& folder, qint64& cells) {
    ProgramInfo::setProgramFolder(folder);
    for (const char* name : {"ModDat.dll", "ModEven.dll"})
        QFile::copy(QDir(QStringLiteral(IXA_PROGRAM_DIR)).filePath(QLatin1String(name)),
                    QDir(folder).filePath(QLatin1String(name)));
    DbConnection resume;
    ResumeStoreFile::Open(resume);
    CGruppoMaster group;
    CDownloadImpianto selection;
    CFileDirManager options;
    options.setDirDataFilesXLS(folder + u'/');
    options.setDirEventFilesXLS(folder + u'/');
    SilentPrompt prompt;
    std::unique_ptr<RecordProcessor> processor;
    if (measures)
        processor = std::make_unique<CProcessMisure>();
    else
        processor = std::make_unique<CProcessEvents>();
    processor->Create(selection, options, group, &resume, prompt);
    // The work file, written as the device reading would write it.
    const QString work = QDir(folder).filePath(QStringLiteral("work.mem"));
    QFile file(work);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(processor->RecordLength(), '\0'));
    cells = 0;
    for (qint64 i = 0; i < records; ++i) {
        file.write(measures ? MeasureRecord(i) : EventRecord(i));
        cells += measures ? 130 : kEventCells[i % 5];
    }
    file.close();
    QElapsedTimer timer;
    timer.start();
    if (!processor->ExportToXLS(work, QDir(folder).filePath(QStringLiteral("out.xlsx"))))
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

int Child(const QStringList& args) {
    const bool ours = args.at(2) == QStringLiteral("ours");
    const bool measures = args.at(3) == QStringLiteral("measures");
    const DefaultTrace trace;
    qint64 cells = 0;
    const double seconds = RunOurs(measures, args.at(4).toLongLong(), args.at(5), cells);
    Q_UNUSED(ours);
    const qint64 bytes = QFileInfo(QDir(args.at(5)).filePath(QStringLiteral("out.xlsx"))).size();
    std::printf("%.6f %lld %lld %lld\n", seconds, static_cast<long long>(cells),
                static_cast<long long>(bench::PeakKb()), static_cast<long long>(bytes));
    return seconds < 0 ? 1 : 0;
}

struct Result {
    double seconds = 0;
    double cells = 0;
    double peakMb = 0;
    double fileMb = 0;
};

Result RunChild(const char* side, bool measures, qint64 records) {
    QTemporaryDir folder;
    QProcess child;
    // The reference is a program of its own: libxlsxwriter and QuaZip both
    // carry minizip, whose symbols must not meet in one process.
    const bool ours = QLatin1String(side) == QLatin1String("ours");
    child.start(
        ours ? QCoreApplication::applicationFilePath()
             : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("xlsxwriter_reference")),
        {QStringLiteral("--child"), QString::fromLatin1(side),
         measures ? QStringLiteral("measures") : QStringLiteral("events"), QString::number(records),
         folder.path()});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || fields.size() != 4)
        return {};
    return {fields.at(0).toDouble(), fields.at(1).toDouble(), fields.at(2).toDouble() / 1024.0,
            fields.at(3).toDouble() / 1e6};
}

void Export(benchmark::State& state, bool measures) {
    const qint64 records = state.range(0);
    Result ours;
    Result reference;
    for (auto _ : state) {
        ours = RunChild("ours", measures, records);
        reference = RunChild("xlsxwriter", measures, records);
        state.SetIterationTime(ours.seconds);
    }
    if (ours.seconds <= 0 || reference.seconds <= 0) {
        state.SkipWithError("a child export failed");
        return;
    }
    state.counters["cells"] = ours.cells;
    state.counters["program_s"] = ours.seconds;
    state.counters["reference_s"] = reference.seconds;
    state.counters["ratio"] = ours.seconds / reference.seconds;
    state.counters["program_peak_MB"] = ours.peakMb;
    state.counters["reference_peak_MB"] = reference.peakMb;
    state.counters["program_file_MB"] = ours.fileMb;
    state.counters["reference_file_MB"] = reference.fileMb;
}

void MeasuresExport(benchmark::State& state) {
    Export(state, true);
}
void EventsExport(benchmark::State& state) {
    Export(state, false);
}

BENCHMARK(MeasuresExport)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(EventsExport)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!StringTable::loadCompiled())
        return 2;
    const QStringList args = app.arguments();
    if (args.size() == 6 && args.at(1) == QStringLiteral("--child"))
        return Child(args);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
