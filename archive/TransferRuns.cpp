/*
 * Loads groups from the archive, points the shared run at each one and writes its configuration
 * into the device. The three public runs differ in how they connect, and all end in ProgramGroup,
 * which reads the device, checks the password, compares modules and then writes. The runs return
 * nothing; communication results stay in the run's status. IDImpianto of the run is a plant number
 * for the two plant runs but a group number for TransferSingleGroup.
 */
#include "archive/TransferRuns.h"

#include "archive/ConfigTransfer.h"
#include "archive/GroupReader.h"
#include "archive/GroupWriter.h"
#include "comm/CCommConfig.h"
#include "comm/LinkStatus.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "model/CQdxMMainParameter.h"
#include "platform/TableRecordSet.h"

namespace {
QString Criterion(qint32 IDGruppo) {
    return QStringLiteral("IDGruppo=%1").arg(IDGruppo);
}
} // namespace

// Copies the numbers into a vector, so this record set is gone before the long transfers begin.
std::vector<qint32> TransferRuns::PlantGroups() const {
    TableRecordSet rs(*g_Connection);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {m_Run.IDImpianto()});
    std::vector<qint32> groups;
    for (; !rs.Eof(); rs.MoveNext())
        groups.push_back(rs.Field(QStringLiteral("IDGruppo")).toInt());
    g_Trace->BugAssert(!groups.empty(), QStringLiteral("Non ci sono gruppi per questo impianto!!!"));
    return groups;
}

void TransferRuns::TransferPlantRS485() {
    const std::vector<qint32> groups = PlantGroups();
    CCommConfig& settings = m_Run.Settings();
    CGruppoMaster first;
    first.LoadDataFromADORS(Criterion(groups.front()));
    // The link is opened on the first group's address; later groups are reached over the same
    // connection by changing only the current address.
    settings.setSelNetworkAdd(1);
    settings.setNetworkAdd(first.RealNetworkAdd());
    m_Run.setSubject(LoadResString(217));
    if (!m_Run.OpenLink())
        return;
    // ProgramGroup compares modules only while this is 1. Both plant runs force it, whereas
    // TransferSingleGroup leaves the value it was given.
    settings.setVerifyModule(1);
    for (qint32 id : groups) {
        CGruppoMaster group;
        group.LoadDataFromADORS(Criterion(id));
        group.setNomeImpianto(m_Run.TransferPlantName());
        m_Run.setCurrentAddress(group.RealNetworkAdd());
        m_Run.setSubject(FormatResString(201, group.NomeGruppo(), m_Run.CurrentAddress()));
        if (!ProgramGroup(id))
            break;
    }
    m_Run.Client().CloseConnection();
}

void TransferRuns::TransferPlantModem() {
    const std::vector<qint32> groups = PlantGroups();
    CCommConfig& settings = m_Run.Settings();
    settings.setVerifyModule(1);
    // Each call reaches a different master, and every one is addressed as 1.
    m_Run.setCurrentAddress(1);
    for (qint32 id : groups) {
        CGruppoMaster group;
        group.LoadDataFromADORS(Criterion(id));
        group.setNomeImpianto(m_Run.TransferPlantName());
        settings.setPhoneNumber(group.TelephoneNumber());
        m_Run.setSubject(FormatResString(212, group.TelephoneNumber()));
        m_Run.setStep(QString());
        m_Run.setProgress(0);
        if (m_Run.OpenLink()) {
            m_Run.setSubject(FormatResString(236, group.NomeGruppo(), group.TelephoneNumber()));
            // The result is dropped on purpose of the loop: a refused password or a failed
            // transfer here must not keep the remaining numbers from being called.
            ProgramGroup(id);
        }
        m_Run.Client().CloseConnection();
        // Tested outside the branch above, so a cancel during dialling ends the loop just as one
        // during programming does.
        if (m_Run.Client().CommunicationStatus() == LinkStatus::Cancelled)
            break;
    }
    m_Run.Client().CloseConnection();
}

void TransferRuns::TransferSingleGroup() {
    CCommConfig& settings = m_Run.Settings();
    CGruppoMaster group;
    group.LoadDataFromADORS(Criterion(m_Run.IDImpianto()));
    group.setNomeImpianto(m_Run.TransferPlantName());
    const bool modem = settings.InterfaceType() == CCommConfig::RemoteModem;
    if (settings.InterfaceType() == CCommConfig::PlantRS485) {
        settings.setSelNetworkAdd(1);
        settings.setNetworkAdd(group.RealNetworkAdd());
        // Address and speed come from the archive and must be in the settings before OpenLink is
        // called.
        CQdxMMainParameter main;
        g_Trace->BugTraceDisable();
        main.LoadDataFromADORS(Criterion(m_Run.IDImpianto()));
        g_Trace->BugTraceEnable();
        // A setting outside the table keeps the speed the user chose.
        if (main.BaudRate() >= 0 && main.BaudRate() < 4)
            settings.setBaudRate(ConfigTransfer::BaudCodes[main.BaudRate()]);
    } else if (modem) {
        settings.setPhoneNumber(group.TelephoneNumber());
        settings.setNetworkAdd(1);
    }
    m_Run.setSubject(modem ? FormatResString(212, group.TelephoneNumber()) : LoadResString(217));
    if (!m_Run.OpenLink())
        return;
    // On RS485 this is the group's own address, by modem 1, and for another interface whatever the
    // settings already held.
    m_Run.setCurrentAddress(settings.NetworkAdd());
    m_Run.setSubject(modem ? FormatResString(236, QString(), group.TelephoneNumber())
                           : FormatResString(201, QString(), m_Run.CurrentAddress()));
    ProgramGroup(m_Run.IDImpianto());
    m_Run.Client().CloseConnection();
}

bool TransferRuns::ProgramGroup(qint32 IDGruppo) {
    m_Run.ReleaseStatus();
    GroupReader reader(m_Run);
    CGruppoMaster& device = m_Run.DeviceGroup();
    // A failed read skips password, comparison and writing, and leaves the verdict to the status
    // test at the end.
    if (reader.ReadGroupInfo(device)) {
        if (!reader.CheckGroupPassword(device.PasswordSetup()))
            return false;
        CGruppoMaster archived;
        archived.LoadDataFromADORS(Criterion(IDGruppo));
        // The comparison sets the modules just read from the device against the archived ones, and
        // comes before writing so that a mismatched group is not touched.
        if (m_Run.Settings().VerifyModule() == 1 && ModuleMismatch(archived) != 0) {
            m_Run.Warn(LoadResString(221));
        } else if (GroupWriter(m_Run).WriteGroupConfiguration(IDGruppo)) {
            g_Trace->BugMessage(
                QStringLiteral("Eseguita programmazione strumento %1").arg(m_Run.CurrentAddress()));
        }
    }
    // Tells the state of the link, not whether anything was written: a group left out for its
    // modules still gives true while the status is Ok.
    return m_Run.Status() == LinkStatus::Ok;
}

qint16 TransferRuns::ModuleMismatch(const CGruppoMaster& archived) const {
    CGruppoMaster& device = m_Run.DeviceGroup();
    // Positions the device does not report as real are skipped, so a module known only to the
    // archive is no mismatch. A first difference at i = 2 returns 3, which keeps 0 free for a full
    // match.
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
        if (device.RealModule(i) && device.Modulo(i) != archived.Modulo(i))
            return static_cast<qint16>(i + 1);
    return 0;
}
