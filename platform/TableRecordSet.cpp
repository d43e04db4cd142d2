/*
 * Supplies a RecordSet with rows from SQLite in one of two forms: a table as a list of rowids
 * whose rows are fetched on demand, or a query as a full copy of its result. An empty m_Table
 * marks the query form, and reading, counting and the update check branch on it. Opening runs the
 * SQL first, then fills the members and ends in Opened. Statements come from the connection by
 * their SQL text and go back to it through Recycle under the same text. Values that arrive with a
 * filtered open or a write wait in m_FreshValues, which saves the next read a query.
 */
#include "platform/TableRecordSet.h"

#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"

#include "platform/SqliteStatement.h"
#include "platform/TableLayout.h"


TableRecordSet::TableRecordSet(DbConnection& connection)
    : RecordSet(QStringLiteral("TableRecordSet")), m_Connection(connection) {}

TableRecordSet::~TableRecordSet() {
    // Closed here because virtual calls still reach this class's overrides; from the base
    // destructor they no longer would.
    Close();
}

void TableRecordSet::CheckName(const QString& name) const {
    if (!DbConnection::IsPlainName(name))
        Raise(ErrorNumber::InvalidName,
              QStringLiteral("'%1' is not a valid name. Make sure that it does not include "
                             "invalid characters or punctuation and that it is not too long.")
                  .arg(name));
}

void TableRecordSet::OpenTable(const QString& tableName) {
    CheckClosed();
    CheckName(tableName);
    const QString table = DbConnection::QuoteName(tableName);
    // LIMIT 0 yields the column names without reading a row, so an empty table works too.
    const QString columnsSql = QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table);
    auto columns = m_Connection.Run(columnsSql, {});
    // A copy, because ColumnNames returns a reference into the statement, which is handed back on
    // the next line.
    const QStringList names = columns->ColumnNames();
    m_Connection.Recycle(columnsSql, std::move(columns));
    const QString idsSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table);
    auto ids = m_Connection.Run(idsSql, {});
    QList<qint64> rowIds;
    while (ids->Next())
        rowIds.append(ids->Value(0).toLongLong());
    m_Connection.Recycle(idsSql, std::move(ids));
    OpenedTable(tableName, names, std::move(rowIds));
}

void TableRecordSet::OpenTable(const QString& tableName, const QString& columnName, const QVariant& value) {
    CheckClosed();
    CheckName(tableName);
    CheckName(columnName);
    // The row ids and the first row's values in one reading: the cursor goes
    // to that row at once. The column is named with its table, so that a
    // name the table lacks is an error and never taken for a text.
    const QString table = DbConnection::QuoteName(tableName);
    // The rowid takes column 0, so names and values are both taken from index 1 on and stay
    // matched.
    const QString sql = QStringLiteral("SELECT rowid, * FROM %1 WHERE %1.%2 = ? ORDER BY rowid")
                            .arg(table, DbConnection::QuoteName(columnName));
    auto query = m_Connection.Run(sql, {value});
    // Read after the first step: SQLite has then prepared the '*' anew if the
    // table changed.
    const QStringList names = query->ColumnNames().mid(1);
    QList<qint64> rowIds;
    QVariantList first;
    while (query->Next()) {
        // The list is empty only on the first pass, so just the first row's values are copied.
        if (rowIds.isEmpty())
            first = query->Values(1);
        rowIds.append(query->Value(0).toLongLong());
    }
    m_Connection.Recycle(sql, std::move(query));
    // Set before OpenedTable passes control to the base, so that a ReadRow(0) from then on finds
    // the values. With no rows, m_FreshRow is left as it was.
    if (!rowIds.isEmpty()) {
        m_FreshRow = 0;
        m_FreshValues = std::move(first);
    }
    OpenedTable(tableName, names, std::move(rowIds));
}

// The common end of both OpenTable forms. The name, ids and layout must be in place before Opened,
// since ReadRow depends on all three.
void TableRecordSet::OpenedTable(const QString& tableName, const QStringList& names, QList<qint64> rowIds) {
    m_Table = tableName;
    m_RowIds = std::move(rowIds);
    // The columns by name, as they were at open: the statements on single
    // rows are then kept for reuse.
    m_Layout = m_Connection.Layout(tableName, names);
    Opened(names);
}

void TableRecordSet::OpenQuery(const QString& sql, const QVariantList& params) {
    CheckClosed();
    // Results are gathered in locals and moved to the members only after the query has succeeded,
    // so a failing one leaves the members as they were.
    QStringList names;
    QList<QVariantList> rows;
    // The database refuses any write the statement would make, so a query
    // opened here can only read.
    m_Connection.RunPlain(QStringLiteral("PRAGMA query_only = ON"));
    try {
        auto query = m_Connection.Run(sql, params);
        names = query->ColumnNames();
        while (query->Next())
            rows.append(query->Values());
        m_Connection.Recycle(sql, std::move(query));
    } catch (...) {
        m_Connection.RunPlain(QStringLiteral("PRAGMA query_only = OFF"));
        throw;
    }
    m_Connection.RunPlain(QStringLiteral("PRAGMA query_only = OFF"));
    // An empty table name switches the row methods to m_Rows.
    m_Table.clear();
    m_Rows = std::move(rows);
    Opened(names);
}

int TableRecordSet::RowCount() const {
    return int(m_Table.isEmpty() ? m_Rows.size() : m_RowIds.size());
}

// Returns false when the row no longer exists in the table. Its id is then removed, so RowCount
// drops by one and the rows after it move down one position.
bool TableRecordSet::ReadRow(int row, QVariantList& values) {
    if (m_Table.isEmpty()) {
        values = m_Rows.at(row);
        return true;
    }
    // The kept values serve one read only; a second read of the same row goes to the database and
    // sees other writers' changes.
    if (row == m_FreshRow) {
        m_FreshRow = -1;
        values = std::move(m_FreshValues);
        return true;
    }
    // Reading a different row drops the kept values too, as they could be out of date by the time
    // the cursor comes back.
    m_FreshRow = -1;
    const QString& sql = m_Layout->SelectRowSql();
    auto query = m_Connection.Run(sql, {m_RowIds.at(row)});
    const bool found = query->Next();
    if (found)
        values = query->Values();
    m_Connection.Recycle(sql, std::move(query));
    if (!found)
        m_RowIds.removeAt(row);
    return found;
}

void TableRecordSet::CheckUpdatable() const {
    if (m_Table.isEmpty())
        Raise(ErrorNumber::NotUpdatable,
              QStringLiteral("Current Recordset does not support updating: it holds the rows "
                             "of a query, which are read-only."));
}

// Must be called while the statement stands on the returned row, before Drain or Recycle.
// firstField is 1 after an insert, whose result starts with the rowid, and 0 after an update.
void TableRecordSet::KeepFresh(int row, const SqliteStatement& statement, int firstField) {
    m_FreshValues = statement.Values(firstField);
    m_FreshRow = row;
}

void TableRecordSet::InsertRow(const QVariantList& values, const QList<bool>& assigned) {
    // Cleared before the write, so that an error on the way leaves no earlier values to be handed
    // out.
    m_FreshRow = -1;
    QVariantList params;
    // Runs through the flags in the same order as InsertSql, so each value meets its own "?":
    // flags true, false, true bind values 0 and 2.
    for (int i = 0; i < values.size(); ++i) {
        if (assigned.at(i))
            params.append(values.at(i));
    }
    // Fields never set take the columns' defaults; the stored row comes back
    // with its new key, for the read that follows.
    const QString& sql = m_Layout->InsertSql(assigned);
    auto query = m_Connection.Run(sql, params);
    if (!query->Next())
        Raise(ErrorNumber::DriverError,
              QStringLiteral("The new row of table %1 was not stored.").arg(m_Table));
    // The new row goes to the end of the list whatever its rowid, so its position is the new size
    // minus one.
    m_RowIds.append(query->Value(0).toLongLong());
    KeepFresh(int(m_RowIds.size()) - 1, *query, 1);
    // Comes after KeepFresh because running to the end leaves the returned row behind.
    query->Drain();
    m_Connection.Recycle(sql, std::move(query));
}

void TableRecordSet::UpdateRow(int row, const QVariantList& values, const QList<bool>& changed) {
    m_FreshRow = -1;
    QVariantList params;
    for (int i = 0; i < values.size(); ++i) {
        if (changed.at(i))
            params.append(values.at(i));
    }
    // The rowid is bound last, as its "?" follows the assignments: changing fields 1 and 2 of row
    // 42 binds value 1, value 2, 42.
    params.append(m_RowIds.at(row));
    // The stored row comes back, for the read that follows.
    const QString& sql = m_Layout->UpdateSql(changed);
    auto query = m_Connection.Run(sql, params);
    // RETURNING gives a row only if the rowid matched, so no row means it was deleted.
    const bool found = query->Next();
    if (found) {
        KeepFresh(row, *query, 0);
        query->Drain();
    }
    // Handed back before the error is raised, so the statement is returned in both cases. The id
    // stays in the list, unlike in ReadRow, and the message below reads it.
    m_Connection.Recycle(sql, std::move(query));
    if (!found)
        Raise(ErrorNumber::DriverError,
              QStringLiteral("Row cannot be located for updating: row %1 of table %2 "
                             "was deleted since it was read.")
                  .arg(m_RowIds.at(row))
                  .arg(m_Table));
}

void TableRecordSet::DeleteRow(int row) {
    m_FreshRow = -1;
    m_Connection.Execute(m_Layout->DeleteRowSql(), {m_RowIds.at(row)});
    // Reached only if the delete raised no error; the rows after this one then move down one
    // position.
    m_RowIds.removeAt(row);
}

// Empties the storage of both forms. Resetting m_FreshRow matters for the next open: OpenTable
// without a column and OpenQuery do not set it, and a leftover position could hand the old table's
// values to a new one.
void TableRecordSet::ReleaseRows() {
    m_Table.clear();
    m_RowIds.clear();
    m_Rows.clear();
    m_Layout.reset();
    m_FreshRow = -1;
    m_FreshValues.clear();
}

void TableRecordSet::CheckClosed() const {
    if (IsOpen())
        Raise(ErrorNumber::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
}
