/*
 * Turns memory, record and privileged-mode operations on an instrument into Modbus frames and runs
 * them one at a time over the serial or modem link. An operation first stores the slave address,
 * then builds its frame and passes it to RunTransaction, which starts the link and waits in an
 * event loop until the transaction ends. During that wait the link asks the two verify handlers to
 * judge the reply, and the caller afterwards copies the words out of the link's last frame.
 * Handlers run by the loop may delete the client, so code after a wait asks a life watch before it
 * touches a member.
 */
#include "comm/CModBusConnect.h"

#include "comm/BaudAddressDetection.h"
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/FirmwareVersion.h"
#include "comm/LinkStatus.h"
#include "comm/ModbusFrame.h"
#include "comm/QdxRegister.h"
#include "comm/WordDump.h"
#include "common/CTraceCode.h"
#include "common/MUtility.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <exception>
#include <utility>

namespace {
// Layout built by ReadInstrInfo: module entries of 4 bytes from 0, two zero bytes at 60, the
// password word at 62, the firmware words from 64 up.
constexpr qsizetype InstrInfoSize = 96;

// The cast keeps the bit pattern, so an address held as -32768 is formatted as the word 0x8000.
QString Hex(qint16 value) {
    return WordDump::Hex(static_cast<quint16>(value));
}

// The memory image of one word.
QByteArray WordImage(quint8 low, quint8 high) {
    // Low byte first, the order the trace dump is given: 0x1234 becomes the bytes 34 12.
    QByteArray image(2, '\0');
    image[0] = static_cast<char>(low);
    image[1] = static_cast<char>(high);
    return image;
}
} // namespace

// The link has no QObject parent, because the unique_ptr owns it. The two functions given to
// m_Theft go through WriteWordToInstr and ReadWordFromInstr, which address m_Slave, so the slave
// must be stored before a theft procedure starts.
CModBusConnect::CModBusConnect(QObject* parent)
    : QObject(parent), m_Rs232(std::make_unique<CDialLink>()),
      m_Theft([this](quint8 high, quint8 low, qint16 reg) { return WriteWordToInstr(high, low, reg); },
              [this](qint16 reg, qint16& value) { return ReadWordFromInstr(reg, value); }) {
    // The verify signals return their verdict through a bool reference, which the link reads when
    // the emit returns. A queued connection would answer too late, hence the direct ones.
    connect(m_Rs232.get(), &CDialLink::VerifyCRC, this, &CModBusConnect::m_Rs232_VerifyCRC,
            Qt::DirectConnection);
    connect(m_Rs232.get(), &CDialLink::VerifyFrameRx, this, &CModBusConnect::m_Rs232_VerifyFrameRx,
            Qt::DirectConnection);
    connect(m_Rs232.get(), &CDialLink::RedialingStatus, this, &CModBusConnect::m_Rs232_RedialingStatus,
            Qt::DirectConnection);
    // The device's refusal is shorter than the reply the link waits for.
    m_Rs232->setShortReply(&ModbusFrame::ExceptionAtStart);
}

// Can run while RunTransaction is still on the stack, when a handler called from its wait deletes
// the client. The cancel is set before the link closes, and the suspended call then leaves without
// using a member.
CModBusConnect::~CModBusConnect() {
    if (m_Life.busy()) {
        g_Trace->BugMessage(
            QStringLiteral("Richiesta annullata: il client è stato rilasciato durante l'attesa"));
        m_Rs232->setCancelTxRx(true);
    }
    m_Rs232->CloseRs232();
}

// Reads the guard word of the privileged-mode frame from the settings. A missing entry gives the
// default silently, an unusable one gives it with a trace line.
quint16 CModBusConnect::PrivilegedGuard() {
    const auto text =
        SettingsStore::Setting(QString::fromLatin1(GuardSection), QString::fromLatin1(GuardKey));
    if (!text)
        return DefaultPrivilegedGuard;
    bool ok = false;
    // Both the signed and the unsigned spelling of a 16-bit word are accepted: -1 and 65535 both
    // give 0xFFFF, and -32768 gives 0x8000. 65536 is refused.
    const int value = text->trimmed().toInt(&ok, 10);
    if (!ok || value < -32768 || value > 0xFFFF) {
        // The text itself stays out of the trace: it is the key.
        g_Trace->BugMessage(QStringLiteral("Chiave PrivilegedGuard non valida: uso il valore predefinito"));
        return DefaultPrivilegedGuard;
    }
    return static_cast<quint16>(value);
}

// ---- connection ---------------------------------------------------------

void CModBusConnect::CloseConnection() {
    m_Rs232->CloseRs232();
}

// m_OwnStatus holds outcomes the link knows nothing of, such as a refused request or a theft cycle
// that timed out. It hides the link's status until a later request clears it.
qint32 CModBusConnect::CommunicationStatus() const {
    return m_OwnStatus ? *m_OwnStatus : m_Rs232->Error();
}

// The settings are shared with the caller. Without them OpenConnection returns OpenNotReady, and
// the other methods that ask for the interface type act as for a link without modem.
void CModBusConnect::setCommConfig(std::shared_ptr<CCommConfig> config) {
    m_pCommConfig = std::move(config);
}

std::shared_ptr<CCommConfig> CModBusConnect::CommConfig() const {
    return m_pCommConfig;
}

// Ownership stays with the client: the pointer must not be deleted or kept beyond the client's
// life.
CDialLink* CModBusConnect::Rs232() const {
    return m_Rs232.get();
}

// Only marks the cancel. The waiting request ends later with status Cancelled, and
// TransactionFailed then closes the link.
void CModBusConnect::CancelTxRx() {
    g_Trace->BugMessage(QStringLiteral("Cancellata procedura TxRx"));
    m_Rs232->setCancelTxRx(true);
}

// ---- transactions -------------------------------------------------------

namespace {
// The caller's work of one request (CModBusConnect::setWhileAwaitingReply):
// run once, its failure kept until the request has ended.
class AwaitingWork {
public:
    explicit AwaitingWork(std::function<void()> work) : m_Work(std::move(work)) {}
    bool Pending() const { return bool(m_Work); }
    void Run() {
        if (!m_Work)
            return;
        // The work is taken out before it is called, so a second Run, from the queued call, from
        // Finish or from within the work itself, finds nothing to do.
        const std::function<void()> work = std::exchange(m_Work, {});
        try {
            work();
        } catch (...) {
            // Run may be called from the event loop, through which an exception must not pass. It
            // is kept here for Finish to raise in the caller's own stack.
            m_Failure = std::current_exception();
        }
    }
    // Runs the work if it has not run, then raises what it raised.
    void Finish() {
        // Covers the case where the reply ended the wait before the queued call ran, and a request
        // that was refused.
        Run();
        if (m_Failure)
            std::rethrow_exception(std::exchange(m_Failure, {}));
    }

private:
    std::function<void()> m_Work;
    std::exception_ptr m_Failure;
};
} // namespace

// Runs one request from start to end. True means that the transaction ended, not that it
// succeeded: the caller must still ask the link's Error(). False means that it was refused or that
// the client was deleted.
bool CModBusConnect::RunTransaction(const QByteArray& frame, qint16 replyLength, bool checkWriteAnswer) {
    // The exchange makes the work belong to this request alone, even if it is refused. It is
    // shared because the queued call can outlive this stack frame, in which case it finds the work
    // already taken.
    const auto work = std::make_shared<AwaitingWork>(std::exchange(m_WhileAwaitingReply, {}));
    // The wait below runs window messages: a handler must not start a second
    // request on the same link. The refusal is a failure of its own request.
    const OwnerLife::Operation operation(m_Life);
    if (!operation.acquired()) {
        g_Trace->BugMessage(QStringLiteral("Richiesta rifiutata: un'altra richiesta e' in corso"));
        // Only CommunicationStatus shows this refusal; the link's own status still belongs to the
        // request that is running.
        m_OwnStatus = LinkStatus::LineError;
        work->Finish();
        return false;
    }
    m_OwnStatus.reset();
    // m_Request and m_CheckWriteAnswer are read by m_Rs232_VerifyFrameRx during the wait, so they
    // must be set before the start.
    m_Request = frame;
    m_CheckWriteAnswer = checkWriteAnswer;
    CDialLink* const link = m_Rs232.get();
    link->setCommMode(1);
    // Frame and reply length come before StartTxRx, since the link ignores a new frame while a
    // transaction runs.
    link->setFrameTx(frame);
    link->setByteToReceive(replyLength);
    link->StartTxRx();
    // Queued behind the step that sends the request: it runs while the reply
    // travels, once whatever the request woke (the line's driver, a device
    // simulated on this machine) has had the processor: the work can wait,
    // the request cannot.
    if (work->Pending())
        QMetaObject::invokeMethod(
            this,
            [work] {
                QThread::yieldCurrentThread();
                work->Run();
            },
            Qt::QueuedConnection);
    // The condition tells a finished transaction from one still running. If the client is deleted
    // here, work not yet run is dropped with its queued call and a kept failure is not raised, as
    // no member may be used any more.
    if (!OwnerLife::WaitForSignal(operation.watch(), link, &CDialLink::TxRxEnded,
                                  [link] { return !link->TxRxInProgress(); }))
        return false; // deleted during the wait
    if (link->TxRxInProgress()) {
        // The event loop no longer runs (the program is ending): the reply can never be judged.
        link->setCancelTxRx(true);
        link->CloseRs232();
    }
    // An empty request makes the frame handler leave the verdict alone for replies that come
    // outside a request.
    m_Request.clear();
    // A request refused during the wait is older than this one's end.
    m_OwnStatus.reset();
    // Comes last because it may throw: by now the request is cleared and the status is settled, so
    // the exception leaves the client ready for the next request.
    work->Finish();
    return true;
}

// The order matters: when RunTransaction returns false the client may be gone, and the short
// circuit keeps TransactionFailed from touching it.
bool CModBusConnect::Transaction(const QByteArray& frame, qint16 replyLength, bool checkWriteAnswer) {
    return RunTransaction(frame, replyLength, checkWriteAnswer) && !TransactionFailed();
}

// Not a plain query: a cancelled transaction also closes the link here, so the next request needs
// it opened again.
bool CModBusConnect::TransactionFailed() {
    const qint32 status = m_Rs232->Error();
    if (status == LinkStatus::Cancelled)
        m_Rs232->CloseRs232();
    return status != LinkStatus::Ok;
}

// First of the two verdicts; the link asks for the frame check only after this one has accepted
// the reply.
void CModBusConnect::m_Rs232_VerifyCRC(const QByteArray& FrameRx, bool& CRCOK) {
    CRCOK = ModbusFrame::CheckFrameCRC(FrameRx);
}

void CModBusConnect::m_Rs232_VerifyFrameRx(const QByteArray& FrameRx, bool& FrameRxOK) {
    if (m_Request.isEmpty())
        return;
    // The sender is checked before the exception test, so that a refusal from another address does
    // not end this request. Such a reply is only rejected, and the link may send the frame again
    // up to its limit.
    if (!ModbusFrame::Answers(m_Request, FrameRx)) {
        g_Trace->BugMessage(
            QStringLiteral("Risposta di un altro indirizzo o di un'altra funzione: ignorata"));
        FrameRxOK = false;
        return;
    }
    if (ModbusFrame::IsException(FrameRx)) {
        // Byte 2 follows the address and the function with its top bit set: in 01 84 02 the
        // exception code is 2.
        g_Trace->BugMessage(QStringLiteral("Risposta di eccezione dallo strumento: codice %1")
                                .arg(static_cast<quint8>(FrameRx[2])));
        FrameRxOK = false;
        // A device that refused would refuse again, so the transaction ends at once with status 5
        // instead of repeating the frame.
        m_Rs232->setFrameRxRefused();
        return;
    }
    if (!m_CheckWriteAnswer)
        return;
    // Requested by block writes: an answer with the right address and function must also agree
    // with the request that was sent.
    FrameRxOK = ModbusFrame::IsWriteAnswer(m_Request, FrameRx);
    if (!FrameRxOK)
        g_Trace->BugMessage(QStringLiteral("Risposta alla scrittura non conforme alla richiesta"));
}

void CModBusConnect::m_Rs232_RedialingStatus(qint32 DialingStatus, const QVariant& Info) {
    emit RedialingStatus(DialingStatus, Info);
}

void CModBusConnect::TraceWords(const QString& text, const QByteArray& ab, qint16 Addr, qint16 nWord) const {
    // The lines are built only for a trace that writes them.
    if (!g_Trace->BugTracing())
        return;
    g_Trace->BugMessage(text);
    for (const QString& line : WordDump::Lines(ab, static_cast<quint16>(Addr), nWord))
        g_Trace->BugMessage(line);
}

// Chooses the function code for negative addresses, the memory reached through the modem. Missing
// settings count as no modem and fail the assertion.
quint8 CModBusConnect::ModemMemoryFunction(bool write) const {
    const bool modem = m_pCommConfig && m_pCommConfig->InterfaceType() == CCommConfig::RemoteModem;
    if (write) {
        g_Trace->BugAssert(
            modem,
            QStringLiteral("Questa memoria non può essere scritta se la comunicazione non è tramite MODEM"));
        g_Trace->BugMessage(QStringLiteral("ModBusWriteMultipleWordToInstr verso modem GSM"));
        return ModbusFrame::ModemWrite;
    }
    g_Trace->BugAssert(
        modem, QStringLiteral("Questa memoria non può essere letta se la comunicazione non è tramite MODEM"));
    g_Trace->BugMessage(QStringLiteral("ModBusReadMultipleWordFromInstr verso modem GSM"));
    return ModbusFrame::ModemRead;
}

// ---- requests -----------------------------------------------------------

bool CModBusConnect::ForEachBlock(const QString& label, qint16 Addr, qint16 nWord,
                                  const BlockRequest& request) {
    // Unsigned from here on, so a negative Addr becomes the upper half of the address range:
    // -32768 is 0x8000.
    auto addr = static_cast<quint16>(Addr);
    qsizetype index = 0;
    // A count of zero or less sends nothing and returns true.
    for (qint32 left = nWord; left > 0;) {
        const auto n = static_cast<qint16>(qMin<qint32>(left, ModbusFrame::MaxWordsPerRequest));
        if (g_Trace->BugTracing())
            g_Trace->BugMessage(QStringLiteral("%1=%2 StartArray=%3 Addr=0x%4")
                                    .arg(label)
                                    .arg(n)
                                    .arg(index)
                                    .arg(WordDump::Hex(addr)));
        // False may mean the client is gone: nothing after it.
        if (!request(addr, index, n))
            return false;
        // The address advances in words, the index in bytes: after a block of 10 words at 0x0100
        // the next starts at 0x010A and at byte 20.
        addr = static_cast<quint16>(addr + n);
        index += 2 * n;
        left -= n;
    }
    return true;
}

bool CModBusConnect::ModBusReadMultipleWordFromInstr(QByteArray& ab, qint16 Addr, qint16 nWord) {
    // The sign of the start address decides the function once, and all blocks of the call use it.
    const quint8 function = Addr < 0 ? ModemMemoryFunction(false) : quint8(ModbusFrame::ReadInput);
    const bool read = ForEachBlock(
        QStringLiteral("nWordToRead"), Addr, nWord, [&](quint16 addr, qsizetype index, qint16 n) {
            if (!Transaction(ModbusFrame::ReadWords(m_Slave, function, addr, n),
                             ModbusFrame::ReadReplyLength(n)))
                return false;
            // Copied before the next block is requested, because the link holds only the latest
            // reply. If a later block fails, the words already copied stay in ab.
            ModbusFrame::CopyReplyWords(m_Rs232->FrameRx(), ModbusFrame::ReadReplyData, ab, index, n);
            return true;
        });
    if (read)
        TraceWords(QStringLiteral("ModBusReadMultipleWordFromInstr"), ab, Addr, nWord);
    return read;
}

bool CModBusConnect::ModBusWriteMultipleWordToInstr(const QByteArray& ab, qint16 Addr, qint16 nWord) {
    // An image shorter than its words would send whatever lies past its end.
    if (nWord > 0 && ab.size() < 2 * qsizetype(nWord))
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("CModBusConnect"),
                           QStringLiteral("WriteMemory: an image of %1 bytes for %2 words at %3h.")
                               .arg(ab.size())
                               .arg(nWord)
                               .arg(Hex(Addr)));
    const quint8 function = Addr < 0 ? ModemMemoryFunction(true) : quint8(ModbusFrame::WriteMultiple);
    TraceWords(QStringLiteral("ModBusWriteMultipleWordToInstr"), ab, Addr, nWord);
    // Blocks are written one after another with no way back: after a false result the earlier ones
    // are already in the device.
    return ForEachBlock(QStringLiteral("nWordToWrite"), Addr, nWord,
                        [&](quint16 addr, qsizetype index, qint16 n) {
                            return Transaction(ModbusFrame::WriteWords(m_Slave, function, addr, ab, index, n),
                                               ModbusFrame::WriteReplyLength, true);
                        });
}

bool CModBusConnect::ModBusReadRecordFile(QByteArray& ab, qint16 FileNum, qint16 recNum,
                                          qint16 NumWordPerRecord) {
    QElapsedTimer clock;
    clock.start();
    const QByteArray frame =
        ModbusFrame::ReadRecord(m_Slave, static_cast<quint16>(FileNum), static_cast<quint16>(recNum),
                                static_cast<quint16>(NumWordPerRecord));
    if (!Transaction(frame, ModbusFrame::RecordReplyLength(NumWordPerRecord)))
        return false;
    // Grows a short array only; a longer one keeps its size and the bytes after the record.
    if (ab.size() < 2 * NumWordPerRecord)
        ab.resize(2 * NumWordPerRecord, '\0');
    ModbusFrame::CopyReplyWords(m_Rs232->FrameRx(), ModbusFrame::RecordReplyData, ab, 0, NumWordPerRecord);
    if (g_Trace->BugTracing())
        g_Trace->BugMessage(QStringLiteral("Time of ModBusReadRecordFile()") +
                            QString::number(clock.elapsed()));
    return true;
}

bool CModBusConnect::WriteWordToInstr(quint8 high, quint8 low, qint16 Addr) {
    TraceWords(QStringLiteral("WriteWordToInstr"), WordImage(low, high), Addr, 1);
    return Transaction(ModbusFrame::WriteWord(m_Slave, static_cast<quint16>(Addr), high, low),
                       ModbusFrame::WriteReplyLength);
}

// Leaves value unchanged when the request fails.
bool CModBusConnect::ReadWordFromInstr(qint16 Addr, qint16& value) {
    if (!Transaction(ModbusFrame::ReadWords(m_Slave, ModbusFrame::ReadHolding, static_cast<quint16>(Addr), 1),
                     ModbusFrame::ReadReplyLength(1)))
        return false;
    value = ModbusFrame::ReplyWord(m_Rs232->FrameRx(), ModbusFrame::ReadReplyData);
    TraceWords(QStringLiteral("ReadWordFromInstr"), WordImage(LoByte(value), HiByte(value)), Addr, 1);
    return true;
}

// ---- device operations --------------------------------------------------

bool CModBusConnect::ReadMemory(qint16 NetworkAdd, qint16 Addr, qint16 nWord, QByteArray& ab) {
    // The slave is the low byte, 0x0105 giving 5, and stays in force for later requests that do
    // not set their own.
    m_Slave = LoByte(NetworkAdd);
    // Two bytes per word: 10 words need an array of at least 20.
    g_Trace->BugAssert(ab.size() - 1 >= 2 * nWord - 1, QStringLiteral("Array dati troppo piccolo: Addr=") +
                                                           Hex(Addr) + QStringLiteral(" nWord=") +
                                                           QString::number(nWord));
    return ModBusReadMultipleWordFromInstr(ab, Addr, nWord);
}

bool CModBusConnect::WriteMemory(qint16 NetworkAdd, qint16 Addr, qint16 nWord, const QByteArray& ab) {
    m_Slave = LoByte(NetworkAdd);
    return ModBusWriteMultipleWordToInstr(ab, Addr, nWord);
}

bool CModBusConnect::ReadRecordFile(qint16 NetworkAdd, qint16 FileNum, qint16 recNum, qint16 NumWordPerRecord,
                                    QByteArray& ab) {
    m_Slave = LoByte(NetworkAdd);
    return ModBusReadRecordFile(ab, FileNum, recNum, NumWordPerRecord);
}

// Fills ab step by step and returns at the first failure, so a false result can leave it partly
// updated. The progress signals may run handlers that delete the client, hence the check after
// each emit.
bool CModBusConnect::ReadInstrInfo(qint16 NetworkAdd, QByteArray& ab) {
    m_Slave = LoByte(NetworkAdd);
    if (ab.size() < InstrInfoSize)
        ab.resize(InstrInfoSize, '\0');
    // Taken before the first emit: a watch asked for afterwards would already need a living
    // client.
    const OwnerLife::Watch alive = m_Life.watch();
    emit OperationTotalStep(14, QVariant());
    if (!alive)
        return false;
    QByteArray work(4, '\0');
    for (int i = 0; i < QdxRegister::BusPositions; ++i) {
        const auto reg = static_cast<qint16>(QdxRegister::ModuleTable + QdxRegister::ModuleEntryWords * i);
        if (!ModBusReadMultipleWordFromInstr(work, reg, 2))
            return false;
        // Entry i fills bytes 4*i to 4*i+3, so entry 3 lands at 12 to 15.
        ab.replace(4 * i, 4, work.left(4));
        emit OperationCurrentStep(i, QVariant());
        if (!alive)
            return false;
    }
    ab[60] = 0;
    ab[61] = 0;
    if (!ModBusReadMultipleWordFromInstr(work, QdxRegister::Password, 1))
        return false;
    ab.replace(62, 2, work.left(2));
    QByteArray firmware(2 * QdxRegister::FirmwareWords, '\0');
    if (!ModBusReadMultipleWordFromInstr(firmware, QdxRegister::Firmware, QdxRegister::FirmwareWords))
        return false;
    ab.replace(64, firmware.size(), firmware);
    // Program-wide values taken from the first two firmware bytes, set only when the whole read
    // has succeeded.
    g_FirmwareLetter = static_cast<quint8>(ab[65]);
    g_FirmwareNumber = static_cast<quint8>(ab[64]);
    return true;
}

// Asks for one word to see whether a device answers at this address. The link's time-out and retry
// limit are changed for this one request and put back whether it succeeded or not, unless the
// client is gone.
bool CModBusConnect::TestCommunication(qint16 NetworkAdd) {
    const bool modem = m_pCommConfig && m_pCommConfig->InterfaceType() == CCommConfig::RemoteModem;
    const auto savedTimeOut = static_cast<qint16>(m_Rs232->TimeOutRx());
    const qint16 savedMaxTimeOut = m_Rs232->MaxErrorTimeOut();
    // One try, no repetition after a time-out.
    m_Rs232->setMaxErrorTimeOut(1);
    m_Rs232->setTimeOutRx(modem ? ModemPresenceTimeOut : m_PresenceTimeOut);
    // The test's own address; the current slave stays. A cancel leaves the
    // link open: the detection closes it.
    const OwnerLife::Watch alive = m_Life.watch();
    const bool ran = RunTransaction(
        ModbusFrame::ReadWords(LoByte(NetworkAdd), ModbusFrame::ReadHolding, QdxRegister::Presence, 1),
        ModbusFrame::ReadReplyLength(1));
    if (!alive)
        return false;
    m_Rs232->setTimeOutRx(savedTimeOut);
    m_Rs232->setMaxErrorTimeOut(savedMaxTimeOut);
    // A refused request never reached the link, whose status may still be Ok from before, so ran
    // has to be true as well.
    return ran && m_Rs232->Error() == LinkStatus::Ok;
}

qint16 CModBusConnect::DetectLinkParameters() {
    // The detection gets a watch along with the client, so that it can notice the client's
    // deletion during its waits.
    return BaudAddressDetection(*this, m_Life.watch()).Run();
}

// Opens by dialling for a remote modem, otherwise by detecting the parameters and then opening the
// serial port. Deletion of the client during a step is reported as OpenCancelled, without touching
// it again.
qint16 CModBusConnect::OpenConnection() {
    if (!m_pCommConfig || !m_Rs232) {
        g_Trace->BugMessage(QStringLiteral("Non inizializzate le classi m_Rs232,m_pCommConfig"));
        return OpenNotReady;
    }
    // Keeps the settings for the steps after a wait that may delete the client.
    const std::shared_ptr<CCommConfig> held = m_pCommConfig;
    const CCommConfig& config = *held;
    const OwnerLife::Watch alive = m_Life.watch();
    if (config.InterfaceType() == CCommConfig::RemoteModem) {
        qint16 code = OpenOk;
        const bool dialled = m_Rs232->OpenTelephonComm(config.PhoneNumber(), config.UseCountryAreaCode(),
                                                       config.CurrentLocation(), config.CurrentDevice());
        if (!alive)
            return OpenCancelled;
        if (!dialled) {
            g_Trace->BugMessage(QStringLiteral("Errore durante la chiamata telefonica"));
            // Separates a dial the user cancelled from one that failed, by the status the link
            // kept.
            code = m_Rs232->Error() == LinkStatus::Cancelled ? OpenCancelled : OpenDialFailed;
        }
        Pause(1);
        return alive ? code : static_cast<qint16>(OpenCancelled);
    }
    const qint16 detected = DetectLinkParameters();
    if (!alive)
        return OpenCancelled;
    if (detected != OpenOk)
        return detected;
    Pause(1);
    if (!alive)
        return OpenCancelled;
    // ComPort counts from 0 and the link from 1, so a stored 0 opens port 1. Parity and stop bits
    // are table indexes, not values. Locals are needed because OpenRs232 takes references it may
    // write to.
    qint32 nCom = config.ComPort() + 1, baud = config.BaudRate(), parity = 0, stopBits = 0;
    const bool opened = m_Rs232->OpenRs232(nCom, baud, parity, stopBits);
    if (!alive)
        return OpenCancelled;
    const qint16 code = opened ? OpenOk : OpenPortFailed;
    Pause(1);
    return alive ? code : static_cast<qint16>(OpenCancelled);
}

// ---- privileged mode and anti-theft writes --------------------------------

bool CModBusConnect::SuperUser(qint16 NetworkAdd, qint16 LogOn_LogOff) {
    m_Slave = LoByte(NetworkAdd);
    const QByteArray frame =
        ModbusFrame::PrivilegedMode(m_Slave, PrivilegedGuard(), static_cast<quint16>(LogOn_LogOff));
    if (!Transaction(frame, ModbusFrame::WriteReplyLength))
        return false;
    const QString path = ProgramInfo::programFolder() + QStringLiteral("/Cont.dll");
    if (LogOn_LogOff == 1 && QFileInfo::exists(path)) {
        g_Trace->BugMessage(QStringLiteral("Caricamento valori da impostare nella procedura THEF dal file:") +
                            path);
        m_Theft.Values().Load(path);
    }
    return true;
}

// Runs a theft procedure, which may issue several requests, and turns a timed-out cycle into
// status TimeOut, since the last request itself may have ended well.
bool CModBusConnect::TheftWritten(const std::function<bool()>& write) {
    const OwnerLife::Watch alive = m_Life.watch();
    const bool written = write();
    if (!alive)
        return false;
    if (!written && m_Theft.CycleTimedOut())
        m_OwnStatus = LinkStatus::TimeOut;
    return written;
}

bool CModBusConnect::WriteTheftThreshold(qint16 NetworkAdd, qint16 QDXS_SubAddr) {
    // Must precede the procedure, whose requests take the address from m_Slave.
    m_Slave = LoByte(NetworkAdd);
    return TheftWritten([&] { return m_Theft.Threshold(QDXS_SubAddr); });
}

bool CModBusConnect::WriteTheftLimit(qint16 NetworkAdd, qint16 QDXS_SubAddr) {
    m_Slave = LoByte(NetworkAdd);
    return TheftWritten([&] { return m_Theft.Limit(QDXS_SubAddr); });
}

bool CModBusConnect::WriteTheftMin(qint16 NetworkAdd, qint16 QDXS_SubAddr) {
    m_Slave = LoByte(NetworkAdd);
    return TheftWritten([&] { return m_Theft.Min(QDXS_SubAddr); });
}
