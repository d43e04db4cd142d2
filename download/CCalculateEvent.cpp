/*
 * Computes a due date and time from a base, a kind of period and a number of days. Create loads
 * the base, then SetFirstEvent or SetNextEvent fills in the result. The result is not carried back
 * into the base, so to step on again the caller passes it to Create.
 */
#include "download/CCalculateEvent.h"

#include "common/Global.h"
#include "download/ScheduleClock.h"

namespace {
constexpr int FirstWeekDayName = 1720;
const QTime Midnight(0, 0, 0);
} // namespace

CCalculateEvent::CCalculateEvent()
    : m_DateBase(ScheduleClock::Today()), m_TimeBase(ScheduleClock::TimeOfDay()), m_DateEvent(m_DateBase),
      m_TimeEvent(m_TimeBase) {
    for (int i = 0; i < 7; ++i)
        m_WeekDays << LoadResString(FirstWeekDayName + i);
}

void CCalculateEvent::Create(const QDate& sDateBase, qint16 iPeriod, qint16 iDays, const QTime& sTimeBase) {
    m_DateBase = m_DateEvent = sDateBase;
    m_TimeBase = m_TimeEvent = sTimeBase;
    m_Period = iPeriod;
    m_Days = iDays;
}

QString CCalculateEvent::WeekDayEventText() const {
    // An invalid date has dayOfWeek 0, which would otherwise be named as Sunday.
    if (!m_DateEvent.isValid())
        return QString();
    // dayOfWeek counts Monday 1 .. Sunday 7; the names start with Sunday.
    return m_WeekDays.at(m_DateEvent.dayOfWeek() % 7);
}

void CCalculateEvent::SetFirstEvent() {
    switch (m_Period) {
    case Daily:
        m_DateEvent = m_DateBase.addDays(m_Days);
        m_TimeEvent = m_TimeBase;
        break;
    case Weekly:
    case EveryTwoWeeks:
        m_DateEvent = NextMonday(m_DateBase);
        m_TimeEvent = Midnight;
        break;
    case Monthly:
        m_DateEvent = FirstOfNextMonth(m_DateBase);
        m_TimeEvent = Midnight;
        break;
    default:
        break;
    }
}

void CCalculateEvent::SetNextEvent() {
    // From a due Monday the 1st the base moves to the 8th, and the Monday after that is the 15th.
    if (m_Period == EveryTwoWeeks)
        m_DateBase = m_DateBase.addDays(7);
    SetFirstEvent();
}

QDate CCalculateEvent::NextMonday(const QDate& d) {
    // Monday (1) adds 7 days, Sunday (7) adds 1.
    return d.addDays(8 - d.dayOfWeek());
}

QDate CCalculateEvent::FirstOfNextMonth(const QDate& d) {
    // Starting from day 1 keeps short months from mattering: 31 January becomes 1 January, then 1
    // February.
    return QDate(d.year(), d.month(), 1).addMonths(1);
}
