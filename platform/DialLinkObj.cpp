#include "platform/DialLinkObj.h"

#include "platform/DialingLocationDialog.h"
#include "platform/IniFile.h"
#include "platform/MessageWait.h"
#include "platform/ProgramError.h"
#include "platform/SettingsStore.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <grp.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Source = QStringLiteral("DialLinkObj");
const QString PortsSection = QStringLiteral("Ports");
const QString ModemsSection = QStringLiteral("Modems");
const QString LocationsSection = QStringLiteral("DialingLocations");

// Numbers of the errors an open raises.
constexpr qint32 PermissionDenied = 70;
constexpr qint32 DeviceAbsent = 8002;
constexpr qint32 DeviceBusy = 8005;
constexpr qint32 DeviceRefused = 8015;

// A modem answers an AT command well within this.
constexpr qint32 CommandTimeOut = 5000;
constexpr int CarrierPollMs = 200;
// Bytes kept from outside a transaction: enough to spot a "NO CARRIER" line.
constexpr qsizetype StrayTail = 64;
const QByteArray NoCarrier = QByteArrayLiteral("NO CARRIER");

// Baud rate of each code; 0 for a code without one.
constexpr qint32 BaudRates[] = {1200, 2400, 4800, 9600, 0, 19200, 38400, 57600, 0, 115200};

qint32 BaudOfCode(qint32 code) {
    return code >= 0 && code < qint32(std::size(BaudRates)) ? BaudRates[code] : 0;
}

constexpr QSerialPort::Parity Parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                            QSerialPort::EvenParity, QSerialPort::MarkParity,
                                            QSerialPort::SpaceParity};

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
    return line == "OK" || line == "ERROR" || line == NoCarrier;
}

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

// The group that may use the device, for the hint of a refused open.
QString DeviceGroup(const QString& device) {
    struct stat info {};
    if (::stat(QFile::encodeName(device).constData(), &info) == 0 && info.st_gid != 0) {
        if (const group* entry = ::getgrgid(info.st_gid))
            return QString::fromLocal8Bit(entry->gr_name);
    }
    return QStringLiteral("dialout");
}

bool IsDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString FindName(const QStringList& names, const QString& name) {
    for (const QString& entry : names) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

IniFile Settings() {
    return IniFile(SettingsStore::filePath());
}
} // namespace

DialLinkObj::DialLinkObj(QObject* parent) : QObject(parent) {
    for (QTimer* timer : {&m_CommandTimer, &m_RxTimer, &m_BlockTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    m_CarrierTimer.setInterval(CarrierPollMs);
    connect(&m_Port, &QSerialPort::readyRead, this, &DialLinkObj::onReadyRead);
    connect(&m_Port, &QSerialPort::errorOccurred, this, &DialLinkObj::onPortError);
    connect(&m_CommandTimer, &QTimer::timeout, this, &DialLinkObj::onCommandTimeOut);
    connect(&m_RxTimer, &QTimer::timeout, this, &DialLinkObj::onReceiveTimeOut);
    connect(&m_BlockTimer, &QTimer::timeout, this, &DialLinkObj::writeNextBlock);
    connect(&m_CarrierTimer, &QTimer::timeout, this, &DialLinkObj::onCarrierPoll);
}

DialLinkObj::~DialLinkObj() {
    // No waits here: closing the port drops DTR, which ends a call on a modem
    // that hangs up on DTR.
    m_Port.disconnect(this);
    m_Quiet = true;
    m_Port.close();
}

// ---- open and close ------------------------------------------------------

bool DialLinkObj::PortOpen() const {
    return m_Phase == Phase::SerialOpen || m_Phase == Phase::Connected;
}

bool DialLinkObj::Busy() const {
    return m_Phase == Phase::ModemReset || m_Phase == Phase::ModemEcho || m_Phase == Phase::Dialing ||
           m_Phase == Phase::HangingUp;
}

void DialLinkObj::setPortOpen(bool open) {
    if (open) {
        // Already open, connected or on the way: nothing to start.
        if (m_Phase != Phase::Closed)
            return;
        if (m_LinkMode == lmSerial) {
            openPort(PortDevice(), QStringLiteral("COM%1").arg(m_PortIndex + 1));
            m_Phase = Phase::SerialOpen;
        } else {
            startDial();
        }
        return;
    }
    if (m_Phase == Phase::SerialOpen)
        closePort();
    else if (m_Phase != Phase::Closed)
        HangUp();
}

QString DialLinkObj::PortDevice() const {
    const QString device =
        SettingsStore::GetSetting(PortsSection, QStringLiteral("COM%1").arg(m_PortIndex + 1)).trimmed();
    return device.isEmpty() ? QStringLiteral("/dev/ttyUSB%1").arg(m_PortIndex) : device;
}

void DialLinkObj::openPort(const QString& device, const QString& portName) {
    m_LastError.clear();
    m_Device = device;
    m_Port.setPortName(device);
    bool opened = false;
    {
        const QScopedValueRollback<bool> quiet(m_Quiet, true);
        m_Port.clearError();
        opened = m_Port.open(QIODevice::ReadWrite);
    }
    if (!opened) {
        const ProgramError error = openFailure(device, portName);
        m_LastError = error.description();
        m_Port.clearError();
        throw error;
    }
    try {
        applySettings();
    } catch (const ProgramError& error) {
        m_LastError = portName + QStringLiteral(": ") + error.description();
        closePort();
        throw ProgramError(error.number(), Source, m_LastError);
    }
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.setReadBufferSize(m_InBufferSize);
    // Lines a device cannot set (a pseudo-terminal) are no reason to fail.
    m_Port.setDataTerminalReady(m_DTR);
    m_Port.setRequestToSend(m_RTS);
    m_Port.clearError();
}

ProgramError DialLinkObj::openFailure(const QString& device, const QString& portName) const {
    if (!QFileInfo::exists(device))
        return ProgramError(DeviceAbsent, Source,
                            QStringLiteral("%1: the device %2 is not present.").arg(portName, device));
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
        return ProgramError(
            PermissionDenied, Source,
            QStringLiteral("%1: no permission to use %2; add the user to group %3 and log in again.")
                .arg(portName, device, DeviceGroup(device)));
    // Qt reports a device locked or held exclusively by another program as a
    // permission error; with the access rights in order, that is what is left.
    if (m_Port.error() == QSerialPort::PermissionError)
        return ProgramError(DeviceBusy, Source,
                            QStringLiteral("%1: %2 is in use by another program.").arg(portName, device));
    return ProgramError(
        DeviceRefused, Source,
        QStringLiteral("%1: %2 cannot be opened: %3.").arg(portName, device, m_Port.errorString()));
}

void DialLinkObj::applySettings() {
    if (!m_Port.isOpen())
        return;
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.clearError();
    const bool ok = m_Port.setBaudRate(BaudOfCode(m_BaudRateCode)) &&
                    m_Port.setDataBits(static_cast<QSerialPort::DataBits>(m_DataBits)) &&
                    m_Port.setParity(Parities[m_ParityCode]) &&
                    m_Port.setStopBits(m_StopBitsCode == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                    m_Port.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        const QString text =
            QStringLiteral("%1 refuses the line settings: %2.").arg(m_Device, m_Port.errorString());
        m_Port.clearError();
        throw ProgramError(DeviceRefused, Source, text);
    }
}

void DialLinkObj::closePort() {
    m_CommandTimer.stop();
    m_RxTimer.stop();
    m_BlockTimer.stop();
    m_CarrierTimer.stop();
    m_Collecting = false;
    m_PendingTx.clear();
    m_ModemLine.clear();
    m_Stray.clear();
    if (m_Port.isOpen()) {
        const QScopedValueRollback<bool> quiet(m_Quiet, true);
        m_Port.close();
        m_Port.clearError();
    }
    m_Phase = Phase::Closed;
}

// ---- settings ------------------------------------------------------------

void DialLinkObj::raiseInvalid(const QString& text) const {
    throw ProgramError(InvalidPropertyValue, Source, text);
}

void DialLinkObj::refuseWhileOpen(const QString& property) const {
    if (m_Phase != Phase::Closed)
        throw ProgramError(DeviceBusy, Source,
                           QStringLiteral("%1 cannot change while the link is open.").arg(property));
}

template <typename T> void DialLinkObj::changeSetting(T& member, T value) {
    const T old = member;
    member = value;
    try {
        applySettings();
    } catch (const ProgramError&) {
        member = old;
        try {
            applySettings();
        } catch (const ProgramError&) {
            // The port keeps whatever it took; the first failure is the one to report.
        }
        throw;
    }
}

void DialLinkObj::setBaudRateCode(qint32 code) {
    if (BaudOfCode(code) == 0)
        raiseInvalid(QStringLiteral("Invalid property value: baud rate code %1.").arg(code));
    changeSetting(m_BaudRateCode, code);
}

void DialLinkObj::setDataBits(qint32 bits) {
    if (bits < 5 || bits > 8)
        raiseInvalid(QStringLiteral("Invalid property value: %1 data bits.").arg(bits));
    changeSetting(m_DataBits, bits);
}

void DialLinkObj::setStopBitsCode(qint32 code) {
    if (code == 1)
        raiseInvalid(
            QStringLiteral("Invalid property value: 1.5 stop bits are not available on this system."));
    if (code != 0 && code != 2)
        raiseInvalid(QStringLiteral("Invalid property value: stop bits code %1.").arg(code));
    changeSetting(m_StopBitsCode, code);
}

void DialLinkObj::setParityCode(qint32 code) {
    if (code < 0 || code >= qint32(std::size(Parities)))
        raiseInvalid(QStringLiteral("Invalid property value: parity code %1.").arg(code));
    changeSetting(m_ParityCode, code);
}

void DialLinkObj::setPortIndex(qint32 index) {
    if (index < 0)
        raiseInvalid(QStringLiteral("Invalid property value: port index %1.").arg(index));
    refuseWhileOpen(QStringLiteral("PortIndex"));
    m_PortIndex = index;
}

void DialLinkObj::setLinkMode(qint32 mode) {
    if (mode != lmSerial && mode != lmTelephone)
        raiseInvalid(QStringLiteral("Invalid property value: link mode %1.").arg(mode));
    refuseWhileOpen(QStringLiteral("LinkMode"));
    m_LinkMode = mode;
}

void DialLinkObj::setInBufferSize(qint16 size) {
    if (size <= 0)
        raiseInvalid(QStringLiteral("Invalid property value: input buffer of %1 bytes.").arg(size));
    m_InBufferSize = size;
    if (m_Port.isOpen())
        m_Port.setReadBufferSize(size);
}

void DialLinkObj::setOutBufferSize(qint16 size) {
    if (size <= 0)
        raiseInvalid(QStringLiteral("Invalid property value: output buffer of %1 bytes.").arg(size));
    m_OutBufferSize = size;
}

void DialLinkObj::setByteToReceive(qint16 count) {
    if (count < 0)
        raiseInvalid(QStringLiteral("Invalid property value: %1 bytes to receive.").arg(count));
    m_ByteToReceive = count;
}

void DialLinkObj::setTimeOutRx(qint32 milliseconds) {
    if (milliseconds <= 0)
        raiseInvalid(QStringLiteral("Invalid property value: receive time-out %1 ms.").arg(milliseconds));
    m_TimeOutRx = milliseconds;
}

void DialLinkObj::setDialTimeOut(qint32 milliseconds) {
    if (milliseconds <= 0)
        raiseInvalid(QStringLiteral("Invalid property value: dial time-out %1 ms.").arg(milliseconds));
    m_DialTimeOut = milliseconds;
}

void DialLinkObj::setHangUpTime(qint32 milliseconds) {
    if (milliseconds <= 0)
        raiseInvalid(QStringLiteral("Invalid property value: hang-up time %1 ms.").arg(milliseconds));
    m_HangUpTime = milliseconds;
}

void DialLinkObj::SplitWriteFrame(qint16& nBlockSize, qint16& nTimeIntraBlockTx) {
    m_BlockSize = qMax<qint16>(nBlockSize, 0);
    m_BlockPause = qMax<qint16>(nTimeIntraBlockTx, 0);
    nBlockSize = m_BlockSize;
    nTimeIntraBlockTx = m_BlockPause;
}

// ---- lines of the port ---------------------------------------------------

void DialLinkObj::setDTR(bool on) {
    m_DTR = on;
    if (!m_Port.isOpen())
        return;
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.clearError();
    if (!m_Port.setDataTerminalReady(on)) {
        const QString text = QStringLiteral("%1 cannot set DTR: %2.").arg(m_Device, m_Port.errorString());
        m_Port.clearError();
        throw ProgramError(DeviceRefused, Source, text);
    }
}

void DialLinkObj::setRTS(bool on) {
    m_RTS = on;
    if (!m_Port.isOpen())
        return;
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.clearError();
    if (!m_Port.setRequestToSend(on)) {
        const QString text = QStringLiteral("%1 cannot set RTS: %2.").arg(m_Device, m_Port.errorString());
        m_Port.clearError();
        throw ProgramError(DeviceRefused, Source, text);
    }
}

QSerialPort::PinoutSignals DialLinkObj::quietPinout(bool* supported) {
    *supported = false;
    if (!m_Port.isOpen())
        return QSerialPort::NoSignal;
    const QScopedValueRollback<bool> quiet(m_Quiet, true);
    m_Port.clearError();
    const QSerialPort::PinoutSignals lines = m_Port.pinoutSignals();
    *supported = m_Port.error() == QSerialPort::NoError;
    m_Port.clearError();
    return lines;
}

bool DialLinkObj::CTS() {
    bool supported = false;
    return quietPinout(&supported).testFlag(QSerialPort::ClearToSendSignal);
}

bool DialLinkObj::DSR() {
    bool supported = false;
    return quietPinout(&supported).testFlag(QSerialPort::DataSetReadySignal);
}

bool DialLinkObj::CD() {
    bool supported = false;
    return quietPinout(&supported).testFlag(QSerialPort::DataCarrierDetectSignal);
}

// ---- transaction ---------------------------------------------------------

void DialLinkObj::StartTxRx() {
    m_RxTimer.stop();
    m_BlockTimer.stop();
    m_PendingTx.clear();
    ++m_TxSerial;
    m_Collecting = true;
    // Refusals end the transaction as a line error, later, as a device would.
    if (!PortOpen() || !m_Port.isOpen()) {
        endTransactionLater(csNotOpen, QStringLiteral("The link is not open."));
        return;
    }
    if (m_FrameTx.size() > m_OutBufferSize) {
        endTransactionLater(csTxOverflow,
                            QStringLiteral("A frame of %1 bytes exceeds the output buffer of %2 bytes.")
                                .arg(m_FrameTx.size())
                                .arg(m_OutBufferSize));
        return;
    }
    // Bytes that came outside a transaction answer no request of ours.
    m_Port.readAll();
    m_Stray.clear();
    m_Received.clear();
    m_PendingTx = m_FrameTx;
    m_RxTimer.start(m_TimeOutRx);
    writeNextBlock();
}

void DialLinkObj::endTransactionLater(qint32 code, const QString& text) {
    const quint32 serial = m_TxSerial;
    QMetaObject::invokeMethod(
        this,
        [this, serial, code, text] {
            if (serial == m_TxSerial && m_Collecting)
                finishTransaction(code, text);
        },
        Qt::QueuedConnection);
}

void DialLinkObj::writeNextBlock() {
    if (!m_Collecting)
        return;
    const qsizetype size =
        m_BlockSize > 0 ? qMin<qsizetype>(m_BlockSize, m_PendingTx.size()) : m_PendingTx.size();
    if (size > 0 && m_Port.write(m_PendingTx.constData(), size) != size) {
        finishTransaction(csWriteError, QStringLiteral("Write error: %1.").arg(m_Port.errorString()));
        return;
    }
    m_PendingTx.remove(0, size);
    if (!m_PendingTx.isEmpty())
        m_BlockTimer.start(m_BlockPause);
    else if (m_ByteToReceive == 0) {
        m_FrameRx.clear();
        endTransactionLater(csReplyComplete, QStringLiteral("Frame sent, no reply expected."));
    }
}

void DialLinkObj::finishTransaction(qint32 code, const QString& text) {
    m_Collecting = false;
    m_RxTimer.stop();
    m_BlockTimer.stop();
    m_PendingTx.clear();
    emit CommStatus(code, text);
}

void DialLinkObj::onReceiveTimeOut() {
    if (!m_Collecting)
        return;
    m_FrameRx = m_Received;
    // A modem that lost the call answers with its own line in place of a reply.
    const bool dropped = m_Phase == Phase::Connected && HasNoCarrierLine(m_Received);
    finishTransaction(
        csReceiveTimeOut,
        QStringLiteral("Receive time-out: %1 of %2 bytes.").arg(m_Received.size()).arg(m_ByteToReceive));
    if (dropped && m_Phase == Phase::Connected)
        dropCall(dcUnknown);
}

void DialLinkObj::onReadyRead() {
    QByteArray data = m_Port.readAll();
    const auto linePhase = [this] {
        return m_Phase == Phase::ModemReset || m_Phase == Phase::ModemEcho || m_Phase == Phase::Dialing ||
               m_Phase == Phase::HangingUp;
    };
    if (linePhase()) {
        data = feedModem(data);
        if (linePhase())
            return;
    }
    if (!data.isEmpty() && (m_Phase == Phase::SerialOpen || m_Phase == Phase::Connected))
        feedData(data);
}

void DialLinkObj::feedData(const QByteArray& data) {
    if (m_Collecting && m_ByteToReceive > 0) {
        m_Received += data;
        if (m_Received.size() < m_ByteToReceive)
            return;
        m_Stray = m_Received.mid(m_ByteToReceive);
        m_FrameRx = m_Received.left(m_ByteToReceive);
        finishTransaction(csReplyComplete, QStringLiteral("Reply complete: %1 bytes.").arg(m_ByteToReceive));
        return;
    }
    m_Stray += data;
    if (m_Stray.size() > StrayTail)
        m_Stray = m_Stray.right(StrayTail);
    if (m_Phase == Phase::Connected && HasNoCarrierLine(m_Stray))
        dropCall(dcUnknown);
}

void DialLinkObj::onPortError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || m_Quiet)
        return;
    const QString text = m_Device + QStringLiteral(": ") + m_Port.errorString();
    {
        const QScopedValueRollback<bool> quiet(m_Quiet, true);
        m_Port.clearError();
    }
    qint32 code = csOtherError;
    switch (error) {
    case QSerialPort::ReadError:
        code = csReadError;
        break;
    case QSerialPort::WriteError:
        code = csWriteError;
        break;
    case QSerialPort::ResourceError:
        code = csDeviceGone;
        break;
    case QSerialPort::NotOpenError:
        code = csNotOpen;
        break;
    default:
        break;
    }
    // A port that cannot be read keeps reporting it: it is closed at once.
    const bool fatal = code == csReadError || code == csDeviceGone;
    switch (m_Phase) {
    case Phase::Closed:
        return;
    case Phase::ModemReset:
    case Phase::ModemEcho:
    case Phase::Dialing:
        failDial(0, text);
        return;
    case Phase::HangingUp:
        if (fatal) {
            const QScopedValueRollback<bool> quiet(m_Quiet, true);
            m_Port.close();
        }
        return;
    case Phase::Connected:
        if (fatal) {
            dropCall(dcUnavail);
            return;
        }
        break;
    case Phase::SerialOpen:
        if (fatal)
            closePort();
        break;
    }
    if (m_Collecting)
        finishTransaction(code, text);
    else
        emit CommStatus(code, text);
}

// ---- telephone -----------------------------------------------------------

bool DialLinkObj::IsDialable(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'*' || c == u'#' || c == u',' || c == u' ';
    });
}

void DialLinkObj::setDialNumber(const QString& number) {
    // Anything but dial characters could reach the modem as a command.
    if (!IsDialable(number))
        raiseInvalid(QStringLiteral("Invalid property value: the number \"%1\" may hold only digits, "
                                    "+ * # , and blanks.")
                         .arg(number));
    m_DialNumber = number;
}

QStringList DialLinkObj::LocationList() const {
    return Settings().keyNames(LocationsSection);
}

QStringList DialLinkObj::DeviceList() const {
    return Settings().keyNames(ModemsSection);
}

QString DialLinkObj::CurrentLocation() const {
    const QStringList names = LocationList();
    const QString chosen = FindName(names, m_CurrentLocation);
    return chosen.isEmpty() ? names.value(0) : chosen;
}

void DialLinkObj::setCurrentLocation(const QString& name) {
    const QString found = FindName(LocationList(), name);
    if (found.isEmpty())
        raiseInvalid(QStringLiteral("Invalid property value: no dialing location \"%1\".").arg(name));
    m_CurrentLocation = found;
}

QString DialLinkObj::CurrentDevice() const {
    const QStringList names = DeviceList();
    const QString chosen = FindName(names, m_CurrentDevice);
    return chosen.isEmpty() ? names.value(0) : chosen;
}

void DialLinkObj::setCurrentDevice(const QString& name) {
    const QString found = FindName(DeviceList(), name);
    if (found.isEmpty())
        raiseInvalid(QStringLiteral("Invalid property value: no modem \"%1\".").arg(name));
    m_CurrentDevice = found;
}

QList<DialLinkObj::DialingLocation> DialLinkObj::DialingLocations() {
    const IniFile settings = Settings();
    QList<DialingLocation> locations;
    for (const QString& name : settings.keyNames(LocationsSection)) {
        const QStringList parts = settings.value(LocationsSection, name).value_or(QString()).split(u';');
        locations.append(
            {name, parts.value(0).trimmed(), parts.value(1).trimmed(), parts.value(2).trimmed()});
    }
    return locations;
}

QString DialLinkObj::CheckDialingLocation(const DialingLocation& location) {
    const QString name = location.Name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("The location needs a name.");
    // The name is a key of the settings file: no key syntax in it.
    if (name.contains(u'=') || name.contains(u'\n') || name.contains(u'\r') || name.startsWith(u'[') ||
        name.startsWith(u';') || name.startsWith(u'#'))
        return QStringLiteral("The name may not hold '=' or line breaks, nor start with '[', ';' or '#'.");
    if (!IsDigits(location.CountryCode))
        return QStringLiteral("The country code may hold digits only.");
    if (!IsDigits(location.AreaCode))
        return QStringLiteral("The area code may hold digits only.");
    if (!IsDialable(location.OutsideLinePrefix))
        return QStringLiteral("The outside-line prefix may hold only digits, + * # , and blanks.");
    return {};
}

bool DialLinkObj::SaveDialingLocation(const DialingLocation& location) {
    if (!CheckDialingLocation(location).isEmpty())
        return false;
    return Settings().setValue(
        LocationsSection, location.Name.trimmed(),
        QStringList{location.CountryCode, location.AreaCode, location.OutsideLinePrefix}.join(u';'));
}

bool DialLinkObj::RemoveDialingLocation(const QString& name) {
    return Settings().removeKey(LocationsSection, name);
}

QString DialLinkObj::LocationCountryCode() const {
    const QString current = CurrentLocation();
    for (const DialingLocation& location : DialingLocations()) {
        if (location.Name == current)
            return location.CountryCode;
    }
    return {};
}

QString DialLinkObj::LocationAreaCode() const {
    const QString current = CurrentLocation();
    for (const DialingLocation& location : DialingLocations()) {
        if (location.Name == current)
            return location.AreaCode;
    }
    return {};
}

QString DialLinkObj::DialString() const {
    QString number = m_DialNumber;
    if (m_UseDialingRules) {
        const QString current = CurrentLocation();
        for (const DialingLocation& location : DialingLocations()) {
            if (location.Name == current)
                number.prepend(location.OutsideLinePrefix);
        }
    }
    number.remove(u' ');
    return number;
}

void DialLinkObj::startDial() {
    const QString modem = CurrentDevice();
    if (modem.isEmpty())
        raiseInvalid(QStringLiteral("No modem is set up."));
    if (m_DialNumber.trimmed().isEmpty())
        raiseInvalid(QStringLiteral("No number to dial."));
    const QString number = DialString();
    // The prefix comes from a file the user may have edited by hand.
    if (!IsDialable(number))
        raiseInvalid(QStringLiteral("Invalid property value: \"%1\" cannot be dialled.").arg(number));
    const QString device = SettingsStore::GetSetting(ModemsSection, modem).trimmed();
    if (device.isEmpty())
        raiseInvalid(QStringLiteral("The modem \"%1\" has no device path.").arg(modem));
    openPort(device, modem);
    m_ModemLine.clear();
    m_Phase = Phase::ModemReset;
    sendCommand(QByteArrayLiteral("ATZ"));
    emit TapiStatus(tsInitialize);
}

void DialLinkObj::writeRaw(const QByteArray& bytes) {
    if (m_Port.isOpen())
        m_Port.write(bytes);
}

void DialLinkObj::sendCommand(const QByteArray& command) {
    writeRaw(command + '\r');
    m_CommandTimer.start(CommandTimeOut);
}

QByteArray DialLinkObj::feedModem(const QByteArray& data) {
    m_ModemLine += data;
    // Each line is taken out before it is handled: a handler may wait and so
    // come back here with more bytes.
    for (;;) {
        qsizetype end = 0;
        while (end < m_ModemLine.size() && m_ModemLine[end] != '\r' && m_ModemLine[end] != '\n')
            ++end;
        if (end == m_ModemLine.size())
            break;
        const QByteArray line = m_ModemLine.left(end).trimmed();
        m_ModemLine.remove(0, end + 1);
        if (!line.isEmpty())
            onModemLine(line);
        if (m_Phase == Phase::Connected) {
            // What follows CONNECT is the device's, not the modem's.
            QByteArray rest = m_ModemLine;
            m_ModemLine.clear();
            return rest;
        }
        if (m_Phase == Phase::Closed)
            return {};
    }
    // No line end in sight: a modem line is short, this is noise.
    if (m_ModemLine.size() > 256)
        m_ModemLine.clear();
    return {};
}

void DialLinkObj::onModemLine(const QByteArray& line) {
    // The echo of our own command before ATE0 takes effect.
    if (line.startsWith("AT"))
        return;
    switch (m_Phase) {
    case Phase::ModemReset:
        if (line == "OK") {
            m_Phase = Phase::ModemEcho;
            sendCommand(QByteArrayLiteral("ATE0V1"));
        } else if (line == "ERROR") {
            failDial(0, QStringLiteral("The modem on %1 refused ATZ.").arg(m_Device));
        }
        break;
    case Phase::ModemEcho:
        if (line == "OK") {
            m_Phase = Phase::Dialing;
            sendCommand("ATDT" + DialString().toLatin1());
            m_CommandTimer.start(m_DialTimeOut);
            emit TapiStatus(tsDialtone);
            if (m_Phase == Phase::Dialing)
                emit TapiStatus(tsDialing);
        } else if (line == "ERROR") {
            failDial(0, QStringLiteral("The modem on %1 refused ATE0V1.").arg(m_Device));
        }
        break;
    case Phase::Dialing:
        onDialResult(line);
        break;
    case Phase::HangingUp:
        if (IsResultLine(line))
            m_ResultSeen = true;
        break;
    default:
        break;
    }
}

void DialLinkObj::onDialResult(const QByteArray& line) {
    if (line.startsWith("CONNECT")) {
        m_CommandTimer.stop();
        m_Phase = Phase::Connected;
        // Watch the carrier only where the port shows it and it is up now.
        bool supported = false;
        const QSerialPort::PinoutSignals lines = quietPinout(&supported);
        if (supported && lines.testFlag(QSerialPort::DataCarrierDetectSignal))
            m_CarrierTimer.start();
        emit ModemConnected();
        return;
    }
    if (line == "RINGING") {
        emit TapiStatus(tsRingback);
        return;
    }
    if (line == "ERROR") {
        failDial(0, QStringLiteral("The modem on %1 refused to dial %2.").arg(m_Device, DialString()));
        return;
    }
    for (const DialFailure& failure : DialFailures) {
        if (line == failure.result) {
            failDial(failure.reason, {});
            return;
        }
    }
    // Other lines (information of the modem) change nothing.
}

void DialLinkObj::failDial(qint32 reason, const QString& error) {
    closePort();
    if (reason != 0)
        emit ModemDisconnected(reason);
    else
        emit TapiError(error);
}

void DialLinkObj::dropCall(qint32 reason) {
    closePort();
    emit ModemDisconnected(reason);
}

void DialLinkObj::onCommandTimeOut() {
    switch (m_Phase) {
    case Phase::ModemReset:
    case Phase::ModemEcho:
        failDial(0, QStringLiteral("The modem on %1 does not answer.").arg(m_Device));
        break;
    case Phase::Dialing:
        // Any character ends a dial in progress.
        writeRaw(QByteArrayLiteral("\r"));
        m_Port.flush();
        failDial(dcNoAnswer, {});
        break;
    default:
        break;
    }
}

void DialLinkObj::onCarrierPoll() {
    if (m_Phase != Phase::Connected) {
        m_CarrierTimer.stop();
        return;
    }
    bool supported = false;
    const QSerialPort::PinoutSignals lines = quietPinout(&supported);
    if (!supported)
        m_CarrierTimer.stop();
    else if (!lines.testFlag(QSerialPort::DataCarrierDetectSignal))
        dropCall(dcUnknown);
}

bool DialLinkObj::waitForResult(qint32 milliseconds) {
    const QPointer<DialLinkObj> alive(this);
    const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    while (!m_ResultSeen && m_Port.isOpen() && !deadline.hasExpired()) {
        // Bytes read while our own readyRead handler waits come without a
        // second signal: take them here.
        if (m_Port.bytesAvailable() > 0)
            onReadyRead();
        if (m_ResultSeen)
            break;
        MessageWait::waitFor(10);
        if (!alive)
            return false;
    }
    return m_ResultSeen;
}

bool DialLinkObj::dropDtr() {
    if (!m_Port.isOpen())
        return true;
    {
        const QScopedValueRollback<bool> quiet(m_Quiet, true);
        m_Port.clearError();
        const bool dropped = m_Port.setDataTerminalReady(false);
        m_Port.clearError();
        if (!dropped)
            return false;
    }
    const QPointer<DialLinkObj> alive(this);
    MessageWait::waitFor(m_HangUpTime);
    if (!alive)
        return true;
    {
        const QScopedValueRollback<bool> quiet(m_Quiet, true);
        m_Port.setDataTerminalReady(m_DTR);
        m_Port.clearError();
    }
    // Only a carrier seen gone proves the modem let the line go.
    bool supported = false;
    const QSerialPort::PinoutSignals lines = quietPinout(&supported);
    return supported && !lines.testFlag(QSerialPort::DataCarrierDetectSignal);
}

void DialLinkObj::HangUp() {
    if (m_Phase == Phase::Closed || m_Phase == Phase::SerialOpen || m_Phase == Phase::HangingUp)
        return;
    const bool inCall = m_Phase == Phase::Connected;
    m_CommandTimer.stop();
    m_RxTimer.stop();
    m_BlockTimer.stop();
    m_CarrierTimer.stop();
    m_Collecting = false;
    m_PendingTx.clear();
    m_ModemLine.clear();
    m_ResultSeen = false;
    m_Phase = Phase::HangingUp;
    const QPointer<DialLinkObj> alive(this);
    if (!inCall)
        writeRaw(QByteArrayLiteral("\r")); // any character ends a dial in progress
    const bool dropped = dropDtr();
    if (!alive)
        return;
    if (!dropped) {
        if (inCall) {
            // Back to command mode: silence, "+++", silence.
            MessageWait::waitFor(m_HangUpTime);
            if (!alive)
                return;
            m_ResultSeen = false;
            writeRaw(QByteArrayLiteral("+++"));
            waitForResult(m_HangUpTime + CommandTimeOut);
            if (!alive)
                return;
        }
        m_ResultSeen = false;
        writeRaw(QByteArrayLiteral("ATH0\r"));
        waitForResult(CommandTimeOut);
        if (!alive)
            return;
    }
    closePort();
}

void DialLinkObj::ShowDialingProperties(QWidget* parent, const QString& number) {
    DialingLocationDialog dialog(parent, CurrentLocation(), number);
    dialog.exec();
}
