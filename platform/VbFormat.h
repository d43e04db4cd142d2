#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>
#include <concepts>
#include <type_traits>

// The number and date/time patterns of the program, in the user's regional
// form (QLocale) but with the classic pattern letters the windows and the
// trace log were written with.
class VbFormat {
public:
    // Patterns of '0', '#' and one '.', e.g. "###0", "##0.0", "0.000":
    // - the integer part shows at least as many digits as there are '0' before
    //   the point, and never fewer than one;
    // - after the point, each '0' is a digit always shown, each '#' one shown
    //   only when a non-zero digit remains (no separator when none remains);
    // - half rounds away from zero, on the shortest decimal text of the value
    //   (1.005 with "0.00" is "1.01", as the user reads the number);
    // - the locale's decimal separator, no group separators, a leading '-',
    //   and no "-0": a value that rounds to zero has no sign.
    // Text before the first and after the last placeholder is copied as it
    // stands. A pattern without placeholders gives every significant digit.
    static QString number(double value, QStringView pattern, const QLocale& locale = QLocale());
    static QString number(qint64 value, QStringView pattern, const QLocale& locale = QLocale());
    // Any other integer type, so that number(5, ...) is not ambiguous.
    template <std::integral T>
    static QString number(T value, QStringView pattern, const QLocale& locale = QLocale()) {
        static_assert(sizeof(T) < sizeof(qint64) || std::is_signed_v<T>, "the value must fit a qint64");
        return number(static_cast<qint64>(value), pattern, locale);
    }

    // Tokens (letters in either case): d dd (day), m mm (month, or minute when
    // directly after an h/hh token), yy yyyy (year), h hh (hour, 0-23),
    // n nn (minute), s ss (second); also ddd dddd (day name), mmm mmmm (month
    // name), y (day of the year). ':' is the locale's time separator, '/' its
    // date separator; every other character is copied as it stands.
    // An invalid value gives an empty text.
    static QString dateTime(const QDateTime& value, QStringView pattern, const QLocale& locale = QLocale());
    // A date alone has the time 00:00:00.
    static QString dateTime(QDate value, QStringView pattern, const QLocale& locale = QLocale());
    // A time alone has the date 30 Dec 1899, day zero of the classic date type.
    static QString dateTime(QTime value, QStringView pattern, const QLocale& locale = QLocale());

    // The separators of the locale's short formats: the first character that
    // stands between two fields and is not a letter, a blank or quoted text.
    // Fall-backs ':' and '/'.
    static QString timeSeparator(const QLocale& locale);
    static QString dateSeparator(const QLocale& locale);

private:
    static QString format(QDate date, QTime time, QStringView pattern, const QLocale& locale);
};
