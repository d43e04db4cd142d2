#pragma once

#include "tests/support/WorkbookReader.h"

#include <QList>

// The markers of a measures workbook written from Records::Measure: master
// field 2 of every row under the heading, in row order.
inline QList<int> WorkbookMarkers(const QString& workbook) {
    QList<int> markers;
    const auto rows = WorkbookReader(workbook).rows(QStringLiteral("QDX-M_QDX-P"));
    for (int i = 1; i < rows.size(); ++i)
        markers.append(qRound(rows.at(i).at(2).toDouble() * 10));
    return markers;
}

// first, first + 1, ..., last.
inline QList<int> MarkerRange(int first, int last) {
    QList<int> range;
    for (int i = first; i <= last; ++i)
        range.append(i);
    return range;
}
