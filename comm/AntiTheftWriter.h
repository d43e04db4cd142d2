#pragma once

#include "comm/QdxRegister.h"

#include "comm/AntiTheftValues.h"

#include <QtGlobal>
#include <functional>
#include <initializer_list>

// The anti-theft writes of the Modbus client, over its single-word requests.
// Older firmware: one value per string module, written to the master at
// (F0h OR p) x 256 + 06h/07h/08h for bus position p, each followed by a wait
// for two changes of the firmware-cycle word 5007h and a short delay. Newer
// firmware (sub-address 0): the master's registers 5017h..501Dh, no wait.
class AntiTheftWriter {
public:
    // A 06h write of one register; a 03h read of one register.
    using WriteWord = std::function<bool(quint8 high, quint8 low, qint16 reg)>;
    using ReadWord = std::function<bool(qint16 reg, qint16& value)>;

    static constexpr quint16 FirmwareCycleRegister = QdxRegister::FirmwareCycle;

    AntiTheftWriter(WriteWord write, ReadWord read);

    AntiTheftValues& Values() { return m_Values; }
    const AntiTheftValues& Values() const { return m_Values; }
    // How long two firmware cycles may take, in ms.
    qint32 CycleTimeOut() const { return m_CycleTimeOut; }
    void setCycleTimeOut(qint32 milliseconds) { m_CycleTimeOut = milliseconds; }

    bool Threshold(qint16 QDXS_SubAddr);
    bool Limit(qint16 QDXS_SubAddr);
    bool Min(qint16 QDXS_SubAddr);

    // True when the last write failed because the firmware did not cycle in time.
    bool CycleTimedOut() const { return m_CycleTimedOut; }

private:
    bool WriteToModule(qint16 position, quint8 low, qint16 value);
    bool WriteRegisters(std::initializer_list<quint16> registers);
    bool WaitFirmwareCycle();

    WriteWord m_Write;
    ReadWord m_Read;
    AntiTheftValues m_Values;
    qint32 m_CycleTimeOut = 10000;
    bool m_CycleTimedOut = false;
};
