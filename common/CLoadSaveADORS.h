#pragma once

#include <QDateTime>
#include <QString>

class KeyedRow;
class RecordSet;

// Writes and reads single members in the fields of the current row of an open
// record set of the archive, or of a keyed row (which stores the fields set
// together, when its owner says so). It never opens, moves or closes either.
// Without a record set or a row every call does nothing.
class CLoadSaveADORS {
public:
    RecordSet* Recordset() const { return m_Recordset; }
    void setRecordset(RecordSet* recordset) { m_Recordset = recordset; }
    KeyedRow* Row() const { return m_Row; }
    void setRow(KeyedRow* row) { m_Row = row; }
    // While the store is deferred, SaveVariable only sets the field and the
    // owner of the record set stores the row once all its columns are set
    // (RecordSet::Update): one write per row instead of one per column.
    bool DeferStore() const { return m_DeferStore; }
    void setDeferStore(bool defer) { m_DeferStore = defer; }

    // Sets the field and, unless the store is deferred, updates (stores) the row. An empty
    // text is stored as an empty text: a cleared name must not keep its old value.
    // A byte member is skipped by the archive, as by the key stores.
    void SaveVariable(const QString& FieldName, qint16 Value);
    void SaveVariable(const QString& FieldName, qint32 Value);
    void SaveVariable(const QString& FieldName, float Value);
    void SaveVariable(const QString& FieldName, double Value);
    void SaveVariable(const QString& FieldName, const QDateTime& Value);
    void SaveVariable(const QString& FieldName, bool Value);
    void SaveVariable(const QString& FieldName, const QString& Value);
    // Without it a literal text would be taken as a Boolean.
    void SaveVariable(const QString& FieldName, const char* Value);
    void SaveVariable(const QString& FieldName, quint8 Value);

    // Reads the field into the variable, converted to the variable's type. A
    // Null field, a value that does not convert or does not fit raises
    // ProgramError and leaves the variable as it was; a Null text reads as empty.
    void LoadVariable(const QString& FieldName, qint16& Value) const;
    void LoadVariable(const QString& FieldName, qint32& Value) const;
    void LoadVariable(const QString& FieldName, float& Value) const;
    void LoadVariable(const QString& FieldName, double& Value) const;
    void LoadVariable(const QString& FieldName, QDateTime& Value) const;
    void LoadVariable(const QString& FieldName, bool& Value) const;
    void LoadVariable(const QString& FieldName, QString& Value) const;
    void LoadVariable(const QString& FieldName, quint8& Value) const;

    // The text form of a date stored by the program.
    static QString DateText(const QDateTime& value);

private:
    void Store(const QString& FieldName, const QVariant& value);
    bool HasRow() const { return m_Recordset != nullptr || m_Row != nullptr; }
    // The field of the record set, or else of the keyed row.
    QVariant FieldValue(const QString& FieldName) const;
    QVariant NonNull(const QString& FieldName) const;
    qint64 Integer(const QString& FieldName, qint64 low, qint64 high) const;
    double Real(const QString& FieldName) const;

    RecordSet* m_Recordset = nullptr;
    KeyedRow* m_Row = nullptr;
    bool m_DeferStore = false;
};
