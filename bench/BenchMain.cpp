// The one entry point of the benchmark programs that drive windows or the
// simulator: an offscreen application, a settings store of the run's own
// (port mappings and options never touch the user's), the English texts and
// the trace the program starts with.
#include "bench/DefaultTrace.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!StringTable::loadCompiled())
        return 2;
    const DefaultTrace trace;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
