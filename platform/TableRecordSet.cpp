#include "platform/TableRecordSet.h"

#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QVariantList RowValues(const QSqlQuery& query, int fieldCount) {
    QVariantList values;
    values.reserve(fieldCount);
    for (int i = 0; i < fieldCount; ++i)
        values.append(query.value(i));
    return values;
}

QStringList FieldNames(const QSqlRecord& record) {
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}
} // namespace

TableRecordSet::TableRecordSet(DbConnection& connection)
    : RecordSet(QStringLiteral("TableRecordSet")), m_Connection(connection) {}

TableRecordSet::~TableRecordSet() {
    Close();
}

void TableRecordSet::OpenTable(const QString& tableName) {
    CheckClosed();
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(tableName).hasMatch())
        Raise(ErrorNumber::InvalidName,
              QStringLiteral("'%1' is not a valid name. Make sure that it does not include "
                             "invalid characters or punctuation and that it is not too long.")
                  .arg(tableName));
    const QString table = DbConnection::QuoteName(tableName);
    const QSqlQuery columns = m_Connection.Run(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table), {});
    const QStringList names = FieldNames(columns.record());
    QSqlQuery ids = m_Connection.Run(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table), {});
    QList<qint64> rowIds;
    while (ids.next())
        rowIds.append(ids.value(0).toLongLong());
    m_Table = tableName;
    m_RowIds = std::move(rowIds);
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
    QSqlQuery query = m_Connection.Run(
        QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(DbConnection::QuoteName(m_Table)),
        {m_RowIds.at(row)});
    if (!query.next()) {
        m_RowIds.removeAt(row);
        return false;
    }
    values = RowValues(query, FieldCount());
    return true;
}

void TableRecordSet::CheckUpdatable() const {
    if (m_Table.isEmpty())
        Raise(ErrorNumber::NotUpdatable,
              QStringLiteral("Current Recordset does not support updating: it holds the rows "
                             "of a query, which are read-only."));
}

void TableRecordSet::InsertRow(const QVariantList& values, const QList<bool>& assigned) {
    QStringList columns;
    QVariantList params;
    for (int i = 0; i < values.size(); ++i) {
        if (assigned.at(i)) {
            columns.append(DbConnection::QuoteName(FieldName(i)));
            params.append(values.at(i));
        }
    }
    const QString table = DbConnection::QuoteName(m_Table);
    // Fields never set take the columns' defaults.
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    m_Connection.Run(sql, params);
    QSqlQuery id = m_Connection.Run(QStringLiteral("SELECT last_insert_rowid()"), {});
    id.next();
    m_RowIds.append(id.value(0).toLongLong());
}

void TableRecordSet::UpdateRow(int row, const QVariantList& values, const QList<bool>& changed) {
    QStringList assignments;
    QVariantList params;
    for (int i = 0; i < values.size(); ++i) {
        if (changed.at(i)) {
            assignments.append(DbConnection::QuoteName(FieldName(i)) + QStringLiteral(" = ?"));
            params.append(values.at(i));
        }
    }
    params.append(m_RowIds.at(row));
    const QSqlQuery query =
        m_Connection.Run(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                             .arg(DbConnection::QuoteName(m_Table), assignments.join(QStringLiteral(", "))),
                         params);
    if (query.numRowsAffected() == 0)
        Raise(ErrorNumber::DriverError,
              QStringLiteral("Row cannot be located for updating: row %1 of table %2 "
                             "was deleted since it was read.")
                  .arg(m_RowIds.at(row))
                  .arg(m_Table));
}

void TableRecordSet::DeleteRow(int row) {
    m_Connection.Run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(DbConnection::QuoteName(m_Table)),
                     {m_RowIds.at(row)});
    m_RowIds.removeAt(row);
}

void TableRecordSet::ReleaseRows() {
    m_Table.clear();
    m_RowIds.clear();
    m_Rows.clear();
}

void TableRecordSet::CheckClosed() const {
    if (IsOpen())
        Raise(ErrorNumber::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
}
