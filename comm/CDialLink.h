#pragma once

#include "comm/DialLinkTransaction.h"
#include "comm/DialLinkTrayIcon.h"
#include "platform/OwnerLife.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class DialLinkObj;
class QTimer;

// The link layer under the Modbus client: opens a serial port or dials a
// modem through the link control, runs one request/reply transaction at a
// time in 5 ms steps (send, wait for ByteToReceive bytes, let the client
// judge them, send again on errors up to the limits), redials a failing or
// dropped telephone line, honours a cancel request, and shows an icon in the
// notification area while the link is open. The step that sends a frame
// handed over and the step that judges a complete reply run as soon as the
// event loop is free; the timer's steps carry everything else.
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
    // Status of the last transaction, a LinkStatus: 0 success, 1 line error,
    // 2 time-out, 3 cancelled, 4 CRC error, 5 rejected frame, 6 telephone line error.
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
    // The length of a complete reply at the start of `received` that is
    // shorter than ByteToReceive (a device's refusal), or 0. Given to the link
    // control with every send.
    using ShortReply = std::function<qsizetype(const QByteArray& received)>;
    void setShortReply(ShortReply test) { m_ShortReply = std::move(test); }
    // From a VerifyFrameRx handler: the rejected reply is the device's refusal
    // of the request. The transaction ends at once with status 5 instead of
    // sending the frame again.
    void setFrameRxRefused();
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
    // Every end of a transaction, in every CommMode: what a waiting client wakes on.
    void TxRxEnded();

private:
    friend class DialLinkTransaction;

    // The bound control; raises ProgramError 91 when there is none.
    DialLinkObj* control() const;
    void runTimer();
    void haltTimer();
    // Runs a step as soon as the event loop is free, besides the timer's.
    void stepSoon();
    // One dial attempt after `wait` ms, reported by RedialingStatus.
    bool dial(qint32 wait);
    // The close itself, as a redial uses it too: the redial mark stays.
    void closeLink();

    QPointer<QTimer> m_Timer;
    QTimer* m_OwnTimer = nullptr;
    QPointer<DialLinkObj> m_Rs232;
    DialLinkTrayIcon m_TrayIcon;
    DialLinkTransaction m_Tx{*this};
    ShortReply m_ShortReply;

    // Current serial setting, as indexes of the code tables.
    qint32 m_BaudIndex = 3;
    qint32 m_ParityIndex = 2;
    qint32 m_StopBitsIndex = 0;

    bool m_RedialPending = false; // the line is dialled again before the next send
    bool m_Cancel = false;
    bool m_Closing = false; // closed or not yet connected: a dropped call is only traced
    qint16 m_RedialCount = -1;
    qint16 m_MaxErrorLineStatus = 3;
    bool m_RedialingIfSerialError = true;
    qint32 m_RedialWaitOpen = 10000;
    qint32 m_RedialWaitTransaction = 30000;
    // An open or a step that waits for the modem is its operation; declared
    // last, so that its waits end before any other member goes.
    OwnerLife m_Life;
};
