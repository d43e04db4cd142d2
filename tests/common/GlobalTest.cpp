/*
 * Tests string table lookup, the filling of numbered placeholders, the table parser and list items
 * that carry a number behind their text. FormatResString joins the first two: it fetches a text by
 * id and fills it, while the placeholder tests cover the filling alone. The form of numbers and
 * dates depends on Qt's default locale, which is process-wide, so tests set it just before the
 * calls that need it.
 */
#include "common/Global.h"
#include "common/ResourceListItem.h"
#include "platform/ProgramError.h"
#include "platform/StringTable.h"

#include <QLocale>
#include <ctime>
#include <gtest/gtest.h>

TEST(Global, FormatResStringFillsTheTableText) {
    EXPECT_EQ(FormatResString(201, QString("Inverter room"), 5), "Group Inverter room with bus address 5.");
    EXPECT_EQ(FormatResString(201, "", 5), "Group  with bus address 5.");
}

TEST(Global, LoadResStringOfMissingIdRaises) {
    // Shows that the table is loaded, so the error below comes from the missing id.
    EXPECT_EQ(LoadResString(301), "Ixa-LumenDesk");
    try {
        LoadResString(31999);
        FAIL() << "no error raised";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), 326);
        EXPECT_TRUE(e.description().contains("31999"));
    }
}

TEST(Global, FormatStringPlaceholders) {
    struct Case {
        QString text;
        QStringList args;
        QString expected;
    };
    // The digits after the bar are read as one number: "|1|10" with ten arguments gives "a" and
    // "ten". A placeholder without an argument stays as it is, and so do |0 and a bar without
    // digits.
    const Case cases[] = {
        {"|1 and |2", {"a", "b"}, "a and b"},
        {"|2 before |1, |1 again", {"a", "b"}, "b before a, a again"},
        // An argument is never scanned again for placeholders.
        {"|1 and |2", {"x|2", "b"}, "x|2 and b"},
        // "|1" does not match inside "|10".
        {"|1 |10", {"one"}, "one |10"},
        {"|1|10", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "ten"}, "aten"},
        {"no argument for |3", {"a"}, "no argument for |3"},
        {"dropped", {"unused"}, "dropped"},
        {"|0 | |x", {"a"}, "|0 | |x"},
        {"trailing |", {}, "trailing |"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatStringList(c.text, c.args), c.expected) << c.text.toStdString();
}

TEST(Global, ArgumentsInRegionalForm) {
    EXPECT_EQ(FormatString("|1 |2 |3", 12345678, -7, 2.5), "12345678 -7 2.5");
    QLocale::setDefault(QLocale("it_IT"));
    EXPECT_EQ(FormatString("|1", 1234.5), "1234,5");
    EXPECT_EQ(FormatString("|1", QDate(2011, 8, 5)), "05/08/2011");
}

TEST(Global, DatesAndTimesInTheShortFormWithAFullYearAndNoTimeZone) {
    // A zone with a name of its own, so that a zone in the text would show.
    const QByteArray zoneBefore = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    // Makes the C library read the changed TZ.
    tzset();
    const QDate date(2027, 3, 1);
    const QTime midnight(0, 0, 0);
    const struct {
        const char* locale;
        const char* date;
        const char* time;
    } cases[] = {
        {"en_US", "3/1/2027", "12:00:00 AM"},
        {"it_IT", "01/03/2027", "00:00:00"},
        {"de_DE", "01.03.2027", "00:00:00"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(c.locale));
        EXPECT_EQ(FormatString("|1", date), c.date) << c.locale;
        EXPECT_EQ(FormatString("|1", midnight), c.time) << c.locale;
        EXPECT_EQ(FormatString("|1", QDateTime(date, midnight)), QString(c.date) + ' ' + c.time) << c.locale;
    }
    // Null means TZ was not set at all, which is restored by removing it, not by setting it to an
    // empty text.
    if (zoneBefore.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zoneBefore);
    tzset();
}

TEST(StringTable, ParsesEscapesAndSkipsBadLines) {
    int bad = -1;
    const auto table = StringTable::parse("# comment\r\n"
                                          "10\tline\\nbreak\\r and \\\\ slash\r\n"
                                          "\n"
                                          "11\t#SB#Bold|1\n"
                                          "x\tnot an id\n"
                                          "12 no tab\n"
                                          "13\t\n",
                                          &bad);
    // Two bad lines are counted, the id that is no number and the missing tab. The comment and the
    // empty line do not count, and 13 with nothing after its tab is a valid entry.
    EXPECT_EQ(bad, 2);
    EXPECT_EQ(table.value(10), "line\nbreak\r and \\ slash");
    EXPECT_EQ(table.value(11), "#SB#Bold|1");
    ASSERT_TRUE(table.contains(13));
    EXPECT_EQ(table.value(13), "");
    EXPECT_EQ(table.size(), 3);
}

TEST(ResourceListItem, SplitsTextAndCode) {
    EXPECT_EQ(ResourceListItem::Text("9600 baud#&h00000000"), "9600 baud");
    EXPECT_EQ(ResourceListItem::Code("9600 baud#&h00000000"), 0);
    EXPECT_EQ(ResourceListItem::Code("December#&h0000000C"), 12);
    // The eight hex digits are read as a signed 32-bit value, so FFFFFFFF is -1 and 80000000 the
    // lowest qint32. Make writes -1 back in the same form.
    EXPECT_EQ(ResourceListItem::Code("No code#&hFFFFFFFF"), -1);
    EXPECT_EQ(ResourceListItem::Code("High#&h80000000"), static_cast<qint32>(0x80000000u));
    EXPECT_EQ(ResourceListItem::Text("short"), "");
    EXPECT_EQ(ResourceListItem::Make("PX-110", 2), "PX-110#&h00000002");
    EXPECT_EQ(ResourceListItem::Make("Last", -1), "Last#&hFFFFFFFF");
}
