/*
 * Reads or writes the register of the negative current alarm, asking for superuser mode before the
 * access and giving it up afterwards.
 */
#include "archive/NegativeCurrentAlarm.h"

#include "archive/ConfigTransfer.h"
#include "comm/LinkStatus.h"
#include "common/CTraceCode.h"
#include "model/MemoryImage.h"

bool NegativeCurrentAlarm::Access(qint16& Value, bool ReadMode) {
    CModBusConnect& client = m_Run.Client();
    const qint16 addr = m_Run.CurrentAddress();
    QByteArray& ab = m_Run.Buffer();
    const char* what = ReadMode ? "lettura" : "scrittura";
    if (!ReadMode)
        MemoryImage::SetWord(ab, 0, Value != 0 ? Disabled : static_cast<qint16>(Enabled));
    g_Trace->BugMessage(QStringLiteral("Inizio %1 AlarmNegativeCurrentString()").arg(QLatin1String(what)));
    if (!client.SuperUser(addr, 1))
        return false;
    const bool done = ReadMode ? client.ReadMemory(addr, static_cast<qint16>(Register), 1, ab)
                               : client.WriteMemory(addr, static_cast<qint16>(Register), 1, ab);
    if (!done)
        return LeaveAfterFailure();
    if (ReadMode)
        Value = MemoryImage::Word(ab, 0) == Disabled ? 1 : 0;
    client.SuperUser(addr, 0);
    g_Trace->BugMessage(QStringLiteral("Fine %1 AlarmNegativeCurrentString()").arg(QLatin1String(what)));
    return true;
}

bool NegativeCurrentAlarm::LeaveAfterFailure() {
    CModBusConnect& client = m_Run.Client();
    // The status is taken before superuser mode is given up, so the run holds the status of the
    // failed access rather than that of the closing request.
    const qint32 status = client.CommunicationStatus();
    // After a Cancel the client takes no further request.
    if (status != LinkStatus::Cancelled) {
        m_Run.HoldStatus(status);
        client.SuperUser(m_Run.CurrentAddress(), 0);
    }
    return false;
}
