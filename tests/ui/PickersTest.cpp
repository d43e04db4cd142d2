/*
 * Drives the time and date pickers through three combo boxes and reads the outcome back from the
 * boxes and from the picker's own value. Each test sets the default locale before it calls Create,
 * because the order and the texts of the lists follow that locale; the setting is process-wide and
 * stays behind for the next test. A setCurrentIndex on a box plays the user's pick, and a spy on
 * Change counts reports where reporting matters.
 */
#include "ui/CInputDate.h"
#include "ui/CInputTime.h"

#include <QComboBox>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QStringList Texts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

struct ThreeLists {
    // The window comes first because members are built in the order of declaration and the boxes
    // take it as their parent, which also deletes them. Tests declare the lists before the picker,
    // so the picker goes first.
    QWidget window;
    QComboBox* first = new QComboBox(&window);
    QComboBox* second = new QComboBox(&window);
    QComboBox* third = new QComboBox(&window);
};

TEST(PickersTest, HourTextsFollowTheClockOfTheLocale) {
    struct Case {
        const char* locale;
        const char* first;
        const char* noon;
        const char* afterNoon;
        const char* last;
    };
    const Case cases[] = {
        {"de_DE", "00", "12", "13", "23"},
        {"en_US", "AM 00", "AM 12", "PM 01", "PM 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        ThreeLists lists;
        CInputTime picker;
        // The spy is attached before Create, or a signal raised while the lists are filled would
        // go unseen.
        QSignalSpy change(&picker, &CInputTime::Change);
        picker.Create(lists.first, lists.second, lists.third, true, true, true);
        EXPECT_EQ(change.count(), 0) << "Create raises nothing";
        const QStringList hours = Texts(lists.first);
        ASSERT_EQ(hours.size(), 24);
        EXPECT_EQ(hours[0], c.first);
        EXPECT_EQ(hours[12], c.noon);
        EXPECT_EQ(hours[13], c.afterNoon);
        EXPECT_EQ(hours[23], c.last);
        // The item data holds the hour from 0 to 23 whatever the text says: in en_US row 13 reads
        // "PM 01" and still carries 13.
        EXPECT_EQ(lists.first->itemData(13).toInt(), 13);
        EXPECT_EQ(lists.second->count(), 60);
        EXPECT_EQ(lists.third->count(), 60);

        EXPECT_TRUE(picker.SetTime(13, 5, 59));
        // One call can move three lists, so the number of reports is left open and just their
        // presence is checked.
        EXPECT_GE(change.count(), 1);
        EXPECT_EQ(lists.first->currentIndex(), 13);
        EXPECT_EQ(lists.second->currentText(), "05");
        EXPECT_EQ(lists.third->currentText(), "59");
        EXPECT_EQ(picker.LongTime(), QTime(13, 5, 59));

        // A refused time keeps the lists and still reports.
        change.clear();
        // Hour 24 is one past the last valid hour.
        EXPECT_FALSE(picker.SetTime(24, 0, 0));
        EXPECT_EQ(picker.LongTime(), QTime(13, 5, 59));
        EXPECT_EQ(lists.first->currentIndex(), 13);
        EXPECT_GE(change.count(), 1);

        // The user's pick is stored.
        lists.second->setCurrentIndex(30);
        // The pick replaces the minutes alone; hour 13 and second 59 stay from SetTime.
        EXPECT_EQ(picker.LongTime(), QTime(13, 30, 59));
    }
}

TEST(PickersTest, DayAndMonthListsFollowTheShortDateOrder) {
    struct Case {
        const char* locale;
        int monthsIn; // 1 or 2: which combo box holds the months
    };
    for (const Case c : {Case{"de_DE", 2}, Case{"en_US", 1}}) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        ThreeLists lists;
        CInputDate picker;
        picker.Create(lists.first, lists.second, lists.third, true, true, true);
        // German dates put the day first, so the months are in the second box; US dates put the
        // month first. The years are third in both.
        QComboBox* months = c.monthsIn == 1 ? lists.first : lists.second;
        QComboBox* days = c.monthsIn == 1 ? lists.second : lists.first;
        EXPECT_EQ(months->count(), 12);
        EXPECT_EQ(lists.third->itemText(0), "2005");
        EXPECT_EQ(lists.third->itemText(lists.third->count() - 1), "2050");

        ASSERT_TRUE(picker.SetDate(31, 1, 2008));
        EXPECT_EQ(days->count(), 31);
        // February of a leap year, and of another year.
        months->setCurrentIndex(1);
        // Rows count from 0, so row 1 is February, and 2008 is a leap year.
        EXPECT_EQ(days->count(), 29);
        EXPECT_EQ(days->currentText(), "01") << "day 31 is not in February";
        EXPECT_EQ(picker.ShortDate(), QDate(2008, 2, 1));
        // Row 0 is 2005, so February shrinks from 29 to 28 days while day 1 still fits and stays.
        lists.third->setCurrentIndex(0);
        EXPECT_EQ(days->count(), 28);
        EXPECT_EQ(picker.ShortDate(), QDate(2005, 2, 1));

        // Day 31 in January, then April: day 1 of April.
        ASSERT_TRUE(picker.SetDate(31, 1, 2010));
        months->setCurrentIndex(3);
        EXPECT_EQ(days->count(), 30);
        EXPECT_EQ(days->currentText(), "01");
        EXPECT_EQ(picker.ShortDate(), QDate(2010, 4, 1));
    }
}

TEST(PickersTest, EnablesAndTheEventSwitch) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    ThreeLists lists;
    CInputTime time;
    time.Create(lists.first, lists.second, lists.third, true, false, true);
    EXPECT_FALSE(lists.second->isEnabled());
    time.setEnabled(false);
    EXPECT_FALSE(lists.first->isEnabled());
    EXPECT_FALSE(lists.third->isEnabled());
    time.setEnabled(true);
    EXPECT_TRUE(lists.first->isEnabled());
    EXPECT_FALSE(lists.second->isEnabled()) << "only the lists whose own enable is on";

    QSignalSpy change(&time, &CInputTime::Change);
    // The switch silences the signal, not the storing: 1:02:03 is kept, and row 5 of the hours
    // then makes it 5:02:03.
    time.setEnableEvent(false);
    time.SetTime(1, 2, 3);
    lists.first->setCurrentIndex(5);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(time.LongTime(), QTime(5, 2, 3));

    // The date picker keeps its per-list enables too.
    ThreeLists dateLists;
    CInputDate date;
    date.Create(dateLists.first, dateLists.second, dateLists.third, true, true, false);
    date.setEnabled(false);
    date.setEnabled(true);
    EXPECT_FALSE(dateLists.third->isEnabled());
    EXPECT_TRUE(dateLists.first->isEnabled());
}

TEST(PickersTest, ADateOutsideTheOfferedYearsShowsNoYearAndIsKept) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    ThreeLists lists;
    CInputDate picker;
    picker.Create(lists.first, lists.second, lists.third, true, true, true);
    EXPECT_TRUE(picker.SetDate(15, 6, 2060));
    // The list ends at 2050, so no row matches 2060 and the box has no selection.
    EXPECT_EQ(lists.third->currentIndex(), -1);
    EXPECT_EQ(lists.first->currentText(), "15");
    EXPECT_EQ(lists.second->currentText(), "06");
    EXPECT_EQ(picker.ShortDate(), QDate(2060, 6, 15));
    // A year picked from the list replaces the kept 2060; day and month stay.
    lists.third->setCurrentIndex(lists.third->findText("2020"));
    EXPECT_EQ(picker.ShortDate(), QDate(2020, 6, 15));
}

} // namespace
