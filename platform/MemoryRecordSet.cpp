/*
 * Keeps the rows of a record set in memory, each as a list of values in the order in which
 * AppendField declared the fields. Fields are declared first, then Open starts the set without
 * rows. Accept turns a value into the declared type of its field or raises an error, with
 * ReadNumber as the common reading of numbers. InsertRow and UpdateRow store what they are given
 * unconverted, so values must have passed Accept by then.
 */
#include "platform/MemoryRecordSet.h"

#include "platform/ErrorNumber.h"
#include "platform/VariantTypes.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {
// These types must match the cases in Accept: one allowed only here could be declared, but its
// field would refuse every value except null.
bool IsSupported(QMetaType::Type type) {
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// The number a value stands for, as the record set reads numbers: numeric
// types, Boolean (true is -1) and texts of numbers in the invariant form.
// Integers come back exact in `integer`, everything else in `real`.
bool ReadNumber(const QVariant& value, bool& isInteger, qlonglong& integer, double& real) {
    const int typeId = value.typeId();
    isInteger = true;
    if (typeId == QMetaType::Bool) {
        integer = value.toBool() ? -1 : 0;
        return true;
    }
    if (VariantTypes::IsInteger(typeId)) {
        integer = value.toLongLong();
        return true;
    }
    isInteger = false;
    if (VariantTypes::IsWideUnsigned(typeId)) {
        real = double(value.toULongLong());
        // A value above the signed range stays in `real` only, so ToInteger raises Overflow for it
        // instead of storing a negative number.
        if (value.toULongLong() <= quint64(std::numeric_limits<qlonglong>::max())) {
            isInteger = true;
            integer = value.toLongLong();
        }
        return true;
    }
    if (VariantTypes::IsReal(typeId)) {
        real = value.toDouble();
        return true;
    }
    if (typeId != QMetaType::QString)
        return false;
    const QString text = value.toString().trimmed();
    bool ok = false;
    // Whole numbers are tried first because a double would round long ones: 9007199254740993 stays
    // exact here but would become 9007199254740992. A text such as 1e3 fails this step and is read
    // as the real 1000.
    integer = text.toLongLong(&ok);
    if (ok) {
        isInteger = true;
        return true;
    }
    real = text.toDouble(&ok);
    return ok && std::isfinite(real);
}
} // namespace

MemoryRecordSet::MemoryRecordSet() : RecordSet(QStringLiteral("MemoryRecordSet")) {}

MemoryRecordSet::~MemoryRecordSet() {
    Close();
}

// A defined size of 0 means no limit, and only ToText applies the size. Names must differ in more
// than case.
void MemoryRecordSet::AppendField(const QString& name, QMetaType::Type type, int definedSize) {
    if (IsOpen())
        Raise(ErrorNumber::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    if (name.isEmpty() || !IsSupported(type) || definedSize < 0)
        Raise(ErrorNumber::DbInvalidArgument,
              QStringLiteral("Field '%1' cannot be declared with type %2 and size %3.")
                  .arg(name, QString::fromLatin1(QMetaType(type).name()))
                  .arg(definedSize));
    for (const Declared& field : std::as_const(m_Fields)) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            Raise(ErrorNumber::DbInvalidArgument,
                  QStringLiteral("A field named '%1' is declared already.").arg(name));
    }
    m_Fields.append({name, type, definedSize});
}

void MemoryRecordSet::Open() {
    if (IsOpen())
        Raise(ErrorNumber::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    if (m_Fields.isEmpty())
        Raise(ErrorNumber::DbInvalidArgument,
              QStringLiteral("A record set with no fields cannot be opened."));
    QStringList names;
    for (const Declared& field : std::as_const(m_Fields))
        names.append(field.name);
    // The rows go before Opened is called, so RowCount is already 0 should it ask. The
    // declarations in m_Fields stay as they are.
    m_Rows.clear();
    Opened(names);
}

int MemoryRecordSet::RowCount() const {
    return int(m_Rows.size());
}

bool MemoryRecordSet::ReadRow(int row, QVariantList& values) {
    values = m_Rows.at(row);
    return true;
}

QVariant MemoryRecordSet::Accept(int index, const QVariant& value) const {
    // Null passes for every field type, ahead of the conversions, and is stored without a type.
    if (value.isNull())
        return QVariant();
    const Declared& field = m_Fields.at(index);
    switch (field.type) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return ToInteger(field, value);
    case QMetaType::Float:
    case QMetaType::Double:
        return ToReal(field, value);
    case QMetaType::Bool:
        return ToBool(field, value);
    case QMetaType::QString:
        return ToText(field, value);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ToDate(field, value);
    default:
        RaiseMismatch(field, value);
    }
}

QVariant MemoryRecordSet::ToInteger(const Declared& field, const QVariant& value) const {
    bool isInteger = false;
    qlonglong integer = 0;
    double real = 0;
    if (!ReadNumber(value, isInteger, integer, real))
        RaiseMismatch(field, value);
    if (!isInteger) {
        // Halves go to the even neighbour, as the program's own conversions do.
        real = std::nearbyint(real);
        // The upper bound is excluded because 2^63 itself does not fit a qlonglong. The test is
        // negated so that NaN, which fails both comparisons, raises as well; converting it to an
        // integer would be undefined.
        if (!(real >= -9223372036854775808.0 && real < 9223372036854775808.0))
            Raise(ErrorNumber::Overflow,
                  QStringLiteral("Overflow: field '%1' cannot hold %2.").arg(field.name, value.toString()));
        integer = qlonglong(real);
    }
    // The range is checked after rounding, so for a Short field 32766.5 becomes 32766 and fits,
    // while 32767.5 becomes 32768 and raises Overflow.
    qlonglong low = std::numeric_limits<qlonglong>::min();
    qlonglong high = std::numeric_limits<qlonglong>::max();
    if (field.type == QMetaType::Short) {
        low = std::numeric_limits<qint16>::min();
        high = std::numeric_limits<qint16>::max();
    } else if (field.type == QMetaType::Int) {
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
    }
    if (integer < low || integer > high)
        Raise(ErrorNumber::Overflow,
              QStringLiteral("Overflow: field '%1' cannot hold %2.").arg(field.name, value.toString()));
    // The variant is built with the exact declared width, so a Short field holds a qint16 even
    // when the value came as a text or a wider integer.
    if (field.type == QMetaType::Short)
        return QVariant::fromValue(qint16(integer));
    if (field.type == QMetaType::Int)
        return QVariant::fromValue(qint32(integer));
    return QVariant::fromValue(integer);
}

QVariant MemoryRecordSet::ToReal(const Declared& field, const QVariant& value) const {
    bool isInteger = false;
    qlonglong integer = 0;
    double real = 0;
    if (!ReadNumber(value, isInteger, integer, real))
        RaiseMismatch(field, value);
    // Above 2^53 a double cannot hold every integer, so the last digits of a long one may change
    // here.
    if (isInteger)
        real = double(integer);
    if (field.type == QMetaType::Double)
        return real;
    // Only finite values can overflow: 1e39 raises, while an infinity or NaN that came as a real
    // passes into the float unchanged.
    if (std::isfinite(real) && std::fabs(real) > double(std::numeric_limits<float>::max()))
        Raise(ErrorNumber::Overflow,
              QStringLiteral("Overflow: field '%1' cannot hold %2.").arg(field.name, value.toString()));
    return QVariant::fromValue(float(real));
}

QVariant MemoryRecordSet::ToBool(const Declared& field, const QVariant& value) const {
    if (value.typeId() == QMetaType::Bool)
        return value;
    // The words are tried before numbers, since ReadNumber knows only digits. The text 0 then
    // gives false and 2 gives true, while a text that is neither word nor number is a type
    // mismatch.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    bool isInteger = false;
    qlonglong integer = 0;
    double real = 0;
    if (!ReadNumber(value, isInteger, integer, real))
        RaiseMismatch(field, value);
    return isInteger ? integer != 0 : real != 0;
}

QVariant MemoryRecordSet::ToDate(const Declared& field, const QVariant& value) const {
    QDateTime moment;
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A date alone becomes the first moment of its day, so that both field types can be served
        // from one QDateTime below.
        moment = value.toDate().startOfDay();
        break;
    case QMetaType::QDateTime:
        moment = value.toDateTime();
        break;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        moment = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!moment.isValid())
            moment = QDate::fromString(text, Qt::ISODate).startOfDay();
        break;
    }
    // Other types, numbers among them, leave the moment invalid and end as a type mismatch.
    default:
        break;
    }
    if (!moment.isValid())
        RaiseMismatch(field, value);
    // A Date field drops the time of day: a moment at 18:30 keeps only its day.
    if (field.type == QMetaType::QDate)
        return moment.date();
    return moment;
}

QVariant MemoryRecordSet::ToText(const Declared& field, const QVariant& value) const {
    QString text;
    const int typeId = value.typeId();
    if (typeId == QMetaType::QString) {
        text = value.toString();
    } else if (typeId == QMetaType::Bool) {
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    } else if (VariantTypes::IsReal(typeId)) {
        // A real shown in a printout takes the user's decimal separator.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        text = locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    } else if (VariantTypes::IsInteger(typeId) || VariantTypes::IsWideUnsigned(typeId) ||
               typeId == QMetaType::QDate || typeId == QMetaType::QDateTime || typeId == QMetaType::QChar) {
        text = value.toString();
    } else {
        RaiseMismatch(field, value);
    }
    // A text that is too long raises an error and is not cut. The size counts UTF-16 units, so a
    // character outside the basic plane takes two.
    if (field.definedSize > 0 && text.size() > field.definedSize)
        Raise(ErrorNumber::FieldTooSmall,
              QStringLiteral("The field '%1' is too small to accept the amount of data you "
                             "attempted to add: %2 characters, at most %3.")
                  .arg(field.name)
                  .arg(text.size())
                  .arg(field.definedSize));
    return text;
}

// The conversions go on to use their results right after calling this, so it must always raise and
// never return.
void MemoryRecordSet::RaiseMismatch(const Declared& field, const QVariant& value) const {
    Raise(ErrorNumber::TypeMismatch,
          QStringLiteral("Type mismatch: field '%1' (%2) cannot take the %3 value '%4'.")
              .arg(field.name, QString::fromLatin1(QMetaType(field.type).name()),
                   QString::fromLatin1(value.typeName()), value.toString()));
}

// The flags for changed fields play no part here: the whole list becomes the row. It goes to the
// end, so its index is the RowCount from before the call.
void MemoryRecordSet::InsertRow(const QVariantList& values, const QList<bool>&) {
    m_Rows.append(values);
}

void MemoryRecordSet::UpdateRow(int row, const QVariantList& values, const QList<bool>& changed) {
    QVariantList& stored = m_Rows[row];
    for (int i = 0; i < values.size(); ++i) {
        // Fields not marked keep what is stored, whatever `values` holds for them: with flags
        // false, true only the second field is written. Both lists must run in field order, with a
        // flag for each value.
        if (changed.at(i))
            stored[i] = values.at(i);
    }
}

void MemoryRecordSet::DeleteRow(int row) {
    // Later rows move up by one: once row 2 is gone, the former row 3 answers to index 2.
    m_Rows.removeAt(row);
}

void MemoryRecordSet::ReleaseRows() {
    // Only the rows are dropped; the declared fields remain for another Open.
    m_Rows.clear();
}
