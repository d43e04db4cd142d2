/*
 * Moves one group's row between a parameter object and its archive table, leaving the choice of
 * columns to the subclass. Saving checks the argument, lets WriteRow fill a KeyedRow through the
 * shared accessor, and then sends the row as an insert or an update. Loading finds the row first,
 * lets ReadRow take the columns, and raises the collected failures at the end. The accessor
 * m_LoadSave is shared by both directions and is attached to a row only while WriteRow or ReadRow
 * runs.
 */
#include "model/CParameterObject.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"
#include "platform/KeyedRow.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/RecordSet.h"

namespace {
const QString GroupColumn = QStringLiteral("IDGruppo");

DbConnection& Archive() {
    if (g_Connection == nullptr || !g_Connection->IsOpen())
        throw ProgramError(ErrorNumber::ObjectClosed, ProgramInfo::programFileName(),
                           QStringLiteral("The plant archive is not open."));
    return *g_Connection;
}

// Accepts just the 16- and 32-bit integer types; a 64-bit or unsigned value is refused even when
// its number would fit.
bool IsGroupId(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
        return true;
    default:
        return false;
    }
}

// Keeps the row accessor on the group's row only while the row is worked on.
class RowScope {
public:
    RowScope(CLoadSaveADORS& accessor, KeyedRow& row) : m_Accessor(accessor) { m_Accessor.setRow(&row); }
    // Runs on an exception too, so the accessor is never left pointing at a KeyedRow that has gone
    // out of scope.
    ~RowScope() { m_Accessor.setRow(nullptr); }
    RowScope(const RowScope&) = delete;
    RowScope& operator=(const RowScope&) = delete;

private:
    CLoadSaveADORS& m_Accessor;
};

// Normal-level tracing is on once a reading returns, whatever the state
// before and however the reading ends (row read, defaults, error).
class TraceOnReturn {
public:
    TraceOnReturn() = default;
    TraceOnReturn(const TraceOnReturn&) = delete;
    TraceOnReturn& operator=(const TraceOnReturn&) = delete;
    ~TraceOnReturn() { g_Trace->BugTraceEnable(); }
};
} // namespace

// Strips the text part by part: " idgruppo = -12 " becomes "= -12", then "-12", and gives -12.
std::optional<qint32> CParameterObject::ParseCriterion(const QString& criterion) {
    // "IDGruppo = <id>", spaces allowed around each part, any case.
    QStringView text = QStringView(criterion).trimmed();
    if (!text.startsWith(GroupColumn, Qt::CaseInsensitive))
        return std::nullopt;
    text = text.mid(GroupColumn.size()).trimmed();
    if (!text.startsWith(u'='))
        return std::nullopt;
    text = text.mid(1).trimmed();
    // A leading minus is not counted as a digit, so "-" alone has none and is refused. Ten digits
    // are the most a 32-bit number can have.
    const qsizetype digits = text.startsWith(u'-') ? text.size() - 1 : text.size();
    if (digits < 1 || digits > 10)
        return std::nullopt;
    // Checks each character itself, so that a plus sign or a space inside the number is refused
    // whatever the conversion would accept.
    for (qsizetype i = text.size() - digits; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint32 id = text.toInt(&ok);
    // Ten digits can still overflow: 2147483648 passes the checks above but fails in toInt and
    // gives no id.
    return ok ? std::optional<qint32>(id) : std::nullopt;
}

void CParameterObject::SaveDataInADORS(const QVariant& v) {
    const QString wrongArgument = QStringLiteral("Parametro di SaveDataInADORS(...) nella classe ") +
                                  ClassName() + QStringLiteral(" non previsto");
    // Also selects the statement below: set means update the existing row, empty means insert a
    // new one.
    std::optional<qint32> criterionId;
    if (v.typeId() == QMetaType::QString) {
        criterionId = ParseCriterion(v.toString());
        if (!criterionId) {
            g_Trace->BugAssert(false, wrongArgument);
            return;
        }
    } else if (!IsGroupId(v)) {
        g_Trace->BugAssert(false, wrongArgument);
        return;
    }

    // Fetched after the argument check, so a wrong argument is reported even when no archive is
    // open.
    DbConnection& archive = Archive();
    g_Trace->BugMessage(QStringLiteral("Apertura tabella:") + TableName());
    const qint32 id = criterionId ? *criterionId : v.toInt();
    KeyedRow row(archive, TableName(), GroupColumn);
    const auto missing = [&] {
        const QString text = QStringLiteral("Record non trovato con il criterio:") + v.toString() +
                             QStringLiteral(" nella tabella ") + ClassName();
        g_Trace->BugMessage(text);
        throw ProgramError(ErrorNumber::NoCurrentRecord, ClassName(), text);
    };
    // The update itself finds out that the row is missing; with the trace on,
    // look first, so that no column is traced for a row that is not there.
    if (criterionId && g_Trace->BugTracing() && !row.Find(id))
        missing();
    {
        // The inner block detaches the accessor before the statement is sent; WriteRow has filled
        // the row by then.
        RowScope scope(m_LoadSave, row);
        CRowWriter writer(m_LoadSave);
        WriteRow(writer);
    }
    // The whole row is one statement: a failure leaves no half-written row.
    if (!criterionId)
        row.Insert(id);
    else if (!row.Update(id))
        missing();
}

void CParameterObject::LoadDataFromADORS(const QVariant& v) {
    // A bare integer id, which SaveDataInADORS takes as an insert, is refused here: loading needs
    // the criterion text.
    const std::optional<qint32> id =
        v.typeId() == QMetaType::QString ? ParseCriterion(v.toString()) : std::nullopt;
    if (!id) {
        g_Trace->BugAssert(false, QStringLiteral("Parametro di ") + LoadRoutineName() +
                                      QStringLiteral("(...) nella classe ") + ClassName() +
                                      QStringLiteral(" non previsto"));
        return;
    }

    // Created before the archive is fetched, so tracing is also on after a closed archive raises
    // its error. A wrong argument returns earlier and leaves the trace state alone.
    const TraceOnReturn traceOn;
    DbConnection& archive = Archive();
    g_Trace->BugMessage(QStringLiteral("Apertura tabella:") + TableName());
    KeyedRow row(archive, TableName(), GroupColumn);
    if (!row.Read(*id)) {
        const QString text = QStringLiteral("Record non trovato con il criterio:") + v.toString() +
                             QStringLiteral(" nella tabella ") + ClassName();
        // Switched on before the message, so that the missing row is traced even if tracing was
        // off on entry.
        g_Trace->BugTraceEnable();
        g_Trace->BugMessage(text);
        if (DefaultsWhenRowMissing()) {
            LoadDefaults();
            return;
        }
        throw ProgramError(ErrorNumber::NoCurrentRecord, ClassName(), text);
    }

    // Declared outside the inner block because its failures are needed after the accessor has been
    // detached.
    CRowReader reader(m_LoadSave);
    {
        // The columns are read untraced; if ReadRow throws, traceOn switches tracing back on.
        g_Trace->BugTraceDisable();
        RowScope scope(m_LoadSave, row);
        ReadRow(reader);
    }
    g_Trace->BugTraceEnable();
    // Checked after the whole row, so the columns that could be read are already in the object
    // when the error is raised.
    if (reader.HasFailures()) {
        for (const QString& failure : reader.Failures())
            g_Trace->BugMessage(QStringLiteral("Errore LoadVariable nella tabella ") + TableName() +
                                QStringLiteral(", ") + failure);
        throw ProgramError(ErrorNumber::TypeMismatch, ClassName(),
                           QStringLiteral("The row %1 of table %2 holds values that cannot be read: %3")
                               .arg(v.toString(), TableName(), reader.Failures().join(QStringLiteral("; "))));
    }
}

void CParameterObject::AddReportRow(RecordSet& rs, const QString& column1) {
    rs.AddNew();
    rs.SetField(QStringLiteral("nColumn"), 1);
    rs.SetField(QStringLiteral("Column1"), column1);
    rs.Update();
}

void CParameterObject::AddReportRow(RecordSet& rs, const QString& column1, const QString& column2) {
    rs.AddNew();
    rs.SetField(QStringLiteral("nColumn"), 2);
    rs.SetField(QStringLiteral("Column1"), column1);
    rs.SetField(QStringLiteral("Column2"), column2);
    rs.Update();
}
