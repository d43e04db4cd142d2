// One line of the trace at the normal level into its file, against the same
// line written by plain system calls: a size query of the path, an open for
// appending, one write and a close (the least a trace that keeps no file
// open can do). The two alternate in blocks of lines within each iteration,
// so both see the same machine load; "program_us" and "reference_us" are
// the medians of the iterations' per-line times and "ratio" is program over
// reference (goal: at most 1.5).
#include "common/CTraceCode.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int LinesPerBlock = 50;

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void PlainLine(const QByteArray& path, const QByteArray& line) {
    struct stat info {};
    benchmark::DoNotOptimize(::stat(path.constData(), &info));
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, line.constData(), static_cast<size_t>(line.size())));
    ::close(fd);
}

void TraceLine(benchmark::State& state) {
    QTemporaryDir folder;
    const QString tracePath = folder.filePath(QStringLiteral("bench.DBG"));
    const QByteArray plainPath = QFile::encodeName(folder.filePath(QStringLiteral("plain.DBG")));
    CTraceCode trace;
    trace.setBugFileName(tracePath);
    trace.setBugMode(CTraceCode::bmTraceFile);
    trace.setBugTraceMode(CTraceCode::tmTraceNormal);
    trace.setBugIdentifySystem(false);
    trace.BugStartTrace();
    // A line of the length the archive and the link write most.
    const QString message = QStringLiteral("Apertura tabella:CQdxMMainParameter IDGruppo=17");
    const QByteArray line = message.toUtf8() + '\n';

    std::vector<double> program, reference;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < LinesPerBlock; ++i)
            trace.BugMessage(message);
        const auto traced = Clock::now();
        for (int i = 0; i < LinesPerBlock; ++i)
            PlainLine(plainPath, line);
        const auto plain = Clock::now();
        program.push_back(std::chrono::duration<double, std::micro>(traced - start).count() / LinesPerBlock);
        reference.push_back(std::chrono::duration<double, std::micro>(plain - traced).count() / LinesPerBlock);
        state.SetIterationTime(std::chrono::duration<double>(traced - start).count());
        // Both files stay far below the trace's size limit.
        if (program.size() % 1000 == 0) {
            ::truncate(QFile::encodeName(tracePath).constData(), 0);
            ::truncate(plainPath.constData(), 0);
        }
    }
    if (program.empty())
        return;
    const double ours = Median(program), plainUs = Median(reference);
    state.counters["program_us"] = ours;
    state.counters["reference_us"] = plainUs;
    state.counters["ratio"] = ours / plainUs;
}

BENCHMARK(TraceLine)->UseManualTime()->MinTime(0.5)->Unit(benchmark::kMicrosecond);
} // namespace
