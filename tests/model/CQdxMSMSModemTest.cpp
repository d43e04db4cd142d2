/*
 * Checks how a CQdxMSMSModem carries a language, a general switch and five phone numbers with
 * their message classes through memory image, archive row, copies and report. In the image each
 * number is a 16-byte record: fifteen characters padded with blanks, then the class as one
 * character, with the two bytes of every word swapped. The tests build or read such records
 * through RecordWords, Image and PutRecord and compare whole objects through Settings. The archive
 * tests share a fixture with one archive and a trace.
 */
#include "model/CQdxMSMSModem.h"
#include "model/MemoryImage.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"

#include "tests/model/ReportRows.h"

#include <gtest/gtest.h>

namespace {

// Every setting, in the order of the archive row.
QVariantList Settings(const CQdxMSMSModem& p) {
    QVariantList values{p.Lingua(), p.GlobalEnableSMS()};
    for (qint16 i = 0; i < 5; ++i)
        values << p.ControlloSMS(i);
    for (qint16 i = 0; i < 5; ++i)
        values << p.SMSNumber(i);
    return values;
}

// The classes run 0, 1, 2, 3, 0. The numbers include an empty one and one of exactly fifteen
// characters, the most a record can hold. The empty number is skipped, not set, so on an object
// already in use number 2 would keep its old value.
void Fill(CQdxMSMSModem& p) {
    p.setLingua(2);
    p.setGlobalEnableSMS(1);
    const char* numbers[] = {"+393351234567", "0422123456", "", "+12345", "123456789012345"};
    for (qint16 i = 0; i < 5; ++i) {
        p.setControlloSMS(i, i % 4);
        if (*numbers[i] != '\0')
            p.setSMSNumber(i, numbers[i]);
    }
}

// The words of one 16-character record from byte `first` of the image.
QList<quint16> RecordWords(const QByteArray& ab, int first) {
    QList<quint16> words;
    // A record starts at byte 16 × i, so its first word is 8 × i; `first` must be even. Taken as
    // words, the characters appear in reading order, the first one in the high byte.
    for (int k = 0; k < 8; ++k)
        words << static_cast<quint16>(MemoryImage::Word(ab, first / 2 + k));
    return words;
}

// Fifteen blanks and the class character: the last word 0x2030 is a blank followed by '0', class
// 0.
const QList<quint16> BlankRecord{0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2030};

// The fill byte 0xAA occurs in none of the expected contents, so a byte beyond the group that is
// still 0xAA was not written.
QByteArray Image(CQdxMSMSModem& p, qint16 nGroup, char fill = '\xAA') {
    QByteArray ab(MemoryImage::Size, fill);
    EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(nGroup, ab));
    return ab;
}

// A modem record as the device holds it, from its 16 characters.
void PutRecord(QByteArray& ab, int record, const QByteArray& text) {
    // Words are stored low byte first and the first character of a pair is the high byte, so the
    // two change places. The text must have all 16 characters, since each one is read by index.
    for (int j = 0; j < 16; j += 2) {
        ab[16 * record + j] = text[j + 1];
        ab[16 * record + j + 1] = text[j];
    }
}

class SMSRowTest : public ::testing::Test {
protected:
    // The column name is put into the statement as text because SQL cannot bind a name as a
    // parameter; the group number is bound.
    QVariant Column(const QString& column) {
        return archive.Value(QStringLiteral("SELECT %1 FROM CQdxMSMSModem WHERE IDGruppo = ?").arg(column),
                             {archive.GroupId()});
    }

    TestArchive archive;
    TestTrace trace{"sms.DBG"};
};

} // namespace

TEST(CQdxMSMSModem, NewObjectAndItsModemAddressGroups) {
    const CQdxMSMSModem p;
    EXPECT_EQ(p.ClassName(), "CQdxMSMSModem");
    EXPECT_EQ(Settings(p), (QVariantList{0, 0, 0, 0, 0, 0, 0, "", "", "", "", ""}));
    EXPECT_EQ(p.TotalAddressGroup(), 3);
    // The first group holds five records of eight words, hence 40. The addresses count bytes:
    // -28672 + 80 gives -28592 for the switch, and two bytes further comes the language at -28590.
    const struct {
        qint16 start;
        qint16 words;
    } groups[] = {{-28672, 40}, {-28592, 1}, {-28590, 1}};
    for (qint16 g = 0; g < 3; ++g) {
        EXPECT_EQ(p.StartAddressGroup(g), groups[g].start) << g;
        EXPECT_EQ(p.TotalWordGroup(g), groups[g].words) << g;
    }
    EXPECT_EQ(ErrorOf([&] { p.StartAddressGroup(3); }).number(), 9);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(0), 0);
    EXPECT_EQ(p.GetCountErrorLinkToCode(2), 0);
}

TEST(CQdxMSMSModem, IndexOutsideTheFiveNumbersIsRefused) {
    CQdxMSMSModem p;
    // -1 and 5 are the nearest values outside 0 to 4. Reading and writing both raise error 9, and
    // the comparison after the loop shows that no refused call changed a setting.
    for (qint16 i : {-1, 5}) {
        EXPECT_EQ(ErrorOf([&] { p.ControlloSMS(i); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { p.setControlloSMS(i, 1); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { p.SMSNumber(i); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { p.setSMSNumber(i, "1"); }).number(), 9);
    }
    EXPECT_EQ(Settings(p), Settings(CQdxMSMSModem()));
}

TEST(CQdxMSMSModem, ImagesOfANewObject) {
    CQdxMSMSModem p;
    const QByteArray records = Image(p, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RecordWords(records, 16 * i), BlankRecord) << "record " << i;
    EXPECT_EQ(MemoryImage::Byte(records, 80), 0xAA) << "nothing beyond the group";

    for (qint16 g : {1, 2}) {
        const QByteArray word = Image(p, g);
        EXPECT_EQ(MemoryImage::Word(word, 0), 0);
        // The whole records' area is blanked for every group, no further.
        EXPECT_EQ(word.mid(2, 78), QByteArray(78, ' '));
        EXPECT_EQ(MemoryImage::Byte(word, 80), 0xAA);
    }
}

TEST(CQdxMSMSModem, NumberRecordByteForByte) {
    CQdxMSMSModem p;
    p.setSMSNumber(2, "+12345");
    p.setControlloSMS(2, 1);
    const QByteArray ab = Image(p, 0);
    // Record 2 starts at byte 32. '+' and '1' form 0x2B31, which lies in memory as 31 2B; the last
    // word 0x2031 is a blank and the class 1 as '1' (48 + 1).
    EXPECT_EQ(RecordWords(ab, 32),
              (QList<quint16>{0x2B31, 0x3233, 0x3435, 0x2020, 0x2020, 0x2020, 0x2020, 0x2031}));
    EXPECT_EQ(ab.mid(32, 16), QByteArray("\x31\x2B\x33\x32\x35\x34"
                                         "        "
                                         "\x31\x20",
                                         16));
    EXPECT_EQ(RecordWords(ab, 16), BlankRecord);
    EXPECT_EQ(RecordWords(ab, 48), BlankRecord);

    CQdxMSMSModem read;
    EXPECT_TRUE(read.ConvertMemorySetupToUserSetup(0, ab));
    EXPECT_EQ(read.SMSNumber(2), "+12345");
    EXPECT_EQ(read.ControlloSMS(2), 1);
    EXPECT_EQ(read.SMSNumber(0), "");
    EXPECT_EQ(read.ControlloSMS(0), 0);
}

TEST(CQdxMSMSModem, RecordsReadFromTheModem) {
    QByteArray ab(MemoryImage::Size, '\0');
    PutRecord(ab, 0, QByteArray(16, ' '));
    // Blanks at both ends of a number are dropped and the one inside stays, giving "0039 12".
    PutRecord(ab, 1, QByteArray("  0039 12      3", 16));
    // The length 16 is passed because the zero byte would otherwise end the text. That byte is not
    // treated as the end of the number either: it stays as the third character.
    PutRecord(ab, 2, QByteArray("12\0            2", 16));
    // The literal is split after \x80 because the digits 5 would otherwise be read as part of the
    // hexadecimal escape.
    PutRecord(ab, 3,
              QByteArray("\x80"
                         "55            \x80",
                         16));
    PutRecord(ab, 4, QByteArray("123456789012345~", 16));
    CQdxMSMSModem p;
    EXPECT_TRUE(p.ConvertMemorySetupToUserSetup(0, ab));
    // The class is the character code minus 48 with no check of its range: a blank gives 32 - 48 =
    // -16, '~' gives 78 and byte 0x80, taken as unsigned, gives 80. In a number the same byte 0x80
    // is the euro sign.
    const struct {
        QString number;
        qint32 klass;
    } expected[] = {{"", -16},
                    {"0039 12", 3},
                    {QString::fromLatin1("12\0", 3), 2},
                    {QString::fromUtf8("\u20AC55"), 0x80 - 48},
                    {"123456789012345", '~' - 48}};
    for (qint16 i = 0; i < 5; ++i) {
        EXPECT_EQ(p.SMSNumber(i), expected[i].number) << i;
        EXPECT_EQ(p.ControlloSMS(i), expected[i].klass) << i;
    }
    // What was read is imaged back unchanged, the all-blank record too.
    const QByteArray again = Image(p, 0);
    EXPECT_EQ(again.left(16), QByteArray(16, ' '));
    // Bytes 32 to 79 are records 2 to 4. Record 1 is left out of this comparison and checked by
    // itself below, because its number moves to the left once the leading blanks are gone.
    EXPECT_EQ(again.mid(32, 48), ab.mid(32, 48));
    EXPECT_EQ(RecordWords(again, 16),
              (QList<quint16>{0x3030, 0x3339, 0x2031, 0x3220, 0x2020, 0x2020, 0x2020, 0x2033}))
        << "leading blanks are dropped";
}

TEST(CQdxMSMSModem, LongNumberIsCutInTheImageOnly) {
    TestTrace trace{"smscut.DBG"};
    CQdxMSMSModem p;
    // The number has 18 characters and goes into the last record, where writing too far would
    // touch byte 80. The setter accepts any length; the cut to fifteen happens when the image is
    // made and is traced, so reading the image back gives the shorter number.
    p.setSMSNumber(4, "+39042212345678901");
    p.setControlloSMS(4, 3);
    const QByteArray ab = Image(p, 0);
    EXPECT_EQ(p.SMSNumber(4), "+39042212345678901") << "the member keeps the number";
    EXPECT_EQ(MemoryImage::Word(ab, 39), 0x3833) << "the 15th character, 8, and the class";
    EXPECT_EQ(MemoryImage::Byte(ab, 80), 0xAA);
    EXPECT_TRUE(trace.lines().join('\n').contains("troncato a 15: +39042212345678901"));

    CQdxMSMSModem read;
    read.ConvertMemorySetupToUserSetup(0, ab);
    EXPECT_EQ(read.SMSNumber(4), "+39042212345678");
    EXPECT_EQ(read.ControlloSMS(4), 3);
}

TEST(CQdxMSMSModem, NumberTravelsAsWindows1252) {
    CQdxMSMSModem p;
    // The euro sign becomes 0x80 and é becomes 0xE9, one byte each. The last character has no
    // place in Windows-1252 and is written as '?', which is also what comes back, so that loss is
    // permanent.
    p.setSMSNumber(0, QString::fromUtf8("\u20AC1\u00E9\u4E00"));
    const QByteArray ab = Image(p, 0);
    EXPECT_EQ(ab.left(4), QByteArray("1\x80?\xE9", 4));
    CQdxMSMSModem read;
    read.ConvertMemorySetupToUserSetup(0, ab);
    EXPECT_EQ(read.SMSNumber(0), QString::fromUtf8("\u20AC1\u00E9?"));
}

TEST(CQdxMSMSModem, SwitchAndLanguageWords) {
    CQdxMSMSModem p;
    p.setGlobalEnableSMS(1);
    p.setLingua(0x12345);
    EXPECT_EQ(Image(p, 1).left(2), QByteArray("\x01\x00", 2));
    EXPECT_EQ(Image(p, 2).left(2), QByteArray("\x45\x23", 2)) << "the low 16 bits";

    // A word read replaces only the low 16 bits.
    QByteArray ab(MemoryImage::Size, '\0');
    // -1 fills the word with FFFF. The language was 0x12345, so its upper half 0x0001 stays and
    // the result is 0x1FFFF. In a new object the upper half is 0 and the switch becomes 65535, not
    // -1: the word is taken without sign.
    MemoryImage::SetWord(ab, 0, -1);
    p.ConvertMemorySetupToUserSetup(2, ab);
    EXPECT_EQ(p.Lingua(), 0x1FFFF);
    CQdxMSMSModem fresh;
    fresh.ConvertMemorySetupToUserSetup(1, ab);
    EXPECT_EQ(fresh.GlobalEnableSMS(), 65535);
    MemoryImage::SetWord(ab, 0, 0);
    fresh.ConvertMemorySetupToUserSetup(1, ab);
    EXPECT_EQ(fresh.GlobalEnableSMS(), 0);
    EXPECT_EQ(fresh.Lingua(), 0) << "group 1 leaves the language";
}

TEST(CQdxMSMSModem, ImagesReadBackGiveTheSameImages) {
    CQdxMSMSModem written;
    Fill(written);
    CQdxMSMSModem read;
    QByteArray ab = MemoryImage::Make(); // one buffer for all groups, as the callers do
    QList<QByteArray> file;
    for (qint16 g = 0; g < written.TotalAddressGroup(); ++g) {
        written.ConvertUserSetupToMemorySetup(g, ab);
        // Only the group's own bytes are kept, two per word, since the rest of the shared buffer
        // is not part of the group.
        file << ab.left(2 * written.TotalWordGroup(g));
    }
    for (qint16 g = 0; g < read.TotalAddressGroup(); ++g) {
        QByteArray in = MemoryImage::Make();
        in.replace(0, file[g].size(), file[g]);
        read.ConvertMemorySetupToUserSetup(g, in);
    }
    EXPECT_EQ(Settings(read), Settings(written));
    for (qint16 g = 0; g < 3; ++g)
        EXPECT_EQ(Image(read, g).left(2 * read.TotalWordGroup(g)), file[g]) << g;
}

TEST(CQdxMSMSModem, GetDataAndSetDataCopyOnlyBetweenSMSObjects) {
    CQdxMSMSModem source;
    Fill(source);
    CQdxMSMSModem viaGet, viaSet;
    source.GetData(viaGet);
    viaSet.SetData(source);
    EXPECT_EQ(Settings(viaGet), Settings(source));
    EXPECT_EQ(Settings(viaSet), Settings(source));

    CQdxMSMSModem stranger;
    // The stranger is of the same C++ type and differs only in its name string, which is enough
    // for both copy directions to leave it unchanged, without an error.
    stranger.setClassName("CResetCmd");
    source.GetData(stranger);
    stranger.SetData(source);
    EXPECT_EQ(Settings(stranger), Settings(CQdxMSMSModem()));
}

TEST(CQdxMSMSModem, Report) {
    CQdxMSMSModem p;
    Fill(p);
    // Class 7 has no text, so the last row ends after "Enter: ". The third number is empty and
    // gets no row, but the others keep their own position, so the report goes from no. 2 to no. 4.
    p.setControlloSMS(4, 7);
    EXPECT_EQ(Report(p), (Rows{{"#SB#Set language for SMS", "English"},
                               {"#SB#General SMS function", "Enabled"},
                               {"#SB#List of line phone numbers for SMS (Phone number no. 1)",
                                "+393351234567\n\rEnter: No SMS"},
                               {"#SB#List of line phone numbers for SMS (Phone number no. 2)",
                                "0422123456\n\rEnter: SMS for alarms"},
                               {"#SB#List of line phone numbers for SMS (Phone number no. 4)",
                                "+12345\n\rEnter: SMS for alarms and errors"},
                               {"#SB#List of line phone numbers for SMS (Phone number no. 5)",
                                "123456789012345\n\rEnter: "}}));

    // Disabled forwarding shows no numbers; values without a text show empty cells.
    const struct {
        qint32 lingua, enable;
        const char *language, *forwarding;
    } cases[] = {
        {5, 0, "German", "Disabled"}, {1, 0, "Italian", "Disabled"}, {0, 2, "", ""}, {6, -1, "", ""}};
    // The numbers from Fill are still in the object, so their absence comes from the switch alone:
    // they are listed for 1 but not for 0, 2 or -1. Languages 0 and 6 print as empty cells.
    for (const auto& c : cases) {
        p.setLingua(c.lingua);
        p.setGlobalEnableSMS(c.enable);
        EXPECT_EQ(Report(p), (Rows{{"#SB#Set language for SMS", c.language},
                                   {"#SB#General SMS function", c.forwarding}}))
            << c.lingua << "/" << c.enable;
    }
}

TEST_F(SMSRowTest, ArchiveRoundTrip) {
    CQdxMSMSModem written;
    Fill(written);
    written.SaveDataInADORS(QVariant(archive.GroupId()));
    EXPECT_EQ(Column("m_SMSNumber03").toString(), "+12345");
    EXPECT_EQ(Column("m_ControlloSMS03").toInt(), 3);
    EXPECT_EQ(Column("m_Lingua").toInt(), 2);
    const QStringList lines = trace.lines();
    const qsizetype first = lines.indexOf("SaveVariable m_Lingua=2");
    // indexOf gives -1 when the line is missing; the test must stop here, or the comparison below
    // would start from a meaningless position.
    ASSERT_GE(first, 0);
    // Two single values, five classes and five numbers make twelve lines in a row. The empty
    // number has its line too, so empty settings are saved and not skipped.
    EXPECT_EQ(lines.mid(first, 12),
              (QStringList{"SaveVariable m_Lingua=2", "SaveVariable m_GlobalEnableSMS=1",
                           "SaveVariable m_ControlloSMS00=0", "SaveVariable m_ControlloSMS01=1",
                           "SaveVariable m_ControlloSMS02=2", "SaveVariable m_ControlloSMS03=3",
                           "SaveVariable m_ControlloSMS04=0", "SaveVariable m_SMSNumber00=+393351234567",
                           "SaveVariable m_SMSNumber01=0422123456",
                           "SaveVariable m_SMSNumber02=", "SaveVariable m_SMSNumber03=+12345",
                           "SaveVariable m_SMSNumber04=123456789012345"}));

    CQdxMSMSModem read;
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Settings(read), Settings(written));

    // An emptied number empties its column.
    written.setSMSNumber(0, "");
    // Saving with a criterion changes the existing row, which the row count of 1 below confirms.
    written.SaveDataInADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Column("m_SMSNumber00").toString(), "");
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CQdxMSMSModem").toInt(), 1);
}

TEST_F(SMSRowTest, NullNumberReadsEmpty) {
    CQdxMSMSModem written;
    Fill(written);
    written.SaveDataInADORS(QVariant(archive.GroupId()));
    archive.Connection().Execute("UPDATE CQdxMSMSModem SET m_SMSNumber01 = NULL");
    CQdxMSMSModem read;
    // The number is set beforehand so that the test shows the load replacing it with an empty
    // text. On a new object, an ignored NULL would look the same.
    read.setSMSNumber(1, "999");
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(read.SMSNumber(1), "");
    EXPECT_EQ(read.SMSNumber(3), "+12345");
}

TEST_F(SMSRowTest, MissingRowGivesTheSettingsOfANewObject) {
    CQdxMSMSModem read;
    // The object is filled first so that a reset can be seen. A missing row raises no error: the
    // load puts every setting back to its initial value and only the trace tells of it.
    Fill(read);
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(Settings(read), Settings(CQdxMSMSModem()));
    EXPECT_EQ(read.ClassName(), "CQdxMSMSModem");
    EXPECT_TRUE(trace.lines().contains("Record non trovato con il criterio:IDGruppo=" +
                                       QString::number(archive.GroupId()) + " nella tabella CQdxMSMSModem"));
}
