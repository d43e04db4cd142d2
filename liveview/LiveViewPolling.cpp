/*
 * Drives the live polling of a plant over one Modbus connection, in a loop that runs inside Run
 * until something ends it. Run picks the bus or the modem loop; both open the link, let PollGroup
 * read a group into the shared buffer m_Image and then have ComputePlantTotals work out the
 * plant's figures. Failed requests go through HandleLinkError, whose result decides whether
 * polling goes on. Slots may cancel the polling, change the displayed group or destroy this object
 * while a call is running, so the loops look at m_Cancelled, m_Displayed and a life watch between
 * steps.
 */
#include "liveview/LiveViewPolling.h"

#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/LinkStatus.h"
#include "comm/QdxRegister.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/LiveValueText.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/VbFormat.h"

#include <QElapsedTimer>

namespace {
using T = LiveValueText;

constexpr int StrGroupAddress = 201;
constexpr int StrDetection = 217;
constexpr int StrCalling = 239;
constexpr int StrDisconnecting = 241;
} // namespace

LiveViewPolling::LiveViewPolling(std::vector<CGruppoMasterVariable*> groups, const CCommConfig& cc,
                                 QObject* parent)
    : QObject(parent), m_Groups(std::move(groups)), m_Settings(std::make_shared<CCommConfig>()),
      m_Image(T::ImageBytes, '\0') {
    // First() dereferences the front of the list without a test, so an empty plant is refused
    // here.
    if (m_Groups.empty())
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("LiveViewPolling"),
                           QStringLiteral("A plant without groups"));
    // The link control is created without a window at first; Bind repeats the call once there is
    // one.
    m_Connection.Rs232()->Create(&m_Timer, &m_Control, nullptr);
    m_Settings->SetData(cc);
    m_Settings->setVerifyModule(1);
    m_Connection.setCommConfig(m_Settings);
    ResetPlantTexts();
}

LiveViewPolling::~LiveViewPolling() = default;

void LiveViewPolling::Bind(QObject* window) {
    m_Connection.Rs232()->Create(&m_Timer, &m_Control, window);
}

qint32 LiveViewPolling::BaudCode(qint16 masterBaud) {
    static constexpr qint32 Codes[] = {CCommConfig::Baud9600, CCommConfig::Baud19200, CCommConfig::Baud38400,
                                       CCommConfig::Baud115200};
    // The index comes from the archive's data and is checked before it reaches the table: 0 gives
    // 9600, 3 gives 115200, and 4 raises the error.
    if (masterBaud < 0 || masterBaud > 3)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("LiveViewPolling::BaudCode"),
                           QStringLiteral("Master speed index %1").arg(masterBaud));
    return Codes[masterBaud];
}

bool LiveViewPolling::ModemPerGroup() const {
    return First().GruppoMaster().TipoComunicazione() == CGruppoMaster::Gsm;
}

void LiveViewPolling::ResetPlantTexts() {
    m_BOSText = m_ACEnergyText = T::DefaultPrefix + T::Dashes;
}

void LiveViewPolling::Run() {
    // The cancel flag is never reset, so a cancelled object does not poll again; a new polling
    // needs a new object.
    if (m_Cancelled)
        return;
    if (ModemPerGroup())
        PollPlantModem();
    else
        PollPlantBus();
}

void LiveViewPolling::Cancel() {
    // The flag is set before the link is stopped and the signal sent, so code woken by either
    // already finds the polling cancelled.
    m_Cancelled = true;
    m_Connection.CancelTxRx();
    emit Cancelling();
}

void LiveViewPolling::PollPlantBus() {
    // The watch turns false when this object is gone; from then on no member may be touched, which
    // is why it is tested after calls that can process messages.
    const OwnerLife::Watch alive = m_Life.watch();
    m_Settings->setSelNetworkAdd(1);
    m_Settings->setNetworkAdd(First().GruppoMaster().RealNetworkAdd());
    m_Settings->setBaudRate(static_cast<qint16>(BaudCode(First().QdxMMainParameter().BaudRate())));
    // A remote RS485 network is reached through the modem at its first group's number.
    if (First().GruppoMaster().TipoComunicazione() == CGruppoMaster::RemoteRs485)
        m_Settings->setPhoneNumber(First().GruppoMaster().TelephoneNumber());
    emit Caption(LoadResString(StrDetection));
    if (!OpenLink() || !alive)
        return;
    for (;;) {
        // Starts afresh with each pass, so that one answer long ago does not hide a plant that has
        // gone silent.
        m_AnyAnswer = false;
        for (int k = 0; k < static_cast<int>(m_Groups.size()); ++k) {
            const QString name = m_Groups[k]->GruppoMaster().NomeGruppo();
            g_Trace->BugMessage(QStringLiteral("Inizio lettura variabili gruppo ") + name);
            // False means a cancel, a failure that is not tolerated or the end of this object; the
            // link may be closed only in the cases where the object still lives.
            if (!PollGroup(k)) {
                if (alive)
                    CloseLink();
                return;
            }
            emit GroupRead(k);
            g_Trace->BugMessage(QStringLiteral("Fine lettura variabili gruppo ") + name);
        }
        // The totals wait for the end of the pass, as the DC sum needs fresh values from all
        // groups.
        if (!ComputePlantTotals() || !alive)
            break;
        emit PlantTotals();
        // Without any answer the requests fail fast (an unplugged adapter):
        // give the window its messages before the next pass.
        if (!m_AnyAnswer && !IdleWait())
            break;
    }
    if (alive)
        CloseLink();
}

void LiveViewPolling::PollPlantModem() {
    const OwnerLife::Watch alive = m_Life.watch();
    for (;;) {
        // The displayed group can change while a call runs. The copy keeps this call tied to the
        // group it was dialled for, and the difference from m_Displayed ends the inner loop.
        const int cur = m_Displayed;
        CGruppoMasterVariable& group = *m_Groups.at(static_cast<size_t>(cur));
        // The old values are cleared before the window is told of the call, so it does not show
        // figures of an earlier call as current.
        group.AzzeraVariable();
        ResetPlantTexts();
        emit CallStarting(cur);
        if (!alive || m_Cancelled)
            return;
        const QString phone = group.GruppoMaster().TelephoneNumber();
        const QString name = group.GruppoMaster().NomeGruppo();
        m_Settings->setPhoneNumber(phone);
        emit Caption(FormatResString(StrCalling, phone));
        if (!OpenLink() || !alive)
            return;
        // A limit of 5 minutes gives 5 * 60000 = 300000 ms; zero or less gives -1, which means no
        // limit.
        const qint64 limit =
            m_Settings->MaxTimeConnection() > 0 ? m_Settings->MaxTimeConnection() * m_MinuteMs : -1;
        QElapsedTimer call;
        // The clock starts after the link is open, so dialling time does not count towards the
        // limit.
        call.start();
        while (m_Displayed == cur) {
            g_Trace->BugMessage(
                FormatString(QStringLiteral("Inizio lettura variabili gruppo |1 tel. |2"), name, phone));
            if (!PollGroup(cur) || !alive)
                break;
            emit GroupRead(cur);
            g_Trace->BugMessage(
                FormatString(QStringLiteral("Fine lettura variabili gruppo |1 tel. |2"), name, phone));
            if (!ComputePlantTotals() || !alive)
                break;
            emit PlantTotals();
            // Tested after a complete reading, so a call can outlast its limit by the reading in
            // progress but does not break off in the middle of it.
            if (limit >= 0 && call.elapsed() >= limit) {
                g_Trace->BugMessage(QStringLiteral("Timeout durata massima di connessione."));
                break;
            }
        }
        if (!alive)
            return;
        CloseLink();
        // With the same group still displayed, the call ended by a failure or by the time limit
        // and is not repeated; a newly displayed group leads to another round with its own number.
        if (m_Displayed == cur || m_Cancelled)
            return;
    }
}

// Reads the firmware word, then the variable memory. True means the polling may go on, not that
// the group answered: on a plant bus a silent group is recorded through ProcessNoAnswer and still
// returns true.
bool LiveViewPolling::PollGroup(int k) {
    const OwnerLife::Watch alive = m_Life.watch();
    CGruppoMasterVariable& group = *m_Groups.at(static_cast<size_t>(k));
    const qint16 address = group.GruppoMaster().RealNetworkAdd();
    emit Caption(FormatResString(StrGroupAddress, group.GruppoMaster().NomeGruppo(), address));
    if (!m_Connection.ReadMemory(address, static_cast<qint16>(QdxRegister::Firmware), 1, m_Image)) {
        if (!alive)
            return false;
        // A tolerated failure leaves 255 in both firmware bytes instead of what an earlier request
        // had put in the buffer.
        m_Image[0] = m_Image[1] = static_cast<char>(255);
        if (!HandleLinkError())
            return false;
    }
    // Both bytes must be taken out now, because the next request writes its reply into the same
    // buffer.
    group.setRevisionNumberFirmware(static_cast<quint8>(m_Image.at(0)));
    group.setVersionLetterFirmware(static_cast<quint8>(m_Image.at(1)));
    if (!m_Connection.ReadMemory(address, static_cast<qint16>(QdxRegister::VariableMemory),
                                 static_cast<qint16>(QdxRegister::VariableMemoryWords), m_Image)) {
        if (!alive || !HandleLinkError())
            return false;
        group.ProcessNoAnswer();
        return true;
    }
    m_AnyAnswer = true;
    group.ProcessDataVariable(m_Image);
    return true;
}

// Returns whether the polling may go on after a failed request. On a plant RS485 network one
// silent device must not stop the others, so the failure is tolerated without a message; on other
// interfaces it ends the polling.
bool LiveViewPolling::HandleLinkError() {
    const qint16 interface = m_Settings->InterfaceType();
    // Interface and status are read before CloseLink, so hanging up cannot affect the cause that
    // is judged below.
    const qint32 status = m_Connection.CommunicationStatus();
    if (interface == CCommConfig::RemoteModem)
        CloseLink();
    // Has to come before the RS485 test, or a cancel on a plant bus would count as a silent device
    // and the polling would carry on. The user gets no message for his own cancel.
    if (status == LinkStatus::Cancelled)
        return false;
    if (interface == CCommConfig::PlantRS485)
        return true;
    switch (status) {
    case LinkStatus::TimeOut:
        emit LinkMessage(Message::NotResponding);
        break;
    case LinkStatus::LineError:
        emit LinkMessage(Message::ReceiveError);
        break;
    case LinkStatus::CrcError:
        emit LinkMessage(Message::CrcError);
        break;
    case LinkStatus::TelephoneLineError:
        emit LinkMessage(Message::UnableToConnect);
        break;
    default:
        break;
    }
    return false;
}

bool LiveViewPolling::OpenLink() {
    switch (m_Connection.OpenConnection()) {
    case IConnect::OpenOk:
        // The time-out for the plant network is set after the connection has been opened; other
        // interfaces keep the one they have.
        if (m_Settings->InterfaceType() == CCommConfig::PlantRS485)
            m_Connection.Rs232()->setTimeOutRx(m_NetworkTimeOutRx);
        return true;
    case IConnect::OpenNotReady:
        g_Trace->BugMessage(QStringLiteral("Errore nell'autorilevamento del baudrate"));
        emit LinkMessage(Message::DetectionFailed);
        return false;
    case IConnect::OpenCancelled:
        g_Trace->BugMessage(QStringLiteral("Operazione annullata !!!"));
        return false;
    case IConnect::OpenPortFailed:
        g_Trace->BugMessage(QStringLiteral("Errore nell'apertura della porta seriale"));
        emit LinkMessage(Message::PortBusy);
        return false;
    case IConnect::OpenDialFailed:
        g_Trace->BugMessage(QStringLiteral("Errore nella connessione con il modem"));
        emit LinkMessage(Message::UnableToConnect);
        return false;
    default:
        return false;
    }
}

void LiveViewPolling::CloseLink() {
    emit Caption(LoadResString(StrDisconnecting));
    m_Connection.CloseConnection();
}

// Takes the plant's figures from one of three sources: dashes when the efficiency is disabled, the
// first group's master when the source is 0, otherwise the energy meter set against the DC energy
// of all groups. The result tells whether the polling may go on, not whether figures were found.
bool LiveViewPolling::ComputePlantTotals() {
    const CQdxMMainParameter& main = First().QdxMMainParameter();
    if (main.DCACEfficiencyEnable() == 0) {
        m_BOSText = m_ACEnergyText = T::Dashes;
        return true;
    }
    if (main.SourceACEnergy() == 0) {
        const CQDX_MVariable& master = First().QDX_MVariable();
        m_BOSEfficiency = master.BOSEfficiency();
        m_BOSText = master.TextBOSEfficiency();
        m_ACEnergy = master.ACEnergyValue();
        m_ACEnergyText = master.TextACEnergyValue();
        return true;
    }
    // Summed in 64 bits, as the energies of several groups together can exceed a 32-bit value.
    qint64 dc = 0;
    for (const CGruppoMasterVariable* group : m_Groups)
        dc += group->EnergiaDCTotale();
    const bool outcome = ReadEnergyMeter(main.EnergyCounterInstr());
    // A meter that stays silent on a plant bus gives dashes here while `outcome` is still true, so
    // the next pass tries it again.
    if (!m_MeterRead) {
        m_BOSText = m_ACEnergyText = T::DefaultPrefix + T::Dashes;
        return outcome;
    }
    m_ACEnergyText = VbFormat::number(static_cast<double>(m_ACEnergy) * 0.1, u"####0.0");
    // Without DC energy there is nothing to divide by; the AC energy text set above remains valid.
    if (dc == 0) {
        m_BOSEfficiency = T::NotAvailable;
        m_BOSText = T::DefaultPrefix + T::Dashes;
        return outcome;
    }
    // The part of the strings' DC energy that reached the grid.
    m_BOSEfficiency = static_cast<float>(static_cast<double>(m_ACEnergy) / static_cast<double>(dc) * 100.0);
    // An AC energy of 9000 against a DC energy of 10000 gives 90.0 %; both must be in the same
    // unit, as the ratio is taken without conversion.
    m_BOSText = VbFormat::number(static_cast<double>(m_BOSEfficiency), u"##0.0") + QStringLiteral(" %");
    return outcome;
}

bool LiveViewPolling::ReadEnergyMeter(qint16 model) {
    const OwnerLife::Watch alive = m_Life.watch();
    SwitchBaud(CCommConfig::Baud9600);
    // Model 2 is read at register 52, every other model number at 62.
    const qint16 reg = model == MeterPx110 ? MeterRegisterPx110 : MeterRegisterPx120;
    bool outcome = true;
    m_MeterRead = m_Connection.ReadMemory(MeterAddress, reg, MeterWords, m_Image);
    if (!alive)
        return false;
    if (m_MeterRead) {
        // Four words are requested, but the energy is taken from the first two, bytes 0 to 3.
        m_ACEnergy = T::Long(m_Image, 0);
    } else {
        g_Trace->BugMessage(QStringLiteral("Lettura del contatore di energia fallita"));
        m_ACEnergy = 0;
        outcome = HandleLinkError();
    }
    // Runs after a failed read too, since the groups of the next pass are addressed at the bus
    // speed again.
    SwitchBaud(BaudCode(First().QdxMMainParameter().BaudRate()));
    return outcome;
}

void LiveViewPolling::SwitchBaud(qint32 code) {
    qint32 parity = -1, stopBits = -1;
    m_Connection.Rs232()->Settings(code, parity, stopBits);
}

bool LiveViewPolling::IdleWait() {
    const OwnerLife::Operation operation(m_Life);
    const bool alive = OwnerLife::WaitForSignal(
        operation.watch(), this, &LiveViewPolling::Cancelling, [this] { return m_Cancelled; },
        m_IdlePassWaitMs);
    // `alive` is tested first, so that m_Cancelled is not read from an object that no longer
    // exists. A wait that simply runs out gives true and the next pass starts.
    return alive && !m_Cancelled;
}
