/*
 * Checks the word, bit, hex, text, error and pause helpers mostly against literal results, picking
 * values where sign or width matters. Bit numbers out of range are expected to end the process,
 * while a system error raised by number is expected as a ProgramError. The two pause tests share
 * one pattern: a trace file records the messages and a zero timer shows whether events ran during
 * the call.
 */
#include "common/MUtility.h"
#include "common/CTraceCode.h"
#include "platform/ProgramError.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestTrace.h"
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

TEST(MUtility, WordsAndBytes) {
    EXPECT_EQ(LoWord(0x12345678), 0x5678);
    // The low 16 bits are 0xFFFF and come back as a signed word, hence -1 and not 65535.
    EXPECT_EQ(LoWord(0x0001FFFF), -1);
    EXPECT_EQ(HiWord(static_cast<qint32>(0xFFFF0000u)), -1);
    EXPECT_EQ(HiWord(0x7FFF0000), 32767);
    EXPECT_EQ(LoByte(static_cast<qint16>(0x8034)), 0x34);
    EXPECT_EQ(HiByte(static_cast<qint16>(0x8034)), 0x80);
    EXPECT_EQ(MakeInt(0x34, 0x12), 0x1234);
    // The second argument is the high byte, so 0x80 sets the sign bit: 0x8000 reads as -32768.
    EXPECT_EQ(MakeInt(0x00, 0x80), -32768);
    EXPECT_EQ(MakeInt(0xFF, 0xFF), -1);
    // The low word must not spread its sign into the high word: -1 becomes 0xFFFF, and with a high
    // word of 0 the result is 0x0000FFFF, or 65535.
    EXPECT_EQ(MakeLong(-1, 0), 65535);
    EXPECT_EQ(MakeLong(0, -1), static_cast<qint32>(0xFFFF0000u));
    EXPECT_EQ(MakeLong(0x5678, 0x1234), 0x12345678);
}

TEST(MUtility, Bits) {
    // Zeros come in from the left, unlike an arithmetic shift: 0x8000 moved by 15 leaves 1, and
    // 0xFFFF moved by 1 leaves 0x7FFF.
    EXPECT_EQ(ShiftRightWord(-32768, 15), 1);
    EXPECT_EQ(ShiftRightWord(-1, 1), 32767);
    EXPECT_EQ(ShiftRightWord(-2, 0), -2);

    qint16 word = 0;
    SetBitWord(true, word, 15);
    EXPECT_EQ(word, -32768);
    word = -1;
    SetBitWord(false, word, 15);
    EXPECT_EQ(word, 32767);

    qint32 value = 0;
    SetBitLong(true, value, 31);
    EXPECT_EQ(value, static_cast<qint32>(0x80000000u));
    SetBitLong(true, value, 0);
    SetBitLong(false, value, 31);
    EXPECT_EQ(value, 1);

    EXPECT_TRUE(TestBit(static_cast<qint32>(0x80000000u), 31));
    EXPECT_FALSE(TestBit(0x7FFFFFFF, 31));
    EXPECT_TRUE(TestBit(4, 2));
    EXPECT_EQ(Pow2(0), 1);
    EXPECT_EQ(Pow2(30), 1 << 30);
    EXPECT_EQ(Pow2(31), static_cast<qint32>(0x80000000u));
}

TEST(MUtilityDeathTest, BitNumberOutOfRangeIsAProgrammingError) {
    // The highest bit number is 31 for a long and 15 for a word; the empty pattern accepts
    // whatever the dying process prints.
    EXPECT_DEATH(TestBit(1, 32), "");
    EXPECT_DEATH(ShiftRightWord(1, 16), "");
    EXPECT_DEATH(Pow2(-1), "");
}

TEST(MUtility, HexPad) {
    EXPECT_EQ(HexPad(0x409, 4), "0409");
    EXPECT_EQ(HexPad(-1, 4), "FFFF");
    // The value counts as 32 unsigned bits, so -1 has eight F digits and wider output is filled
    // with zeros, not with more F. A smaller width keeps the last digits, as 0x12345 in four gives
    // 2345.
    EXPECT_EQ(HexPad(-1, 10), "00FFFFFFFF");
    EXPECT_EQ(HexPad(0x12345, 4), "2345");
    EXPECT_EQ(HexPad(0xABC, 8), "00000ABC");
}

TEST(MUtility, StrToBytesIntoEmptyArrayTakesTheText) {
    QByteArray bytes;
    QString text = QString::fromUtf8("Caf\u00e9 \u20ac");
    StrToBytes(bytes, text);
    // The bytes are Windows-1252, where the euro sign is the single byte 0x80.
    EXPECT_EQ(bytes, QByteArray("Caf\xe9 \x80"));
}

TEST(MUtility, StrToBytesFillsFixedArray) {
    QByteArray bytes(64, '\x55');
    QString shortText = "Hello";
    StrToBytes(bytes, shortText);
    EXPECT_EQ(bytes.left(5), "Hello");
    // The array keeps its 64 bytes, and the 59 after the text are overwritten with zeros, so no
    // 0x55 filler survives.
    EXPECT_EQ(bytes.mid(5), QByteArray(59, '\0'));
    EXPECT_EQ(shortText.size(), 64) << "the caller's text is padded with zero characters";

    QByteArray cut(64, '\x55');
    QString longText(70, u'A');
    StrToBytes(cut, longText);
    EXPECT_EQ(cut, QByteArray(64, 'A'));
}

TEST(MUtility, BytesToText) {
    // The length is given because a plain literal would end at its leading zero byte.
    const QByteArray zeroFirst("\0abc", 4);
    EXPECT_EQ(BytesToStrZ(zeroFirst), "");
    EXPECT_EQ(BytesToStr(zeroFirst).size(), 4);
    EXPECT_EQ(BytesToStrZ(QByteArray("ab\0cd", 5)), "ab");
    EXPECT_EQ(BytesToStr(QByteArray("\x80", 1)), QString::fromUtf8("\u20ac"));
    EXPECT_EQ(TrimNullAnsi(QString("ab") + QChar(0) + "cd"), "ab");
    EXPECT_EQ(TrimNullAnsi("abc"), "abc");
    EXPECT_EQ(PtrToStr("plain"), "plain");
    EXPECT_EQ(StrToAnsi(QString::fromUtf8("\u00e0")), QByteArray("\xe0"));
}

TEST(MUtility, IsArrayEmpty) {
    EXPECT_TRUE(IsArrayEmpty(QByteArray()));
    EXPECT_FALSE(IsArrayEmpty(QByteArray(1, '\0')));
    EXPECT_TRUE(IsArrayEmpty(std::vector<qint16>()));
}

TEST(MUtility, SystemErrors) {
    EXPECT_EQ(ApiErrorText(2), "No such file or directory");
    EXPECT_EQ(ApiErrorText(999999), "");
    EXPECT_EQ(MakeObjectError(5), static_cast<qint32>(0x80040005u));
    try {
        ApiRaise(2);
        FAIL() << "ApiRaise returned";
    } catch (const ProgramError& e) {
        // The system's error code is added to a fixed base, so code 2 gives -2147192502.
        EXPECT_EQ(e.number(), -2147192504 + 2);
        EXPECT_TRUE(e.source().endsWith(".Windows"));
        EXPECT_EQ(e.description(), "No such file or directory");
    }
}

TEST(MUtility, PauseProcessesMessagesAndTraces) {
    TestTrace log("pause.DBG", CTraceCode::tmTraceAll);
    bool fired = false;
    // A zero timer fires only when events are processed, so the flag tells whether Pause ran them.
    QTimer::singleShot(0, [&] { fired = true; });
    Pause(0.2f);
    EXPECT_TRUE(fired);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "Inizio pausa 0.2 sec.");
    EXPECT_EQ(lines[2], "Fine pausa 0.2 sec.");
}

TEST(MUtility, PauseOfZeroProcessesNoMessages) {
    TestTrace log("pause.DBG", CTraceCode::tmTraceAll);
    // The decimal sign in the trace follows the default locale: -1.5 is written as -1,5.
    QLocale::setDefault(QLocale("it_IT"));
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    Pause(0);
    Pause(-1.5f);
    EXPECT_FALSE(fired);
    EXPECT_EQ(log.lines().mid(1), QStringList({"Inizio pausa 0 sec.", "Fine pausa 0 sec.",
                                               "Inizio pausa -1,5 sec.", "Fine pausa -1,5 sec."}));
    // The timer is still pending and its lambda refers to the local flag, so it has to run before
    // the flag goes out of scope.
    QCoreApplication::processEvents();
}
