#pragma once

#include <QObject>
#include <initializer_list>
#include <utility>

// What every decoder of a module block shares: the error word (bit i lights
// LED i of the module) and the alarm word (bit i turns value i red) built
// from the module's status word, their counts, and the two events a decode
// raises when a count changed: first ErrorChanged, then AlarmChanged.
class LiveDecoder : public QObject {
    Q_OBJECT
public:
    // (bit of the error or alarm word, status bit it copies)
    using BitMap = std::initializer_list<std::pair<qint16, qint16>>;

    quint16 ErrorBit() const { return m_ErrorBit; }
    quint16 AlarmBit() const { return m_AlarmBit; }
    qint16 TotalError() const { return m_TotalError; }
    qint16 TotalAlarm() const { return m_TotalAlarm; }

signals:
    void ErrorChanged(qint16 OldTotalError, qint16 NewTotalError);
    void AlarmChanged(qint16 OldTotalAlarm, qint16 NewTotalAlarm);

protected:
    explicit LiveDecoder(QObject* parent = nullptr) : QObject(parent) {}

    // Both words and counts back to 0, without an event.
    void ClearWords();
    // Remembers both counts, then clears words and counts.
    void BeginDecode();
    void CopyErrorBits(qint16 status, BitMap map);
    void CopyAlarmBits(qint16 status, BitMap map);
    void SetAlarmBit(qint16 bit, bool on);
    // Counts the set bits and raises the events of the counts that changed.
    void EndDecode();

private:
    quint16 m_ErrorBit = 0;
    quint16 m_AlarmBit = 0;
    qint16 m_TotalError = 0;
    qint16 m_TotalAlarm = 0;
    qint16 m_OldError = 0;
    qint16 m_OldAlarm = 0;
};
