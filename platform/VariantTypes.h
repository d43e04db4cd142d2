#pragma once

#include <QMetaType>

// Kinds of QVariant value types, as the record sets and the database
// connection sort them.
class VariantTypes {
public:
    // Integer types whose every value fits a qint64.
    static bool IsInteger(int typeId) {
        switch (typeId) {
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return true;
        default:
            return false;
        }
    }
    // Unsigned types whose values may not fit a qint64.
    static bool IsWideUnsigned(int typeId) {
        return typeId == QMetaType::ULong || typeId == QMetaType::ULongLong;
    }
    static bool IsReal(int typeId) { return typeId == QMetaType::Float || typeId == QMetaType::Double; }
    static bool IsNumber(int typeId) { return IsInteger(typeId) || IsWideUnsigned(typeId) || IsReal(typeId); }
};
