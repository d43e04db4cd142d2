#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

// When the scheduled download is due: the first due date and time of a
// schedule from its start date, or the next one from a due date and time,
// and the weekday name of the computed date. It keeps no schedule and
// touches no store. Dates and times of day are held apart, so intervals are
// calendar days and a time of day stays what it is across a change of
// daylight-saving time.
class CCalculateEvent {
public:
    // Kinds of period.
    static constexpr qint16 Daily = 0;
    static constexpr qint16 Weekly = 1;
    static constexpr qint16 EveryTwoWeeks = 2;
    static constexpr qint16 Monthly = 3;

    // The result starts as today and the present time of day (ScheduleClock).
    CCalculateEvent();

    // Base and result become sDateBase and sTimeBase.
    void Create(const QDate& sDateBase, qint16 iPeriod, qint16 iDays, const QTime& sTimeBase);
    QDate DateEvent() const { return m_DateEvent; }
    QTime TimeEvent() const { return m_TimeEvent; }
    // Weekday name of DateEvent (strings 1720 Sunday .. 1726 Saturday).
    QString WeekDayEventText() const;

    // Daily: the base + Days days at the base time (Days 0 does not move);
    // weekly and every two weeks: the Monday after the base at midnight;
    // monthly: the first of the next month at midnight; any other kind
    // leaves the result alone.
    void SetFirstEvent();
    // One period after a due date and time held as the base: as
    // SetFirstEvent, except that every two weeks first moves the base a week on.
    void SetNextEvent();

private:
    // The first Monday after d, never d itself.
    static QDate NextMonday(const QDate& d);
    static QDate FirstOfNextMonth(const QDate& d);

    QDate m_DateBase;
    QTime m_TimeBase;
    qint16 m_Period = Daily;
    qint16 m_Days = 0;
    QDate m_DateEvent;
    QTime m_TimeEvent;
    QStringList m_WeekDays;
};
