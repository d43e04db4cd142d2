#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

class DbConnection;

// What the end of a log ring has committed to, kept in the resume store
// beside the ring's resume row: the work file being exported, the workbook
// it becomes and the temporary name it is written under, and the record the
// device is to be marked as read up to once the workbook is in place, with
// that record's bytes as the device gave them, so that the device can be
// asked to show it still holds it before the mark is sent.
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
        // That record as the device gave it; empty when unknown (an entry of
        // an older store), which no device can then prove.
        QByteArray markBytes;
    };

    ExportLedger(DbConnection& connection, const QString& logTable)
        : m_Connection(connection), m_LogTable(logTable) {}

    std::optional<Entry> Find(const QString& key) const;
    // Writes (or replaces) the key's entry, on the disk before it returns:
    // a workbook renamed into place and a mark sent after it never outlive
    // the entry the next run finishes them from, whatever cuts the power.
    void Record(const QString& key, const Entry& entry);
    // The mark has been taken by the device, or has nothing left to mark.
    void Clear(const QString& key);

    // Makes the table in a store that lacks it, and the columns an older
    // store's table lacks.
    static void Prepare(DbConnection& connection);
    // The temporary workbooks of every entry of the store, as written.
    static QSet<QString> PartialWorkbooks(DbConnection& connection);

private:
    DbConnection& m_Connection;
    QString m_LogTable;
};
