#include "platform/HayesModem.h"

#include "platform/DialLinkObj.h"
#include "platform/MessageWait.h"
#include "platform/SerialLine.h"
#include "platform/StringTable.h"

#include <QDeadlineTimer>
#include <QPointer>

namespace {
// A modem answers an AT command well within this.
constexpr qint32 CommandTimeOut = 5000;
constexpr int CarrierPollMs = 200;
// Longer than any reply line: bytes without a line end are noise.
constexpr qsizetype MaxLine = 256;

// The edition's words for a modem that did not take a command.
constexpr int CommandRefused = 1883;
constexpr int DialRefused = 1884;
constexpr int NoAnswer = 1885;

struct DialFailure {
    const char* result;
    qint32 reason;
};
// Final result codes of a dial that did not connect. NO CARRIER here means
// no answering carrier came.
constexpr DialFailure DialFailures[] = {
    {"BUSY", DialLinkObj::dcBusy},
    {"NO ANSWER", DialLinkObj::dcNoAnswer},
    {"NO CARRIER", DialLinkObj::dcNoAnswer},
    {"NO DIALTONE", DialLinkObj::dcNoDialtone},
    {"NO DIAL TONE", DialLinkObj::dcNoDialtone},
    {"DELAYED", DialLinkObj::dcCongestion},
    {"BLACKLISTED", DialLinkObj::dcReject},
};

bool IsResultLine(const QByteArray& line) {
    return line == "OK" || line == "ERROR" || line == "NO CARRIER";
}
} // namespace

HayesModem::HayesModem(SerialLine& line, const DialLinkObj& link) : m_Line(line), m_Link(link) {
    m_CommandTimer.setSingleShot(true);
    m_CommandTimer.setTimerType(Qt::PreciseTimer);
    m_CarrierTimer.setInterval(CarrierPollMs);
    connect(&m_CommandTimer, &QTimer::timeout, this, &HayesModem::onCommandTimeOut);
    connect(&m_CarrierTimer, &QTimer::timeout, this, &HayesModem::onCarrierPoll);
}

bool HayesModem::busy() const {
    return m_State == State::Resetting || m_State == State::SettingEcho || m_State == State::Dialing ||
           m_State == State::HangingUp;
}

void HayesModem::reset() {
    m_CommandTimer.stop();
    m_CarrierTimer.stop();
    m_Buffer.clear();
    m_State = State::Idle;
}

void HayesModem::dial(const QString& number) {
    m_Number = number;
    m_Buffer.clear();
    m_State = State::Resetting;
    sendCommand(QByteArrayLiteral("ATZ"));
    emit statusChanged(DialLinkObj::tsInitialize);
}

void HayesModem::writeRaw(const QByteArray& bytes) {
    if (m_Line.isOpen())
        m_Line.write(bytes);
}

void HayesModem::sendCommand(const QByteArray& command) {
    writeRaw(command + '\r');
    m_CommandTimer.start(CommandTimeOut);
}

QByteArray HayesModem::feed(const QByteArray& data) {
    m_Buffer += data;
    // Each line is taken out before it is handled: a handler may wait and so
    // come back here with more bytes.
    for (;;) {
        qsizetype end = 0;
        while (end < m_Buffer.size() && m_Buffer[end] != '\r' && m_Buffer[end] != '\n')
            ++end;
        if (end == m_Buffer.size())
            break;
        const QByteArray line = m_Buffer.left(end).trimmed();
        m_Buffer.remove(0, end + 1);
        if (!line.isEmpty())
            onLine(line);
        if (m_State == State::Connected) {
            QByteArray rest = m_Buffer;
            m_Buffer.clear();
            return rest;
        }
        if (m_State == State::Idle)
            return {};
    }
    if (m_Buffer.size() > MaxLine)
        m_Buffer.clear();
    return {};
}

void HayesModem::onLine(const QByteArray& line) {
    // The echo of our own command before ATE0 takes effect.
    if (line.startsWith("AT"))
        return;
    switch (m_State) {
    case State::Resetting:
        if (line == "OK") {
            m_State = State::SettingEcho;
            sendCommand(QByteArrayLiteral("ATE0V1"));
        } else if (line == "ERROR") {
            emit dialFailed(0, StringTable::format(CommandRefused, {m_Line.device(), QStringLiteral("ATZ")}));
        }
        break;
    case State::SettingEcho:
        if (line == "OK") {
            m_State = State::Dialing;
            sendCommand("ATDT" + m_Number.toLatin1());
            m_CommandTimer.start(m_Link.DialTimeOut());
            emit statusChanged(DialLinkObj::tsDialtone);
            if (m_State == State::Dialing)
                emit statusChanged(DialLinkObj::tsDialing);
        } else if (line == "ERROR") {
            emit dialFailed(0,
                            StringTable::format(CommandRefused, {m_Line.device(), QStringLiteral("ATE0V1")}));
        }
        break;
    case State::Dialing:
        onDialResult(line);
        break;
    case State::HangingUp:
        if (IsResultLine(line))
            m_ResultSeen = true;
        break;
    default:
        break;
    }
}

void HayesModem::onDialResult(const QByteArray& line) {
    if (line.startsWith("CONNECT")) {
        m_CommandTimer.stop();
        m_State = State::Connected;
        // Watch the carrier only where the port shows it and it is up now.
        bool supported = false;
        const QSerialPort::PinoutSignals lines = m_Line.pinout(&supported);
        if (supported && lines.testFlag(QSerialPort::DataCarrierDetectSignal))
            m_CarrierTimer.start();
        emit connected();
        return;
    }
    if (line == "RINGING") {
        emit statusChanged(DialLinkObj::tsRingback);
        return;
    }
    if (line == "ERROR") {
        emit dialFailed(0, StringTable::format(DialRefused, {m_Line.device(), m_Number}));
        return;
    }
    for (const DialFailure& failure : DialFailures) {
        if (line == failure.result) {
            emit dialFailed(failure.reason, {});
            return;
        }
    }
    // Other lines (information of the modem) change nothing.
}

void HayesModem::onCommandTimeOut() {
    switch (m_State) {
    case State::Resetting:
    case State::SettingEcho:
        emit dialFailed(0, StringTable::format(NoAnswer, {m_Line.device()}));
        break;
    case State::Dialing:
        // Any character ends a dial in progress.
        writeRaw(QByteArrayLiteral("\r"));
        m_Line.flush();
        emit dialFailed(DialLinkObj::dcNoAnswer, {});
        break;
    default:
        break;
    }
}

void HayesModem::onCarrierPoll() {
    if (m_State != State::Connected) {
        m_CarrierTimer.stop();
        return;
    }
    bool supported = false;
    const QSerialPort::PinoutSignals lines = m_Line.pinout(&supported);
    if (!supported)
        m_CarrierTimer.stop();
    else if (!lines.testFlag(QSerialPort::DataCarrierDetectSignal))
        emit carrierLost();
}

bool HayesModem::waitForResult(qint32 milliseconds) {
    const QPointer<HayesModem> alive(this);
    const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    while (!m_ResultSeen && m_Line.isOpen() && !deadline.hasExpired()) {
        // Bytes read while the owner's readyRead handler waits come without a
        // second signal: take them here.
        if (m_Line.bytesAvailable() > 0)
            feed(m_Line.readAll());
        if (m_ResultSeen)
            break;
        MessageWait::waitFor(10);
        if (!alive)
            return false;
    }
    return m_ResultSeen;
}

bool HayesModem::dropDtr() {
    if (!m_Line.isOpen())
        return true;
    if (!m_Line.trySetDtr(false))
        return false;
    const QPointer<HayesModem> alive(this);
    MessageWait::waitFor(m_Link.HangUpTime());
    if (!alive)
        return true;
    m_Line.trySetDtr(m_Link.DTR());
    // Only a carrier seen gone proves the modem let the line go.
    bool supported = false;
    const QSerialPort::PinoutSignals lines = m_Line.pinout(&supported);
    return supported && !lines.testFlag(QSerialPort::DataCarrierDetectSignal);
}

void HayesModem::hangUp() {
    const bool inCall = m_State == State::Connected;
    m_CommandTimer.stop();
    m_CarrierTimer.stop();
    m_Buffer.clear();
    m_ResultSeen = false;
    m_State = State::HangingUp;
    const QPointer<HayesModem> alive(this);
    if (!inCall)
        writeRaw(QByteArrayLiteral("\r")); // any character ends a dial in progress
    const bool dropped = dropDtr();
    if (!alive || dropped)
        return;
    if (inCall) {
        // Back to command mode: silence, "+++", silence.
        MessageWait::waitFor(m_Link.HangUpTime());
        if (!alive)
            return;
        m_ResultSeen = false;
        writeRaw(QByteArrayLiteral("+++"));
        waitForResult(m_Link.HangUpTime() + CommandTimeOut);
        if (!alive)
            return;
    }
    m_ResultSeen = false;
    writeRaw(QByteArrayLiteral("ATH0\r"));
    waitForResult(CommandTimeOut);
}
