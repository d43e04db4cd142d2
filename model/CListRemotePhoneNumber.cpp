/*
 * Moves one Values structure between memory, another object and the settings store, with loading
 * and saving sharing the key table built by Keys, so that a key added there takes part in both.
 */
#include "model/CListRemotePhoneNumber.h"

#include "common/CKeyTable.h"
#include "common/CTraceCode.h"
#include "model/CheckedIndex.h"

#include <QStringList>

QString CListRemotePhoneNumber::NumberKey(qint16 Indice) {
    // Pads the index to two digits: index 3 gives m_SMSNumber03.
    return QStringLiteral("m_SMSNumber%1").arg(Indice, 2, 10, QLatin1Char('0'));
}

QString CListRemotePhoneNumber::SMSNumber(qint16 Indice) const {
    return m_Values.SMSNumber[CheckedIndex(Indice, NumberCount, "SMSNumber")];
}

void CListRemotePhoneNumber::setSMSNumber(qint16 Indice, const QString& value) {
    m_Values.SMSNumber[CheckedIndex(Indice, NumberCount, "SMSNumber")] = value;
}

void CListRemotePhoneNumber::GetData(CListRemotePhoneNumber& Dst) const {
    if (!VerifySameClass(Dst, *this))
        return;
    Dst.m_Values = m_Values;
}

void CListRemotePhoneNumber::SetData(const CListRemotePhoneNumber& Src) {
    if (!VerifySameClass(Src, *this))
        return;
    m_Values = Src.m_Values;
}

CKeyTable CListRemotePhoneNumber::Keys() {
    // The table points into this object's m_Values, so it must not outlive the object; LoadData
    // and SaveData use it within one statement.
    CKeyTable keys{{QStringLiteral("m_TypeRemotePlant"), &m_Values.TypeRemotePlant},
                   {QStringLiteral("m_NetworkAdd"), &m_Values.NetworkAdd},
                   {QStringLiteral("m_PhoneNumberRS485"), &m_Values.PhoneNumberRS485}};
    // Ten numbers after the three fixed keys make the thirteen keys.
    for (qint16 i = 0; i < NumberCount; ++i)
        keys.Add(NumberKey(i), &m_Values.SMSNumber[i]);
    return keys;
}

void CListRemotePhoneNumber::LoadData(const QString& NomeFile) {
    Keys().Load(Store(), NomeFile, ClassName());
}

void CListRemotePhoneNumber::SaveData(const QString& NomeFile) {
    Keys().Save(Store(), NomeFile, ClassName());
}
