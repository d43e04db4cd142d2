#include "model/CParameterObject.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "platform/DbConnection.h"
#include "platform/DbTransaction.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/TableRecordSet.h"

#include <QRegularExpression>

namespace {
const QString GroupColumn = QStringLiteral("IDGruppo");

DbConnection& Archive() {
    if (g_Connection == nullptr || !g_Connection->IsOpen())
        throw ProgramError(ErrorNumber::ObjectClosed, ProgramInfo::programFileName(),
                           QStringLiteral("The plant archive is not open."));
    return *g_Connection;
}

bool IsGroupId(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
        return true;
    default:
        return false;
    }
}

// Keeps the row accessor on a record set only while the row is worked on.
// A row being written is stored once, by the writer, after its last column.
class RecordsetScope {
public:
    RecordsetScope(CLoadSaveADORS& accessor, RecordSet& rs, bool deferStore = false) : m_Accessor(accessor) {
        m_Accessor.setRecordset(&rs);
        m_Accessor.setDeferStore(deferStore);
    }
    ~RecordsetScope() {
        m_Accessor.setRecordset(nullptr);
        m_Accessor.setDeferStore(false);
    }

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

std::optional<qint32> CParameterObject::ParseCriterion(const QString& criterion) {
    static const QRegularExpression form(QStringLiteral("^\\s*IDGruppo\\s*=\\s*(-?\\d{1,10})\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(criterion);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint32 id = match.captured(1).toInt(&ok);
    return ok ? std::optional<qint32>(id) : std::nullopt;
}

void CParameterObject::SaveDataInADORS(const QVariant& v) {
    const QString wrongArgument = QStringLiteral("Parametro di SaveDataInADORS(...) nella classe ") +
                                  ClassName() + QStringLiteral(" non previsto");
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

    DbConnection& archive = Archive();
    g_Trace->BugMessage(QStringLiteral("Apertura tabella:") + TableName());
    const qint32 id = criterionId ? *criterionId : v.toInt();
    TableRecordSet rs(archive);
    rs.OpenTable(TableName(), GroupColumn, id);
    DbTransaction transaction(archive);
    if (criterionId) {
        if (rs.RecordCount() == 0) {
            const QString text = QStringLiteral("Record non trovato con il criterio:") + v.toString() +
                                 QStringLiteral(" nella tabella ") + ClassName();
            g_Trace->BugMessage(text);
            throw ProgramError(ErrorNumber::NoCurrentRecord, ClassName(), text);
        }
    } else {
        rs.AddNew();
        rs.SetField(GroupColumn, id);
    }
    {
        RecordsetScope scope(m_LoadSave, rs, true);
        CRowWriter writer(m_LoadSave);
        WriteRow(writer);
    }
    rs.Update();
    transaction.Commit();
    rs.Close();
}

void CParameterObject::LoadDataFromADORS(const QVariant& v) {
    const std::optional<qint32> id =
        v.typeId() == QMetaType::QString ? ParseCriterion(v.toString()) : std::nullopt;
    if (!id) {
        g_Trace->BugAssert(false, QStringLiteral("Parametro di ") + LoadRoutineName() +
                                      QStringLiteral("(...) nella classe ") + ClassName() +
                                      QStringLiteral(" non previsto"));
        return;
    }

    const TraceOnReturn traceOn;
    DbConnection& archive = Archive();
    g_Trace->BugMessage(QStringLiteral("Apertura tabella:") + TableName());
    TableRecordSet rs(archive);
    rs.OpenTable(TableName(), GroupColumn, *id);
    if (rs.RecordCount() == 0) {
        const QString text = QStringLiteral("Record non trovato con il criterio:") + v.toString() +
                             QStringLiteral(" nella tabella ") + ClassName();
        g_Trace->BugTraceEnable();
        g_Trace->BugMessage(text);
        if (DefaultsWhenRowMissing()) {
            LoadDefaults();
            return;
        }
        throw ProgramError(ErrorNumber::NoCurrentRecord, ClassName(), text);
    }

    CRowReader reader(m_LoadSave);
    {
        g_Trace->BugTraceDisable();
        RecordsetScope scope(m_LoadSave, rs);
        ReadRow(reader);
    }
    rs.Close();
    g_Trace->BugTraceEnable();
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
