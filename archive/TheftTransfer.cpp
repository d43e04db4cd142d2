/*
 * Sends the theft set points over one of two paths, chosen by the firmware of the master. Both
 * write threshold, limit and minimum between SuperUser 1 and SuperUser 0, using the client and
 * address of the shared run. The newer path then writes a command word and polls the same word
 * until the modules have been served. Both report only true or false to WriteTheftParameters.
 */
#include "archive/TheftTransfer.h"

#include "archive/ConfigTransfer.h"
#include "archive/FirmwareClass.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/MemoryImage.h"

#include <QDeadlineTimer>

namespace {
constexpr qint32 PerModuleSteps = 17;
constexpr qint32 AllModulesSteps = 20;

void Trace(const QString& text) {
    g_Trace->BugMessage(text);
}

// A string module that takes its set points through the master.
bool StringModule(const CGruppoMaster& group, qint16 i) {
    // QdxSC counts whatever RealModule says; QdxS counts only when RealModule holds for its
    // position.
    return group.Modulo(i) == CGruppoMaster::QdxSC ||
           (group.Modulo(i) == CGruppoMaster::QdxS && group.RealModule(i));
}
} // namespace

bool TheftTransfer::WriteTheftParameters() {
    bool done = false;
    if (FirmwareClass::BeforeA10B5()) {
        Trace(QStringLiteral("Non inviato comando UpdateTheftParameter perchè versione FW non lo supporta."));
        done = WriteTheftPerModule(m_Run.DeviceGroup());
    } else {
        done = WriteTheftAllModules();
    }
    // Both paths end here, so string 248 is raised at one place whichever of them failed.
    if (!done)
        m_Run.Warn(LoadResString(248));
    return done;
}

bool TheftTransfer::WriteTheftPerModule(const CGruppoMaster& DatiGruppoMaster) {
    CModBusConnect& client = m_Run.Client();
    const qint16 addr = m_Run.CurrentAddress();
    Trace(QStringLiteral("Avvio procedura speciale per impostazione antifurto"));
    m_Run.setStep(LoadResString(249));
    m_Run.setProgressRange(PerModuleSteps);
    m_Run.setProgress(1);
    if (!client.SuperUser(addr, 1))
        return false;
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i) {
        // Stepped before the filter, so the bar also moves for positions that are skipped.
        m_Run.stepProgress();
        if (!StringModule(DatiGruppoMaster, i))
            continue;
        // Positions count from 0, sub-addresses from 1: i = 4 writes to sub-address 5. Sub-address
        // 0 is the one the all-modules path uses.
        const qint16 sub = static_cast<qint16>(i + 1);
        if (!client.WriteTheftThreshold(addr, sub) || !client.WriteTheftLimit(addr, sub) ||
            !client.WriteTheftMin(addr, sub))
            return Abandon();
    }
    m_Run.setProgress(PerModuleSteps);
    return client.SuperUser(addr, 0);
}

bool TheftTransfer::WriteTheftAllModules() {
    CModBusConnect& client = m_Run.Client();
    const qint16 addr = m_Run.CurrentAddress();
    Trace(QStringLiteral("Avvio procedura speciale per impostazione antifurto versione FW>=A10"));
    m_Run.setStep(LoadResString(249));
    m_Run.setProgressRange(AllModulesSteps);
    m_Run.setProgress(1);
    if (!client.SuperUser(addr, 1))
        return false;
    if (!client.WriteTheftThreshold(addr, 0) || !client.WriteTheftLimit(addr, 0) ||
        !client.WriteTheftMin(addr, 0))
        return Abandon();
    // Privileged mode is left before the update command goes out; if leaving it fails, the command
    // is not sent.
    if (!client.SuperUser(addr, 0))
        return false;
    m_Run.setProgress(2);
    Trace(QStringLiteral("Inviato comando UpdateTheftParameter per versione FW>=A10."));
    // The run's buffer carries the command word 1 out here and is overwritten by every later
    // ReadPosition.
    MemoryImage::SetWord(m_Run.Buffer(), 0, 1);
    if (!client.WriteMemory(addr, UpdateTheftParameter, 1, m_Run.Buffer()))
        return m_Run.LinkFailed();
    m_Run.setProgress(3);
    Trace(QStringLiteral("Verifica comando update eseguito su tutti i moduli del gruppo..."));
    // This first reading is the baseline for the loop: when it is already below 1, the first pass
    // returns true without polling again.
    qint16 position = 0;
    if (!ReadPosition(position))
        return false;
    QDeadlineTimer deadline(m_Run.TheftPollTimeOut());
    // With readings 3, 3, 2, 0 the repeated 3 lets the deadline run on, the 2 reports position 3
    // as done and restarts it, the 0 reports position 2, and the next pass returns true.
    do {
        if (position < 1) {
            m_Run.setProgress(AllModulesSteps);
            return true;
        }
        qint16 now = 0;
        if (!ReadPosition(now))
            return false;
        if (now != position) {
            // The bar stays at its maximum however many changes the master reports.
            if (m_Run.ProgressMaximum() > m_Run.Progress())
                m_Run.stepProgress();
            Trace(QStringLiteral("Aggiornato modulo QDX_S posizione %1").arg(position));
            position = now;
            deadline.setRemainingTime(m_Run.TheftPollTimeOut());
        }
    } while (!deadline.hasExpired());
    Trace(QStringLiteral("Uscito per timeout 15 sec. nel ciclo di controllo !!!!"));
    return false;
}

bool TheftTransfer::Abandon() {
    m_Run.setProgress(m_Run.ProgressMaximum());
    // The result is not looked at, since the path has failed already and returns false either way.
    m_Run.Client().SuperUser(m_Run.CurrentAddress(), 0);
    return false;
}

bool TheftTransfer::ReadPosition(qint16& position) {
    if (!m_Run.Client().ReadMemory(m_Run.CurrentAddress(), UpdateTheftParameter, 1, m_Run.Buffer()))
        return false;
    position = MemoryImage::Word(m_Run.Buffer(), 0);
    return true;
}
