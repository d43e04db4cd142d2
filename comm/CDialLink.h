#pragma once

#include "comm/DialLinkTransaction.h"
#include "comm/DialLinkTrayIcon.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>

class DialLinkObj;
class QTimer;

// The link layer under the Modbus client: opens a serial port or dials a
// modem through the link control, runs one request/reply transaction at a
// time on a 5 ms timer (send, wait for ByteToReceive bytes, let the client
// judge them, send again on errors up to the limits), redials a failing or
// dropped telephone line, honours a cancel request, and shows an icon in the
// notification area while the link is open.
class CDialLink : public QObject {
    Q_OBJECT
public:
    explicit CDialLink(QObject* parent = nullptr);
    // Closes the link.
    ~CDialLink() override;

    // Binds the owner's timer (stopped, set to 5 ms), the link control (its
    // events are handled here; receive time-out 3000 ms) and the window that
    // owns the notification-area icon (null: no icon is ever shown).
    void Create(QTimer* Rs232Manager, DialLinkObj* Rs232, QObject* hWnd);

    // nCom counts from 1; the others are indexes of the baud, parity and
    // stop-bit tables.
    bool OpenRs232(qint32& nCom, qint32& BuadRate, qint32& Parity, qint32& StopBits);
    bool OpenTelephonComm(const QString& DialNumber, bool UseCompositionProperty,
                          const QString& CurrentLocation, const QString& CurrentDevice);
    void CloseRs232();
    // -1 in an argument asks for (and keeps) the current index.
    void Settings(qint32& BuadRate, qint32& Parity, qint32& StopBits);
    void SplitWriteCommFrame(qint16& nBlockSize, qint16& nTimeIntraBlockTx);
    void StartTxRx();

    qint32 CommMode() const;
    void setCommMode(qint32 mode);
    // Status of the last transaction: 0 success, 1 line error, 2 time-out,
    // 3 cancelled, 4 CRC error, 5 rejected frame, 6 telephone line error.
    qint32 Error() const;
    void setCancelTxRx(bool cancel);
    bool DTR() const;
    void setDTR(bool on);
    bool RTS() const;
    void setRTS(bool on);
    qint16 InBufferSize() const;
    void setInBufferSize(qint16 size);
    qint16 OutBufferSize() const;
    void setOutBufferSize(qint16 size);
    bool CD() const;
    bool DSR() const;
    bool CTS() const;
    // Ignored while a transaction runs.
    void setFrameTx(const QByteArray& frame);
    // Empty (null) until bytes were read.
    QByteArray FrameRx() const;
    void setByteToReceive(qint16 count);
    qint16 ByteToReceive() const;
    bool TxRxInProgress() const;
    qint32 TimeOutRx() const;
    void setTimeOutRx(qint32 milliseconds);
    qint16 MaxErrorTimeOut() const;
    void setMaxErrorTimeOut(qint16 limit);
    qint16 MaxErrorCRC() const;
    void setMaxErrorCRC(qint16 limit);
    qint16 MaxErrorFrameRx() const;
    void setMaxErrorFrameRx(qint16 limit);
    qint16 MaxErrorLineStatus() const;
    void setMaxErrorLineStatus(qint16 limit);
    bool RedialingIfSerialError() const;
    void setRedialingIfSerialError(bool on);
    QObject* HandleWnd() const;

    // The waits before a dial attempt (10000 ms while opening, 30000 ms during
    // a transaction); tests shorten them, the rules stay the same.
    qint32 RedialWaitOpen() const;
    void setRedialWaitOpen(qint32 milliseconds);
    qint32 RedialWaitTransaction() const;
    void setRedialWaitTransaction(qint32 milliseconds);

signals:
    void UARTError();
    void TimeOutError();
    void CRCError();
    void RedialingError();
    // Every complete reply; a handler sets CRCOK false to reject it.
    void VerifyCRC(const QByteArray& FrameRx, bool& CRCOK);
    void EndTxRx();
    void CancelError();
    void FrameRxError();
    // After VerifyCRC accepted the reply; FrameRxOK false rejects it.
    void VerifyFrameRx(const QByteArray& FrameRx, bool& FrameRxOK);
    // 0: waiting Info milliseconds before a dial; 1: dialling Info; 2: done, Info = connected.
    void RedialingStatus(qint32 DialingStatus, const QVariant& Info);

private:
    friend class DialLinkTransaction;

    // The bound control; raises ProgramError 91 when there is none.
    DialLinkObj* control() const;
    void runTimer();
    void haltTimer();
    // One dial attempt after `wait` ms, reported by RedialingStatus.
    bool dial(qint32 wait);
    // The close itself, as a redial uses it too: the redial mark stays.
    void closeLink();

    QPointer<QTimer> m_Timer;
    QTimer* m_OwnTimer = nullptr;
    QPointer<DialLinkObj> m_Rs232;
    DialLinkTrayIcon m_TrayIcon;
    DialLinkTransaction m_Tx{*this};

    // Current serial setting, as indexes of the code tables.
    qint32 m_BaudIndex = 3;
    qint32 m_ParityIndex = 2;
    qint32 m_StopBitsIndex = 0;

    bool m_RedialPending = false; // the line is dialled again before the next send
    bool m_Cancel = false;
    bool m_Closing = false; // closed or not yet connected: a dropped call is only traced
    // An open or a step that waits for the modem; shared, so that a guard
    // outlives this object when a window message deletes it during the wait.
    std::shared_ptr<bool> m_Busy = std::make_shared<bool>(false);
    qint16 m_RedialCount = -1;
    qint16 m_MaxErrorLineStatus = 3;
    bool m_RedialingIfSerialError = true;
    qint32 m_RedialWaitOpen = 10000;
    qint32 m_RedialWaitTransaction = 30000;
};
