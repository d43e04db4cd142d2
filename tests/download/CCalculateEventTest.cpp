// The due-date calculation: first and next due dates of every kind of period
// across month ends, 29 February, year ends and changes of daylight-saving
// time, and the weekday named for the computed date.
#include "download/CCalculateEvent.h"
#include "tests/download/SettingsPageTools.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Reads an ISO date. A string that does not parse gives an invalid QDate and no error, so a typing
// mistake in the table shows up as a failed comparison.
QDate D(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The local time zone of the process is `zone` while the object lives.
class LocalZone {
public:
    // The old value is saved by the member initialisers, which run before the body overwrites TZ.
    // tzset makes the C library read the variable again.
    explicit LocalZone(const char* zone) : m_Saved(qgetenv("TZ")), m_Had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // An unset variable is not the same as an empty one, so m_Had decides between putting the old
    // value back and removing the variable. The second tzset makes the restored zone take effect
    // for the tests that follow.
    ~LocalZone() {
        if (m_Had)
            qputenv("TZ", m_Saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_Saved;
    bool m_Had;
};

// Chooses which call the case makes after Create: SetFirstEvent or SetNextEvent. In this table the
// choice changes the result for period 2.
enum class Step { First, Next };

// base, period, days and time go into Create; due, dueTime and weekday are what must come out.
// period is 0 for daily, 1 for weekly, 2 for two weeks and 3 for monthly, and days matters for the
// daily kind.
struct Case {
    const char* what;
    const char* base;
    qint16 period;
    qint16 days;
    QTime time;
    Step step;
    const char* due;
    QTime dueTime;
    const char* weekday;
};

// Expected time for the weekly, two-week and monthly kinds, which discard the time given to
// Create. The daily kind keeps it.
const QTime Midnight(0, 0, 0);

} // namespace

TEST(CCalculateEvent, FirstAndNextDueTimeOfEveryKind) {
    // A zone with daylight-saving changes in March and October: a calculator
    // that counted days as 24 hours would shift the time on those nights.
    LocalZone rome("Europe/Rome");
    // Stops the test if the zone did not take effect, because the cases around the clock changes
    // would then pass without checking anything.
    ASSERT_TRUE(QTimeZone::systemTimeZone().hasDaylightTime());
    // Weekly moves to the next Monday and not to the same day: a Monday base gives the Monday
    // seven days later, a Sunday base the day after. The first two-week date is found like a
    // weekly one, and the next lies a week beyond it: from a Wednesday, five days to Monday plus
    // seven. Monthly goes to the first of the following month. Daily adds whole calendar days, so
    // 365 days from a 29 February end on 28 February. An unknown period leaves date and time as
    // they were.
    const Case cases[] = {
        {"daily over February's end", "2026-02-28", 0, 1, QTime(7, 30), Step::First, "2026-03-01",
         QTime(7, 30), "Sunday"},
        {"daily, the next day", "2026-03-01", 0, 1, QTime(7, 30), Step::Next, "2026-03-02", QTime(7, 30),
         "Monday"},
        {"daily onto 29 February", "2028-02-28", 0, 1, QTime(6, 0), Step::First, "2028-02-29", QTime(6, 0),
         "Tuesday"},
        {"daily, a year from 29 February", "2028-02-29", 0, 365, QTime(6, 0), Step::Next, "2029-02-28",
         QTime(6, 0), "Wednesday"},
        {"daily over the year's end", "2026-12-31", 0, 2, QTime(23, 59, 59), Step::Next, "2027-01-02",
         QTime(23, 59, 59), "Saturday"},
        {"daily, 0 days does not move", "2026-03-02", 0, 0, QTime(8, 0), Step::First, "2026-03-02",
         QTime(8, 0), "Monday"},
        {"daily into the short night of March", "2026-03-28", 0, 1, QTime(2, 30), Step::Next, "2026-03-29",
         QTime(2, 30), "Sunday"},
        {"daily into the long night of October", "2026-10-24", 0, 1, QTime(2, 30), Step::First, "2026-10-25",
         QTime(2, 30), "Sunday"},
        {"weekly from a Monday", "2026-03-02", 1, 0, QTime(9, 0), Step::First, "2026-03-09", Midnight,
         "Monday"},
        {"weekly from a Sunday", "2026-03-01", 1, 0, QTime(9, 0), Step::First, "2026-03-02", Midnight,
         "Monday"},
        {"weekly over the short night", "2026-03-23", 1, 0, Midnight, Step::Next, "2026-03-30", Midnight,
         "Monday"},
        {"weekly over the long night", "2026-10-19", 1, 0, Midnight, Step::Next, "2026-10-26", Midnight,
         "Monday"},
        {"weekly over the year's end", "2026-12-31", 1, 5, QTime(9, 0), Step::First, "2027-01-04", Midnight,
         "Monday"},
        {"two weeks, first like weekly", "2026-03-02", 2, 0, QTime(9, 0), Step::First, "2026-03-09", Midnight,
         "Monday"},
        {"two weeks from a due Monday", "2026-03-02", 2, 0, Midnight, Step::Next, "2026-03-16", Midnight,
         "Monday"},
        {"two weeks over the year's end", "2026-12-21", 2, 0, Midnight, Step::Next, "2027-01-04", Midnight,
         "Monday"},
        {"two weeks over 29 February", "2028-02-21", 2, 0, Midnight, Step::Next, "2028-03-06", Midnight,
         "Monday"},
        {"two weeks from a Wednesday", "2026-02-18", 2, 0, Midnight, Step::Next, "2026-03-02", Midnight,
         "Monday"},
        {"monthly from a month's last day", "2026-01-31", 3, 0, QTime(9, 0), Step::First, "2026-02-01",
         Midnight, "Sunday"},
        {"monthly over the year's end", "2026-12-15", 3, 0, QTime(9, 0), Step::First, "2027-01-01", Midnight,
         "Friday"},
        {"monthly from the first", "2026-03-01", 3, 0, Midnight, Step::Next, "2026-04-01", Midnight,
         "Wednesday"},
        {"monthly from 29 February", "2028-02-29", 3, 0, Midnight, Step::Next, "2028-03-01", Midnight,
         "Wednesday"},
        {"monthly into a leap February", "2028-01-31", 3, 0, QTime(9, 0), Step::First, "2028-02-01", Midnight,
         "Tuesday"},
        {"monthly over the short night", "2026-03-29", 3, 0, Midnight, Step::Next, "2026-04-01", Midnight,
         "Wednesday"},
        {"unknown kind 4 keeps the base", "2026-03-02", 4, 1, QTime(5, 6, 7), Step::First, "2026-03-02",
         QTime(5, 6, 7), "Monday"},
        {"unknown kind 4, next", "2026-03-02", 4, 1, QTime(5, 6, 7), Step::Next, "2026-03-02", QTime(5, 6, 7),
         "Monday"},
        {"unknown kind -1, next", "2026-02-28", -1, 1, QTime(5, 6, 7), Step::Next, "2026-02-28",
         QTime(5, 6, 7), "Saturday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new calculator for each case, so a date computed for one row cannot become the start
        // of the next.
        CCalculateEvent calculator;
        calculator.Create(D(c.base), c.period, c.days, c.time);
        if (c.step == Step::First)
            calculator.SetFirstEvent();
        else
            calculator.SetNextEvent();
        EXPECT_EQ(calculator.DateEvent(), D(c.due));
        EXPECT_EQ(calculator.TimeEvent(), c.dueTime);
        EXPECT_EQ(calculator.WeekDayEventText(), QString::fromLatin1(c.weekday));
    }
}

TEST(CCalculateEvent, StartsAtTheClockAndNamesTheBaseDay) {
    // Holds the clock at a known moment before the calculator is built, since the constructor
    // takes its starting date and time from it.
    SettingsPages::FixedClock clock(QDateTime(D("2026-12-15"), QTime(14, 5, 9)));
    CCalculateEvent calculator;
    EXPECT_EQ(calculator.DateEvent(), D("2026-12-15"));
    EXPECT_EQ(calculator.TimeEvent(), QTime(14, 5, 9));
    EXPECT_EQ(calculator.WeekDayEventText(), QStringLiteral("Tuesday"));

    // Create alone gives the base back, and every weekday has its own name.
    const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The base is a Sunday, so i days later is the weekday at index i of names. Neither event call
    // is made here, which shows that Create alone already sets date, time and weekday name.
    for (int i = 0; i < 7; ++i) {
        calculator.Create(D("2026-03-01").addDays(i), 0, 1, QTime(1, 2, 3));
        EXPECT_EQ(calculator.DateEvent(), D("2026-03-01").addDays(i));
        EXPECT_EQ(calculator.TimeEvent(), QTime(1, 2, 3));
        EXPECT_EQ(calculator.WeekDayEventText(), QString::fromLatin1(names[i]));
    }
}
