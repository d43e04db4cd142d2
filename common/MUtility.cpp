/*
 * Converts between integer widths, flag bits, Windows-1252 bytes and text, and wraps system errors
 * and timed waits. The integer functions go through unsigned types before they shift or mask, so
 * the sign bit counts as an ordinary bit. Functions that take a bit number share one range check,
 * which reports to g_Trace; on failure they return a neutral result or leave the value alone.
 * Nothing is kept between calls here.
 */
#include "common/MUtility.h"

#include "common/CTraceCode.h"
#include "platform/ErrorNumber.h"
#include "platform/MessageWait.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/Windows1252.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// Object-error base of raised errors; system errors lie SystemErrorOffset above it.
constexpr quint32 ObjectErrorBase = 0x80040000u;

// Bit numbers run from 0 to last inclusive. The caller must leave early on false, since shifting
// by a negative count or by 32 and more is undefined in C++.
bool bitInRange(qint16 bit, qint16 last) {
    const bool ok = bit >= 0 && bit <= last;
    g_Trace->BugAssert(ok, QString());
    return ok;
}
} // namespace

qint16 LoWord(qint32 value) {
    return static_cast<qint16>(static_cast<quint32>(value) & 0xFFFFu);
}

qint16 HiWord(qint32 value) {
    return static_cast<qint16>(static_cast<quint32>(value) >> 16);
}

quint8 LoByte(qint16 value) {
    return static_cast<quint8>(static_cast<quint16>(value) & 0xFFu);
}

quint8 HiByte(qint16 value) {
    return static_cast<quint8>(static_cast<quint16>(value) >> 8);
}

qint16 MakeInt(quint8 lo, quint8 hi) {
    return static_cast<qint16>(static_cast<quint16>(hi << 8 | lo));
}

// Both halves pass through quint16 first; a negative lo would otherwise be sign-extended and fill
// the high word with ones. MakeLong(-1, 1) is 0x0001FFFF.
qint32 MakeLong(qint16 lo, qint16 hi) {
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint16>(hi)) << 16 |
                               static_cast<quint16>(lo));
}

qint16 ShiftRightWord(qint16 value, qint16 bits) {
    if (!bitInRange(bits, 15))
        return value;
    // For -32768 (0x8000) and 4 bits this gives 0x0800, which is 2048; shifting the signed value
    // would give -2048.
    return static_cast<qint16>(static_cast<quint16>(value) >> bits);
}

void SetBitWord(bool state, qint16& value, qint16 bit) {
    if (!bitInRange(bit, 15))
        return;
    const quint16 mask = static_cast<quint16>(1u << bit);
    quint16 pattern = static_cast<quint16>(value);
    pattern = state ? (pattern | mask) : (pattern & ~mask);
    value = static_cast<qint16>(pattern);
}

void SetBitLong(bool state, qint32& value, qint16 bit) {
    if (!bitInRange(bit, 31))
        return;
    const quint32 mask = 1u << bit;
    quint32 pattern = static_cast<quint32>(value);
    pattern = state ? (pattern | mask) : (pattern & ~mask);
    value = static_cast<qint32>(pattern);
}

bool TestBit(qint32 value, qint16 bit) {
    if (!bitInRange(bit, 31))
        return false;
    return (static_cast<quint32>(value) >> bit) & 1u;
}

// Bit 31 is the sign bit, so Pow2(31) is -2147483648. A number out of range gives 0, which no
// valid n does.
qint32 Pow2(qint16 n) {
    if (!bitInRange(n, 31))
        return 0;
    return static_cast<qint32>(1u << n);
}

void StrToBytes(QByteArray& bytes, QString& text) {
    if (IsArrayEmpty(bytes)) {
        bytes = Windows1252::fromUnicode(text);
        return;
    }
    // The array's size is the field width and stays as it is. The padding goes into the caller's
    // own text, which remains lengthened after the call; a longer text loses its tail in the copy.
    const qsizetype n = bytes.size();
    if (text.size() < n)
        text.append(QString(n - text.size(), QChar(0)));
    const QByteArray ansi = Windows1252::fromUnicode(text);
    std::memcpy(bytes.data(), ansi.constData(), static_cast<size_t>(std::min(n, ansi.size())));
}

QString BytesToStr(const QByteArray& bytes) {
    return Windows1252::toUnicode(bytes);
}

QString BytesToStrZ(const QByteArray& bytes) {
    const qsizetype zero = bytes.indexOf('\0');
    return Windows1252::toUnicode(zero < 0 ? bytes : bytes.left(zero));
}

QByteArray StrToAnsi(const QString& text) {
    return Windows1252::fromUnicode(text);
}

QString TrimNullAnsi(const QString& text) {
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

// Reads up to the first zero byte, so the memory must be zero-terminated; null gives an empty
// string.
QString PtrToStr(const char* address) {
    if (address == nullptr)
        return QString();
    return Windows1252::toUnicode(QByteArrayView(address, static_cast<qsizetype>(std::strlen(address))));
}

// The unsigned cast makes negatives show their two's-complement digits: HexPad(-1, 4) gives
// "FFFF", and HexPad(26, 4) gives "001A".
QString HexPad(qint32 value, qint16 length) {
    const QString digits = QString::number(static_cast<quint32>(value), 16).toUpper();
    if (length <= 0)
        return QString();
    if (digits.size() >= length)
        return digits.right(length);
    return QString(length - digits.size(), u'0') + digits;
}

QString ApiErrorText(qint32 code) {
    // strerrordesc_np knows no text for an unknown code, unlike strerror.
    const char* text = strerrordesc_np(code);
    return text ? QString::fromLocal8Bit(text) : QString();
}

void ApiRaise(qint32 code) {
    const qint32 number =
        static_cast<qint32>(ObjectErrorBase + ErrorNumber::SystemErrorOffset + static_cast<quint32>(code));
    throw ProgramError(number, ProgramInfo::programFileName() + QStringLiteral(".Windows"),
                       ApiErrorText(code));
}

// The base is merged by OR, so a code that already carries it is unchanged; 5 becomes 0x80040005.
qint32 MakeObjectError(qint32 code) {
    return static_cast<qint32>(static_cast<quint32>(code) | ObjectErrorBase);
}

void Pause(float seconds) {
    // The shortest text of the single value itself (0.1 stays "0.1"), in the
    // user's regional form.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    text.replace(u'.', QLocale().decimalPoint());
    g_Trace->BugMessage(QStringLiteral("Inizio pausa ") + text + QStringLiteral(" sec."));
    // Zero or a negative value skips the wait, yet both trace lines are written. 0.1 seconds
    // rounds to 100 milliseconds.
    if (seconds > 0)
        MessageWait::waitFor(static_cast<qint64>(std::llround(static_cast<double>(seconds) * 1000.0)));
    g_Trace->BugMessage(QStringLiteral("Fine pausa ") + text + QStringLiteral(" sec."));
}
