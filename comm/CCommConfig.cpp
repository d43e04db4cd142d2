#include "comm/CCommConfig.h"

#include "common/CKeyReader.h"

#include "common/CTraceCode.h"
#include "platform/ProgramError.h"
#include "platform/ProtectedText.h"

#include <QRegularExpression>

namespace {

const QString ComPortKey = QStringLiteral("m_ComPort");
const QString InterfaceTypeKey = QStringLiteral("m_InterfaceType");
const QString BaudRateKey = QStringLiteral("m_BaudRate");
const QString SelNetworkAddKey = QStringLiteral("m_SelNetworkAdd");
const QString NetworkAddKey = QStringLiteral("m_NetworkAdd");
const QString VerifyModuleKey = QStringLiteral("m_VerifyModule");
const QString PasswordKey = QStringLiteral("m_Password");
const QString MaxTimeConnectionKey = QStringLiteral("m_MaxTimeConnection");
const QString CurrentLocationKey = QStringLiteral("m_CurrentLocation");
const QString CurrentDeviceKey = QStringLiteral("m_CurrentDevice");
const QString UseCountryAreaCodeKey = QStringLiteral("m_UseCountryAreaCode");

// A password is a plain decimal 16-bit number, as settings written in clear hold it.
std::optional<qint16> PasswordFromText(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint16 value = trimmed.toShort(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
} // namespace

void CCommConfig::GetData(CCommConfig& target) const {
    if (!VerifySameClass(target, *this))
        return;
    target.m_Values = m_Values;
}

void CCommConfig::SetData(const CCommConfig& source) {
    if (!VerifySameClass(*this, source))
        return;
    m_Values = source.m_Values;
}

bool CCommConfig::VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const {
    return ClassNamesRelated(Dst, Src);
}

void CCommConfig::LoadData(const QString& NomeFile) {
    m_CopyClass.LoadData(NomeFile);
    CKeyReader keys(m_CopyClass, ClassName());
    keys.Key(ComPortKey, m_Values.ComPort);
    keys.Key(InterfaceTypeKey, m_Values.InterfaceType);
    keys.Key(BaudRateKey, m_Values.BaudRate);
    keys.Key(SelNetworkAddKey, m_Values.SelNetworkAdd);
    keys.Key(NetworkAddKey, m_Values.NetworkAdd);
    keys.Key(VerifyModuleKey, m_Values.VerifyModule);
    LoadPassword(keys);
    keys.Key(MaxTimeConnectionKey, m_Values.MaxTimeConnection);
    keys.Key(CurrentLocationKey, m_Values.CurrentLocation);
    keys.Key(CurrentDeviceKey, m_Values.CurrentDevice);
    keys.Key(UseCountryAreaCodeKey, m_Values.UseCountryAreaCode);
    keys.Finish();
}

// The stored text is never traced nor put in an error: it may be the password.
void CCommConfig::LoadPassword(CKeyReader& keys) {
    QString stored;
    m_CopyClass.LoadVariable(PasswordKey, stored, ClassName());
    if (stored.trimmed().isEmpty())
        return;
    std::optional<QString> plain;
    try {
        plain = ProtectedText::Unprotect(stored.trimmed());
    } catch (const ProgramError& error) {
        // The key file is unusable: its description names the file, not the secret.
        keys.Failed(PasswordKey, error.description());
        return;
    }
    const auto password = plain ? PasswordFromText(*plain) : std::nullopt;
    if (!password) {
        g_Trace->BugMessage(QStringLiteral("Errore LoadVariable ") + PasswordKey +
                            QStringLiteral(": testo non decifrabile, password invariata"));
        return;
    }
    m_Values.Password = *password;
}

void CCommConfig::SaveData(const QString& NomeFile) {
    // Protected first: an unusable key file must not leave half the record written.
    const QString password = ProtectedText::Protect(QString::number(m_Values.Password));
    m_CopyClass.SaveData(NomeFile);
    m_CopyClass.SaveVariable(ComPortKey, m_Values.ComPort, ClassName());
    m_CopyClass.SaveVariable(InterfaceTypeKey, m_Values.InterfaceType, ClassName());
    m_CopyClass.SaveVariable(BaudRateKey, m_Values.BaudRate, ClassName());
    m_CopyClass.SaveVariable(SelNetworkAddKey, m_Values.SelNetworkAdd, ClassName());
    m_CopyClass.SaveVariable(NetworkAddKey, m_Values.NetworkAdd, ClassName());
    m_CopyClass.SaveVariable(VerifyModuleKey, m_Values.VerifyModule, ClassName());
    m_CopyClass.SaveVariable(PasswordKey, password, ClassName());
    m_CopyClass.SaveVariable(MaxTimeConnectionKey, m_Values.MaxTimeConnection, ClassName());
    m_CopyClass.SaveVariable(CurrentLocationKey, m_Values.CurrentLocation, ClassName());
    m_CopyClass.SaveVariable(CurrentDeviceKey, m_Values.CurrentDevice, ClassName());
    m_CopyClass.SaveVariable(UseCountryAreaCodeKey, m_Values.UseCountryAreaCode, ClassName());
}
