#include "model/CListRemotePhoneNumber.h"

#include "common/CTraceCode.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"

#include <QStringList>

namespace {
constexpr qint32 SubscriptOutOfRange = 9;
constexpr qint32 TypeMismatch = 13;

const QString TypeKey = QStringLiteral("m_TypeRemotePlant");
const QString ModemKey = QStringLiteral("m_PhoneNumberRS485");
const QString AddressKey = QStringLiteral("m_NetworkAdd");

qsizetype CheckedIndex(qint16 index) {
    if (index < 0 || index >= CListRemotePhoneNumber::NumberCount)
        throw ProgramError(SubscriptOutOfRange, ProgramInfo::programFileName(),
                           QStringLiteral("Subscript out of range: SMSNumber(%1) of 0..%2")
                               .arg(index)
                               .arg(CListRemotePhoneNumber::NumberCount - 1));
    return index;
}
} // namespace

QString CListRemotePhoneNumber::NumberKey(qint16 Indice) {
    return QStringLiteral("m_SMSNumber%1").arg(Indice, 2, 10, QLatin1Char('0'));
}

QString CListRemotePhoneNumber::SMSNumber(qint16 Indice) const {
    return m_Values.SMSNumber[CheckedIndex(Indice)];
}

void CListRemotePhoneNumber::setSMSNumber(qint16 Indice, const QString& value) {
    m_Values.SMSNumber[CheckedIndex(Indice)] = value;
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
    QStringList failures;
    const auto load = [&](const QString& key, auto& value) {
        try {
            m_CopyClass.LoadVariable(key, value, ClassName());
        } catch (const ProgramError& error) {
            g_Trace->BugMessage(QStringLiteral("Errore LoadVariable ") + key + QStringLiteral(": ") +
                                error.description());
            failures << key + QStringLiteral(": ") + error.description();
        }
    };
    load(TypeKey, m_Values.TypeRemotePlant);
    load(ModemKey, m_Values.PhoneNumberRS485);
    load(AddressKey, m_Values.NetworkAdd);
    for (qint16 i = 0; i < NumberCount; ++i)
        load(NumberKey(i), m_Values.SMSNumber[i]);
    if (!failures.isEmpty())
        throw ProgramError(TypeMismatch, ClassName(),
                           QStringLiteral("Settings of %1 that cannot be read: %2")
                               .arg(ClassName(), failures.join(QStringLiteral("; "))));
}

void CListRemotePhoneNumber::SaveData(const QString& NomeFile) {
    m_CopyClass.SaveData(NomeFile);
    m_CopyClass.SaveVariable(TypeKey, m_Values.TypeRemotePlant, ClassName());
    m_CopyClass.SaveVariable(AddressKey, m_Values.NetworkAdd, ClassName());
    m_CopyClass.SaveVariable(ModemKey, m_Values.PhoneNumberRS485, ClassName());
    for (qint16 i = 0; i < NumberCount; ++i)
        m_CopyClass.SaveVariable(NumberKey(i), m_Values.SMSNumber[i], ClassName());
}
