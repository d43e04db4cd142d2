#pragma once

#include "common/CSettingsRecord.h"

#include <QString>
#include <QStringList>

class CKeyReader;
class CKeyTable;

// How the PC reaches a group: port, interface type, baud rate, how the
// network address is chosen, the module check, the password the user typed,
// the longest modem connection, the telephony location, modem and dialling
// rules, and the number to dial next. A settings object: it lives in section
// ClassName of the per-user settings store (or of an INI file) and checks no
// range; the settings page limits the values.
class CCommConfig : public CSettingsRecord {
public:
    // InterfaceType values.
    static constexpr qint16 DirectRS485 = 0;
    static constexpr qint16 PlantRS485 = 1;
    static constexpr qint16 RemoteModem = 2;
    // BaudRate: the link's baud indexes, or automatic detection.
    static constexpr qint16 Baud9600 = 3;
    static constexpr qint16 Baud38400 = 4;
    static constexpr qint16 Baud19200 = 5;
    static constexpr qint16 Baud115200 = 6;
    static constexpr qint16 BaudDetect = 255;

    CCommConfig() : CSettingsRecord(QStringLiteral("CCommConfig"), Copies::BetweenRelatedNames) {}

    // 0..9 = COM1..COM10.
    qint16 ComPort() const { return m_Values.ComPort; }
    qint16 InterfaceType() const { return m_Values.InterfaceType; }
    qint16 BaudRate() const { return m_Values.BaudRate; }
    // 0 detect the address, 1 use NetworkAdd.
    qint16 SelNetworkAdd() const { return m_Values.SelNetworkAdd; }
    qint16 NetworkAdd() const { return m_Values.NetworkAdd; }
    // 1 compare the group's modules with the archive before the operation.
    qint16 VerifyModule() const { return m_Values.VerifyModule; }
    qint16 Password() const { return m_Values.Password; }
    // Minutes; 0 = no limit.
    qint16 MaxTimeConnection() const { return m_Values.MaxTimeConnection; }
    void setComPort(qint16 value) { m_Values.ComPort = value; }
    void setInterfaceType(qint16 value) { m_Values.InterfaceType = value; }
    void setBaudRate(qint16 value) { m_Values.BaudRate = value; }
    void setSelNetworkAdd(qint16 value) { m_Values.SelNetworkAdd = value; }
    void setNetworkAdd(qint16 value) { m_Values.NetworkAdd = value; }
    void setVerifyModule(qint16 value) { m_Values.VerifyModule = value; }
    void setPassword(qint16 value) { m_Values.Password = value; }
    void setMaxTimeConnection(qint16 value) { m_Values.MaxTimeConnection = value; }
    QString CurrentLocation() const { return m_Values.CurrentLocation; }
    void setCurrentLocation(const QString& value) { m_Values.CurrentLocation = value; }
    QString CurrentDevice() const { return m_Values.CurrentDevice; }
    void setCurrentDevice(const QString& value) { m_Values.CurrentDevice = value; }
    bool UseCountryAreaCode() const { return m_Values.UseCountryAreaCode; }
    void setUseCountryAreaCode(bool value) { m_Values.UseCountryAreaCode = value; }
    // Neither stored nor copied: the connection windows set it per group.
    QString PhoneNumber() const { return m_PhoneNumber; }
    void setPhoneNumber(const QString& value) { m_PhoneNumber = value; }

    // Copy every member but ClassName and PhoneNumber when VerifySameClass
    // holds; otherwise nothing.
    void GetData(CCommConfig& target) const;
    void SetData(const CCommConfig& source);

    // "CCommConfig"; the scheduled download's record is "CCommConfigAutomatic".
    using CSettingsRecord::setClassName;

    // Eleven keys "m_<member>" in section ClassName, in member order. The
    // password is stored protected; a plain decimal password (settings
    // written in clear) is still read and is protected at the next save.
    // A missing key keeps the member. A password text that cannot be opened
    // keeps the password (traced without its text). Any other key that does
    // not convert keeps its member: the other keys are still read, then one
    // ProgramError 13 names those that failed (also for an unusable key file).
    void LoadData(const QString& NomeFile) override;
    // A key file that cannot be used raises ProgramError before anything is written.
    void SaveData(const QString& NomeFile) override;

private:
    struct Values {
        qint16 ComPort = 1;
        qint16 InterfaceType = DirectRS485;
        qint16 BaudRate = Baud9600;
        qint16 SelNetworkAdd = 0;
        qint16 NetworkAdd = 1;
        qint16 VerifyModule = 1;
        qint16 Password = 0;
        qint16 MaxTimeConnection = 10;
        QString CurrentLocation;
        QString CurrentDevice;
        bool UseCountryAreaCode = false;
    };

    // Every key bound to its member, in the order of the store; the password
    // goes through `password`, its protected text.
    CKeyTable Keys(QString& password);
    // Takes the password from its stored text; a failure worth reporting goes to keys.
    void LoadPassword(CKeyReader& keys, const QString& stored);

    QString m_PhoneNumber;
    Values m_Values;
};
