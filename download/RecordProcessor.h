#pragma once

#include "common/CDateTimeManager.h"
#include "common/TimeText.h"
#include "download/CResumeDownload.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CDownloadImpianto;
class CFileDirManager;
class CGruppoMaster;
class DbConnection;
class ExportLedger;
class IProcessPrompt;
class WorkbookError;
class WorkbookFile;

// What the measures and the events processors share: the names of the
// workbook and the work file, the work file, the resume protocol, the end
// modes and the frame of the workbook export.
//
// The work file is the truth about what was read: record 1 is zero bytes,
// then one raw device record after the other, each appended with a single
// unbuffered write. On a resume the number of whole records in the file
// gives the next position (a partial tail is cut off), so a record is never
// read twice into it, whatever moment the program died at. A work file that
// holds records is deleted only once its workbook is in place, or when the
// download is abandoned while the device still holds the records (abort).
//
// The end of a ring is committed to the export ledger before its workbook is
// renamed into place, with the record the device is then to be marked as
// read up to (a scheduled run). StartProcess finishes what an earlier run
// left of it: an export cut short is done again from the work file, a
// workbook already in place is never made twice and its mark is handed to
// the caller (PendingMark) before the ring is read again.
//
// Nothing the device holds is relied on unproven: a stored download is
// continued, and a mark owed is sent, only once the device has shown that it
// still holds the record they rest on, byte for byte (the last record of the
// work file; the record the mark names). Another master wired in its place,
// or a log that started again, never has its records skipped or marked.
class RecordProcessor : public QObject {
    Q_OBJECT
public:
    enum TerminateMode : qint32 { ModeNone = 0, ModeEnd = 1, ModeAbort = 2, ModeSuspend = 3 };

    ~RecordProcessor() override;

    // Names the workbook and the work file and asks about an existing
    // workbook; false only when the user refuses to replace it.
    bool Create(const CDownloadImpianto& selection, CFileDirManager& options, const CGruppoMaster& group,
                DbConnection* resumeConnection, IProcessPrompt& prompt);
    // When on, an existing workbook is not replaced: the new one gets a
    // name of its own ("_2", "_3", ... before the extension) and nobody is
    // asked. Set before Create.
    void setUniqueWorkbookName(bool on) { m_UniqueWorkbookName = on; }
    // On for a run that marks the ring read once it is exported (a scheduled
    // one): a stored download that begins after the first new record is then
    // not continued, since the mark would cover the records before it.
    void setMarking(bool on) { m_Marking = on; }
    // key: the group's archive key, -1 for a group without one.
    void StartProcess(qint32 key);
    void setUnitaIngFormat(qint16 value) { m_UnitaIngFormat = value; }
    // Accepted for the callers that give an event period; the download reads
    // the period from the selection record instead.
    void setDateStartEvent(const QDateTime& value) { m_DateStartEvent = value; }
    void setDateEndEvent(const QDateTime& value) { m_DateEndEvent = value; }
    qint16 UnitaIngFormat() const { return m_UnitaIngFormat; }
    // What the device answers when asked for a record the run relies on.
    enum class DeviceRecord { Same, Other, NoAnswer };
    // Reads the record at a linear position of the ring from the device and
    // compares it with the bytes stored for it.
    using DeviceCheck = std::function<DeviceRecord(qint32 position, const QByteArray& stored)>;
    enum class Resume { NewRange, Continued, NoAnswer };
    // Continued when a stored download of the group continues, first then
    // being the next position to read: its range fits the new one and the
    // device still holds its last record. NoAnswer when the device did not
    // answer that question: nothing has changed, and the ring stops.
    Resume VerifyResumeDownload(qint32& first, qint32 last, const DeviceCheck& deviceHolds);
    // The linear position of the record about to be read.
    void UpdateRecordForResume(qint32 position);
    // Appends one record (its first record-length bytes); raises ProgramError
    // when the write fails (a full disk).
    void ProcessData(const QByteArray& record);
    void setTerminateProcessMode(qint32 mode) { m_TerminateProcessMode = mode; }
    // The record the device is to be marked as read up to once the end mode
    // has put the workbook in place (a scheduled run); -1 none. Set before
    // TerminateProcess.
    void setMarkOnEnd(qint32 record) { m_MarkOnEnd = record; }
    // The record number the device's "last record read" is to take, and that
    // record as the device gave it.
    struct Mark {
        qint32 record = -1;
        QByteArray bytes;
    };
    // A mark the device still owes for records already in a workbook: found
    // by StartProcess, or left by the end mode. A scheduled run sends it
    // before reading the ring, once the device has shown it still holds the
    // record, and clears it once the device has taken it; a manual run
    // leaves it to the next scheduled one.
    const std::optional<Mark>& PendingMark() const { return m_PendingMark; }
    // The device took the pending mark, or it has nothing left to mark.
    void ClearPendingMark();
    // Carries out the mode; false when the end mode could not make the
    // workbook: the work file and the resume row then stay, as suspended.
    bool TerminateProcess();
    // Converts a work file into a workbook, written beside it under a
    // temporary name and renamed into place at the end. False when no
    // workbook was made; WorkbookFailures() then tells which and why. Nobody
    // is told here: the run decides whether a box or an error-file line does.
    bool ExportToXLS(const QString& workFilePath, const QString& workbookPath);

    // A workbook that could not be made, and why: the system's reason alone
    // when the workbook cannot be written, the template and its reason when
    // the template cannot be read, else the description of the failure.
    struct WorkbookFailure {
        QString workbook;
        QString reason;
        // The template is not there at all: reason is then the whole
        // message (a program file is gone), not a cause to name the workbook with.
        bool templateMissing = false;
    };
    // The workbooks this processor failed to make since StartProcess, in order.
    const std::vector<WorkbookFailure>& WorkbookFailures() const { return m_WorkbookFailures; }

    QString WorkbookPath() const { return m_WorkbookPath; }
    QString WorkFilePath() const { return m_WorkFilePath; }
    qint32 RecordLength() const { return m_RecordLength; }

    // A group name made fit for a part of a file name: "/" (which would
    // lead into a folder) and control characters become "_"; everything
    // else Linux allows in a name stays.
    static QString SafeFileNamePart(const QString& text);
    // The file name of a workbook: a name ending in ".xls" or ".xlsx" (any
    // case) ends in ".xlsx", any other name gets ".xlsx" added; cut to fit
    // kWorkbookNameBytes.
    static QString WorkbookFileName(const QString& name);
    // A stored manual name as a workbook name without its extension: the
    // last path element, as it is.
    static QString WorkbookBaseName(const QString& name);
    // Room for "_part" or "_n" and the temporary names beside a workbook
    // within the system's limit of 255 bytes per file name.
    static constexpr qsizetype kWorkbookNameBytes = 200;

signals:
    // Only during an export: the number of records, then each one converted.
    void OperationTotalStep(qint32 Total, const QVariant& Info);
    void OperationCurrentStep(qint32 Step, const QVariant& Info);

public:
    // The constants of a processor class.
    struct Kind {
        qint32 recordLength;
        QString resumeTable;
        int nameText;
        int replaceQuestion;
        QString traceWorkbook;
        QString traceFound;
        QString traceNotFound;
        QString traceCreate;
    };
    struct LogOptions {
        bool selected;
        qint16 nameMode;
        QString fileName;
        QString folder;
    };

protected:
    explicit RecordProcessor(const Kind& kind);

    virtual LogOptions Options(const CFileDirManager& options) const = 0;
    virtual void setShortenedName(CFileDirManager& options, const QString& name) const = 0;
    virtual QString TemplateName() const = 0;
    // Opens the sheets the conversion writes, before the first record.
    virtual void OpenSheets(WorkbookFile& book) = 0;
    virtual void ConvertRecord(const QByteArray& record, WorkbookFile& book) = 0;
    // Events continue a stored download from any start up to its next
    // position; measures only when the new range does not start before it.
    virtual bool ContinuesFrom(qint32 storedStart, qint32 first, qint32 next) const = 0;

    // Date and time texts of a record (bytes 2 to 7), or "Invalid date" and
    // "Invalid hours".
    std::pair<QString, QString> DecodeRecordDateTime(const QByteArray& record);
    // Reads the regional date and time formats for an export.
    void ReadRegionalFormats();
    // The text of a string, or the code in decimal when the string table
    // has no text for base + code or the code lies outside 0..count-1.
    static QString CodeText(int base, qint32 code, qint32 count);

private:
    void CreateWorkFile();
    void CloseWorkFile();
    void OpenForAppend(const QString& path, qint64 records);
    // Whole device records in a work file; -1 when it does not exist.
    qint64 StoredRecords(const QString& path) const;
    // A stored download that is not continued is exported to a workbook of
    // its own before its file goes; true when nothing is left to keep.
    bool SalvageStoredDownload(const QString& path);
    QString PartWorkbookPath() const;
    // The workbook path with "_n" before the extension, the first n >= 2 free.
    static QString FreeWorkbookPath(const QString& path);
    // The length of a workbook extension the name ends in, 0 for none.
    static qsizetype WorkbookExtensionSize(const QString& name);
    // At most `bytes` bytes of UTF-8, cut at a character.
    static QString FitBytes(const QString& text, qsizetype bytes);
    void StoreNewRange(qint32 first, qint32 last);
    // Finishes an end of this ring that an earlier run left in the ledger.
    void RollForward();
    // The last device record of a work file with `records` records.
    QByteArray LastRecordOf(const QString& path, qint64 records) const;
    // The row names a download of an earlier run, not this run's new work file.
    bool RowHoldsEarlierDownload() const;
    // The export of a work file; with a ledger entry (the mark, record -1
    // none) written before the workbook can be renamed into place, and
    // cleared again when it is not.
    bool Export(const QString& workFilePath, const QString& workbookPath, const std::optional<Mark>& commit);
    // The workbook failure a step raises, described; empty when it went through.
    QString Attempt(const std::function<void()>& step, bool& templateMissing);
    void ProcessFileBinario(const QString& workFilePath, WorkbookFile& book);
    // The reason of a failed workbook in the user's language, without the
    // workbook itself: what the system said, or which template and why.
    static QString WorkbookReason(const WorkbookError& error);
    void EndProcess();
    void AbortProcess();
    void SuspendProcess();
    bool IsArchiveKey() const { return m_ResumeKey != QStringLiteral("-1"); }

    const Kind m_Kind;
    const qint32 m_RecordLength;
    QString m_WorkbookPath;
    QString m_WorkFilePath;
    QString m_WorkFileStamp;
    QString m_ResumeKey;
    qint32 m_TerminateProcessMode = ModeNone;
    qint16 m_UnitaIngFormat = 0;
    QDateTime m_DateStartEvent;
    QDateTime m_DateEndEvent;
    bool m_Verified = false;
    bool m_UniqueWorkbookName = false;
    bool m_Marking = false;
    bool m_EndSucceeded = true;
    std::vector<WorkbookFailure> m_WorkbookFailures;
    std::unique_ptr<CResumeDownload> m_Resume;
    std::unique_ptr<ExportLedger> m_Ledger;
    qint32 m_MarkOnEnd = -1;
    std::optional<Mark> m_PendingMark;
    QFile m_WorkFile;
    CDateTimeManager m_DateTime;
    // The regional formats, read once per export, and the last date's text.
    QString m_DateFormat;
    std::optional<TimeText> m_TimeText;
    QDate m_LastDate;
    QString m_LastDateText;
};
