/*
 * Sends the anti-theft threshold, limit and minimum through the write and read functions given to
 * the constructor. Sub-address 0 writes several registers from the value table; another
 * sub-address writes one value to a module and then polls the firmware-cycle word. Both ways clear
 * the timeout flag first, so after a failure it tells a cycle timeout from a failed request.
 */
#include "comm/AntiTheftWriter.h"

#include "common/CTraceCode.h"
#include "common/MUtility.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

namespace {
constexpr quint8 ThresholdRegister = 0x06;
constexpr quint8 LimitRegister = 0x07;
constexpr quint8 MinRegister = 0x08;
} // namespace

AntiTheftWriter::AntiTheftWriter(WriteWord write, ReadWord read)
    : m_Write(std::move(write)), m_Read(std::move(read)) {}

bool AntiTheftWriter::Threshold(qint16 QDXS_SubAddr) {
    if (QDXS_SubAddr == 0)
        return WriteRegisters(
            {QdxRegister::TheftFirst, QdxRegister::TheftFirst + 1, QdxRegister::TheftFirst + 4});
    return WriteToModule(QDXS_SubAddr, ThresholdRegister, m_Values.Threshold);
}

bool AntiTheftWriter::Limit(qint16 QDXS_SubAddr) {
    if (QDXS_SubAddr == 0)
        return WriteRegisters({QdxRegister::TheftFirst + 2, QdxRegister::TheftFirst + 5});
    return WriteToModule(QDXS_SubAddr, LimitRegister, m_Values.Limit);
}

bool AntiTheftWriter::Min(qint16 QDXS_SubAddr) {
    if (QDXS_SubAddr == 0)
        return WriteRegisters({QdxRegister::TheftFirst + 3, QdxRegister::TheftLast});
    return WriteToModule(QDXS_SubAddr, MinRegister, m_Values.Min);
}

bool AntiTheftWriter::WriteToModule(qint16 position, quint8 low, qint16 value) {
    m_CycleTimedOut = false;
    // Position 3 with 06h gives F306h, negative as qint16 but with the same bits. F0h already sets
    // the upper four bits, so only the lower four tell positions apart.
    const auto reg = static_cast<qint16>(((0xF0 | position) & 0xFF) << 8 | low);
    if (!m_Write(HiByte(value), LoByte(value), reg))
        return false;
    return WaitFirmwareCycle();
}

bool AntiTheftWriter::WriteRegisters(std::initializer_list<quint16> registers) {
    m_CycleTimedOut = false;
    // Stops at the first failed write; the registers before it have already been sent.
    for (const quint16 reg : registers) {
        const qint16 value = m_Values.Register(reg);
        if (!m_Write(HiByte(value), LoByte(value), static_cast<qint16>(reg)))
            return false;
    }
    return true;
}

// The master's firmware changes 5007h once per cycle; the module has taken
// the value after two changes and the delay.
bool AntiTheftWriter::WaitFirmwareCycle() {
    QElapsedTimer clock;
    clock.start();
    const auto reg = static_cast<qint16>(FirmwareCycleRegister);
    qint16 last = 0;
    // This first reading is only the baseline: readings 7, 7, 8, 8, 9 count two changes, at 8 and
    // at 9.
    if (!m_Read(reg, last))
        return false;
    for (int changes = 0; changes < 2;) {
        qint16 value = 0;
        if (!m_Read(reg, value))
            return false;
        // The limit covers both changes together and is tested before the value, so a reading that
        // arrives too late no longer counts.
        if (clock.elapsed() >= m_CycleTimeOut) {
            g_Trace->BugMessage(QStringLiteral("Passati più di 10 sec in attesa di un ciclo del firmware."));
            m_CycleTimedOut = true;
            return false;
        }
        if (value != last) {
            last = value;
            ++changes;
        }
    }
    // Deliberately without window messages: nothing may reach the device meanwhile.
    if (m_Values.DelayMsec > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_Values.DelayMsec));
    return true;
}
