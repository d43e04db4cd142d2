#include "platform/ProgramError.h"

ProgramError::ProgramError(qint32 number, QString source, QString description)
    : m_Number(number), m_Source(std::move(source)), m_Description(std::move(description)),
      m_What(QStringLiteral("%1 (%2): %3").arg(m_Source).arg(m_Number).arg(m_Description).toUtf8()) {}
