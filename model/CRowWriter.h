#pragma once

#include "common/CLoadSaveADORS.h"

#include <QString>

// Writes the columns of one archive row in order, tracing each one as
// "SaveVariable <column>=<value>". A password column is traced by its name only.
class CRowWriter {
public:
    explicit CRowWriter(CLoadSaveADORS& row) : m_Row(row) {}

    template <typename T> void Column(const QString& name, const T& value) {
        if (Tracing())
            Trace(QStringLiteral("SaveVariable ") + name + u'=' + ValueText(value));
        m_Row.SaveVariable(name, value);
    }
    template <typename T> void PasswordColumn(const QString& name, const T& value) {
        Trace(QStringLiteral("SaveVariable ") + name);
        m_Row.SaveVariable(name, value);
    }

    static QString ValueText(qint16 value) { return QString::number(value); }
    static QString ValueText(qint32 value) { return QString::number(value); }
    static QString ValueText(quint8 value) { return QString::number(value); }
    static QString ValueText(float value);
    static QString ValueText(double value);
    static QString ValueText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
    static QString ValueText(const QString& value) { return value; }
    static QString ValueText(const QDateTime& value) { return CLoadSaveADORS::DateText(value); }

private:
    // False when the trace would not write a line now: the lines are then not made.
    static bool Tracing();
    static void Trace(const QString& line);

    CLoadSaveADORS& m_Row;
};
