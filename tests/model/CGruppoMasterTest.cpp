/*
 * Exercises the group record along the paths its data takes: decoding the block the master
 * answers, converting names and address to and from the memory image, copying to another record,
 * printing the report, and saving to and loading from the archive. Module statuses and the
 * password come in through ProcessInstrModule alone; the tests check that copying, defaults,
 * report and archive treat them apart from the user's own settings. Helpers build the raw blocks
 * byte by byte, so expected layouts do not depend on the code under test. Tests that look at trace
 * output or the archive use the two fixtures.
 */
#include "model/CGruppoMaster.h"

#include "common/CTraceCode.h"
#include "model/MemoryImage.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestTrace.h"

#include <gtest/gtest.h>

namespace {

// Routes g_Trace to a file of the test's own folder.
class GroupRecordTest : public ::testing::Test {
protected:
    // Each test gets a new fixture, so counts of a message cover that test's own calls.
    QStringList traceLines() const { return trace.lines(); }

    TestTrace trace{"group.DBG"};
};

// Code and status as they stand in two neighbouring words of the block. Both are signed, so a
// status of FFFFh is written as -1.
struct Position {
    qint16 code;
    qint16 status;
};

// An instrument-information block of 96 bytes as the master answers it: the
// firmware bytes 64..95 are filled so that a decoder reading them would show.
QByteArray InstrBlock(const QList<Position>& positions, qint16 plantType, qint16 password) {
    QByteArray ab(96, '\x5A');
    // Position i takes words 2i and 2i + 1, so the fifteenth ends at word 29 and the plant type
    // and password follow in words 30 and 31. Positions not listed are filled with code 0 and
    // status 0, which reads as an empty position.
    for (int i = 0; i < CGruppoMaster::PositionCount; ++i) {
        const Position p = i < positions.size() ? positions[i] : Position{0, 0};
        MemoryImage::SetWord(ab, 2 * i, p.code);
        MemoryImage::SetWord(ab, 2 * i + 1, p.status);
    }
    MemoryImage::SetWord(ab, 30, plantType);
    MemoryImage::SetWord(ab, 31, password);
    return ab;
}

// A memory image as callers reuse it: full of another group's bytes.
QByteArray UsedImage() {
    // The fill value differs from the 0 bytes a block is padded with, so both a byte wrongly left
    // alone and one wrongly written show up.
    return QByteArray(MemoryImage::Size, '\xAA');
}

// Signature at byte 0, plant name at 10, group name at 61, everything else 0. Each name field is
// 51 bytes long, room for 50 characters and a closing 0 byte. Every replace swaps equal lengths,
// so the block stays 256 bytes as long as the parts fit.
QByteArray NamesBlock(const QByteArray& signature, const QByteArray& plant, const QByteArray& group) {
    QByteArray block(256, '\0');
    block.replace(0, signature.size(), signature);
    block.replace(10, plant.size(), plant);
    block.replace(61, group.size(), group);
    return block;
}

struct ReportRow {
    int nColumn;
    QString column1;
    QString column2;
};

QList<ReportRow> ReportOf(CGruppoMaster& g) {
    MemoryRecordSet rs;
    // The columns have to be declared before the record set is opened.
    ReportTable::Declare(rs);
    rs.Open();
    g.SetReport(rs);
    QList<ReportRow> rows;
    // Rewinds first, since SetReport may leave the cursor on any row.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rows.append(
            {rs.Field("nColumn").toInt(), rs.Field("Column1").toString(), rs.Field("Column2").toString()});
    return rows;
}

} // namespace

TEST(CGruppoMaster, NewRecordHasTheDefaults) {
    CGruppoMaster g;
    EXPECT_EQ(g.ClassName(), "CGruppoMaster");
    EXPECT_EQ(g.NomeImpianto(), "Plant without name");
    EXPECT_EQ(g.NomeGruppo(), "Group without name");
    EXPECT_EQ(g.StartNetworkAdd(), 1);
    EXPECT_EQ(g.NetworkAdd(), 1);
    EXPECT_EQ(g.NextNetworkAdd(), 2);
    EXPECT_EQ(g.RealNetworkAdd(), 1);
    EXPECT_EQ(g.TipoImpianto(), 0);
    EXPECT_EQ(g.TipoComunicazione(), 0);
    EXPECT_EQ(g.PasswordSetup(), 0);
    EXPECT_EQ(g.TelephoneNumber(), "");
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i) {
        EXPECT_EQ(g.Modulo(i), 0);
        EXPECT_EQ(g.ModuloStatus(i), 0);
        EXPECT_FALSE(g.RealModule(i));
    }
    EXPECT_FALSE(g.PermettiAggiuntaGruppo());

    // Group 0 is the names block, 128 words or 256 bytes, and group 1 the single address register.
    // The same two indexes select what the memory conversions below read or write.
    EXPECT_EQ(g.TotalAddressGroup(), 2);
    EXPECT_EQ(g.StartAddressGroup(0), 1280);
    EXPECT_EQ(g.TotalWordGroup(0), 128);
    EXPECT_EQ(g.StartAddressGroup(1), 98);
    EXPECT_EQ(g.TotalWordGroup(1), 1);
    EXPECT_EQ(g.GetCountAlarmLinkToCode(2), 0);
    EXPECT_EQ(g.GetCountErrorLinkToCode(2), 0);
}

TEST(CGruppoMaster, PositionIndexOutOfRangeIsRefused) {
    CGruppoMaster g;
    // The two values just outside the range 0 to 14; the largest valid index is used after the
    // loop.
    for (qint16 bad : {qint16(-1), qint16(15)}) {
        EXPECT_EQ(ErrorOf([&] { g.Modulo(bad); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { g.setModulo(bad, 2); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { g.ModuloStatus(bad); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { g.RealModule(bad); }).number(), 9);
    }
    g.setModulo(14, CGruppoMaster::QdxO);
    EXPECT_EQ(g.Modulo(14), 4);
}

TEST(CGruppoMaster, CaricaDefaultValueKeepsCommunicationTypeAndPassword) {
    CGruppoMaster g;
    // The block supplies the statuses and the password; the setters that follow fill in the rest,
    // so that each field differs from its default before the reset.
    g.ProcessInstrModule(InstrBlock({{2, 0x0200}, {4, 1}}, 1, 1234));
    g.setNomeImpianto("P");
    g.setNomeGruppo("G");
    g.setTipoComunicazione(2);
    g.setStartNetworkAdd(40);
    g.setNetworkAdd(3);
    g.setNextNetworkAdd(4);
    g.setTelephoneNumber("0451234567");

    g.CaricaDefaultValue();
    EXPECT_EQ(g.NomeImpianto(), "Plant without name");
    EXPECT_EQ(g.NomeGruppo(), "Group without name");
    EXPECT_EQ(g.Modulo(0), 0);
    EXPECT_EQ(g.Modulo(1), 0);
    // The statuses are reset with the module codes, although the password from the same block is
    // kept.
    EXPECT_EQ(g.ModuloStatus(0), 0);
    EXPECT_EQ(g.TipoImpianto(), 0);
    EXPECT_EQ(g.StartNetworkAdd(), 1);
    EXPECT_EQ(g.NetworkAdd(), 1);
    EXPECT_EQ(g.NextNetworkAdd(), 2);
    EXPECT_EQ(g.TelephoneNumber(), "");
    EXPECT_EQ(g.TipoComunicazione(), 2);
    EXPECT_EQ(g.PasswordSetup(), 1234);
}

TEST(CGruppoMaster, PermettiAggiuntaGruppoAtTheLimits) {
    struct Case {
        qint16 plant, comm, start, next;
        bool allowed;
    };
    // The next free address is the one a new group would get, and its real address is start + next
    // - 1. Start 2 with next 247 gives 248 and is refused, while next 246 gives 247 and passes.
    // GSM ignores that sum: 245 + 10 - 1 is 254 and still allowed. In the last row the sum is
    // 65533, beyond a signed 16-bit word, and the answer must be a plain refusal, not an error. A
    // plant of type 0 takes no further group under the three communication types listed.
    const Case cases[] = {
        {0, 0, 1, 2, false},
        {0, 1, 1, 2, false},
        {0, 2, 1, 2, false},
        // local RS485: relative and real address up to 247
        {1, 0, 1, 247, true},
        {1, 0, 1, 248, false},
        {1, 0, 2, 247, false},
        {1, 0, 2, 246, true},
        // GSM: at most 10 groups, whatever the start address
        {1, 1, 1, 10, true},
        {1, 1, 1, 11, false},
        {1, 1, 245, 10, true},
        {1, 1, 245, 11, false},
        // remote RS485: at most 10 groups within real address 247
        {1, 2, 240, 8, true},
        {1, 2, 240, 9, false},
        {1, 2, 1, 10, true},
        {1, 2, 1, 11, false},
        // any other communication or plant type
        {1, 3, 1, 30000, true},
        {2, 0, 1, 30000, true},
        {1, 0, 32767, 32767, false},
    };
    for (const Case& c : cases) {
        CGruppoMaster g;
        g.setTipoImpianto(c.plant);
        g.setTipoComunicazione(c.comm);
        g.setStartNetworkAdd(c.start);
        g.setNextNetworkAdd(c.next);
        EXPECT_EQ(g.PermettiAggiuntaGruppo(), c.allowed)
            << "plant " << c.plant << " comm " << c.comm << " start " << c.start << " next " << c.next;
    }
}

TEST_F(GroupRecordTest, ProcessInstrModuleDecodesTheInstrumentBlock) {
    CGruppoMaster g;
    g.setNomeGruppo("Inverter room");
    g.setTipoComunicazione(1);
    g.setNetworkAdd(5);
    // Nine positions are given and six stay empty. They cover the seven known module codes, two
    // unknown ones, and a password with its top bit set, which reads back as a negative number.
    const QByteArray block = InstrBlock({{2, 0x0000},
                                         {5, 0x0200},
                                         {3, 0x0200},
                                         {8, 0x0400},
                                         {4, -1},
                                         {9, 0x0010},
                                         {6, 0x0000},
                                         {-1, 0x0000},
                                         {7, 0x0004}},
                                        0, static_cast<qint16>(0xABCD));
    // Unknown codes do not make the call fail; it still returns true.
    EXPECT_TRUE(g.ProcessInstrModule(block));

    const qint32 codes[] = {2, 5, 3, 8, 4, 9, 6, -1, 7, 0, 0, 0, 0, 0, 0};
    const qint16 statuses[] = {0, 0x0200, 0x0200, 0x0400, -1, 0x0010, 0, 0, 0x0004, 0, 0, 0, 0, 0, 0};
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i) {
        EXPECT_EQ(g.Modulo(i), codes[i]) << i;
        EXPECT_EQ(g.ModuloStatus(i), statuses[i]) << i;
    }
    EXPECT_EQ(g.TipoImpianto(), 0);
    EXPECT_EQ(g.PasswordSetup(), static_cast<qint16>(0xABCD));
    EXPECT_EQ(g.NomeGruppo(), "Inverter room") << "nothing else changes";
    EXPECT_EQ(g.TipoComunicazione(), 1);
    EXPECT_EQ(g.NetworkAdd(), 5);
    // The empty positions, code 0, leave no such message.
    EXPECT_EQ(traceLines().count("Codifica modulo non prevista"), 2) << "codes 9 and -1, kept as read";

    // A second block replaces the plant type read from the first, here 0 by 1.
    g.ProcessInstrModule(InstrBlock({}, 1, 0));
    EXPECT_EQ(g.TipoImpianto(), 1);
}

TEST(CGruppoMaster, ShortInstrumentBlockChangesNothing) {
    CGruppoMaster g;
    // Words 0 to 31 need 64 bytes, so 63 cut the password word in half. Position 0 is complete in
    // the block, yet its code must stay 0: the length has to be checked before anything is stored.
    const QByteArray block = InstrBlock({{2, 0x0200}}, 1, 77).left(63);
    EXPECT_EQ(ErrorOf([&] { g.ProcessInstrModule(block); }).number(), 9);
    EXPECT_EQ(g.Modulo(0), 0);
    EXPECT_EQ(g.ModuloStatus(0), 0);
    EXPECT_EQ(g.PasswordSetup(), 0);
}

TEST_F(GroupRecordTest, RealModuleFollowsTheStatusBitOfTheModuleKind) {
    struct Case {
        qint16 code;
        quint16 status;
        bool real;
    };
    // A set bit means that the module is not real, and the bit depends on the code: 0200h for 2
    // and 5, 0400h for 3 and 8, 0004h for 4, 6 and 7. FDFFh has every bit but 0200h set, so code 2
    // still counts as real; 0600h lacks 0004h, so code 7 does too. Codes 0, 1 and 9 are not real
    // even with status 0.
    const Case cases[] = {
        {2, 0x0200, false}, {2, 0xFDFF, true}, {5, 0x0200, false}, {3, 0x0200, true},  {3, 0x0400, false},
        {8, 0x0400, false}, {8, 0xFBFF, true}, {4, 0x0004, false}, {6, 0x0004, false}, {7, 0x0004, false},
        {7, 0x0600, true},  {4, 0x0000, true}, {0, 0x0000, false}, {1, 0x0000, false}, {9, 0x0000, false},
    };
    for (const Case& c : cases) {
        CGruppoMaster g;
        // The module at position 4, as the master reports it.
        g.ProcessInstrModule(
            InstrBlock({{0, 0}, {0, 0}, {0, 0}, {c.code, static_cast<qint16>(c.status)}}, 0, 0));
        // Index 3 is position 4, because indexes start at 0 and positions at 1.
        EXPECT_EQ(g.RealModule(3), c.real) << "code " << c.code << " status " << std::hex << c.status;
    }
    // An empty position, code 0, is an expected answer and is not traced.
    EXPECT_EQ(traceLines().count("Tipo di modulo non previsto"), 2) << "codes 1 and 9";
}

TEST(CGruppoMaster, NamesBlockImageByteForByte) {
    struct Case {
        QString plant, group;
        QByteArray plantBytes, groupBytes;
    };
    // The closing Z differs from the filling, so a name cut one character short is noticed.
    const QString fifty = QString(49, 'p') + "Z";
    const Case cases[] = {
        // 0 bytes at 9, 15 and 71
        {"Sole1", "Gruppo A-1", "Sole1", "Gruppo A-1"},
        // Windows-1252 bytes; a character without one becomes '?'
        {QString::fromUtf8("Società €"), QString::fromUtf8("Zürich \u4e2d"), "Societ\xe0 \x80",
         "Z\xfcrich ?"},
        // a name of exactly 50 characters ends at byte 59, its 0 byte at 60
        {fifty, fifty, fifty.toLatin1(), fifty.toLatin1()},
        // a longer name never spills into the next field
        {fifty + "overflow", "G", fifty.toLatin1(), "G"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        CGruppoMaster g;
        g.setNomeImpianto(c.plant);
        g.setNomeGruppo(c.group);
        QByteArray ab = UsedImage();
        EXPECT_TRUE(g.ConvertUserSetupToMemorySetup(0, ab));
        // The expected block is 0 wherever no name stands, so the conversion has to clear the old
        // AAh bytes and not just copy the names over them.
        EXPECT_EQ(ab.left(256), NamesBlock("Ixa-Lumen", c.plantBytes, c.groupBytes)) << c.plant.toStdString();
        EXPECT_EQ(ab.mid(256), QByteArray(MemoryImage::Size - 256, '\xAA')) << "only the block is written";
    }
}

TEST(CGruppoMaster, NamesBlockReadsBackTheNames) {
    const QString fifty = QString(49, 'q') + "Z";
    // The names here exist in Windows-1252 throughout; a character replaced by '?' on writing
    // could not be read back.
    const QString pairs[][2] = {
        {"Sole1", "Gruppo A-1"},
        {QString::fromUtf8("Società €"), QString::fromUtf8("Zürich")},
        {fifty, fifty},
        {"", ""},
    };
    for (const auto& pair : pairs) {
        CGruppoMaster written;
        written.setNomeImpianto(pair[0]);
        written.setNomeGruppo(pair[1]);
        QByteArray ab = UsedImage();
        written.ConvertUserSetupToMemorySetup(0, ab);
        CGruppoMaster read;
        EXPECT_TRUE(read.ConvertMemorySetupToUserSetup(0, ab));
        EXPECT_EQ(read.NomeImpianto(), pair[0]);
        EXPECT_EQ(read.NomeGruppo(), pair[1]);
    }

    // Reading takes at most 51 bytes of each field, even without a 0 byte.
    QByteArray full = NamesBlock("Ixa-Lumen", QByteArray(51, 'a'), QByteArray(51, 'b'));
    // The group name field covers bytes 61 to 111, so byte 112 is the first one after it. A reader
    // that ran on would end the name with this c.
    full[112] = 'c';
    CGruppoMaster read;
    read.ConvertMemorySetupToUserSetup(0, full);
    // The plant field has no 0 byte and touches the group field at byte 61, so the length limit
    // alone keeps the b's out.
    EXPECT_EQ(read.NomeImpianto(), QString(51, 'a'));
    EXPECT_EQ(read.NomeGruppo(), QString(51, 'b'));
}

TEST(CGruppoMaster, NamesBlockWithoutTheSignatureGivesUnknownNames) {
    // The comparison is exact: other case, a missing letter, a leading blank or an empty field do
    // not match. "Ixa-LumenX" differs only at byte 9, where the closing 0 byte belongs, so that
    // byte counts as well.
    const QByteArray signatures[] = {
        QByteArray("ixa-lumen"), QByteArray("IXA-LUMEN"), QByteArray("Ixa-LumenX"),
        QByteArray("Ixa-Lume"),  QByteArray(""),          QByteArray(" Ixa-Lumen"),
    };
    for (const QByteArray& signature : signatures) {
        CGruppoMaster g;
        g.setNetworkAdd(3);
        QByteArray ab = NamesBlock(signature, "Plant", "Group");
        ab.append(QByteArray(MemoryImage::Size - ab.size(), '\0'));
        // A missing signature is not a failure: the call returns true and puts substitute names in
        // place of the bytes found.
        EXPECT_TRUE(g.ConvertMemorySetupToUserSetup(0, ab));
        EXPECT_EQ(g.NomeImpianto(), "Unknown plant") << signature.constData();
        // The number is the relative network address set above.
        EXPECT_EQ(g.NomeGruppo(), "Unknown group 3") << signature.constData();
    }
}

TEST(CGruppoMaster, ShortImageIsRefusedBeforeAnyChange) {
    CGruppoMaster g;
    g.setNomeGruppo("kept");
    // One byte less than the 256 the names block writes.
    QByteArray shortImage(255, '\xAA');
    EXPECT_EQ(ErrorOf([&] { g.ConvertUserSetupToMemorySetup(0, shortImage); }).number(), 9);
    EXPECT_EQ(shortImage, QByteArray(255, '\xAA'));
    // Reading needs the block up to the end of the group name, byte 111. Cut to 111 bytes, the
    // image lacks just that one, and the name set before must survive.
    EXPECT_EQ(ErrorOf([&] {
                  g.ConvertMemorySetupToUserSetup(0, NamesBlock("Ixa-Lumen", "P", "G").left(111));
              }).number(),
              9);
    EXPECT_EQ(g.NomeGruppo(), "kept");
    QByteArray ab = UsedImage();
    // The record has address groups 0 and 1, so 2 is the first index past them, even with an image
    // of full size.
    EXPECT_EQ(ErrorOf([&] { g.ConvertUserSetupToMemorySetup(2, ab); }).number(), 9);
}

TEST(CGruppoMaster, AddressRegisterHoldsTheRealAddress) {
    struct Case {
        qint16 start, relative;
        quint8 lo, hi;
    };
    // The real address goes out low byte first: 100 + 200 - 1 is 299, or 012Bh, stored as 2B 01.
    // 240 + 8 - 1 is 247, or F7h, which leaves the high byte 0.
    const Case cases[] = {{1, 1, 0x01, 0x00}, {240, 8, 0xF7, 0x00}, {100, 200, 0x2B, 0x01}};
    for (const Case& c : cases) {
        CGruppoMaster g;
        g.setStartNetworkAdd(c.start);
        g.setNetworkAdd(c.relative);
        QByteArray ab = UsedImage();
        EXPECT_TRUE(g.ConvertUserSetupToMemorySetup(1, ab));
        EXPECT_EQ(static_cast<quint8>(ab[0]), c.lo);
        EXPECT_EQ(static_cast<quint8>(ab[1]), c.hi);
        // One register is two bytes. It stands at the start of the image, not at an offset derived
        // from its address 98.
        EXPECT_EQ(ab.mid(2), QByteArray(MemoryImage::Size - 2, '\xAA'));

        // The address is written only: reading it changes nothing.
        EXPECT_TRUE(g.ConvertMemorySetupToUserSetup(1, QByteArray(MemoryImage::Size, '\x07')));
        EXPECT_EQ(g.NetworkAdd(), c.relative);
        EXPECT_EQ(g.StartNetworkAdd(), c.start);
    }
}

TEST_F(GroupRecordTest, RealAddressOfZeroOrBelowIsAnError) {
    // The sums start + relative - 1 are 0, 0, -3 and -1.
    const qint16 pairs[][2] = {{0, 1}, {1, 0}, {-5, 3}, {0, 0}};
    for (const auto& pair : pairs) {
        CGruppoMaster g;
        g.setStartNetworkAdd(pair[0]);
        g.setNetworkAdd(pair[1]);
        EXPECT_EQ(ErrorOf([&] { g.RealNetworkAdd(); }).number(), 5);
        QByteArray ab = UsedImage();
        const ProgramError error = ErrorOf([&] { g.ConvertUserSetupToMemorySetup(1, ab); });
        // The error names the group, so that a user with several groups can tell which one has the
        // wrong address.
        EXPECT_TRUE(error.description().contains("Group without name")) << error.description().toStdString();
        // The address must be computed before the first byte is stored, or a failed call would
        // leave a half-written image.
        EXPECT_EQ(ab, UsedImage()) << "nothing written";
    }
    EXPECT_TRUE(traceLines().contains(QString::fromUtf8("Il valore reale dell'indirizzo di rete è <=0")));

    // 32767 + 2 - 1 is 32768, one more than a signed 16-bit address can hold, so this is error 6
    // and not the error 5 of the low addresses.
    CGruppoMaster big;
    big.setStartNetworkAdd(32767);
    big.setNetworkAdd(2);
    EXPECT_EQ(ErrorOf([&] { big.RealNetworkAdd(); }).number(), 6);
}

TEST(CGruppoMaster, GetDataAndSetDataLeaveTheMasterReportAlone) {
    CGruppoMaster src;
    // The source gets password 1111 and status 0200h, the targets below 2222 and 0400h, so a
    // report word copied by mistake is visible.
    src.ProcessInstrModule(InstrBlock({{2, 0x0200}}, 1, 1111));
    src.setNomeImpianto("Plant");
    src.setNomeGruppo("Group");
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
        src.setModulo(i, i % 2 ? 2 : 4);
    src.setTipoImpianto(1);
    src.setTipoComunicazione(2);
    src.setStartNetworkAdd(30);
    src.setTelephoneNumber("+39045123456");
    src.setNetworkAdd(4);
    src.setNextNetworkAdd(7);

    // Both directions must give the same result, so one check serves GetData and SetData.
    const auto expectCopied = [&](const CGruppoMaster& dst) {
        EXPECT_EQ(dst.NomeImpianto(), "Plant");
        EXPECT_EQ(dst.NomeGruppo(), "Group");
        for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
            EXPECT_EQ(dst.Modulo(i), i % 2 ? 2 : 4) << i;
        EXPECT_EQ(dst.TipoImpianto(), 1);
        EXPECT_EQ(dst.TipoComunicazione(), 2);
        EXPECT_EQ(dst.StartNetworkAdd(), 30);
        EXPECT_EQ(dst.TelephoneNumber(), "+39045123456");
        EXPECT_EQ(dst.NetworkAdd(), 4);
        EXPECT_EQ(dst.NextNetworkAdd(), 7);
        // Its own master report, not the source's.
        EXPECT_EQ(dst.ModuloStatus(0), 0x0400);
        EXPECT_EQ(dst.PasswordSetup(), 2222);
    };
    CGruppoMaster viaGet;
    viaGet.ProcessInstrModule(InstrBlock({{3, 0x0400}}, 0, 2222));
    // GetData fills the record passed to it, whereas SetData fills the record it is called on.
    src.GetData(viaGet);
    expectCopied(viaGet);
    CGruppoMaster viaSet;
    viaSet.ProcessInstrModule(InstrBlock({{3, 0x0400}}, 0, 2222));
    viaSet.SetData(src);
    expectCopied(viaSet);

    // Another class name: nothing is copied either way.
    CGruppoMaster other;
    // The class name belongs to the single object and can be changed, and both calls compare it
    // before they copy. A mismatch is passed over without an error.
    other.setClassName("CGruppoMasterCopy");
    src.GetData(other);
    other.SetData(src);
    EXPECT_EQ(other.NomeGruppo(), "Group without name");
    EXPECT_EQ(other.Modulo(0), 0);
}

TEST(CGruppoMaster, ReportOfALocalRs485Group) {
    CGruppoMaster g;
    g.setNomeGruppo("Roof A");
    g.setStartNetworkAdd(1);
    g.setNetworkAdd(3);
    // The seven known codes come first, then the unknown code 9 at position 8, then empty
    // positions.
    const qint32 codes[] = {2, 5, 3, 8, 4, 7, 6, 9, 0, 0, 0, 0, 0, 0, 0};
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
        g.setModulo(i, codes[i]);

    const QList<ReportRow> rows = ReportOf(g);
    // Title, heading, group name, position 0 and address make five rows, and the 15 module
    // positions follow.
    ASSERT_EQ(rows.size(), 20);
    const QString names[] = {"QDX-S / SB", "QDX-SC", "QDX-PA", "QDX-PB",
                             "QDX-O",      "QDX-OA", "QDX-OB", "" /* unknown code 9: an empty cell */};
    EXPECT_EQ(rows[0].nColumn, 1);
    EXPECT_EQ(rows[0].column1, "GROUP CONFIGURATION MODULES");
    EXPECT_EQ(rows[1].column1, "#SBAC#PARAMETER NAME");
    EXPECT_EQ(rows[1].column2, "#SBAC#PARAMETER VALUE");
    EXPECT_EQ(rows[2].column1, "#SB#Group name");
    EXPECT_EQ(rows[2].column2, "Roof A");
    EXPECT_EQ(rows[3].column1, "#SB#Module type (Position 0)");
    // Position 0 has no module code in the record; the report prints a fixed name for it.
    EXPECT_EQ(rows[3].column2, "QDX-M");
    EXPECT_EQ(rows[4].column1, "#SB#Network address");
    EXPECT_EQ(rows[4].column2, "3");
    // Position p is module index p - 1 and stands in report row 4 + p.
    for (int p = 1; p <= 15; ++p) {
        const ReportRow& row = rows[4 + p];
        EXPECT_EQ(row.nColumn, 2);
        EXPECT_EQ(row.column1, QStringLiteral("#SB#Module type (Position %1)").arg(p));
        // An unknown code gives an empty cell, while code 0 is printed as "None".
        EXPECT_EQ(row.column2, p <= 8 ? names[p - 1] : QStringLiteral("None")) << p;
    }
}

TEST(CGruppoMaster, ReportOfAModemGroupShowsTheTelephoneNumber) {
    // Both GSM and remote RS485 groups are reached by modem, so the telephone number takes the row
    // of the network address and the row count stays 20.
    for (qint16 comm : {qint16(1), qint16(2)}) {
        CGruppoMaster g;
        g.setTipoComunicazione(comm);
        g.setTelephoneNumber("+390451234567");
        // 4321 does not occur in the telephone number, so finding it in a cell could only come
        // from the password.
        g.ProcessInstrModule(InstrBlock({}, 0, 4321));
        const QList<ReportRow> rows = ReportOf(g);
        ASSERT_EQ(rows.size(), 20);
        EXPECT_EQ(rows[4].column1, "#SB#Telephone number");
        EXPECT_EQ(rows[4].column2, "+390451234567");
        for (const ReportRow& row : rows)
            EXPECT_FALSE(row.column2.contains("4321")) << "the password word is never printed";
    }
}

// Adds an archive with one stored group to the trace fixture. The base class is built first and
// destroyed last, so the trace is in place for as long as the archive exists.
class GroupArchiveTest : public GroupRecordTest {
protected:
    // The leading :: selects the free function; without it the name would mean this member, which
    // takes no argument.
    QString criterion() const { return ::criterion(archive.GroupId()); }
    QVariant column(const QString& name) {
        // A column name cannot be bound as a parameter, so it is joined to the text; the group's
        // identifier is bound.
        return archive.Value(QStringLiteral("SELECT ") + name + " FROM CGruppoMaster WHERE IDGruppo = ?",
                             {archive.GroupId()});
    }

    TestArchive archive;
};

TEST_F(GroupArchiveTest, RowRoundTripLeavesPlantNameStatusesAndPasswordOut) {
    // Read before saving, to be compared with the value after it.
    const QVariant plant = column("IDImpianto");
    CGruppoMaster written;
    written.setNomeImpianto("Plant never stored");
    written.setNomeGruppo(QString::fromUtf8("Tetto sud è"));
    written.ProcessInstrModule(InstrBlock({{2, 0x0200}}, 1, 29517));
    const qint32 codes[] = {2, 5, 3, 8, 4, 7, 6, 4, 4, 2, 2, 2, 0, 0, 5};
    // Replaces the code decoded from the block, but the status 0200h of position 0 stays in the
    // record, so the check further down can tell whether it was stored.
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
        written.setModulo(i, codes[i]);
    written.setTipoImpianto(1);
    written.setTipoComunicazione(2);
    written.setStartNetworkAdd(200);
    written.setNetworkAdd(12);
    written.setNextNetworkAdd(13);
    written.setTelephoneNumber("0039045");
    written.SaveDataInADORS(criterion());

    EXPECT_EQ(column("m_Modulo01").toInt(), 2);
    EXPECT_EQ(column("m_Modulo04").toInt(), 8);
    EXPECT_EQ(column("m_Modulo15").toInt(), 5);
    EXPECT_EQ(column("m_StartNetworkAdd").toInt(), 200);
    EXPECT_EQ(column("IDImpianto"), plant) << "the plant's row is not this class's";
    // Saving updates the row that the criterion finds and adds no second one.
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CGruppoMaster").toInt(), 1);

    // A new record starts from the defaults, so whatever differs from them below was loaded from
    // the row.
    CGruppoMaster read;
    read.LoadDataFromADORS(criterion());
    EXPECT_EQ(read.NomeImpianto(), "Plant without name");
    EXPECT_EQ(read.NomeGruppo(), written.NomeGruppo());
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
        EXPECT_EQ(read.Modulo(i), written.Modulo(i)) << i;
    EXPECT_EQ(read.TipoImpianto(), 1);
    EXPECT_EQ(read.TipoComunicazione(), 2);
    EXPECT_EQ(read.StartNetworkAdd(), 200);
    EXPECT_EQ(read.NetworkAdd(), 12);
    EXPECT_EQ(read.NextNetworkAdd(), 13);
    EXPECT_EQ(read.TelephoneNumber(), "0039045");
    // Statuses and password have to come from the master again after a load; until then they hold
    // their default 0.
    EXPECT_EQ(read.ModuloStatus(0), 0);
    EXPECT_EQ(read.PasswordSetup(), 0);

    const QStringList lines = traceLines();
    EXPECT_TRUE(lines.contains("Apertura tabella:CGruppoMaster"));
    EXPECT_TRUE(lines.contains(QString::fromUtf8("SaveVariable m_NomeGruppo=Tetto sud è")));
    EXPECT_TRUE(lines.contains("SaveVariable m_Modulo15=5"));
    EXPECT_TRUE(lines.contains("SaveVariable m_TelephoneNumber=0039045"));
    // Saving traces fields with their values, so the password and the unsaved plant name must be
    // kept out of the trace as well as out of the row.
    EXPECT_FALSE(lines.join('\n').contains("29517"));
    EXPECT_FALSE(lines.join('\n').contains("Plant never stored"));
}

TEST_F(GroupArchiveTest, MissingRowIsAnError) {
    CGruppoMaster g;
    EXPECT_EQ(ErrorOf([&] { g.LoadDataFromADORS(QStringLiteral("IDGruppo=999")); }).number(), 3021);
    // The failed load leaves the record as it was.
    EXPECT_EQ(g.NomeGruppo(), "Group without name");
    EXPECT_TRUE(
        traceLines().contains("Record non trovato con il criterio:IDGruppo=999 nella tabella CGruppoMaster"));
}
