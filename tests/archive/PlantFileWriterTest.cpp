// The plant file's bytes: header, group record part, the images in slot
// order 0, 16, 17, 18, 1..15, and the reset list.
#include "archive/PlantFileWriter.h"
#include "archive/CGestioneImpianti.h"
#include "archive/PlantFileFormat.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "tests/archive/GroupFixture.h"
#include "tests/archive/PlantFixture.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestArchive.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace PlantFixture;

namespace {

// The program file name of the tests, put back after each case.
struct ProgramName {
    // The name is global to the program, so it holds for everything run while this object lives.
    // The destructor sets the fixed test name, not the one found before, so these objects should
    // not be nested.
    explicit ProgramName(const QString& name) { ProgramInfo::setProgramFileName(name); }
    ~ProgramName() { ProgramInfo::setProgramFileName(QStringLiteral("Ixa-LumenDeskTest")); }
};

// The device images of a set built and loaded for the group, in file order.
QByteArray ExpectedImages(qint32 IDGruppo, CGruppoMaster& group) {
    // A new set, created from the group and then loaded, so the expected bytes come from the
    // archive and not from the set the writer used.
    CGestioneImpianti set;
    set.Create(group);
    set.LoadDataFromADORS(criterion(IDGruppo));
    QByteArray bytes;
    for (const int slot : PlantFileFormat::ImageOrder)
        for (const QByteArray& image :
             GroupFixture::Images(*set.ModuloProgramMemory(static_cast<qint16>(slot))))
            bytes += image;
    return bytes;
}

} // namespace

TEST(PlantFileWriter, ASimplePlantOfOneGroupWithoutModulesIs585Bytes) {
    struct Case {
        const char* program;
        qint16 edition;
    };
    // The edition number follows from the ending of the program name; the test name gets 1, like
    // ENG.
    const Case cases[] = {{"Ixa-LumenDeskTest", 1}, {"Ixa-LumenDeskITA", 0}, {"Ixa-LumenDeskENG", 1},
                          {"Ixa-LumenDeskESP", 2},  {"Ixa-LumenDeskDEU", 3}, {"Ixa-LumenDeskFRA", 4}};
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const qint32 plant = ArchiveCatalogue::NewPlant(db, 0);
    CGruppoMaster group;
    group.setNomeGruppo("Roof east");
    group.setStartNetworkAdd(12);
    group.setNetworkAdd(3);
    group.setNextNetworkAdd(4);
    group.setTelephoneNumber("+3902123");
    const qint32 id = AddSavedGroup(db, plant, group, [](CGestioneImpianti& set) {
        set.QdxMMainParameter().setPassword(4321);
        set.ResetCmd().setListResetCmd(0x01020304);
    });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // Must live until Bytes has run, since the header takes its name and edition from the
        // program file name at that time.
        ProgramName name(c.program);
        CGestioneImpianti set;
        const QByteArray file = PlantFileWriter::Bytes(plant, QStringLiteral("Farm"), set);
        // 56 for the header and 529 for one block without modules. The ASSERT protects the reads
        // at fixed offsets below.
        ASSERT_EQ(file.size(), 585);
        const QByteArray program = QByteArray(c.program).leftJustified(50, ' ');
        EXPECT_EQ(file.left(50), program);
        EXPECT_EQ(WordAt(file, 50), 1);
        EXPECT_EQ(WordAt(file, 52), 222);
        EXPECT_EQ(WordAt(file, 54), c.edition);

        const QByteArray block = file.mid(56);
        // The length is given because the text contains a zero byte. Names end with a zero, while
        // the program name in the header is filled with blanks.
        EXPECT_EQ(block.left(10), QByteArray("Ixa-Lumen\0", 10));
        EXPECT_EQ(block.mid(10, 5), QByteArray("Farm\0", 5));
        EXPECT_EQ(block.mid(61, 10), QByteArray("Roof east\0", 10));
        // The rest of the group name's field is zero up to 256, so no leftover memory reaches the
        // file.
        EXPECT_EQ(block.mid(71, 256 - 71), QByteArray(256 - 71, '\0'));
        EXPECT_EQ(WordAt(block, 256), 14) << "start 12 + relative 3 - 1";
        for (int p = 0; p < 15; ++p)
            EXPECT_EQ(WordAt(block, 258 + 2 * p), 0);
        EXPECT_EQ(WordAt(block, 288), 3);
        EXPECT_EQ(WordAt(block, 290), 4);
        EXPECT_EQ(WordAt(block, 292), 12);
        EXPECT_EQ(WordAt(block, 294), 0);
        EXPECT_EQ(WordAt(block, 296), 0);
        // Eight characters and seven blanks: unlike the names, the telephone is filled with blanks
        // to 15.
        EXPECT_EQ(block.mid(298, 15), QByteArray("+3902123       "));
        // The images take 529 - 313 - 4 = 212 bytes: 182 for the fixed slots and 2 for each of the
        // 15 empty places.
        EXPECT_EQ(block.mid(313, 529 - 313 - 4), ExpectedImages(id, group));
        // The reset list is stored with the lowest byte first, so 0x01020304 becomes 04 03 02 01.
        EXPECT_EQ(block.right(4), QByteArray("\x04\x03\x02\x01", 4));
    }
}

TEST(PlantFileWriter, BlocksGrowWithTheBusModulesAndFollowTheRelativeAddresses) {
    using G = CGruppoMaster;
    struct Case {
        const char* name;
        std::vector<qint32> modules;
        qint16 networkAdd;
        // Worked out by hand from the modules. The mixed group has 529 - 4 * 2 + 216 = 737 bytes;
        // the group of fifteen has no empty place, so its size is added up from the parts: 313 +
        // 182 + 78 + 56 + 572 + 4 = 1205.
        int blockSize;
    };
    // Written out of address order: the file follows the addresses.
    const Case cases[] = {
        {"strings", {G::QdxS}, 4, 529 - 2 + 52},
        {"none", {}, 1, 529},
        {"i/o", {G::QdxO, G::QdxOB, G::QdxOA}, 3, 529 - 6 + 3 * 26},
        {"mixed", {G::QdxPA, G::QdxS, G::QdxSC, G::QdxPB}, 2, 529 - 8 + 56 + 52 + 52 + 56},
        {"fifteen",
         {G::QdxOA, G::QdxO, G::QdxOB, G::QdxPB, G::QdxS, G::QdxSC, G::QdxS, G::QdxSC, G::QdxS, G::QdxSC,
          G::QdxS, G::QdxSC, G::QdxS, G::QdxSC, G::QdxS},
         5,
         313 + 182 + 3 * 26 + 56 + 11 * 52 + 4},
    };
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const qint32 plant = ArchiveCatalogue::NewPlant(db, 0);
    for (const Case& c : cases) {
        CGruppoMaster group;
        group.setNomeGruppo(c.name);
        group.setTipoImpianto(G::ComplexPlant);
        group.setNetworkAdd(c.networkAdd);
        group.setNextNetworkAdd(6);
        GroupFixture::SetModules(group, c.modules);
        // The reset list gets the group's address, so the end of each block tells which group it
        // belongs to.
        AddSavedGroup(db, plant, group,
                      [&](CGestioneImpianti& set) { set.ResetCmd().setListResetCmd(c.networkAdd); });
    }
    CGestioneImpianti set;
    const QByteArray file = PlantFileWriter::Bytes(plant, QStringLiteral("Farm"), set);
    int offset = 56;
    for (const qint16 address : {1, 2, 3, 4, 5}) {
        // The result is used without a check, so each address from 1 to 5 must have a case.
        const Case& c = *std::find_if(std::begin(cases), std::end(cases),
                                      [&](const Case& k) { return k.networkAdd == address; });
        SCOPED_TRACE(c.name);
        // Stops before the reads below can run past the end of the file, for instance when a block
        // is shorter than expected.
        ASSERT_LE(offset + c.blockSize, file.size());
        EXPECT_EQ(file.mid(offset + 61, qstrlen(c.name)), QByteArray(c.name));
        EXPECT_EQ(WordAt(file, offset + 288), address);
        for (size_t p = 0; p < c.modules.size(); ++p)
            EXPECT_EQ(WordAt(file, offset + 258 + 2 * int(p)), c.modules[p]);
        EXPECT_EQ(WordAt(file, offset + 294), 1);
        // Reads the low word of the four-byte list, enough for addresses this small. A wrong block
        // size would show here before the next block is read.
        EXPECT_EQ(WordAt(file, offset + c.blockSize - 4), address) << "the reset list ends the block";
        offset += c.blockSize;
    }
    // The blocks fill the file exactly; nothing follows the last reset list.
    EXPECT_EQ(offset, file.size());
}

TEST(PlantFileWriter, ReplacesAnEarlierFileWholeOrNotAtAll) {
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const qint32 plant = ArchiveCatalogue::NewPlant(db, 0);
    CGruppoMaster group;
    AddSavedGroup(db, plant, group);
    QTemporaryDir dir;
    const QString path = dir.filePath("plant.QDX");
    // Longer than the 585 bytes of the new file, so a save that wrote over it without cutting it
    // would leave a tail of x.
    WriteAll(path, QByteArray(5000, 'x'));
    CGestioneImpianti set;
    EXPECT_TRUE(set.Export(path, plant, QStringLiteral("Farm")));
    EXPECT_EQ(ReadAll(path).size(), 585);
    // The same set is used again after the export and must give the same bytes.
    EXPECT_EQ(ReadAll(path), PlantFileWriter::Bytes(plant, QStringLiteral("Farm"), set));

    // A file system that takes no file: the earlier file stays as it was.
    const QString fixed = QStringLiteral("/proc/version");
    const QByteArray before = ReadAll(fixed);
    // An empty text would make the comparison at the end meaningless.
    ASSERT_FALSE(before.isEmpty());
    // Export throws; turning the failure into a message and a false result is left to
    // PlantFileCommands::ExportTo.
    EXPECT_THROW(set.Export(fixed, plant, QStringLiteral("Farm")), ProgramError);
    EXPECT_EQ(ReadAll(fixed), before);
}

// GoogleTest runs suites whose names end in DeathTest before the others. The statement runs in a
// child process, which must end with the failure code and write the message to its error output.
TEST(PlantFileWriterDeathTest, APlantWithoutGroupsIsAProgrammingError) {
    TestArchive archive;
    const qint32 plant = ArchiveCatalogue::NewPlant(archive.Connection(), 0);
    CGestioneImpianti set;
    // The box is closed in the dying child only: the other tests answer their boxes themselves.
    EXPECT_EXIT(
        {
            CloseMessageBoxesWhenShown();
            PlantFileWriter::Bytes(plant, QStringLiteral("Empty"), set);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "Non ci sono gruppi per questo impianto!!!");
}
