#include "platform/TableRecordSet.h"

#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The values of the query's current row, from its column `first` on.
QVariantList RowValues(const QSqlQuery& query, int fieldCount, int first = 0) {
    QVariantList values;
    values.reserve(fieldCount);
    for (int i = 0; i < fieldCount; ++i)
        values.append(query.value(first + i));
    return values;
}

QStringList FieldNames(const QSqlRecord& record, int first = 0) {
    QStringList names;
    for (int i = first; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

// Steps a writing statement to its end, so that it is complete before it is reset.
void Drain(QSqlQuery& query) {
    while (query.next()) {
    }
}
} // namespace

TableRecordSet::TableRecordSet(DbConnection& connection)
    : RecordSet(QStringLiteral("TableRecordSet")), m_Connection(connection) {}

TableRecordSet::~TableRecordSet() {
    Close();
}

void TableRecordSet::CheckName(const QString& name) const {
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(name).hasMatch())
        Raise(ErrorNumber::InvalidName,
              QStringLiteral("'%1' is not a valid name. Make sure that it does not include "
                             "invalid characters or punctuation and that it is not too long.")
                  .arg(name));
}

void TableRecordSet::OpenTable(const QString& tableName) {
    CheckClosed();
    CheckName(tableName);
    const QString table = DbConnection::QuoteName(tableName);
    const QString columnsSql = QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table);
    QSqlQuery columns = m_Connection.Run(columnsSql, {});
    const QStringList names = FieldNames(columns.record());
    m_Connection.Recycle(columnsSql, std::move(columns));
    const QString idsSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table);
    QSqlQuery ids = m_Connection.Run(idsSql, {});
    QList<qint64> rowIds;
    while (ids.next())
        rowIds.append(ids.value(0).toLongLong());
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
    const QString sql = QStringLiteral("SELECT rowid, * FROM %1 WHERE %1.%2 = ? ORDER BY rowid")
                            .arg(table, DbConnection::QuoteName(columnName));
    QSqlQuery query = m_Connection.Run(sql, {value});
    const QStringList names = FieldNames(query.record(), 1);
    QList<qint64> rowIds;
    QVariantList first;
    while (query.next()) {
        if (rowIds.isEmpty())
            first = RowValues(query, int(names.size()), 1);
        rowIds.append(query.value(0).toLongLong());
    }
    m_Connection.Recycle(sql, std::move(query));
    if (!rowIds.isEmpty()) {
        m_FreshRow = 0;
        m_FreshValues = std::move(first);
    }
    OpenedTable(tableName, names, std::move(rowIds));
}

void TableRecordSet::OpenedTable(const QString& tableName, const QStringList& names, QList<qint64> rowIds) {
    const QString table = DbConnection::QuoteName(tableName);
    m_Table = tableName;
    m_RowIds = std::move(rowIds);
    // The columns by name, as they were at open: the statements on single
    // rows are then kept for reuse.
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(DbConnection::QuoteName(name));
    m_Columns = quoted.join(QStringLiteral(", "));
    m_SelectRowSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_Columns, table);
    m_DeleteRowSql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table);
    Opened(names);
}

void TableRecordSet::OpenQuery(const QString& sql, const QVariantList& params) {
    CheckClosed();
    QStringList names;
    QList<QVariantList> rows;
    // The database refuses any write the statement would make, so a query
    // opened here can only read.
    m_Connection.RunPlain(QStringLiteral("PRAGMA query_only = ON"));
    try {
        QSqlQuery query = m_Connection.Run(sql, params);
        names = FieldNames(query.record());
        while (query.next())
            rows.append(RowValues(query, int(names.size())));
        m_Connection.Recycle(sql, std::move(query));
    } catch (...) {
        m_Connection.RunPlain(QStringLiteral("PRAGMA query_only = OFF"));
        throw;
    }
    m_Connection.RunPlain(QStringLiteral("PRAGMA query_only = OFF"));
    m_Table.clear();
    m_Rows = std::move(rows);
    Opened(names);
}

int TableRecordSet::RowCount() const {
    return int(m_Table.isEmpty() ? m_Rows.size() : m_RowIds.size());
}

bool TableRecordSet::ReadRow(int row, QVariantList& values) {
    if (m_Table.isEmpty()) {
        values = m_Rows.at(row);
        return true;
    }
    if (row == m_FreshRow) {
        m_FreshRow = -1;
        values = std::move(m_FreshValues);
        return true;
    }
    m_FreshRow = -1;
    QSqlQuery query = m_Connection.Run(m_SelectRowSql, {m_RowIds.at(row)});
    const bool found = query.next();
    if (found)
        values = RowValues(query, FieldCount());
    m_Connection.Recycle(m_SelectRowSql, std::move(query));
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

void TableRecordSet::KeepFresh(int row, const QSqlQuery& query, int firstField) {
    m_FreshValues = RowValues(query, FieldCount(), firstField);
    m_FreshRow = row;
}

void TableRecordSet::InsertRow(const QVariantList& values, const QList<bool>& assigned) {
    m_FreshRow = -1;
    QStringList columns;
    QVariantList params;
    for (int i = 0; i < values.size(); ++i) {
        if (assigned.at(i)) {
            columns.append(DbConnection::QuoteName(FieldName(i)));
            params.append(values.at(i));
        }
    }
    const QString table = DbConnection::QuoteName(m_Table);
    // Fields never set take the columns' defaults; the stored row comes back
    // with its new key, for the read that follows.
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING rowid, %2").arg(table, m_Columns)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING rowid, %4")
                  .arg(table, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                       m_Columns);
    QSqlQuery query = m_Connection.Run(sql, params);
    if (!query.next())
        Raise(ErrorNumber::DriverError,
              QStringLiteral("The new row of table %1 was not stored.").arg(m_Table));
    m_RowIds.append(query.value(0).toLongLong());
    KeepFresh(int(m_RowIds.size()) - 1, query, 1);
    Drain(query);
    m_Connection.Recycle(sql, std::move(query));
}

void TableRecordSet::UpdateRow(int row, const QVariantList& values, const QList<bool>& changed) {
    m_FreshRow = -1;
    QStringList assignments;
    QVariantList params;
    for (int i = 0; i < values.size(); ++i) {
        if (changed.at(i)) {
            assignments.append(DbConnection::QuoteName(FieldName(i)) + QStringLiteral(" = ?"));
            params.append(values.at(i));
        }
    }
    params.append(m_RowIds.at(row));
    // The stored row comes back, for the read that follows.
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? RETURNING %3")
            .arg(DbConnection::QuoteName(m_Table), assignments.join(QStringLiteral(", ")), m_Columns);
    QSqlQuery query = m_Connection.Run(sql, params);
    const bool found = query.next();
    if (found) {
        KeepFresh(row, query, 0);
        Drain(query);
    }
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
    m_Connection.Execute(m_DeleteRowSql, {m_RowIds.at(row)});
    m_RowIds.removeAt(row);
}

void TableRecordSet::ReleaseRows() {
    m_Table.clear();
    m_RowIds.clear();
    m_Rows.clear();
    m_Columns.clear();
    m_FreshRow = -1;
    m_FreshValues.clear();
}

void TableRecordSet::CheckClosed() const {
    if (IsOpen())
        Raise(ErrorNumber::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
}
