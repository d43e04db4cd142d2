/*
 * Wraps a QSerialPort so that each failure is reported once, in one way. Calls that open, set up
 * or probe the port raise m_Quiet, clear the old error, act, and then throw, return the outcome or
 * ignore it. onError drops what the port signals meanwhile and passes other errors on as
 * lineError. A fresh line is opened first, since configure, setDtr and setRts do nothing on a
 * closed port.
 */
#include "platform/SerialLine.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/StringTable.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The caller sees one link control, whatever part of it failed.
const QString Source = QStringLiteral("DialLinkObj");

using ErrorNumber::DeviceAbsent;
using ErrorNumber::DeviceBusy;
using ErrorNumber::DeviceRefused;
using ErrorNumber::PermissionDenied;

// The edition's words for what a port refused.
constexpr int NotASerialDevice = 1870;
constexpr int DeviceNotPresent = 1871;
constexpr int NoPermission = 1872;
constexpr int InUse = 1873;
constexpr int CannotOpen = 1874;
constexpr int SettingsRefused = 1875;
constexpr int LineNotSet = 1876;

// The group that may use the device, for the hint of a refused open.
QString DeviceGroup(const QString& device) {
    struct stat info {};
    // A device of group 0, a group without an entry or a failed stat falls back to "dialout". The
    // name is copied at once because getgrgid returns storage that later calls overwrite.
    if (::stat(QFile::encodeName(device).constData(), &info) == 0 && info.st_gid != 0) {
        if (const group* entry = ::getgrgid(info.st_gid))
            return QString::fromLocal8Bit(entry->gr_name);
    }
    return QStringLiteral("dialout");
}
} // namespace

SerialLine::SerialLine(QObject* parent) : QObject(parent) {
    connect(&m_Port, &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(&m_Port, &QSerialPort::errorOccurred, this, &SerialLine::onError);
}

SerialLine::~SerialLine() {
    // Disconnected before closing, so that no signal from the port reaches an object that is being
    // destroyed.
    m_Port.disconnect(this);
    m_Quiet = true;
    m_Port.close();
}

void SerialLine::open(const QString& device, const QString& portName) {
    // A path that names a file or a folder is no port: opening it could
    // create, block on or overwrite something that is not a line.
    struct stat info {};
    // stat follows links, so a link to a serial device passes. A path that cannot be examined also
    // passes: the open below fails on it and openFailure finds the reason.
    if (::stat(QFile::encodeName(device).constData(), &info) == 0 && !S_ISCHR(info.st_mode))
        throw ProgramError(DeviceRefused, Source, StringTable::format(NotASerialDevice, {portName, device}));
    m_Device = device;
    m_Port.setPortName(device);
    bool opened = false;
    {
        // Without this a failed open would be told twice, as lineError and as the exception. The
        // rollback restores the earlier value rather than false, so nested quiet sections stay
        // quiet.
        const QScopedValueRollback<bool> quiet(m_Quiet, true);
        m_Port.clearError();
        opened = m_Port.open(QIODevice::ReadWrite);
    }
    if (!opened) {
        // The reason is worked out before clearError, because openFailure still reads the port's
        // error and its text.
        const ProgramError error = openFailure(device, portName);
        m_Port.clearError();
        throw error;
    }
}

ProgramError SerialLine::openFailure(const QString& device, const QString& portName) const {
    // The order of the tests matters: a missing device would also fail the access check, and a
    // permission error from Qt means "in use" only once the access rights are known to be in
    // order.
    if (!QFileInfo::exists(device))
        return ProgramError(DeviceAbsent, Source, StringTable::format(DeviceNotPresent, {portName, device}));
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
        return ProgramError(PermissionDenied, Source,
                            StringTable::format(NoPermission, {portName, device, DeviceGroup(device)}));
    // Qt reports a device locked or held exclusively by another program as a
    // permission error; with the access rights in order, that is what is left.
    if (m_Port.error() == QSerialPort::PermissionError)
        return ProgramError(DeviceBusy, Source, StringTable::format(InUse, {portName, device}));
    return ProgramError(DeviceRefused, Source,
                        StringTable::format(CannotOpen, {portName, device, m_Port.errorString()}));
}

void SerialLine::configure(qint32 baudRate, QSerialPort::DataBits dataBits, QSerialPort::Parity parity,
                           QSerialPort::StopBits stopBits) {
    if (!m_Port.isOpen())
        return;
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.clearError();
    // The chain stops at the first setting refused, so the error text belongs to that one.
    // Settings accepted before it are not rolled back.
    const bool ok = m_Port.setBaudRate(baudRate) && m_Port.setDataBits(dataBits) &&
                    m_Port.setParity(parity) && m_Port.setStopBits(stopBits) &&
                    m_Port.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        // The text is built first, since clearError also resets errorString.
        const QString text = StringTable::format(SettingsRefused, {m_Device, m_Port.errorString()});
        m_Port.clearError();
        throw ProgramError(DeviceRefused, Source, text);
    }
}

void SerialLine::setUp(qint64 readBufferSize, bool dtr, bool rts) {
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.setReadBufferSize(readBufferSize);
    m_Port.setDataTerminalReady(dtr);
    m_Port.setRequestToSend(rts);
    // The results above are ignored on purpose; clearing the error keeps a missing DTR or RTS from
    // showing up in a later check of the port.
    m_Port.clearError();
}

void SerialLine::close() {
    if (!m_Port.isOpen())
        return;
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.close();
    m_Port.clearError();
}

// Shared by setDtr and setRts: the setter is a pointer to the QSerialPort method to call, and the
// name serves only the error text.
void SerialLine::setLine(bool (QSerialPort::*setter)(bool), bool on, const char* name) {
    if (!m_Port.isOpen())
        return;
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.clearError();
    if (!(m_Port.*setter)(on)) {
        const QString text =
            StringTable::format(LineNotSet, {m_Device, QLatin1String(name), m_Port.errorString()});
        m_Port.clearError();
        throw ProgramError(DeviceRefused, Source, text);
    }
}

void SerialLine::setDtr(bool on) {
    setLine(&QSerialPort::setDataTerminalReady, on, "DTR");
}

void SerialLine::setRts(bool on) {
    setLine(&QSerialPort::setRequestToSend, on, "RTS");
}

bool SerialLine::trySetDtr(bool on) {
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.clearError();
    // Unlike setDtr this does not raise and does not test for an open port first; QSerialPort
    // itself answers false when closed.
    const bool done = m_Port.setDataTerminalReady(on);
    m_Port.clearError();
    return done;
}

QSerialPort::PinoutSignals SerialLine::pinout(bool* supported) {
    *supported = false;
    if (!m_Port.isOpen())
        return QSerialPort::NoSignal;
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.clearError();
    // A device without these lines and one with all lines off can both give NoSignal. Only the
    // error state tells them apart, so it must be cleared before the call and read right after it.
    const QSerialPort::PinoutSignals lines = m_Port.pinoutSignals();
    *supported = m_Port.error() == QSerialPort::NoError;
    m_Port.clearError();
    return lines;
}

void SerialLine::onError(QSerialPort::SerialPortError error) {
    // clearError itself signals errorOccurred with NoError, which must not come out as a line
    // error.
    if (error == QSerialPort::NoError || m_Quiet)
        return;
    const QString text = m_Device + QStringLiteral(": ") + m_Port.errorString();
    {
        const QScopedValueRollback<bool> quiet(m_Quiet, true);
        m_Port.clearError();
    }
    // Emitted last, with the error cleared and m_Quiet restored, so a receiver that closes or
    // reopens the port in its slot finds it in a normal state. The text was taken before the
    // clearing.
    emit lineError(error, text);
}
