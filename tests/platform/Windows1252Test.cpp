/*
 * Checks the conversion between Windows-1252 bytes and Unicode text in both directions. allBytes
 * supplies the 256 byte values in order, so a position in the decoded text equals the byte it came
 * from, and the decoding test indexes by that.
 */
#include "platform/Windows1252.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

QByteArray allBytes() {
    QByteArray bytes;
    // The counter is an int because one of char size would never reach 256.
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

} // namespace

TEST(Windows1252Test, EveryByteSurvivesARoundTrip) {
    const QString text = Windows1252::toUnicode(allBytes());
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Windows1252::fromUnicode(text), allBytes());
}

TEST(Windows1252Test, DecodesTheCodePage) {
    // 0x80-0x9F as the code page chart lists them; the five undefined bytes
    // stand for the control characters of the same value.
    const QString high = QStringLiteral("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
    // Guards the literal itself: a character lost in the source would shift the comparison below.
    ASSERT_EQ(high.size(), 32);
    const QString decoded = Windows1252::toUnicode(allBytes());
    EXPECT_EQ(decoded.mid(0x80, 32), high);
    for (int b = 0; b < 256; ++b) {
        // Outside 0x80 to 0x9F a byte equals its code point: 0xE0 is U+00E0.
        if (b < 0x80 || b >= 0xA0) {
            EXPECT_EQ(decoded[b].unicode(), b) << "byte " << b;
        }
    }
}

TEST(Windows1252Test, EncodesCharactersWithoutAByteAsQuestionMarks) {
    struct Case {
        const char* name;
        QString text;
        QByteArray bytes;
    };
    // A surrogate pair is one character and gives one question mark; a lone half gives its own and
    // leaves the next character intact.
    const Case cases[] = {
        {"euro", QStringLiteral("5 €"), QByteArray("5 \x80")},
        {"latin-1 letters", QStringLiteral("àèéìòù ÿ"), QByteArray("\xE0\xE8\xE9\xEC\xF2\xF9 \xFF")},
        {"typographic quotes", QStringLiteral("“x” – y"), QByteArray("\x93x\x94 \x96 y")},
        {"arrow", QStringLiteral("a→b"), QByteArray("a?b")},
        {"control U+0080 whose byte is the euro", QStringLiteral("\u0080"), QByteArray("?")},
        {"Latin Extended-A outside the page", QStringLiteral("ĀŒ"), QByteArray("?\x8C")},
        {"surrogate pair", QStringLiteral("a\U0001F600b"), QByteArray("a?b")},
        {"lone high surrogate", QString(QChar(0xD83D)) + u'x', QByteArray("?x")},
        {"lone low surrogate", QString(QChar(0xDE00)), QByteArray("?")},
        {"zero kept", QString(QChar(0)) + u'z', QByteArray("\0z", 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Windows1252::fromUnicode(c.text), c.bytes) << c.name;
}
