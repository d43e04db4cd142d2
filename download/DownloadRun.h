#pragma once

#include "comm/CProcessError.h"
#include "download/CBinaryFind.h"
#include "model/CGruppoMaster.h"
#include "platform/DbConnection.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class CCommConfig;
class CDownloadImpianto;
class CFileDirManager;
class CModBusConnect;
class CProcessEvents;
class CProcessMisure;
class DialLinkObj;
class IProcessPrompt;
class LogRingReader;
class RecordProcessor;

// One download or reset run over the groups of a plant, without any window:
// it owns its Modbus client, link control and resume store connection, runs
// the plant loop of the interface in use, serves each group (setup,
// password, comparison with the archive, the two log rings, the reset
// commands) and reports what it does by signals. Messages and questions go
// through the prompt the window installs.
//
// The window creates it, calls Create, sets the action, calls Run inside its
// first activation and forwards Cancel; afterwards it reads the results.
class DownloadRun : public QObject {
    Q_OBJECT
public:
    // Run kinds.
    enum Action : qint32 { ManualDownload = 7, ScheduledDownload = 8, ResetRun = 9 };
    // Bits of a reset-command set.
    enum ResetBit : qint32 {
        ResetModuleError = 0x01,
        ResetAcEnergy = 0x02,
        ResetDcEnergy = 0x04,
        ResetMeasuresLog = 0x08,
        ResetEventsLog = 0x10,
    };
    // How a run ended, as the caller sees it.
    enum class Outcome {
        Completed,    // every group was served
        Failed,       // a group or the connection failed (see ErrorFileWritten)
        Cancelled,    // the user cancelled
        PlantMissing, // the plant, its groups or the selected group are no longer in the archive
        NotStarted,   // the resume store could not be opened
    };

    explicit DownloadRun(IProcessPrompt& prompt, QObject* parent = nullptr);
    ~DownloadRun() override;

    // Copies the settings (the caller's object is never changed) and keeps
    // the selection and the options (none for a reset run). Opens the resume
    // store, making it when missing; when it cannot be opened false is
    // returned, and Run only tells why. `owner` is the window the link's
    // tray icon belongs to.
    bool Create(const CCommConfig& cc, CDownloadImpianto* di, CFileDirManager* fdmm,
                QObject* owner = nullptr);
    void setAction(qint32 action) { m_Action = action; }
    qint32 Action() const { return m_Action; }
    void setListResetCmd(qint32 set) { m_ListResetCmd = set; }

    // The string id of the run's title: 224 one group, 223 a plant, 235 reset.
    int CaptionText() const;
    // The whole run. Never throws: a failure of files or the archive ends it
    // with a failed result, told as ReportRunFailure tells it.
    void Run();
    // Ends the transaction in progress as cancelled, and every later one.
    void Cancel();

    // Results.
    bool ReturnValue() const { return m_ReturnValue; }
    bool AutomaticReadError() const { return m_AutomaticReadError; }
    QString NameFileError() const { return m_NameFileError; }
    // Whether the run appended any line to the error text file, whatever
    // happened afterwards (a later successful call does not hide it).
    bool ErrorFileWritten() const { return m_ErrorFileWritten; }
    Outcome Result() const;
    qint16 NetworkAdd() const { return m_NetworkAdd; }
    QString NomeImpianto() const { return m_Group.NomeImpianto(); }
    void setNomeImpianto(const QString& name) { m_Group.setNomeImpianto(name); }

    CModBusConnect& Connection() { return *m_Connection; }
    // The hidden link control the run's link drives.
    DialLinkObj& LinkControl() { return *m_DialLink; }
    // The current step text (Label5).
    QString StepText() const { return m_StepText; }

signals:
    // What the run does at plant level (connection, group and address).
    void PlantTextChanged(const QString& text);
    // The current step.
    void StepTextChanged(const QString& text);
    // The progress of the step: a new range, with the value at its minimum, and a new value.
    void ProgressRange(qint32 minimum, qint32 maximum);
    void ProgressValue(qint32 value);

private:
    friend class LogRingReader;

    // Plant loops: the download loop, or the reset loop when `reset`, of
    // the interface in use.
    void RunPlant(bool reset);
    void RunDirect(bool reset);
    void RunPlantNetwork(bool reset);
    void RunModem(bool reset);
    // The group keys to serve, in the archive's order; false (and the
    // plant-missing end) when the plant, its groups or the selected group are gone.
    bool GroupKeys(std::vector<qint32>& keys);
    void LoadArchiveGroup(qint32 key, CGruppoMaster& group) const;
    bool StopsDownload() const;
    // Removes the temporary workbooks of any date in the run's workbook
    // folders that no export ledger entry names: what a program ended while
    // writing one left behind.
    void RemoveStaleWorkbooks();

    // Group steps.
    bool DownloadGroup(qint32 key);
    bool ResetGroup(qint32 key);
    bool ReadGroupSetup();
    bool CheckGroupPassword(qint16 devicePassword);
    bool CompareWithArchive(qint32 key);
    bool ExecuteResetCommands(qint32 set);
    // The scheduled run's log reset: RefA := the last record downloaded. A
    // failure is reported unless the group's link failure already was.
    bool WriteLogReset(qint32 bit, qint32 lastRecord);
    std::unique_ptr<RecordProcessor> NewProcessor(bool measures);
    bool CreateProcessor(RecordProcessor& processor, const char* trace);
    // Ends a processor; for a scheduled run whose ring was read to its end and
    // exported, then marks the ring as read up to lastRecord. False when a
    // workbook could not be made; markFailed when the link did not carry the
    // mark (the ledger keeps it for the next run).
    bool TerminateRing(RecordProcessor& processor, qint32 result, qint32 resetBit, qint32 lastRecord,
                       bool& markFailed);
    // Tells each workbook the processor could not make: a message in a
    // manual run, an error-file line in a scheduled one; the group and the
    // run have failed. True when there was none.
    bool ReportWorkbookFailures(const RecordProcessor& processor);

    // Link.
    bool OpenLink();
    void ReportLinkError();
    // The master reported something impossible (a log pointer outside its
    // ring): told like a failed transfer, though the line is sound.
    void ReportBadData();
    // A failed transfer of the group: the text in a box in a manual run; in a
    // scheduled one the group's line in the error file, and the group has failed.
    void ReportTransferFailure(int text);
    void CloseLink();
    void PrepareErrorFile();
    // A file the run cannot do without (a work file, the resume store, the
    // archive) failed and the run has ended: in a manual or reset run a
    // box; in a scheduled one, where nobody would answer a box, a line of
    // the error file, and AutomaticReadError sends the user to it.
    void ReportRunFailure(const QString& reason);
    // Appends a line to the error file; where the file refuses it, to the
    // same day's file in the program folder, which NameFileError then names.
    void WriteErrorLine(const std::function<bool(CProcessError&)>& line);
    void ShowCommError(const QString& text);

    void SetPlantText(const QString& text);
    void SetStepText(const QString& text);
    void SetRange(qint32 minimum, qint32 maximum);
    void OnRedialingStatus(qint32 status, const QVariant& info);
    bool Scheduled() const { return m_Action == ScheduledDownload; }
    qint16 Interface() const;
    QString ServedGroupName() const;

    IProcessPrompt& m_Prompt;
    qint32 m_Action = ManualDownload;
    qint32 m_ListResetCmd = 0;
    bool m_ReturnValue = true;
    bool m_AutomaticReadError = false;
    bool m_ErrorFileWritten = false;
    bool m_Cancelled = false;
    bool m_PlantMissing = false;
    // A workbook of the run could not be made.
    bool m_WorkbookFailed = false;
    // The link failed while the current group was served.
    bool m_LinkFailed = false;
    bool m_Created = false;
    QString m_NameFileError;
    // Why the resume store could not be opened.
    QString m_StoreFailure;
    qint16 m_NetworkAdd = 0;

    QTimer m_Rs232Manager;
    std::unique_ptr<DialLinkObj> m_DialLink;
    std::unique_ptr<CModBusConnect> m_Connection;
    std::shared_ptr<CCommConfig> m_Config;
    CDownloadImpianto* m_Selection = nullptr;
    CFileDirManager* m_Options = nullptr;
    DbConnection m_Resume;
    std::unique_ptr<CProcessError> m_ErrorLog;
    CGruppoMaster m_Group;
    // The archive name of the group being served (interfaces 1 and 2).
    QString m_ArchiveGroupName;
    std::unique_ptr<RecordProcessor> m_ProcessMisure;
    std::unique_ptr<RecordProcessor> m_ProcessEvents;
    CBinaryFind m_BinaryFind;
    QString m_StepText;
    QString m_SavedStepText;
    qint32 m_RangeMinimum = 0;
};
