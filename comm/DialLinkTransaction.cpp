#include "comm/DialLinkTransaction.h"

#include "comm/CDialLink.h"
#include "comm/DialLinkText.h"
#include "comm/LinkStatus.h"
#include "common/CTraceCode.h"
#include "platform/DialLinkObj.h"
#include "platform/ProgramError.h"

namespace {
void Trace(const QString& text) {
    g_Trace->BugMessage(text);
}
} // namespace

DialLinkTransaction::DialLinkTransaction(CDialLink& link) : m_Link(link) {}

void DialLinkTransaction::setFrameTx(const QByteArray& frame) {
    if (!m_InProgress)
        m_FrameTx = frame;
}

void DialLinkTransaction::setByteToReceive(qint16 count) {
    if (!m_InProgress)
        m_ByteToReceive = count;
}

void DialLinkTransaction::start() {
    if (m_InProgress) {
        // Called from inside the wait of the running transaction.
        Trace(DialLinkText::Refused());
        return;
    }
    m_Errors.clear();
    m_Error = 0;
    m_InProgress = true;
    const DialLinkObj* control = m_Link.m_Rs232.data();
    // A telephone link that lost its call while idle redials at the first send.
    const bool redialFirst =
        m_Link.m_RedialPending && control != nullptr && control->LinkMode() == DialLinkObj::lmTelephone;
    if (!(control != nullptr && control->PortOpen()) && !redialFirst) {
        Trace(QStringLiteral("La porta di comunicazione risulta chiusa!!"));
        end(LinkStatus::LineError);
        return;
    }
    m_SendPending = true;
    m_Link.runTimer();
    m_Link.stepSoon();
}

void DialLinkTransaction::end(qint32 status) {
    m_Link.haltTimer();
    m_AwaitingReply = false;
    m_InProgress = false;
    m_Error = status;
    const OwnerLife::Watch alive = m_Link.m_Life.watch();
    if (m_CommMode == 0) {
        switch (status) {
        case LinkStatus::LineError:
            emit m_Link.UARTError();
            break;
        case LinkStatus::TimeOut:
            emit m_Link.TimeOutError();
            break;
        case LinkStatus::Cancelled:
            emit m_Link.CancelError();
            break;
        case LinkStatus::CrcError:
            emit m_Link.CRCError();
            break;
        case LinkStatus::FrameError:
            emit m_Link.FrameRxError();
            break;
        case LinkStatus::TelephoneLineError:
            emit m_Link.RedialingError();
            break;
        default:
            break;
        }
    }
    if (alive)
        emit m_Link.TxRxEnded();
}

bool DialLinkTransaction::endWith(const std::optional<DialLinkErrorCounts::Ending>& ending) {
    if (!ending)
        return false;
    Trace(ending->trace);
    end(ending->status);
    return true;
}

void DialLinkTransaction::readFrame() {
    if (m_Link.m_Rs232.isNull())
        return;
    const QByteArray bytes = m_Link.m_Rs232->FrameRx();
    // Once read, even nothing is an array.
    m_FrameRx = bytes.isNull() ? QByteArray("") : bytes;
}

void DialLinkTransaction::onTick() {
    // A step waiting for a dial goes on by itself when the wait is over.
    if (m_Link.m_Life.busy())
        return;
    const OwnerLife::Watch alive = m_Link.m_Life.watch();
    if (m_SendPending) {
        m_SendPending = false;
        sendStep();
        if (!alive)
            return;
    }
    if (m_ReplyComplete) {
        m_ReplyComplete = false;
        receiveStep();
        if (!alive)
            return;
    }
    if (!m_InProgress && !m_SendPending && !m_ReplyComplete)
        m_Link.haltTimer();
}

void DialLinkTransaction::sendStep() {
    // Marks the link busy, so that no tick steps in while a dial waits.
    const OwnerLife::Operation operation(m_Link.m_Life);
    m_Link.haltTimer();
    m_AwaitingReply = false;
    if (m_Link.m_Cancel) {
        Trace(QStringLiteral("Annullata operazione di Tx Rx"));
        end(LinkStatus::Cancelled);
        return;
    }
    if (m_Link.m_Rs232.isNull()) {
        end(LinkStatus::LineError);
        return;
    }
    const bool telephone = m_Link.m_Rs232->LinkMode() == DialLinkObj::lmTelephone;
    if (!telephone || !m_Link.m_RedialingIfSerialError) {
        if (endWith(m_Errors.limitEnding()))
            return;
    } else {
        if (m_Errors.anyLimit()) {
            m_Link.closeLink();
            m_Link.m_RedialPending = true;
            ++m_Link.m_RedialCount;
        }
        if (m_Link.m_RedialCount >= m_Link.m_MaxErrorLineStatus) {
            endWith(m_Errors.modemEnding());
            return;
        }
    }
    if (endWith(m_Errors.frameEnding()))
        return;
    if (telephone && m_Link.m_RedialPending) {
        Trace(QStringLiteral("Ricomposizione nr.") + QString::number(m_Link.m_RedialCount + 1));
        const OwnerLife::Watch alive = operation.watch();
        const bool connected = m_Link.dial(m_Link.m_RedialWaitTransaction);
        // The link may have been released or closed during the wait.
        if (!alive || !m_InProgress)
            return;
        if (!connected) {
            ++m_Link.m_RedialCount;
            m_SendPending = true;
            m_Link.runTimer();
            return;
        }
        m_Errors.clear();
        m_Link.m_RedialPending = false;
    }
    if (m_Link.m_Rs232.isNull()) {
        end(LinkStatus::LineError);
        return;
    }
    // A hand-over the control refuses ends as a line error: the control then
    // reports the refused frame with its next CommStatus.
    try {
        m_Link.m_Rs232->setByteToReceive(m_ByteToReceive);
    } catch (const ProgramError&) {
    }
    m_Link.m_Rs232->setShortReply(m_Link.m_ShortReply);
    m_Link.m_Rs232->setFrameTx(m_FrameTx);
    m_Link.m_Rs232->StartTxRx();
    m_AwaitingReply = true;
    m_Link.runTimer();
}

void DialLinkTransaction::receiveStep() {
    m_Link.haltTimer();
    m_AwaitingReply = false;
    m_Refused = false;
    const OwnerLife::Watch alive = m_Link.m_Life.watch();
    readFrame();
    const QByteArray frame = m_FrameRx;
    bool crcOk = true;
    bool frameOk = true;
    // A handler's failure leaves the verdict as it stood.
    try {
        emit m_Link.VerifyCRC(frame, crcOk);
    } catch (const ProgramError&) {
    }
    if (!alive)
        return;
    if (crcOk) {
        try {
            emit m_Link.VerifyFrameRx(frame, frameOk);
        } catch (const ProgramError&) {
        }
        if (!alive)
            return;
    }
    // A handler closed the link, which ended the transaction.
    if (!m_InProgress)
        return;
    if (crcOk && frameOk) {
        if (m_CommMode == 0)
            emit m_Link.EndTxRx();
        if (!alive)
            return;
        m_InProgress = false;
        emit m_Link.TxRxEnded();
        return;
    }
    if (m_Refused) {
        Trace(QStringLiteral("Richiesta rifiutata dallo strumento"));
        end(LinkStatus::FrameError);
        return;
    }
    Trace(crcOk ? m_Errors.addFrameError() : m_Errors.addCrcError());
    m_SendPending = true;
    m_Link.runTimer();
}

void DialLinkTransaction::onCommStatus(qint32 code, const QString& description) {
    g_Trace->BugTraceDisable();
    if (g_Trace->BugTracing())
        Trace(QStringLiteral("CommStatus event:") + QString::number(code) + QStringLiteral("->") + description);
    g_Trace->BugTraceEnable();
    m_Link.haltTimer();
    // Every report ends the control's own exchange.
    m_AwaitingReply = false;
    switch (code) {
    case DialLinkObj::csReadError:
    case DialLinkObj::csWriteError:
    case DialLinkObj::csDeviceGone:
    case DialLinkObj::csTxOverflow:
    case DialLinkObj::csNotOpen:
    case DialLinkObj::csOtherError:
        if (m_InProgress) {
            Trace(m_Errors.addLineError());
            m_SendPending = true;
        } else {
            // Sending the last frame again could repeat a command.
            Trace(DialLinkText::IdleLineError());
        }
        break;
    case DialLinkObj::csReplyComplete:
        m_ReplyComplete = true;
        // The reply is judged now, not at the next tick.
        m_Link.stepSoon();
        break;
    case DialLinkObj::csReceiveTimeOut:
        if (m_InProgress) {
            readFrame();
            Trace(m_Errors.addTimeOut());
            m_SendPending = true;
        }
        break;
    default:
        break;
    }
    m_Link.runTimer();
}

void DialLinkTransaction::onModemDisconnected(qint32 reason) {
    Trace(QStringLiteral("Modem disconnected!!!! &H") + DialLinkText::Hex(reason) + QStringLiteral("->") +
          DialLinkText::DisconnectName(reason));
    if (!m_Link.m_Closing) {
        m_Link.m_RedialPending = true;
        if (m_InProgress && m_ReplyComplete) {
            // The reply came before the call dropped: judge it first. Sending
            // the frame again could repeat a command the device has carried out.
            Trace(DialLinkText::CallDroppedAfterReply());
        } else if (m_InProgress) {
            m_Link.haltTimer();
            m_AwaitingReply = false;
            m_SendPending = true;
            m_Link.runTimer();
        } else {
            // No frame goes again by itself: the next one redials first.
            Trace(DialLinkText::IdleCallDropped());
        }
    } else if (m_InProgress && m_AwaitingReply) {
        // The control let the call go with our frame: no report of it will come.
        m_AwaitingReply = false;
        Trace(DialLinkText::ReplyLostWithCall());
        m_Link.haltTimer();
        m_SendPending = true;
        m_Link.runTimer();
    }
}
