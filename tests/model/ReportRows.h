#pragma once

#include <QList>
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
