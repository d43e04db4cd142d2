#include "tests/model/ReportRows.h"

#include "common/ICopyClass.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"

void OpenReport(MemoryRecordSet& rs) {
    ReportTable::Declare(rs);
    rs.Open();
}

Rows ReportOf(MemoryRecordSet& rs) {
    Rows rows;
    if (rs.RecordCount() == 0)
        return rows;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList row{rs.Field("Column1").toString()};
        if (rs.Field("nColumn").toInt() == 2)
            row << rs.Field("Column2").toString();
        rows << row;
    }
    return rows;
}

Rows Report(ICopyClass& object) {
    MemoryRecordSet rs;
    OpenReport(rs);
    object.SetReport(rs);
    return ReportOf(rs);
}

QStringList Labels(const Rows& rows) {
    QStringList labels;
    for (const QStringList& row : rows)
        labels << row[0];
    return labels;
}

namespace ReportText {
const QStringList Heads{QStringLiteral("#SBAC#PARAMETER NAME"), QStringLiteral("#SBAC#PARAMETER VALUE")};
const QString Output = QStringLiteral("(Output connected to the alarm)");
const QString SetPointA = QStringLiteral("(Alarm set-point A)\n\r(A>=B UP alarm; A<B DOWN alarm)");
const QString SetPointB = QStringLiteral("(Alarm set-point B)\n\r(A>=B UP alarm; A<B DOWN alarm)");
const QString OnDelay = QStringLiteral("(On-time delay)");

QString AlarmSetup(const QString& slot, const QString& detail) {
    return QStringLiteral("#SB#Alarm set-up %1 %2").arg(slot, detail);
}
} // namespace ReportText
