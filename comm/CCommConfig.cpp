#include "comm/CCommConfig.h"

#include "common/CKeyTable.h"

#include "common/CTraceCode.h"
#include "platform/ProgramError.h"
#include "platform/ProtectedText.h"

#include <QRegularExpression>

namespace {

const QString PasswordKey = QStringLiteral("m_Password");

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

CKeyTable CCommConfig::Keys(QString& password) {
    Values& v = m_Values;
    return {{QStringLiteral("m_ComPort"), &v.ComPort},
            {QStringLiteral("m_InterfaceType"), &v.InterfaceType},
            {QStringLiteral("m_BaudRate"), &v.BaudRate},
            {QStringLiteral("m_SelNetworkAdd"), &v.SelNetworkAdd},
            {QStringLiteral("m_NetworkAdd"), &v.NetworkAdd},
            {QStringLiteral("m_VerifyModule"), &v.VerifyModule},
            {PasswordKey, &password},
            {QStringLiteral("m_MaxTimeConnection"), &v.MaxTimeConnection},
            {QStringLiteral("m_CurrentLocation"), &v.CurrentLocation},
            {QStringLiteral("m_CurrentDevice"), &v.CurrentDevice},
            {QStringLiteral("m_UseCountryAreaCode"), &v.UseCountryAreaCode}};
}

void CCommConfig::LoadData(const QString& NomeFile) {
    QString stored;
    Keys(stored).Load(Store(), NomeFile, ClassName(), [this, &stored](CKeyReader& keys) { LoadPassword(keys, stored); });
}

// The stored text is never traced nor put in an error: it may be the password.
void CCommConfig::LoadPassword(CKeyReader& keys, const QString& stored) {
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
    QString password = ProtectedText::Protect(QString::number(m_Values.Password));
    Keys(password).Save(Store(), NomeFile, ClassName());
}
