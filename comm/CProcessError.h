#pragma once

#include <QDate>
#include <QString>

// The error text file of a scheduled download: nobody watches the download,
// so each group it cannot reach adds one line in the edition's language
// instead of a message box. The file is opened, appended (created when
// missing) and closed at every call, so it can be read while the download
// runs. Lines are UTF-8 text ending in CR LF; the names put into a line lose
// their control characters, so one failure is always one line.
class CProcessError {
public:
    // Full path of the error text file; empty until set.
    QString NameFileError() const { return m_NameFileError; }
    void setNameFileError(const QString& path) { m_NameFileError = path; }

    // Each appends its line and answers true. When the file cannot be opened
    // or written (its folder is gone, read-only, the disk is full) nothing
    // else happens: the call answers false, ErrorText() tells which file and
    // why, and the failure is traced; the download goes on with the next
    // group. An empty NameFileError is a programming error of the caller.
    [[nodiscard]] bool ProcessErrorConnect();
    [[nodiscard]] bool ProcessErrorComm(const QString& GroupName, qint16 NetworkAdd);
    [[nodiscard]] bool ProcessErrorModem(const QString& GroupName, const QString& PhoneNumber);
    [[nodiscard]] bool ProcessErrorPassword(const QString& GroupName);
    // The download stopped on a file it cannot do without; the reason
    // names the file and why, and its line breaks become blanks.
    [[nodiscard]] bool ProcessErrorStopped(const QString& Reason);
    // A workbook of the group that could not be made, and why; the reason's
    // line breaks become blanks.
    [[nodiscard]] bool ProcessErrorWorkbook(const QString& GroupName, const QString& Workbook,
                                            const QString& Reason);

    // Why the last call failed; empty after a call that succeeded.
    QString ErrorText() const { return m_ErrorText; }

    // The error file of one day in a folder: "Error_" + yyyyMMdd + ".TXT", so
    // every scheduled download of that day appends to the same file.
    static QString ErrorFileName(const QString& folder, const QDate& day);

private:
    bool AppendLine(const QString& line);

    QString m_NameFileError;
    QString m_ErrorText;
};
