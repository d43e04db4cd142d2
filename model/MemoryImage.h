#pragma once

#include <QByteArray>

// Reading and writing values in a device memory image: word k in bytes 2k
// (low) and 2k + 1 (high); a 32-bit value in two words, low word first; two
// bytes packed into one word, the first in the low byte. An index outside the
// image raises ProgramError 9 ("Subscript out of range"): a short image is a
// caller's fault, never silently ignored.
class MemoryImage {
public:
    // The size of the image every caller passes (indexes 0 to 1024).
    static constexpr int Size = 1025;

    static QByteArray Make() { return QByteArray(Size, '\0'); }

    static qint16 Word(const QByteArray& ab, int k);
    static void SetWord(QByteArray& ab, int k, qint16 value);
    static qint32 Long(const QByteArray& ab, int k);
    static void SetLong(QByteArray& ab, int k, qint32 value);
    static quint8 Byte(const QByteArray& ab, int index);
    static void SetByte(QByteArray& ab, int index, quint8 value);

private:
    static void CheckRange(const QByteArray& ab, int first, int count);
};
