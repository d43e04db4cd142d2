#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The Windows-1252 code page, table of our own: the bytes of texts that travel
// to the field devices and into the plant files. 0x80-0x9F hold the typographic
// characters; the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the control characters of the same value, so every
// byte survives a round trip.
class Windows1252 {
public:
    // A character without a byte becomes '?'; so does a character outside the
    // Basic Multilingual Plane (one '?' for the whole surrogate pair).
    static QByteArray fromUnicode(QStringView text);
    static QString toUnicode(QByteArrayView bytes);
};
