#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// One calendar date and one time of day, each changed only through validated
// setters, given back as values or as texts in the user's regional formats.
class CDateTimeManager {
public:
    // Today / the current time of day (whole seconds).
    void SetCurrentDate();
    void SetCurrentTime();
    // Day, month, four-digit year in 1901..2099; false leaves the date as it was.
    bool SetDate(qint16 dd, qint16 mm, qint16 yy);
    // 0..23, 0..59, 0..59; false leaves the time as it was.
    bool SetTime(qint16 hh, qint16 mm, qint16 ss);

    // Starts at 30 Dec 1899, day zero of the date scale.
    QDate ShortDate() const { return m_Date; }
    // An invalid date is ignored.
    void setShortDate(const QDate& value);
    QString ShortDateText() const;

    // Starts at midnight.
    QTime LongTime() const { return m_Time; }
    // An invalid time is ignored.
    void setLongTime(const QTime& value);
    QString LongTimeText() const;

    // 1 when the short date puts the month before the day, else 0.
    qint32 DateMode() const;
    // 1 when the long time shows an AM/PM designator, else 0.
    qint32 TimeMode() const;

    // Digits that name files: yyyyMMdd and HHmmss, the same in every locale.
    // The regional texts cannot serve: without leading zeros 1 Nov 2011 and
    // 11 Jan 2011, or 01:05:07 and 1:05:07 PM, give the same digits.
    QString ShortDateTextNoSeparatori() const;
    QString LongTimeTextNoSeparatori() const;

    // Adds `number` units (fraction dropped) to the date and time joined into
    // one moment, then stores the result through SetDate and SetTime.
    // Units: "yyyy" year, "q" quarter, "m" month, "y" "d" "w" day, "ww" week,
    // "h" hour, "n" minute, "s" second, in any case; any other text raises
    // ProgramError 5.
    void DateAdd(const QString& interval, double number);

    // The locale's short date format with a four-digit year.
    static QString ShortDateFormat(const QLocale& locale = QLocale());
    // The locale's long time format without its time-zone name.
    static QString LongTimeFormat(const QLocale& locale = QLocale());

private:
    QDate m_Date = QDate(1899, 12, 30);
    QTime m_Time = QTime(0, 0, 0);
};
