#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class DialLinkObj;
class SerialLine;

// One request/reply transaction at a time over the link: the frame is
// written, in blocks where asked, and exactly ByteToReceive bytes are
// collected within TimeOutRx, into the link control's received frame; a
// shorter complete reply the control's ShortReply test recognises ends it too.
// FrameTx, ByteToReceive, TimeOutRx and OutBufferSize are read from the link
// control when they are needed. Bytes outside a transaction, and those that
// follow a complete reply in the same read, are kept as a short tail, where a
// modem's "NO CARRIER" line shows a lost call.
class LinkTransaction : public QObject {
    Q_OBJECT
public:
    LinkTransaction(SerialLine& line, const DialLinkObj& link, QByteArray& frameRx);

    // Ends a running transaction unreported and starts a new one. Refusals
    // (link not open, frame too long) end it later, as a device would.
    void start();
    // Frames go out in blocks of `blockSize` bytes with `pauseMs` between
    // them; a block size of 0 writes whole frames.
    void splitFrames(qint16 blockSize, qint16 pauseMs);
    bool collecting() const { return m_Collecting; }
    // Bytes read from the line while it carries data.
    void feed(const QByteArray& data);
    // Ends the running transaction with this report.
    void finish(qint32 code, const QString& text);
    // Ends the running transaction unreported and forgets every byte.
    void reset();

signals:
    // A DialLinkObj::CommCode and its text.
    void finished(qint32 code, const QString& text);
    // A "NO CARRIER" line came during a call.
    void carrierLost();

private:
    void endLater(qint32 code, const QString& text);
    // Keeps the last StrayTail bytes of `bytes` as the stray tail.
    void keepStray(const QByteArray& bytes);
    void writeNextBlock();
    void onReceiveTimeOut();
    bool inCall() const;

    SerialLine& m_Line;
    const DialLinkObj& m_Link;
    QByteArray& m_FrameRx;
    QTimer m_RxTimer;    // receive time-out
    QTimer m_BlockTimer; // pause between blocks of a split frame
    qint16 m_BlockSize = 0;
    qint16 m_BlockPause = 0;
    QByteArray m_PendingTx; // blocks still to write
    QByteArray m_Received;  // bytes of the running transaction
    QByteArray m_Stray;     // bytes outside a transaction, tail only
    bool m_Collecting = false;
    quint32 m_Serial = 0; // tells a late queued end from the running transaction
};
