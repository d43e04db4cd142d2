/*
 * Finds, reads and stores the one row that a key picks. Read leaves its stepped statement in
 * m_Read, and Field takes values straight from it until ReleaseRead passes the statement to the
 * connection's Recycle. For storing, SetField gathers names and values in two parallel lists,
 * which Insert and Update turn into one statement through the connection's RowSql and empty once
 * it has succeeded. A store that throws leaves the lists filled.
 */
#include "platform/KeyedRow.h"

#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"
#include "platform/KeyedRowSql.h"
#include "platform/ProgramError.h"
#include "platform/SqliteStatement.h"

#include <unordered_map>

namespace {
const QString Source = QStringLiteral("KeyedRow");

// SELECT <what> of the key's first row, written once per table and key column.
class SelectTexts {
public:
    explicit SelectTexts(QString what) : m_What(std::move(what)) {}
    // Each table keeps one text, for the key column asked last; asking with another column
    // rewrites it in place. The reference returned holds its text only until then, so Read keeps a
    // copy in m_ReadSql while its row is open.
    const QString& Sql(const QString& table, const QString& keyColumn) {
        auto& [key, sql] = m_Written[table];
        if (sql.isEmpty() || key != keyColumn) {
            // The column is named with its table, so that a name the table
            // lacks is an error and never taken for a text.
            const QString quoted = DbConnection::QuoteName(table);
            sql = QStringLiteral("SELECT %1 FROM %2 WHERE %2.%3 = ? ORDER BY rowid LIMIT 1")
                      .arg(m_What, quoted, DbConnection::QuoteName(keyColumn));
            key = keyColumn;
        }
        return sql;
    }

private:
    const QString m_What;
    std::unordered_map<QString, std::pair<QString, QString>> m_Written;
};

SelectTexts RowIds(QStringLiteral("rowid"));
SelectTexts Rows(QStringLiteral("*"));
} // namespace

KeyedRow::KeyedRow(DbConnection& connection, const QString& table, const QString& keyColumn)
    : m_Connection(connection), m_Table(table), m_KeyColumn(keyColumn) {
    // Names go into the SQL as text and cannot be bound like the key, so both are checked before a
    // statement is written.
    CheckName(table);
    CheckName(keyColumn);
}

KeyedRow::~KeyedRow() {
    ReleaseRead();
}

void KeyedRow::CheckName(const QString& name) const {
    if (!DbConnection::IsPlainName(name))
        throw ProgramError(ErrorNumber::InvalidName, Source,
                           QStringLiteral("'%1' is not a valid name. Make sure that it does not include "
                                          "invalid characters or punctuation and that it is not too long.")
                               .arg(name));
}

bool KeyedRow::Find(const QVariant& key) {
    ReleaseRead();
    const QString& sql = RowIds.Sql(m_Table, m_KeyColumn);
    auto query = m_Connection.Run(sql, {key});
    const bool found = query->Next();
    m_Connection.Recycle(sql, std::move(query));
    return found;
}

bool KeyedRow::Read(const QVariant& key) {
    ReleaseRead();
    m_ReadSql = Rows.Sql(m_Table, m_KeyColumn);
    m_Read = m_Connection.Run(m_ReadSql, {key});
    if (!m_Read->Next()) {
        // Without a row nothing stays open, so Field raises NoCurrentRecord just as it does before
        // the first Read.
        ReleaseRead();
        return false;
    }
    // Read after the step: SQLite may have prepared the '*' anew.
    m_ReadColumns = m_Read->ColumnNames();
    return true;
}

QVariant KeyedRow::Field(const QString& name) {
    if (!m_Read)
        throw ProgramError(ErrorNumber::NoCurrentRecord, Source,
                           QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                          "deleted. Requested operation requires a current record."));
    const QStringList& names = m_ReadColumns;
    // The first guess is the column after the last one found: 3 after column 2, and 0 after
    // ReleaseRead. A miss falls back to the exact spelling anywhere, then to the first name that
    // differs only in case.
    int column = m_LastColumn + 1;
    if (column >= names.size() || names.at(column) != name) {
        column = int(names.indexOf(name));
        for (int i = 0; column < 0 && i < names.size(); ++i) {
            if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                column = i;
        }
    }
    if (column < 0)
        throw ProgramError(ErrorNumber::ItemNotFound, Source,
                           QStringLiteral("Item cannot be found in the collection corresponding to the "
                                          "requested name or ordinal ('%1').")
                               .arg(name));
    m_LastColumn = column;
    return m_Read->Value(column);
}

void KeyedRow::SetField(const QString& name, const QVariant& value) {
    if (m_Names.isEmpty()) {
        // Room for a wide row at once.
        m_Names.reserve(128);
        m_Values.reserve(128);
    }
    m_Names.append(name);
    m_Values.append(value);
}

void KeyedRow::Insert(const QVariant& key) {
    const auto sql = m_Connection.RowSql(true, m_Table, m_KeyColumn, m_Names);
    m_Connection.Execute(sql->Sql(), sql->Params(key, m_Values));
    m_Names.clear();
    m_Values.clear();
}

bool KeyedRow::Update(const QVariant& key) {
    // An empty list would give an UPDATE with nothing to set, so the answer comes from Find, which
    // also ends a row being read.
    if (m_Names.isEmpty())
        return Find(key);
    m_Connection.CheckOpen();
    const auto sql = m_Connection.RowSql(false, m_Table, m_KeyColumn, m_Names);
    SqliteStatement& statement = sql->Statement(m_Connection.m_Handle);
    bool found = false;
    try {
        statement.Execute(sql->Params(key, m_Values));
        statement.Drain();
        found = statement.Changes() > 0;
    } catch (...) {
        // The statement stays in the KeyedRowSql for the next store of these fields, so it is
        // reset after a failure as well as after success.
        statement.Reset();
        throw;
    }
    statement.Reset();
    m_Names.clear();
    m_Values.clear();
    return found;
}

void KeyedRow::ReleaseRead() {
    if (m_Read)
        m_Connection.Recycle(m_ReadSql, std::move(m_Read));
    m_Read.reset();
    m_ReadColumns.clear();
    m_LastColumn = -1;
}
