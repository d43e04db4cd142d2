// The save and open commands of plant files: a plant saved and opened again
// as a new plant, refusals told with string 1007 and nothing added, the
// proposed file name, the passwords asked before a save, and a failed save.
#include "archive/PlantFileCommands.h"
#include "archive/CGestioneImpianti.h"
#include "archive/PlantFileWriter.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "model/MasterCode.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "platform/TableRecordSet.h"
#include "tests/archive/GroupFixture.h"
#include "tests/archive/PlantFixture.h"
#include "tests/archive/WindowTestTools.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestTrace.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace PlantFixture;
using G = CGruppoMaster;

namespace {

// The whole message is kept here so that a box can be compared word for word once %1 is replaced
// by the path; the order of \n\r belongs to the text.
const QString NotCompatible =
    QStringLiteral("Error occurred while configuration file importing %1.\n\rFile not compatible !!!.");

// One entry for each group that ComplexPlant adds, in the order of adding, which is not the order
// of the addresses.
struct StoredGroup {
    qint32 id;
    QString name;
};

// A complex RS485 plant of three groups added out of address order: a group
// of fifteen modules with values away from the defaults, one of the master
// alone, one with a string and an environment module.
std::vector<StoredGroup> ComplexPlant(DbConnection& db, qint32 plant) {
    std::vector<StoredGroup> groups;
    // The modules are set before the group is saved, since a group's set is laid out from its
    // module codes; `fill` then gets that set, to move values away from the defaults.
    const auto add = [&](const char* name, qint16 address, const std::function<void(G&)>& modules,
                         const std::function<void(CGestioneImpianti&)>& fill) {
        G group;
        group.setNomeGruppo(name);
        group.setTipoImpianto(G::ComplexPlant);
        // Start 20 and next 4 are the same in all three groups, because the reader refuses a plant
        // whose groups differ in them. Relative addresses count from 1, so the group with address
        // 3 has the real address 20 + 3 - 1 = 22.
        group.setStartNetworkAdd(20);
        group.setNetworkAdd(address);
        group.setNextNetworkAdd(4);
        modules(group);
        groups.push_back({AddSavedGroup(db, plant, group, fill), name});
    };
    add(
        "Inverters", 3,
        [](G& g) {
            GroupFixture::SetModules(g, {G::QdxS, G::QdxPA});
        },
        [](CGestioneImpianti& set) { set.ResetCmd().setListResetCmd(0x40); });
    // Added second but with the lowest address, so this group comes first in the file and has
    // index 0 in the comparisons of the test below.
    add("Main field", 1, GroupFixture::SetFifteenModules, GroupFixture::FillValues);
    add(
        "Master only", 2, [](G&) {}, [](CGestioneImpianti& set) { set.QdxMMainParameter().setPassword(77); });
    return groups;
}

// The ids come in the order of the catalogue's query. The test below pairs a group with its copy
// by index, so it depends on that order following the relative addresses.
std::vector<qint32> GroupsOf(DbConnection& db, qint32 plant) {
    TableRecordSet rs(db);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {plant});
    std::vector<qint32> ids;
    for (; !rs.Eof(); rs.MoveNext())
        ids.push_back(rs.Field("IDGruppo").toInt());
    return ids;
}

// Every device image of a group's set, loaded from the archive, by slot.
struct Loaded {
    G group;
    CGestioneImpianti set;
    explicit Loaded(qint32 id) {
        // The group is loaded first because Create lays out the set from the group's modules; the
        // set's own load then fills the objects that Create made.
        group.LoadDataFromADORS(criterion(id));
        set.Create(group);
        set.LoadDataFromADORS(criterion(id));
    }
    // Slots 1 to 15 belong to the module places 0 to 14; slots 0, 16, 17 and 18 are there whatever
    // the modules. A slot can give more than one image, so comparing two of these lists also
    // compares the number of images.
    std::vector<QByteArray> Images() {
        std::vector<QByteArray> all;
        for (qint16 slot = 0; slot < 19; ++slot)
            for (const QByteArray& image : GroupFixture::Images(*set.ModuloProgramMemory(slot)))
                all.push_back(image);
        return all;
    }
};

// Runs `work` while message boxes are answered with OK; the texts they showed.
QStringList Boxes(const std::function<void()>& work, int expected) {
    // The answers are queued before the work starts, because a message box holds its caller until
    // it is closed. With fewer boxes than expected the returned list is merely shorter, so callers
    // must check its size or content; a box too many is counted by Unexpected.
    PageScript script;
    QStringList texts;
    for (int i = 0; i < expected; ++i)
        script.Then([&](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            // A failed ASSERT leaves this lambda, not the test, and keeps a null box from being
            // used below.
            ASSERT_NE(box, nullptr);
            // Read before the click, which closes the box.
            texts << box->text();
            box->button(QMessageBox::Ok)->click();
        });
    work();
    EXPECT_EQ(script.Unexpected(), 0);
    return texts;
}

} // namespace

// The source plant stays in the archive beside the imported one, so each copy is compared with its
// original after both are loaded from the archive.
TEST(PlantFileCommands, APlantSavedAndOpenedIsANewPlantOfTheSameGroups) {
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const qint32 plant = ArchiveCatalogue::NewPlant(db, 0);
    const std::vector<StoredGroup> stored = ComplexPlant(db, plant);
    QTemporaryDir dir;
    const QString path = dir.filePath("farm.QDX");
    ASSERT_TRUE(PlantFileCommands::ExportTo(path, plant, QStringLiteral("Solar farm"), nullptr));

    const qint32 imported = PlantFileCommands::ImportFrom(path, nullptr);
    // A refused import returns 0, so an id above the source plant's shows both success and a new
    // plant. The ASSERT stops here because the rest queries by this id.
    ASSERT_GT(imported, plant);
    EXPECT_EQ(archive.Value("SELECT m_NomeImpianto FROM CListaImpianti WHERE IDImpianto = ?", {imported})
                  .toString(),
              "Solar farm");
    // The plant's own row holds 0 although its groups are of ComplexPlant, which a group's block
    // stores as 1: the two columns must not be taken for the same value.
    EXPECT_EQ(
        archive.Value("SELECT m_TipoImpianto FROM CListaImpianti WHERE IDImpianto = ?", {imported}).toInt(),
        0);

    const std::vector<qint32> before = GroupsOf(db, plant);
    const std::vector<qint32> after = GroupsOf(db, imported);
    // The loop below indexes both lists up to 2, so a wrong count has to end the test here.
    ASSERT_EQ(after.size(), 3u);
    for (size_t g = 0; g < 3; ++g) {
        Loaded original(before[g]);
        Loaded copy(after[g]);
        SCOPED_TRACE(original.group.NomeGruppo().toStdString());
        EXPECT_NE(after[g], before[g]);
        EXPECT_EQ(copy.group.NomeGruppo(), original.group.NomeGruppo());
        // Expects 1, 2, 3 although the groups were added as 3, 1, 2: the import keeps the order of
        // the addresses.
        EXPECT_EQ(copy.group.NetworkAdd(), qint16(g + 1));
        EXPECT_EQ(copy.group.StartNetworkAdd(), 20);
        EXPECT_EQ(copy.group.NextNetworkAdd(), 4);
        EXPECT_EQ(copy.group.TipoImpianto(), G::ComplexPlant);
        for (qint16 p = 0; p < 15; ++p)
            EXPECT_EQ(copy.group.Modulo(p), original.group.Modulo(p));
        EXPECT_EQ(copy.Images(), original.Images());
        // The reset list is compared by itself because it is not one of the device images; in the
        // file it follows them as the last four bytes of the block.
        EXPECT_EQ(copy.set.ResetCmd().ListResetCmd(), original.set.ResetCmd().ListResetCmd());
        // Equal images would not show a table left empty or filled twice, so the rows are counted
        // too.
        EXPECT_EQ(GroupFixture::RowsPerTable(db, after[g]), GroupFixture::RowsPerTable(db, before[g]));
        // Kept only in the archive: the import gives the default.
        EXPECT_EQ(copy.set.QdxMMainParameter().DataOra(), 0);
    }
    // The alarm-link totals are worked out again from the images.
    Loaded field(after[0]);
    // Index 0 is the group with address 1, the one with fifteen modules and filled values, so its
    // alarm links are not all zero.
    Loaded source(before[0]);
    field.set.LinkAlarm().CustomLoadDataFromADORS(criterion(after[0]));
    source.set.LinkAlarm().CustomLoadDataFromADORS(criterion(before[0]));
    // Guards the comparison that follows: without it, two totals of 0 would pass as equal.
    EXPECT_GT(source.set.LinkAlarm().TotalLinkAlarm(0, 0), 0);
    EXPECT_EQ(field.set.LinkAlarm().TotalLinkAlarm(0, 0), source.set.LinkAlarm().TotalLinkAlarm(0, 0));
    EXPECT_EQ(field.set.LinkAlarm().TotalLinkError(1, 1), source.set.LinkAlarm().TotalLinkError(1, 1));
}

TEST(PlantFileCommands, ARefusedOrDamagedFileIsToldAndAddsNothing) {
    TestTrace trace;
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const qint32 plant = ArchiveCatalogue::NewPlant(db, 0);
    ComplexPlant(db, plant);
    CGestioneImpianti set;
    // Made once in memory; each case damages its own copy, so that one change accounts for each
    // refusal.
    const QByteArray good = PlantFileWriter::Bytes(plant, QStringLiteral("Farm"), set);
    QTemporaryDir dir;
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> change;
    };
    // The last group in the file is the one with address 3. Its string and environment modules
    // make its block 529 - 2 * 2 + 52 + 56 = 633 bytes, so size - 633 + 258 is its first module
    // code. The two groups before it are intact, which shows that a late error adds nothing
    // either. Cutting 3 bytes lands inside the closing reset list.
    const Case cases[] = {
        {"another edition", [](QByteArray& f) { f.replace(0, 16, "Ixa-LumenDeskDEU"); }},
        {"major version 2", [](QByteArray& f) { SetWordAt(f, 50, 2); }},
        {"cut short", [](QByteArray& f) { f.chop(3); }},
        {"unknown module in the last group", [](QByteArray& f) { SetWordAt(f, f.size() - 633 + 258, 1); }},
        {"empty", [](QByteArray& f) { f.clear(); }},
    };
    const int rows = AllRows(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        c.change(bytes);
        const QString path = dir.filePath(QString::fromLatin1(c.what) + ".QDX");
        WriteAll(path, bytes);
        // Starts at -1 so that the 0 expected below can come only from ImportFrom.
        qint32 id = -1;
        const QStringList shown = Boxes([&] { id = PlantFileCommands::ImportFrom(path, nullptr); }, 1);
        EXPECT_EQ(id, 0);
        EXPECT_EQ(shown, QStringList{NotCompatible.arg(path)});
        // Counts the rows of the whole archive, so a plant row left behind without groups would be
        // noticed as well.
        EXPECT_EQ(AllRows(db), rows);
    }
    EXPECT_FALSE(trace.lines().filter("Fallita operazione import da file ").isEmpty());

    // A failure while the groups are stored takes back the groups stored before it.
    db.Execute(
        "CREATE TRIGGER NoRoom BEFORE INSERT ON CQdxModulo15 BEGIN SELECT RAISE(ABORT, 'no room'); END");
    // The undamaged file passes the reader, so the failure comes from the trigger while rows are
    // being stored. SQLite's ABORT undoes just the failing statement; rows of earlier statements
    // have to be taken back by the import itself.
    const QString path = dir.filePath("good.QDX");
    WriteAll(path, good);
    qint32 id = -1;
    EXPECT_EQ(Boxes([&] { id = PlantFileCommands::ImportFrom(path, nullptr); }, 1).size(), 1);
    EXPECT_EQ(id, 0);
    db.Execute("DROP TRIGGER NoRoom");
    EXPECT_EQ(AllRows(db), rows);
}

TEST(PlantFileCommands, ProposesAFileNameTheFileSystemTakes) {
    struct Case {
        QString plant;
        QString file;
    };
    // Separators and control characters each become one underscore: the line break gives one, the
    // tab and 0x7f give the two at the end. Leading dots are dropped, and a name with nothing left
    // becomes NoName. Letters outside ASCII stay as they are.
    const Case cases[] = {
        {"Solar farm", "Solar farm.QDX"},
        {"North/South\\East", "North_South_East.QDX"},
        {"..hidden", "hidden.QDX"},
        {QString("line\nbreak\t") + QChar(0x7f), "line_break__.QDX"},
        {"", "NoName.QDX"},
        {"...", "NoName.QDX"},
        {QString::fromUtf8("Müller äöü"), QString::fromUtf8("Müller äöü.QDX")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlantFileCommands::FileNameFor(c.plant), c.file) << c.plant.toStdString();
    EXPECT_EQ(PlantFileCommands::ProposedPath("a/b"), ProgramInfo::programFolder() + "/a_b.QDX");
}

TEST(PlantFileCommands, ASaveAsksEveryDistinctPasswordOfThePlantOnce) {
    // A stored master code would replace the one typed in the second case, so the setting is
    // removed first.
    SettingsStore::DeleteSetting(MasterCode::Section, MasterCode::Key);
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const qint32 plant = ArchiveCatalogue::NewPlant(db, 0);
    // Four groups with one zero and one repeated value leave two passwords to ask: zero means no
    // question, and a value already answered is not asked again.
    for (const qint16 password : {1111, 0, 2222, 1111}) {
        G group;
        group.setTipoImpianto(G::ComplexPlant);
        AddSavedGroup(db, plant, group,
                      [&](CGestioneImpianti& set) { set.QdxMMainParameter().setPassword(password); });
    }
    QTemporaryDir dir;
    struct Case {
        const char* what;
        std::vector<int> typed; // -1: Cancel
        bool written;
    };
    const Case cases[] = {
        {"both passwords", {1111, 2222}, true},
        {"the master code at the first question", {5917}, true},
        {"Cancel at the second", {1111, -1}, false},
        {"a wrong second password", {1111, 1112}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new path for each case, so a file left by an earlier case can't satisfy the check for
        // existence.
        const QString path = dir.filePath(QString("plant%1.QDX").arg(++n));
        PageScript script;
        for (const int typed : c.typed)
            script.Then([typed](QWidget& login) {
                if (typed < 0) {
                    PageScript::Click(login, "cmdDialogCancel");
                    return;
                }
                WindowTest::TypePassword(login, typed);
            });
        // What follows the logins depends on the case: the file dialog when all are answered, a
        // message box after a wrong password, and nothing after Cancel.
        if (c.written)
            script.Then([&](QWidget& w) {
                auto* dialog = qobject_cast<QFileDialog*>(&w);
                ASSERT_NE(dialog, nullptr);
                dialog->selectFile(path);
                // QFileDialog declares accept as protected, while QDialog has it public. The cast
                // gets past that, and the virtual call still runs the file dialog's own accept.
                static_cast<QDialog*>(dialog)->accept();
            });
        else if (c.typed.back() != -1)
            script.Then([](QWidget& w) { qobject_cast<QMessageBox*>(&w)->button(QMessageBox::Ok)->click(); });
        EXPECT_EQ(PlantFileCommands::ExportPlant(plant, "Farm", nullptr), c.written);
        // Done shows that each scripted answer was used, Unexpected that no other window came;
        // together they fix the exact sequence of windows.
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Unexpected(), 0);
        EXPECT_EQ(QFileInfo::exists(path), c.written);
        QStringList logins = script.Shown().filter("FLogin");
        // One login for each typed entry: the master code ends the questions after the first, and
        // a repeated password adds none.
        EXPECT_EQ(logins.size(), int(c.typed.size()));
    }
}

TEST(PlantFileCommands, AFailedSaveIsToldAndKeepsTheEarlierFile) {
    TestArchive archive;
    const qint32 plant = ArchiveCatalogue::NewPlant(archive.Connection(), 0);
    G group;
    AddSavedGroup(archive.Connection(), plant, group);
    // On Linux the kernel provides this file and doesn't let it be replaced, so the save fails
    // even for a privileged user.
    const QByteArray before = ReadAll("/proc/version");
    QStringList shown;
    // Starts as true so that the false expected below must come from the call.
    bool written = true;
    shown = Boxes([&] { written = PlantFileCommands::ExportTo("/proc/version", plant, "Farm", nullptr); }, 1);
    EXPECT_FALSE(written);
    ASSERT_EQ(shown.size(), 1);
    // Just the start is compared, since the text after the line break may depend on the system.
    EXPECT_TRUE(shown[0].startsWith("The plant file /proc/version could not be written.\n\r"))
        << shown[0].toStdString();
    EXPECT_EQ(ReadAll("/proc/version"), before);
}
