/*
 * Routes bytes, errors and requests between one serial line, the modem driver and the transaction,
 * choosing the path by the modem's state. Opening runs through openPort in both link modes; ending
 * a link runs through closePort, which resets modem and transaction along with the line. Incoming
 * bytes go to the modem while it is busy and to the transaction once the link is up. Property
 * values live in members, and the line settings among them are pushed to the port together by
 * applySettings. Results of dialling and of transactions reach the program as signals, while
 * refused values and failed opens are raised.
 */
#include "platform/DialLinkObj.h"

#include "platform/DialingPropertiesBox.h"
#include "platform/DialingSettings.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"

#include <QPointer>
#include <iterator>

namespace {
const QString Source = QStringLiteral("DialLinkObj");
const QString PortsSection = QStringLiteral("Ports");

// A change refused while the link is open.
using ErrorNumber::DeviceBusy;

// The edition's words for a call that cannot be made.
constexpr int NoModemSetUp = 1877;
constexpr int NoNumber = 1878;
constexpr int NumberCharacters = 1879;
constexpr int NoSuchLocation = 1880;
constexpr int NoSuchModem = 1881;
constexpr int NoModemDevice = 1882;

// Baud rate of each code; 0 for a code without one.
constexpr qint32 BaudRates[] = {1200, 2400, 4800, 9600, 0, 19200, 38400, 57600, 0, 115200};

// Gives 0 both for a code outside the table and for the gaps in it, so one test in setBaudRateCode
// covers both: 5 gives 19200, while 4 and 10 give 0.
qint32 BaudOfCode(qint32 code) {
    return code >= 0 && code < qint32(std::size(BaudRates)) ? BaudRates[code] : 0;
}

// Indexed by the parity code, so the order is part of the property's meaning. applySettings
// indexes it without a check and relies on setParityCode having refused codes outside 0 to 4.
constexpr QSerialPort::Parity Parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                            QSerialPort::EvenParity, QSerialPort::MarkParity,
                                            QSerialPort::SpaceParity};

qint32 CommCodeOf(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::ReadError:
        return DialLinkObj::csReadError;
    case QSerialPort::WriteError:
        return DialLinkObj::csWriteError;
    case QSerialPort::ResourceError:
        return DialLinkObj::csDeviceGone;
    case QSerialPort::NotOpenError:
        return DialLinkObj::csNotOpen;
    default:
        // Everything else counts as non-fatal in onLineError: it is reported, but an open port
        // stays open.
        return DialLinkObj::csOtherError;
    }
}
} // namespace

DialLinkObj::DialLinkObj(QObject* parent) : QObject(parent) {
    connect(&m_Line, &SerialLine::readyRead, this, &DialLinkObj::onReadyRead);
    connect(&m_Line, &SerialLine::lineError, this, &DialLinkObj::onLineError);
    connect(&m_Modem, &HayesModem::statusChanged, this, &DialLinkObj::TapiStatus);
    connect(&m_Modem, &HayesModem::connected, this, &DialLinkObj::ModemConnected);
    connect(&m_Modem, &HayesModem::dialFailed, this, &DialLinkObj::endDial);
    // Either the modem or the transaction can notice a lost carrier; both ways end in the same
    // dropCall.
    connect(&m_Modem, &HayesModem::carrierLost, this, [this] { dropCall(dcUnknown); });
    connect(&m_Transaction, &LinkTransaction::finished, this, &DialLinkObj::CommStatus);
    connect(&m_Transaction, &LinkTransaction::carrierLost, this, [this] { dropCall(dcUnknown); });
}

DialLinkObj::~DialLinkObj() {
    // No waits here: closing the port drops DTR, which ends a call on a modem
    // that hangs up on DTR.
    m_Line.disconnect(this);
    // The disconnect comes first so that nothing the line signals while closing runs a handler of
    // an object being destroyed.
    m_Line.close();
}

// ---- open and close ------------------------------------------------------

bool DialLinkObj::isClosed() const {
    // Not the opposite of PortOpen: while the modem dials or hangs up, both are false. Tests for
    // whether a link may be started or changed use this one.
    return !m_SerialOpen && m_Modem.state() == HayesModem::State::Idle;
}

bool DialLinkObj::PortOpen() const {
    return m_SerialOpen || m_Modem.state() == HayesModem::State::Connected;
}

bool DialLinkObj::Busy() const {
    return m_Modem.busy();
}

void DialLinkObj::setPortOpen(bool open) {
    if (open) {
        // Already open, connected or on the way: nothing to start.
        if (!isClosed())
            return;
        if (m_LinkMode == lmSerial) {
            openPort(PortDevice(), QStringLiteral("COM%1").arg(m_PortIndex + 1));
            // Set only once openPort has returned; when it raises, the flag stays false and the
            // link still counts as closed.
            m_SerialOpen = true;
        } else {
            startDial();
        }
        return;
    }
    // The modem's branch asks isClosed rather than PortOpen, so that a dial still under way can be
    // cancelled too.
    if (m_SerialOpen)
        closePort();
    else if (!isClosed())
        HangUp();
}

QString DialLinkObj::PortDevice() const {
    // PortIndex 0 reads the key "COM1" and falls back to /dev/ttyUSB0. A value of blanks only
    // counts as missing because it is trimmed first.
    const QString device =
        SettingsStore::GetSetting(PortsSection, QStringLiteral("COM%1").arg(m_PortIndex + 1)).trimmed();
    return device.isEmpty() ? QStringLiteral("/dev/ttyUSB%1").arg(m_PortIndex) : device;
}

void DialLinkObj::openPort(const QString& device, const QString& portName) {
    m_LastError.clear();
    try {
        m_Line.open(device, portName);
    } catch (const ProgramError& error) {
        m_LastError = error.description();
        throw;
    }
    try {
        applySettings();
    } catch (const ProgramError& error) {
        m_LastError = portName + QStringLiteral(": ") + error.description();
        // The line is already open here, so it must be closed again before raising, or a failed
        // open would keep the device occupied. The error keeps its number and gains the port's
        // name.
        closePort();
        throw ProgramError(error.number(), Source, m_LastError);
    }
    m_Line.setUp(m_InBufferSize, m_DTR, m_RTS);
}

void DialLinkObj::applySettings() {
    m_Line.configure(BaudOfCode(m_BaudRateCode), static_cast<QSerialPort::DataBits>(m_DataBits),
                     Parities[m_ParityCode],
                     m_StopBitsCode == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
}

// Sends no signal of its own about the end of the link; endDial and dropCall do that afterwards.
void DialLinkObj::closePort() {
    m_Modem.reset();
    m_Transaction.reset();
    m_Line.close();
    m_SerialOpen = false;
}

// ---- settings ------------------------------------------------------------

void DialLinkObj::raiseInvalid(const QString& text) const {
    throw ProgramError(InvalidPropertyValue, Source, text);
}

void DialLinkObj::requireValid(bool valid, const QString& what) const {
    if (!valid)
        raiseInvalid(QStringLiteral("Invalid property value: %1.").arg(what));
}

void DialLinkObj::refuseWhileOpen(const QString& property) const {
    // Refuses during a dial or a hang-up as well, since the link is not closed then.
    if (!isClosed())
        throw ProgramError(DeviceBusy, Source,
                           QStringLiteral("%1 cannot change while the link is open.").arg(property));
}

template <typename T> void DialLinkObj::changeSetting(T& member, T value) {
    const T old = member;
    // Stored before it is tried, because applySettings reads the members. If the port refuses, the
    // old value goes back and all settings are applied again, so that member and port agree as far
    // as possible.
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
        // The inner handler has ended by now, so this raises the first error again, not one from
        // restoring the old value.
        throw;
    }
}

void DialLinkObj::setBaudRateCode(qint32 code) {
    requireValid(BaudOfCode(code) != 0, QStringLiteral("baud rate code %1").arg(code));
    changeSetting(m_BaudRateCode, code);
}

void DialLinkObj::setDataBits(qint32 bits) {
    requireValid(bits >= 5 && bits <= 8, QStringLiteral("%1 data bits").arg(bits));
    changeSetting(m_DataBits, bits);
}

void DialLinkObj::setStopBitsCode(qint32 code) {
    // Tested before the general check so that code 1 gets its own explanation; 3 or -1 falls to
    // the next line.
    requireValid(code != 1, QStringLiteral("1.5 stop bits are not available on this system"));
    requireValid(code == 0 || code == 2, QStringLiteral("stop bits code %1").arg(code));
    changeSetting(m_StopBitsCode, code);
}

void DialLinkObj::setParityCode(qint32 code) {
    requireValid(code >= 0 && code < qint32(std::size(Parities)), QStringLiteral("parity code %1").arg(code));
    changeSetting(m_ParityCode, code);
}

void DialLinkObj::setPortIndex(qint32 index) {
    // The value is checked before the link's state, so a negative index raises 380 even while the
    // link is open.
    requireValid(index >= 0, QStringLiteral("port index %1").arg(index));
    refuseWhileOpen(QStringLiteral("PortIndex"));
    m_PortIndex = index;
}

void DialLinkObj::setLinkMode(qint32 mode) {
    requireValid(mode == lmSerial || mode == lmTelephone, QStringLiteral("link mode %1").arg(mode));
    refuseWhileOpen(QStringLiteral("LinkMode"));
    m_LinkMode = mode;
}

void DialLinkObj::setInBufferSize(qint16 size) {
    requireValid(size > 0, QStringLiteral("input buffer of %1 bytes").arg(size));
    // Kept in the member for the next openPort, and passed on at once when the line is open
    // already.
    m_InBufferSize = size;
    if (m_Line.isOpen())
        m_Line.setReadBufferSize(size);
}

void DialLinkObj::setOutBufferSize(qint16 size) {
    requireValid(size > 0, QStringLiteral("output buffer of %1 bytes").arg(size));
    m_OutBufferSize = size;
}

void DialLinkObj::setByteToReceive(qint16 count) {
    requireValid(count >= 0, QStringLiteral("%1 bytes to receive").arg(count));
    m_ByteToReceive = count;
}

void DialLinkObj::setTimeOutRx(qint32 milliseconds) {
    requireValid(milliseconds > 0, QStringLiteral("receive time-out %1 ms").arg(milliseconds));
    m_TimeOutRx = milliseconds;
}

void DialLinkObj::setDialTimeOut(qint32 milliseconds) {
    requireValid(milliseconds > 0, QStringLiteral("dial time-out %1 ms").arg(milliseconds));
    m_DialTimeOut = milliseconds;
}

void DialLinkObj::setHangUpTime(qint32 milliseconds) {
    requireValid(milliseconds > 0, QStringLiteral("hang-up time %1 ms").arg(milliseconds));
    m_HangUpTime = milliseconds;
}

// ---- lines of the port ---------------------------------------------------

void DialLinkObj::setDTR(bool on) {
    // The wanted level is remembered because openPort hands it to the line on each open; RTS works
    // the same way.
    m_DTR = on;
    m_Line.setDtr(on);
}

void DialLinkObj::setRTS(bool on) {
    m_RTS = on;
    m_Line.setRts(on);
}

bool DialLinkObj::CTS() {
    bool supported = false;
    return m_Line.pinout(&supported).testFlag(QSerialPort::ClearToSendSignal);
}

bool DialLinkObj::DSR() {
    bool supported = false;
    return m_Line.pinout(&supported).testFlag(QSerialPort::DataSetReadySignal);
}

bool DialLinkObj::CD() {
    bool supported = false;
    return m_Line.pinout(&supported).testFlag(QSerialPort::DataCarrierDetectSignal);
}

// ---- transaction ---------------------------------------------------------

void DialLinkObj::StartTxRx() {
    // The outcome arrives through CommStatus, which the constructor connected to the transaction's
    // finished signal.
    m_Transaction.start();
}

void DialLinkObj::SplitWriteFrame(qint16& nBlockSize, qint16& nTimeIntraBlockTx) {
    // Both arguments are references, so the caller sees the correction: a block size of -5 comes
    // back as 0, which means whole frames.
    nBlockSize = qMax<qint16>(nBlockSize, 0);
    nTimeIntraBlockTx = qMax<qint16>(nTimeIntraBlockTx, 0);
    m_Transaction.splitFrames(nBlockSize, nTimeIntraBlockTx);
}

void DialLinkObj::onReadyRead() {
    QByteArray data = m_Line.readAll();
    if (m_Modem.busy()) {
        data = m_Modem.feed(data);
        // Asked again because the bytes just fed may have ended the dial. If so, whatever the
        // modem left over goes on to the transaction below instead of being lost.
        if (m_Modem.busy())
            return;
    }
    // After a failed dial endDial has closed the port, and the leftover bytes are dropped here.
    if (!data.isEmpty() && PortOpen())
        m_Transaction.feed(data);
}

void DialLinkObj::onLineError(QSerialPort::SerialPortError error, const QString& text) {
    const qint32 code = CommCodeOf(error);
    if (isClosed())
        return;
    // A port that cannot be read keeps reporting it: it is closed at once.
    const bool fatal = code == csReadError || code == csDeviceGone;
    switch (m_Modem.state()) {
    case HayesModem::State::Resetting:
    case HayesModem::State::SettingEcho:
    case HayesModem::State::Dialing:
        // Any line error during a dial ends it, fatal or not; reason 0 makes endDial report the
        // text through TapiError.
        endDial(0, text);
        return;
    case HayesModem::State::HangingUp:
        // The hang-up ends its waits on the closed line and closes the rest.
        if (fatal)
            m_Line.close();
        return;
    case HayesModem::State::Connected:
        if (fatal) {
            dropCall(dcUnavail);
            return;
        }
        break;
    case HayesModem::State::Idle: // open in LinkMode 0
        if (fatal)
            closePort();
        break;
    }
    // A running transaction is ended with the error's code and reports through its finished
    // signal; without one, the error goes out directly.
    if (m_Transaction.collecting())
        m_Transaction.finish(code, text);
    else
        emit CommStatus(code, text);
}

// ---- telephone -----------------------------------------------------------

bool DialLinkObj::IsDialable(const QString& text) {
    return DialingSettings::isDialable(text);
}

void DialLinkObj::setDialNumber(const QString& number) {
    // Anything but dial characters could reach the modem as a command.
    if (!IsDialable(number))
        raiseInvalid(StringTable::format(NumberCharacters, {number}));
    m_DialNumber = number;
}

QStringList DialLinkObj::LocationList() const {
    return DialingSettings::locationNames();
}

QStringList DialLinkObj::DeviceList() const {
    return DialingSettings::modemNames();
}

QString DialLinkObj::CurrentLocation() const {
    return DialingSettings::chosenOrFirst(LocationList(), m_CurrentLocation);
}

void DialLinkObj::setCurrentLocation(const QString& name) {
    const QString found = DialingSettings::locationFor(name);
    if (found.isEmpty())
        raiseInvalid(StringTable::format(NoSuchLocation, {name}));
    // Keeps the name the lookup returned, not the text passed in.
    m_CurrentLocation = found;
}

QString DialLinkObj::CurrentDevice() const {
    return DialingSettings::chosenOrFirst(DeviceList(), m_CurrentDevice);
}

void DialLinkObj::setCurrentDevice(const QString& name) {
    const QString found = DialingSettings::findName(DeviceList(), name);
    if (found.isEmpty())
        raiseInvalid(StringTable::format(NoSuchModem, {name}));
    m_CurrentDevice = found;
}

QList<DialLinkObj::DialingLocation> DialLinkObj::DialingLocations() {
    return DialingSettings::locations();
}

QString DialLinkObj::CheckDialingLocation(const DialingLocation& location) {
    return DialingSettings::check(location);
}

bool DialLinkObj::SaveDialingLocation(const DialingLocation& location) {
    return DialingSettings::save(location);
}

bool DialLinkObj::RemoveDialingLocation(const QString& name) {
    return DialingSettings::remove(name);
}

QString DialLinkObj::LocationCountryCode() const {
    return DialingSettings::findLocation(CurrentLocation()).CountryCode;
}

QString DialLinkObj::LocationAreaCode() const {
    return DialingSettings::findLocation(CurrentLocation()).AreaCode;
}

QString DialLinkObj::DialString() const {
    // Only the outside-line prefix is added, no country or area code. Blanks are removed last, so
    // those in the prefix go as well: prefix "0, " and number "12 34" give "0,1234".
    QString number = m_DialNumber;
    if (m_UseDialingRules)
        number.prepend(DialingSettings::findLocation(CurrentLocation()).OutsideLinePrefix);
    number.remove(u' ');
    return number;
}

void DialLinkObj::startDial() {
    // All checks come before openPort, so a call that cannot be made never touches the port.
    const QString modem = CurrentDevice();
    if (modem.isEmpty())
        raiseInvalid(StringTable::format(NoModemSetUp));
    // A number of blanks only counts as none; with dialling rules on, the modem would otherwise
    // dial the bare prefix.
    if (m_DialNumber.trimmed().isEmpty())
        raiseInvalid(StringTable::format(NoNumber));
    const QString number = DialString();
    // The prefix comes from a file the user may have edited by hand.
    if (!IsDialable(number))
        raiseInvalid(StringTable::format(NumberCharacters, {number}));
    const QString device = DialingSettings::modemDevice(modem);
    if (device.isEmpty())
        raiseInvalid(StringTable::format(NoModemDevice, {modem}));
    openPort(device, modem);
    m_Modem.dial(number);
}

void DialLinkObj::endDial(qint32 reason, const QString& error) {
    // The port closes before the signal, so a slot finds the link already ended. Reason 0 is free
    // to mean an error with a text because the disconnect reasons start at 1.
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

void DialLinkObj::HangUp() {
    const HayesModem::State state = m_Modem.state();
    // Idle includes a port opened in LinkMode 0, which only setPortOpen(false) closes. The
    // HangingUp test keeps a second call from starting another hang-up inside the first.
    if (state == HayesModem::State::Idle || state == HayesModem::State::HangingUp)
        return;
    m_Transaction.reset();
    // This object may be destroyed before hangUp returns. QPointer becomes null then, and
    // closePort, which would use destroyed members, is skipped.
    const QPointer<DialLinkObj> alive(this);
    m_Modem.hangUp();
    if (alive)
        closePort();
}

void DialLinkObj::ShowDialingProperties(QObject* parent, const QString& number) {
    // Passes the chosen location, or the first listed while none is chosen.
    DialingPropertiesBox::show(parent, CurrentLocation(), number);
}
