/*
 * Appends one text line per failure to the error file. Each public call strips its names and
 * reasons of control characters, has FormatResString build the text from a numbered resource and
 * passes it to AppendLine, which does all the writing. AppendLine opens and closes the file at
 * every call and leaves its outcome in m_ErrorText, so the path must be set before the first call.
 */
#include "comm/CProcessError.h"

#include "common/CTraceCode.h"
#include "common/Global.h"

#include <QDir>
#include <QFile>

namespace {
constexpr int CommErrorText = 701;
constexpr int ModemErrorText = 702;
constexpr int ConnectErrorText = 703;
constexpr int PasswordErrorText = 704;
constexpr int WorkbookErrorText = 705;
constexpr int StoppedErrorText = 708;
constexpr int FileNotWritten = 1886;

// A line break or other control character in a name would split or garble the line.
QString WithoutControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Characters are dropped with nothing in their place: "A\tB" becomes "AB". The Unicode
        // line and paragraph separators have categories of their own, outside Other_Control, so
        // they are tested by name.
        const auto category = c.category();
        if (category != QChar::Other_Control && category != QChar::Separator_Line &&
            category != QChar::Separator_Paragraph)
            out += c;
    }
    return out;
}
// A text of several lines on one: each run of line breaks and other
// control characters becomes one blank.
QString OnOneLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    // The blank is held back until the next ordinary character. Breaks at either end therefore
    // leave nothing, and none is added beside an existing space: "a\r\n\r\nb" gives "a b", and so
    // does "a \nb".
    bool gap = false;
    for (const QChar c : text) {
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            gap = true;
            continue;
        }
        if (gap && !out.isEmpty() && !out.back().isSpace() && !c.isSpace())
            out += u' ';
        gap = false;
        out += c;
    }
    return out;
}
} // namespace

QString CProcessError::ErrorFileName(const QString& folder, const QDate& day) {
    return QDir(folder).filePath(QStringLiteral("Error_") + day.toString(QStringLiteral("yyyyMMdd")) +
                                 QStringLiteral(".TXT"));
}

bool CProcessError::ProcessErrorStopped(const QString& Reason) {
    return AppendLine(FormatResString(StoppedErrorText, OnOneLine(Reason)));
}

bool CProcessError::ProcessErrorConnect() {
    return AppendLine(FormatResString(ConnectErrorText));
}

bool CProcessError::ProcessErrorComm(const QString& GroupName, qint16 NetworkAdd) {
    return AppendLine(FormatResString(CommErrorText, WithoutControls(GroupName), NetworkAdd));
}

bool CProcessError::ProcessErrorModem(const QString& GroupName, const QString& PhoneNumber) {
    return AppendLine(
        FormatResString(ModemErrorText, WithoutControls(GroupName), WithoutControls(PhoneNumber)));
}

bool CProcessError::ProcessErrorPassword(const QString& GroupName) {
    return AppendLine(FormatResString(PasswordErrorText, WithoutControls(GroupName)));
}

bool CProcessError::ProcessErrorWorkbook(const QString& GroupName, const QString& Workbook,
                                         const QString& Reason) {
    // The names simply lose their control characters, while the reason is prose whose words would
    // run together if a line break left no blank.
    return AppendLine(FormatResString(WorkbookErrorText, WithoutControls(GroupName),
                                      WithoutControls(Workbook), OnOneLine(Reason)));
}

bool CProcessError::AppendLine(const QString& line) {
    g_Trace->BugAssert(!m_NameFileError.isEmpty(), QStringLiteral("CProcessError: NameFileError vuoto"));
    m_ErrorText.clear();
    QFile file(m_NameFileError);
    // Asked before opening, because opening for append creates a missing file and the answer would
    // then be lost.
    const bool existed = file.exists();
    // The file is opened without text translation, so CR LF is written out here. The length
    // compared below is in UTF-8 bytes, not characters.
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // The folder is not created: a missing folder is the caller's to report.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                         file.write(bytes) == bytes.size() && file.flush();
    if (written) {
        // Closing can still report a failure after a good flush, so success is answered only once
        // the error state has been looked at again.
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    // Taken before the close() below, which can reset the file's error text.
    m_ErrorText =
        FormatResString(FileNotWritten, QDir::toNativeSeparators(m_NameFileError), file.errorString());
    // The file is made by its first line: one that did not go in leaves none.
    if (!existed) {
        // Windows normally refuses to delete an open file, so it is closed first. A file that
        // existed before the call is kept with its earlier lines.
        file.close();
        QFile::remove(m_NameFileError);
    }
    g_Trace->BugMessage(QStringLiteral("Errore scrittura file errori: ") + m_ErrorText);
    return false;
}
