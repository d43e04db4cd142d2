#pragma once

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QString>

// A workbook that cannot be made: its output cannot be written, or its
// template cannot be read. The description says which file and why (for the
// trace); a caller that names the file in its own words takes path() and
// reason(), the system's or the library's words alone.
class WorkbookError : public ProgramError {
public:
    enum Subject { Output, Template };

    // reason: the system's or the library's words; empty for a template the
    // zip or workbook layer refuses without any (a damaged one), whose
    // detail then goes into the description only.
    WorkbookError(qint32 number, Subject subject, QString path, QString reason, const QString& detail = {});

    Subject subject() const { return m_Subject; }
    const QString& path() const { return m_Path; }
    const QString& reason() const { return m_Reason; }
    // A template that is there and readable but not a workbook the program can fill.
    bool Damaged() const { return m_Subject == Template && m_Reason.isEmpty(); }
    // A template that is not there at all: a program file is gone.
    bool Missing() const { return m_Subject == Template && number() == ErrorNumber::FileNotFound; }

private:
    Subject m_Subject;
    QString m_Path;
    QString m_Reason;
};
