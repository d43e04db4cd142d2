/*
 * Keeps one RingExport row per log table and group key in the resume store, so that an interrupted
 * export can be picked up by a later run. Prepare has to have run on the store before the other
 * calls, since they expect the table and its MarkBytes column. A ledger object borrows its
 * connection and is tied to one log table, while PartialWorkbooks reads across all log tables.
 */
#include "download/ExportLedger.h"

#include "platform/DbConnection.h"
#include "platform/ProgramError.h"
#include "platform/TableRecordSet.h"

namespace {
// The two-column primary key is what lets Record replace a row instead of adding a second one.
// MarkBytes may be NULL, as it is in rows that existed before the column was added.
const QString kSchema = QStringLiteral("CREATE TABLE IF NOT EXISTS RingExport ("
                                       "LogTable TEXT NOT NULL, "
                                       "SerialNumberInstr TEXT NOT NULL, "
                                       "WorkFile TEXT NOT NULL, "
                                       "Workbook TEXT NOT NULL, "
                                       "PartialWorkbook TEXT NOT NULL, "
                                       "MarkRecord INTEGER NOT NULL DEFAULT -1, "
                                       "MarkBytes BLOB, "
                                       "PRIMARY KEY (LogTable, SerialNumberInstr))");
} // namespace

void ExportLedger::Prepare(DbConnection& connection) {
    connection.Execute(kSchema);
    TableRecordSet columns(connection);
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so the column is looked for
    // separately: one row when it is there, none when it has to be added.
    columns.OpenQuery(
        QStringLiteral("SELECT name FROM pragma_table_info('RingExport') WHERE name = 'MarkBytes'"));
    const bool hasBytes = !columns.Eof();
    columns.Close();
    if (!hasBytes)
        connection.Execute(QStringLiteral("ALTER TABLE RingExport ADD COLUMN MarkBytes BLOB"));
}

std::optional<ExportLedger::Entry> ExportLedger::Find(const QString& key) const {
    TableRecordSet rows(m_Connection);
    rows.OpenQuery(QStringLiteral("SELECT WorkFile, Workbook, PartialWorkbook, MarkRecord, MarkBytes FROM "
                                  "RingExport WHERE LogTable = ? AND SerialNumberInstr = ?"),
                   {m_LogTable, key});
    if (rows.Eof())
        return std::nullopt;
    // The values follow the order of both the SELECT list and Entry's members, so a change to one
    // needs the same change to the others. A NULL MarkBytes comes back as an empty array.
    return Entry{rows.Field(0).toString(), rows.Field(1).toString(), rows.Field(2).toString(),
                 rows.Field(3).toInt(), rows.Field(4).toByteArray()};
}

void ExportLedger::Record(const QString& key, const Entry& entry) {
    // This commit alone waits for the disk: the store keeps its cheaper
    // commits (the position of every record read) for everything else.
    const QString full = QStringLiteral("PRAGMA synchronous = FULL");
    // SQLite refuses to change this setting inside a transaction, so the caller must have none
    // open on the connection.
    const QString normal = QStringLiteral("PRAGMA synchronous = NORMAL");
    m_Connection.Execute(full);
    try {
        m_Connection.Execute(
            QStringLiteral(
                "INSERT OR REPLACE INTO RingExport (LogTable, SerialNumberInstr, WorkFile, Workbook, "
                "PartialWorkbook, MarkRecord, MarkBytes) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {m_LogTable, key, entry.workFile, entry.workbook, entry.partialWorkbook, entry.markRecord,
             entry.markBytes});
    } catch (const ProgramError&) {
        // The entry's failure is the one to tell; a store left at FULL is only slower.
        try {
            m_Connection.Execute(normal);
        } catch (const ProgramError&) {
        }
        // Rethrows the insert's error, not one from the inner handler, which has ended by now.
        throw;
    }
    m_Connection.Execute(normal);
}

void ExportLedger::Clear(const QString& key) {
    m_Connection.Execute(
        QStringLiteral("DELETE FROM RingExport WHERE LogTable = ? AND SerialNumberInstr = ?"),
        {m_LogTable, key});
}

// A temporary workbook whose name is missing from this set counts as a leftover, hence no filter
// by log table.
QSet<QString> ExportLedger::PartialWorkbooks(DbConnection& connection) {
    QSet<QString> partials;
    TableRecordSet rows(connection);
    rows.OpenQuery(QStringLiteral("SELECT PartialWorkbook FROM RingExport"));
    for (; !rows.Eof(); rows.MoveNext())
        partials.insert(rows.Field(0).toString());
    return partials;
}
