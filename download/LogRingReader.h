#pragma once

#include "download/RecordProcessor.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <map>

class DownloadRun;

// Reads one log ring of the group a run serves into its record processor:
// the new records RefA + 1 .. RefB (with the wrap at 10000), or the records
// of the options' date period found by bisection, and then the records the
// master logged meanwhile (catch-up).
//
// A range is handled in linear positions 1..19999 that never wrap:
// position p stands for record p, or p - 10000 from 10000 up.
class LogRingReader {
public:
    // Results besides the number of records handed over (at least 1).
    static constexpr qint32 Stopped = -1;     // communication failure, cancel, stopped search
    static constexpr qint32 NoRecords = -2;   // the ring holds no new record
    static constexpr qint32 EmptyPeriod = -3; // no record lies inside the period
    static constexpr qint32 RingSize = 10000;

    struct Ring {
        bool measures;
        qint16 file;
        qint16 words;
        qint16 refA;
        qint16 refB;
        int readingText;
        QString totalTrace;
        QString recordTrace;
        QString catchUpTrace;
    };
    static const Ring Measures;
    static const Ring Events;

    explicit LogRingReader(DownloadRun& run) : m_Run(run) {}

    // Reads the ring; periodMode searches the options' period first.
    qint32 Read(const Ring& ring, RecordProcessor& processor, bool periodMode);
    // The record number of the last record handed over by the last Read.
    qint32 LastRecord() const { return m_LastRecord; }

    static qint32 RecordNumber(qint32 position) {
        return position >= RingSize ? position - RingSize : position;
    }

private:
    bool ReadPointer(qint16 reg, qint32& value);
    // Sends the mark an earlier run owes the ring (its records are in a
    // workbook already), so that they are not read again: RefA := mark when
    // the mark lies among the new records and the device still holds the
    // record it names; one the device already holds, one a reset of the log
    // has passed, or one whose record the device no longer holds (another
    // master, a log that started again) is only cleared, and the device's
    // records are read as new. False when the link failed.
    bool SettlePendingMark(RecordProcessor& processor, qint32& refA, qint32 refB);
    // Whether the device holds the record at a linear position of the ring
    // as it was stored: the one request that decides whether a stored
    // download continues and whether an owed mark is sent.
    RecordProcessor::DeviceRecord DeviceHolds(qint32 position, const QByteArray& stored);
    // Narrows first .. last to the period; false when the search stopped.
    bool FindPeriodRecords(qint32& first, qint32& last, bool& empty);
    void Compare(qint16 position, bool& keyMinor, bool& equal, bool& stop);
    bool PeriodIsEmpty(bool startFound, bool endFound, qint32 afterStart, qint32 beforeEnd) const;

    DownloadRun& m_Run;
    const Ring* m_Ring = nullptr;
    QDate m_Key;
    // Dates of the records probed by the running period search.
    std::map<qint32, QDate> m_Probed;
    qint32 m_LastRecord = -1;
};
