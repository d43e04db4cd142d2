/*
 * Runs one prepared SQLite statement and turns its rows into QVariants. The constructor compiles
 * the text; Execute resets, binds the values and takes the first step; Next then hands out that
 * row and steps to the later ones, while Value and Values read the row the statement stands on.
 * SQLite failures become a ProgramError that names the database file where there is one. The
 * connection is borrowed: it is not closed here and must stay open as long as the statement lives.
 */
#include "platform/SqliteStatement.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/StringTable.h"
#include "platform/VariantTypes.h"

#include <QDateTime>
#include <QFile>
#include <QTime>
#include <limits>
#include <sqlite3.h>

namespace {
const QString Source = QStringLiteral("DbConnection");
constexpr int UnknownError = 1889;

// "file: reason", as a failed file is told everywhere: a statement of any
// of the program's databases can fail, and the reason alone does not say which.
QString WithFile(sqlite3* db, const QString& reason) {
    // An in-memory or temporary database has no file name, and then the reason stands alone.
    const char* file = sqlite3_db_filename(db, "main");
    if (file == nullptr || *file == '\0')
        return reason;
    return QFile::decodeName(file) + QStringLiteral(": ") + reason;
}

QString ErrorText(sqlite3* db) {
    const QString text = QString::fromUtf8(sqlite3_errmsg(db)).trimmed();
    return WithFile(db, text.isEmpty() ? StringTable::format(UnknownError) : text);
}

// Values that stand for Null: an empty variant and the null forms of texts,
// byte arrays and dates.
bool IsNullValue(const QVariant& value) {
    // In Qt 6 this is true for an empty variant but not for one holding a null QString or an
    // invalid date, so those types are looked into below. An empty text that is not null stays a
    // text.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(value.constData())->isValid();
    case QMetaType::QDate:
        return !static_cast<const QDate*>(value.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(value.constData())->isValid();
    default:
        return false;
    }
}

int BindText(sqlite3_stmt* statement, int index, const QString& text) {
    // The length is given in bytes, two for each UTF-16 unit: "abc" passes 6. SQLITE_TRANSIENT
    // makes SQLite copy the text, which is needed because callers pass temporaries that end with
    // the call.
    return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                               SQLITE_TRANSIENT);
}
} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : m_Db(db) {
    const QByteArray text = sql.toUtf8();
    // Only the first statement of the text is compiled; the null last argument means that the
    // place where it ended is not asked for.
    const int rc = sqlite3_prepare_v2(m_Db, text.constData(), int(text.size()), &m_Statement, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read before any other call on the connection can replace it. The
        // destructor does not run when a constructor throws, so the statement is finalized here.
        const QString error = ErrorText(m_Db);
        sqlite3_finalize(m_Statement);
        m_Statement = nullptr;
        throw ProgramError(ErrorNumber::DriverError, Source, error);
    }
    // SQLite compiles a blank text or a mere comment without error but gives no statement.
    if (m_Statement == nullptr)
        throw ProgramError(ErrorNumber::DriverError, Source,
                           QStringLiteral("The statement is empty: %1").arg(sql));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_Statement);
}

void SqliteStatement::Execute(const QVariantList& params) {
    // Needed before binding: SQLite refuses new values for a statement that has been stepped and
    // not reset.
    Reset();
    const int expected = sqlite3_bind_parameter_count(m_Statement);
    if (params.size() != expected)
        throw ProgramError(ErrorNumber::DriverError, Source,
                           QStringLiteral("Parameter count mismatch: the statement takes %1 values, "
                                          "%2 were given.")
                               .arg(expected)
                               .arg(params.size()));
    // SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < expected; ++i)
        Bind(i + 1, params.at(i));
    // The first step is taken here so that an INSERT or UPDATE does its work without a call to
    // Next, and its errors are raised by Execute. If the step raises, both flags keep the false
    // that Reset gave them, and Next reports no row.
    m_HasRow = Step();
    m_FirstPending = true;
}

bool SqliteStatement::Next() {
    // With two rows, Execute has already stepped to the first: the first Next returns true without
    // stepping, the second steps to row two, the third steps and gets false.
    if (m_FirstPending) {
        m_FirstPending = false;
        return m_HasRow;
    }
    // Not stepped again after the end, because sqlite3_step would start the statement over and run
    // it a second time.
    if (m_HasRow)
        m_HasRow = Step();
    return m_HasRow;
}

void SqliteStatement::Drain() {
    // A statement that returns rows is complete only when a step reports no more, so the rows left
    // are stepped through and discarded.
    while (Next()) {
    }
}

void SqliteStatement::Reset() {
    // The error of a failed run was reported already; reset only repeats it.
    // The values bound stay until Execute binds every one of them anew.
    sqlite3_reset(m_Statement);
    // Next gives false from here until the next Execute.
    m_FirstPending = false;
    m_HasRow = false;
}

int SqliteStatement::Changes() const {
    // SQLite keeps this count for the connection, not the statement: read it before another
    // INSERT, UPDATE or DELETE runs on the same connection.
    return sqlite3_changes(m_Db);
}

int SqliteStatement::ColumnCount() const {
    return sqlite3_column_count(m_Statement);
}

const QStringList& SqliteStatement::ColumnNames() {
    // SQLite recompiles a statement by itself when the schema has changed, and a SELECT * may then
    // have other columns. This counter of recompilations shows when the cached names are out of
    // date; the 0 leaves it running, as the comparison needs.
    const int prepared = sqlite3_stmt_status(m_Statement, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (prepared != m_NamesPrepared) {
        m_ColumnNames.clear();
        const int count = ColumnCount();
        for (int i = 0; i < count; ++i)
            m_ColumnNames.append(QString::fromUtf8(sqlite3_column_name(m_Statement, i)));
        m_NamesPrepared = prepared;
    }
    return m_ColumnNames;
}

QVariant SqliteStatement::Value(int column) const {
    // The type is that of the value in this row, not the declared type of the column, so one
    // column can give different types from row to row.
    switch (sqlite3_column_type(m_Statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_Statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_Statement, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length, so that the length counts the bytes of the UTF-8
        // form. The pointer holds only until the statement moves on; the QString takes a copy.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_Statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_Statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_Statement, column)));
    }
    default:
        return QVariant();
    }
}

QVariantList SqliteStatement::Values(int first) const {
    const int count = ColumnCount();
    QVariantList values;
    // A first beyond the last column gives an empty list: with 3 columns, first 5 would reserve -2
    // without the max, and the loop does not run. First 1 gives columns 1 and 2.
    values.reserve(std::max(count - first, 0));
    for (int i = first; i < count; ++i)
        values.append(Value(i));
    return values;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(m_Statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    RaiseError(rc);
}

void SqliteStatement::RaiseError(int rc) const {
    QString text = ErrorText(m_Db);
    // The connection's message describes its latest recorded error. When that has another code
    // than rc, the message belongs to some other call, and the general text for rc is used
    // instead.
    if (sqlite3_errcode(m_Db) != rc)
        text = WithFile(m_Db, QString::fromUtf8(sqlite3_errstr(rc)));
    // The statement stays usable: the next Execute resets it.
    throw ProgramError(ErrorNumber::DriverError, Source, text);
}

// Integers of every width and Booleans are stored as 64-bit integers and
// every real as a double, whatever the column's declared type; dates and
// anything else as text.
void SqliteStatement::Bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // The order of the tests counts: nulls of the four common number types fail the first tests
    // and are caught by IsNullValue, which must come before the conversions, where a null would
    // turn into 0 or an empty text.
    const int typeId = value.typeId();
    // The kinds a row mostly holds, read in place.
    if (typeId == QMetaType::Int && !value.isNull()) {
        rc = sqlite3_bind_int64(m_Statement, index, *static_cast<const int*>(value.constData()));
    } else if (typeId == QMetaType::Short && !value.isNull()) {
        rc = sqlite3_bind_int64(m_Statement, index, *static_cast<const short*>(value.constData()));
    } else if (typeId == QMetaType::LongLong && !value.isNull()) {
        rc = sqlite3_bind_int64(m_Statement, index, *static_cast<const qlonglong*>(value.constData()));
    } else if (typeId == QMetaType::Double && !value.isNull()) {
        rc = sqlite3_bind_double(m_Statement, index, *static_cast<const double*>(value.constData()));
    } else if (IsNullValue(value)) {
        rc = sqlite3_bind_null(m_Statement, index);
    } else if (VariantTypes::IsInteger(typeId) || typeId == QMetaType::Bool) {
        rc = sqlite3_bind_int64(m_Statement, index, value.toLongLong());
    } else if (VariantTypes::IsWideUnsigned(typeId) &&
               value.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) {
        // Reached only up to 9223372036854775807, the largest signed 64-bit value; a larger one
        // would turn negative in this conversion.
        rc = sqlite3_bind_int64(m_Statement, index, value.toLongLong());
    } else if (VariantTypes::IsReal(typeId)) {
        rc = sqlite3_bind_double(m_Statement, index, value.toDouble());
    } else if (typeId == QMetaType::QString) {
        rc = BindText(m_Statement, index, *static_cast<const QString*>(value.constData()));
    } else if (typeId == QMetaType::QByteArray) {
        const auto* bytes = static_cast<const QByteArray*>(value.constData());
        // An empty array that is not null has a valid data pointer and so is stored as an empty
        // blob; a null pointer would have stored Null.
        rc = sqlite3_bind_blob(m_Statement, index, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    } else if (typeId == QMetaType::QDateTime) {
        rc = BindText(m_Statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    } else if (typeId == QMetaType::QTime) {
        // The format is spelled out to keep the milliseconds, which the default text of a QTime
        // leaves out. Five past seven becomes "07:05:00.000", so texts sort in the order of the
        // times.
        rc = BindText(m_Statement, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    } else {
        // A QDate comes here too, and QVariant writes it in ISO form, year first.
        rc = BindText(m_Statement, index, value.toString());
    }
    if (rc != SQLITE_OK)
        RaiseError(rc);
}
