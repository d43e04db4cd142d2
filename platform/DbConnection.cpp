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
    const QSqlQuery query = Run(sql, params);
    return query.numRowsAffected();
}

QString DbConnection::QuoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QSqlQuery DbConnection::Run(const QString& sql, const QVariantList& params) {
    CheckOpen();
    QSqlQuery query(QSqlDatabase::database(m_ConnectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        RaiseDriverError(ErrorText(query.lastError()));
    for (const QVariant& value : params)
        query.addBindValue(Bindable(value));
    if (!query.exec())
        RaiseDriverError(ErrorText(query.lastError()));
    const QVariant id = query.lastInsertId();
    if (id.isValid())
        m_LastInsertId = id.toLongLong();
    return query;
}

void DbConnection::RunPlain(const QString& sql) {
    Run(sql, {});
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
