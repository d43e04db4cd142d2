// Frames, CRC, word dumps and the anti-theft values file: everything of the
// Modbus client that needs no device.
#include "comm/ModbusFrame.h"
#include "comm/AntiTheftValues.h"
#include "comm/WordDump.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Takes int because values such as 0xF5 would be a narrowing error in a list of signed char.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The frame with its CRC, sealed by the simulator's own CRC code.
QByteArray sealed(std::initializer_list<int> body) {
    std::vector<uint8_t> raw;
    for (int v : body)
        raw.push_back(static_cast<uint8_t>(v));
    const std::vector<uint8_t> frame = ModbusRtu::sealed(raw);
    // This constructor copies the bytes, which is needed because the vector ends with the
    // function.
    return QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
}
} // namespace

TEST(ModbusFrameTest, CrcIsTheModbusCrcOverAllButTheLastTwoBytes) {
    // 4B37h is the published Modbus check value for "123456789"; the two question marks only fill
    // the place of the CRC and must not be summed.
    EXPECT_EQ(ModbusFrame::CalcCRC16(QByteArray("123456789??")), 0x4B37);
    // Presence test of slave 1: the bytes every Modbus tool shows.
    const QByteArray presence = bytes({0x01, 0x03, 0x00, 0x0B, 0x00, 0x01, 0xF5, 0xC8});
    EXPECT_TRUE(ModbusFrame::CheckFrameCRC(presence));

    // The CRC travels low byte first, so F5 C8 stands for C8F5h. The same two bytes in the other
    // order must be refused.
    QByteArray swapped = presence;
    std::swap(swapped[6], swapped[7]);
    QByteArray flipped = presence;
    // A single changed bit, 0Bh to 0Ah in the register number, must already break the CRC.
    flipped[3] = static_cast<char>(flipped[3] ^ 0x01);
    EXPECT_FALSE(ModbusFrame::CheckFrameCRC(swapped));
    EXPECT_FALSE(ModbusFrame::CheckFrameCRC(flipped));
    // The CRC starts at FFFFh, so over an empty body it would match these two bytes. Only a length
    // check can refuse them.
    EXPECT_FALSE(ModbusFrame::CheckFrameCRC(bytes({0xFF, 0xFF})));
    EXPECT_FALSE(ModbusFrame::CheckFrameCRC(QByteArray()));
}

TEST(ModbusFrameTest, RequestsAreBuiltByteForByte) {
    // Image words 1234h and ABCDh (low byte first in the image).
    const QByteArray image = bytes({0x34, 0x12, 0xCD, 0xAB});
    struct Case {
        const char* name;
        QByteArray built;
        QByteArray expected;
    };
    // Register, count and value fields go out high byte first: 1280 is 05 00 and 112 is 00 70.
    // Block writes turn each image word round, so 34 12 CD AB is sent as 12 34 AB CD after the
    // byte count 4. The image index counts bytes, not words: index 2 with one word picks CD AB and
    // sends AB CD. In the event record, file number 0101h goes out as 00 01.
    const Case cases[] = {
        {"presence test, slave 1", ModbusFrame::ReadWords(1, ModbusFrame::ReadHolding, 0x000B, 1),
         bytes({0x01, 0x03, 0x00, 0x0B, 0x00, 0x01, 0xF5, 0xC8})},
        {"presence test, slave 247", ModbusFrame::ReadWords(247, ModbusFrame::ReadHolding, 0x000B, 1),
         sealed({0xF7, 0x03, 0x00, 0x0B, 0x00, 0x01})},
        {"block read of 112 words", ModbusFrame::ReadWords(5, ModbusFrame::ReadInput, 1280, 112),
         sealed({0x05, 0x04, 0x05, 0x00, 0x00, 0x70})},
        {"modem memory read", ModbusFrame::ReadWords(1, ModbusFrame::ModemRead, 0x9000, 40),
         sealed({0x01, 0x43, 0x90, 0x00, 0x00, 0x28})},
        {"block write swaps each word",
         ModbusFrame::WriteWords(2, ModbusFrame::WriteMultiple, 0x1234, image, 0, 2),
         sealed({0x02, 0x10, 0x12, 0x34, 0x00, 0x02, 0x04, 0x12, 0x34, 0xAB, 0xCD})},
        {"block write from an image index",
         ModbusFrame::WriteWords(2, ModbusFrame::ModemWrite, 0x9050, image, 2, 1),
         sealed({0x02, 0x46, 0x90, 0x50, 0x00, 0x01, 0x02, 0xAB, 0xCD})},
        {"single-word write", ModbusFrame::WriteWord(3, 0xF106, 0x7F, 0xFF),
         sealed({0x03, 0x06, 0xF1, 0x06, 0x7F, 0xFF})},
        {"measure record", ModbusFrame::ReadRecord(3, 0, 1, 116),
         sealed({0x03, 0x14, 0x07, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x74})},
        {"event record; the file number's high byte is always 0",
         ModbusFrame::ReadRecord(3, 0x0101, 0x1205, 16),
         sealed({0x03, 0x14, 0x07, 0x06, 0x00, 0x01, 0x12, 0x05, 0x00, 0x10})},
        {"privileged mode on", ModbusFrame::PrivilegedMode(1, 0xA55A, 1),
         sealed({0x01, 0x41, 0xA5, 0x5A, 0x00, 0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built, c.expected);
    }
    // Address, function and byte count, 112 words and the CRC: 3 + 224 + 2 = 229.
    EXPECT_EQ(ModbusFrame::ReadReplyLength(112), 229);
    // A record reply has a header of 5 bytes, with two lengths and a reference type: 5 + 232 + 2 =
    // 239.
    EXPECT_EQ(ModbusFrame::RecordReplyLength(116), 239);
}

TEST(ModbusFrameTest, ReplyWordsAreSwappedIntoTheImage) {
    const QByteArray reply = sealed({0x01, 0x04, 0x04, 0x12, 0x34, 0xAB, 0xCD});
    // The filler 55h shows which bytes the copy leaves alone: two words from byte index 2 fill
    // bytes 2 to 5, and the first two must stay.
    QByteArray image(6, '\x55');
    ModbusFrame::CopyReplyWords(reply, ModbusFrame::ReadReplyData, image, 2, 2);
    EXPECT_EQ(image, bytes({0x55, 0x55, 0x34, 0x12, 0xCD, 0xAB}));
    // The position counts bytes from the start of the frame, so 3 is the first data byte after
    // address, function and byte count.
    EXPECT_EQ(ModbusFrame::ReplyWord(reply, 3), 0x1234);
    // Words come back signed: ABCDh is 43981, and 43981 - 65536 = -21555.
    EXPECT_EQ(ModbusFrame::ReplyWord(reply, 5), qint16(-21555)); // ABCDh
}

TEST(ModbusFrameTest, BuildersAndReadersRefuseBytesOutsideTheirBuffers) {
    // Each case oversteps one limit. Three words from index 2 need 8 bytes and this image has 6.
    // The 300-byte image is long enough for 128 words, but their 256 bytes do not fit the one-byte
    // count. The reply is 7 bytes long, so three words from position 3 would need 9, and a word at
    // its last byte would need an eighth. One word at index 3 of the 4-byte target would need a
    // fifth.
    const QByteArray image(6, '\x11');
    const QByteArray reply = sealed({0x01, 0x04, 0x02, 0x12, 0x34});
    QByteArray target(4, '\0');
    QByteArray large(8, '\0');
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"image shorter than the words", [&] { ModbusFrame::WriteWords(1, 0x10, 0, image, 2, 3); }},
        {"negative index", [&] { ModbusFrame::WriteWords(1, 0x10, 0, image, -2, 1); }},
        {"byte count beyond one byte",
         [&] { ModbusFrame::WriteWords(1, 0x10, 0, QByteArray(300, 0), 0, 128); }},
        {"reply shorter than the words", [&] { ModbusFrame::CopyReplyWords(reply, 3, large, 0, 3); }},
        {"image shorter than the reply's words",
         [&] { ModbusFrame::CopyReplyWords(reply, 3, target, 3, 1); }},
        {"word past the reply", [&] { ModbusFrame::ReplyWord(reply, reply.size() - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.call).number(), 9);
    }
    // The limits are checked before anything is copied, so a refused call leaves no partial data
    // in the caller's buffer.
    EXPECT_EQ(target, QByteArray(4, '\0'));
    EXPECT_EQ(large, QByteArray(8, '\0'));
}

TEST(ModbusFrameTest, ReplyAnswersTheRequestsAddressAndFunctionAndAnExceptionIsRecognised) {
    const QByteArray request = sealed({0x04, 0x03, 0x00, 0x0B, 0x00, 0x01});
    // An exception reply repeats the function with its high bit set, 03h to 83h, followed by one
    // code byte. It still counts as an answer to the request.
    const QByteArray exception = sealed({0x04, 0x83, 0x02});
    EXPECT_TRUE(ModbusFrame::Answers(request, sealed({0x04, 0x03, 0x02, 0x00, 0x07})));
    EXPECT_TRUE(ModbusFrame::Answers(request, exception));
    EXPECT_FALSE(ModbusFrame::Answers(request, sealed({0x05, 0x03, 0x02, 0x00, 0x07})));
    EXPECT_FALSE(ModbusFrame::Answers(request, sealed({0x04, 0x04, 0x02, 0x00, 0x07})));
    // The address matches, but there is no function byte to compare, so a reply this short is no
    // answer.
    EXPECT_FALSE(ModbusFrame::Answers(request, QByteArray("\x04")));

    EXPECT_TRUE(ModbusFrame::IsException(exception));
    EXPECT_FALSE(ModbusFrame::IsException(bytes({0x04, 0x83, 0x02, 0x00, 0x00}))); // bad CRC
    EXPECT_FALSE(ModbusFrame::IsException(sealed({0x04, 0x03, 0x02})));            // no flag
    // At the start of what came so far: complete with its CRC, or not yet.
    EXPECT_EQ(ModbusFrame::ExceptionAtStart(exception + QByteArray("\x01\x02")), 5);
    EXPECT_EQ(ModbusFrame::ExceptionAtStart(exception.left(4)), 0);
    // Cut to 5 bytes, a normal reply is as long as an exception, but its function lacks the high
    // bit.
    EXPECT_EQ(ModbusFrame::ExceptionAtStart(sealed({0x04, 0x03, 0x02, 0x00, 0x07}).left(5)), 0);
}

TEST(ModbusFrameTest, WriteAnswerMustEchoAddressFunctionStartAndCount) {
    const QByteArray request =
        ModbusFrame::WriteWords(4, ModbusFrame::WriteMultiple, 0x0500, QByteArray(4, '\0'), 0, 2);
    struct Case {
        const char* name;
        QByteArray reply;
        bool accepted;
    };
    // Except in the last two cases, a refused reply differs from the standard answer in one field
    // and has a valid CRC, so the field comparison itself must reject it. The exception carries
    // 90h, which is 10h with the high bit set. The last reply has the right fields and fails by
    // its CRC alone.
    const Case cases[] = {
        {"standard answer", sealed({0x04, 0x10, 0x05, 0x00, 0x00, 0x02}), true},
        {"another address", sealed({0x05, 0x10, 0x05, 0x00, 0x00, 0x02}), false},
        {"another function", sealed({0x04, 0x46, 0x05, 0x00, 0x00, 0x02}), false},
        {"another first register", sealed({0x04, 0x10, 0x05, 0x01, 0x00, 0x02}), false},
        {"another count", sealed({0x04, 0x10, 0x05, 0x00, 0x00, 0x01}), false},
        {"exception reply", sealed({0x04, 0x90, 0x02}), false},
        {"bad CRC", bytes({0x04, 0x10, 0x05, 0x00, 0x00, 0x02, 0x00, 0x00}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ModbusFrame::IsWriteAnswer(request, c.reply), c.accepted);
    }
}

TEST(ModbusFrameTest, WordDumpHidesThePasswordOnly) {
    struct Case {
        const char* name;
        QByteArray image;
        quint16 addr;
        qint32 nWord;
        QStringList lines;
    };
    // Word k is labelled with register addr + k in 16 bits, so the one after FFFFh is 0h. Starting
    // at 79 (4Fh), the second word belongs to register 50h and is left out, while the third keeps
    // its own label 51h. What is hidden depends on the register and not on the value: A55Ah at
    // 5017h is shown.
    const Case cases[] = {
        {"hexadecimal without leading zeros",
         bytes({0x0A, 0x00, 0xFF, 0xFF}),
         0x0B,
         2,
         {"Bh=Ah", "Ch=FFFFh"}},
        {"the password register is left out", bytes({1, 0, 2, 0, 3, 0}), 79, 3, {"4Fh=1h", "51h=3h"}},
        {"a word equal to the guard word shows as it is",
         bytes({0x5A, 0xA5, 0x00, 0x00}),
         0x5017,
         2,
         {"5017h=A55Ah", "5018h=0h"}},
        {"registers run on past FFFFh", bytes({1, 0, 2, 0}), 0xFFFF, 2, {"FFFFh=1h", "0h=2h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordDump::Lines(c.image, c.addr, c.nWord), c.lines);
    }
}

TEST(AntiTheftValuesTest, FileValuesFallBackToTheBuiltInDefaults) {
    const AntiTheftValues defaults;
    EXPECT_EQ(defaults.Register(0x5019), -32767);
    EXPECT_EQ(defaults.Limit, -32768);

    struct Case {
        const char* name;
        QByteArray file;
        std::function<void(AntiTheftValues&)> change; // from the defaults
    };
    // Keys are matched without regard to case, as theft_limit and 501dh show. The registers 5017h
    // to 501Dh fill NewerFirmware from index 0 to 6. 40000 exceeds the 16-bit maximum of 32767 and
    // abc is no number, so both keys keep their defaults, yet the valid THEFT_MIN after them is
    // still read.
    const Case cases[] = {
        {"no file", {}, [](AntiTheftValues&) {}},
        {"only the older-firmware section",
         "[THEFT_FW_A6_A9]\nTHEFT_THRESHOLD=100\ntheft_limit=-5\nTHEFT_MIN=7\n",
         [](AntiTheftValues& v) {
             v.Threshold = 100;
             v.Limit = -5;
             v.Min = 7;
         }},
        {"newer registers and the delay",
         "[THEFT_TIMING_FW_A6_A9]\nTHEFT_DELAY_MSEC=0\n[THEFT_FW_A10_Axx]\n5017H=1\n501dh=-2\n",
         [](AntiTheftValues& v) {
             v.DelayMsec = 0;
             v.NewerFirmware[0] = 1;
             v.NewerFirmware[6] = -2;
         }},
        {"a value that is no 16-bit integer keeps the default",
         "[THEFT_FW_A6_A9]\nTHEFT_THRESHOLD=40000\nTHEFT_LIMIT=abc\nTHEFT_MIN=12\n",
         [](AntiTheftValues& v) { v.Min = 12; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestFolders::programFolder() + QStringLiteral("/Cont.dll");
        // Removes the file of the previous case; a case with empty content then runs with no file
        // at all.
        QFile::remove(path);
        if (!c.file.isEmpty())
            TestFiles::write(QStringLiteral("Cont.dll"), c.file);
        // Values of an earlier load go back to the default where the file has no key.
        AntiTheftValues loaded;
        loaded.Threshold = 1;
        // Index 3 is register 501Ah, which none of the files sets, so Load must put the default
        // back in every case.
        loaded.NewerFirmware[3] = 1;
        loaded.Load(path);
        AntiTheftValues expected;
        c.change(expected);
        EXPECT_EQ(loaded, expected);
    }
}

TEST(AntiTheftValuesTest, ShippedTemplateHoldsExactlyTheBuiltInDefaults) {
    // The macro has to be a string literal, because it is joined to the file name at compile time.
    const QString shipped = QStringLiteral(IXA_PROGRAM_DIR "/Tnoc.dll");
    // Stops here if the file is missing: Load would then yield the defaults and the last
    // comparison would pass without a template.
    ASSERT_TRUE(QFile::exists(shipped));
    // Every key is there: a template that lost one would still load the default.
    const QString text = QString::fromUtf8(TestFiles::read(shipped));
    // This search is case-sensitive and wants the equals sign right after the key, which is
    // stricter than Load, where lower-case keys are accepted too.
    for (const char* key : {"THEFT_THRESHOLD", "THEFT_LIMIT", "THEFT_MIN", "THEFT_DELAY_MSEC", "5017H",
                            "5018H", "5019H", "501AH", "501BH", "501CH", "501DH"})
        EXPECT_TRUE(text.contains(QLatin1String(key) + u'=')) << key;
    AntiTheftValues loaded;
    // Moved away from the defaults first, so that equality at the end shows that Load has set
    // them.
    loaded.Threshold = 0;
    loaded.DelayMsec = 0;
    loaded.Load(shipped);
    EXPECT_EQ(loaded, AntiTheftValues());
}
