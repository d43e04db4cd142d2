/*
 * Carries out one exchange of configuration with the field modules and reports it by signals.
 * Create ties client, link and settings together; Run then chooses the steps by action and
 * interface type, stays on the stack until they end, and emits the result. The steps share the
 * client, the held status and ReturnValue: OpenLink resets the last two, and ReportLinkError turns
 * a failed request into a closed line and a warning. Cancel can arrive while Run is still waiting
 * in a request.
 */
#include "archive/ConfigTransfer.h"

#include "archive/PlantAcquisition.h"
#include "archive/TransferRuns.h"
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/LinkStatus.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/MemoryImage.h"

ConfigTransfer::ConfigTransfer(QObject* parent)
    : QObject(parent), m_Client(std::make_unique<CModBusConnect>()), m_Buffer(MemoryImage::Make()),
      m_Clock([] { return QDateTime::currentDateTime(); }) {}

ConfigTransfer::~ConfigTransfer() {
    // A run still waiting inside the client ends as cancelled before it goes.
    if (m_Running)
        m_Client->CancelTxRx();
}

bool ConfigTransfer::Create(std::shared_ptr<CCommConfig> settings, const CListRemotePhoneNumber* remote,
                            QObject* window) {
    // The port receives pointers to the timer and the dial link held here. Both are declared
    // before m_Client in the class, so they are destroyed after it and outlive the client that
    // uses them.
    m_Client->Rs232()->Create(&m_Rs232Manager, &m_DialLink, window);
    m_Client->Rs232()->setRedialingIfSerialError(false);
    connect(m_Client.get(), &CModBusConnect::OperationTotalStep, this,
            [this](qint32 total, const QVariant&) { OnTotalStep(total); });
    connect(m_Client.get(), &CModBusConnect::OperationCurrentStep, this,
            [this](qint32 step, const QVariant&) { setProgress(step); });
    connect(m_Client.get(), &CModBusConnect::RedialingStatus, this, &ConfigTransfer::OnRedialing);
    m_Settings = std::move(settings);
    // Passed from the member, because the parameter is empty after the move.
    m_Client->setCommConfig(m_Settings);
    if (remote)
        remote->GetData(m_Remote);
    return true;
}

qint32 ConfigTransfer::TitleId() const {
    return m_Action == SendGroup || m_Action == SendGroupModem ? 222 : 200;
}

void ConfigTransfer::Run() {
    m_Running = true;
    TransferRuns runs(*this);
    switch (m_Action) {
    case AcquirePlant: {
        PlantAcquisition acquisition(*this);
        // Over a remote modem a remote plant type of 0 is read like a wired one, and another value
        // takes the GSM acquisition. With a different interface type nothing is read and
        // ReturnValue stays as it was.
        if (Settings().InterfaceType() == CCommConfig::PlantRS485)
            acquisition.AcquirePlantRS485();
        else if (Settings().InterfaceType() == CCommConfig::RemoteModem)
            m_Remote.TypeRemotePlant() != 0 ? acquisition.AcquirePlantGSM() : acquisition.AcquirePlantRS485();
        break;
    }
    case SendPlantRs485:
        runs.TransferPlantRS485();
        break;
    case SendGroup:
    case SendGroupModem:
        runs.TransferSingleGroup();
        break;
    case SendPlantModem:
        runs.TransferPlantModem();
        break;
    default:
        break;
    }
    // Cleared before the signal, so a slot that asks Running gets false.
    m_Running = false;
    emit finished(m_ReturnValue);
}

void ConfigTransfer::Cancel() {
    // Nothing sets this back to false, so an object that was cancelled once keeps ReturnValue
    // false at each later OpenLink.
    m_Cancelled = true;
    m_ReturnValue = false;
    m_Client->CancelTxRx();
}

bool ConfigTransfer::OpenLink() {
    // Assumes failure first, so the failing branches need not set it. The held status is dropped
    // too, or an error of an earlier connection would hide the state of the new one.
    m_ReturnValue = false;
    ReleaseStatus();
    switch (m_Client->OpenConnection()) {
    case IConnect::OpenOk:
        // A Cancel that came while the link was opening still counts.
        m_ReturnValue = !m_Cancelled;
        setProgress(0);
        // True even after a Cancel, because the connection is open; the cancel shows in
        // ReturnValue alone.
        return true;
    case IConnect::OpenNotReady:
        g_Trace->BugMessage(QStringLiteral("Errore nella connessione"));
        Warn(LoadResString(216));
        break;
    case IConnect::OpenCancelled:
        g_Trace->BugMessage(QStringLiteral("Operazione annullata !!!"));
        break;
    case IConnect::OpenPortFailed:
        g_Trace->BugMessage(QStringLiteral("Errore nell'apertura della porta seriale"));
        Warn(LoadResString(210));
        break;
    case IConnect::OpenDialFailed:
        g_Trace->BugMessage(QStringLiteral("Errore nella connessione con il modem"));
        Warn(LoadResString(211));
        break;
    default:
        break;
    }
    return false;
}

qint32 ConfigTransfer::Status() const {
    return m_HeldStatus != LinkStatus::Ok ? m_HeldStatus : m_Client->CommunicationStatus();
}

bool ConfigTransfer::ReportLinkError() {
    const qint32 status = Status();
    if (status == LinkStatus::Ok)
        return true;
    // The status was copied beforehand, so closing cannot alter what is told. The line is closed
    // before the warning because a modal box would keep it open until the user answers.
    m_Client->CloseConnection();
    // A rejected reply and a line lost for good are told as well: the run
    // stops on them and must not look as if it had succeeded.
    switch (status) {
    case LinkStatus::TimeOut:
        Warn(LoadResString(208));
        break;
    case LinkStatus::LineError:
        Warn(LoadResString(207));
        break;
    case LinkStatus::CrcError:
        Warn(LoadResString(206));
        break;
    case LinkStatus::FrameError:
        Warn(LoadResString(204));
        break;
    case LinkStatus::TelephoneLineError:
        Warn(LoadResString(205));
        break;
    default:
        break;
    }
    return false;
}

void ConfigTransfer::Warn(const QString& text) {
    emit warning(text);
}

void ConfigTransfer::setStep(const QString& text) {
    m_Step = text;
    emit stepChanged(text);
}

void ConfigTransfer::setProgressRange(qint32 maximum) {
    m_ProgressMaximum = maximum;
    setProgress(0);
}

void ConfigTransfer::setProgress(qint32 value) {
    m_Progress = value;
    emit progressChanged(m_Progress, m_ProgressMaximum);
}

void ConfigTransfer::OnTotalStep(qint32 total) {
    setProgressRange(total);
}

void ConfigTransfer::OnRedialing(qint32 status, const QVariant& info) {
    switch (status) {
    case 0: {
        const QString saved = m_Step;
        // The whole-number division shows 4500 as 4. The former step text is copied before setStep
        // overwrites it, so that status 2 can bring it back.
        setStep(FormatResString(242, info.toInt() / 1000));
        m_SavedStep = saved;
        break;
    }
    case 1:
        setStep(FormatResString(212, info.toString()));
        break;
    case 2:
        if (info.toBool())
            setStep(m_SavedStep);
        break;
    default:
        break;
    }
}
