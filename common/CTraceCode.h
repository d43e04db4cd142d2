#pragma once

#include "common/CSystem.h"

#include <QString>
#include <memory>

// The program's diagnostic log: one line per message, written to a text file
// beside the program (opened and closed for every line) or to standard error.
// Its fixed texts are the same in every edition and never reach the string table.
class CTraceCode {
public:
    enum BugModeType : qint32 { bmTraceFile = 0, bmTraceImmediate = 1 };
    enum TraceModeType : qint32 { tmNoTrace = 0, tmTraceNormal = 1, tmTraceAll = 2 };
    enum FileCreateModeType : qint32 { fcmNew = 0, fcmAppend = 1 };

    // A file past this many bytes is deleted and started again.
    static constexpr qint64 MaxTraceFileSize = 5'000'000;

    CTraceCode();

    // Applies "/DEBUG" and "/DEBUG_ALL" found anywhere in the command line, in
    // any case; returns false, changing nothing, when neither is there.
    bool ProcessCommandLine(const QString& sCommandLine);

    FileCreateModeType BugFileCreateMode() const { return m_FileCreateMode; }
    void setBugFileCreateMode(FileCreateModeType mode) { m_FileCreateMode = mode; }
    QString BugFileName() const;
    void setBugFileName(const QString& path);
    qint32 BugMode() const { return m_Mode; }
    void setBugMode(qint32 mode) { m_Mode = mode; }
    QString BugProgramVersion() const { return m_ProgramVersion; }
    void setBugProgramVersion(const QString& text) { m_ProgramVersion = text; }
    bool BugIdentifySystem() const { return m_IdentifySystem; }
    void setBugIdentifySystem(bool on) { m_IdentifySystem = on; }
    qint32 BugTraceMode() const { return m_TraceMode; }
    void setBugTraceMode(qint32 mode) { m_TraceMode = mode; }

    void BugMessage(const QString& sMessage);
    // Whether a message given now would be written. A caller whose line
    // costs something to build asks first, so a muted trace costs nothing.
    bool BugTracing() const {
        return m_TraceMode != tmNoTrace && m_Started && (m_TraceMode != tmTraceNormal || m_NormalLevelOn) &&
               (m_Mode == bmTraceFile || m_Mode == bmTraceImmediate);
    }
    // A broken programming assumption. With a text: the line, the box the
    // program installed (AssertionBox; without one the text goes to standard
    // error), then the program ends at once. With an empty text: it aborts.
    void BugAssert(bool bExpression, const QString& sExpression);
    void BugStartTrace();
    void BugStopTrace();
    // Switch the normal level off and on again; they do not nest.
    void BugTraceDisable();
    void BugTraceEnable();

    qint64 FreePhysicalMemory() const;
    qint64 FreeVirtualMemory() const;

    // The block of system facts at the head of a new trace file.
    QString SystemInfoText() const;

private:
    void StartNewTraceFile(const QString& firstLine);
    // The file past its size limit is deleted and started again with its header.
    void RestartTraceFile();
    static bool TraceFileExists(const QString& path);
    const QByteArray& EncodedFileName() const;
    void WriteSystemInfo();
    void WriteProgramVersion();
    void WriteLine(const QByteArray& line);
    static QString NowText();
    const CSystem& System() const;

    QString m_FileName;
    // The file's path as the file system takes it, worked out for the first
    // line and kept: a line costs no path work.
    mutable QByteArray m_EncodedFileName;
    qint32 m_Mode = bmTraceImmediate;
    qint32 m_TraceMode = tmNoTrace;
    FileCreateModeType m_FileCreateMode = fcmNew;
    bool m_IdentifySystem = true;
    QString m_ProgramVersion;
    mutable std::unique_ptr<CSystem> m_System;
    bool m_Started = true;
    bool m_NormalLevelOn = true;
    bool m_HeaderPending = true;
    bool m_Restarting = false;
};

// The program-wide trace. Until start-up replaces it, it points at a silent
// trace (level tmNoTrace), so code may trace before and without start-up.
extern CTraceCode* g_Trace;
