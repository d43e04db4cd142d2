/*
 * Collects a module's error and alarm bits and signals when their number changes. A decode runs
 * BeginDecode, which keeps the old counts and clears the words, then the bit calls, then
 * EndDecode, which counts and compares.
 */
#include "liveview/LiveDecoder.h"

#include "common/MUtility.h"

#include <bit>

namespace {
// A pair {3, 5} sets bit 3 of word when status bit 5 is set. Bits are added and not cleared, so
// several status words can be merged.
void CopyBits(qint16 status, LiveDecoder::BitMap map, quint16& word) {
    for (const auto& [bit, statusBit] : map)
        if (TestBit(static_cast<quint16>(status), statusBit))
            word |= static_cast<quint16>(1u << bit);
}
} // namespace

void LiveDecoder::ClearWords() {
    m_ErrorBit = m_AlarmBit = 0;
    m_TotalError = m_TotalAlarm = 0;
}

void LiveDecoder::BeginDecode() {
    m_OldError = m_TotalError;
    m_OldAlarm = m_TotalAlarm;
    ClearWords();
}

void LiveDecoder::CopyErrorBits(qint16 status, BitMap map) {
    CopyBits(status, map, m_ErrorBit);
}

void LiveDecoder::CopyAlarmBits(qint16 status, BitMap map) {
    CopyBits(status, map, m_AlarmBit);
}

void LiveDecoder::SetAlarmBit(qint16 bit, bool on) {
    if (on)
        m_AlarmBit |= static_cast<quint16>(1u << bit);
    else
        m_AlarmBit &= static_cast<quint16>(~(1u << bit));
}

void LiveDecoder::EndDecode() {
    m_TotalError = static_cast<qint16>(std::popcount(m_ErrorBit));
    m_TotalAlarm = static_cast<qint16>(std::popcount(m_AlarmBit));
    if (m_TotalError != m_OldError)
        emit ErrorChanged(m_OldError, m_TotalError);
    if (m_TotalAlarm != m_OldAlarm)
        emit AlarmChanged(m_OldAlarm, m_TotalAlarm);
}
