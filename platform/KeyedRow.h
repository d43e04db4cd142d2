#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class DbConnection;
class SqliteStatement;

// The row of a table that a key column's value picks (the first in rowid
// order), written with one statement and read with one: the way a group's
// parameter objects keep their row. Fields set are collected and stored
// together; a row read stays readable, field by field, until the next Find,
// Read or the end of the object. Values keep SQLite's types, as in
// TableRecordSet. Table and column names must be plain identifiers.
class KeyedRow {
public:
    KeyedRow(DbConnection& connection, const QString& table, const QString& keyColumn);
    ~KeyedRow();
    KeyedRow(const KeyedRow&) = delete;
    KeyedRow& operator=(const KeyedRow&) = delete;

    // True when a row has the key.
    bool Find(const QVariant& key);
    // Reads the key's row; false when there is none.
    bool Read(const QVariant& key);
    // A field of the row read; raises ItemNotFound for a column the table lacks.
    QVariant Field(const QString& name);

    // Collects a field for the next Insert or Update.
    void SetField(const QString& name, const QVariant& value);
    // Adds a row with the key and the fields set; the others take their defaults.
    void Insert(const QVariant& key);
    // Writes the fields set into the key's row; false when no row has the key.
    bool Update(const QVariant& key);

private:
    void CheckName(const QString& name) const;
    void ReleaseRead();

    DbConnection& m_Connection;
    const QString m_Table;
    const QString m_KeyColumn;
    QStringList m_Names;
    QVariantList m_Values;
    // The statement of the row read, and where the last field was found:
    // fields are mostly read in the table's order.
    QString m_ReadSql;
    std::unique_ptr<SqliteStatement> m_Read;
    QStringList m_ReadColumns;
    int m_LastColumn = -1;
};
