#include "common/CTraceCode.h"

#include "platform/AppendFile.h"
#include "platform/AssertionBox.h"
#include "platform/ProgramInfo.h"
#include "platform/VbFormat.h"

#include <QDateTime>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {
CTraceCode silentTrace;

const QString AssertTitle = QStringLiteral("g_Trace.BugAssert fallito: ");
} // namespace

CTraceCode* g_Trace = &silentTrace;

CTraceCode::CTraceCode() = default;

QString CTraceCode::BugFileName() const {
    // Worked out on first use: the program folder is known only once the
    // application object exists.
    if (m_FileName.isEmpty())
        return ProgramInfo::programFolder() + u'/' + ProgramInfo::programFileName() + QStringLiteral(".DBG");
    return m_FileName;
}

void CTraceCode::setBugFileName(const QString& path) {
    m_FileName = path;
    m_EncodedFileName.clear();
}

const QByteArray& CTraceCode::EncodedFileName() const {
    if (m_EncodedFileName.isEmpty())
        m_EncodedFileName = QFile::encodeName(BugFileName());
    return m_EncodedFileName;
}

const CSystem& CTraceCode::System() const {
    if (!m_System)
        m_System = std::make_unique<CSystem>();
    return *m_System;
}

bool CTraceCode::ProcessCommandLine(const QString& sCommandLine) {
    const QString line = sCommandLine.trimmed().toUpper();
    if (line.isEmpty() || !line.contains(QStringLiteral("/DEBUG")))
        return false;
    m_FileCreateMode = fcmNew;
    m_Mode = bmTraceFile;
    m_TraceMode = line.contains(QStringLiteral("/DEBUG_ALL")) ? tmTraceAll : tmTraceNormal;
    return true;
}

void CTraceCode::BugMessage(const QString& sMessage) {
    if (!BugTracing())
        return;
    QByteArray text = sMessage.toUtf8();
    if (m_Mode == bmTraceImmediate) {
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
        std::fflush(stderr);
        return;
    }
    text += '\n';
    WriteLine(text);
}

void CTraceCode::WriteLine(const QByteArray& line) {
    // Opened and closed for every line, so nothing is lost when the program
    // ends abruptly; the size is asked of the open file, so a line costs one
    // open, one size query, one write and one close. A file that cannot be
    // written is passed over: the trace must never stop the program.
    if (AppendFile::append(EncodedFileName(), line, MaxTraceFileSize) != AppendFile::Result::TooLarge)
        return;
    // A file that cannot be deleted or emptied stays too large: its header
    // lines are dropped instead of restarting it again and again.
    if (m_Restarting)
        return;
    m_Restarting = true;
    RestartTraceFile();
    m_Restarting = false;
    AppendFile::append(EncodedFileName(), line, MaxTraceFileSize);
}

void CTraceCode::BugAssert(bool bExpression, const QString& sExpression) {
    if (bExpression)
        return;
    BugMessage(AssertTitle + sExpression);
    if (sExpression.isEmpty())
        std::abort();
    bool shown = false;
    try {
        shown = AssertionBox::show(AssertTitle, sExpression);
    } catch (...) {
        // A box that fails must not keep a broken program running.
    }
    if (!shown)
        std::fprintf(stderr, "%s%s\n", AssertTitle.toUtf8().constData(), sExpression.toUtf8().constData());
    // Ends at once: the windows are not shut down one by one.
    std::_Exit(EXIT_FAILURE);
}

void CTraceCode::BugStartTrace() {
    m_Started = true;
    if (m_HeaderPending)
        StartNewTraceFile(QStringLiteral("Effettuata nuova esecuzione: ") + NowText());
}

void CTraceCode::BugStopTrace() {
    m_Started = false;
}

void CTraceCode::BugTraceDisable() {
    m_NormalLevelOn = false;
}

void CTraceCode::BugTraceEnable() {
    m_NormalLevelOn = true;
}

qint64 CTraceCode::FreePhysicalMemory() const {
    return System().FreePhysicalMemory();
}

qint64 CTraceCode::FreeVirtualMemory() const {
    return System().FreeVirtualMemory();
}

void CTraceCode::StartNewTraceFile(const QString& firstLine) {
    m_HeaderPending = false;
    if (m_TraceMode == tmNoTrace || m_Mode == bmTraceImmediate)
        return;
    const bool fresh =
        m_FileCreateMode == fcmNew || (m_FileCreateMode == fcmAppend && !TraceFileExists(BugFileName()));
    if (!fresh) {
        BugMessage(firstLine);
        return;
    }
    QFile file(BugFileName());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
    BugMessage(firstLine);
    if (m_Mode == bmTraceFile && m_IdentifySystem)
        WriteSystemInfo();
    if (!m_ProgramVersion.isEmpty())
        WriteProgramVersion();
}

void CTraceCode::RestartTraceFile() {
    QFile::remove(BugFileName());
    StartNewTraceFile(QStringLiteral("Reinizializzato file per raggiunto limite dimensioni: ") + NowText());
}

bool CTraceCode::TraceFileExists(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

void CTraceCode::WriteSystemInfo() {
    BugMessage(SystemInfoText());
}

void CTraceCode::WriteProgramVersion() {
    BugMessage(m_ProgramVersion);
}

QString CTraceCode::SystemInfoText() const {
    const CSystem& s = System();
    const auto line = [](const char* label, const QString& value) {
        return QString::fromUtf8(label) + value + u'\n';
    };
    return line("Memoria fisica libera: ", QString::number(s.FreePhysicalMemory()) + " KB") +
           line("Memoria fisica disponibile: ", QString::number(s.TotalPhysicalMemory()) + " KB") +
           line("Memoria virtuale libera: ", QString::number(s.FreeVirtualMemory()) + " KB") +
           line("Memoria virtuale disponibile: ", QString::number(s.TotalVirtualMemory()) + " KB") +
           line("Memoria caricata: ", QString::number(s.MemoryLoad()) + "%") +
           line("Processore: ", s.Processor()) + line("Nome sistema operativo: ", s.OSName()) +
           line("Windows Version: ", QString::number(s.WinMajor()) + u'.' + QString::number(s.WinMinor())) +
           line("Windows Directory: ", s.WindowsDir()) + line("System Directory: ", s.SystemDir()) +
           line("Nome utente: ", s.User()) + line("Nome macchina: ", s.Machine());
}

QString CTraceCode::NowText() {
    const QDateTime now = QDateTime::currentDateTime();
    return VbFormat::dateTime(now, u"dd-mm-yy ") + VbFormat::dateTime(now, u"hh:mm:ss");
}
