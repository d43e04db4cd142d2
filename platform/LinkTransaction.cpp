#include "platform/LinkTransaction.h"

#include "platform/DialLinkObj.h"
#include "platform/SerialLine.h"

#include <QPointer>

namespace {
// Bytes kept from outside a transaction: enough to spot a "NO CARRIER" line.
constexpr qsizetype StrayTail = 64;
const QByteArray NoCarrier = QByteArrayLiteral("NO CARRIER");

// "NO CARRIER" on a line of its own, as a modem reports a lost call.
bool HasNoCarrierLine(const QByteArray& bytes) {
    for (qsizetype at = bytes.indexOf(NoCarrier); at >= 0; at = bytes.indexOf(NoCarrier, at + 1)) {
        const qsizetype end = at + NoCarrier.size();
        const bool startsLine = at == 0 || bytes[at - 1] == '\r' || bytes[at - 1] == '\n';
        const bool endsLine = end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n');
        if (startsLine && endsLine)
            return true;
    }
    return false;
}
} // namespace

LinkTransaction::LinkTransaction(SerialLine& line, const DialLinkObj& link, QByteArray& frameRx)
    : m_Line(line), m_Link(link), m_FrameRx(frameRx) {
    for (QTimer* timer : {&m_RxTimer, &m_BlockTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_RxTimer, &QTimer::timeout, this, &LinkTransaction::onReceiveTimeOut);
    connect(&m_BlockTimer, &QTimer::timeout, this, &LinkTransaction::writeNextBlock);
}

// A telephone link is open only while its call is up.
bool LinkTransaction::inCall() const {
    return m_Link.PortOpen() && m_Link.LinkMode() == DialLinkObj::lmTelephone;
}

void LinkTransaction::splitFrames(qint16 blockSize, qint16 pauseMs) {
    m_BlockSize = blockSize;
    m_BlockPause = pauseMs;
}

void LinkTransaction::start() {
    m_RxTimer.stop();
    m_BlockTimer.stop();
    m_PendingTx.clear();
    ++m_Serial;
    m_Collecting = true;
    if (!m_Link.PortOpen() || !m_Line.isOpen()) {
        endLater(DialLinkObj::csNotOpen, QStringLiteral("The link is not open."));
        return;
    }
    const QByteArray frame = m_Link.FrameTx();
    if (frame.size() > m_Link.OutBufferSize()) {
        endLater(DialLinkObj::csTxOverflow,
                 QStringLiteral("A frame of %1 bytes exceeds the output buffer of %2 bytes.")
                     .arg(frame.size())
                     .arg(m_Link.OutBufferSize()));
        return;
    }
    // Bytes that came outside a transaction answer no request of ours.
    m_Line.readAll();
    m_Stray.clear();
    m_Received.clear();
    m_PendingTx = frame;
    m_RxTimer.start(m_Link.TimeOutRx());
    writeNextBlock();
}

void LinkTransaction::endLater(qint32 code, const QString& text) {
    const quint32 serial = m_Serial;
    QMetaObject::invokeMethod(
        this,
        [this, serial, code, text] {
            if (serial == m_Serial && m_Collecting)
                finish(code, text);
        },
        Qt::QueuedConnection);
}

void LinkTransaction::writeNextBlock() {
    if (!m_Collecting)
        return;
    const qsizetype size =
        m_BlockSize > 0 ? qMin<qsizetype>(m_BlockSize, m_PendingTx.size()) : m_PendingTx.size();
    if (size > 0 && m_Line.write(m_PendingTx.left(size)) != size) {
        finish(DialLinkObj::csWriteError, QStringLiteral("Write error: %1.").arg(m_Line.errorString()));
        return;
    }
    // On the line at once, not at the event loop's next turn: the caller's
    // work waiting behind the request runs while the request travels.
    m_Line.flush();
    m_PendingTx.remove(0, size);
    if (!m_PendingTx.isEmpty())
        m_BlockTimer.start(m_BlockPause);
    else if (m_Link.ByteToReceive() == 0) {
        m_FrameRx.clear();
        endLater(DialLinkObj::csReplyComplete, QStringLiteral("Frame sent, no reply expected."));
    }
}

void LinkTransaction::finish(qint32 code, const QString& text) {
    m_Collecting = false;
    m_RxTimer.stop();
    m_BlockTimer.stop();
    m_PendingTx.clear();
    emit finished(code, text);
}

void LinkTransaction::reset() {
    m_RxTimer.stop();
    m_BlockTimer.stop();
    m_Collecting = false;
    m_PendingTx.clear();
    m_Stray.clear();
}

void LinkTransaction::onReceiveTimeOut() {
    if (!m_Collecting)
        return;
    m_FrameRx = m_Received;
    // A modem that lost the call answers with its own line in place of a reply.
    const bool lost = inCall() && HasNoCarrierLine(m_Received);
    const QPointer<LinkTransaction> alive(this);
    finish(DialLinkObj::csReceiveTimeOut, QStringLiteral("Receive time-out: %1 of %2 bytes.")
                                              .arg(m_Received.size())
                                              .arg(m_Link.ByteToReceive()));
    if (alive && lost && inCall())
        emit carrierLost();
}

void LinkTransaction::feed(const QByteArray& data) {
    const qint16 expected = m_Link.ByteToReceive();
    if (m_Collecting && expected > 0) {
        m_Received += data;
        qsizetype length = expected;
        if (m_Received.size() < expected) {
            length = m_Link.shortReply() ? m_Link.shortReply()(m_Received) : 0;
            if (length <= 0 || length >= expected)
                return;
        }
        m_FrameRx = m_Received.left(length);
        const QByteArray after = m_Received.mid(length);
        // A modem that lost the call right after the reply sends its line in
        // the same read: judged now, as nothing need follow it. The reply is
        // reported first, so it still counts.
        const bool lost = inCall() && HasNoCarrierLine(after);
        keepStray(after);
        const QPointer<LinkTransaction> alive(this);
        finish(DialLinkObj::csReplyComplete, QStringLiteral("Reply complete: %1 bytes.").arg(length));
        // The reply's handler may have ended the call or the link itself.
        if (alive && lost && inCall())
            emit carrierLost();
        return;
    }
    const QByteArray seen = m_Stray + data;
    keepStray(seen);
    if (inCall() && HasNoCarrierLine(seen))
        emit carrierLost();
}

void LinkTransaction::keepStray(const QByteArray& bytes) {
    m_Stray = bytes.size() > StrayTail ? bytes.right(StrayTail) : bytes;
}
