#pragma once

#include "platform/RecordSet.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>

// A record set that lives in memory only, with fields declared before it
// opens: the tables of the printouts and the other printable documents.
// Rows stay in the order they were added. A value set into a field is
// converted to the field's declared type at once, so reading it back gives
// that type (a Short field gives qint16) whatever was set; a value that does
// not fit is refused, never cut:
// - integers: numbers (reals rounded half to even) and texts of numbers;
//   Boolean true is -1; out of range raises Overflow (6);
// - reals: numbers and texts of numbers in the invariant form;
// - Boolean: numbers (non-zero is true) and "True"/"False" in any case;
// - dates and times: values and ISO texts;
// - text: anything with a text form; longer than the defined size raises
//   FieldTooSmall (3163) naming the field.
// Anything else raises TypeMismatch (13). Every field takes Null.
class MemoryRecordSet : public RecordSet {
public:
    MemoryRecordSet();
    ~MemoryRecordSet() override;

    // Declares a field; only while closed. definedSize is the most
    // characters a text field takes, 0 for no limit; other types ignore it.
    // Types: Bool, Short, Int, LongLong, Float, Double, QString, QDate, QDateTime.
    void AppendField(const QString& name, QMetaType::Type type, int definedSize = 0);
    // Opens with no rows. The declared fields stay when the record set is
    // closed: opening again starts empty with the same fields.
    void Open();

protected:
    int RowCount() const override;
    bool ReadRow(int row, QVariantList& values) override;
    QVariant Accept(int field, const QVariant& value) const override;
    void InsertRow(const QVariantList& values, const QList<bool>& assigned) override;
    void UpdateRow(int row, const QVariantList& values, const QList<bool>& changed) override;
    void DeleteRow(int row) override;
    void ReleaseRows() override;

private:
    struct Declared {
        QString name;
        QMetaType::Type type;
        int definedSize;
    };

    [[noreturn]] void RaiseMismatch(const Declared& field, const QVariant& value) const;
    QVariant ToInteger(const Declared& field, const QVariant& value) const;
    QVariant ToReal(const Declared& field, const QVariant& value) const;
    QVariant ToBool(const Declared& field, const QVariant& value) const;
    QVariant ToDate(const Declared& field, const QVariant& value) const;
    QVariant ToText(const Declared& field, const QVariant& value) const;

    QList<Declared> m_Fields;
    QList<QVariantList> m_Rows;
};
