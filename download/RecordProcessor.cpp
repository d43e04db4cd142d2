#include "download/RecordProcessor.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/ExportLedger.h"
#include "download/IProcessPrompt.h"
#include "download/WorkFileFolder.h"
#include "model/CGruppoMaster.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/StringTable.h"
#include "platform/WorkbookError.h"
#include "platform/WorkbookFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <limits>

namespace {

const QString kSource = QStringLiteral("RecordProcessor");
const QByteArray kNoData(2, '\0');
const QLatin1String kWorkbookExtension(".xlsx");
// "the template '|1' cannot be read: |2" and "the template '|1' is damaged".
constexpr int TemplateUnreadText = 706;
constexpr int TemplateDamagedText = 707;
// "System file not found |1 !!!." and the advice to install the program again.
constexpr int ProgramFileMissingText = 2503;

} // namespace

RecordProcessor::RecordProcessor(const Kind& kind) : m_Kind(kind), m_RecordLength(kind.recordLength) {}

RecordProcessor::~RecordProcessor() = default;

QString RecordProcessor::SafeFileNamePart(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const bool bad = c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'/';
        safe += bad ? QChar(u'_') : c;
    }
    return safe;
}

qsizetype RecordProcessor::WorkbookExtensionSize(const QString& name) {
    for (const QLatin1String extension : {QLatin1String(".xlsx"), QLatin1String(".xls")})
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return extension.size();
    return 0;
}

QString RecordProcessor::FitBytes(const QString& text, qsizetype bytes) {
    QString fit = text;
    while (!fit.isEmpty() && fit.toUtf8().size() > bytes) {
        fit.chop(1);
        // Never half of a surrogate pair.
        if (!fit.isEmpty() && fit.back().isHighSurrogate())
            fit.chop(1);
    }
    return fit;
}

QString RecordProcessor::WorkbookFileName(const QString& name) {
    // Only a workbook's own extension counts: the dot of "Inv. 1" or
    // "Block 2.1" is part of the name.
    const QString stem = name.left(name.size() - WorkbookExtensionSize(name));
    return FitBytes(stem, kWorkbookNameBytes - kWorkbookExtension.size()) + kWorkbookExtension;
}

QString RecordProcessor::WorkbookBaseName(const QString& name) {
    // A folder in a stored name is not followed: the workbook goes into the log's folder.
    const QString last = name.mid(name.lastIndexOf(u'/') + 1);
    return last.left(last.size() - WorkbookExtensionSize(last));
}

QString RecordProcessor::CodeText(int base, qint32 code, qint32 count) {
    if (code < 0 || code >= count)
        return QString::number(code);
    return StringTable::text(base + code).value_or(QString::number(code));
}

bool RecordProcessor::Create(const CDownloadImpianto& selection, CFileDirManager& options,
                             const CGruppoMaster& group, DbConnection* resumeConnection,
                             IProcessPrompt& prompt) {
    QString groupName = group.NomeGruppo();
    if (groupName.isEmpty())
        groupName = FormatResString(551, QStringLiteral("%1").arg(group.NetworkAdd(), 2, 10, QChar(u'0')));
    groupName = SafeFileNamePart(groupName);

    m_DateTime.SetCurrentDate();
    m_DateTime.SetCurrentTime();
    const QString dateDigits = m_DateTime.ShortDateTextNoSeparatori();
    const LogOptions log = Options(options);
    const QString automatic = FormatResString(m_Kind.nameText, groupName, dateDigits);
    QString name;
    if (log.nameMode == CFileDirManager::ManualName &&
        selection.SelectGruppo() == CDownloadImpianto::OneGroup) {
        name = WorkbookBaseName(log.fileName);
    } else if (log.nameMode == CFileDirManager::ManualName) {
        const QString base = WorkbookBaseName(log.fileName);
        if (!base.isEmpty()) {
            setShortenedName(options, base);
            // A long base gives way to the group and the date that tell the workbooks apart.
            const QString rest = FormatString(QStringLiteral("_|1_|2"), groupName, dateDigits);
            name =
                FitBytes(base, kWorkbookNameBytes - kWorkbookExtension.size() - rest.toUtf8().size()) + rest;
        }
    }
    // A manual name of nothing but a folder or an extension.
    if (name.isEmpty())
        name = automatic;
    m_WorkbookPath = QDir(log.folder).filePath(WorkbookFileName(name));

    // Sortable and the same in every locale; made unique when the file is created.
    m_WorkFileStamp =
        FormatResString(m_Kind.nameText, m_DateTime.ShortDate().toString(QStringLiteral("yyyyMMdd")),
                        m_DateTime.LongTime().toString(QStringLiteral("HHmmss")));
    m_WorkFilePath = QDir(WorkFileFolder::Path()).filePath(m_WorkFileStamp + QStringLiteral(".mem"));

    g_Trace->BugMessage(m_Kind.traceWorkbook + m_WorkbookPath);
    if (log.selected && QFileInfo::exists(m_WorkbookPath) && m_UniqueWorkbookName) {
        m_WorkbookPath = FreeWorkbookPath(m_WorkbookPath);
        g_Trace->BugMessage(m_Kind.traceWorkbook + m_WorkbookPath);
    } else if (log.selected && QFileInfo::exists(m_WorkbookPath)) {
        if (!prompt.AskYesNo(
                FormatResString(m_Kind.replaceQuestion, QDir::toNativeSeparators(m_WorkbookPath)),
                IProcessPrompt::Title::Program))
            return false;
        // The old workbook goes only when the new one takes its place.
    }
    m_Resume = std::make_unique<CResumeDownload>();
    m_Resume->setCnn(resumeConnection);
    if (resumeConnection)
        m_Ledger = std::make_unique<ExportLedger>(*resumeConnection, m_Kind.resumeTable);
    return true;
}

void RecordProcessor::StartProcess(qint32 key) {
    m_ResumeKey = QString::number(key);
    m_Verified = false;
    m_EndSucceeded = true;
    m_MarkOnEnd = -1;
    m_WorkbookFailures.clear();
    m_Resume->OpenTableResume(m_Kind.resumeTable);
    // Before the new work file exists: within the same second it gets the
    // name of the spent one the ledger may name.
    RollForward();
    CreateWorkFile();
    if (m_Resume->FindRecordSerialNumber(m_ResumeKey)) {
        g_Trace->BugMessage(m_Kind.traceFound);
    } else {
        g_Trace->BugMessage(m_Kind.traceNotFound);
        g_Trace->BugMessage(m_Kind.traceCreate);
        m_Resume->AddNewRecord(-1, -1, -1, m_ResumeKey, m_WorkFilePath, kNoData, 0, 0, 0, {}, {}, {});
    }
}

void RecordProcessor::RollForward() {
    m_PendingMark.reset();
    const std::optional<ExportLedger::Entry> entry = m_Ledger ? m_Ledger->Find(m_ResumeKey) : std::nullopt;
    if (!entry)
        return;
    // Renamed into place, or nothing left that could be exported.
    const bool inPlace = !QFileInfo::exists(entry->partialWorkbook) &&
                         (QFileInfo::exists(entry->workbook) || !QFileInfo::exists(entry->workFile));
    WorkbookFile::RemovePartial(entry->partialWorkbook);
    if (!inPlace) {
        // The resume row still holds the download: it is continued or
        // exported again like any stored one.
        g_Trace->BugMessage(QStringLiteral("Esportazione interrotta, da rifare: ") + entry->workFile);
        m_Ledger->Clear(m_ResumeKey);
        return;
    }
    g_Trace->BugMessage(QStringLiteral("Cartella di lavoro gia' esportata: ") + entry->workbook);
    QFile::remove(entry->workFile);
    if (m_Resume->FindRecordSerialNumber(m_ResumeKey) && m_Resume->DataFileName() == entry->workFile)
        m_Resume->DelRecord(m_ResumeKey);
    if (entry->markRecord < 0) {
        m_Ledger->Clear(m_ResumeKey);
        return;
    }
    // Whether the device still holds the record is asked before the mark is sent.
    m_PendingMark = Mark{entry->markRecord, entry->markBytes};
    g_Trace->BugMessage(
        QStringLiteral("Segno di lettura in sospeso fino al record %1").arg(entry->markRecord));
}

void RecordProcessor::ClearPendingMark() {
    if (m_Ledger)
        m_Ledger->Clear(m_ResumeKey);
    m_PendingMark.reset();
}

void RecordProcessor::CreateWorkFile() {
    const QString folder = WorkFileFolder::Path();
    if (!QDir().mkpath(folder)) {
        const int error = errno;
        // A file of that name stands where the folder should be.
        const QFileInfo inTheWay(folder);
        throw ProgramError::OfFile(ErrorNumber::PathNotFound, kSource, folder,
                                   ApiErrorText(inTheWay.exists() && !inTheWay.isDir() ? ENOTDIR : error));
    }
    // Never appended to: a second processor in the same second gets a suffix.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? m_WorkFileStamp : QStringLiteral("%1_%2").arg(m_WorkFileStamp).arg(n);
        m_WorkFile.setFileName(QDir(folder).filePath(name + QStringLiteral(".mem")));
        if (m_WorkFile.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (!m_WorkFile.exists() || n >= 1000)
            throw ProgramError::OfFile(ErrorNumber::PathFileAccessError, kSource, m_WorkFile.fileName(),
                                       m_WorkFile.errorString());
    }
    m_WorkFilePath = m_WorkFile.fileName();
    try {
        ProcessData(QByteArray(m_RecordLength, '\0'));
    } catch (const ProgramError&) {
        // A full disk: no empty work file is left behind.
        CloseWorkFile();
        QFile::remove(m_WorkFilePath);
        throw;
    }
}

void RecordProcessor::CloseWorkFile() {
    if (m_WorkFile.isOpen())
        m_WorkFile.close();
}

qint64 RecordProcessor::StoredRecords(const QString& path) const {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return -1;
    return qMax<qint64>(0, info.size() / m_RecordLength - 1);
}

void RecordProcessor::OpenForAppend(const QString& path, qint64 records) {
    m_WorkFile.setFileName(path);
    if (!m_WorkFile.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw ProgramError::OfFile(ErrorNumber::PathFileAccessError, kSource, path, m_WorkFile.errorString());
    // A record cut short by the end of the program is read again.
    const qint64 whole = (records + 1) * m_RecordLength;
    if (m_WorkFile.size() != whole && !m_WorkFile.resize(whole))
        throw ProgramError::OfFile(ErrorNumber::PathFileAccessError, kSource, path, m_WorkFile.errorString());
    m_WorkFile.seek(whole);
}

RecordProcessor::Resume RecordProcessor::VerifyResumeDownload(qint32& first, qint32 last,
                                                              const DeviceCheck& deviceHolds) {
    if (!m_Resume->FindRecordSerialNumber(m_ResumeKey)) {
        m_Verified = true;
        // Removed by another instance meanwhile: a new download.
        m_Resume->AddNewRecord(first, last, first, m_ResumeKey, m_WorkFilePath, kNoData, 0, 0, 0, {}, {}, {});
        return Resume::NewRange;
    }
    const qint32 start = m_Resume->StartPosition();
    const qint32 current = m_Resume->CurrentPosition();
    const bool stored = start != -1 || m_Resume->EndPosition() != -1 || current != -1;
    const QString storedFile = m_Resume->DataFileName();
    const qint64 records = stored ? StoredRecords(storedFile) : -1;
    if (records >= 0 && storedFile != m_WorkFilePath) {
        const qint64 next64 = qint64(start) + records;
        const qint32 next = qint32(qMin<qint64>(next64, std::numeric_limits<qint32>::max()));
        if (next != current)
            g_Trace->BugMessage(QStringLiteral("Posizione di resume %1, il file di lavoro ne indica %2")
                                    .arg(current)
                                    .arg(next));
        // A next position past the new range's end would export records the
        // range does not ask for as its workbook; a run that marks never
        // skips records before the stored range.
        const bool fits = start >= 0 && records > 0 && next <= qint64(last) + 1 &&
                          ContinuesFrom(start, first, next) && !(m_Marking && start > first);
        // Records the new range reads again need no workbook of their own.
        const bool readAgain = start >= 0 && records > 0 && first <= start && next - 1 <= qint64(last);
        const DeviceRecord held = fits || readAgain ? deviceHolds(next - 1, LastRecordOf(storedFile, records))
                                                    : DeviceRecord::Other;
        if (held == DeviceRecord::NoAnswer)
            return Resume::NoAnswer;
        if (held == DeviceRecord::Same && fits) {
            m_Verified = true;
            CloseWorkFile();
            QFile::remove(m_WorkFilePath);
            m_WorkFilePath = storedFile;
            OpenForAppend(storedFile, records);
            first = next;
            return Resume::Continued;
        }
        if (held == DeviceRecord::Same) {
            g_Trace->BugMessage(QStringLiteral("Download interrotto riletto dallo strumento: ") + storedFile);
            QFile::remove(storedFile);
        } else {
            if (fits || readAgain)
                g_Trace->BugMessage(
                    QStringLiteral("Lo strumento non ha piu' l'ultimo record del download interrotto: ") +
                    storedFile);
            SalvageStoredDownload(storedFile);
        }
    } else if (storedFile != m_WorkFilePath && StoredRecords(storedFile) == 0) {
        // A row of an earlier run that read nothing names a work file of its own.
        QFile::remove(storedFile);
    }
    m_Verified = true;
    StoreNewRange(first, last);
    return Resume::NewRange;
}

QByteArray RecordProcessor::LastRecordOf(const QString& path, qint64 records) const {
    QFile file(path);
    if (records < 1 || !file.open(QIODevice::ReadOnly) || !file.seek(records * m_RecordLength))
        return {};
    const QByteArray record = file.read(m_RecordLength);
    return record.size() == m_RecordLength ? record : QByteArray();
}

bool RecordProcessor::RowHoldsEarlierDownload() const {
    return m_Resume->FindRecordSerialNumber(m_ResumeKey) && m_Resume->DataFileName() != m_WorkFilePath;
}

void RecordProcessor::StoreNewRange(qint32 first, qint32 last) {
    if (!m_Resume->EditRecord(first, last, first, m_ResumeKey, m_WorkFilePath, kNoData, 0, 0, 0, {}, {}, {}))
        m_Resume->AddNewRecord(first, last, first, m_ResumeKey, m_WorkFilePath, kNoData, 0, 0, 0, {}, {}, {});
}

QString RecordProcessor::FreeWorkbookPath(const QString& path) {
    const QFileInfo target(path);
    const QString suffix = target.suffix().isEmpty() ? QString() : u'.' + target.suffix();
    for (int n = 2;; ++n) {
        const QString name = target.completeBaseName() + u'_' + QString::number(n) + suffix;
        const QString free = target.dir().filePath(name);
        if (!QFileInfo::exists(free))
            return free;
    }
}

QString RecordProcessor::PartWorkbookPath() const {
    const QFileInfo target(m_WorkbookPath);
    const QString suffix = target.suffix().isEmpty() ? QString() : u'.' + target.suffix();
    for (int n = 1;; ++n) {
        const QString name = target.completeBaseName() + QStringLiteral("_part") +
                             (n == 1 ? QString() : QString::number(n)) + suffix;
        const QString path = target.dir().filePath(name);
        if (!QFileInfo::exists(path))
            return path;
    }
}

bool RecordProcessor::SalvageStoredDownload(const QString& path) {
    const qint64 records = StoredRecords(path);
    if (records < 0 || path == m_WorkFilePath)
        return true;
    if (records > 0) {
        g_Trace->BugMessage(QStringLiteral("Download precedente non continuabile, esportato a parte: ") +
                            path);
        // Through the ledger, unless it holds a mark still owed for this ring.
        const std::optional<Mark> commit = m_PendingMark ? std::nullopt : std::optional<Mark>(Mark{});
        if (!Export(path, PartWorkbookPath(), commit))
            return false; // the file stays on disk
    }
    QFile::remove(path);
    if (records > 0 && !m_PendingMark && m_Ledger)
        m_Ledger->Clear(m_ResumeKey);
    return true;
}

void RecordProcessor::UpdateRecordForResume(qint32 position) {
    // A row that is gone is traced by the store; the work file still holds the records.
    m_Resume->UpdateRecordForResume(m_ResumeKey, position, kNoData);
}

void RecordProcessor::ProcessData(const QByteArray& record) {
    if (record.size() < m_RecordLength)
        throw ProgramError(ErrorNumber::InvalidArgument, kSource,
                           QStringLiteral("A record of %1 bytes is shorter than %2.")
                               .arg(record.size())
                               .arg(m_RecordLength));
    // One unbuffered write: nothing waits in memory for a later flush.
    if (m_WorkFile.write(record.constData(), m_RecordLength) != m_RecordLength)
        throw ProgramError::OfFile(ErrorNumber::PathFileAccessError, kSource, m_WorkFilePath,
                                   m_WorkFile.errorString());
}

bool RecordProcessor::TerminateProcess() {
    switch (m_TerminateProcessMode) {
    case ModeNone:
        return true;
    case ModeEnd:
        EndProcess();
        break;
    case ModeAbort:
        AbortProcess();
        break;
    case ModeSuspend:
        // A download of a group without archive key is abandoned; one an
        // earlier run left, which this run never got to, stays for a run
        // that can ask the device about it.
        if (IsArchiveKey() || (!m_Verified && RowHoldsEarlierDownload()))
            SuspendProcess();
        else
            AbortProcess();
        break;
    default:
        break;
    }
    m_Resume->CloseTableResume();
    return m_EndSucceeded;
}

void RecordProcessor::EndProcess() {
    g_Trace->BugMessage(QStringLiteral("Inizio EndProcess"));
    CloseWorkFile();
    // A workbook already under the name would pass for this one in place.
    if (m_UniqueWorkbookName && QFileInfo::exists(m_WorkbookPath))
        m_WorkbookPath = FreeWorkbookPath(m_WorkbookPath);
    // A mark an earlier run still owes keeps its ledger entry through a run
    // that marks nothing.
    std::optional<Mark> commit;
    if (m_MarkOnEnd >= 0)
        commit = Mark{m_MarkOnEnd, LastRecordOf(m_WorkFilePath, StoredRecords(m_WorkFilePath))};
    else if (!m_PendingMark)
        commit = Mark{};
    if (Export(m_WorkFilePath, m_WorkbookPath, commit)) {
        QFile::remove(m_WorkFilePath);
        m_Resume->DelRecord(m_ResumeKey);
        // The ledger keeps the mark until the device has taken it.
        if (m_MarkOnEnd >= 0 && m_Ledger)
            m_PendingMark = commit;
        else if (m_Ledger && commit)
            m_Ledger->Clear(m_ResumeKey);
    } else {
        // Kept as a suspended download: the next run exports it.
        m_EndSucceeded = false;
        g_Trace->BugMessage(QStringLiteral("Esportazione fallita, conservato il file: ") + m_WorkFilePath);
    }
    g_Trace->BugMessage(QStringLiteral("Fine EndProcess"));
}

void RecordProcessor::AbortProcess() {
    g_Trace->BugMessage(QStringLiteral("Inizio AbortProcess"));
    CloseWorkFile();
    // A stored download this run never looked at is not dropped with the row.
    bool keepRow = false;
    if (!m_Verified && m_Resume->FindRecordSerialNumber(m_ResumeKey))
        keepRow = !SalvageStoredDownload(m_Resume->DataFileName());
    QFile::remove(m_WorkFilePath);
    if (!keepRow)
        m_Resume->DelRecord(m_ResumeKey);
    g_Trace->BugMessage(QStringLiteral("Fine AbortProcess"));
}

void RecordProcessor::SuspendProcess() {
    g_Trace->BugMessage(QStringLiteral("Inizio SuspendProcess"));
    CloseWorkFile();
    // The row still names an earlier download: the new, empty file is not needed.
    if (!m_Verified && RowHoldsEarlierDownload() && StoredRecords(m_WorkFilePath) == 0)
        QFile::remove(m_WorkFilePath);
    g_Trace->BugMessage(QStringLiteral("Fine SuspendProcess"));
}

bool RecordProcessor::ExportToXLS(const QString& workFilePath, const QString& workbookPath) {
    return Export(workFilePath, workbookPath, std::nullopt);
}

QString RecordProcessor::Attempt(const std::function<void()>& step, bool& templateMissing) {
    try {
        step();
    } catch (const WorkbookError& error) {
        g_Trace->BugMessage(QStringLiteral("Errore ExportToXLS: ") + error.description());
        templateMissing = error.Missing();
        // Named as a file of the program folder.
        return templateMissing ? FormatResString(ProgramFileMissingText, QDir::separator() + TemplateName())
                               : WorkbookReason(error);
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("Errore ExportToXLS: ") + error.description());
        return error.description();
    }
    return {};
}

bool RecordProcessor::Export(const QString& workFilePath, const QString& workbookPath,
                             const std::optional<Mark>& commit) {
    g_Trace->BugMessage(
        FormatString(QStringLiteral("Inizio ExportToXLS(|1,|2)"), workFilePath, workbookPath));
    g_Trace->BugMessage(QStringLiteral("Creazione e apertura del file Excel:") + workbookPath);
    const QString templatePath = QDir(ProgramInfo::programFolder()).filePath(TemplateName());
    const bool ledger = commit && m_Ledger;
    bool templateMissing = false;
    WorkbookFile book;
    QString reason = Attempt([&] { book.Create(templatePath, workbookPath); }, templateMissing);
    if (reason.isEmpty()) {
        // Before anything can be renamed into place: a failure of the store
        // ends the run here, with nothing exported.
        if (ledger)
            m_Ledger->Record(m_ResumeKey,
                             {workFilePath, workbookPath, book.PartialPath(), commit->record, commit->bytes});
        const QString partial = book.PartialPath();
        reason = Attempt(
            [&] {
                OpenSheets(book);
                ProcessFileBinario(workFilePath, book);
                book.Save();
            },
            templateMissing);
        // Cleared while the temporary workbook is still there to show that
        // nothing was put in place. A workbook renamed into place whose
        // folder could not be written to the disk keeps its entry: the next
        // run finishes it as one in place.
        if (!reason.isEmpty() && ledger && QFileInfo::exists(partial))
            m_Ledger->Clear(m_ResumeKey);
    }
    if (!reason.isEmpty()) {
        m_WorkbookFailures.push_back({workbookPath, reason, templateMissing});
        return false;
    }
    g_Trace->BugMessage(QStringLiteral("Fine ExportToXLS()"));
    return true;
}

QString RecordProcessor::WorkbookReason(const WorkbookError& error) {
    // The workbook is named by the message the reason goes into.
    if (error.subject() == WorkbookError::Output)
        return error.reason();
    const QString path = QDir::toNativeSeparators(error.path());
    return error.Damaged() ? FormatResString(TemplateDamagedText, path)
                           : FormatResString(TemplateUnreadText, path, error.reason());
}

void RecordProcessor::ProcessFileBinario(const QString& workFilePath, WorkbookFile& book) {
    g_Trace->BugMessage(QStringLiteral("Inizio ProcessFileBinario()"));
    QFile file(workFilePath);
    if (!file.open(QIODevice::ReadOnly))
        throw ProgramError::OfFile(ErrorNumber::FileNotFound, kSource, workFilePath, file.errorString());
    const qint64 total = qMax<qint64>(0, file.size() / m_RecordLength - 1);
    file.read(m_RecordLength);
    ReadRegionalFormats();
    emit OperationTotalStep(qint32(total), QVariant());
    // The window stays responsive: its events are processed at least every 20 ms.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (qint64 count = 0; count < total;) {
        if (sinceEvents.hasExpired(20)) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        const QByteArray record = file.read(m_RecordLength);
        if (record.size() < m_RecordLength)
            break;
        ConvertRecord(record, book);
        ++count;
        emit OperationCurrentStep(qint32(count), QVariant());
    }
    file.close();
    g_Trace->BugMessage(QStringLiteral("Fine ProcessFileBinario()"));
}

void RecordProcessor::ReadRegionalFormats() {
    m_DateFormat = CDateTimeManager::ShortDateFormat();
    m_TimeText.emplace(QLocale(), CDateTimeManager::LongTimeFormat());
    m_LastDate = QDate();
}

std::pair<QString, QString> RecordProcessor::DecodeRecordDateTime(const QByteArray& record) {
    const auto byte = [&](int i) { return qint16(quint8(record.at(i))); };
    if (!m_TimeText)
        ReadRegionalFormats();
    QString date = QStringLiteral("Invalid date");
    if (m_DateTime.SetDate(byte(5), byte(2), qint16(byte(3) + 2000))) {
        // Texts as ShortDateText gives them; consecutive records mostly share a day.
        if (m_DateTime.ShortDate() != m_LastDate) {
            m_LastDate = m_DateTime.ShortDate();
            m_LastDateText = QLocale().toString(m_LastDate, m_DateFormat);
        }
        date = m_LastDateText;
    }
    const QString time = m_DateTime.SetTime(byte(4), byte(7), byte(6))
                             ? m_TimeText->Text(m_DateTime.LongTime())
                             : QStringLiteral("Invalid hours");
    return {date, time};
}
