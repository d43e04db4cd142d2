#pragma once

#include "common/CDateTimeManager.h"
#include "ui/CComboBox.h"
#include "ui/PickerEnables.h"

#include <QObject>
#include <QTime>

class QComboBox;

// A time of day edited with three drop-down lists: hour, minute, second. The
// item code of an entry is its value. Change follows every change of the
// value, through the lists or the setters.
class CInputTime : public QObject {
    Q_OBJECT
public:
    explicit CInputTime(QObject* parent = nullptr);

    void Create(QComboBox* cmb1, QComboBox* cmb2, QComboBox* cmb3, bool EnableHour, bool EnableMinute,
                bool EnableSecond);
    void SetCurrentTime();
    // False, keeping the time, outside 0..23, 0..59, 0..59; Change either way.
    bool SetTime(qint16 hh, qint16 mm, qint16 ss);
    QTime LongTime() const { return m_Holder.LongTime(); }
    void setLongTime(const QTime& value);
    QString LongTimeText() const { return m_Holder.LongTimeText(); }
    bool Enabled() const { return m_Enables.Enabled(); }
    void setEnabled(bool on) { m_Enables.setEnabled(on); }
    bool EnableHour() const { return m_Enables.List(0); }
    void setEnableHour(bool on) { m_Enables.setList(0, on); }
    bool EnableMinute() const { return m_Enables.List(1); }
    void setEnableMinute(bool on) { m_Enables.setList(1, on); }
    bool EnableSecond() const { return m_Enables.List(2); }
    void setEnableSecond(bool on) { m_Enables.setList(2, on); }
    bool EnableEvent() const { return m_EnableEvent; }
    void setEnableEvent(bool on) { m_EnableEvent = on; }

    // The hour entry's text: "00".."23", or on an AM/PM clock "AM 00".."AM 12"
    // and "PM 01".."PM 11".
    static QString HourText(qint16 hour, bool amPm);

signals:
    void Change();

private:
    void Refill();
    void ListChanged();

    CComboBox m_Hour;
    CComboBox m_Minute;
    CComboBox m_Second;
    CDateTimeManager m_Holder;
    bool m_EnableEvent = true;
    PickerEnables m_Enables{m_Hour, m_Minute, m_Second};
};
