/*
 * Keeps a date and a time of day and turns them into regional or file-name texts. Values given by
 * a caller pass through SetDate and SetTime, which store nothing unless the range tests pass; the
 * property setters and DateAdd end there too. The two format functions adapt the locale's own
 * patterns through rewriteRuns, and DateMode and TimeMode find the field order and the AM/PM mark
 * by formatting a sample with those patterns.
 */
#include "common/CDateTimeManager.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QDateTime>
#include <cmath>

namespace {

// Applies `change` to each run of one unquoted pattern letter of `format`
// and copies quoted text as it stands.
template <typename Change> QString rewriteRuns(const QString& format, Change change) {
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'') {
            // A quote without a partner takes the rest of the format with it, and a doubled quote
            // is copied as a pair.
            const auto close = format.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? format.size() : close + 1;
            out += format.mid(i, end - i);
            i = end;
            continue;
        }
        qsizetype end = i + 1;
        if (c.isLetter()) {
            while (end < format.size() && format[end] == c)
                ++end;
            out += change(c, end - i);
        } else {
            out += c;
        }
        i = end;
    }
    return out;
}

qint64 floorDiv(qint64 a, qint64 b) {
    // Division in C++ cuts toward zero, so -20 / 86400 gives 0; the correction makes it -1, the
    // day before.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

constexpr qint64 kSecondsPerDay = 86400;

} // namespace

void CDateTimeManager::SetCurrentDate() {
    m_Date = QDate::currentDate();
}

void CDateTimeManager::SetCurrentTime() {
    const QTime now = QTime::currentTime();
    m_Time = QTime(now.hour(), now.minute(), now.second());
}

bool CDateTimeManager::SetDate(qint16 dd, qint16 mm, qint16 yy) {
    if (yy < 1901 || yy > 2099 || mm < 1 || mm > 12 || dd < 1 || dd > 31)
        return false;
    if ((mm == 4 || mm == 6 || mm == 9 || mm == 11) && dd > 30)
        return false;
    // Every fourth year is a leap year throughout 1901..2099.
    if (mm == 2 && dd > (yy % 4 == 0 ? 29 : 28))
        return false;
    m_Date = QDate(yy, mm, dd);
    return true;
}

bool CDateTimeManager::SetTime(qint16 hh, qint16 mm, qint16 ss) {
    if (hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59)
        return false;
    m_Time = QTime(hh, mm, ss);
    return true;
}

void CDateTimeManager::setShortDate(const QDate& value) {
    // The year is checked before it is narrowed to 16 bits.
    if (value.isValid() && value.year() >= 1901 && value.year() <= 2099)
        SetDate(static_cast<qint16>(value.day()), static_cast<qint16>(value.month()),
                static_cast<qint16>(value.year()));
}

QString CDateTimeManager::ShortDateText() const {
    return QLocale().toString(m_Date, ShortDateFormat());
}

void CDateTimeManager::setLongTime(const QTime& value) {
    if (value.isValid())
        SetTime(static_cast<qint16>(value.hour()), static_cast<qint16>(value.minute()),
                static_cast<qint16>(value.second()));
}

QString CDateTimeManager::LongTimeText() const {
    return QLocale().toString(m_Time, LongTimeFormat());
}

qint32 CDateTimeManager::DateMode() const {
    // The sample's day, month and year share no two-digit text, so each position is clear:
    // 10/22/2005 gives month 1 and day 4, hence 1; 22/10/2005 gives month 4 and day 1, hence 0.
    const QString text = QLocale().toString(QDate(2005, 10, 22), ShortDateFormat());
    // Positions counted from 1, 0 when absent.
    const qsizetype month = text.indexOf(QLatin1String("10")) + 1;
    const qsizetype day = text.indexOf(QLatin1String("22")) + 1;
    return day >= month ? 1 : 0;
}

qint32 CDateTimeManager::TimeMode() const {
    // An afternoon hour brings out the designator; upper case lets "pm" match as well.
    const QString text = QLocale().toString(QTime(17, 22, 20), LongTimeFormat()).toUpper();
    return text.contains(QLatin1String("PM")) || text.contains(QLatin1String("AM")) ? 1 : 0;
}

QString CDateTimeManager::ShortDateTextNoSeparatori() const {
    return m_Date.toString(QStringLiteral("yyyyMMdd"));
}

QString CDateTimeManager::LongTimeTextNoSeparatori() const {
    return m_Time.toString(QStringLiteral("HHmmss"));
}

void CDateTimeManager::DateAdd(const QString& interval, double number) {
    const QString unit = interval.toLower();
    int monthsPerUnit = 0;
    int daysPerUnit = 0;
    qint64 secondsPerUnit = 0;
    if (unit == u"yyyy")
        monthsPerUnit = 12;
    else if (unit == u"q")
        monthsPerUnit = 3;
    else if (unit == u"m")
        monthsPerUnit = 1;
    else if (unit == u"d" || unit == u"y" || unit == u"w")
        daysPerUnit = 1;
    else if (unit == u"ww")
        daysPerUnit = 7;
    else if (unit == u"h")
        secondsPerUnit = 3600;
    else if (unit == u"n")
        secondsPerUnit = 60;
    else if (unit == u"s")
        secondsPerUnit = 1;
    else
        throw ProgramError(
            ErrorNumber::InvalidArgument, QStringLiteral("CDateTimeManager"),
            QStringLiteral("Invalid procedure call or argument: unknown interval \"%1\"").arg(interval));

    // Past these counts every result lies outside the years SetDate accepts;
    // NaN fails the test too.
    if (!(std::abs(number) < 9e18))
        return;
    // Cuts toward zero: 1.9 adds 1 and -1.9 takes 1 away. The limit above keeps the value inside
    // 64 bits.
    const qint64 count = static_cast<qint64>(number);
    // Keeps count * 12 within an int for addMonths; even in days it spans over 2,700 years, more
    // than the valid range.
    constexpr qint64 kFarOut = 1'000'000;

    QDate date = m_Date;
    if (monthsPerUnit != 0) {
        if (std::abs(count) > kFarOut)
            return;
        // addMonths falls back to the last day of a shorter month: 31 January plus one month is 28
        // or 29 February.
        date = date.addMonths(static_cast<int>(count * monthsPerUnit));
    } else if (daysPerUnit != 0) {
        if (std::abs(count) > kFarOut)
            return;
        date = date.addDays(count * daysPerUnit);
    } else {
        // count = whole * day + rest, so that no product overflows.
        const qint64 whole = count / kSecondsPerDay;
        const qint64 rest = count % kSecondsPerDay;
        // The sum may be negative: at 00:00:10, -30 seconds gives -20, which becomes one day back
        // and 86380, or 23:59:40.
        const qint64 seconds = m_Time.msecsSinceStartOfDay() / 1000 + rest * secondsPerUnit;
        // A block of 86400 units lasts as many days as one unit has seconds: 86400 hours are 3600
        // days.
        const qint64 days = whole * secondsPerUnit + floorDiv(seconds, kSecondsPerDay);
        const qint64 timeOfDay = seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
        SetTime(static_cast<qint16>(timeOfDay / 3600), static_cast<qint16>(timeOfDay / 60 % 60),
                static_cast<qint16>(timeOfDay % 60));
        // A null date stands for a result out of reach; setShortDate ignores it and the stored
        // date stays.
        date = std::abs(days) > kFarOut ? QDate() : date.addDays(days);
    }
    setShortDate(date);
}

QString CDateTimeManager::ShortDateFormat(const QLocale& locale) {
    // dd/MM/yy becomes dd/MM/yyyy; a year already written yyyy stays.
    return rewriteRuns(locale.dateFormat(QLocale::ShortFormat), [](QChar c, qsizetype length) {
        return c == u'y' && length == 2 ? QStringLiteral("yyyy") : QString(length, c);
    });
}

QString CDateTimeManager::LongTimeFormat(const QLocale& locale) {
    // Quoted text never reaches the lambda, so a t inside a quoted word stays.
    QString format = rewriteRuns(locale.timeFormat(QLocale::LongFormat), [](QChar c, qsizetype length) {
        return c == u't' ? QString() : QString(length, c);
    });
    // What held the zone name alone ("(t)") goes with it.
    format.remove(QLatin1String("()"));
    // Takes off the blank left behind: "HH:mm:ss t" ends as "HH:mm:ss".
    return format.simplified();
}
