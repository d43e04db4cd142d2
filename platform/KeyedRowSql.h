#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class SqliteStatement;
struct sqlite3;

// The statement that stores a list of fields into the row of a KeyedRow,
// written once per table and list: an INSERT of the key and the fields, or an
// UPDATE of the fields of the key's first row in rowid order. A field named
// twice (in any case) is stored once, with its last value, as a record set's
// buffer would.
class KeyedRowSql {
public:
    KeyedRowSql(bool insert, const QString& table, const QString& keyColumn, const QStringList& names);
    ~KeyedRowSql();
    KeyedRowSql(const KeyedRowSql&) = delete;
    KeyedRowSql& operator=(const KeyedRowSql&) = delete;

    const QString& KeyColumn() const { return m_KeyColumn; }
    const QStringList& Names() const { return m_Names; }
    const QString& Sql() const { return m_Sql; }
    // The values to bind: an INSERT's key, then the fields' values in the
    // statement's order, then an UPDATE's key.
    QVariantList Params(const QVariant& key, const QVariantList& values) const;
    // The statement prepared on the connection's handle, kept with its text:
    // a long text is not looked up again on every store.
    SqliteStatement& Statement(sqlite3* db);

private:
    const bool m_Insert;
    const QString m_KeyColumn;
    const QStringList m_Names;
    QString m_Sql;
    // For each bound field, the index of the value it takes; empty when
    // every field is named once and takes its own.
    QList<qsizetype> m_Sources;
    qsizetype m_FieldCount = 0;
    std::unique_ptr<SqliteStatement> m_Statement;
};
