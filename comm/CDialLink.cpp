/*
 * Joins a link control, a timer and a transaction engine into one serial or telephone link. Create
 * wires them: timer ticks, line status and disconnections go to m_Tx, which holds the frames and
 * error limits, while the telephony messages are only traced. One of the two open methods then
 * sets up and opens the control, StartTxRx starts an exchange, and CloseRs232 ends a running one
 * before it closes the line. Create must have supplied a control first, since whatever goes
 * through control() throws without one.
 */
#include "comm/CDialLink.h"

#include "comm/DialLinkRedial.h"
#include "comm/DialLinkSerialCodes.h"
#include "comm/DialLinkText.h"
#include "comm/LinkStatus.h"
#include "common/CSystem.h"
#include "common/CTraceCode.h"
#include "platform/DialLinkObj.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QTimer>

namespace {
const QString Source = QStringLiteral("CDialLink");

constexpr int TickMs = 5;
// Receive timeouts in ms: the first is set by Create, the second once a telephone call is up.
constexpr qint32 CreateTimeOutRx = 3000;
constexpr qint32 CallTimeOutRx = 10000;

void Trace(const QString& text) {
    g_Trace->BugMessage(text);
}
} // namespace

CDialLink::CDialLink(QObject* parent) : QObject(parent) {}

CDialLink::~CDialLink() {
    // Nothing of the owner may run against a half-released link.
    blockSignals(true);
    if (m_Timer) {
        m_Timer->stop();
        // The timer may be the caller's and go on living, so its connection is cut here.
        disconnect(m_Timer, nullptr, this, nullptr);
    }
    if (m_Rs232) {
        disconnect(m_Rs232, nullptr, this, nullptr);
        CloseRs232();
    }
}

// May be called again: the former timer and control are disconnected first, so that no tick or
// status arrives twice or from a control no longer in use. Without a timer the link makes one of
// its own, once, and uses it again on later calls.
void CDialLink::Create(QTimer* Rs232Manager, DialLinkObj* Rs232, QObject* hWnd) {
    if (m_Timer)
        disconnect(m_Timer, nullptr, this, nullptr);
    if (m_Rs232)
        disconnect(m_Rs232, nullptr, this, nullptr);
    if (Rs232Manager == nullptr) {
        if (m_OwnTimer == nullptr)
            m_OwnTimer = new QTimer(this);
        Rs232Manager = m_OwnTimer;
    }
    m_Timer = Rs232Manager;
    // The timer stays stopped after Create; runTimer starts it.
    m_Timer->stop();
    m_Timer->setInterval(TickMs);
    connect(m_Timer, &QTimer::timeout, this, [this] { m_Tx.onTick(); });
    m_Tx.setCommMode(0);
    m_Rs232 = Rs232;
    if (Rs232 != nullptr) {
        connect(Rs232, &DialLinkObj::CommStatus, this,
                [this](qint32 code, const QString& description) { m_Tx.onCommStatus(code, description); });
        connect(Rs232, &DialLinkObj::ModemDisconnected, this,
                [this](qint32 reason) { m_Tx.onModemDisconnected(reason); });
        connect(Rs232, &DialLinkObj::ModemConnected, this,
                [] { Trace(QStringLiteral("Modem connected!!!!")); });
        connect(Rs232, &DialLinkObj::TapiError, this,
                [](const QString& description) { Trace(QStringLiteral("Tapi error:") + description); });
        connect(Rs232, &DialLinkObj::TapiStatus, this, [](qint32 status) {
            Trace(QStringLiteral("Tapi status: &H") + DialLinkText::Hex(status) + QStringLiteral("->") +
                  DialLinkText::TapiStateName(status));
        });
        Rs232->setTimeOutRx(CreateTimeOutRx);
    }
    m_TrayIcon.setWindow(hWnd);
}

// Throws instead of returning null, so callers use the result unchecked. The line signals (DTR,
// RTS, CD, DSR, CTS) test m_Rs232 themselves and read as false without a control.
DialLinkObj* CDialLink::control() const {
    if (m_Rs232.isNull())
        throw ProgramError(ErrorNumber::ObjectNotSet, Source,
                           QStringLiteral("The link has no link control."));
    return m_Rs232.data();
}

void CDialLink::runTimer() {
    if (m_Timer)
        m_Timer->start();
}

void CDialLink::haltTimer() {
    if (m_Timer)
        m_Timer->stop();
}

// Queued, so the step runs from the event loop after the current call has returned, not nested in
// it. The link is the context object: if it is deleted first, the step is dropped.
void CDialLink::stepSoon() {
    QMetaObject::invokeMethod(
        this, [this] { m_Tx.onTick(); }, Qt::QueuedConnection);
}

void CDialLink::setFrameRxRefused() {
    m_Tx.refuse();
}

// ---- opening and closing -------------------------------------------------

bool CDialLink::OpenRs232(qint32& nCom, qint32& BuadRate, qint32& Parity, qint32& StopBits) {
    // Holds the link for the length of the call; an open that does not get hold of it is traced
    // and refused.
    const OwnerLife::Operation operation(m_Life);
    if (!operation.acquired()) {
        Trace(DialLinkText::Refused());
        return false;
    }
    try {
        DialLinkObj* link = control();
        link->setLinkMode(DialLinkObj::lmSerial);
        // COM numbers count from 1 and port indexes from 0: COM3 is index 2.
        link->setPortIndex(nCom - 1);
        link->setBaudRateCode(DialLinkSerialCodes::baudCode(BuadRate));
        link->setDataBits(8);
        link->setParityCode(DialLinkSerialCodes::parityCode(Parity));
        link->setStopBitsCode(DialLinkSerialCodes::stopBitsCode(StopBits));
        link->setPortOpen(true);
        // The link or its control may go away during this wait, so on failure the method returns
        // without touching a member.
        if (!DialLinkRedial::waitWhileBusy(operation.watch(), m_Rs232))
            return false;
        // Kept even when the port turns out not to be open; Settings puts these indexes in place
        // of a -1.
        m_BaudIndex = BuadRate;
        m_ParityIndex = Parity;
        m_StopBitsIndex = StopBits;
        m_RedialPending = false;
        const bool open = control()->PortOpen();
        if (open)
            m_TrayIcon.show(DialLinkTrayIcon::SerialPort);
        return open;
    } catch (const ProgramError& error) {
        Trace(QStringLiteral("Porta COM") + QString::number(nCom) +
              QStringLiteral(" già aperta o non presente sul sistema."));
        Trace(error.description());
        return false;
    }
}

bool CDialLink::OpenTelephonComm(const QString& DialNumber, bool UseCompositionProperty,
                                 const QString& CurrentLocation, const QString& CurrentDevice) {
    const OwnerLife::Operation operation(m_Life);
    if (!operation.acquired()) {
        Trace(DialLinkText::Refused());
        return false;
    }
    const OwnerLife::Watch alive = operation.watch();
    try {
        DialLinkObj* link = control();
        link->setLinkMode(DialLinkObj::lmTelephone);
        link->setDialNumber(DialNumber);
        link->setUseDialingRules(UseCompositionProperty);
        link->setCurrentLocation(CurrentLocation);
        link->setCurrentDevice(CurrentDevice);
        // Both codes are read back from the control, so the location has to be set before them.
        link->setAreaCode(link->LocationAreaCode());
        link->setCountryCode(link->LocationCountryCode());

        // Stays true through all the attempts and is cleared only when the call is up, so a failed
        // open leaves it set.
        m_Closing = true;
        m_RedialPending = false;
        bool connected = false;
        m_RedialCount = 0;
        // With a limit of 3 this dials at most three times: at once, then twice with
        // m_RedialWaitOpen as the wait. A limit of 0 does not dial and reports failure.
        while (!connected && m_RedialCount < m_MaxErrorLineStatus) {
            connected = dial(m_RedialCount == 0 ? 0 : m_RedialWaitOpen);
            // Tested before the counter, which is a member and is gone if the link was deleted
            // while dialling.
            if (!alive)
                return false;
            ++m_RedialCount;
        }
        m_RedialCount = -1;
        if (!connected) {
            Trace(QStringLiteral("Apertura comunicazione telefonica non riuscita."));
            return false;
        }
        if (control()->PortOpen() && !CSystem().IsWindows9x())
            m_TrayIcon.show(DialLinkTrayIcon::TelephoneLine);
        // Replaces the 3 s set by Create; closing the call does not put the old value back.
        setTimeOutRx(CallTimeOutRx);
        m_Closing = false;
        return true;
    } catch (const ProgramError& error) {
        Trace(QStringLiteral("Apertura comunicazione telefonica non riuscita."));
        Trace(error.description());
        return false;
    }
}

// The cancel flag is passed as a function, not as a value, so that a cancel set while dialling can
// still be seen.
bool CDialLink::dial(qint32 wait) {
    return DialLinkRedial::run(
        m_Life.watch(), m_Rs232, wait, [this] { return m_Cancel; },
        [this](qint32 status, const QVariant& info) { emit RedialingStatus(status, info); });
}

void CDialLink::CloseRs232() {
    // A link closed on purpose redials no more; a transaction still running
    // could never end after it.
    m_RedialPending = false;
    if (m_Tx.inProgress()) {
        Trace(DialLinkText::ClosedDuringTransaction());
        // The transaction ends before the line closes, and its status tells a cancel by the user
        // from a line closed underneath it.
        m_Tx.end(m_Cancel ? LinkStatus::Cancelled : LinkStatus::LineError);
    }
    closeLink();
}

// Closes the line alone and leaves a transaction as it is; CloseRs232 deals with that first. A
// ProgramError, also the one for a missing control, is traced and goes no further, so the
// destructor can come through here.
void CDialLink::closeLink() {
    const OwnerLife::Watch alive = m_Life.watch();
    try {
        m_Closing = true;
        DialLinkObj* link = control();
        // A telephone link is hung up only while busy; otherwise closing the port is enough.
        if (link->LinkMode() == DialLinkObj::lmTelephone && link->Busy())
            link->HangUp();
        else
            link->setPortOpen(false);
        // Hanging up or closing may lead to the link being deleted, and the tray icon is a member.
        if (alive)
            m_TrayIcon.remove();
    } catch (const ProgramError&) {
        Trace(QStringLiteral("CloseRs232() non riuscita!!!!. Errore nella chiusura della porta."));
    }
}

// ---- serial setting ------------------------------------------------------

void CDialLink::Settings(qint32& BuadRate, qint32& Parity, qint32& StopBits) {
    // A value of -1 means "keep": with m_BaudIndex at 3, a BuadRate of -1 comes back to the caller
    // as 3, while 4 becomes the new m_BaudIndex.
    for (auto [value, current] : {std::pair{&BuadRate, &m_BaudIndex}, std::pair{&Parity, &m_ParityIndex},
                                  std::pair{&StopBits, &m_StopBitsIndex}}) {
        if (*value == -1)
            *value = *current;
        else
            *current = *value;
    }
    // Fetched after the indexes are stored, so without a control they have already changed when
    // this throws.
    DialLinkObj* link = control();
    link->setBaudRateCode(DialLinkSerialCodes::baudCode(BuadRate));
    link->setDataBits(8);
    link->setParityCode(DialLinkSerialCodes::parityCode(Parity));
    link->setStopBitsCode(DialLinkSerialCodes::stopBitsCode(StopBits));
}

void CDialLink::SplitWriteCommFrame(qint16& nBlockSize, qint16& nTimeIntraBlockTx) {
    control()->SplitWriteFrame(nBlockSize, nTimeIntraBlockTx);
}

// ---- properties ----------------------------------------------------------

qint32 CDialLink::CommMode() const {
    return m_Tx.commMode();
}

void CDialLink::setCommMode(qint32 mode) {
    m_Tx.setCommMode(mode);
}

qint32 CDialLink::Error() const {
    return m_Tx.error();
}

void CDialLink::setCancelTxRx(bool cancel) {
    m_Cancel = cancel;
    // On a busy telephone line the flag is not left to be noticed: the call is hung up at once.
    // The error is set first, because hanging up can raise ModemDisconnected, which goes to m_Tx.
    if (cancel && m_Rs232 && m_Rs232->LinkMode() == DialLinkObj::lmTelephone && m_Rs232->Busy()) {
        m_Tx.setError(LinkStatus::Cancelled);
        m_Rs232->HangUp();
    }
}

bool CDialLink::DTR() const {
    return m_Rs232 && m_Rs232->DTR();
}

void CDialLink::setDTR(bool on) {
    // Without an open port the request is dropped and not remembered, so it has to be made after
    // opening.
    if (m_Rs232 && m_Rs232->PortOpen())
        m_Rs232->setDTR(on);
}

bool CDialLink::RTS() const {
    return m_Rs232 && m_Rs232->RTS();
}

void CDialLink::setRTS(bool on) {
    if (m_Rs232 && m_Rs232->PortOpen())
        m_Rs232->setRTS(on);
}

qint16 CDialLink::InBufferSize() const {
    return control()->InBufferSize();
}

void CDialLink::setInBufferSize(qint16 size) {
    control()->setInBufferSize(size);
}

qint16 CDialLink::OutBufferSize() const {
    return control()->OutBufferSize();
}

void CDialLink::setOutBufferSize(qint16 size) {
    control()->setOutBufferSize(size);
}

bool CDialLink::CD() const {
    return m_Rs232 && m_Rs232->CD();
}

bool CDialLink::DSR() const {
    return m_Rs232 && m_Rs232->DSR();
}

bool CDialLink::CTS() const {
    return m_Rs232 && m_Rs232->CTS();
}

void CDialLink::setFrameTx(const QByteArray& frame) {
    m_Tx.setFrameTx(frame);
}

QByteArray CDialLink::FrameRx() const {
    return m_Tx.frameRx();
}

void CDialLink::setByteToReceive(qint16 count) {
    m_Tx.setByteToReceive(count);
}

qint16 CDialLink::ByteToReceive() const {
    return m_Tx.byteToReceive();
}

bool CDialLink::TxRxInProgress() const {
    return m_Tx.inProgress();
}

void CDialLink::StartTxRx() {
    m_Tx.start();
}

qint32 CDialLink::TimeOutRx() const {
    // The setter passes any value on, but reading back more than 32767 ms raises Overflow: 40000
    // can be set and not read.
    const qint32 value = control()->TimeOutRx();
    if (value > 32767)
        throw ProgramError(ErrorNumber::Overflow, Source, QStringLiteral("Overflow"));
    return value;
}

void CDialLink::setTimeOutRx(qint32 milliseconds) {
    control()->setTimeOutRx(milliseconds);
}

qint16 CDialLink::MaxErrorTimeOut() const {
    // The timeout, CRC and frame limits are kept by the transaction's error counters, not by the
    // link.
    return m_Tx.errors().maxTimeOut();
}

void CDialLink::setMaxErrorTimeOut(qint16 limit) {
    m_Tx.errors().setMaxTimeOut(limit);
}

qint16 CDialLink::MaxErrorCRC() const {
    return m_Tx.errors().maxCrc();
}

void CDialLink::setMaxErrorCRC(qint16 limit) {
    m_Tx.errors().setMaxCrc(limit);
}

qint16 CDialLink::MaxErrorFrameRx() const {
    return m_Tx.errors().maxFrame();
}

void CDialLink::setMaxErrorFrameRx(qint16 limit) {
    m_Tx.errors().setMaxFrame(limit);
}

qint16 CDialLink::MaxErrorLineStatus() const {
    return m_MaxErrorLineStatus;
}

void CDialLink::setMaxErrorLineStatus(qint16 limit) {
    // Unlike the other limits this one belongs to the link; OpenTelephonComm takes it as its
    // number of dialling attempts.
    m_MaxErrorLineStatus = limit;
}

bool CDialLink::RedialingIfSerialError() const {
    return m_RedialingIfSerialError;
}

void CDialLink::setRedialingIfSerialError(bool on) {
    m_RedialingIfSerialError = on;
}

QObject* CDialLink::HandleWnd() const {
    return m_TrayIcon.window();
}

qint32 CDialLink::RedialWaitOpen() const {
    return m_RedialWaitOpen;
}

void CDialLink::setRedialWaitOpen(qint32 milliseconds) {
    // Used from the second dialling attempt of an open onwards; the first has no wait.
    m_RedialWaitOpen = milliseconds;
}

qint32 CDialLink::RedialWaitTransaction() const {
    return m_RedialWaitTransaction;
}

void CDialLink::setRedialWaitTransaction(qint32 milliseconds) {
    m_RedialWaitTransaction = milliseconds;
}
