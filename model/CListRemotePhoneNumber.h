#pragma once

#include "common/CSettingsRecord.h"

#include <array>

class CKeyTable;

// How the PC reaches a plant it calls through a modem: a remote RS485 network
// behind one modem (its number and the network address of the first group),
// or a GSM plant with one modem per group (up to ten group numbers, dialled
// in order up to the first empty one). A settings object: it lives in the
// per-user settings store or an INI file, never in the archive or a device,
// and prints nothing. It keeps no limits of its own; the page enforces them.
class CListRemotePhoneNumber : public CSettingsRecord {
public:
    static constexpr qint16 NumberCount = 10;
    // TypeRemotePlant values.
    static constexpr qint32 RemoteRS485 = 0;
    static constexpr qint32 RemoteGSM = 1;

    CListRemotePhoneNumber()
        : CSettingsRecord(QStringLiteral("CListRemotePhoneNumber"), Copies::BetweenEqualNames) {}

    qint32 TypeRemotePlant() const { return m_Values.TypeRemotePlant; }
    QString PhoneNumberRS485() const { return m_Values.PhoneNumberRS485; }
    qint16 NetworkAdd() const { return m_Values.NetworkAdd; }
    // An index outside 0..9 raises ProgramError 9.
    QString SMSNumber(qint16 Indice) const;

    void setTypeRemotePlant(qint32 value) { m_Values.TypeRemotePlant = value; }
    void setPhoneNumberRS485(const QString& value) { m_Values.PhoneNumberRS485 = value; }
    void setNetworkAdd(qint16 value) { m_Values.NetworkAdd = value; }
    void setSMSNumber(qint16 Indice, const QString& value);

    // Copy every value when the class names match; otherwise nothing.
    void GetData(CListRemotePhoneNumber& Dst) const;
    void SetData(const CListRemotePhoneNumber& Src);

    using CSettingsRecord::setClassName;

    // Thirteen keys in section ClassName of the settings store, or of the INI
    // file FileName once a file name was given. A missing key keeps the value
    // in memory. A stored text that is not a number of its key's type keeps
    // the value too: the other keys are still read, then one ProgramError 13
    // names the keys that could not be read.
    void LoadData(const QString& NomeFile) override;
    void SaveData(const QString& NomeFile) override;

private:
    // Every key bound to its member, in the order of the store.
    CKeyTable Keys();

    struct Values {
        qint32 TypeRemotePlant = RemoteRS485;
        QString PhoneNumberRS485;
        qint16 NetworkAdd = 1;
        std::array<QString, NumberCount> SMSNumber{};
    };

    static QString NumberKey(qint16 Indice);

    Values m_Values;
};
