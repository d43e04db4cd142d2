/*
 * Checks a holder of one date and one time of day: what its setters accept, the texts it gives and
 * how intervals move it. Setters that refuse a value are tried on a holder that already has a good
 * one, to show that nothing of the refused value gets in. The texts depend on the default QLocale,
 * which belongs to the whole process, so the tests that compare several regions set it before they
 * build a holder. Date and time are set apart, but DateAdd treats them as one moment.
 */
#include "common/CDateTimeManager.h"
#include "platform/ProgramError.h"

#include "tests/support/TestFiles.h"
#include <QLocale>

#include <gtest/gtest.h>
#include <ostream>

TEST(CDateTimeManagerTest, NewHolderIsDayZeroAtMidnight) {
    const CDateTimeManager holder;
    // 30 December 1899 is day zero of the Automation date type, where a date is a count of days.
    EXPECT_EQ(holder.ShortDate(), QDate(1899, 12, 30));
    EXPECT_EQ(holder.LongTime(), QTime(0, 0, 0));
}

TEST(CDateTimeManagerTest, SetDateAcceptsOnlyCalendarDatesOf1901To2099) {
    const struct {
        qint16 dd, mm, yy;
        bool valid;
    } cases[] = {
        {29, 2, 2000, true},   {29, 2, 2005, false},  {28, 2, 2005, true},  {29, 2, 2096, true},
        {31, 4, 2005, false},  {30, 4, 2005, true},   {31, 6, 2005, false}, {31, 9, 2005, false},
        {31, 11, 2005, false}, {31, 5, 2005, true},   {31, 12, 2005, true}, {1, 1, 1901, true},
        {31, 12, 2099, true},  {31, 12, 1900, false}, {1, 1, 2100, false},  {0, 1, 2005, false},
        {32, 1, 2005, false},  {1, 0, 2005, false},   {1, 13, 2005, false}, {-1, -1, -1, false},
    };
    for (const auto& c : cases) {
        CDateTimeManager holder;
        // A valid date goes in first, so a refusal can be told from a partial change: after
        // 29/2/2005 the holder must still say 15/6/2010.
        ASSERT_TRUE(holder.SetDate(15, 6, 2010));
        EXPECT_EQ(holder.SetDate(c.dd, c.mm, c.yy), c.valid) << c.dd << "/" << c.mm << "/" << c.yy;
        EXPECT_EQ(holder.ShortDate(), c.valid ? QDate(c.yy, c.mm, c.dd) : QDate(2010, 6, 15));
    }
}

TEST(CDateTimeManagerTest, SetTimeAcceptsOnlyTimesOfDay) {
    const struct {
        qint16 hh, mm, ss;
        bool valid;
    } cases[] = {
        {23, 59, 59, true}, {0, 0, 0, true},   {24, 0, 0, false}, {0, 60, 0, false},
        {0, 0, 60, false},  {-1, 0, 0, false}, {0, -1, 0, false}, {0, 0, -1, false},
    };
    for (const auto& c : cases) {
        CDateTimeManager holder;
        // As with the dates, a refused time must leave all three parts of 8:30:15 as they were.
        // Second 60 is refused too, so there is no room for a leap second.
        ASSERT_TRUE(holder.SetTime(8, 30, 15));
        EXPECT_EQ(holder.SetTime(c.hh, c.mm, c.ss), c.valid) << c.hh << ":" << c.mm << ":" << c.ss;
        EXPECT_EQ(holder.LongTime(), c.valid ? QTime(c.hh, c.mm, c.ss) : QTime(8, 30, 15));
    }
}

TEST(CDateTimeManagerTest, PropertySettersIgnoreInvalidValues) {
    CDateTimeManager holder;
    holder.setShortDate(QDate(2005, 10, 22));
    // The half second is dropped and not rounded: 17:22:20.500 is held as 17:22:20.
    holder.setLongTime(QTime(17, 22, 20, 500));
    EXPECT_EQ(holder.ShortDate(), QDate(2005, 10, 22));
    EXPECT_EQ(holder.LongTime(), QTime(17, 22, 20));

    // Year 67437 is 65536 + 1901. Cut to 16 bits it would become 1901, a valid year, so the range
    // has to be checked on the full number.
    for (const QDate& date : {QDate(), QDate(1900, 5, 5), QDate(2100, 1, 1), QDate(67437, 1, 1)})
        holder.setShortDate(date);
    holder.setLongTime(QTime());
    EXPECT_EQ(holder.ShortDate(), QDate(2005, 10, 22));
    EXPECT_EQ(holder.LongTime(), QTime(17, 22, 20));
}

TEST(CDateTimeManagerTest, CurrentDateAndTime) {
    CDateTimeManager holder;
    const QDate before = QDate::currentDate();
    holder.SetCurrentDate();
    holder.SetCurrentTime();
    // The day may change between the two clock readings, so the date taken before the call and the
    // one taken after it both count as right.
    EXPECT_TRUE(holder.ShortDate() == before || holder.ShortDate() == QDate::currentDate());
    EXPECT_EQ(holder.LongTime().msec(), 0);
    EXPECT_LE(std::abs(holder.LongTime().secsTo(QTime::currentTime())), 2);
}

TEST(CDateTimeManagerTest, TextsFollowTheRegionalFormats) {
    const struct {
        const char* locale;
        const char* date; // UTF-8
        const char* time;
        // 1 where the month stands before the day, as in 10/22/2005 but also in 2005-10-22, else
        // 0. The Arabic row gets 1 although its text begins with the day.
        qint32 dateMode;
        qint32 timeMode;
    } cases[] = {
        {"en_US", "10/22/2005", "5:22:20 PM", 1, 1},
        {"it_IT", "22/10/2005", "17:22:20", 0, 0},
        {"de_DE", "22.10.2005", "17:22:20", 0, 0},
        {"en_GB", "22/10/2005", "17:22:20", 0, 0},
        {"sv_SE", "2005-10-22", "17:22:20", 1, 0},
        {"es_ES", "22/10/2005", "17:22:20", 0, 0},
        // Only the letters "AM"/"PM" count as a designator.
        {"en_CA", "2005-10-22", "5:22:20 P.M.", 1, 0},
        // Neither "10" nor "22" in the text counts as month first; the
        // digits that name files are ASCII whatever the script.
        {"ar_EG", "\u0662\u0662\u200F/\u0661\u0660\u200F/\u0662\u0660\u0660\u0665",
         "\u0665:\u0662\u0662:\u0662\u0660 \u0645", 1, 0},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        CDateTimeManager holder;
        // Day 22 cannot be a month, so an exchange of day and month would show in each text.
        ASSERT_TRUE(holder.SetDate(22, 10, 2005));
        ASSERT_TRUE(holder.SetTime(17, 22, 20));
        EXPECT_EQ(holder.ShortDateText(), QString(c.date)) << c.locale;
        // These digits stay the same in every region: year, month and day at fixed width, and
        // below the hour on a 24-hour clock.
        EXPECT_EQ(holder.ShortDateTextNoSeparatori(), QString("20051022")) << c.locale;
        EXPECT_EQ(holder.LongTimeText(), QString(c.time)) << c.locale;
        EXPECT_EQ(holder.LongTimeTextNoSeparatori(), QString("172220")) << c.locale;
        EXPECT_EQ(holder.DateMode(), c.dateMode) << c.locale;
        EXPECT_EQ(holder.TimeMode(), c.timeMode) << c.locale;
    }
}

TEST(CDateTimeManagerTest, MorningTimesUnderATwelveHourClock) {
    CDateTimeManager holder;
    ASSERT_TRUE(holder.SetTime(0, 5, 9));
    // No locale is set here, so the test needs a default with a twelve-hour clock and "AM" when it
    // starts. Hour 0 is shown as 12, while the text without separators keeps 00.
    EXPECT_EQ(holder.LongTimeText(), QString("12:05:09 AM"));
    EXPECT_EQ(holder.LongTimeTextNoSeparatori(), QString("000509"));
}

TEST(CDateTimeManagerTest, FileNameDigitsOfDifferentMomentsNeverCollide) {
    // Under en_US the regional texts 11/1/2011 and 1/11/2011, 1:05:07 AM and
    // 1:05:07 PM reduce to the same digits.
    const struct {
        QDate date;
        QTime time;
        const char* digits;
    } cases[] = {
        {QDate(2011, 11, 1), QTime(1, 5, 7), "20111101 010507"},
        {QDate(2011, 1, 11), QTime(13, 5, 7), "20110111 130507"},
    };
    for (const char* locale : {"en_US", "it_IT"}) {
        QLocale::setDefault(QLocale(locale));
        for (const auto& c : cases) {
            CDateTimeManager holder;
            holder.setShortDate(c.date);
            holder.setLongTime(c.time);
            EXPECT_EQ(holder.ShortDateTextNoSeparatori() + ' ' + holder.LongTimeTextNoSeparatori(), c.digits)
                << locale;
        }
    }
}

TEST(CDateTimeManagerTest, DateAddMovesTheJoinedDateAndTime) {
    const struct {
        // "y" and "w" move by single days just as "d" does; a week is "ww". Minutes are "n", since
        // "m" stands for months, and "q" is three months.
        const char* interval;
        double number;
        QDate date;
        QTime time;
        // A day that the target month lacks becomes its last day: 31 January plus one month is 28
        // February. Going back 14 months from 31 March 2005 gives 31 January 2004, where the day
        // fits.
        QDate expectedDate;
        // The time moves even when the date has to stay. 1e12 seconds are 11574074 whole days and
        // 6400 seconds, so midnight becomes 1:46:40 while the date, far out of range, is kept.
        QTime expectedTime;
    } cases[] = {
        {"d", 1, {2099, 12, 31}, {10, 0}, {2099, 12, 31}, {10, 0}},
        {"d", -1, {1901, 1, 1}, {10, 0}, {1901, 1, 1}, {10, 0}},
        {"d", 1, {2005, 2, 28}, {10, 0}, {2005, 3, 1}, {10, 0}},
        {"y", 2, {2005, 2, 28}, {10, 0}, {2005, 3, 2}, {10, 0}},
        {"w", -3, {2005, 3, 2}, {10, 0}, {2005, 2, 27}, {10, 0}},
        {"ww", 2, {2005, 10, 22}, {10, 0}, {2005, 11, 5}, {10, 0}},
        {"m", 1, {2005, 1, 31}, {10, 0}, {2005, 2, 28}, {10, 0}},
        {"m", -14, {2005, 3, 31}, {10, 0}, {2004, 1, 31}, {10, 0}},
        {"q", 1, {2004, 11, 30}, {10, 0}, {2005, 2, 28}, {10, 0}},
        {"yyyy", 1, {2004, 2, 29}, {10, 0}, {2005, 2, 28}, {10, 0}},
        {"yyyy", 100, {2005, 1, 1}, {10, 0}, {2005, 1, 1}, {10, 0}},
        {"h", 1, {2005, 12, 31}, {23, 30}, {2006, 1, 1}, {0, 30}},
        {"h", -25, {2005, 3, 1}, {0, 30}, {2005, 2, 27}, {23, 30}},
        {"n", 90, {2005, 10, 22}, {17, 22, 20}, {2005, 10, 22}, {18, 52, 20}},
        {"s", -21, {2005, 10, 22}, {0, 0, 20}, {2005, 10, 21}, {23, 59, 59}},
        // The date cannot leave 1901..2099; the time still moves.
        {"s", 60, {2099, 12, 31}, {23, 59, 30}, {2099, 12, 31}, {0, 0, 30}},
        {"n", -1, {1901, 1, 1}, {0, 0, 30}, {1901, 1, 1}, {23, 59, 30}},
        {"s", 1e12, {2005, 1, 1}, {0, 0, 0}, {2005, 1, 1}, {1, 46, 40}},
        // Fractions of a unit are dropped.
        {"d", 1.9, {2005, 10, 22}, {10, 0}, {2005, 10, 23}, {10, 0}},
        {"d", -1.9, {2005, 10, 22}, {10, 0}, {2005, 10, 21}, {10, 0}},
        {"h", 0.5, {2005, 10, 22}, {10, 0}, {2005, 10, 22}, {10, 0}},
        // Any case.
        {"D", 1, {2005, 10, 22}, {10, 0}, {2005, 10, 23}, {10, 0}},
        {"YYYY", -1, {2005, 10, 22}, {10, 0}, {2004, 10, 22}, {10, 0}},
    };
    for (const auto& c : cases) {
        CDateTimeManager holder;
        holder.setShortDate(c.date);
        holder.setLongTime(c.time);
        // Hours carry into the date: 25 hours back from 1 March 0:30 is 27 February 23:30.
        holder.DateAdd(c.interval, c.number);
        const std::string what = std::string(c.interval) + " " + std::to_string(c.number) + " from " +
                                 c.date.toString(Qt::ISODate).toStdString() + " " +
                                 c.time.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(holder.ShortDate(), c.expectedDate) << what;
        EXPECT_EQ(holder.LongTime(), c.expectedTime) << what;
    }
}

TEST(CDateTimeManagerTest, DateAddOfAnUnknownIntervalRaises) {
    CDateTimeManager holder;
    holder.setShortDate(QDate(2005, 10, 22));
    // Near misses count as unknown as well: "mm" is not taken for "m", nor "days" for "d".
    for (const char* interval : {"", "x", "days", "mm"}) {
        try {
            holder.DateAdd(interval, 1);
            // Without this line a call that raises nothing would pass unnoticed.
            ADD_FAILURE() << interval << " was accepted";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), 5) << interval;
        }
    }
    EXPECT_EQ(holder.ShortDate(), QDate(2005, 10, 22));
}
