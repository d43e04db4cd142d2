#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ICopyClass;
class MemoryRecordSet;

// The rows of a printed report as the tests compare them: each row's texts,
// one or two as its nColumn says.
using Rows = QList<QStringList>;

// Declares the report table's fields and opens it.
void OpenReport(MemoryRecordSet& rs);
Rows ReportOf(MemoryRecordSet& rs);
// The rows an object's SetReport appends to a fresh report table.
Rows Report(ICopyClass& object);
// The first text of each row.
QStringList Labels(const Rows& rows);

// Texts the reports of the modules share.
namespace ReportText {
extern const QStringList Heads;
extern const QString Output;
extern const QString SetPointA;
extern const QString SetPointB;
extern const QString OnDelay;
// The label of one detail of an alarm slot's set-up.
QString AlarmSetup(const QString& slot, const QString& detail);
} // namespace ReportText
