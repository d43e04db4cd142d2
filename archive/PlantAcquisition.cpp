/*
 * Reads the groups of an existing plant over the link and stores each as a new group row with its
 * parameters. Both acquisition methods open the link, let ReadGroup fill the run's shared group
 * record and configuration set, then hand the new row's id to StoreGroup, which saves them.
 * Because record and set are reused, a group has to be stored before the next one is read. One
 * transaction spans the whole loop and is committed at the end if the run's ReturnValue is still
 * true.
 */
#include "archive/PlantAcquisition.h"

#include "archive/ConfigTransfer.h"
#include "archive/GroupReader.h"
#include "comm/CCommConfig.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "platform/DbTransaction.h"

namespace {
constexpr int GsmNumbers = 10;
}

bool PlantAcquisition::ReadGroup(qint32& IDGruppo, qint16 communication, const QString& telephone,
                                 qint16 complex) {
    CGruppoMaster& group = m_Run.DeviceGroup();
    CGestioneImpianti& set = m_Run.GroupSet();
    set.RemoveAll();
    g_Trace->BugMessage(
        QStringLiteral("Creo un record vuoto per il primo gruppo nella tabella CGruppoMaster"));
    // When a later step fails this row already exists; the caller then ends without Commit, which
    // takes it back.
    IDGruppo = ArchiveCatalogue::NewGroup(*g_Connection, m_Run.IDImpianto());
    GroupReader reader(m_Run);
    if (!reader.ReadGroupInfo(group) || !reader.CheckGroupPassword(group.PasswordSetup()))
        return false;
    if (complex >= 0)
        group.setTipoImpianto(complex);
    group.setTipoComunicazione(communication);
    if (communication != CGruppoMaster::LocalRs485)
        group.setTelephoneNumber(telephone);
    // On a GSM plant the subject set by the caller, with the telephone number, stays in place.
    if (communication != CGruppoMaster::Gsm)
        m_Run.setSubject(FormatResString(201, group.NomeGruppo(), m_Run.CurrentAddress()));
    // The set is built from the record that ReadGroupInfo filled, so this stands after that call
    // and before the configuration is read into the set.
    set.Create(group);
    return reader.ReadGroupConfiguration();
}

void PlantAcquisition::StoreGroup(qint32 IDGruppo, bool updateLinks) {
    g_Trace->BugTraceDisable();
    m_Run.DeviceGroup().SaveDataInADORS(QStringLiteral("IDGruppo=%1").arg(IDGruppo));
    // The links are brought up to date before the set is saved, so that the saved rows hold the
    // new values.
    if (updateLinks)
        m_Run.GroupSet().AggiornaLinkAlarm();
    m_Run.GroupSet().SaveDataInADORS(IDGruppo);
    g_Trace->BugTraceEnable();
}

void PlantAcquisition::AcquirePlantRS485() {
    CCommConfig& settings = m_Run.Settings();
    const bool remote = settings.InterfaceType() == CCommConfig::RemoteModem;
    if (remote) {
        settings.setNetworkAdd(m_Run.Remote().NetworkAdd());
        settings.setPhoneNumber(m_Run.Remote().PhoneNumberRS485());
        m_Run.setSubject(FormatResString(212, settings.PhoneNumber()));
    } else {
        m_Run.setSubject(LoadResString(217));
    }
    if (!m_Run.OpenLink())
        return;
    DbTransaction transaction(*g_Connection);
    // Taken after the remote branch has copied its address into the settings, so it holds for both
    // kinds of link.
    const qint16 first = settings.NetworkAdd();
    m_Run.setCurrentAddress(first);
    const qint16 communication = remote ? CGruppoMaster::RemoteRs485 : CGruppoMaster::LocalRs485;
    for (;;) {
        m_Run.setSubject(FormatResString(201, QString(), m_Run.CurrentAddress()));
        qint32 id = 0;
        if (!ReadGroup(id, communication, settings.PhoneNumber(), -1)) {
            m_Run.setReturnValue(false);
            break;
        }
        StoreGroup(id, true);
        const qint16 next = static_cast<qint16>(m_Run.CurrentAddress() + 1);
        // The order matters: a simple plant ends after its first group, and the limit is tested
        // before the bus, so address 248 is never polled.
        if (m_Run.DeviceGroup().TipoImpianto() == CGruppoMaster::SimplePlant || next > LastAddress ||
            !m_Run.Client().TestCommunication(next))
            break;
        m_Run.setCurrentAddress(next);
    }
    // Addresses count from 1 within the plant: groups at 5, 6 and 7 give 7 - 5 + 2 = 4, the next
    // free one.
    m_Run.DeviceGroup().setNextNetworkAdd(static_cast<qint16>(m_Run.CurrentAddress() - first + 2));
    m_Run.Client().CloseConnection();
    if (m_Run.ReturnValue())
        transaction.Commit();
}

void PlantAcquisition::AcquirePlantGSM() {
    CCommConfig& settings = m_Run.Settings();
    const CListRemotePhoneNumber& remote = m_Run.Remote();
    // Two filled leading slots make the plant complex, and that type is forced on each group read
    // below.
    const bool complex = !remote.SMSNumber(0).isEmpty() && !remote.SMSNumber(1).isEmpty();
    DbTransaction transaction(*g_Connection);
    int index = 0;
    // The first empty slot ends the list: with slots 0, 1 and 3 filled, two groups are read.
    for (; index < GsmNumbers && !remote.SMSNumber(static_cast<qint16>(index)).isEmpty(); ++index) {
        const QString number = remote.SMSNumber(static_cast<qint16>(index));
        settings.setNetworkAdd(1);
        settings.setPhoneNumber(number);
        m_Run.setSubject(FormatResString(212, number));
        m_Run.setStep(QString());
        m_Run.setProgress(0);
        if (!m_Run.OpenLink())
            return;
        m_Run.setSubject(FormatResString(239, number));
        m_Run.setCurrentAddress(1);
        qint32 id = 0;
        const bool read = ReadGroup(id, CGruppoMaster::Gsm, number,
                                    complex ? CGruppoMaster::ComplexPlant : CGruppoMaster::SimplePlant);
        // Closed before the result is looked at, so a failed read does not keep the line open.
        m_Run.Client().CloseConnection();
        if (!read) {
            m_Run.setReturnValue(false);
            return;
        }
        StoreGroup(id, false);
    }
    // After the loop index equals the groups stored, so three groups give 4.
    m_Run.DeviceGroup().setNextNetworkAdd(static_cast<qint16>(index + 1));
    if (m_Run.ReturnValue())
        transaction.Commit();
}
