/*
 * Words the failure of a workbook or its template into one sentence for ProgramError, and keeps
 * the parts of it for callers.
 */
#include "platform/WorkbookError.h"

#include <QDir>

namespace {
QString Describe(WorkbookError::Subject subject, const QString& path, const QString& reason,
                 const QString& detail) {
    const QString file = QDir::toNativeSeparators(path);
    if (subject == WorkbookError::Output)
        return QStringLiteral("The workbook %1 cannot be written: %2").arg(file, reason);
    if (reason.isEmpty())
        return QStringLiteral("The template %1 is damaged: %2").arg(file, detail);
    return QStringLiteral("The template %1 cannot be read: %2").arg(file, reason);
}
} // namespace

// The base class is initialised before the members, so Describe still reads path and reason whole;
// only afterwards are they moved from.
WorkbookError::WorkbookError(qint32 number, Subject subject, QString path, QString reason,
                             const QString& detail)
    : ProgramError(number, QStringLiteral("WorkbookFile"), Describe(subject, path, reason, detail)),
      m_Subject(subject), m_Path(std::move(path)), m_Reason(std::move(reason)) {}
