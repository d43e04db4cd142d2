/*
 * Gives a record set the columns of a report row: one number and two texts.
 */
#include "model/ReportTable.h"

#include "platform/MemoryRecordSet.h"

void ReportTable::Declare(MemoryRecordSet& rs) {
    rs.AppendField(QStringLiteral("nColumn"), QMetaType::Short);
    rs.AppendField(QStringLiteral("Column1"), QMetaType::QString, TextSize);
    rs.AppendField(QStringLiteral("Column2"), QMetaType::QString, TextSize);
}
