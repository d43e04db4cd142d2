#include "platform/Windows1252.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Characters of bytes 0x80-0x9F; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

constexpr std::array<char16_t, 256> makeDecodeTable() {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
    return table;
}

// (character, byte) pairs of 0x80-0x9F sorted by character, for a binary search.
constexpr std::array<std::pair<char16_t, char>, 32> makeEncodeTable() {
    std::array<std::pair<char16_t, char>, 32> table{};
    for (int i = 0; i < 32; ++i)
        table[i] = {kHighControls[i], char(0x80 + i)};
    std::sort(table.begin(), table.end());
    return table;
}

constexpr auto kDecode = makeDecodeTable();
constexpr auto kEncode = makeEncodeTable();

constexpr char kUnmapped = '?';

char encode(char16_t c) {
    // Below 0x80 and from 0xA0 to 0xFF the byte is the character; U+0080 to
    // U+009F have a byte only where 0x80-0x9F keeps the control character.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    const auto it = std::lower_bound(kEncode.begin(), kEncode.end(), c,
                                     [](const auto& entry, char16_t key) { return entry.first < key; });
    return (it != kEncode.end() && it->first == c) ? it->second : kUnmapped;
}

} // namespace

QByteArray Windows1252::fromUnicode(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSurrogate()) {
            // One character of the text, one '?' in the bytes: the pair goes as a whole.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            out += kUnmapped;
            continue;
        }
        out += encode(c.unicode());
    }
    return out;
}

QString Windows1252::toUnicode(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char b : bytes)
        *dst++ = QChar(kDecode[static_cast<unsigned char>(b)]);
    return out;
}
