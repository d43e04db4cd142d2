/*
 * Holds one SQLite connection that Qt opens and closes, while the statements run directly on the
 * SQLite handle beneath it. Run takes a prepared statement from the cache or prepares a new one,
 * and Recycle resets it and puts it back for the next use of the same SQL. Transactions nest: the
 * outermost level is a real transaction, the inner ones are savepoints, and m_Level counts them.
 * Close drops the cached statements before the handle goes and leaves the object ready for another
 * Open.
 */
#include "platform/DbConnection.h"

#include "platform/ErrorNumber.h"
#include "platform/KeyedRowSql.h"
#include "platform/ProgramError.h"
#include "platform/SqliteStatement.h"
#include "platform/StringTable.h"
#include "platform/TableLayout.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <atomic>
#include <sqlite3.h>

namespace {
const QString Source = QStringLiteral("DbConnection");
constexpr int FileNotFound = 1887;
constexpr int NotOpened = 1888;
constexpr int UnknownError = 1889;

// Qt finds connections by name across the whole program, so two objects with one name would share
// or replace each other's connection. The atomic counter keeps names distinct across threads too.
QString NextConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("ixa-db-%1").arg(++counter);
}

QString ErrorText(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return text.isEmpty() ? StringTable::format(UnknownError) : text;
}

// SQLite's own handle of an open Qt connection; null for another driver.
sqlite3* SqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // The cast below is valid only for a variant that really holds a sqlite3*, hence the
    // comparison of the type name first.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Enough for every statement of a group's tables; a full cache starts afresh.
constexpr std::size_t MaxStatements = 256;

QString SavepointName(int level) {
    return QStringLiteral("ixa_level_%1").arg(level);
}
} // namespace

DbConnection::DbConnection() : m_ConnectionName(NextConnectionName()) {}

DbConnection::~DbConnection() {
    Close();
}

void DbConnection::Open(const QString& path) {
    if (m_Open)
        throw ProgramError(ErrorNumber::ObjectOpen, Source,
                           QStringLiteral("Operation is not allowed when the object is open."));
    const QFileInfo info(path);
    if (!info.isFile())
        throw ProgramError(ErrorNumber::DbFileNotFound, Source, StringTable::format(FileNotFound, {path}));

    // Errors are collected here and thrown at the end, once the block below has let go of its
    // QSqlDatabase: Close can remove the connection properly only when no copy is left.
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_ConnectionName);
        // mode=rw: even if the file vanishes after the check above, SQLite
        // must not create an empty database in its place.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        // The encoding keeps special characters of the path out of the URI syntax: a file "a#b.db"
        // becomes "a%23b.db" instead of ending at the "#".
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
        if (!db.open())
            failure = ErrorText(db.lastError());
        else if ((m_Handle = SqliteHandle(db)) == nullptr)
            failure = QStringLiteral("the SQLite driver gives no handle");
    }
    if (failure.isEmpty()) {
        // Set before the checks because Run refuses a closed connection; when a check fails, Close
        // sets it back.
        m_Open = true;
        m_Path = path;
        try {
            // Foreign keys are a setting of each connection; reading the
            // schema also proves the file is a database at all.
            RunPlain(QStringLiteral("PRAGMA foreign_keys = ON"));
            // SQLite raises no error when it was built without foreign key support, so the setting
            // is read back: no row, or a value other than 1, is a failure.
            const auto check = Run(QStringLiteral("PRAGMA foreign_keys"), {});
            if (!check->Next() || check->Value(0).toInt() != 1)
                failure = QStringLiteral("foreign keys cannot be turned on");
            RunPlain(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (const ProgramError& error) {
            failure = error.description();
        }
    }
    if (!failure.isEmpty()) {
        Close();
        throw ProgramError(ErrorNumber::DriverError, Source, StringTable::format(NotOpened, {path, failure}));
    }
}

void DbConnection::Close() {
    // A connection that was never opened or is already closed ends here, so the destructor can
    // call Close after an explicit one.
    if (!QSqlDatabase::contains(m_ConnectionName))
        return;
    if (m_Open && m_Level > 0) {
        try {
            // One plain ROLLBACK ends the outer transaction together with all savepoints inside
            // it, whatever the level.
            RunPlain(QStringLiteral("ROLLBACK"));
        } catch (const ProgramError&) {
            // Closing the file rolls back as well.
        }
    }
    // SQLite closes no handle with statements still prepared on it.
    m_Statements.clear();
    m_Layouts.clear();
    m_InsertSql.clear();
    m_UpdateSql.clear();
    m_Handle = nullptr;
    {
        // The false keeps Qt from opening the database again, and the braces end this copy before
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_ConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_ConnectionName);
    m_Open = false;
    m_Path.clear();
    m_Level = 0;
}
int DbConnection::BeginTrans() {
    CheckOpen();
    const int level = m_Level + 1;
    // The first call sends BEGIN and returns 1, a second one inside it sends SAVEPOINT ixa_level_2
    // and returns 2. The level is stored only once the SQL has succeeded.
    RunPlain(level == 1 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + SavepointName(level));
    m_Level = level;
    return level;
}

void DbConnection::CommitTrans() {
    CheckOpen();
    if (m_Level == 0)
        throw ProgramError(ErrorNumber::NoTransaction, Source,
                           QStringLiteral("You tried to commit or roll back a transaction without first "
                                          "beginning a transaction."));
    // Releasing a savepoint only merges its changes into the enclosing level; they become
    // permanent with the COMMIT of level 1. If the SQL throws, the level stays counted and can
    // still be rolled back.
    RunPlain(m_Level == 1 ? QStringLiteral("COMMIT")
                          : QStringLiteral("RELEASE SAVEPOINT ") + SavepointName(m_Level));
    --m_Level;
}

void DbConnection::RollbackTrans() {
    CheckOpen();
    if (m_Level == 0)
        throw ProgramError(ErrorNumber::NoTransaction, Source,
                           QStringLiteral("You tried to commit or roll back a transaction without first "
                                          "beginning a transaction."));
    // Unlike in CommitTrans, the count falls before the SQL runs, so the level counts as ended
    // even if the rollback throws.
    const int level = m_Level--;
    if (level == 1) {
        RunPlain(QStringLiteral("ROLLBACK"));
        return;
    }
    // ROLLBACK TO keeps the savepoint open: release it to end the level.
    RunPlain(QStringLiteral("ROLLBACK TO SAVEPOINT ") + SavepointName(level));
    RunPlain(QStringLiteral("RELEASE SAVEPOINT ") + SavepointName(level));
}

int DbConnection::Execute(const QString& sql, const QVariantList& params) {
    auto statement = Run(sql, params);
    statement->Drain();
    // SQLite counts the rows of the latest INSERT, UPDATE or DELETE; a statement of another kind
    // leaves the earlier number standing.
    const int changed = sqlite3_changes(m_Handle);
    Recycle(sql, std::move(statement));
    return changed;
}

qint64 DbConnection::LastInsertId() const {
    return m_Handle != nullptr ? sqlite3_last_insert_rowid(m_Handle) : 0;
}

QString DbConnection::QuoteName(const QString& name) {
    QString quoted = name;
    // A quote inside a name is doubled, as SQL requires: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

std::unique_ptr<SqliteStatement> DbConnection::Run(const QString& sql, const QVariantList& params) {
    CheckOpen();
    std::unique_ptr<SqliteStatement> statement;
    const auto kept = m_Statements.find(sql);
    if (kept != m_Statements.end()) {
        // The statement leaves the cache while in use, so running the same SQL again meanwhile
        // prepares a second one and does not disturb the rows of the first.
        statement = std::move(kept->second);
        m_Statements.erase(kept);
    } else {
        statement = std::make_unique<SqliteStatement>(m_Handle, sql);
    }
    statement->Execute(params);
    return statement;
}

void DbConnection::Recycle(const QString& sql, std::unique_ptr<SqliteStatement> statement) {
    if (!m_Open)
        return;
    // Resets the statement: it no longer holds the rows it read nor a lock.
    statement->Reset();
    // Statements in use are not in the map, so emptying it does not touch them.
    if (m_Statements.size() >= MaxStatements)
        m_Statements.clear();
    // If the same SQL has been put back already, the kept statement stays and this one is
    // destroyed on return.
    m_Statements.try_emplace(sql, std::move(statement));
}

void DbConnection::RunPlain(const QString& sql) {
    auto statement = Run(sql, {});
    statement->Drain();
    Recycle(sql, std::move(statement));
}

std::shared_ptr<TableLayout> DbConnection::Layout(const QString& table, const QStringList& columns) {
    std::shared_ptr<TableLayout>& layout = m_Layouts[table];
    // One layout is kept per table and replaced when the columns differ; a caller that still holds
    // the old one keeps it alive through its shared pointer.
    if (!layout || layout->Columns() != columns)
        layout = std::make_shared<TableLayout>(table, columns);
    return layout;
}

std::shared_ptr<KeyedRowSql> DbConnection::RowSql(bool insert, const QString& table, const QString& keyColumn,
                                                  const QStringList& names) {
    // Inserts and updates have separate maps, so alternating between them on one table rebuilds
    // neither text.
    std::shared_ptr<KeyedRowSql>& sql = (insert ? m_InsertSql : m_UpdateSql)[table];
    if (!sql || sql->KeyColumn() != keyColumn || sql->Names() != names)
        sql = std::make_shared<KeyedRowSql>(insert, table, keyColumn, names);
    return sql;
}

// Accepts ASCII letters, digits and underscores, with no digit in front: "Column1" passes, while
// "1Column", "a b" and an empty name do not.
bool DbConnection::IsPlainName(const QString& name) {
    const auto letter = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (name.isEmpty() || !letter(name.front()))
        return false;
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (!letter(name.at(i)) && !digit(name.at(i)))
            return false;
    }
    return true;
}

void DbConnection::CheckOpen() const {
    if (!m_Open)
        throw ProgramError(ErrorNumber::ObjectClosed, Source,
                           QStringLiteral("Operation is not allowed when the object is closed."));
}
