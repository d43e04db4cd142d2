#include "platform/DbConnection.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/VariantTypes.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <atomic>
#include <limits>

namespace {
const QString Source = QStringLiteral("DbConnection");

QString NextConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("ixa-db-%1").arg(++counter);
}

QString ErrorText(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

// Statements that can change the schema are not kept, and running one drops
// the kept ones.
bool ChangesSchema(const QString& sql) {
    static const QStringList keywords = {
        QStringLiteral("CREATE"),  QStringLiteral("DROP"),   QStringLiteral("ALTER"),
        QStringLiteral("ATTACH"),  QStringLiteral("DETACH"), QStringLiteral("VACUUM"),
        QStringLiteral("REINDEX"),
    };
    const QStringView text = QStringView(sql).trimmed();
    for (const QString& keyword : keywords) {
        if (text.startsWith(keyword, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Reading the catalogue makes SQLite compare the schema it knows with the
// file's and read it again when another connection changed it.
const QString ReadSchema = QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1");
const QString SchemaVersion = QStringLiteral("PRAGMA schema_version");

// Enough for every statement of a group's tables; a full cache starts afresh.
constexpr qsizetype MaxStatements = 256;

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
        throw ProgramError(ErrorNumber::DbFileNotFound, Source,
                           QStringLiteral("Could not find file '%1'.").arg(path));

    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_ConnectionName);
        // mode=rw: even if the file vanishes after the check above, SQLite
        // must not create an empty database in its place.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
        if (!db.open())
            failure = ErrorText(db.lastError());
    }
    if (failure.isEmpty()) {
        m_Open = true;
        m_Path = path;
        try {
            // Foreign keys are a setting of each connection; reading the
            // schema also proves the file is a database at all.
            RunPlain(QStringLiteral("PRAGMA foreign_keys = ON"));
            QSqlQuery check = Run(QStringLiteral("PRAGMA foreign_keys"), {});
            if (!check.next() || check.value(0).toInt() != 1)
                failure = QStringLiteral("foreign keys cannot be turned on");
            Run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
        } catch (const ProgramError& error) {
            failure = error.description();
        }
    }
    if (!failure.isEmpty()) {
        Close();
        throw ProgramError(ErrorNumber::DriverError, Source,
                           QStringLiteral("Cannot open '%1': %2").arg(path, failure));
    }
}

void DbConnection::Close() {
    if (!QSqlDatabase::contains(m_ConnectionName))
        return;
    if (m_Open && m_Level > 0) {
        try {
            RunPlain(QStringLiteral("ROLLBACK"));
        } catch (const ProgramError&) {
            // Closing the file rolls back as well.
        }
    }
    m_Statements.clear();
    m_SchemaVersion = -1;
    {
        QSqlDatabase db = QSqlDatabase::database(m_ConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_ConnectionName);
    m_Open = false;
    m_Path.clear();
    m_Level = 0;
    m_LastInsertId = 0;
}

int DbConnection::BeginTrans() {
    CheckOpen();
    const int level = m_Level + 1;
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
    QSqlQuery query = Run(sql, params);
    const int changed = query.numRowsAffected();
    Recycle(sql, std::move(query));
    return changed;
}

QString DbConnection::QuoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QSqlQuery DbConnection::Run(const QString& sql, const QVariantList& params) {
    CheckOpen();
    if (ChangesSchema(sql))
        m_Statements.clear();
    // A '*' is expanded when the statement is prepared, from the schema this
    // connection last read. Should another connection have changed the table
    // since, SQLite prepares it again on the first step with other columns,
    // which the driver does not survive: bring the schema up to date first.
    if (sql.contains(u'*'))
        FollowSchema();
    QSqlQuery query = Prepared(sql, params.size());
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(int(i), Bindable(params.at(i)));
    if (!query.exec())
        RaiseDriverError(ErrorText(query.lastError()));
    const QVariant id = query.lastInsertId();
    if (id.isValid())
        m_LastInsertId = id.toLongLong();
    return query;
}

QSqlQuery DbConnection::Prepared(const QString& sql, qsizetype paramCount) {
    const auto kept = m_Statements.find(sql);
    if (kept != m_Statements.end()) {
        QSqlQuery query = std::move(kept.value());
        m_Statements.erase(kept);
        // A kept statement still holds its last values: reuse it only when
        // every one of them is bound anew; a fresh one lets the driver check the count.
        if (query.boundValues().size() == paramCount)
            return query;
    }
    QSqlQuery query(QSqlDatabase::database(m_ConnectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        RaiseDriverError(ErrorText(query.lastError()));
    return query;
}

void DbConnection::Recycle(const QString& sql, QSqlQuery&& query) {
    if (!m_Open || ChangesSchema(sql) || m_Statements.contains(sql))
        return;
    // Resets the statement: it no longer holds the rows it read nor a lock.
    query.finish();
    if (m_Statements.size() >= MaxStatements)
        m_Statements.clear();
    m_Statements.insert(sql, std::move(query));
}

void DbConnection::FollowSchema() {
    RunPlain(ReadSchema);
    QSqlQuery query = Run(SchemaVersion, {});
    const qint64 version = query.next() ? query.value(0).toLongLong() : -1;
    Recycle(SchemaVersion, std::move(query));
    if (version != m_SchemaVersion) {
        // Kept statements would be prepared again with other columns: drop them.
        m_Statements.clear();
        m_SchemaVersion = version;
    }
}

void DbConnection::RunPlain(const QString& sql) {
    Recycle(sql, Run(sql, {}));
}

void DbConnection::CheckOpen() const {
    if (!m_Open)
        throw ProgramError(ErrorNumber::ObjectClosed, Source,
                           QStringLiteral("Operation is not allowed when the object is closed."));
}

void DbConnection::RaiseDriverError(const QString& text) const {
    throw ProgramError(ErrorNumber::DriverError, Source, text);
}

// The driver binds only some types natively and turns the rest into text:
// hand it every integer as 64 bits and every real as a double, so that they
// are stored as numbers whatever the column's declared type.
QVariant DbConnection::Bindable(const QVariant& value) {
    if (value.isNull())
        return QVariant();
    const int typeId = value.typeId();
    if (VariantTypes::IsInteger(typeId) || typeId == QMetaType::Bool)
        return value.toLongLong();
    if (VariantTypes::IsWideUnsigned(typeId) &&
        value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
        return value.toLongLong();
    if (typeId == QMetaType::Float)
        return value.toDouble();
    return value;
}
