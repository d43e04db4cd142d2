// The plant file reader's checks: the header, whole blocks, and a plant's
// kinds, addresses and group count the same and in range throughout.
#include "archive/PlantFileReader.h"
#include "archive/CGestioneImpianti.h"
#include "archive/PlantFileFormat.h"
#include "archive/PlantFileWriter.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "tests/archive/GroupFixture.h"
#include "tests/archive/PlantFixture.h"
#include "tests/support/TestArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace PlantFixture;
using G = CGruppoMaster;

namespace {

// Offsets of a block's fields.
constexpr int NetworkAddAt = 288;
// Counted from the start of a group's block, not of the file; add the block's own offset to reach
// the word in the file.
constexpr int NextAt = 290;
constexpr int StartAt = 292;
constexpr int PlantTypeAt = 294;
constexpr int CommunicationAt = 296;
// The telephone field has 15 characters, so the images begin at 298 + 15 = 313.
constexpr int TelephoneAt = 298;
// The header is a name of 50 bytes and three words of 2 bytes: 50 + 6 = 56.
constexpr int FirstBlock = 56;
// A block without modules has 529 bytes: 313 for the record, 182 for the four fixed slots, 15 * 2
// for the empty places and 4 for the reset list. Each module replaces the 2 bytes of its place by
// its own image, so four modules give 529 - 8 + 186 = 707.
constexpr int FirstBlockSize = 529 - 4 * 2 + 52 + 26 + 56 + 52; // string, I/O, environment, string

// A plant file written by the program, and its blocks' offsets.
struct SampleFile {
    QByteArray bytes;
    // Start of each block in file order. With three groups these are 56, 56 + 707 = 763 and 763 +
    // 529 = 1292.
    std::vector<int> blocks;
};

// Stores a real plant and lets the writer make the bytes, so the reader is tested on what the
// program itself writes. The groups have the relative addresses 1 to `groups`, with start address
// 10.
SampleFile Sample(TestArchive& archive, qint16 plantType, qint16 communication, int groups) {
    const qint32 plant = ArchiveCatalogue::NewPlant(archive.Connection(), communication);
    for (int g = 1; g <= groups; ++g) {
        CGruppoMaster group;
        group.setNomeGruppo(QStringLiteral("G%1").arg(g));
        group.setTipoImpianto(plantType);
        group.setTipoComunicazione(communication);
        group.setStartNetworkAdd(10);
        group.setNetworkAdd(static_cast<qint16>(g));
        // The same value in each group, as the reader refuses a plant whose groups disagree on it.
        group.setNextNetworkAdd(static_cast<qint16>(groups + 1));
        group.setTelephoneNumber(communication == G::LocalRs485 ? QString() : QStringLiteral("+390212345"));
        // Modules in the first group alone give blocks of two sizes, so a reader that stepped by a
        // fixed size would lose its place at the second block.
        GroupFixture::SetModules(group, g == 1 ? std::vector<qint32>{G::QdxS, G::QdxO, G::QdxPB, G::QdxSC}
                                               : std::vector<qint32>{});
        AddSavedGroup(archive.Connection(), plant, group);
    }
    CGestioneImpianti set;
    SampleFile file{PlantFileWriter::Bytes(plant, QStringLiteral("Farm"), set), {}};
    // Repeats the writer's layout by hand; if the modules of the first group change,
    // FirstBlockSize must change with them.
    for (int g = 0, at = FirstBlock; g < groups; ++g) {
        file.blocks.push_back(at);
        at += g == 0 ? FirstBlockSize : 529;
    }
    return file;
}

// Built at the first call and shared by the tests after it. The archive is gone once the bytes are
// made, and callers that change the bytes take a copy.
const SampleFile& Complex() {
    static const SampleFile file = [] {
        TestArchive archive;
        return Sample(archive, G::ComplexPlant, G::LocalRs485, 3);
    }();
    return file;
}

// The folder of the seeds of the reader's fuzz target: the files these tests make.
QString Seeds() {
    // Placed beside the test program; mkpath also succeeds when the folder is already there, so
    // each test can call this.
    const QString folder = QCoreApplication::applicationDirPath() + "/plantfile-seeds";
    QDir().mkpath(folder);
    return folder;
}

bool Accepted(const QByteArray& bytes) {
    return PlantFileReader::Parse(bytes).has_value();
}

} // namespace

TEST(PlantFileReader, ReadsEveryBlockOfTheProgramsOwnFile) {
    const SampleFile& sample = Complex();
    WriteAll(Seeds() + "/complex.QDX", sample.bytes);
    // 56 + 707 + 2 * 529 = 1821 bytes.
    ASSERT_EQ(sample.bytes.size(), FirstBlock + FirstBlockSize + 2 * 529);
    const std::optional<PlantFileContent> content = PlantFileReader::Parse(sample.bytes);
    ASSERT_TRUE(content);
    ASSERT_EQ(content->groups.size(), 3u);
    const PlantFileGroup& first = content->groups[0];
    // Modules count from 0 but bus images from 1: modules[2] belongs to images[3], and the empty
    // place modules[4] to images[5], which has 2 bytes.
    EXPECT_EQ(first.modules[0], G::QdxS);
    EXPECT_EQ(first.modules[2], G::QdxPB);
    EXPECT_EQ(first.modules[4], G::NoModule);
    EXPECT_EQ(first.images[0].size(), 56);
    EXPECT_EQ(first.images[16].size(), 22);
    EXPECT_EQ(first.images[17].size(), 20);
    EXPECT_EQ(first.images[18].size(), 84);
    EXPECT_EQ(first.images[1].size(), 52);
    EXPECT_EQ(first.images[2].size(), 26);
    EXPECT_EQ(first.images[3].size(), 56);
    EXPECT_EQ(first.images[5].size(), 2);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(content->groups[size_t(g)].networkAdd, g + 1);
        // The group name starts at 61, after 10 bytes for the program's mark and 51 for the plant
        // name. The closing zero is compared too, so a longer name would not pass.
        EXPECT_EQ(content->groups[size_t(g)].namesBlock.mid(61, 3),
                  QByteArray("G") + QByteArray::number(g + 1) + '\0');
    }
}

TEST(PlantFileReader, TheImageSizesAreThoseOfTheObjects) {
    // The reader sizes the images from the module codes alone: they must match the objects' own groups.
    using G = CGruppoMaster;
    CGruppoMaster group;
    // Seven different modules leave places 7 to 14 empty, so the sizes of modules and of empty
    // places are both compared.
    GroupFixture::SetModules(group, {G::QdxS, G::QdxPA, G::QdxO, G::QdxSC, G::QdxOB, G::QdxOA, G::QdxPB});
    CGestioneImpianti set;
    // Create alone is enough, as sizes depend on the layout and not on loaded values; no archive
    // is needed.
    set.Create(group);
    for (qint16 slot = 0; slot < 19; ++slot) {
        SCOPED_TRACE(slot);
        int bytes = 0;
        // Summed because the objects may split a slot into several images, while the reader knows
        // one size for the slot.
        for (const QByteArray& image : GroupFixture::Images(*set.ModuloProgramMemory(slot)))
            bytes += image.size();
        const int expected = slot == 0    ? 56
                             : slot == 16 ? 22
                             : slot == 17 ? 20
                             : slot == 18
                                 ? 84
                                 : PlantFileFormat::BusImageSize(group.Modulo(static_cast<qint16>(slot - 1)));
        EXPECT_EQ(bytes, expected);
    }
}

TEST(PlantFileReader, RefusesOtherProgramsVersionsAndDamagedFiles) {
    using Change = std::function<void(QByteArray&, const std::vector<int>&)>;
    struct Case {
        const char* what;
        Change change;
        bool accepted;
    };
    const auto name = [](const char* text) {
        // Padding to 50 keeps the name field's length, so the versions and blocks behind it stay
        // in place and the name is the one thing changed.
        return [text](QByteArray& f, const std::vector<int>&) {
            f.replace(0, 50, QByteArray(text).leftJustified(50));
        };
    };
    const auto word = [](int at, qint16 value) {
        // Captured by value, since the returned lambda is called after this function has ended.
        // `at` counts from the start of the file.
        return [at, value](QByteArray& f, const std::vector<int>&) { SetWordAt(f, at, value); };
    };
    const auto inBlock = [](size_t block, int at, qint16 value) {
        // Here `at` counts from the start of the block, and the block's offset is looked up when
        // the case runs.
        return [block, at, value](QByteArray& f, const std::vector<int>& b) {
            SetWordAt(f, b[block] + at, value);
        };
    };
    // The address cases stand on both sides of the limit: start 10 with relative 238 is 10 + 238 -
    // 1 = 247 and accepted, 239 gives 248 and is refused. Module codes are two bytes each from
    // 258, so 258 + 28 is the last place, 14. The name with a trailing blank is accepted because
    // padding makes it the same 50 bytes.
    const Case cases[] = {
        {"unchanged", [](QByteArray&, const std::vector<int>&) {}, true},
        {"another edition", name("Ixa-LumenDeskDEU"), false},
        {"other letter case", name("ixa-lumendesktest"), false},
        {"the name with a trailing blank kept", name("Ixa-LumenDeskTest "), true},
        {"major version 2", word(50, 2), false},
        {"major version 0", word(50, 0), false},
        {"minor version 219", word(52, 219), false},
        {"minor version 220", word(52, 220), true},
        {"minor version 221", word(52, 221), true},
        {"minor version 300", word(52, 300), true},
        {"another edition number", word(54, 7), true},
        {"header only", [](QByteArray& f, const std::vector<int>&) { f.truncate(56); }, false},
        {"cut inside the header", [](QByteArray& f, const std::vector<int>&) { f.truncate(30); }, false},
        {"cut inside the last block", [](QByteArray& f, const std::vector<int>&) { f.chop(1); }, false},
        {"cut inside a group record",
         [](QByteArray& f, const std::vector<int>& b) { f.truncate(b[2] + 200); }, false},
        {"bytes after the last block", [](QByteArray& f, const std::vector<int>&) { f.append(100, '\0'); },
         false},
        {"module code 1", inBlock(1, 258, 1), false},
        {"module code 9", inBlock(2, 258 + 28, 9), false},
        {"negative module code", inBlock(0, 258 + 10, -1), false},
        {"plant type 2",
         [&](QByteArray& f, const std::vector<int>& b) {
             // All blocks get the same value, so the groups still agree and the refusal must come
             // from the range check.
             for (int at : b)
                 SetWordAt(f, at + PlantTypeAt, 2);
         },
         false},
        {"communication type 3",
         [&](QByteArray& f, const std::vector<int>& b) {
             // Changed in all blocks for the same reason; a difference in one group has its own
             // case below.
             for (int at : b)
                 SetWordAt(f, at + CommunicationAt, 3);
         },
         false},
        {"communication type of one group", inBlock(1, CommunicationAt, 1), false},
        {"plant type of one group", inBlock(2, PlantTypeAt, 0), false},
        {"start address of one group", inBlock(1, StartAt, 11), false},
        {"next address of one group", inBlock(2, NextAt, 9), false},
        {"relative address 0", inBlock(1, NetworkAddAt, 0), false},
        {"real address 248", inBlock(2, NetworkAddAt, 239), false},
        {"real address 247", inBlock(2, NetworkAddAt, 238), true},
        {"start address 0",
         [&](QByteArray& f, const std::vector<int>& b) {
             // With start 0 the first group's real address would be 0 + 1 - 1 = 0, below the
             // range.
             for (int at : b)
                 SetWordAt(f, at + StartAt, 0);
         },
         false},
        {"telephone with a letter",
         [](QByteArray& f, const std::vector<int>& b) { f.replace(b[0] + TelephoneAt, 3, "12a"); }, false},
        {"telephone of digits and +",
         [](QByteArray& f, const std::vector<int>& b) { f.replace(b[0] + TelephoneAt, 4, "+391"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = Complex().bytes;
        c.change(bytes, Complex().blocks);
        QString reason;
        EXPECT_EQ(PlantFileReader::Parse(bytes, &reason).has_value(), c.accepted) << reason.toStdString();
        // A reason is given exactly when the file is refused; an accepted file must leave it
        // empty.
        EXPECT_EQ(reason.isEmpty(), c.accepted);
    }
}

TEST(PlantFileReader, LimitsTheGroupsAndTheSize) {
    TestArchive archive;
    struct Case {
        const char* what;
        qint16 plantType;
        qint16 communication;
        int copies;
        int groups; // 0: refused
    };
    // Each file repeats one group's block, so all its groups have relative address 1 and the
    // number of groups is what is tested. A simple plant stops after its first block and accepts
    // the two behind it, whereas in a complex plant each further block is read as a group.
    const Case cases[] = {
        {"a simple plant reads one group", G::SimplePlant, G::LocalRs485, 3, 1},
        {"247 RS485 groups", G::ComplexPlant, G::LocalRs485, 247, 247},
        {"248 RS485 groups", G::ComplexPlant, G::LocalRs485, 248, 0},
        {"10 GSM groups", G::ComplexPlant, G::Gsm, 10, 10},
        {"11 GSM groups", G::ComplexPlant, G::Gsm, 11, 0},
        // One modem before a whole network: only the network's addresses limit it.
        {"11 remote RS485 groups", G::ComplexPlant, G::RemoteRs485, 11, 11},
        {"247 remote RS485 groups", G::ComplexPlant, G::RemoteRs485, 247, 247},
        {"248 remote RS485 groups", G::ComplexPlant, G::RemoteRs485, 248, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The plants of all cases share one archive; that does no harm, as the writer takes the
        // groups of the given plant.
        const SampleFile one = Sample(archive, c.plantType, c.communication, 1);
        WriteAll(Seeds() + "/" + c.what + ".QDX", one.bytes);
        // The header is taken once, then the block is appended as often as the case asks.
        QByteArray bytes = one.bytes.left(FirstBlock);
        for (int i = 0; i < c.copies; ++i)
            bytes += one.bytes.mid(FirstBlock);
        const std::optional<PlantFileContent> content = PlantFileReader::Parse(bytes);
        // A refused file counts as 0 groups, which no accepted file can have.
        EXPECT_EQ(content ? int(content->groups.size()) : 0, c.groups);
    }
    QByteArray huge = Sample(archive, G::ComplexPlant, G::LocalRs485, 2).bytes;
    // Shows that the bytes are accepted before they are enlarged, so the refusal below is due to
    // what is appended.
    ASSERT_TRUE(Accepted(huge));
    huge.append(int(PlantFileFormat::MaxFileSize), '\0');
    QString reason;
    EXPECT_FALSE(PlantFileReader::Parse(huge, &reason));
    // The zeros would also be refused as bytes after the last block; this reason shows that the
    // size is checked before the blocks are read.
    EXPECT_EQ(reason, "larger than any plant file");
}
