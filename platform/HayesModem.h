#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class DialLinkObj;
class SerialLine;

// The Hayes dialogue with a modem on an open line: ATZ, ATE0V1, ATDT and the
// result of the dial, the carrier watch during the call, and the hang-up.
// The number, the waits and the DTR level are read from the link control at
// the moment they are needed. Opening and closing the line is the link
// control's: on a failed dial or a lost call the modem only reports, and the
// link control closes the line and calls reset().
class HayesModem : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Resetting, SettingEcho, Dialing, Connected, HangingUp };

    HayesModem(SerialLine& line, const DialLinkObj& link);

    State state() const { return m_State; }
    // Resetting, dialling or hanging up.
    bool busy() const;
    // Starts the dialogue on the line just opened; `number` has been checked
    // and is the one dialled, whatever changes in the settings meanwhile.
    void dial(const QString& number);
    // Takes bytes read from the line while busy(). Hands back what came after
    // CONNECT: it is the device's, not the modem's.
    QByteArray feed(const QByteArray& data);
    // Ends the call or the dial: DTR low for HangUpTime, or where that cannot
    // be confirmed, "+++" between guard times and ATH0. Waits, processing
    // events; leaves the line open. Only from a state other than Idle and
    // HangingUp.
    void hangUp();
    // Back to Idle once the line is closed.
    void reset();

signals:
    // A DialLinkObj::TapiState value.
    void statusChanged(qint32 status);
    void connected();
    // The dial ended without a call: a DialLinkObj::DisconnectReason, or 0
    // and the error text.
    void dialFailed(qint32 reason, const QString& error);
    // The carrier went away during the call.
    void carrierLost();

private:
    void sendCommand(const QByteArray& command);
    void writeRaw(const QByteArray& bytes);
    void onLine(const QByteArray& line);
    void onDialResult(const QByteArray& line);
    void onCommandTimeOut();
    void onCarrierPoll();
    bool dropDtr();
    bool waitForResult(qint32 milliseconds);

    SerialLine& m_Line;
    const DialLinkObj& m_Link;
    State m_State = State::Idle;
    QTimer m_CommandTimer; // command replies and the dial
    QTimer m_CarrierTimer; // DCD poll during a call
    QByteArray m_Buffer;   // reply text up to the line end
    QString m_Number;      // the checked number of the dial in progress
    bool m_ResultSeen = false;
};
