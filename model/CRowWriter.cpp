/*
 * Turns floating-point values into text through ArgumentText and hands the row writer's trace
 * lines to the shared g_Trace.
 */
#include "model/CRowWriter.h"

#include "common/CTraceCode.h"
#include "common/Global.h"

QString CRowWriter::ValueText(float value) {
    return ArgumentText(value);
}

QString CRowWriter::ValueText(double value) {
    return ArgumentText(value);
}

bool CRowWriter::Tracing() {
    return g_Trace->BugTracing();
}

void CRowWriter::Trace(const QString& line) {
    g_Trace->BugMessage(line);
}
