/*
 * Tests the version reader on real files and its conversion functions on tables of numbers. The
 * file tests use the running test program as their specimen: it must carry a version block, which
 * Create reads and the getters return, and cut or altered copies of it serve as damaged files. A
 * file without usable data leaves the object empty without an error, while one that is missing
 * raises.
 */
#include "common/CVersion.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestFiles.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

QByteArray ownImage() {
    QFile self(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(self.open(QIODevice::ReadOnly));
    return self.readAll();
}

void expectEmpty(const CVersion& v) {
    EXPECT_EQ(v.ExeName(), "");
    EXPECT_EQ(v.FullFileVersion(), "");
    EXPECT_EQ(v.FullProductVersion(), "");
    EXPECT_EQ(v.FileVersionMajor(), 0);
    EXPECT_EQ(v.ProductVersionMinor(), 0);
    EXPECT_EQ(v.BuildOptions(), 0);
    EXPECT_EQ(v.Company(), "");
    EXPECT_EQ(v.OriginalFilename(), "");
    EXPECT_EQ(v.Custom("CompanyName"), "");
    EXPECT_TRUE(v.TimeStamp().isNull());
}

TEST(CVersionTest, ReadsRunningExecutable) {
    const QString path = QCoreApplication::applicationFilePath();
    CVersion v;
    v.Create(path);
    EXPECT_EQ(v.ExeName(), path);
    EXPECT_EQ(v.FullFileVersion(), "1.222.1.0");
    EXPECT_EQ(v.FullProductVersion(), "1.222.1.0");
    // The major value packs two parts of 16 bits each: 1 and 222 (0xDE) give 0x000100DE. The minor
    // value holds 1 and 0 the same way.
    EXPECT_EQ(v.FileVersionMajor(), 0x000100DE);
    EXPECT_EQ(v.FileVersionMinor(), 0x00010000);
    EXPECT_EQ(v.ExeType(), "Application");
    EXPECT_EQ(v.Environment(), "");
    EXPECT_TRUE(v.TimeStamp().isNull());
    EXPECT_EQ(v.Company(), "Ixa-Lumen");
    EXPECT_EQ(v.ProductName(), "Ixa-LumenDesk");
    EXPECT_EQ(v.FileVersionString(), "1.222.1");
    EXPECT_EQ(v.OriginalFilename(), QFileInfo(path).fileName());
    EXPECT_EQ(v.Custom("LegalCopyright"), v.Copyright());
    EXPECT_FALSE(v.Copyright().isEmpty());
    EXPECT_EQ(v.SpecialBuild(), "");
    EXPECT_EQ(v.Custom("NoSuchKey"), "");
}

TEST(CVersionTest, FileWithoutBlockIsEmptyWithoutError) {
    CVersion v;
    v.Create(QCoreApplication::applicationFilePath());
    // Without a filled object the emptiness checked below would prove nothing.
    ASSERT_FALSE(v.ExeName().isEmpty());
    // A second read replaces what was held.
    EXPECT_NO_THROW(v.setExeName(TestFiles::write("readme.txt", "string:CompanyName=Someone\n")));
    expectEmpty(v);
}

TEST(CVersionTest, UnreadableFileRaisesAndLeavesObjectEmpty) {
    CVersion v;
    v.Create(QCoreApplication::applicationFilePath());
    try {
        v.Create(QDir(TestFolders::programFolder()).filePath("missing.exe"));
        FAIL() << "no error raised";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), ENOENT);
        EXPECT_EQ(e.source(), "Ixa-LumenDeskTest.VBError");
    }
    // The earlier contents must be gone although Create left by an exception, so a caller who
    // catches it does not go on with data of the previous file.
    expectEmpty(v);
}

TEST(CVersionTest, DamagedExecutablesGiveEmptyObject) {
    const QByteArray image = ownImage();
    ASSERT_GT(image.size(), 4096);
    QByteArray wrongTable = image;
    const quint64 farAway = quint64(image.size()) * 2;
    // Points the section table to twice the file's length, beyond its end. The non-const data()
    // detaches wrongTable first, so image stays intact for the two shortened copies.
    std::memcpy(wrongTable.data() + 0x28, &farAway, sizeof farAway); // e_shoff
    const QByteArray damaged[] = {image.left(4096), image.left(image.size() - 1), wrongTable};
    for (const QByteArray& bytes : damaged) {
        CVersion v;
        EXPECT_NO_THROW(v.Create(TestFiles::write("damaged", bytes))) << bytes.size();
        expectEmpty(v);
    }
}

TEST(CVersionTest, VersionErrorNumberAndSource) {
    struct Case {
        qint32 code, number;
        const char* source;
    };
    // 1000 passes through unchanged, while 1001 (0x3E9) is joined to 0x80040000 and gets the other
    // source name.
    const Case cases[] = {
        {2, 2, "Ixa-LumenDeskTest.VBError"},
        {1000, 1000, "Ixa-LumenDeskTest.VBError"},
        {1001, qint32(0x800403E9), "Ixa-LumenDeskTest.Version"},
    };
    for (const Case& c : cases) {
        const ProgramError e = CVersion::versionError(c.code);
        EXPECT_EQ(e.number(), c.number) << c.code;
        EXPECT_EQ(e.source(), c.source) << c.code;
        EXPECT_EQ(e.description(), "") << c.code;
    }
}

TEST(CVersionTest, FullVersionReadsSignedParts) {
    struct Case {
        quint32 high, low;
        const char* text;
    };
    // Each 32-bit value gives two signed 16-bit parts, upper half first: 0x0004 and 0x0047 are 4
    // and 71, and 0x0C26 is 3110. In the second row 0x8000 reads as -32768 and 0xFFFF as -1.
    const Case cases[] = {
        {0x00040047, 0x0C260000, "4.71.3110.0"},
        {0x80000001, 0xFFFF7FFF, "-32768.1.-1.32767"},
        {0, 0, "0.0.0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVersion::fullVersion(c.high, c.low), c.text) << c.text;
}

TEST(CVersionTest, BuildStringNamesFlagsInBitOrder) {
    struct Case {
        quint32 flags;
        const char* text;
    };
    // 0x09 is 1 + 8 and so names the first and the fourth flag. A blank follows each name, the
    // last one too, and the bits of 0xC0 add nothing.
    const Case cases[] = {
        {0, ""},
        {0x09, "Debug PrivateBuild "},
        {0x3F, "Debug Prerelease Patched PrivateBuild InfoInferred SpecialBuild "},
        {0x22, "Prerelease SpecialBuild "},
        {0xC0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVersion::buildString(c.flags), c.text) << c.flags;
}

TEST(CVersionTest, EnvironmentTable) {
    struct Case {
        quint32 os;
        const char* text;
    };
    // The upper half picks the system after "under", the lower half the text before it. 0x00050004
    // has an unknown upper half and keeps just the first text; 0x00040000 has no lower text, so
    // the result begins with a blank.
    const Case cases[] = {
        {0, ""},
        {0x00040004, "Windows (32-bit) under Windows-NT"},
        {0x00010001, "Windows (16-bit) under MS-DOS"},
        {0x00020002, "PM (16-bit) under OS/2 (16-bit)"},
        {0x00030003, "PM (32-bit) under OS/2 (32-bit)"},
        {0x00050004, "Windows (32-bit)"},
        {0x00040000, " under Windows-NT"},
        {0x00000005, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVersion::environmentText(c.os), c.text) << c.os;
}

TEST(CVersionTest, ExeTypeTable) {
    struct Case {
        quint32 type, subtype;
        const char* text;
    };
    // The subtype adds detail to drivers and fonts; one without an entry, such as 0 or 11 for a
    // driver, drops the part after the colon. Type 6 reads as Unknown.
    const Case cases[] = {
        {1, 0, "Application"},
        {2, 0, "Dynamic Link Library"},
        {3, 1, "Driver:Printer"},
        {3, 10, "Driver:Communications"},
        {3, 0, "Driver"},
        {3, 11, "Driver"},
        {4, 3, "Font:TrueType"},
        {4, 4, "Font"},
        {5, 0, "VXD"},
        {7, 0, "Static Library"},
        {6, 0, "Unknown"},
        {0, 0, "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVersion::exeTypeText(c.type, c.subtype), c.text) << c.type << "/" << c.subtype;
}

TEST(CVersionTest, FileTimeInLocalTime) {
    EXPECT_TRUE(CVersion::fileTime(0, 0).isNull());
    EXPECT_TRUE(CVersion::fileTime(0x80000000, 0).isNull());
    // 2000-01-01 00:00:00 UTC.
    const QDateTime t = CVersion::fileTime(0x01BF53EB, 0x256D4000);
    // The result is in local time, so it is converted to UTC for the comparison and the test does
    // not depend on the machine's time zone.
    EXPECT_EQ(t.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(t.toUTC(), QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
}

} // namespace
