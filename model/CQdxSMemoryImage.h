#pragma once

#include <QByteArray>

class CQdxSParameter;

// A string module's settings in the first 26 words of its position's block:
// the type, the alarm slots from voltage down to string efficiency (link,
// set-points A and B, delay), the string-control link and delay, the panel
// width, height and number, the panel area (low word first) and the four
// module-error links as bytes. Reading takes the words as they are, the
// type included; the set-points of the string-control slot, which the device
// does not keep, stay. An image shorter than the block raises ProgramError 9
// before anything is written or read.
class CQdxSMemoryImage {
public:
    static void Write(const CQdxSParameter& p, QByteArray& ab);
    static void Read(CQdxSParameter& p, const QByteArray& ab);

private:
    static void CheckSize(const QByteArray& ab);
};
