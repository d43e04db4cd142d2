#include "model/CRowReader.h"

#include "common/CTraceCode.h"
#include "platform/ProgramError.h"

void CRowReader::Trace(const QString& name) {
    // The line is made only when the trace can write it.
    if (g_Trace->BugTracing())
        g_Trace->BugMessage(QStringLiteral("LoadVariable ") + name);
}

void CRowReader::Failed(const QString& name, const std::exception& error) {
    const auto* programError = dynamic_cast<const ProgramError*>(&error);
    const QString reason = programError ? programError->description() : QString::fromUtf8(error.what());
    m_Failures.append(name + QStringLiteral(": ") + reason);
}
