#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The lines of a word dump in the trace: "<register>h=<value>h" per word, in
// upper-case hexadecimal without leading zeros (register 0Bh holding 10 gives
// "Bh=Ah"). The group password (register 80) never shows: its line is left
// out. A word equal to `hidden` (the privileged-mode guard) shows as "<register>h=****".
class WordDump {
public:
    static constexpr quint16 PasswordRegister = 80;

    // Words k = 0 .. nWord-1 of `image` (bytes 2k low, 2k+1 high) at Addr + k.
    static QStringList Lines(const QByteArray& image, quint16 Addr, qint32 nWord,
                             std::optional<quint16> hidden = std::nullopt);
    // Upper case, no leading zeros.
    static QString Hex(quint16 value);
};
