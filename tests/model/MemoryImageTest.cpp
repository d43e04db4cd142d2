#include "model/MemoryImage.h"
#include "platform/ProgramError.h"

#include <gtest/gtest.h>

TEST(MemoryImage, WordsLowByteFirst) {
    QByteArray ab = MemoryImage::Make();
    ASSERT_EQ(ab.size(), 1025);
    MemoryImage::SetWord(ab, 3, static_cast<qint16>(0x1F05));
    EXPECT_EQ(static_cast<quint8>(ab[6]), 0x05);
    EXPECT_EQ(static_cast<quint8>(ab[7]), 0x1F);
    EXPECT_EQ(MemoryImage::Word(ab, 3), 0x1F05);
    MemoryImage::SetWord(ab, 0, -2);
    EXPECT_EQ(MemoryImage::Word(ab, 0), -2);
}

TEST(MemoryImage, LongsLowWordFirst) {
    QByteArray ab = MemoryImage::Make();
    MemoryImage::SetLong(ab, 10, 15000000); // E4E1C0h
    EXPECT_EQ(static_cast<quint16>(MemoryImage::Word(ab, 10)), 0xE1C0);
    EXPECT_EQ(MemoryImage::Word(ab, 11), 0x00E4);
    EXPECT_EQ(MemoryImage::Long(ab, 10), 15000000);
    MemoryImage::SetLong(ab, 0, -1);
    EXPECT_EQ(MemoryImage::Long(ab, 0), -1);
}

TEST(MemoryImage, OutsideTheImageIsAnError) {
    QByteArray shortImage(4, '\0');
    EXPECT_NO_THROW(MemoryImage::Word(shortImage, 1));
    for (int k : {2, -1}) {
        try {
            MemoryImage::Word(shortImage, k);
            FAIL() << "word " << k << " read";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
    EXPECT_THROW(MemoryImage::SetLong(shortImage, 1, 1), ProgramError);
    EXPECT_EQ(shortImage, QByteArray(4, '\0')) << "a refused write leaves the image as it was";
    EXPECT_THROW(MemoryImage::SetByte(shortImage, 4, 1), ProgramError);
}
