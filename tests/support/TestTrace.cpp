/*
 * Points a CTraceCode at a file in the test's folder, starts it, then installs it as g_Trace. The
 * destructor restores the previous trace, so nested ones must end in reverse order.
 */
#include "tests/support/TestTrace.h"

#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

TestTrace::TestTrace(const QString& fileName, TraceModeType level) : m_Previous(g_Trace) {
    setBugFileName(TestFolders::programFolder() + u'/' + fileName);
    setBugMode(bmTraceFile);
    setBugTraceMode(level);
    setBugIdentifySystem(false);
    BugStartTrace();
    g_Trace = this;
}

TestTrace::~TestTrace() {
    g_Trace = m_Previous;
}

QStringList TestTrace::lines() const {
    return TestFiles::lines(BugFileName());
}
