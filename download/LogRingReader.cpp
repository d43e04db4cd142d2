/*
 * Fetches the records that an instrument has added to one of its two ring logs and passes them one
 * by one to a RecordProcessor. Read takes the ring's two pointers, settles a mark left pending,
 * narrows the range by a binary search on dates when a period is asked for, and then reads record
 * by record. Positions may run past RingSize so that a range across the ring's end stays
 * ascending; they are folded back to record numbers for each request. A failed step ends the work
 * with Stopped, and m_LastRecord tells how far the processor got.
 */
#include "download/LogRingReader.h"

#include "comm/CModBusConnect.h"
#include "common/CDateTimeManager.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "download/CFileDirManager.h"
#include "download/DownloadRun.h"
#include "download/RecordProcessor.h"

#include <QScopeGuard>
#include <optional>

namespace {
constexpr qint16 UnitRegister = 83;
} // namespace

// Filled by position, so the order must follow the declaration of Ring. A record takes 116 words,
// or 232 bytes, here and 16 words, or 32 bytes, in the event log.
const LogRingReader::Ring LogRingReader::Measures{
    true,
    0,
    116,
    736,
    737,
    227,
    QStringLiteral("Totale record misure presenti nello strumento:"),
    QStringLiteral(" nel file misure dello strumento"),
    QStringLiteral("Rilettura RefB per controllare se ci sono misure aggiunte.")};

const LogRingReader::Ring LogRingReader::Events{
    false,
    1,
    16,
    738,
    739,
    226,
    QStringLiteral("Totale record eventi presenti nello strumento:"),
    QStringLiteral(" nel file eventi dello strumento"),
    QStringLiteral("Rilettura RefB per controllare se ci sono eventi aggiunti.")};

// On false the trouble has already been reported and value must not be used, although it may have
// been written.
bool LogRingReader::ReadPointer(qint16 reg, qint32& value) {
    QByteArray word(2, '\0');
    if (!m_Run.m_Connection->ReadMemory(m_Run.m_NetworkAdd, reg, 1, word)) {
        m_Run.ReportLinkError();
        return false;
    }
    // The low byte comes first: bytes 5 and 1 give 5 + 256 = 261. Going through quint8 keeps bytes
    // above 127 from turning negative.
    value = qint32(quint8(word.at(0)) | quint8(word.at(1)) << 8);
    // A master that reports a record number outside its ring is not read:
    // the positions built on it would address records that do not exist.
    if (value >= RingSize) {
        g_Trace->BugMessage(
            QStringLiteral("Puntatore del registro %1 fuori dal file: %2").arg(reg).arg(value));
        m_Run.ReportBadData();
        return false;
    }
    return true;
}

// Tells whether the record at this position still has the stored content. NoAnswer is kept apart
// from Other because a broken link proves nothing about the record.
RecordProcessor::DeviceRecord LogRingReader::DeviceHolds(qint32 position, const QByteArray& stored) {
    const qint32 r = position % RingSize;
    // An entry of an older store knows no bytes: nothing can prove it.
    if (stored.size() != 2 * m_Ring->words) {
        g_Trace->BugMessage(QStringLiteral("Record %1 non verificabile: nessun contenuto conservato").arg(r));
        return RecordProcessor::DeviceRecord::Other;
    }
    QByteArray record(2 * m_Ring->words, '\0');
    if (!m_Run.m_Connection->ReadRecordFile(m_Run.m_NetworkAdd, m_Ring->file, qint16(r), m_Ring->words,
                                            record)) {
        m_Run.ReportLinkError();
        return RecordProcessor::DeviceRecord::NoAnswer;
    }
    const bool same = record.left(stored.size()) == stored;
    g_Trace->BugMessage(
        QStringLiteral("Verifica del record %1%2: %3")
            .arg(r)
            .arg(m_Ring->recordTrace, same ? QStringLiteral("uguale") : QStringLiteral("diverso")));
    return same ? RecordProcessor::DeviceRecord::Same : RecordProcessor::DeviceRecord::Other;
}

// Sends a mark kept from earlier to the device, if it still applies, and moves refA along with it.
// The caller makes sure that a mark is pending. False means a link failure, and the mark is then
// kept for another attempt.
bool LogRingReader::SettlePendingMark(RecordProcessor& processor, qint32& refA, qint32 refB) {
    const RecordProcessor::Mark mark = *processor.PendingMark();
    // Distances along the ring, valid across its end. With refA at RingSize - 2, refB at 3 and the
    // mark at 1, ahead is 3 and fresh is 5, so the mark lies among the unread records. At 0 the
    // device already stands on it; beyond fresh it points outside them.
    const qint32 ahead = (mark.record - refA + RingSize) % RingSize;
    const qint32 fresh = (refB - refA + RingSize) % RingSize;
    if (ahead == 0 || ahead > fresh) {
        g_Trace->BugMessage(QStringLiteral("Segno in sospeso %1 non inviato: RefA=%2 RefB=%3")
                                .arg(mark.record)
                                .arg(refA)
                                .arg(refB));
        processor.ClearPendingMark();
        return true;
    }
    // A number inside the range is not enough, since the ring reuses its numbers: the content has
    // to match too.
    switch (DeviceHolds(mark.record, mark.bytes)) {
    case RecordProcessor::DeviceRecord::NoAnswer:
        return false;
    case RecordProcessor::DeviceRecord::Other:
        g_Trace->BugMessage(
            QStringLiteral("Segno in sospeso %1 non inviato: il record e' cambiato").arg(mark.record));
        processor.ClearPendingMark();
        return true;
    case RecordProcessor::DeviceRecord::Same:
        break;
    }
    const qint32 bit = m_Ring->measures ? DownloadRun::ResetMeasuresLog : DownloadRun::ResetEventsLog;
    if (!m_Run.WriteLogReset(bit, mark.record))
        return false;
    // Follows only a successful write, so the local pointer agrees with the device and reading
    // starts behind the mark.
    refA = mark.record;
    processor.ClearPendingMark();
    return true;
}

// Returns the number of records, or NoRecords, EmptyPeriod or Stopped, which callers have to tell
// apart from a count.
qint32 LogRingReader::Read(const Ring& ring, RecordProcessor& processor, bool periodMode) {
    m_Ring = &ring;
    m_LastRecord = -1;
    const qint16 address = m_Run.m_NetworkAdd;
    CModBusConnect& connection = *m_Run.m_Connection;

    QByteArray buffer(2, '\0');
    if (!connection.ReadMemory(address, UnitRegister, 1, buffer)) {
        m_Run.ReportLinkError();
        return Stopped;
    }
    processor.setUnitaIngFormat(qint16(quint8(buffer.at(0)) | quint8(buffer.at(1)) << 8));
    qint32 refA = 0, refB = 0;
    if (!ReadPointer(ring.refA, refA) || !ReadPointer(ring.refB, refB))
        return Stopped;
    // A manual run never moves the device's pointers: the mark waits for a scheduled run.
    if (processor.PendingMark() && m_Run.Scheduled() && !SettlePendingMark(processor, refA, refB))
        return Stopped;
    // Unrolls a range across the ring's end: RefA at RingSize - 2 and RefB at 3 give positions
    // RingSize - 1 to RingSize + 3, five records.
    if (refB < refA)
        refB += RingSize;
    qint32 count = refB - refA;
    g_Trace->BugMessage(QStringLiteral("RefA=%1 RefB=%2").arg(refA).arg(refB));
    g_Trace->BugMessage(ring.totalTrace + QString::number(count) + QStringLiteral(" Indirizzo di rete:") +
                        QString::number(address));
    if (count == 0)
        return NoRecords;

    // RefA names a record that is already done, so reading begins one after it, while RefB itself
    // is included.
    qint32 first = refA + 1;
    qint32 last = refB;
    if (periodMode) {
        m_Run.SetStepText(LoadResString(234));
        bool empty = false;
        if (!FindPeriodRecords(first, last, empty))
            return Stopped;
        if (empty) {
            g_Trace->BugMessage(QStringLiteral("Nessun record nel periodo richiesto."));
            return EmptyPeriod;
        }
    }
    count = last - first + 1;
    // A single record would give a range of no width, so it starts one lower and the bar can still
    // advance.
    m_Run.SetRange(first == last ? first - 1 : first, last);
    bool barUpdates = true;
    const auto deviceHolds = [this](qint32 position, const QByteArray& stored) {
        return DeviceHolds(position, stored);
    };
    // Has to precede the first request, since the answer decides whether the download may go on.
    // It can itself read from the device through deviceHolds.
    if (processor.VerifyResumeDownload(first, last, deviceHolds) == RecordProcessor::Resume::NoAnswer)
        return Stopped;

    for (qint32 p = first; p <= last; ++p) {
        const qint32 r = RecordNumber(p);
        // For the measures, positions 11 to 15 with count 5 show 0 to 4. If two more arrive, last
        // is 17 and count 7, so position 16 shows 5 and the numbering goes on.
        const qint32 shown = ring.measures ? p + count - last - 1 : p - first;
        // Stored, traced and shown while the request travels: done before its reply is taken.
        connection.setWhileAwaitingReply([&, p, r, shown] {
            processor.UpdateRecordForResume(p);
            g_Trace->BugMessage(QStringLiteral("Leggo record ") + QString::number(r) + ring.recordTrace);
            m_Run.SetStepText(FormatResString(ring.readingText, count, shown));
        });
        QByteArray record(2 * ring.words, '\0');
        if (!connection.ReadRecordFile(address, ring.file, qint16(r), ring.words, record)) {
            m_Run.ReportLinkError();
            return Stopped;
        }
        processor.ProcessData(record.left(2 * ring.words));
        // Set only after the record was processed, so a later failure leaves the last one really
        // taken.
        m_LastRecord = r;
        if (barUpdates)
            emit m_Run.ProgressValue(p);
        // At the end RefB is read again, for records logged meanwhile. If 15 was last and RefB is
        // now 17, the loop goes on with 16 and count grows by 2; if it is still 15, the loop ends.
        // A period is a fixed range and is not extended. The bar stays still, as its range was set
        // for the first stretch.
        if (!periodMode && p == last) {
            first = r;
            barUpdates = false;
            qint32 newRefB = 0;
            if (!ReadPointer(ring.refB, newRefB))
                return Stopped;
            if (newRefB < first)
                newRefB += RingSize;
            last = newRefB;
            p = first;
            g_Trace->BugMessage(ring.catchUpTrace);
            g_Trace->BugMessage(QStringLiteral("RefA=%1 RefB=%2").arg(first).arg(last));
            count += last - first;
        }
    }
    if (m_LastRecord < 0)
        m_LastRecord = RecordNumber(last);
    return count;
}

// Narrows first and last to the requested dates. False means that a probe failed; an empty period
// is a success with empty set.
bool LogRingReader::FindPeriodRecords(qint32& first, qint32& last, bool& empty) {
    CFileDirManager& options = *m_Run.m_Options;
    CBinaryFind& find = m_Run.m_BinaryFind;
    const QDate startDate = options.StartDate().date();
    const QDate endDate = options.EndDate().date();
    m_Probed.clear();
    const QMetaObject::Connection compare =
        QObject::connect(&find, &CBinaryFind::CompareKeyWithElement,
                         [this](qint16 position, bool& keyMinor, bool& equal, bool& stop) {
                             Compare(position, keyMinor, equal, stop);
                         });
    // The search object belongs to the run and outlives this call. A connection left behind would
    // make a later search call Compare more than once per probe.
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(compare); });
    // Several records can carry the same date, so a match is a stretch with a first and a last
    // element.
    find.setListaElementiUnici(false);
    m_Key = startDate;
    find.StartFind(qint16(first), qint16(last));
    if (find.FirstElement() == CBinaryFind::USER_STOP_PROCESS)
        return false;
    const bool startFound = find.FirstElement() != CBinaryFind::NOT_FOUND;
    const qint32 afterStart = find.NotFoundLastElement();
    QString notFound = QStringLiteral("StartDate non trovata!!! Prendo la prima precedente valida.");
    if (!startFound) {
        g_Trace->BugMessage(notFound);
        first = find.NotFoundFirstElement();
    } else {
        first = find.FirstElement();
    }
    // For a period of one day the first search already gives both ends. Otherwise the second
    // search covers only what lies from the new first onwards.
    if (endDate != startDate) {
        m_Key = endDate;
        find.StartFind(qint16(first), qint16(last));
        if (find.FirstElement() == CBinaryFind::USER_STOP_PROCESS)
            return false;
        notFound = QStringLiteral("EndDate non trovata!!! Prendo la prima successiva valida.");
    }
    const bool endFound = find.FirstElement() != CBinaryFind::NOT_FOUND;
    const qint32 beforeEnd = find.NotFoundFirstElement();
    if (!endFound) {
        g_Trace->BugMessage(notFound);
        last = find.NotFoundLastElement();
    } else {
        last = find.LastElement();
    }
    empty = PeriodIsEmpty(startFound, endFound, afterStart, beforeEnd);
    return true;
}

// With records of 1, 2, 8 and 9 May at positions 11 to 14 and a period from 4 to 6 May, afterStart
// is 13 and beforeEnd is 12: they have crossed, so nothing lies between. A record of 5 May at 13
// would make both 13, and the period is not empty.
bool LogRingReader::PeriodIsEmpty(bool startFound, bool endFound, qint32 afterStart, qint32 beforeEnd) const {
    if (startFound || endFound)
        return false;
    const CFileDirManager& options = *m_Run.m_Options;
    const auto probed = [this](qint32 position) -> std::optional<QDate> {
        const auto it = m_Probed.find(position);
        if (it == m_Probed.end())
            return std::nullopt;
        return it->second;
    };
    // The neighbours of a missing date were probed by the search, unless the
    // search clamped them to the range: then the range lies wholly on one side.
    const auto above = probed(afterStart);
    const auto below = probed(beforeEnd);
    // Without both dates emptiness cannot be shown, so the range is read.
    if (!above || !below)
        return false;
    if (*above <= options.StartDate().date() || *below >= options.EndDate().date())
        return true;
    return afterStart > beforeEnd;
}

// Answers one probe of the search by reading that record from the device. Setting stop ends the
// search with USER_STOP_PROCESS, which FindPeriodRecords turns into false and Read into Stopped.
void LogRingReader::Compare(qint16 position, bool& keyMinor, bool& equal, bool& stop) {
    const qint32 r = RecordNumber(position);
    QByteArray record(2 * m_Ring->words, '\0');
    if (!m_Run.m_Connection->ReadRecordFile(m_Run.m_NetworkAdd, m_Ring->file, qint16(r), m_Ring->words,
                                            record)) {
        m_Run.ReportLinkError();
        g_Trace->BugMessage(
            QStringLiteral("Errore di comunicazione durante la ricerca binaria della data richiesta."));
        stop = true;
        return;
    }
    CDateTimeManager date;
    // Byte 3 counts the years from 2000, so 24 stands for 2024.
    if (!date.SetDate(qint16(quint8(record.at(5))), qint16(quint8(record.at(2))),
                      qint16(quint8(record.at(3)) + 2000))) {
        g_Trace->BugMessage(
            QStringLiteral("Errore di data non valida durante la ricerca binaria della data richiesta."));
        stop = true;
        return;
    }
    const QDate recordDate = date.ShortDate();
    // Kept for PeriodIsEmpty, which can then judge the neighbours without asking the device again.
    m_Probed[position] = recordDate;
    keyMinor = m_Key < recordDate;
    equal = m_Key == recordDate;
}
