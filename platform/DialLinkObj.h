#pragma once

#include "platform/ErrorNumber.h"
#include "platform/HayesModem.h"
#include "platform/LinkTransaction.h"
#include "platform/SerialLine.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class ProgramError;

// The link control under the device connection: a serial port opened
// directly (LinkMode 0) or a Hayes modem on a serial port that dials a
// number (LinkMode 1), and one request/reply transaction at a time over it.
//
// Ports: PortIndex n is "COM(n+1)", whose device path is the key "COM<n+1>"
// of the settings section "Ports" (default /dev/ttyUSB<n>).
// Modems: section "Modems", key = modem name, value = device path.
// Dialling locations: section "DialingLocations", key = location name,
// value = "country code;area code;outside-line prefix" (missing parts empty);
// while none is stored, one default location without codes or prefix is
// listed, and adding another stores it beside that one (DialingSettings).
//
// CommStatus codes: 3 read error, 5 write error, 7 device gone (unplugged),
// 9 frame longer than OutBufferSize, 10 transaction on a closed link,
// 12 any other serial error; 15 reply complete, 16 receive time-out.
// A read error or a vanished device also closes the port.
//
// Dial results: CONNECT connects; BUSY, NO ANSWER, NO CARRIER, NO DIALTONE,
// DELAYED and BLACKLISTED end the dial with ModemDisconnected (dcBusy,
// dcNoAnswer, dcNoAnswer, dcNoDialtone, dcCongestion, dcReject), as does a
// dial time-out (dcNoAnswer); ERROR and a modem that does not answer its
// commands end it with TapiError. A call lost later (DCD gone, a "NO CARRIER"
// line) is ModemDisconnected(dcUnknown), a vanished device dcUnavail.
//
// Errors raised to the caller are ProgramError: 380 for a value a property
// does not take; 8005 for a change that needs the link closed. An open that
// fails names the port, the device and the reason: 8002 absent, 70 no
// permission, 8005 in use, 8015 refused otherwise (also a line setting the
// device refuses).
class DialLinkObj : public QObject {
    Q_OBJECT
public:
    enum LinkModeType : qint32 { lmSerial = 0, lmTelephone = 1 };
    // CommStatus codes.
    enum CommCode : qint32 {
        csReadError = 3,
        csWriteError = 5,
        csDeviceGone = 7,
        csTxOverflow = 9,
        csNotOpen = 10,
        csOtherError = 12,
        csReplyComplete = 15,
        csReceiveTimeOut = 16
    };
    // TapiStatus values: dial progress. A Hayes modem gives no sign between
    // the dial and its result, so 2 (proceeding) is never reported.
    enum TapiState : qint32 { tsDialtone = 0, tsDialing = 1, tsRingback = 3, tsInitialize = 4 };
    // ModemDisconnected reasons.
    enum DisconnectReason : qint32 {
        dcUnknown = 1,
        dcReject = 2,
        dcPickup = 3,
        dcForwared = 4,
        dcBusy = 5,
        dcNoAnswer = 6,
        dcBadAddress = 7,
        dcUnreachable = 8,
        dcCongestion = 9,
        dcIncompatible = 10,
        dcUnavail = 11,
        dcNoDialtone = 12
    };
    static constexpr qint32 InvalidPropertyValue = ErrorNumber::InvalidPropertyValue;

    // One entry of the section "DialingLocations".
    struct DialingLocation {
        QString Name;
        QString CountryCode;
        QString AreaCode;
        QString OutsideLinePrefix;
    };

    explicit DialLinkObj(QObject* parent = nullptr);
    ~DialLinkObj() override;

    // True opens the port (serial) or starts dialling (telephone: returns at
    // once, Busy until the call is up or has failed); false closes or hangs up.
    bool PortOpen() const;
    void setPortOpen(bool open);
    bool Busy() const;
    // The reason of the last open that failed; empty after a successful open.
    QString LastError() const { return m_LastError; }

    // 0 1200, 1 2400, 2 4800, 3 9600, 5 19200, 6 38400, 7 57600, 9 115200.
    qint32 BaudRateCode() const { return m_BaudRateCode; }
    void setBaudRateCode(qint32 code);
    // 5 to 8.
    qint32 DataBits() const { return m_DataBits; }
    void setDataBits(qint32 bits);
    // 0 one, 2 two; 1 (one and a half) is refused: Linux has no such setting.
    qint32 StopBitsCode() const { return m_StopBitsCode; }
    void setStopBitsCode(qint32 code);
    // 0 none, 1 odd, 2 even, 3 mark, 4 space.
    qint32 ParityCode() const { return m_ParityCode; }
    void setParityCode(qint32 code);

    qint32 PortIndex() const { return m_PortIndex; }
    void setPortIndex(qint32 index);
    qint32 LinkMode() const { return m_LinkMode; }
    void setLinkMode(qint32 mode);
    // The device path behind PortIndex.
    QString PortDevice() const;

    qint16 InBufferSize() const { return m_InBufferSize; }
    void setInBufferSize(qint16 size);
    qint16 OutBufferSize() const { return m_OutBufferSize; }
    void setOutBufferSize(qint16 size);

    bool DTR() const { return m_DTR; }
    void setDTR(bool on);
    bool RTS() const { return m_RTS; }
    void setRTS(bool on);
    bool CTS();
    bool DSR();
    bool CD();

    // Transaction: FrameTx is sent, ByteToReceive bytes are awaited for
    // TimeOutRx ms from the send. A length of 0 completes once the frame is out.
    QByteArray FrameTx() const { return m_FrameTx; }
    void setFrameTx(const QByteArray& frame) { m_FrameTx = frame; }
    qint16 ByteToReceive() const { return m_ByteToReceive; }
    void setByteToReceive(qint16 count);
    QByteArray FrameRx() const { return m_FrameRx; }
    qint32 TimeOutRx() const { return m_TimeOutRx; }
    void setTimeOutRx(qint32 milliseconds);
    void StartTxRx();
    // The length of a complete reply at the start of the bytes received that
    // is shorter than ByteToReceive (a device's refusal), or 0: such a reply
    // completes the transaction at once. None set: only ByteToReceive bytes do.
    using ShortReply = std::function<qsizetype(const QByteArray& received)>;
    void setShortReply(ShortReply test) { m_ShortReply = std::move(test); }
    const ShortReply& shortReply() const { return m_ShortReply; }
    // Frames are written in blocks of nBlockSize bytes with nTimeIntraBlockTx
    // ms between them; a block size of 0 writes whole frames. The values in
    // force are handed back.
    void SplitWriteFrame(qint16& nBlockSize, qint16& nTimeIntraBlockTx);

    // Telephone.
    QString DialNumber() const { return m_DialNumber; }
    void setDialNumber(const QString& number);
    bool UseDialingRules() const { return m_UseDialingRules; }
    void setUseDialingRules(bool on) { m_UseDialingRules = on; }
    QString CountryCode() const { return m_CountryCode; }
    void setCountryCode(const QString& code) { m_CountryCode = code; }
    QString AreaCode() const { return m_AreaCode; }
    void setAreaCode(const QString& code) { m_AreaCode = code; }
    // Names in stored order. Locations: the default alone while none is
    // stored, empty only when the store cannot be read. Modems: empty when
    // there is none.
    QStringList LocationList() const;
    QStringList DeviceList() const;
    // The chosen name, or the first of the list while none is chosen.
    QString CurrentLocation() const;
    // The listed location the name stands for (DialingSettings::locationFor);
    // 380 when none.
    void setCurrentLocation(const QString& name);
    QString CurrentDevice() const;
    void setCurrentDevice(const QString& name);
    QString LocationCountryCode() const;
    QString LocationAreaCode() const;
    // What goes after ATDT: the number without blanks, after the outside-line
    // prefix when UseDialingRules is set.
    QString DialString() const;
    // Ends the call or the dial: DTR low for HangUpTime, or where that cannot
    // be confirmed, "+++" between guard times and ATH0. Closes the port.
    void HangUp();
    // The location editor, modal over `parent`, as the program installed it
    // (DialingPropertiesBox); nothing is shown without one.
    void ShowDialingProperties(QObject* parent, const QString& number);

    // Waits of the modem, in ms.
    qint32 DialTimeOut() const { return m_DialTimeOut; }
    void setDialTimeOut(qint32 milliseconds);
    qint32 HangUpTime() const { return m_HangUpTime; }
    void setHangUpTime(qint32 milliseconds);

    // The dialling locations as listed (the default while none is stored)
    // and their editing.
    static QList<DialingLocation> DialingLocations();
    static bool SaveDialingLocation(const DialingLocation& location);
    static bool RemoveDialingLocation(const QString& name);
    // Why a location cannot be stored; empty when it can.
    static QString CheckDialingLocation(const DialingLocation& location);
    // Digits, '+', '*', '#', ',' and blanks only.
    static bool IsDialable(const QString& text);

signals:
    void TapiStatus(qint32 Status);
    void ModemDisconnected(qint32 Reason);
    void ModemConnected();
    void TapiError(const QString& Description);
    void CommStatus(qint32 Code, const QString& Description);

private:
    bool isClosed() const;
    [[noreturn]] void raiseInvalid(const QString& text) const;
    // Raises 380 "Invalid property value: <what>." unless `valid`.
    void requireValid(bool valid, const QString& what) const;
    void refuseWhileOpen(const QString& property) const;
    void openPort(const QString& device, const QString& portName);
    void applySettings();
    void closePort();
    void startDial();
    void endDial(qint32 reason, const QString& error);
    void dropCall(qint32 reason);
    void onReadyRead();
    void onLineError(QSerialPort::SerialPortError error, const QString& text);
    template <typename T> void changeSetting(T& member, T value);

    SerialLine m_Line;
    bool m_SerialOpen = false; // open in LinkMode 0; LinkMode 1 is the modem's state
    QString m_LastError;

    qint32 m_BaudRateCode = 3;
    qint32 m_DataBits = 8;
    qint32 m_StopBitsCode = 0;
    qint32 m_ParityCode = 0;
    qint32 m_PortIndex = 0;
    qint32 m_LinkMode = lmSerial;
    qint16 m_InBufferSize = 1024;
    qint16 m_OutBufferSize = 512;
    bool m_DTR = true;
    bool m_RTS = true;

    QByteArray m_FrameTx;
    QByteArray m_FrameRx;
    qint16 m_ByteToReceive = 0;
    qint32 m_TimeOutRx = 3000;
    ShortReply m_ShortReply;

    QString m_DialNumber;
    bool m_UseDialingRules = false;
    QString m_CountryCode;
    QString m_AreaCode;
    QString m_CurrentLocation;
    QString m_CurrentDevice;
    qint32 m_DialTimeOut = 60000;
    qint32 m_HangUpTime = 1000;

    // Destroyed before the line and the values they use.
    HayesModem m_Modem{m_Line, *this};
    LinkTransaction m_Transaction{m_Line, *this, m_FrameRx};
};
