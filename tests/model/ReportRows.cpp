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
