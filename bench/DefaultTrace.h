#pragma once

#include "common/CTraceCode.h"

#include <QTemporaryDir>

// The trace a start without a switch gives the program (the normal level,
// into a file opened and closed for every line), written into a folder of its
// own and installed as the program-wide trace while the object lives: the
// program's figures are measured as a user gets them.
class DefaultTrace {
public:
    DefaultTrace();
    ~DefaultTrace();
    DefaultTrace(const DefaultTrace&) = delete;
    DefaultTrace& operator=(const DefaultTrace&) = delete;

private:
    QTemporaryDir m_Folder;
    CTraceCode m_Trace;
    CTraceCode* m_Previous;
};
