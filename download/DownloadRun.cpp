/*
 * Carries out one run that downloads the measure and event logs of instruments, or sends them
 * reset commands. Create must come first: it takes the settings and opens the resume store. Run
 * then leads through RunPlant to the loop for the interface in use, which opens the link, serves
 * its groups and closes it. For a download, each group gets two processors that LogRingReader
 * fills over the link and that then export what they hold. Failures go to the prompt when a user
 * is present and mostly to a day's error file in a scheduled run. They also leave flags behind,
 * from which Result derives the outcome afterwards.
 */
#include "download/DownloadRun.h"

#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "comm/LinkStatus.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/CProcessEvents.h"
#include "download/CProcessMisure.h"
#include "download/ExportLedger.h"
#include "download/IProcessPrompt.h"
#include "download/LogRingReader.h"
#include "download/ResumeStoreFile.h"
#include "download/WorkFileFolder.h"
#include "model/ArchiveCatalogue.h"
#include "model/CQdxMMainParameter.h"
#include "model/MasterCode.h"
#include "platform/DialLinkObj.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/TableRecordSet.h"
#include "platform/WorkbookFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <array>

namespace {
// CCommConfig baud codes of the master's RS485 speed settings 0..3.
constexpr std::array<qint16, 4> kBaudTable{CCommConfig::Baud9600, CCommConfig::Baud19200,
                                           CCommConfig::Baud38400, CCommConfig::Baud115200};
// Bits 0 to 2 of a reset set map to consecutive registers from here: bit 2 writes to 0x3002.
constexpr qint16 kFirstCommandRegister = 0x3000;
constexpr int kPlantMissingText = 245;
constexpr int kRunStoppedText = 708;

// A key of 12 gives "IDGruppo=12". The key is a number, so the criterion needs no quoting.
QString Criterion(qint32 key) {
    return QStringLiteral("IDGruppo=") + QString::number(key);
}

// Builds one register's value with the low byte first: 300 is 0x012C and becomes the bytes 2C 01.
// Only the low 16 bits are kept, so 65536 would give two zero bytes.
QByteArray Word(qint32 value) {
    QByteArray word(2, '\0');
    word[0] = char(value & 0xFF);
    word[1] = char((value >> 8) & 0xFF);
    return word;
}
} // namespace

DownloadRun::DownloadRun(IProcessPrompt& prompt, QObject* parent)
    : QObject(parent), m_Prompt(prompt), m_DialLink(std::make_unique<DialLinkObj>()),
      m_Connection(std::make_unique<CModBusConnect>()) {
    m_Rs232Manager.setInterval(200);
    connect(m_Connection.get(), &CModBusConnect::OperationTotalStep, this,
            [this](qint32 total, const QVariant&) { SetRange(0, total); });
    connect(m_Connection.get(), &CModBusConnect::OperationCurrentStep, this,
            [this](qint32 step, const QVariant&) { emit ProgressValue(step); });
    connect(m_Connection.get(), &CModBusConnect::RedialingStatus, this, &DownloadRun::OnRedialingStatus);
}

DownloadRun::~DownloadRun() {
    // The processors use the resume connection; they go first.
    m_ProcessMisure.reset();
    m_ProcessEvents.reset();
}

// The given settings are copied into an own configuration because the plant loops overwrite its
// address, speed, phone number and verify flag. The selection and the options are kept as plain
// pointers, so both must outlive the run. False means that the resume store did not open. Run may
// still be called then, and does no more than report that failure.
bool DownloadRun::Create(const CCommConfig& cc, CDownloadImpianto* di, CFileDirManager* fdmm,
                         QObject* owner) {
    m_Connection->Rs232()->Create(&m_Rs232Manager, m_DialLink.get(), owner);
    m_Selection = di;
    m_Options = fdmm;
    m_Config = std::make_shared<CCommConfig>();
    m_Config->SetData(cc);
    m_Connection->setCommConfig(m_Config);
    g_Trace->BugMessage(QStringLiteral("Apertura file resume download."));
    try {
        ResumeStoreFile::Open(m_Resume);
    } catch (const ProgramError& error) {
        // Told by Run, once the run kind is known.
        g_Trace->BugMessage(QStringLiteral("Archivio di resume non apribile: ") + error.description());
        m_StoreFailure = error.description();
        return false;
    }
    m_Created = true;
    return true;
}

// Answers DirectRS485 until Create has made the configuration, so the caption can be asked for
// earlier.
qint16 DownloadRun::Interface() const {
    return m_Config ? m_Config->InterfaceType() : CCommConfig::DirectRS485;
}

// Gives the text number of the caption: 235 for a run that is not a download, 224 for a download
// of one group, 223 for a download of several. A modem download gets 223 even when a single group
// is selected.
int DownloadRun::CaptionText() const {
    if (m_Action != ManualDownload && m_Action != ScheduledDownload)
        return 235;
    const bool oneGroup = Interface() == CCommConfig::DirectRS485 ||
                          (Interface() == CCommConfig::PlantRS485 && m_Selection &&
                           m_Selection->SelectGruppo() == CDownloadImpianto::OneGroup);
    return oneGroup ? 224 : 223;
}

// The order of the tests is the precedence. A missing plant and a cancellation also clear
// m_ReturnValue, so they must be asked for before the general failure test or they would be told
// as Failed. m_ErrorFileWritten and m_WorkbookFailed are tested beside m_ReturnValue because
// OpenLink sets that flag to true again for the next group of a modem run, while these two keep an
// earlier group's failure.
DownloadRun::Outcome DownloadRun::Result() const {
    if (!m_Created)
        return Outcome::NotStarted;
    if (m_PlantMissing)
        return Outcome::PlantMissing;
    if (m_Cancelled)
        return Outcome::Cancelled;
    if (!m_ReturnValue || m_ErrorFileWritten || m_WorkbookFailed)
        return Outcome::Failed;
    return Outcome::Completed;
}

void DownloadRun::Run() {
    // Comes before the check of m_Created, because reporting a store that did not open already
    // writes to the error log in a scheduled run.
    if (Scheduled())
        PrepareErrorFile();
    if (!m_Created) {
        ReportRunFailure(m_StoreFailure);
        return;
    }
    try {
        WorkFileFolder::RemoveEmptyOrphans(m_Resume);
        RemoveStaleWorkbooks();
        switch (m_Action) {
        case ScheduledDownload:
            RunPlant(false);
            break;
        case ManualDownload:
            RunPlant(false);
            break;
        case ResetRun:
            RunPlant(true);
            break;
        default:
            break;
        }
    } catch (const ProgramError& error) {
        // A work file, the resume store or the archive failed: the
        // processors keep what they hold for a later resume, and the
        // device's pointers have not moved past it.
        g_Trace->BugMessage(QStringLiteral("Errore durante lo scarico: ") + error.description());
        m_Connection->CloseConnection();
        ReportRunFailure(error.description());
    }
    // The processors work on the resume connection, so they must be gone before the store is
    // closed. This holds after an error too, where they are destroyed without TerminateProcess.
    m_ProcessMisure.reset();
    m_ProcessEvents.reset();
    m_Resume.Close();
}

// The flags are set before the transfer is interrupted, so code that reacts to the interruption
// already finds the run cancelled. m_Cancelled then stays set, which stops the loops through
// StopsDownload whatever status the link reports.
void DownloadRun::Cancel() {
    m_ReturnValue = false;
    m_Cancelled = true;
    m_Connection->CancelTxRx();
}

void DownloadRun::RemoveStaleWorkbooks() {
    if (!m_Options || m_Action == ResetRun)
        return;
    // Those the ledger names are finished by their ring's next run.
    const QSet<QString> named = ExportLedger::PartialWorkbooks(m_Resume);
    // Measures and events may share one folder. The set of absolute paths keeps it from being
    // swept twice.
    QSet<QString> folders;
    for (const QString& folder : {m_Options->DirDataFilesXLS(), m_Options->DirEventFilesXLS()})
        if (!folder.isEmpty())
            folders.insert(QFileInfo(folder).absoluteFilePath());
    for (const QString& folder : folders)
        WorkbookFile::RemoveStalePartials(folder, named);
}

// ---- plant loops ----------------------------------------------------------

void DownloadRun::RunPlant(bool reset) {
    switch (Interface()) {
    case CCommConfig::DirectRS485:
        RunDirect(reset);
        break;
    case CCommConfig::PlantRS485:
        RunPlantNetwork(reset);
        break;
    case CCommConfig::RemoteModem:
        RunModem(reset);
        break;
    default:
        break;
    }
}

// A direct link reaches one instrument and has no archive group behind it. The key -1 says so, and
// a verify flag of 0 keeps DownloadGroup and ResetGroup from comparing the instrument with the
// archive.
void DownloadRun::RunDirect(bool reset) {
    m_Config->setVerifyModule(0);
    SetPlantText(LoadResString(217));
    if (!OpenLink())
        return;
    m_NetworkAdd = m_Config->NetworkAdd();
    SetPlantText(FormatResString(201, QString(), m_NetworkAdd));
    if (reset)
        ResetGroup(-1);
    else
        DownloadGroup(-1);
    CloseLink();
}

// Collects the group keys of the plant and narrows them to the selected group unless all groups
// are wanted. With keys 3, 5 and 8, a selected 5 leaves just 5, while a selected 9 leaves nothing
// and counts as a missing plant. When this returns true the list has at least one key, which
// RunPlantNetwork relies on when it takes the first.
bool DownloadRun::GroupKeys(std::vector<qint32>& keys) {
    keys.clear();
    if (g_Connection && m_Selection) {
        TableRecordSet rs(*g_Connection);
        ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {m_Selection->IDImpianto()});
        for (; !rs.Eof(); rs.MoveNext())
            keys.push_back(rs.Field(QStringLiteral("IDGruppo")).toInt());
        rs.Close();
    }
    if (m_Selection && m_Selection->SelectGruppo() != CDownloadImpianto::AllGroups) {
        const bool present = std::find(keys.begin(), keys.end(), m_Selection->IDGruppo()) != keys.end();
        keys.clear();
        if (present)
            keys.push_back(m_Selection->IDGruppo());
    }
    if (!keys.empty())
        return true;
    g_Trace->BugMessage(QStringLiteral("Non ci sono gruppi per questo impianto!!!"));
    m_PlantMissing = true;
    m_ReturnValue = false;
    m_AutomaticReadError = false;
    // Nobody watches a scheduled run: its caller tells the user and stops.
    if (!Scheduled())
        ShowCommError(LoadResString(kPlantMissingText));
    return false;
}

// The plant name comes from the selection and not from the group's row. CompareWithArchive later
// holds the instrument's own plant name against it.
void DownloadRun::LoadArchiveGroup(qint32 key, CGruppoMaster& group) const {
    group.setNomeImpianto(m_Selection ? m_Selection->NomeImpianto() : QString());
    group.LoadDataFromADORS(Criterion(key));
}

// Asked after a group has failed, to tell whether the next one is still tried. A cancellation ends
// any run. A link failure such as a timeout ends a manual download, but a scheduled one goes on. A
// group refused with the link in order, for instance over its password, does not end the loop.
bool DownloadRun::StopsDownload() const {
    const qint32 status = m_Connection->CommunicationStatus();
    return m_Cancelled || status == LinkStatus::Cancelled ||
           (status != LinkStatus::Ok && m_Action == ManualDownload);
}

void DownloadRun::RunPlantNetwork(bool reset) {
    std::vector<qint32> keys;
    if (!GroupKeys(keys))
        return;
    // The groups share one line, which is opened once with the first group's address and the speed
    // its archived settings give. The later groups are served at their own addresses over the same
    // open link.
    CGruppoMaster first;
    LoadArchiveGroup(keys.front(), first);
    CQdxMMainParameter master;
    master.LoadDataFromADORS(Criterion(keys.front()));
    const qint16 speed = master.BaudRate();
    m_Config->setSelNetworkAdd(1);
    m_Config->setNetworkAdd(first.RealNetworkAdd());
    // The setting is an index into the table: 2 gives 38400. A value outside 0 to 3, such as -1 or
    // 7, falls back to 9600 instead of reading past the table.
    m_Config->setBaudRate(speed >= 0 && speed < qint16(kBaudTable.size()) ? kBaudTable[speed]
                                                                          : CCommConfig::Baud9600);
    SetPlantText(LoadResString(217));
    if (!OpenLink())
        return;
    m_Config->setVerifyModule(1);
    for (const qint32 key : keys) {
        CGruppoMaster group;
        LoadArchiveGroup(key, group);
        m_ArchiveGroupName = group.NomeGruppo();
        m_NetworkAdd = group.RealNetworkAdd();
        SetPlantText(FormatResString(201, m_ArchiveGroupName, m_NetworkAdd));
        if (reset) {
            // A failed reset ends the run on a shared line, whereas RunModem goes on to the next
            // group, which has a call of its own.
            if (!ResetGroup(key)) {
                // The link is not left open until the window goes.
                CloseLink();
                return;
            }
        } else if (!DownloadGroup(key) && StopsDownload()) {
            m_ReturnValue = false;
            m_AutomaticReadError = false;
            CloseLink();
            return;
        }
    }
    CloseLink();
}

// Makes one call for each group, so the link is opened and closed inside the loop, unlike in
// RunPlantNetwork.
void DownloadRun::RunModem(bool reset) {
    std::vector<qint32> keys;
    if (!GroupKeys(keys))
        return;
    m_Config->setVerifyModule(1);
    for (const qint32 key : keys) {
        CGruppoMaster group;
        LoadArchiveGroup(key, group);
        m_ArchiveGroupName = group.NomeGruppo();
        // A GSM group answers at 1 behind its own modem; the groups of a
        // remote RS485 network share the line behind one modem and answer
        // at their own addresses.
        m_NetworkAdd = group.TipoComunicazione() == CGruppoMaster::RemoteRs485 ? group.RealNetworkAdd() : 1;
        const QString number = group.TelephoneNumber();
        m_Config->setPhoneNumber(number);
        SetPlantText(FormatResString(239, number));
        SetStepText(FormatResString(212, number));
        // A call that fails costs a scheduled download only this group. A manual download, a reset
        // or a cancelled run ends here, with m_ReturnValue left false by OpenLink.
        if (!OpenLink()) {
            if (reset || m_Action == ManualDownload || m_Cancelled)
                return;
            continue;
        }
        if (reset) {
            ResetGroup(key);
            CloseLink();
            continue;
        }
        const bool served = DownloadGroup(key);
        const bool stop = !served && StopsDownload();
        CloseLink();
        if (stop) {
            m_ReturnValue = false;
            m_AutomaticReadError = false;
            return;
        }
    }
}

// ---- group steps ----------------------------------------------------------

bool DownloadRun::ReadGroupSetup() {
    // Reads the setup in two steps that cannot be swapped: the information block tells m_Group
    // where the names lie and how many words they take, and the second read uses both. A word is
    // two bytes, so 40 words need a buffer of 80. On success m_Group describes the connected
    // instrument, which the password check, the archive comparison and the processors build on.
    SetStepText(LoadResString(202));
    QByteArray info(96, '\0');
    if (!m_Connection->ReadInstrInfo(m_NetworkAdd, info)) {
        ReportLinkError();
        return false;
    }
    m_Group.ProcessInstrModule(info);
    const qint16 start = m_Group.StartAddressGroup(0);
    const qint16 words = m_Group.TotalWordGroup(0);
    QByteArray names(2 * words, '\0');
    if (!m_Connection->ReadMemory(m_NetworkAdd, start, words, names)) {
        ReportLinkError();
        return false;
    }
    m_Group.ConvertMemorySetupToUserSetup(0, names);
    return true;
}

// An instrument whose password is 0 asks for none. Otherwise the typed number must equal the
// instrument's or be one that MasterCode accepts. On a modem link the call is ended before the
// message is shown, so it does not last while the user reads.
bool DownloadRun::CheckGroupPassword(qint16 devicePassword) {
    const qint16 typed = m_Config->Password();
    if (devicePassword == 0 || MasterCode::Accepts(typed) || typed == devicePassword)
        return true;
    g_Trace->BugMessage(QStringLiteral("Password non valida per lo strumento ") +
                        QString::number(m_NetworkAdd));
    if (Scheduled()) {
        WriteErrorLine([this](CProcessError& log) { return log.ProcessErrorPassword(m_Group.NomeGruppo()); });
        return false;
    }
    if (Interface() == CCommConfig::RemoteModem)
        CloseLink();
    ShowCommError(LoadResString(247));
    return false;
}

// Checks that the instrument answering is the one the archive describes, first by the module in
// each position, then by group and plant name. The first difference ends the check, so records of
// another instrument are not stored under this group.
bool DownloadRun::CompareWithArchive(qint32 key) {
    CGruppoMaster archive;
    LoadArchiveGroup(key, archive);
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i) {
        if (m_Group.Modulo(i) != archive.Modulo(i)) {
            if (Interface() == CCommConfig::RemoteModem)
                CloseLink();
            ShowCommError(LoadResString(221));
            return false;
        }
    }
    if (m_Group.NomeGruppo() != archive.NomeGruppo() || m_Group.NomeImpianto() != archive.NomeImpianto()) {
        if (Interface() == CCommConfig::RemoteModem)
            CloseLink();
        ShowCommError(LoadResString(225));
        return false;
    }
    return true;
}

std::unique_ptr<RecordProcessor> DownloadRun::NewProcessor(bool measures) {
    std::unique_ptr<RecordProcessor> processor;
    if (measures)
        processor = std::make_unique<CProcessMisure>();
    else
        processor = std::make_unique<CProcessEvents>();
    // The lambda below takes the number by value, because it runs when the processor announces its
    // total, long after this method has returned.
    const int text = measures ? 237 : 238;
    connect(processor.get(), &RecordProcessor::OperationTotalStep, this,
            [this, text](qint32 total, const QVariant&) {
                SetRange(0, total);
                SetStepText(LoadResString(text));
            });
    connect(processor.get(), &RecordProcessor::OperationCurrentStep, this,
            [this](qint32 step, const QVariant&) { emit ProgressValue(step); });
    // Nobody answers a question in a scheduled run, which marks what it exports.
    processor->setUniqueWorkbookName(Scheduled());
    processor->setMarking(Scheduled());
    return processor;
}

// Both the selection and the options are dereferenced here, so a download needs them set in
// Create.
bool DownloadRun::CreateProcessor(RecordProcessor& processor, const char* trace) {
    if (processor.Create(*m_Selection, *m_Options, m_Group, &m_Resume, m_Prompt))
        return true;
    g_Trace->BugMessage(QLatin1String(trace));
    return false;
}

// Serves one group: reads and checks its setup, creates both processors, reads the wanted rings
// and exports them. True means that no ring was stopped and no workbook failed. A ring without new
// records is no failure. The key is -1 when there is no archive group.
bool DownloadRun::DownloadGroup(qint32 key) {
    m_LinkFailed = false;
    if (!ReadGroupSetup() || !CheckGroupPassword(m_Group.PasswordSetup()))
        return false;
    if (m_Config->VerifyModule() == 1 && !CompareWithArchive(key))
        return false;
    // Both are dropped before the first Create, so if that fails no events processor of the
    // previous group is left behind.
    m_ProcessMisure.reset();
    m_ProcessEvents.reset();
    m_ProcessMisure = NewProcessor(true);
    if (!CreateProcessor(*m_ProcessMisure, "Errore durante Create() di CProcessMisure"))
        return false;
    m_ProcessEvents = NewProcessor(false);
    if (!CreateProcessor(*m_ProcessEvents, "Errore durante Create() di CProcessEvents"))
        return false;

    // A scheduled run reads what is new: a period would mark the records
    // outside it as read.
    const bool period = !Scheduled() && m_Options->DownloadMode() == CFileDirManager::Period;
    LogRingReader reader(*this);
    bool stopped = false;
    // The mode of a processor after its ring's result.
    const auto endMode = [&](RecordProcessor& processor, qint32 result, const QString& done) {
        if (result >= 1) {
            processor.setTerminateProcessMode(RecordProcessor::ModeEnd);
            g_Trace->BugMessage(done + QString::number(m_NetworkAdd));
        } else if (result == LogRingReader::Stopped) {
            processor.setTerminateProcessMode(RecordProcessor::ModeSuspend);
            // A stopped ring is suspended by default. Only after a cancellation, and only for a
            // group of the archive, is the user asked, and the answer No turns the suspension into
            // an abort. The mode must be settled here, before TerminateProcess acts on it.
            if (m_Connection->CommunicationStatus() == LinkStatus::Cancelled && key != -1) {
                if (!m_Prompt.AskYesNo(LoadResString(244), IProcessPrompt::Title::Communication))
                    processor.setTerminateProcessMode(RecordProcessor::ModeAbort);
                m_AutomaticReadError = false;
            }
            stopped = true;
        } else {
            processor.setTerminateProcessMode(RecordProcessor::ModeAbort);
        }
    };
    bool written = true;
    const auto readRing = [&](const LogRingReader::Ring& ring, RecordProcessor& processor, qint32 resetBit,
                              const QString& done) {
        processor.StartProcess(key);
        const qint32 result = reader.Read(ring, processor, period);
        endMode(processor, result, done);
        // A scheduled run ends each ring as soon as it is read: its workbook
        // is made, and then the ring is marked as read while the link is
        // still open, so a later failure of the group (its events) leaves
        // no exported record unmarked for the next run to export again. A
        // mark the link does not carry ends the group as the link failure
        // it is: the next ring is not tried on it.
        if (Scheduled()) {
            bool markFailed = false;
            // The call stands left of the && on purpose: the other way round, a failed first
            // workbook would keep the second ring from being terminated at all.
            written = TerminateRing(processor, result, resetBit, reader.LastRecord(), markFailed) && written;
            stopped = stopped || markFailed;
        }
        return result;
    };
    qint32 d = 0, e = 0;
    if (m_Options->DataDownload())
        d = readRing(LogRingReader::Measures, *m_ProcessMisure, ResetMeasuresLog,
                     QStringLiteral("Eseguita lettura misure strumento "));
    if (!stopped && m_Options->EventDownload())
        e = readRing(LogRingReader::Events, *m_ProcessEvents, ResetEventsLog,
                     QStringLiteral("Eseguita lettura eventi strumento "));

    // In an interactive run the workbooks are made only after this, so a phone call does not last
    // while they are written or the user answers questions. A scheduled run has already ended its
    // rings inside readRing.
    if (Interface() == CCommConfig::RemoteModem)
        CloseLink();
    if (!Scheduled()) {
        // Both processors are terminated, including one whose ring was not read because it was not
        // wanted or the run had stopped. For that one TerminateProcess is called without an
        // earlier StartProcess.
        for (RecordProcessor* processor : {m_ProcessMisure.get(), m_ProcessEvents.get()}) {
            processor->TerminateProcess();
            written = ReportWorkbookFailures(*processor) && written;
        }
    }

    if (m_Action == ManualDownload) {
        const QString name = m_Group.NomeGruppo();
        if (d == LogRingReader::NoRecords)
            m_Prompt.ShowNotice(FormatResString(232, name));
        else if (d == LogRingReader::EmptyPeriod)
            m_Prompt.ShowNotice(FormatResString(230, name));
        if (e == LogRingReader::NoRecords)
            m_Prompt.ShowNotice(FormatResString(233, name));
        else if (e == LogRingReader::EmptyPeriod)
            m_Prompt.ShowNotice(FormatResString(231, name));
    }
    return !stopped && written;
}

bool DownloadRun::TerminateRing(RecordProcessor& processor, qint32 result, qint32 resetBit, qint32 lastRecord,
                                bool& markFailed) {
    // The mark has to be requested before TerminateProcess. A stopped or empty ring, or a last
    // record of -1, requests none.
    if (result >= 1 && lastRecord >= 0)
        processor.setMarkOnEnd(lastRecord);
    const bool exported = processor.TerminateProcess();
    const bool written = ReportWorkbookFailures(processor);
    // Only the mark of the workbook just put in place: one an earlier run
    // left is sent before its ring is read.
    const std::optional<RecordProcessor::Mark> mark = processor.PendingMark();
    // The instrument is told that records are read only after their workbook exists. The pending
    // mark is cleared only once the instrument has taken it. If the write fails it stays pending,
    // and markFailed tells DownloadGroup not to try the next ring.
    if (result >= 1 && exported && mark) {
        if (WriteLogReset(resetBit, mark->record))
            processor.ClearPendingMark();
        else
            markFailed = true;
    }
    return written;
}

// Returns true when the processor has no failures. The list is only read, not emptied, so this
// must be called once per processor, or the user would be told twice.
bool DownloadRun::ReportWorkbookFailures(const RecordProcessor& processor) {
    for (const RecordProcessor::WorkbookFailure& failure : processor.WorkbookFailures()) {
        // The work file and the resume row stay: the next run exports the records.
        m_WorkbookFailed = true;
        m_ReturnValue = false;
        const QString group = ServedGroupName();
        g_Trace->BugMessage(QStringLiteral("Cartella di lavoro non scritta per il gruppo ") + group + u' ' +
                            failure.workbook + QStringLiteral(": ") + failure.reason);
        const QString workbook = QDir::toNativeSeparators(failure.workbook);
        if (Scheduled()) {
            WriteErrorLine([&](CProcessError& log) {
                return log.ProcessErrorWorkbook(group, workbook, failure.reason);
            });
            m_AutomaticReadError = true;
        } else if (failure.templateMissing) {
            // A program file is gone: its own message says to install again.
            m_Prompt.ShowProgramFault(failure.reason);
        } else {
            m_Prompt.ShowError(FormatResString(705, group, workbook, failure.reason));
        }
    }
    return processor.WorkbookFailures().empty();
}

bool DownloadRun::ResetGroup(qint32 key) {
    if (!ReadGroupSetup() || !CheckGroupPassword(m_Group.PasswordSetup()))
        return false;
    if (m_Config->VerifyModule() == 1 && !CompareWithArchive(key))
        return false;
    if (ExecuteResetCommands(m_ListResetCmd)) {
        g_Trace->BugMessage(QStringLiteral("Eseguiti i reset richiesti strumento ") +
                            QString::number(m_NetworkAdd));
        return true;
    }
    g_Trace->BugMessage(QStringLiteral("ERRORE nei reset richiesti strumento ") +
                        QString::number(m_NetworkAdd));
    return false;
}

// Sends the commands whose bits are set, from bit 0 to bit 4. A set of 9 (bits 0 and 3) writes 1
// to register 0x3000 and then resets the measures log. The first failure ends the sequence, and
// commands already sent are not undone. An empty set succeeds without sending anything.
bool DownloadRun::ExecuteResetCommands(qint32 set) {
    for (int bit = 0; bit < 5; ++bit) {
        if (!(set & (1 << bit)))
            continue;
        const QString text = LoadResString(1751 + bit);
        g_Trace->BugMessage(QStringLiteral("Esecuzione comando ") + text);
        SetStepText(text);
        bool sent = false;
        if (bit < 3) {
            sent = m_Connection->WriteMemory(m_NetworkAdd, qint16(kFirstCommandRegister + bit), 1, Word(1));
        } else {
            // The log resets copy what refB holds at this moment into refA, the register in which
            // WriteLogReset puts a last record number. The two bytes are passed on as received, so
            // their order does not matter here.
            const LogRingReader::Ring& ring = bit == 3 ? LogRingReader::Measures : LogRingReader::Events;
            QByteArray buffer(2, '\0');
            sent = m_Connection->ReadMemory(m_NetworkAdd, ring.refB, 1, buffer) &&
                   m_Connection->WriteMemory(m_NetworkAdd, ring.refA, 1, buffer);
        }
        if (!sent) {
            ReportLinkError();
            return false;
        }
    }
    return true;
}

// Unlike the log resets of ExecuteResetCommands, this marks the ring only up to the given record,
// so records stored since the reading stay unread.
bool DownloadRun::WriteLogReset(qint32 bit, qint32 lastRecord) {
    const bool measures = bit == ResetMeasuresLog;
    const QString text = LoadResString(measures ? 1754 : 1755);
    g_Trace->BugMessage(QStringLiteral("Esecuzione comando ") + text + QStringLiteral(" fino al record ") +
                        QString::number(lastRecord));
    SetStepText(text);
    const LogRingReader::Ring& ring = measures ? LogRingReader::Measures : LogRingReader::Events;
    if (m_Connection->WriteMemory(m_NetworkAdd, ring.refA, 1, Word(lastRecord)))
        return true;
    // A link whose failure the group has already told would only tell it again.
    if (m_LinkFailed)
        g_Trace->BugMessage(QStringLiteral("Reset del registro non inviato: collegamento gia' guasto"));
    else
        ReportLinkError();
    return false;
}

// ---- link -----------------------------------------------------------------

bool DownloadRun::OpenLink() {
    // Cleared first, so each way out but OpenOk leaves the run as not successful.
    m_ReturnValue = false;
    switch (m_Connection->OpenConnection()) {
    case IConnect::OpenOk:
        m_ReturnValue = true;
        emit ProgressValue(m_RangeMinimum);
        return true;
    case IConnect::OpenNotReady:
        g_Trace->BugMessage(QStringLiteral("Errore nell'autorilevamento del baudrate"));
        ShowCommError(LoadResString(216));
        return false;
    case IConnect::OpenCancelled:
        g_Trace->BugMessage(QStringLiteral("Operazione annullata !!!"));
        // No message is shown, since the user asked for the stop.
        m_Cancelled = true;
        return false;
    case IConnect::OpenPortFailed:
        g_Trace->BugMessage(QStringLiteral("Errore nell'apertura della porta seriale"));
        ShowCommError(LoadResString(210));
        return false;
    case IConnect::OpenDialFailed:
        g_Trace->BugMessage(QStringLiteral("Errore nella connessione con il modem"));
        if (Scheduled()) {
            WriteErrorLine([this](CProcessError& log) {
                return log.ProcessErrorModem(m_ArchiveGroupName, m_Config->PhoneNumber());
            });
            m_AutomaticReadError = true;
        } else {
            ShowCommError(LoadResString(211));
        }
        return false;
    default:
        g_Trace->BugMessage(QStringLiteral("Apertura della connessione non riuscita"));
        ShowCommError(LoadResString(216));
        return false;
    }
}

// Outside a direct link the archive name is used, because m_Group may still describe the previous
// group when a call or the setup read fails.
QString DownloadRun::ServedGroupName() const {
    return Interface() == CCommConfig::DirectRS485 ? m_Group.NomeGruppo() : m_ArchiveGroupName;
}

// Turns the link's status into one report per failure. A cancellation is recorded but not shown as
// an error. Otherwise the status picks the text, for example 206 for a checksum error.
// m_LinkFailed lets WriteLogReset see later that this group's failure has already been told.
void DownloadRun::ReportLinkError() {
    m_LinkFailed = true;
    if (Interface() == CCommConfig::RemoteModem)
        CloseLink();
    const qint32 status = m_Connection->CommunicationStatus();
    if (status == LinkStatus::Cancelled || m_Cancelled) {
        m_ReturnValue = false;
        m_AutomaticReadError = false;
        m_Cancelled = true;
        return;
    }
    int text = 207; // a line error, and any failure without a status of its own
    switch (status) {
    case LinkStatus::TimeOut:
        text = 208;
        break;
    case LinkStatus::CrcError:
        text = 206;
        break;
    case LinkStatus::TelephoneLineError:
        text = 211;
        break;
    default:
        break;
    }
    ReportTransferFailure(text);
}

// Uses the same text as a line error, but leaves the link open and m_LinkFailed untouched, so a
// later link failure of the group is still reported.
void DownloadRun::ReportBadData() {
    ReportTransferFailure(207);
}

void DownloadRun::ReportTransferFailure(int text) {
    if (!Scheduled()) {
        ShowCommError(LoadResString(text));
        return;
    }
    WriteErrorLine(
        [this](CProcessError& log) { return log.ProcessErrorComm(ServedGroupName(), m_NetworkAdd); });
    m_ReturnValue = false;
    m_AutomaticReadError = true;
}

// On a modem link this can run twice for one group: ReportLinkError or DownloadGroup closes the
// call, and RunModem closes it again. CloseConnection has to bear that.
void DownloadRun::CloseLink() {
    SetStepText(LoadResString(241));
    m_Connection->CloseConnection();
}

// The error file goes beside the workbooks, in the measures folder when both logs are wanted. The
// log object exists in scheduled runs only, so WriteErrorLine may be called only in those.
void DownloadRun::PrepareErrorFile() {
    QString folder;
    if (m_Options && m_Options->DataDownload())
        folder = m_Options->DirDataFilesXLS();
    else if (m_Options && m_Options->EventDownload())
        folder = m_Options->DirEventFilesXLS();
    else
        folder = ProgramInfo::programFolder();
    m_NameFileError = CProcessError::ErrorFileName(folder, QDate::currentDate());
    m_ErrorLog = std::make_unique<CProcessError>();
    m_ErrorLog->setNameFileError(m_NameFileError);
}

// The line comes as a function and not as text, so that the same line can be written again after
// the log has been pointed to another file.
void DownloadRun::WriteErrorLine(const std::function<bool(CProcessError&)>& line) {
    if (line(*m_ErrorLog)) {
        m_ErrorFileWritten = true;
        return;
    }
    // The logs' folder refuses the line (read-only, full, gone): the line
    // goes to the same day's file in the program folder, which the main
    // window's message then names.
    const QString fallback = CProcessError::ErrorFileName(ProgramInfo::programFolder(), QDate::currentDate());
    // The refused file was already the one in the program folder, so a second try would meet the
    // same obstacle. The line is given up and m_ErrorFileWritten is not set for it.
    if (QFileInfo(fallback).absoluteFilePath() == QFileInfo(m_NameFileError).absoluteFilePath())
        return;
    g_Trace->BugMessage(QStringLiteral("File errori spostato in ") + fallback);
    m_NameFileError = fallback;
    m_ErrorLog->setNameFileError(fallback);
    if (line(*m_ErrorLog))
        m_ErrorFileWritten = true;
}

void DownloadRun::ReportRunFailure(const QString& reason) {
    m_ReturnValue = false;
    if (!Scheduled()) {
        m_Prompt.ShowError(FormatResString(kRunStoppedText, reason));
        return;
    }
    // Nobody watches a scheduled run: the line, and the main window points to it.
    WriteErrorLine([&reason](CProcessError& log) { return log.ProcessErrorStopped(reason); });
    m_AutomaticReadError = true;
}

void DownloadRun::ShowCommError(const QString& text) {
    m_Prompt.ShowError(text);
}

// ---- display --------------------------------------------------------------

void DownloadRun::SetPlantText(const QString& text) {
    emit PlantTextChanged(text);
}

void DownloadRun::SetStepText(const QString& text) {
    // Kept so that OnRedialingStatus can bring the text back after a redial.
    m_StepText = text;
    emit StepTextChanged(text);
}

void DownloadRun::SetRange(qint32 minimum, qint32 maximum) {
    // OpenLink sets the progress bar back to this value once a link is open.
    m_RangeMinimum = minimum;
    emit ProgressRange(minimum, maximum);
}

// Shows a redial in the step text. Status 0 saves the current text and shows the wait, where 5000
// is displayed as 5. Status 1 shows the number being called, and status 2 restores the saved text
// if its value is true.
void DownloadRun::OnRedialingStatus(qint32 status, const QVariant& info) {
    switch (status) {
    case 0:
        m_SavedStepText = m_StepText;
        SetStepText(FormatResString(242, qint16(info.toInt()) / 1000));
        break;
    case 1:
        SetStepText(FormatResString(212, info.toString()));
        break;
    case 2:
        if (info.toBool())
            SetStepText(m_SavedStepText);
        break;
    default:
        break;
    }
}
