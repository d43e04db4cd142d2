#include "model/CListRemotePhoneNumber.h"

#include "common/CKeyReader.h"
#include "common/CTraceCode.h"
#include "model/CheckedIndex.h"

#include <QStringList>

namespace {
const QString TypeKey = QStringLiteral("m_TypeRemotePlant");
const QString ModemKey = QStringLiteral("m_PhoneNumberRS485");
const QString AddressKey = QStringLiteral("m_NetworkAdd");
} // namespace

QString CListRemotePhoneNumber::NumberKey(qint16 Indice) {
    return QStringLiteral("m_SMSNumber%1").arg(Indice, 2, 10, QLatin1Char('0'));
}

QString CListRemotePhoneNumber::SMSNumber(qint16 Indice) const {
    return m_Values.SMSNumber[CheckedIndex(Indice, NumberCount, "SMSNumber")];
}

void CListRemotePhoneNumber::setSMSNumber(qint16 Indice, const QString& value) {
    m_Values.SMSNumber[CheckedIndex(Indice, NumberCount, "SMSNumber")] = value;
}

void CListRemotePhoneNumber::GetData(CListRemotePhoneNumber& Dst) const {
    if (!m_CopyClass.VerifySameClass(Dst, *this))
        return;
    Dst.m_ClassName = m_ClassName;
    Dst.m_Values = m_Values;
}

void CListRemotePhoneNumber::SetData(const CListRemotePhoneNumber& Src) {
    if (!m_CopyClass.VerifySameClass(Src, *this))
        return;
    m_ClassName = Src.m_ClassName;
    m_Values = Src.m_Values;
}

void CListRemotePhoneNumber::LoadData(const QString& NomeFile) {
    m_CopyClass.LoadData(NomeFile);
    CKeyReader keys(m_CopyClass, ClassName());
    keys.Key(TypeKey, m_Values.TypeRemotePlant);
    keys.Key(ModemKey, m_Values.PhoneNumberRS485);
    keys.Key(AddressKey, m_Values.NetworkAdd);
    for (qint16 i = 0; i < NumberCount; ++i)
        keys.Key(NumberKey(i), m_Values.SMSNumber[i]);
    keys.Finish();
}

void CListRemotePhoneNumber::SaveData(const QString& NomeFile) {
    m_CopyClass.SaveData(NomeFile);
    m_CopyClass.SaveVariable(TypeKey, m_Values.TypeRemotePlant, ClassName());
    m_CopyClass.SaveVariable(AddressKey, m_Values.NetworkAdd, ClassName());
    m_CopyClass.SaveVariable(ModemKey, m_Values.PhoneNumberRS485, ClassName());
    for (qint16 i = 0; i < NumberCount; ++i)
        m_CopyClass.SaveVariable(NumberKey(i), m_Values.SMSNumber[i], ClassName());
}
