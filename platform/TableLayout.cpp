/*
 * Writes the SQL that reads, inserts, updates and deletes single rows of one table by rowid.
 * Select and delete texts are fixed in the constructor; insert and update texts depend on one flag
 * per column and are rebuilt when the flags differ from the previous call's. The methods return
 * references to members, so a call with other flags changes the text behind an earlier reference.
 */
#include "platform/TableLayout.h"

#include "platform/DbConnection.h"

TableLayout::TableLayout(const QString& table, const QStringList& columns)
    : m_Table(table), m_Columns(columns) {
    for (const QString& name : columns)
        m_Quoted.append(DbConnection::QuoteName(name));
    m_QuotedList = m_Quoted.join(QStringLiteral(", "));
    const QString quotedTable = DbConnection::QuoteName(table);
    // Passing both texts in one arg() call keeps a "%1" inside a column name from being filled.
    m_SelectRowSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_QuotedList, quotedTable);
    m_DeleteRowSql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedTable);
}

// For columns a, b, c and flags true, false, true this lists a and c with two "?" and returns
// rowid, a, b, c. The flags go by column position and must not outnumber the columns.
const QString& TableLayout::InsertSql(const QList<bool>& assigned) {
    if (!m_InsertSql.isEmpty() && assigned == m_InsertColumns)
        return m_InsertSql;
    QStringList columns;
    for (qsizetype i = 0; i < assigned.size(); ++i) {
        if (assigned.at(i))
            columns.append(m_Quoted.at(i));
    }
    const QString table = DbConnection::QuoteName(m_Table);
    m_InsertSql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING rowid, %2").arg(table, m_QuotedList)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING rowid, %4")
                  .arg(table, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                       m_QuotedList);
    m_InsertColumns = assigned;
    return m_InsertSql;
}

// At least one flag must be set, since SET needs an assignment. The caller binds the changed
// values in column order and the rowid last.
const QString& TableLayout::UpdateSql(const QList<bool>& changed) {
    if (!m_UpdateSql.isEmpty() && changed == m_UpdateColumns)
        return m_UpdateSql;
    QStringList assignments;
    for (qsizetype i = 0; i < changed.size(); ++i) {
        if (changed.at(i))
            assignments.append(m_Quoted.at(i) + QStringLiteral(" = ?"));
    }
    m_UpdateSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? RETURNING %3")
                      .arg(DbConnection::QuoteName(m_Table), assignments.join(QStringLiteral(", ")),
                           m_QuotedList);
    m_UpdateColumns = changed;
    return m_UpdateSql;
}
