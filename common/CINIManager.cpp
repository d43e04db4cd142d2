/*
 * Converts between the texts of one INI file and typed values. A typed read checks that the key
 * exists, takes its text through INIGetString and passes it to a converter that tries the
 * invariant form before the regional one; INIGetLong instead scans the digits itself. A typed
 * write formats its value and ends in INIAddKeyString. Only the file name is kept between calls: a
 * new IniFile is built on it for each access, so the name has to be set first and nothing needs
 * flushing.
 */
#include "common/CINIManager.h"

#include "common/CDateTimeManager.h"
#include "platform/ErrorNumber.h"
#include "platform/IniFile.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QString kSource = QStringLiteral("CINIManager");

// Day zero of the date type: a time alone falls on it.
const QDate kDayZero(1899, 12, 30);

// Three outcomes: a finite number, infinity for a number too large ("1e999"), or no value. Callers
// must test the range themselves, since infinity counts as a result here.
std::optional<double> parseNumber(const QLocale& locale, const QString& text) {
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (ok)
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt; // "inf", "nan"
    // Qt gives an infinite value for a number past the range of a double.
    if (std::isinf(value))
        return value;
    return std::nullopt;
}

// Builds the error without throwing it, so callers write the throw. The three texts are filled in
// one pass, so a "%2" inside the quoted text stays as it is.
ProgramError overflow(const QString& text, const QString& source, const QString& place, const QString& type) {
    return ProgramError(
        ErrorNumber::Overflow, source,
        QStringLiteral("Overflow: \"%1\" (%2) is out of the range of %3").arg(text, place, type));
}

template <typename T>
T toInteger(const QString& text, const QString& source, const QString& place, const QString& type) {
    const auto number = CINIManager::TextToNumber(text);
    if (!number)
        throw CINIManager::TypeMismatch(text, source, place, QStringLiteral("a number"));
    // Half to even, as the classic integer conversions round.
    const double rounded = std::nearbyint(*number);
    // Written as a negated "in range" test so that infinity fails it too, before a cast that would
    // be undefined. For qint16, "32767.4" gives 32767, "32767.5" rounds to the even 32768 and
    // overflows, while "-32768.5" rounds to -32768 and passes.
    if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max()))
        throw overflow(text, source, place, type);
    return static_cast<T>(rounded);
}

// Two-digit fields accept one digit too ("d" reads "5" and "05"); names of
// days and months stay as they are.
QString relaxed(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        // True at the first letter of an exact pair, which is then dropped: "dd/MM/yyyy" becomes
        // "d/M/yyyy". The look back and the look two ahead keep "ddd" and "MMMM" whole, and
        // letters inside quotes are literal text.
        const bool twoDigitField = !quoted && QStringView(u"dMHhms").contains(c) && i + 1 < format.size() &&
                                   format[i + 1] == c && (i + 2 >= format.size() || format[i + 2] != c) &&
                                   (i == 0 || format[i - 1] != c);
        if (!twoDigitField)
            out += c;
    }
    // TextToDate simplifies its text in the same way, so runs of blanks and special spaces in a
    // regional format still match.
    return out.simplified();
}

void appendOnce(QStringList& list, const QString& item) {
    if (!list.contains(item))
        list.append(item);
}

// Tries a list of forms and takes the first that fits the whole text, so the order of the list
// decides how an ambiguous text is read.
std::optional<QDateTime> parseDate(const QString& text) {
    const QLocale invariant = QLocale::c();
    const QLocale regional;
    struct Form {
        const QLocale* locale;
        QString date; // empty: a time alone
        QString time; // empty: a date alone
        bool twoDigitYear;
    };
    // The invariant forms stand first, so a text written by DateText is not left to the regional
    // settings.
    QList<Form> forms = {{&invariant, QStringLiteral("yyyy-M-d"), QStringLiteral("H:m:s"), false},
                         {&invariant, QStringLiteral("yyyy-M-d"), QString(), false},
                         {&invariant, QString(), QStringLiteral("H:m:s"), false}};
    const QString shortDate = relaxed(regional.dateFormat(QLocale::ShortFormat));
    const QString fullYearDate = relaxed(CDateTimeManager::ShortDateFormat(regional));
    QStringList times;
    appendOnce(times, relaxed(CDateTimeManager::LongTimeFormat(regional)));
    appendOnce(times, relaxed(regional.timeFormat(QLocale::ShortFormat)));
    QStringList dates = {fullYearDate};
    appendOnce(dates, shortDate);
    for (const QString& date : dates) {
        // A second date form is in the list only when it differs from the full-year one. Its years
        // before 1930 are moved up a century below: 1905 becomes 2005, while 1930 stays.
        const bool twoDigitYear = date != fullYearDate;
        for (const QString& time : times)
            forms.append({&regional, date, time, twoDigitYear});
        forms.append({&regional, date, QString(), twoDigitYear});
    }
    for (const QString& time : times)
        forms.append({&regional, QString(), time, false});

    for (const Form& form : forms) {
        QDate date = kDayZero;
        QTime time(0, 0, 0);
        // The part that a form lacks keeps its starting value: midnight for a date alone, day zero
        // for a time alone.
        if (form.time.isEmpty()) {
            date = form.locale->toDate(text, form.date);
        } else if (form.date.isEmpty()) {
            time = form.locale->toTime(text, form.time);
        } else {
            const QDateTime both = form.locale->toDateTime(text, form.date + u' ' + form.time);
            date = both.date();
            time = both.time();
        }
        if (!date.isValid() || !time.isValid())
            continue;
        // Qt reads "yy" as 19yy; the classic rule puts 00..29 in the 2000s.
        if (form.twoDigitYear && date.year() < 1930)
            date = date.addYears(100);
        return QDateTime(date, time);
    }
    return std::nullopt;
}

} // namespace

// Wording for error messages only; it is never used to find a key.
QString CINIManager::Place(const QString& Section, const QString& Key) const {
    return QStringLiteral("key \"%1\" of section [%2] in %3").arg(Key, Section, m_FileName);
}

qint32 CINIManager::INIGetLong(const QString& Section, const QString& Key, qint32 lDefault) const {
    if (!INIKeyExist(Section, Key))
        return lDefault;
    const QString text = INIGetString(Section, Key, QString());
    qsizetype i = 0;
    bool negative = false;
    // The scan takes one sign, then digits up to the first other character: "-12abc" gives -12,
    // and "+" or "abc" gives 0.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Capped just past the 32-bit range, so that long digit runs cannot overflow.
    constexpr qint64 kCap = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 magnitude = 0;
    // The cap is 2147483648. With "99999999999" the tenth digit reaches it, and the next step
    // computes 21474836489 and is capped again, far inside 64 bits.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = std::min(kCap, magnitude * 10 + (text[i].unicode() - u'0'));
    // The cap is also the magnitude of the lowest qint32, so "-2147483648" comes out exact while
    // "2147483648" is clamped to 2147483647.
    const qint64 value = negative ? -magnitude : magnitude;
    return static_cast<qint32>(
        std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

QString CINIManager::INIGetString(const QString& Section, const QString& Key, const QString& sDefault) const {
    if (!INIKeyExist(Section, Key))
        return sDefault;
    // The default applies here only if no value comes back for a key that was just found.
    return IniFile(m_FileName).value(Section, Key).value_or(sDefault);
}

float CINIManager::INIGetSingle(const QString& Section, const QString& Key, float fDefault) const {
    // Needed although INIGetString checks again: a missing key would otherwise arrive as an empty
    // text, which the converter rejects, and raise an error instead of giving the default. A key
    // that is present but empty does raise that error.
    if (!INIKeyExist(Section, Key))
        return fDefault;
    return TextToSingle(INIGetString(Section, Key, QString()), kSource, Place(Section, Key));
}

qint16 CINIManager::INIGetInt(const QString& Section, const QString& Key, qint16 iDefault) const {
    if (!INIKeyExist(Section, Key))
        return iDefault;
    return TextToInt(INIGetString(Section, Key, QString()), kSource, Place(Section, Key));
}

bool CINIManager::INIGetBool(const QString& Section, const QString& Key, bool bDefault) const {
    if (!INIKeyExist(Section, Key))
        return bDefault;
    const QString text = INIGetString(Section, Key, QString());
    const auto number = TextToNumber(text);
    if (!number)
        throw TypeMismatch(text, kSource, Place(Section, Key), QStringLiteral("a number"));
    // An exact comparison: "-1" and "2" are false, and so is a number too large for a double,
    // which raises no Overflow here.
    return *number == 1.0;
}

QDateTime CINIManager::INIGetDate(const QString& Section, const QString& Key,
                                  const QDateTime& DateDefault) const {
    if (!INIKeyExist(Section, Key))
        return DateDefault;
    // A value holding a time alone, such as "17:22:20", comes back on 30 December 1899.
    return TextToDate(INIGetString(Section, Key, QString()), kSource, Place(Section, Key));
}

bool CINIManager::INIDelSection(const QString& Section) {
    if (!INISectionExist(Section))
        return false;
    return IniFile(m_FileName).removeSection(Section);
}

bool CINIManager::INIDelKey(const QString& Section, const QString& Key) {
    if (!INIKeyExist(Section, Key))
        return false;
    return IniFile(m_FileName).removeKey(Section, Key);
}

bool CINIManager::INISectionExist(const QString& Section) const {
    if (Section.isEmpty())
        return false;
    return IniFile(m_FileName).sectionNames().contains(Section, Qt::CaseInsensitive);
}

bool CINIManager::INIKeyExist(const QString& Section, const QString& Key) const {
    if (Key.isEmpty() || !INISectionExist(Section))
        return false;
    // The section was checked first, so key names are asked only of a section that is there.
    return IniFile(m_FileName).keyNames(Section).contains(Key, Qt::CaseInsensitive);
}

bool CINIManager::INIAddKeyString(const QString& Section, const QString& Key, const QString& Value) {
    return IniFile(m_FileName).setValue(Section, Key, Value);
}

bool CINIManager::INIAddKeyLong(const QString& Section, const QString& Key, qint32 Value) {
    if (Value < 0)
        return false;
    return INIAddKeyString(Section, Key, QString::number(Value));
}

bool CINIManager::INIAddKeySingle(const QString& Section, const QString& Key, float Value) {
    return INIAddKeyString(Section, Key, SingleText(Value));
}

// Negative values are written too, unlike in INIAddKeyLong, and TextToInt reads them back.
bool CINIManager::INIAddKeyInt(const QString& Section, const QString& Key, qint16 Value) {
    return INIAddKeyString(Section, Key, QString::number(Value));
}

bool CINIManager::INIAddKeyBool(const QString& Section, const QString& Key, bool Value) {
    return INIAddKeyString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool CINIManager::INIAddKeyDate(const QString& Section, const QString& Key, const QDateTime& Value) {
    return INIAddKeyString(Section, Key, DateText(Value));
}

QString CINIManager::SingleText(float value) {
    char buffer[64];
    // The shortest float text is far below 64 characters, so the result code needs no test. No
    // terminator is written; the length comes from the end pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString CINIManager::DateText(const QDateTime& value) {
    const QDate date = value.date().isValid() ? value.date() : kDayZero;
    const QTime time = value.time().isValid() ? value.time() : QTime(0, 0, 0);
    QString text = date.toString(u"yyyy-MM-dd");
    // Fractions of a second are not looked at and not written: 17:22:20.500 is stored as
    // "17:22:20", and half a second past midnight as the date alone.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += time.toString(u" HH:mm:ss");
    return text;
}

std::optional<double> CINIManager::TextToNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The program's own form first: under a regional setting with ',' as
    // decimal separator "1.500" is the real 1.5 it wrote, not 1500.
    QLocale invariant = QLocale::c();
    // Without this option "1,500" would be read here as 1500, before a regional setting with a
    // decimal comma could read it as 1.5.
    invariant.setNumberOptions(QLocale::RejectGroupSeparator);
    // An infinite result also ends the search, so the regional form is tried only when this one
    // finds no number at all.
    if (const auto number = parseNumber(invariant, trimmed))
        return number;
    // Group separators are accepted here: under a German setting "1.234,5" gives 1234.5.
    return parseNumber(QLocale(), trimmed);
}

qint16 CINIManager::TextToInt(const QString& text, const QString& source, const QString& place) {
    return toInteger<qint16>(text, source, place, QStringLiteral("a 16-bit integer"));
}

qint32 CINIManager::TextToLong(const QString& text, const QString& source, const QString& place) {
    return toInteger<qint32>(text, source, place, QStringLiteral("a 32-bit integer"));
}

float CINIManager::TextToSingle(const QString& text, const QString& source, const QString& place) {
    const auto number = TextToNumber(text);
    if (!number)
        throw TypeMismatch(text, source, place, QStringLiteral("a number"));
    // Tested on the double, because casting a value outside the float range is undefined. Infinity
    // is caught by the same test.
    if (std::abs(*number) > std::numeric_limits<float>::max())
        throw overflow(text, source, place, QStringLiteral("a single-precision real"));
    return static_cast<float>(*number);
}

QDateTime CINIManager::TextToDate(const QString& text, const QString& source, const QString& place) {
    // The forms join date and time with one space, so inner runs of blanks are reduced first. The
    // error still quotes the text as it was given.
    const auto date = parseDate(text.simplified());
    if (!date)
        throw TypeMismatch(text, source, place, QStringLiteral("a date"));
    return *date;
}

// Returns the error and leaves the throw to the caller.
ProgramError CINIManager::TypeMismatch(const QString& text, const QString& source, const QString& place,
                                       const QString& expected) {
    return ProgramError(ErrorNumber::TypeMismatch, source,
                        QStringLiteral("Type mismatch: \"%1\" (%2) is not %3").arg(text, place, expected));
}
