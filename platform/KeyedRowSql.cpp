/*
 * Builds the text of a store once, in the constructor, together with m_Sources, the plan by which
 * Params picks the values for its placeholders. Text and plan must agree, or values land in the
 * wrong columns. Statement prepares the text at its first call.
 */
#include "platform/KeyedRowSql.h"

#include "platform/DbConnection.h"
#include "platform/SqliteStatement.h"

#include <QHash>

KeyedRowSql::KeyedRowSql(bool insert, const QString& table, const QString& keyColumn,
                         const QStringList& names)
    : m_Insert(insert), m_KeyColumn(keyColumn), m_Names(names) {
    // The last value of a field named more than once.
    QHash<QString, qsizetype> last;
    // Later positions overwrite earlier ones: for the names A, B, a the map holds a = 2 and b = 1,
    // so the columns are B, a and m_Sources is 1, 2.
    for (qsizetype i = 0; i < names.size(); ++i)
        last.insert(names.at(i).toLower(), i);
    QStringList columns;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (last.value(names.at(i).toLower()) != i)
            continue;
        columns.append(DbConnection::QuoteName(names.at(i)));
        m_Sources.append(i);
    }
    m_FieldCount = m_Sources.size();
    if (m_FieldCount == names.size())
        m_Sources.clear();

    const QString quotedTable = DbConnection::QuoteName(table);
    if (insert) {
        columns.prepend(DbConnection::QuoteName(keyColumn));
        m_Sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(quotedTable, columns.join(QStringLiteral(", ")),
                         QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    } else {
        // Joining A and B gives SET A = ?, B = ?. The inner SELECT limits the change to one row
        // when several share the key.
        m_Sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = "
                               "(SELECT rowid FROM %1 WHERE %1.%3 = ? ORDER BY rowid LIMIT 1)")
                    .arg(quotedTable, columns.join(QStringLiteral(" = ?, ")), DbConnection::QuoteName(keyColumn));
    }
}

KeyedRowSql::~KeyedRowSql() = default;

SqliteStatement& KeyedRowSql::Statement(sqlite3* db) {
    // The handle counts only at the first call; later calls return the same statement whatever
    // they pass.
    if (!m_Statement)
        m_Statement = std::make_unique<SqliteStatement>(db, m_Sql);
    return *m_Statement;
}

QVariantList KeyedRowSql::Params(const QVariant& key, const QVariantList& values) const {
    QVariantList params;
    params.reserve(m_FieldCount + 1);
    if (m_Insert)
        params.append(key);
    if (m_Sources.isEmpty()) {
        params.append(values);
    } else {
        for (qsizetype source : m_Sources)
            params.append(values.at(source));
    }
    if (!m_Insert)
        params.append(key);
    return params;
}
