#pragma once

#include <QString>
#include <exception>

// An error raised to the caller: the error number, the source that raised it
// and the text, as every layer of the program reports failures upward.
class ProgramError : public std::exception {
public:
    ProgramError(qint32 number, QString source, QString description);
    // A file that failed: its path, then why in the system's words
    // ("/path/to/file: No space left on device").
    static ProgramError OfFile(qint32 number, QString source, const QString& path, const QString& reason);

    qint32 number() const { return m_Number; }
    const QString& source() const { return m_Source; }
    const QString& description() const { return m_Description; }
    const char* what() const noexcept override { return m_What.constData(); }

private:
    qint32 m_Number;
    QString m_Source;
    QString m_Description;
    QByteArray m_What;
};
