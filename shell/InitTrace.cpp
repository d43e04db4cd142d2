/*
 * Configures and starts the trace object behind g_Trace, which a function-local static owns; the
 * one-argument form passes on the program's own arguments.
 */
#include "shell/InitTrace.h"

#include "common/CTraceCode.h"

#include <QCoreApplication>
#include <QStringList>
#include <memory>

void InitTrace(const QString& programVersion) {
    InitTrace(programVersion, QCoreApplication::arguments().mid(1).join(u' '));
}

void InitTrace(const QString& programVersion, const QString& commandLine) {
    // Lives until the program ends; a second call starts a new trace object.
    static std::unique_ptr<CTraceCode> trace;
    auto fresh = std::make_unique<CTraceCode>();
    // g_Trace is redirected before the assignment below destroys any earlier trace, so it doesn't
    // point at a deleted object in between.
    g_Trace = fresh.get();
    trace = std::move(fresh);

    g_Trace->setBugProgramVersion(programVersion);
    g_Trace->setBugIdentifySystem(true);
    if (!g_Trace->ProcessCommandLine(commandLine)) {
        g_Trace->setBugFileCreateMode(CTraceCode::fcmNew);
        g_Trace->setBugTraceMode(CTraceCode::tmTraceNormal);
        g_Trace->setBugMode(CTraceCode::bmTraceFile);
    }
    g_Trace->BugStartTrace();
}
