#pragma once

#include "common/CTraceCode.h"

#include <QStringList>

// A trace for one test: the normal level into a file of the test's own folder,
// without the system facts, installed as g_Trace for the object's lifetime.
class TestTrace : public CTraceCode {
public:
    explicit TestTrace(const QString& fileName = QStringLiteral("test.DBG"),
                       TraceModeType level = tmTraceNormal);
    ~TestTrace();
    TestTrace(const TestTrace&) = delete;
    TestTrace& operator=(const TestTrace&) = delete;

    // The lines of the trace file, the start line first.
    QStringList lines() const;

private:
    CTraceCode* m_Previous;
};
