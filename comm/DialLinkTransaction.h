#pragma once

#include "comm/DialLinkErrorCounts.h"

#include <QByteArray>
#include <QString>

class CDialLink;

// The one request/reply exchange of a link, stepped by the owner's 5 ms timer,
// at once when a frame is handed over or a reply is complete, and by the link
// control's reports: hand the frame to the control, wait for
// the reply, let the link's handlers judge it, send again after errors until
// a limit is reached, redial a telephone line that failed or dropped, and end
// with a status. It works on the control, the timer and the link state of its
// CDialLink.
class DialLinkTransaction {
public:
    explicit DialLinkTransaction(CDialLink& link);
    DialLinkTransaction(const DialLinkTransaction&) = delete;
    DialLinkTransaction& operator=(const DialLinkTransaction&) = delete;

    void start();
    // Ends the running transaction with `status` (1 line error, 2 time-out,
    // 3 cancelled, 4 CRC error, 5 rejected frame, 6 telephone line error).
    void end(qint32 status);

    // A tick of the timer and the control's reports.
    void onTick();
    void onCommStatus(qint32 code, const QString& description);
    void onModemDisconnected(qint32 reason);

    // The reply being judged is the device's refusal: no send again.
    void refuse() { m_Refused = true; }

    bool inProgress() const { return m_InProgress; }
    qint32 error() const { return m_Error; }
    void setError(qint32 status) { m_Error = status; }
    qint32 commMode() const { return m_CommMode; }
    void setCommMode(qint32 mode) { m_CommMode = mode; }
    QByteArray frameTx() const { return m_FrameTx; }
    void setFrameTx(const QByteArray& frame);
    qint16 byteToReceive() const { return m_ByteToReceive; }
    void setByteToReceive(qint16 count);
    QByteArray frameRx() const { return m_FrameRx; }
    DialLinkErrorCounts& errors() { return m_Errors; }
    const DialLinkErrorCounts& errors() const { return m_Errors; }

private:
    void sendStep();
    void receiveStep();
    // Ends the transaction when `ending` holds one; true when it did.
    bool endWith(const std::optional<DialLinkErrorCounts::Ending>& ending);
    void readFrame();

    CDialLink& m_Link;
    QByteArray m_FrameTx;
    qint16 m_ByteToReceive = 0;
    QByteArray m_FrameRx;
    bool m_InProgress = false;
    qint32 m_CommMode = 0;
    qint32 m_Error = 0;
    bool m_SendPending = false;
    bool m_ReplyComplete = false;
    bool m_AwaitingReply = false; // the frame is with the control
    bool m_Refused = false;
    DialLinkErrorCounts m_Errors;
};
