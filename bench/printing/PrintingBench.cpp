// CountPages: pagination of one table of 1,000 to 100,000 rows by the
// control against BarePagination (the reference: the same page, margins,
// line heights and records, paged the plain way to the same page breaks),
// both in every iteration; "program_ms" and "reference_ms" are the medians and
// "ratio" program over reference (goal: at most 1). The sizes show how the
// control's count grows with the rows.
// PrintPdf: printing 300 pages to PDF against printing 50, in every
// iteration; the figures are the medians of the time per page, and "ratio"
// shows whether the time grows with the pages alone (goal: about 1).
#include "bench/printing/BarePagination.h"
#include "bench/printing/BenchDocument.h"
#include "printing/Sheetcraft.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

void CountPages(benchmark::State& state) {
    BenchDocument::Settings settings;
    settings.rows = int(state.range(0));
    const auto table = BenchDocument::Table(settings.rows);
    const auto control = BenchDocument::Control(settings, table);
    control->StartPreviewDoc(); // sizes the page to the paper
    const BarePagination bare(settings, *control);
    std::vector<double> program, reference;
    int pages = 0, referencePages = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(pages = control->CountPages());
        program.push_back(Milliseconds(timer));
        timer.start();
        benchmark::DoNotOptimize(referencePages = bare.CountPages(*table));
        reference.push_back(Milliseconds(timer));
        state.SetIterationTime(program.back() / 1000.0);
    }
    if (pages != referencePages) {
        state.SkipWithError("the reference counts other pages");
        return;
    }
    state.counters["program_pages"] = pages;
    state.counters["reference_pages"] = referencePages;
    state.counters["program_ms"] = Median(program);
    state.counters["reference_ms"] = Median(reference);
    state.counters["ratio"] = Median(program) / Median(reference);
}
BENCHMARK(CountPages)
    ->ArgName("rows")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Milliseconds per page of printing `pages` pages; 0 when printing failed.
double PrintPerPage(Sheetcraft& control) {
    QElapsedTimer timer;
    timer.start();
    if (!control.StartPrintDoc())
        return 0;
    return Milliseconds(timer) / control.TotalPage();
}

void PrintPdf(benchmark::State& state) {
    // 50 lines on page 1, 56 on every further page.
    BenchDocument::Settings settings;
    settings.rows = 50 + 56 * 49;
    auto few = BenchDocument::Control(settings, BenchDocument::Table(settings.rows));
    settings.rows = 50 + 56 * 299;
    auto many = BenchDocument::Control(settings, BenchDocument::Table(settings.rows));
    std::vector<double> program, reference;
    for (auto _ : state) {
        program.push_back(PrintPerPage(*many));
        reference.push_back(PrintPerPage(*few));
        if (program.back() <= 0 || reference.back() <= 0) {
            state.SkipWithError(many->LastError().toUtf8().constData());
            return;
        }
        state.SetIterationTime(program.back() * many->TotalPage() / 1000.0);
    }
    state.counters["program_pages"] = many->TotalPage();
    state.counters["reference_pages"] = few->TotalPage();
    state.counters["program_ms"] = Median(program);
    state.counters["reference_ms"] = Median(reference);
    state.counters["ratio"] = Median(program) / Median(reference);
}
BENCHMARK(PrintPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    BenchDocument::UsePdfPrinter(config.filePath("bench.pdf"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchDocument::UseNoPrinter();
    return 0;
}
