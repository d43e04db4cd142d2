/*
 * Reads and writes bytes, words and 32-bit values in a byte image, low part first. Each access
 * passes CheckRange before it touches a byte.
 */
#include "model/MemoryImage.h"

#include "common/MUtility.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"

void MemoryImage::CheckRange(const QByteArray& ab, int first, int count) {
    // In an image of 1025 bytes word 511 (bytes 1022 and 1023) is the last whole one: word 512
    // would need byte 1025 and throws.
    if (first < 0 || first + count > ab.size())
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, ProgramInfo::programFileName(),
                           QStringLiteral("Subscript out of range: bytes %1..%2 of an image of %3 bytes")
                               .arg(first)
                               .arg(first + count - 1)
                               .arg(ab.size()));
}

qint16 MemoryImage::Word(const QByteArray& ab, int k) {
    CheckRange(ab, 2 * k, 2);
    // Without the casts a byte from 80h up would turn negative where char is signed.
    return MakeInt(static_cast<quint8>(ab[2 * k]), static_cast<quint8>(ab[2 * k + 1]));
}

void MemoryImage::SetWord(QByteArray& ab, int k, qint16 value) {
    CheckRange(ab, 2 * k, 2);
    ab[2 * k] = static_cast<char>(LoByte(value));
    ab[2 * k + 1] = static_cast<char>(HiByte(value));
}

qint32 MemoryImage::Long(const QByteArray& ab, int k) {
    return MakeLong(Word(ab, k), Word(ab, k + 1));
}

void MemoryImage::SetLong(QByteArray& ab, int k, qint32 value) {
    // Checks all four bytes at once, so an image too short for the high word throws before the low
    // word is changed.
    CheckRange(ab, 2 * k, 4);
    SetWord(ab, k, LoWord(value));
    SetWord(ab, k + 1, HiWord(value));
}

quint8 MemoryImage::Byte(const QByteArray& ab, int index) {
    CheckRange(ab, index, 1);
    return static_cast<quint8>(ab[index]);
}

void MemoryImage::SetByte(QByteArray& ab, int index, quint8 value) {
    CheckRange(ab, index, 1);
    ab[index] = static_cast<char>(value);
}
