/*
 * Pins down how VbFormat turns numbers, dates and times into text from a pattern and a locale. The
 * larger tests are tables: a loop formats each row and compares the result with text written out
 * by hand. The same pattern is tried under several locales, since decimal signs, day names and
 * separators change with the locale while the digits do not. One test passes no locale and sets
 * the application default first.
 */
#include "platform/VbFormat.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

// Language and country are both fixed, so the expected text does not depend on the machine's
// settings.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kItalian(QLocale::Italian, QLocale::Italy);

struct NumberCase {
    double value;
    const char16_t* pattern;
    const char16_t* english;
    const char16_t* italian;
};

// Seventeen significant digits identify a double exactly, so a failed row shows the stored value:
// 1.005 prints as 1.0049999999999999.
std::string describe(double value, const char16_t* pattern) {
    return QStringLiteral("%1 with \"%2\"").arg(value, 0, 'g', 17).arg(QStringView(pattern)).toStdString();
}

} // namespace

// A 0 in the pattern forces a digit and a # allows one: 1.204 under 0.## rounds to 1.20, then
// drops the last zero and gives 1.2, while 1.0 loses its decimal sign as well. The minus sign is
// decided after rounding, so -0.4 under #0 gives 0.
TEST(VbFormatTest, FormatsRealNumbers) {
    const NumberCase cases[] = {
        // Each pattern of the program.
        {1234.4, u"###0", u"1234", u"1234"},
        {0.0, u"###0", u"0", u"0"},
        {12.34, u"##0.0", u"12.3", u"12,3"},
        {3.14159, u"#0.000", u"3.142", u"3,142"},
        {0.1, u"0.000", u"0.100", u"0,100"},
        {5.0, u"#0.00", u"5.00", u"5,00"},
        {7.6, u"#0", u"8", u"8"},
        {7.0, u"00", u"07", u"07"},
        {123.0, u"00", u"123", u"123"},
        // Halves round away from zero.
        {2.5, u"#0", u"3", u"3"},
        {-2.5, u"#0", u"-3", u"-3"},
        {0.5, u"###0", u"1", u"1"},
        {0.125, u"0.00", u"0.13", u"0,13"},
        {-0.125, u"0.00", u"-0.13", u"-0,13"},
        // Halves as typed, not as stored in binary (1.00499..., 2.67499...).
        {1.005, u"#0.00", u"1.01", u"1,01"},
        {-1.005, u"#0.00", u"-1.01", u"-1,01"},
        {2.675, u"#0.00", u"2.68", u"2,68"},
        {0.0005, u"0.000", u"0.001", u"0,001"},
        {0.00049, u"0.000", u"0.000", u"0,000"},
        // A carry through every digit.
        {9.9996, u"0.000", u"10.000", u"10,000"},
        {99.95, u"##0.0", u"100.0", u"100,0"},
        // Negatives, and no "-0".
        {-1234.567, u"#0.00", u"-1234.57", u"-1234,57"},
        {-0.4, u"#0", u"0", u"0"},
        {-0.04, u"##0.0", u"0.0", u"0,0"},
        {-0.0, u"0.000", u"0.000", u"0,000"},
        {-0.00001, u"0.000", u"0.000", u"0,000"},
        // Large numbers: every digit, no group separator, no exponent.
        {123456789012.5, u"###0", u"123456789013", u"123456789013"},
        {-9876543.21, u"#0.0", u"-9876543.2", u"-9876543,2"},
        {1e21, u"#0", u"1000000000000000000000", u"1000000000000000000000"},
        // Optional decimals.
        {1.5, u"0.0#", u"1.5", u"1,5"},
        {1.25, u"0.0#", u"1.25", u"1,25"},
        {1.0, u"0.##", u"1", u"1"},
        {1.204, u"0.##", u"1.2", u"1,2"},
        // Text around the placeholders is kept; no placeholder: every significant digit.
        {21.55, u"0.0 V", u"21.6 V", u"21,6 V"},
        {0.1, u"", u"0.1", u"0,1"},
        {-1234.5678, u"", u"-1234.5678", u"-1234,5678"},
        {2e-7, u"", u"0.0000002", u"0,0000002"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(VbFormat::number(c.value, c.pattern, kEnglish), QStringView(c.english))
            << describe(c.value, c.pattern);
        EXPECT_EQ(VbFormat::number(c.value, c.pattern, kItalian), QStringView(c.italian))
            << describe(c.value, c.pattern);
    }
}

// Whole numbers must not pass through a double: the largest qint64, 9223372036854775807, would
// come out as 9223372036854775808. The smallest is a case of its own, because negating it
// overflows qint64.
TEST(VbFormatTest, FormatsIntegers) {
    struct Case {
        qint64 value;
        const char16_t* pattern;
        const char16_t* italian;
    };
    const Case cases[] = {
        {0, u"###0", u"0"},
        {-42, u"#0.00", u"-42,00"},
        {5, u"0.##", u"5"},
        {7, u"00", u"07"},
        {std::numeric_limits<qint64>::min(), u"#0", u"-9223372036854775808"},
        {std::numeric_limits<qint64>::max(), u"#0.0", u"9223372036854775807,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VbFormat::number(c.value, c.pattern, kItalian), QStringView(c.italian)) << c.value;
    // Smaller integer types take the exact integer path too.
    EXPECT_EQ(VbFormat::number(qint16(-32768), u"#0", kItalian), u"-32768");
    // Too large for a signed 32-bit int, where it would turn into -294967296.
    EXPECT_EQ(VbFormat::number(4000000000u, u"#0", kItalian), u"4000000000");
}

TEST(VbFormatTest, UsesTheDefaultLocale) {
    // Must come before the calls below, which name no locale and so depend on the default.
    QLocale::setDefault(kItalian);
    EXPECT_EQ(VbFormat::number(0.5, u"0.0"), u"0,5");
    EXPECT_EQ(VbFormat::dateTime(QDate(2008, 12, 15), u"ddd dd mmmm yyyy"), u"lun 15 dicembre 2008");
}

TEST(VbFormatTest, FormatsDatesAndTimes) {
    struct Case {
        const char16_t* pattern;
        const char16_t* english;
        const char16_t* italian;
    };
    // Minute 16 differs from month 12, so reading m as the wrong one of the two shows in the
    // result. The single-digit hour separates h from hh.
    const QDateTime when(QDate(2008, 12, 15), QTime(1, 16, 43));
    // In hh:mm:ss the mm follows the hour and gives 16; in hh dd mm the day stands between them,
    // so mm is the month, 12. A lone y is the day of the year: 335 days up to the end of November
    // in a leap year, plus 15, make 350. Letters that are no token, like the x and z of xyz, stay
    // as written.
    const Case cases[] = {
        {u"dd-mm-yy ", u"15-12-08 ", u"15-12-08 "},
        {u"hh:mm:ss", u"01:16:43", u"01:16:43"},
        {u"h:n:s", u"1:16:43", u"1:16:43"},
        {u"hh.nn", u"01.16", u"01.16"},
        {u"dd/mm/yyyy", u"15/12/2008", u"15/12/2008"},
        {u"DD-MM-YYYY HH:MM", u"15-12-2008 01:16", u"15-12-2008 01:16"},
        // m is the month unless an hour token comes right before it.
        {u"mm/dd", u"12/15", u"12/15"},
        {u"hh dd mm", u"01 15 12", u"01 15 12"},
        {u"h' m", u"1' 16", u"1' 16"},
        {u"ddd d mmm", u"Mon 15 Dec", u"lun 15 dic"},
        {u"dddd, mmmm", u"Monday, December", u"lunedì, dicembre"},
        {u"y", u"350", u"350"},
        {u"at 0 xyz!", u"at 0 x350z!", u"at 0 x350z!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VbFormat::dateTime(when, c.pattern, kEnglish), QStringView(c.english))
            << QStringView(c.pattern).toString().toStdString();
        EXPECT_EQ(VbFormat::dateTime(when, c.pattern, kItalian), QStringView(c.italian))
            << QStringView(c.pattern).toString().toStdString();
    }
}

// With no am/pm marker in the pattern the hour stays 23. The single-digit day, month, minute and
// second show that short tokens do not pad and doubled ones do.
TEST(VbFormatTest, FormatsShortFieldsAndTheTwentyFourHourClock) {
    const QDateTime evening(QDate(2009, 3, 5), QTime(23, 5, 9));
    EXPECT_EQ(VbFormat::dateTime(evening, u"d/m/yy h:n:s", kEnglish), u"5/3/09 23:5:9");
    EXPECT_EQ(VbFormat::dateTime(evening, u"dd/mm/yyyy hh:nn:ss", kEnglish), u"05/03/2009 23:05:09");
    EXPECT_EQ(VbFormat::dateTime(QDateTime(QDate(5, 1, 2), QTime(0, 0)), u"yy yyyy", kEnglish), u"05 0005");
}

// A missing half is filled in: a date alone counts as midnight, and a time alone falls on 30
// December 1899, day zero of Visual Basic dates. Null values give empty text instead.
TEST(VbFormatTest, DateOrTimeAloneAndInvalidValues) {
    EXPECT_EQ(VbFormat::dateTime(QDate(2008, 12, 15), u"dd-mm-yy hh:nn:ss", kEnglish), u"15-12-08 00:00:00");
    EXPECT_EQ(VbFormat::dateTime(QTime(1, 16, 43), u"dd-mm-yyyy hh:nn", kEnglish), u"30-12-1899 01:16");
    EXPECT_EQ(VbFormat::dateTime(QDateTime(), u"dd", kEnglish), QString());
    EXPECT_EQ(VbFormat::dateTime(QDate(), u"dd", kEnglish), QString());
    EXPECT_EQ(VbFormat::dateTime(QTime(), u"hh", kEnglish), QString());
}

TEST(VbFormatTest, SeparatorsComeFromTheLocale) {
    struct Case {
        const char* locale;
        const char16_t* time;
        const char16_t* date;
    };
    const Case cases[] = {
        {"en_US", u":", u"/"}, {"it_IT", u":", u"/"}, {"de_DE", u":", u"."}, {"fi_FI", u".", u"."},
        {"nl_NL", u":", u"-"}, {"ko_KR", u":", u"."}, // "AP h:mm", "yy. M. d.": blanks are skipped
        {"fr_CA", u":", u"-"},                        // "HH 'h' mm": only quoted text between the fields
    };
    const QDateTime when(QDate(2008, 12, 15), QTime(1, 16, 43));
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(VbFormat::timeSeparator(locale), QStringView(c.time)) << c.locale;
        EXPECT_EQ(VbFormat::dateSeparator(locale), QStringView(c.date)) << c.locale;
        // The slash and colon of the pattern stand for the locale's separators, so dd/mm hh:nn
        // gives 15.12 01:16 for de_DE and 15.12 01.16 for fi_FI.
        const QString expected = QStringLiteral("15") + QString::fromUtf16(c.date) + QStringLiteral("12 01") +
                                 QString::fromUtf16(c.time) + QStringLiteral("16");
        EXPECT_EQ(VbFormat::dateTime(when, u"dd/mm hh:nn", locale), expected) << c.locale;
    }
}
