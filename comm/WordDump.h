#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of a word dump in the trace: "<register>h=<value>h" per word, in
// upper-case hexadecimal without leading zeros (register 0Bh holding 10 gives
// "Bh=Ah"). The group password (register 80) never shows: its line is left
// out. Every other word shows as it is, whatever its value; the guard word of
// the privileged mode stays out of the trace because its frame is never dumped.
class WordDump {
public:
    // Words k = 0 .. nWord-1 of `image` (bytes 2k low, 2k+1 high) at Addr + k.
    static QStringList Lines(const QByteArray& image, quint16 Addr, qint32 nWord);
    // Upper case, no leading zeros.
    static QString Hex(quint16 value);
};
