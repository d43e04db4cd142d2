#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

class ProgramError;

// The serial port under the link control. Errors the port raises while it is
// opened, set up or probed (line settings, DTR, RTS, pinout) are dealt with
// where they happen; only the others come out as lineError, with the device
// named in the text.
class SerialLine : public QObject {
    Q_OBJECT
public:
    explicit SerialLine(QObject* parent = nullptr);
    // Closes without a wait: a modem that hangs up on DTR ends its call.
    ~SerialLine() override;

    // Opens the device read-write. A failure raises ProgramError naming
    // `portName`, the device and the reason (8002 absent, 70 no permission,
    // 8005 in use, 8015 otherwise).
    void open(const QString& device, const QString& portName);
    // Raises ProgramError 8015 when the device refuses a setting; does
    // nothing while the port is closed.
    void configure(qint32 baudRate, QSerialPort::DataBits dataBits, QSerialPort::Parity parity,
                   QSerialPort::StopBits stopBits);
    // The settings of a fresh open that a device may lack (a pseudo-terminal
    // has no DTR): never a reason to fail.
    void setUp(qint64 readBufferSize, bool dtr, bool rts);
    void close();
    bool isOpen() const { return m_Port.isOpen(); }
    // Path of the device last opened, for messages.
    const QString& device() const { return m_Device; }

    void setReadBufferSize(qint64 size) { m_Port.setReadBufferSize(size); }
    // Raise ProgramError 8015 when the device refuses; nothing while closed.
    void setDtr(bool on);
    void setRts(bool on);
    // False where the device cannot set DTR.
    bool trySetDtr(bool on);
    // The input lines; `*supported` is false where the device does not show them.
    QSerialPort::PinoutSignals pinout(bool* supported);

    qint64 write(const QByteArray& bytes) { return m_Port.write(bytes); }
    QByteArray readAll() { return m_Port.readAll(); }
    qint64 bytesAvailable() const { return m_Port.bytesAvailable(); }
    bool flush() { return m_Port.flush(); }
    QString errorString() const { return m_Port.errorString(); }

signals:
    void readyRead();
    void lineError(QSerialPort::SerialPortError error, const QString& text);

private:
    void onError(QSerialPort::SerialPortError error);
    ProgramError openFailure(const QString& device, const QString& portName) const;
    void setLine(bool (QSerialPort::*setter)(bool), bool on, const char* name);

    QSerialPort m_Port;
    bool m_Quiet = false; // errors of set-up and probes are not line errors
    QString m_Device;
};
