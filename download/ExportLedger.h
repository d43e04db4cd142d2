#pragma once

#include <QString>
#include <optional>

class DbConnection;

// What the end of a log ring has committed to, kept in the resume store
// beside the ring's resume row: the work file being exported, the workbook
// it becomes and the temporary name it is written under, and the record the
// device is to be marked as read up to once the workbook is in place.
//
// The entry is written before the workbook is renamed into place and goes
// only once nothing is left to do, so a run that finds it knows how far the
// last one got: the temporary workbook still there means the export never
// finished; gone means the workbook is in place, and then the work file and
// the resume row are spent and only the mark may be left. One entry per log
// and group key.
class ExportLedger {
public:
    struct Entry {
        QString workFile;
        QString workbook;
        QString partialWorkbook;
        // The record number the device's "last record read" is to take; -1 none.
        qint32 markRecord = -1;
        // The plant, group and address the device gave: a group without an
        // archive key is known by them alone.
        QString device;
    };

    ExportLedger(DbConnection& connection, const QString& logTable)
        : m_Connection(connection), m_LogTable(logTable) {}

    std::optional<Entry> Find(const QString& key) const;
    // Writes (or replaces) the key's entry.
    void Record(const QString& key, const Entry& entry);
    // The mark has been taken by the device, or has nothing left to mark.
    void Clear(const QString& key);

    // The statement that makes the table in a store that lacks it.
    static const QString Schema;

private:
    DbConnection& m_Connection;
    QString m_LogTable;
};
