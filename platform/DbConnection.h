#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One SQLite database file opened through Qt SQL, in place of the archive's
// Jet connection. Each object owns a Qt connection of its own, under a name
// nobody else uses, and removes it when closed or destroyed. For the user
// interface thread only.
//
// Values always travel as bound parameters; the SQL text holds only names
// the program itself wrote. Every failure raises ProgramError.
//
// Prepared statements are kept for reuse, keyed by their SQL text, and all
// dropped when a statement that can change the schema runs or the file closes.
// Before a statement with a '*' runs, the schema is brought up to date (see
// FollowSchema).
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
    qint64 LastInsertId() const { return m_LastInsertId; }

    // A name quoted for pasting into SQL text.
    static QString QuoteName(const QString& name);

private:
    friend class TableRecordSet;

    // Prepares (or reuses), binds and runs one statement; the query is ready
    // for reading and belongs to the caller alone.
    QSqlQuery Run(const QString& sql, const QVariantList& params);
    // Hands a query Run returned back for reuse once the caller has read it.
    // A query not handed back is simply dropped.
    void Recycle(const QString& sql, QSqlQuery&& query);
    QSqlQuery Prepared(const QString& sql, qsizetype paramCount);
    // Reads the schema again if another connection changed it, and then
    // drops the kept statements.
    void FollowSchema();
    void RunPlain(const QString& sql);
    void CheckOpen() const;
    [[noreturn]] void RaiseDriverError(const QString& text) const;
    static QVariant Bindable(const QVariant& value);

    const QString m_ConnectionName;
    QString m_Path;
    bool m_Open = false;
    int m_Level = 0;
    qint64 m_LastInsertId = 0;
    // Prepared statements not in use, by SQL text.
    QHash<QString, QSqlQuery> m_Statements;
    // The schema version the kept statements were prepared with; -1 unknown.
    qint64 m_SchemaVersion = -1;
};
