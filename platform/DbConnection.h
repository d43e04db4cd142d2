#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <unordered_map>

class KeyedRowSql;
class SqliteStatement;
class TableLayout;
struct sqlite3;

// One SQLite database file opened through Qt SQL, in place of the archive's
// Jet connection. Each object owns a Qt connection of its own, under a name
// nobody else uses, and removes it when closed or destroyed. For the user
// interface thread only.
//
// Values always travel as bound parameters; the SQL text holds only names
// the program itself wrote. Every failure raises ProgramError.
//
// The statements run on SQLite's own handle of the Qt connection: Qt opens
// and closes the file, SQLite prepares, binds and steps. Prepared statements
// are kept for reuse, keyed by their SQL text, until the file closes; SQLite
// prepares a kept statement again by itself when the schema changed, also
// when another connection changed it.
class DbConnection {
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens an existing database file and turns foreign keys on. A missing
    // file is an error: SQLite would quietly create an empty database.
    void Open(const QString& path);
    // Rolls back any open transaction and releases the file. Harmless when closed.
    void Close();
    bool IsOpen() const { return m_Open; }
    // The file open now; empty when closed.
    QString Path() const { return m_Path; }

    // Transactions nest: the first level is BEGIN ... COMMIT, each inner
    // level a SAVEPOINT, so an inner commit only hands its changes to the
    // level around it and an outer rollback discards everything. BeginTrans
    // returns the new level (1 for the outermost).
    int BeginTrans();
    // Ends the innermost level. A commit that fails leaves the level open,
    // for the caller to roll back; a rollback ends its level even when the
    // driver reports a failure.
    void CommitTrans();
    void RollbackTrans();
    int TransactionLevel() const { return m_Level; }

    // Runs one statement with its values bound in order; returns the number
    // of rows it changed.
    int Execute(const QString& sql, const QVariantList& params = {});
    // The row id of the most recent successful INSERT on this connection, 0 before any.
    qint64 LastInsertId() const;

    // A name quoted for pasting into SQL text.
    static QString QuoteName(const QString& name);
    // A plain identifier, [A-Za-z_][A-Za-z0-9_]*: the only table and column
    // names the record sets paste into SQL.
    static bool IsPlainName(const QString& name);

private:
    friend class TableRecordSet;
    friend class KeyedRow;

    // Prepares (or reuses), binds and runs one statement up to its first
    // row; the statement is ready for reading and belongs to the caller alone.
    std::unique_ptr<SqliteStatement> Run(const QString& sql, const QVariantList& params);
    // Hands a statement Run returned back for reuse once the caller has read
    // it. A statement not handed back is simply dropped.
    void Recycle(const QString& sql, std::unique_ptr<SqliteStatement> statement);
    void RunPlain(const QString& sql);
    // The layout of a table with these columns, kept while they stay the same.
    std::shared_ptr<TableLayout> Layout(const QString& table, const QStringList& columns);
    // The statement storing these fields into a keyed row, kept while the list stays the same.
    std::shared_ptr<KeyedRowSql> RowSql(bool insert, const QString& table, const QString& keyColumn,
                                        const QStringList& names);
    void CheckOpen() const;

    const QString m_ConnectionName;
    QString m_Path;
    bool m_Open = false;
    int m_Level = 0;
    // SQLite's handle of the Qt connection while it is open.
    sqlite3* m_Handle = nullptr;
    // Prepared statements not in use, by SQL text.
    std::unordered_map<QString, std::unique_ptr<SqliteStatement>> m_Statements;
    // Record sets' table layouts, by table name.
    std::unordered_map<QString, std::shared_ptr<TableLayout>> m_Layouts;
    // Keyed rows' store statements, by table.
    std::unordered_map<QString, std::shared_ptr<KeyedRowSql>> m_InsertSql;
    std::unordered_map<QString, std::shared_ptr<KeyedRowSql>> m_UpdateSql;
};
