#pragma once

#include "platform/RecordSet.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

class DbConnection;
class SqliteStatement;
class TableLayout;

// A record set over an SQLite database, in place of the archive's keyset
// cursors: OpenTable takes the table's row ids in rowid order when it opens
// and reads a row's values each time the cursor comes to it, so other
// writers' changes to those rows show, while rows they add do not. Values
// keep SQLite's types: integer -> qlonglong, real -> double, text -> QString,
// blob -> QByteArray. A stored row writes back only the fields that changed.
//
// OpenQuery gives a read-only snapshot of a SELECT's result.
//
// The connection must stay open while the record set is.
class TableRecordSet : public RecordSet {
public:
    explicit TableRecordSet(DbConnection& connection);
    ~TableRecordSet() override;

    // Opens every row of a table. The name is checked to be a plain
    // identifier, [A-Za-z_][A-Za-z0-9_]*, since it becomes part of the SQL.
    void OpenTable(const QString& tableName);
    // Opens the rows of a table whose column equals value (bound), in rowid
    // order; a column the table lacks is a driver error. Rows this record set
    // adds join it whatever their value.
    void OpenTable(const QString& tableName, const QString& columnName, const QVariant& value);
    // Opens the rows of a query, values bound in order.
    void OpenQuery(const QString& sql, const QVariantList& params = {});

protected:
    int RowCount() const override;
    bool ReadRow(int row, QVariantList& values) override;
    void CheckUpdatable() const override;
    void InsertRow(const QVariantList& values, const QList<bool>& assigned) override;
    void UpdateRow(int row, const QVariantList& values, const QList<bool>& changed) override;
    void DeleteRow(int row) override;
    void ReleaseRows() override;

private:
    void CheckClosed() const;
    // Names become part of the SQL: only plain identifiers, [A-Za-z_][A-Za-z0-9_]*.
    void CheckName(const QString& name) const;
    void OpenedTable(const QString& tableName, const QStringList& names, QList<qint64> rowIds);
    // Keeps a row's values just read along with its id, for the read that follows at once.
    void KeepFresh(int row, const SqliteStatement& statement, int firstField);

    DbConnection& m_Connection;
    // Empty for a query.
    QString m_Table;
    QList<qint64> m_RowIds;
    // The rows of a query.
    QList<QVariantList> m_Rows;
    // The SQL of the statements on the table's rows, for the columns it had at open.
    std::shared_ptr<TableLayout> m_Layout;
    // A row's values read together with its opening or its store, handed to
    // the next ReadRow of that row instead of reading it again; -1 when none.
    int m_FreshRow = -1;
    QVariantList m_FreshValues;
};
