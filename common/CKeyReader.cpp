/*
 * Gathers failed key reads so that one bad value does not stop the others. Failures become "key:
 * reason" entries, and Finish throws them joined; it has to be called last, or they go unreported.
 * LoadTraced works one level up, turning an exception from a whole LoadData into a trace message
 * and false.
 */
#include "common/CKeyReader.h"

#include "common/CTraceCode.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

void CKeyReader::Failed(const QString& key, const QString& reason) {
    m_Failures << key + QStringLiteral(": ") + reason;
}

void CKeyReader::Failed(const QString& key, const std::exception& error) {
    const auto* programError = dynamic_cast<const ProgramError*>(&error);
    Failed(key, programError ? programError->description() : QString::fromUtf8(error.what()));
}

void CKeyReader::Finish() const {
    if (m_Failures.isEmpty())
        return;
    throw ProgramError(ErrorNumber::TypeMismatch, m_Section,
                       QStringLiteral("Settings of %1 that cannot be read: %2")
                           .arg(m_Section, m_Failures.join(QStringLiteral("; "))));
}

bool CKeyReader::LoadTraced(ICopyClass& object, const QString& NomeFile) {
    try {
        object.LoadData(NomeFile);
        return true;
    } catch (const ProgramError& error) {
        // Caught before std::exception, whose handler would otherwise take it and use what()
        // instead of the description.
        g_Trace->BugMessage(QStringLiteral("LoadData ") + object.ClassName() + QStringLiteral(": ") +
                            error.description());
    } catch (const std::exception& error) {
        g_Trace->BugMessage(QStringLiteral("LoadData ") + object.ClassName() + QStringLiteral(": ") +
                            QString::fromUtf8(error.what()));
    }
    return false;
}
