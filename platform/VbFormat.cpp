/*
 * Turns numbers, dates and times into text from a pattern and a locale. Numbers become a string of
 * decimal digits with a point position, and rounding, zero filling and trimming then work on those
 * digits, with no further floating-point arithmetic. A number goes through fromDouble or
 * fromInteger, then render, which parses the pattern, rounds, and builds the integer and fraction
 * parts. Dates and times meet in one token loop, where a missing half is filled in first; its
 * separators are read from the locale's own short formats.
 */
#include "platform/VbFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// A non-negative decimal number: digits x 10^(pointPos - digits.size()),
// i.e. pointPos digits stand before the decimal point.
struct Decimal {
    bool negative = false;
    // May hold fewer digits than the number has places: 1200 from a double is "12" with pointPos
    // 4. Empty means zero.
    std::string digits;
    // Negative for small values: 0.05 is "5" with pointPos -1.
    int pointPos = 0;
};

Decimal fromDouble(double value) {
    // The shortest text that reads back as the same double: this is the
    // number the user typed or sees, so rounding works on it and not on the
    // binary value (1.005 is 1.00499999... in binary).
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::abs(value), std::chars_format::scientific);
    const std::string_view text(buf, res.ptr - buf);
    const auto e = text.find('e');
    Decimal d;
    d.negative = std::signbit(value);
    for (const char c : text.substr(0, e))
        if (c != '.')
            d.digits += c;
    // Scientific text has one digit before its point, hence the + 1: 1234.5 reads "1.2345e+03" and
    // gives digits "12345" with pointPos 4.
    d.pointPos = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    return d;
}

Decimal fromInteger(qint64 value) {
    Decimal d;
    d.negative = value < 0;
    // Through unsigned, so that the smallest qint64 keeps its magnitude.
    quint64 magnitude = d.negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    d.digits = std::to_string(magnitude);
    d.pointPos = static_cast<int>(d.digits.size());
    return d;
}

// Rounds half away from zero to `decimals` places.
void roundTo(Decimal& d, int decimals) {
    // Count of leading digits that survive. For 1.005 and two places it is 1 + 2 = 3, so the digit
    // at index 3, the '5', decides and "100" becomes "101".
    const long long keep = static_cast<long long>(d.pointPos) + decimals;
    if (keep >= static_cast<long long>(d.digits.size()))
        return;
    if (keep < 0) {
        // Every digit lies below half a unit of the last place kept.
        d.digits.clear();
        return;
    }
    // keep may be 0 here: 0.5 to no places drops its one digit, and the carry below then makes it
    // 1.
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (!up)
        return;
    auto i = static_cast<long long>(keep) - 1;
    while (i >= 0 && d.digits[i] == '9')
        d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        // The carry ran past the first digit, so the number gains a place: 9.99 to one place goes
        // "99", "00", "100", and pointPos moves from 1 to 2.
        d.digits.insert(d.digits.begin(), '1');
        ++d.pointPos;
    }
}

// Places outside the stored digits read as zero, which lets render ask for a position without a
// bounds check, negative ones included.
char digitAt(const Decimal& d, long long index) {
    return (index >= 0 && index < static_cast<long long>(d.digits.size())) ? d.digits[index] : '0';
}

struct NumberPattern {
    // Both views point into the caller's pattern text, so they must not outlive it.
    QStringView prefix;
    QStringView suffix;
    bool hasPlaceholders = false;
    int minIntegerDigits = 1;
    QString decimals; // one '0' or '#' per decimal place
};

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#' || c == u'.';
}

NumberPattern parsePattern(QStringView pattern) {
    NumberPattern p;
    qsizetype first = 0;
    while (first < pattern.size() && !isPlaceholder(pattern[first]))
        ++first;
    if (first == pattern.size())
        return p;
    qsizetype last = pattern.size() - 1;
    while (!isPlaceholder(pattern[last]))
        --last;
    p.hasPlaceholders = true;
    p.prefix = pattern.first(first);
    p.suffix = pattern.sliced(last + 1);
    int zeros = 0;
    bool afterPoint = false;
    // Other characters between the first and last placeholder are passed over and not printed, so
    // "#,##0" gives the same text as "###0".
    for (const QChar c : pattern.sliced(first, last - first + 1)) {
        if (c == u'.')
            afterPoint = true;
        else if (afterPoint && (c == u'0' || c == u'#'))
            p.decimals += c;
        else if (c == u'0')
            ++zeros;
    }
    p.minIntegerDigits = std::max(1, zeros);
    return p;
}

QString render(Decimal d, QStringView patternText, const QLocale& locale) {
    NumberPattern pattern = parsePattern(patternText);
    if (!pattern.hasPlaceholders) {
        // General form: every significant digit, no exponent.
        const int shown = std::max(0, static_cast<int>(d.digits.size()) - d.pointPos);
        // 12.5 has 3 digits and pointPos 2, so one place is shown; prefix and suffix are empty, so
        // the pattern's own text is not printed.
        pattern.decimals = QString(shown, u'#');
    }
    // Must come before the digits are read, since a carry can lengthen the integer part.
    roundTo(d, static_cast<int>(pattern.decimals.size()));

    QString integer;
    for (long long i = 0; i < d.pointPos; ++i) {
        const char c = digitAt(d, i);
        if (!integer.isEmpty() || c != '0')
            integer += QLatin1Char(c);
    }
    // Zero and values below one reach this with no integer digits and get their leading "0" here.
    if (integer.size() < pattern.minIntegerDigits)
        integer.prepend(QString(pattern.minIntegerDigits - integer.size(), u'0'));

    QString fraction;
    for (qsizetype j = 0; j < pattern.decimals.size(); ++j)
        fraction += QLatin1Char(digitAt(d, static_cast<long long>(d.pointPos) + j));
    // Optional places drop their zeros from the right, up to the first '0' place.
    qsizetype kept = fraction.size();
    // With "0.0##", 1.5 starts as "500" and ends as "5", while 2 starts as "000" and keeps one
    // zero.
    while (kept > 0 && pattern.decimals[kept - 1] == u'#' && fraction[kept - 1] == u'0')
        --kept;
    fraction.truncate(kept);

    // Tested after rounding, so -0.001 with "0.00" loses its sign.
    const bool isZero = d.digits.find_first_not_of('0') == std::string::npos;
    QString out;
    out += pattern.prefix;
    if (d.negative && !isZero)
        out += u'-';
    out += integer;
    if (!fraction.isEmpty()) {
        out += locale.decimalPoint();
        out += fraction;
    }
    out += pattern.suffix;
    return out;
}

// Pads to at least `width` digits.
QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The first separator between two fields of a QLocale format: quoted text and
// blanks are skipped, and a character after the last field does not count.
QString separatorOf(const QString& format, QStringView fallBack) {
    bool seenField = false;
    bool quoted = false;
    QChar pending;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        } else if (quoted || c.isSpace()) {
            continue;
        } else if (c.isLetter()) {
            // A mark is returned once a later field proves that it separates: in "d. M. yyyy" the
            // '.' waits, the blank is skipped, and 'M' confirms it.
            if (!pending.isNull())
                return QString(pending);
            seenField = true;
        } else if (seenField && pending.isNull()) {
            pending = c;
        }
    }
    return fallBack.toString();
}

} // namespace

QString VbFormat::number(double value, QStringView pattern, const QLocale& locale) {
    // to_chars writes infinity and NaN without an exponent, which fromDouble could not split.
    if (!std::isfinite(value))
        return locale.toString(value);
    return render(fromDouble(value), pattern, locale);
}

QString VbFormat::number(qint64 value, QStringView pattern, const QLocale& locale) {
    return render(fromInteger(value), pattern, locale);
}

QString VbFormat::dateTime(const QDateTime& value, QStringView pattern, const QLocale& locale) {
    if (!value.isValid())
        return {};
    return format(value.date(), value.time(), pattern, locale);
}

QString VbFormat::dateTime(QDate value, QStringView pattern, const QLocale& locale) {
    if (!value.isValid())
        return {};
    return format(value, QTime(0, 0), pattern, locale);
}

QString VbFormat::dateTime(QTime value, QStringView pattern, const QLocale& locale) {
    if (!value.isValid())
        return {};
    return format(QDate(1899, 12, 30), value, pattern, locale);
}

QString VbFormat::timeSeparator(const QLocale& locale) {
    return separatorOf(locale.timeFormat(QLocale::ShortFormat), u":");
}

QString VbFormat::dateSeparator(const QLocale& locale) {
    return separatorOf(locale.dateFormat(QLocale::ShortFormat), u"/");
}

QString VbFormat::format(QDate date, QTime time, QStringView pattern, const QLocale& locale) {
    QString out;
    // m/mm means minutes right after an hour token, whatever literals lie between.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const char16_t letter = c.toLower().unicode();
        qsizetype run = 1;
        if (letter == u'd' || letter == u'm' || letter == u'y' || letter == u'h' || letter == u'n' ||
            letter == u's') {
            while (i + run < pattern.size() && pattern[i + run].toLower() == c.toLower())
                ++run;
        }
        i += run;
        const int width = run >= 2 ? 2 : 1;
        switch (letter) {
        case u'd':
            if (run >= 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (run == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += padded(date.day(), width);
            break;
        case u'm':
            // Three or more letters name the month even after an hour.
            if (afterHour && run <= 2)
                out += padded(time.minute(), width);
            else if (run >= 4)
                out += locale.monthName(date.month(), QLocale::LongFormat);
            else if (run == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += padded(date.month(), width);
            break;
        case u'y':
            if (run == 1)
                out += QString::number(date.dayOfYear());
            else if (run == 2)
                out += padded(((date.year() % 100) + 100) % 100, 2);
            else
                out += padded(date.year(), 4);
            break;
        case u'h':
            out += padded(time.hour(), width);
            break;
        case u'n':
            out += padded(time.minute(), width);
            break;
        case u's':
            out += padded(time.second(), width);
            break;
        case u':':
            out += timeSeparator(locale);
            break;
        case u'/':
            out += dateSeparator(locale);
            break;
        default:
            out += c;
            continue; // a literal leaves the hour context as it is
        }
        // Any other token ends the hour context: in "hh:mm dd/mm" the first mm is minutes, and dd
        // makes the second the month.
        if (letter != u':' && letter != u'/')
            afterHour = letter == u'h';
    }
    return out;
}
