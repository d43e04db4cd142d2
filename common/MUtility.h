#pragma once

#include <QByteArray>
#include <QString>

// Plain helpers shared by the whole program: words and bytes of the device
// memory images (word k in bytes 2k, low, and 2k+1, high), bits of flag words,
// texts as the Windows-1252 bytes that travel to the devices, system error
// texts, and a wait that keeps the windows responsive.

qint16 LoWord(qint32 value);
qint16 HiWord(qint32 value);
quint8 LoByte(qint16 value);
quint8 HiByte(qint16 value);
qint16 MakeInt(quint8 lo, quint8 hi);
qint32 MakeLong(qint16 lo, qint16 hi);
// The 16-bit pattern shifted right with zeros entering from the left.
qint16 ShiftRightWord(qint16 value, qint16 bits);
void SetBitWord(bool state, qint16& value, qint16 bit);
void SetBitLong(bool state, qint32& value, qint16 bit);
bool TestBit(qint32 value, qint16 bit);
qint32 Pow2(qint16 n);

// An empty byte array takes the text's bytes; otherwise exactly as many bytes as
// the array holds are copied, a shorter text being padded with zero characters.
void StrToBytes(QByteArray& bytes, QString& text);
QString BytesToStr(const QByteArray& bytes);
// As BytesToStr, cut at the first zero byte.
QString BytesToStrZ(const QByteArray& bytes);
QByteArray StrToAnsi(const QString& text);
QString TrimNullAnsi(const QString& text);
QString PtrToStr(const char* address);
// Upper-case hexadecimal digits with zeros in front, cut to the last `length`.
QString HexPad(qint32 value, qint16 length);

template <typename Container> bool IsArrayEmpty(const Container& array) {
    return array.size() == 0;
}

// The system's text for an error code; empty when it has none.
QString ApiErrorText(qint32 code);
// Raises the system error `code` as a ProgramError.
[[noreturn]] void ApiRaise(qint32 code);
qint32 MakeObjectError(qint32 code);

// Waits the given seconds on a monotonic clock while window messages are
// processed; windows and their events stay live during the wait.
void Pause(float seconds);
