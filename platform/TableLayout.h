#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The SQL a TableRecordSet runs on single rows of one table with one list of
// columns, written once and kept by the connection: a group's save and load
// open the same tables again and again. The columns are quoted by name as
// they were when the table was opened.
class TableLayout {
public:
    TableLayout(const QString& table, const QStringList& columns);

    const QString& Table() const { return m_Table; }
    const QStringList& Columns() const { return m_Columns; }
    // SELECT <columns> ... WHERE rowid = ?
    const QString& SelectRowSql() const { return m_SelectRowSql; }
    // DELETE ... WHERE rowid = ?
    const QString& DeleteRowSql() const { return m_DeleteRowSql; }
    // INSERT of the assigned columns (none: the defaults), RETURNING rowid
    // and every column. The last one written is kept.
    const QString& InsertSql(const QList<bool>& assigned);
    // UPDATE of the changed columns ... WHERE rowid = ? RETURNING every
    // column. The last one written is kept.
    const QString& UpdateSql(const QList<bool>& changed);

private:
    const QString m_Table;
    const QStringList m_Columns;
    QStringList m_Quoted;
    QString m_QuotedList;
    QString m_SelectRowSql;
    QString m_DeleteRowSql;
    QList<bool> m_InsertColumns;
    QString m_InsertSql;
    QList<bool> m_UpdateColumns;
    QString m_UpdateSql;
};
