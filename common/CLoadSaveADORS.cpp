/*
 * Moves single values between C++ variables and the fields of a record set row or a keyed row; the
 * record set is used when both are set. Saving reduces the value to a storable form and ends in
 * Store. Loading checks HasRow, fetches the field and converts it, assigning the variable last, so
 * that an error leaves it unchanged.
 */
#include "common/CLoadSaveADORS.h"

#include "platform/ErrorNumber.h"
#include "platform/KeyedRow.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/RecordSet.h"

#include <cmath>
#include <limits>

namespace {
// Never returns, so code after a failed check can rely on the check having passed.
[[noreturn]] void Raise(qint32 number, const QString& field, const QString& what) {
    throw ProgramError(number, ProgramInfo::programFileName(),
                       QStringLiteral("Field %1: %2").arg(field, what));
}

QString Shown(const QVariant& value) {
    return value.toString();
}
} // namespace

// The time is written even at midnight, unlike in CINIManager::DateText: "2005-10-22 00:00:00". An
// invalid value gives an empty text.
QString CLoadSaveADORS::DateText(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void CLoadSaveADORS::Store(const QString& FieldName, const QVariant& value) {
    if (!m_Recordset) {
        // A keyed row is always stored by its owner, once every field is set.
        if (m_Row && value.isValid())
            m_Row->SetField(FieldName, value);
        return;
    }
    // An invalid variant means "leave this field alone", as the byte overload asks. The row is
    // still updated below unless the store is deferred.
    if (value.isValid())
        m_Recordset->SetField(FieldName, value);
    if (!m_DeferStore)
        m_Recordset->Update();
}

void CLoadSaveADORS::SaveVariable(const QString& FieldName, qint16 Value) {
    Store(FieldName, Value);
}
void CLoadSaveADORS::SaveVariable(const QString& FieldName, qint32 Value) {
    Store(FieldName, Value);
}
void CLoadSaveADORS::SaveVariable(const QString& FieldName, float Value) {
    // Widening is exact, so narrowing on load gives the same float back, although the stored 0.1f
    // shows as 0.10000000149.
    Store(FieldName, static_cast<double>(Value));
}
void CLoadSaveADORS::SaveVariable(const QString& FieldName, double Value) {
    Store(FieldName, Value);
}
void CLoadSaveADORS::SaveVariable(const QString& FieldName, const QDateTime& Value) {
    Store(FieldName, DateText(Value));
}
void CLoadSaveADORS::SaveVariable(const QString& FieldName, bool Value) {
    Store(FieldName, Value ? 1 : 0);
}
void CLoadSaveADORS::SaveVariable(const QString& FieldName, const QString& Value) {
    // Never Null: an emptied text is stored as such.
    Store(FieldName, Value.isNull() ? QStringLiteral("") : Value);
}
void CLoadSaveADORS::SaveVariable(const QString& FieldName, const char* Value) {
    // A null pointer becomes a null string here, which the text overload then stores as empty.
    SaveVariable(FieldName, QString::fromUtf8(Value));
}
void CLoadSaveADORS::SaveVariable(const QString& FieldName, quint8) {
    Store(FieldName, QVariant());
}

QVariant CLoadSaveADORS::FieldValue(const QString& FieldName) const {
    // The row pointer is used untested, so callers must have checked HasRow first.
    return m_Recordset ? m_Recordset->Field(FieldName) : m_Row->Field(FieldName);
}

QVariant CLoadSaveADORS::NonNull(const QString& FieldName) const {
    const QVariant value = FieldValue(FieldName);
    if (value.isNull())
        Raise(ErrorNumber::InvalidUseOfNull, FieldName, QStringLiteral("invalid use of Null"));
    return value;
}

// Reads a whole number within low..high. A fractional text rounds half away from zero, so "12.5"
// gives 13, where CINIManager's conversions give 12.
qint64 CLoadSaveADORS::Integer(const QString& FieldName, qint64 low, qint64 high) const {
    const QVariant value = NonNull(FieldName);
    bool ok = false;
    qint64 number = value.toLongLong(&ok);
    if (!ok) {
        // A real or a text such as "12.0" still reads as a whole number.
        const double real = value.toDouble(&ok);
        if (!ok || !std::isfinite(real))
            Raise(ErrorNumber::TypeMismatch, FieldName,
                  QStringLiteral("\"%1\" is not a number").arg(Shown(value)));
        // A coarse test before rounding, since llround has no defined result for something like
        // 1e300. The half leaves room for values that round into range: for qint16, "32767.4"
        // passes and gives 32767.
        if (real < static_cast<double>(low) - 0.5 || real > static_cast<double>(high) + 0.5)
            Raise(ErrorNumber::Overflow, FieldName, QStringLiteral("%1 is out of range").arg(Shown(value)));
        number = std::llround(real);
    }
    // Covers both paths: the direct conversion has had no range test yet, and "32767.5" passes the
    // coarse test but rounds to 32768.
    if (number < low || number > high)
        Raise(ErrorNumber::Overflow, FieldName, QStringLiteral("%1 is out of range").arg(number));
    return number;
}

// Infinity and NaN are not refused here; callers that mind must test for them.
double CLoadSaveADORS::Real(const QString& FieldName) const {
    const QVariant value = NonNull(FieldName);
    bool ok = false;
    const double real = value.toDouble(&ok);
    if (!ok)
        Raise(ErrorNumber::TypeMismatch, FieldName,
              QStringLiteral("\"%1\" is not a number").arg(Shown(value)));
    return real;
}

void CLoadSaveADORS::LoadVariable(const QString& FieldName, qint16& Value) const {
    if (HasRow())
        Value = static_cast<qint16>(
            Integer(FieldName, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

void CLoadSaveADORS::LoadVariable(const QString& FieldName, qint32& Value) const {
    if (HasRow())
        Value = static_cast<qint32>(
            Integer(FieldName, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

void CLoadSaveADORS::LoadVariable(const QString& FieldName, float& Value) const {
    if (!HasRow())
        return;
    const double real = Real(FieldName);
    // Only finite values can overflow: 1e39 raises the error, while infinity and NaN pass through
    // to the float.
    if (std::isfinite(real) && std::abs(real) > std::numeric_limits<float>::max())
        Raise(ErrorNumber::Overflow, FieldName, QStringLiteral("%1 is out of range").arg(real));
    Value = static_cast<float>(real);
}

void CLoadSaveADORS::LoadVariable(const QString& FieldName, double& Value) const {
    if (HasRow())
        Value = Real(FieldName);
}

void CLoadSaveADORS::LoadVariable(const QString& FieldName, QDateTime& Value) const {
    if (!HasRow())
        return;
    const QVariant value = NonNull(FieldName);
    QDateTime date = value.toDateTime();
    // The field's own conversion is tried first and its text as an ISO date second; the error is
    // raised only when both fail.
    if (!date.isValid())
        date = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!date.isValid())
        Raise(ErrorNumber::TypeMismatch, FieldName, QStringLiteral("\"%1\" is not a date").arg(Shown(value)));
    Value = date;
}

void CLoadSaveADORS::LoadVariable(const QString& FieldName, bool& Value) const {
    if (HasRow())
        Value =
            Integer(FieldName, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()) != 0;
}

void CLoadSaveADORS::LoadVariable(const QString& FieldName, QString& Value) const {
    if (!HasRow())
        return;
    // Fetched without NonNull, since Null is allowed for a text. Saving the result again stores an
    // empty text in place of the Null.
    const QVariant value = FieldValue(FieldName);
    Value = value.isNull() ? QString() : value.toString();
}

// Leaves the variable untouched, matching the save overload that sets no field for a byte.
void CLoadSaveADORS::LoadVariable(const QString&, quint8&) const {}
