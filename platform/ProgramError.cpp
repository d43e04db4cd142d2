/*
 * Builds errors with their what() text formatted once, in the constructor.
 */
#include "platform/ProgramError.h"

#include <QDir>

// m_What reads the members because the parameters are already moved from, so it must stay declared
// last.
ProgramError::ProgramError(qint32 number, QString source, QString description)
    : m_Number(number), m_Source(std::move(source)), m_Description(std::move(description)),
      m_What(QStringLiteral("%1 (%2): %3").arg(m_Source).arg(m_Number).arg(m_Description).toUtf8()) {}

ProgramError ProgramError::OfFile(qint32 number, QString source, const QString& path, const QString& reason) {
    return ProgramError(number, std::move(source),
                        QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason);
}
