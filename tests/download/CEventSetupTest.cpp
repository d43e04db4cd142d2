// The schedule record: its values at creation, the due time that follows its
// settings, the store round trip, the schedules that could never move
// brought to usable ones, and the text of the next due time.
#include "download/CEventSetup.h"
#include "platform/SettingsStore.h"
#include "tests/download/SettingsPageTools.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using SettingsPages::FixedClock;

// The text must be a full ISO date such as 2026-03-01: a malformed one gives an invalid QDate and
// no failure here.
QDate D(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// ClassName() returns this same text, and the record keeps its values under it, so a test can read
// or plant single values without going through the record.
const QString Section = QStringLiteral("CEventSetup");

// Plants one raw text in the store, so that LoadData meets values no setter was given. ASSERT_TRUE
// needs a void function and leaves only this helper when it fails; the calling test runs on.
void Store(const char* key, const QString& text) {
    ASSERT_TRUE(SettingsStore::SaveSetting(Section, QString::fromLatin1(key), text));
}

} // namespace

TEST(CEventSetup, CreatedAtTheClockWithTheFirstOfNextMonthDue) {
    FixedClock clock(QDateTime(D("2026-12-15"), QTime(14, 5, 9)));
    CEventSetup schedule;
    EXPECT_EQ(schedule.ClassName(), Section);
    EXPECT_EQ(schedule.PeriodEvent(), 3);
    EXPECT_EQ(schedule.DailyStartEvent(), D("2026-12-15"));
    EXPECT_EQ(schedule.EveryDays(), 1);
    EXPECT_EQ(schedule.AtHour(), QTime(14, 5, 9));
    EXPECT_FALSE(schedule.RequestConfirm());
    EXPECT_FALSE(schedule.DisableAutomaticControlIfError());
    EXPECT_TRUE(schedule.StartAutomaticControl());
    // Kind 3 does not use the creation hour: 15 December at 14:05:09 gives 1 January of the next
    // year at midnight.
    EXPECT_EQ(schedule.NextEventDate(), D("2027-01-01"));
    EXPECT_EQ(schedule.NextEventTime(), QTime(0, 0, 0));

    // Nothing stored: loading keeps every value.
    schedule.LoadData(QString());
    EXPECT_EQ(schedule.PeriodEvent(), 3);
    EXPECT_EQ(schedule.AtHour(), QTime(14, 5, 9));
    EXPECT_EQ(schedule.NextEventDate(), D("2027-01-01"));
    EXPECT_TRUE(schedule.StartAutomaticControl());
}

TEST(CEventSetup, TheFourSettingsRecomputeTheDueTimeTheSwitchesDoNot) {
    FixedClock clock(QDateTime(D("2026-02-27"), QTime(10, 0, 0)));
    CEventSetup schedule;
    // Kind 0 counts days from the start date, which creation took from the clock: 27 February plus
    // 1 day is the 28th, at the creation hour.
    schedule.setPeriodEvent(0);
    EXPECT_EQ(schedule.NextEventDate(), D("2026-02-28"));
    EXPECT_EQ(schedule.NextEventTime(), QTime(10, 0, 0));
    schedule.setAtHour(QTime(7, 30, 0));
    schedule.setEveryDays(2);
    // 27 February plus 2 days passes the end of a 28-day month and gives 1 March. Both setters
    // worked from the start date, not from the due date of the 28th.
    EXPECT_EQ(schedule.NextEventDate(), D("2026-03-01"));
    EXPECT_EQ(schedule.NextEventTime(), QTime(7, 30, 0));

    // Advanced from the stored due time, one interval each.
    schedule.SetNextEvent();
    schedule.SetNextEvent();
    // 1 March went to the 3rd and then the 5th. The schedule now stands away from its first due
    // date, so a recompute by one of the three switches below would show as a jump back to 1
    // March.
    EXPECT_EQ(schedule.NextEventDate(), D("2026-03-05"));
    schedule.setRequestConfirm(true);
    schedule.setDisableAutomaticControlIfError(true);
    schedule.setStartAutomaticControl(false);
    EXPECT_EQ(schedule.NextEventDate(), D("2026-03-05"));
    // The same interval again still starts over from the start date.
    schedule.setEveryDays(2);
    EXPECT_EQ(schedule.NextEventDate(), D("2026-03-01"));
    schedule.setDailyStartEvent(D("2026-12-31"));
    EXPECT_EQ(schedule.NextEventDate(), D("2027-01-02"));
    // Kind 1 gives a Monday at midnight, whatever AtHour holds. It is counted from the start date,
    // not from the clock: after Thursday 31 December 2026 comes Monday 4 January 2027, while the
    // clock still stands in February.
    schedule.setPeriodEvent(1);
    EXPECT_EQ(schedule.NextEventDate(), D("2027-01-04"));
    EXPECT_EQ(schedule.NextEventTime(), QTime(0, 0, 0));
}

TEST(CEventSetup, SavedAndLoadedWithTheDueTimeAsStored) {
    // Created before the clock is fixed, so its start date and hour come from another moment. The
    // start date and hour are therefore set explicitly below, and the expected dates do not depend
    // on the day the test runs.
    CEventSetup saved;
    {
        FixedClock clock(QDateTime(D("2026-03-01"), QTime(1, 2, 3)));
        saved.setPeriodEvent(0);
        saved.setDailyStartEvent(D("2026-03-01"));
        saved.setEveryDays(2);
        saved.setAtHour(QTime(2, 0, 0));
        saved.setRequestConfirm(true);
        saved.setDisableAutomaticControlIfError(true);
        saved.setStartAutomaticControl(false);
        // A due time advanced past the first one survives the round trip.
        saved.SetNextEvent();
        // An empty file name sends the values to the settings store, where GetSetting finds them
        // below. The due date saved is 5 March: first 1 March plus 2 days, then one more interval.
        saved.SaveData(QString());
    }
    EXPECT_EQ(SettingsStore::GetSetting(Section, QStringLiteral("m_EveryDays")), QStringLiteral("2"));
    // Switches are stored as the digit 1 when on, not as a word.
    EXPECT_EQ(SettingsStore::GetSetting(Section, QStringLiteral("m_RequestConfirm")), QStringLiteral("1"));

    // A clock more than a year on, so that any value taken from the clock instead of the store
    // would differ from the saved one.
    FixedClock later(QDateTime(D("2027-07-07"), QTime(18, 0, 0)));
    CEventSetup loaded;
    loaded.LoadData(QString());
    EXPECT_EQ(loaded.PeriodEvent(), 0);
    EXPECT_EQ(loaded.DailyStartEvent(), D("2026-03-01"));
    EXPECT_EQ(loaded.EveryDays(), 2);
    EXPECT_EQ(loaded.AtHour(), QTime(2, 0, 0));
    EXPECT_TRUE(loaded.RequestConfirm());
    EXPECT_TRUE(loaded.DisableAutomaticControlIfError());
    EXPECT_FALSE(loaded.StartAutomaticControl());
    // Stored in the past, loaded unchanged: the scheduler finds it due.
    EXPECT_EQ(loaded.NextEventDate(), D("2026-03-05"));
    EXPECT_EQ(loaded.NextEventTime(), QTime(2, 0, 0));

    // The same through an INI file of its own.
    const QString ini = TestFolders::programFolder() + QStringLiteral("/schedule.ini");
    loaded.SaveData(ini);
    CEventSetup fromFile;
    fromFile.LoadData(ini);
    // LoadData also remembers the file it was given.
    EXPECT_EQ(fromFile.FileName(), ini);
    EXPECT_EQ(fromFile.NextEventDate(), D("2026-03-05"));
    EXPECT_EQ(fromFile.AtHour(), QTime(2, 0, 0));
    EXPECT_EQ(fromFile.EveryDays(), 2);
}

TEST(CEventSetup, AScheduleThatCouldNeverMoveIsBroughtToAUsableOne) {
    TestTrace trace;
    FixedClock clock(QDateTime(D("2026-03-10"), QTime(12, 0, 0)));
    // Each row holds the two raw texts, the values expected after loading, and the date after one
    // SetNextEvent from 1 March. Days are held to 1 to 365 and an unknown kind becomes 3. The last
    // row is valid and must pass unchanged: kind 2 skips Monday 2 March and lands on Monday the
    // 9th, and its 365 days play no part.
    const struct {
        const char* everyDays;
        const char* period;
        qint16 loadedDays;
        qint16 loadedPeriod;
        const char* next;
    } cases[] = {
        {"0", "0", 1, 0, "2026-03-02"}, {"-5", "0", 1, 0, "2026-03-02"}, {"400", "0", 365, 0, "2027-03-01"},
        {"2", "7", 2, 3, "2026-04-01"}, {"2", "-1", 2, 3, "2026-04-01"}, {"365", "2", 365, 2, "2026-03-09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 days, kind %2").arg(c.everyDays, c.period).toStdString());
        // All four keys are written again on each pass, because the store keeps the values of the
        // pass before.
        Store("m_EveryDays", QString::fromLatin1(c.everyDays));
        Store("m_PeriodEvent", QString::fromLatin1(c.period));
        Store("m_NextEventDate", QStringLiteral("2026-03-01"));
        Store("m_NextEventTime", QStringLiteral("1899-12-30 06:00:00"));
        CEventSetup schedule;
        schedule.LoadData(QString());
        EXPECT_EQ(schedule.EveryDays(), c.loadedDays);
        EXPECT_EQ(schedule.PeriodEvent(), c.loadedPeriod);
        // Correcting the settings leaves the stored due date alone; only the step after it uses
        // the corrected values.
        EXPECT_EQ(schedule.NextEventDate(), D("2026-03-01"));
        // The due time moves on after a run, as the scheduler needs.
        schedule.SetNextEvent();
        // The step is taken from the stored date, not from the clock: with 1 day it gives 2 March,
        // although the clock stands at the 10th.
        EXPECT_EQ(schedule.NextEventDate(), D(c.next));
    }
    // Exactly one line for each corrected value: SetNextEvent after the load must not report it
    // again.
    EXPECT_TRUE(trace.lines().filter(QStringLiteral("stored m_EveryDays 0 taken as 1 days")).size() == 1);
    EXPECT_TRUE(trace.lines().filter(QStringLiteral("stored m_PeriodEvent 7 taken as monthly")).size() == 1);
}

TEST(CEventSetup, CopiesGiveTheFirstDueTimeOfTheCopiedSettings) {
    FixedClock clock(QDateTime(D("2026-03-10"), QTime(12, 0, 0)));
    CEventSetup source;
    source.setPeriodEvent(0);
    source.setEveryDays(3);
    source.setAtHour(QTime(4, 5, 6));
    source.setRequestConfirm(true);
    source.SetNextEvent();
    // 10 March plus 3 days is the 13th, and one step more the 16th. A copy of the due date itself
    // would show the 16th below.
    EXPECT_EQ(source.NextEventDate(), D("2026-03-16"));

    CEventSetup target;
    // GetData writes into its argument, while SetData further down reads from it. Both directions
    // must end on the 13th.
    source.GetData(target);
    EXPECT_EQ(target.PeriodEvent(), 0);
    EXPECT_EQ(target.EveryDays(), 3);
    EXPECT_EQ(target.AtHour(), QTime(4, 5, 6));
    EXPECT_TRUE(target.RequestConfirm());
    EXPECT_TRUE(target.StartAutomaticControl());
    EXPECT_EQ(target.NextEventDate(), D("2026-03-13"));
    EXPECT_EQ(target.NextEventTime(), QTime(4, 5, 6));

    CEventSetup back;
    back.SetData(source);
    EXPECT_EQ(back.NextEventDate(), D("2026-03-13"));
}

TEST(CEventSetup, NextEventTextInTheUsersFormats) {
    FixedClock clock(QDateTime(D("2026-02-20"), QTime(9, 0, 0)));
    CEventSetup schedule;
    schedule.setPeriodEvent(1);
    // 20 February 2026 is a Friday, so the next Monday is the 23rd. ASSERT may leave the test here
    // because the default locale has not been changed yet.
    ASSERT_EQ(schedule.NextEventDate(), D("2026-02-23"));
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"en_US", "Next expiry date: Monday 2/23/2026 at hour 12:00:00 AM"},
        {"de_DE", "Next expiry date: Monday 23.02.2026 at hour 00:00:00"},
    };
    // Only the date and time formats follow the locale; the sentence and the weekday stay English.
    // Failures in the loop do not leave the test, so the locale is put back below.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(schedule.NextEventText().toStdString(), std::string(c.text));
    }
    // The default locale belongs to the whole process, and later tests would otherwise format in
    // German.
    QLocale::setDefault(QLocale(QString::fromLatin1(TestFolders::fixedLocaleName())));
}
