#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement on a connection's handle, run again and again
// with new values. Values keep SQLite's types: integer -> qlonglong, real ->
// double, text -> QString, blob -> QByteArray, Null -> QVariant(). Every
// failure raises ProgramError with SQLite's own text.
//
//     statement.Execute({value});        // binds and takes the first step
//     while (statement.Next()) ... statement.Value(0) ...
//     statement.Reset();                 // ready for the next run
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds every value, in order (their number must be the statement's),
    // and runs the statement up to its first row or its end.
    void Execute(const QVariantList& params);
    // Goes to the next row: false at the end. The first call after Execute
    // goes to the row Execute reached.
    bool Next();
    // Runs the statement to its end, so that a write is complete.
    void Drain();
    // Ends the run: the statement holds no rows, values or lock any more.
    void Reset();
    // The rows the last finished INSERT, UPDATE or DELETE of the connection changed.
    int Changes() const;

    // The statement's columns as they are after Execute: a '*' prepared
    // before another connection changed the table has its new columns then.
    int ColumnCount() const;
    const QStringList& ColumnNames();
    QVariant Value(int column) const;
    // The values of the current row, from column `first` on.
    QVariantList Values(int first = 0) const;

private:
    bool Step();
    [[noreturn]] void RaiseError(int rc) const;
    void Bind(int index, const QVariant& value);

    sqlite3* const m_Db;
    sqlite3_stmt* m_Statement = nullptr;
    // Execute took a step that Next has not handed out yet.
    bool m_FirstPending = false;
    bool m_HasRow = false;
    // The column names, read again whenever SQLite prepared the statement anew.
    QStringList m_ColumnNames;
    int m_NamesPrepared = -1;
};
