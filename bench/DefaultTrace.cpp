/*
 * Configures a file trace in a temporary folder, then swaps it into g_Trace; the destructor puts
 * the earlier pointer back, so nested objects must end in reverse order.
 */
#include "bench/DefaultTrace.h"

DefaultTrace::DefaultTrace() : m_Previous(g_Trace) {
    m_Trace.setBugFileName(m_Folder.filePath(QStringLiteral("bench.DBG")));
    m_Trace.setBugProgramVersion(QStringLiteral("benchmark"));
    m_Trace.setBugFileCreateMode(CTraceCode::fcmNew);
    m_Trace.setBugTraceMode(CTraceCode::tmTraceNormal);
    m_Trace.setBugMode(CTraceCode::bmTraceFile);
    m_Trace.BugStartTrace();
    g_Trace = &m_Trace;
}

DefaultTrace::~DefaultTrace() {
    g_Trace = m_Previous;
}
