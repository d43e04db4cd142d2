#pragma once

#include "common/CTraceCode.h"

// Tracing stays off for the scope, and comes back whatever happens: a
// group's loads and saves write many lines that say nothing new.
class TraceSuspended {
public:
    TraceSuspended() { g_Trace->BugTraceDisable(); }
    ~TraceSuspended() { g_Trace->BugTraceEnable(); }
    TraceSuspended(const TraceSuspended&) = delete;
    TraceSuspended& operator=(const TraceSuspended&) = delete;
};
