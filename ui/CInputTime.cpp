/*
 * Edits a time of day through three lists whose item codes are the hour, minute and second
 * themselves. A pick in a list runs ListChanged, which stores all three codes in m_Holder and
 * raises Change; the setters store first and let Refill rebuild the lists from m_Holder.
 * m_EnableEvent silences the signal only, not the storing.
 */
#include "ui/CInputTime.h"

#include <QComboBox>

namespace {
QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

CInputTime::CInputTime(QObject* parent) : QObject(parent) {
    m_Holder.SetCurrentTime();
    for (CComboBox* list : {&m_Hour, &m_Minute, &m_Second})
        connect(list, &CComboBox::Change, this, &CInputTime::ListChanged);
}

QString CInputTime::HourText(qint16 hour, bool amPm) {
    if (!amPm)
        return TwoDigits(hour);
    // Hours 0 to 12 keep their number after AM, and 13 to 23 lose 12: 13 gives "PM 01". The text
    // is for display; the stored hour comes from the item code.
    return hour <= 12 ? QStringLiteral("AM ") + TwoDigits(hour) : QStringLiteral("PM ") + TwoDigits(hour - 12);
}

void CInputTime::Create(QComboBox* cmb1, QComboBox* cmb2, QComboBox* cmb3, bool EnableHour, bool EnableMinute,
                        bool EnableSecond) {
    m_EnableEvent = false;
    m_Hour.Create(cmb1);
    m_Minute.Create(cmb2);
    m_Second.Create(cmb3);
    m_Enables.setLists(EnableHour, EnableMinute, EnableSecond);
    Refill();
    m_EnableEvent = true;
}

void CInputTime::Refill() {
    m_Second.ClearAllItem();
    m_Minute.ClearAllItem();
    m_Hour.ClearAllItem();
    m_Hour.setEnableEvent(false);
    m_Minute.setEnableEvent(false);
    const bool amPm = m_Holder.TimeMode() != 0;
    for (qint16 hour = 0; hour < 24; ++hour)
        m_Hour.AddText(HourText(hour, amPm), hour);
    m_Hour.setItemData(m_Holder.LongTime().hour());
    for (qint16 minute = 0; minute < 60; ++minute)
        m_Minute.AddText(TwoDigits(minute), minute);
    m_Minute.setItemData(m_Holder.LongTime().minute());
    for (qint16 second = 0; second < 60; ++second)
        m_Second.AddText(TwoDigits(second), second);
    // The seconds list is not silenced: its selection comes last, when ListChanged finds all three
    // lists set and stores the same time again.
    m_Second.setItemData(m_Holder.LongTime().second());
    m_Hour.setEnableEvent(true);
    m_Minute.setEnableEvent(true);
}

// A list that has no selection yet (in the middle of a refill) stores nothing.
void CInputTime::ListChanged() {
    if (m_Hour.Value() < 0 || m_Minute.Value() < 0 || m_Second.Value() < 0)
        return;
    m_Holder.SetTime(static_cast<qint16>(m_Hour.ItemData()), static_cast<qint16>(m_Minute.ItemData()),
                     static_cast<qint16>(m_Second.ItemData()));
    if (m_EnableEvent)
        emit Change();
}

void CInputTime::SetCurrentTime() {
    m_Holder.SetCurrentTime();
    Refill();
    if (m_EnableEvent)
        emit Change();
}

bool CInputTime::SetTime(qint16 hh, qint16 mm, qint16 ss) {
    const bool stored = m_Holder.SetTime(hh, mm, ss);
    Refill();
    if (m_EnableEvent)
        emit Change();
    return stored;
}

// An invalid time is not stored; the lists go back to the held one and Change is still raised.
void CInputTime::setLongTime(const QTime& value) {
    if (value.isValid())
        m_Holder.SetTime(static_cast<qint16>(value.hour()), static_cast<qint16>(value.minute()),
                         static_cast<qint16>(value.second()));
    Refill();
    if (m_EnableEvent)
        emit Change();
}
