#pragma once

#include "common/CLoadSaveADORS.h"

#include <QStringList>

// Reads the columns of one archive row in order, tracing "LoadVariable
// <column>" before each. A column that cannot be read (Null number, a text
// that does not convert, a value out of range, a missing column) leaves its
// member at the value it had and the reading goes on with the next column;
// the caller traces and reports the failed columns once the row is read.
class CRowReader {
public:
    explicit CRowReader(const CLoadSaveADORS& row) : m_Row(row) {}

    template <typename T> void Column(const QString& name, T& value) {
        Trace(name);
        try {
            m_Row.LoadVariable(name, value);
        } catch (const std::exception& error) {
            Failed(name, error);
        }
    }

    bool HasFailures() const { return !m_Failures.isEmpty(); }
    // One "column: reason" per failed column.
    const QStringList& Failures() const { return m_Failures; }

private:
    static void Trace(const QString& name);
    void Failed(const QString& name, const std::exception& error);

    const CLoadSaveADORS& m_Row;
    QStringList m_Failures;
};
