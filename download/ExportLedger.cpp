#include "download/ExportLedger.h"

#include "platform/DbConnection.h"
#include "platform/TableRecordSet.h"

const QString ExportLedger::Schema = QStringLiteral("CREATE TABLE IF NOT EXISTS RingExport ("
                                                    "LogTable TEXT NOT NULL, "
                                                    "SerialNumberInstr TEXT NOT NULL, "
                                                    "WorkFile TEXT NOT NULL, "
                                                    "Workbook TEXT NOT NULL, "
                                                    "PartialWorkbook TEXT NOT NULL, "
                                                    "MarkRecord INTEGER NOT NULL DEFAULT -1, "
                                                    "Device TEXT NOT NULL DEFAULT '', "
                                                    "PRIMARY KEY (LogTable, SerialNumberInstr))");

std::optional<ExportLedger::Entry> ExportLedger::Find(const QString& key) const {
    TableRecordSet rows(m_Connection);
    rows.OpenQuery(QStringLiteral("SELECT WorkFile, Workbook, PartialWorkbook, MarkRecord, Device FROM "
                                  "RingExport WHERE LogTable = ? AND SerialNumberInstr = ?"),
                   {m_LogTable, key});
    if (rows.Eof())
        return std::nullopt;
    return Entry{rows.Field(0).toString(), rows.Field(1).toString(), rows.Field(2).toString(),
                 rows.Field(3).toInt(), rows.Field(4).toString()};
}

void ExportLedger::Record(const QString& key, const Entry& entry) {
    m_Connection.Execute(
        QStringLiteral("INSERT OR REPLACE INTO RingExport (LogTable, SerialNumberInstr, WorkFile, Workbook, "
                       "PartialWorkbook, MarkRecord, Device) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {m_LogTable, key, entry.workFile, entry.workbook, entry.partialWorkbook, entry.markRecord,
         entry.device.isNull() ? QStringLiteral("") : entry.device});
}

void ExportLedger::Clear(const QString& key) {
    m_Connection.Execute(
        QStringLiteral("DELETE FROM RingExport WHERE LogTable = ? AND SerialNumberInstr = ?"),
        {m_LogTable, key});
}
