#include "model/CResetCmd.h"
#include "common/CINIManager.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "platform/SettingsStore.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"

#include <QDir>

#include "tests/model/ReportRows.h"

#include <gtest/gtest.h>

namespace {

const QStringList CommandLabels{"#SB#'Modules configuration modified' error reset",
                                "#SB#AC energy meter reset", "#SB#DC energy meter reset",
                                "#SB#Measures file reset", "#SB#Events file reset"};

class ResetCmdRowTest : public ::testing::Test {
protected:
    QVariant Column() {
        return archive.Value("SELECT m_ListResetCmd FROM CResetCmd WHERE IDGruppo = ?", {archive.GroupId()});
    }

    TestArchive archive;
    TestTrace trace{"reset.DBG"};
};

} // namespace

TEST(CResetCmd, NewObjectAsksForNothing) {
    const CResetCmd p;
    EXPECT_EQ(p.ClassName(), "CResetCmd");
    EXPECT_EQ(p.ListResetCmd(), 0);
    EXPECT_EQ(p.FileName(), "");
}

// Bit n is command n: the report shows exactly the commands of the set bits,
// always all five, and bits above 4 show nothing.
TEST(CResetCmd, ReportShowsEveryCommandWithTheStateOfItsBit) {
    const struct {
        qint32 set;
        const char* states; // one letter per command 0..4: A activated, D deactivated
    } cases[] = {{0, "DDDDD"},  {1, "ADDDD"},  {2, "DADDD"},
                 {4, "DDADD"},  {8, "DDDAD"},  {16, "DDDDA"},
                 {24, "DDDAA"}, {31, "AAAAA"}, {static_cast<qint32>(0xFFFFFFE0u) | 4, "DDADD"}};
    for (const auto& c : cases) {
        CResetCmd p;
        p.setListResetCmd(c.set);
        Rows expected{{"RESET COMMANDS"}, {"#SBAC#PARAMETER NAME", "#SBAC#PARAMETER VALUE"}};
        for (int n = 0; n < 5; ++n)
            expected << QStringList{CommandLabels[n], c.states[n] == 'A' ? "Activated" : "Deactivated"};
        EXPECT_EQ(Report(p), expected) << "set " << c.set;
    }
}

TEST(CResetCmd, GetDataAndSetDataCopyOnlyBetweenResetSets) {
    CResetCmd source;
    source.setListResetCmd(24);
    CResetCmd viaGet, viaSet;
    source.GetData(viaGet);
    viaSet.SetData(source);
    EXPECT_EQ(viaGet.ListResetCmd(), 24);
    EXPECT_EQ(viaSet.ListResetCmd(), 24);

    CResetCmd stranger;
    stranger.setClassName("CQdxMSMSModem");
    stranger.setListResetCmd(3);
    source.GetData(stranger);
    EXPECT_EQ(stranger.ListResetCmd(), 3);
    source.SetData(stranger);
    EXPECT_EQ(source.ListResetCmd(), 24);
    EXPECT_EQ(source.ClassName(), "CResetCmd");
}

TEST(CResetCmd, SettingsStoreRoundTripAndMissingKey) {
    CResetCmd untouched;
    untouched.setListResetCmd(5);
    untouched.LoadData("");
    EXPECT_EQ(untouched.ListResetCmd(), 5) << "a missing key keeps the value";

    CResetCmd saved;
    saved.setListResetCmd(24);
    saved.SaveData("");
    EXPECT_EQ(SettingsStore::Setting("CResetCmd", "m_ListResetCmd"), std::optional<QString>("24"));

    CResetCmd loaded;
    loaded.LoadData("");
    EXPECT_EQ(loaded.ListResetCmd(), 24);
}

TEST(CResetCmd, IniFileRoundTripAndTheFileStays) {
    const QString path = QDir(TestFolders::programFolder()).filePath("reset.ini");
    CResetCmd saved;
    saved.setListResetCmd(19);
    saved.SaveData(path);
    EXPECT_EQ(saved.FileName(), path);
    CINIManager ini;
    ini.Create(path);
    EXPECT_EQ(ini.INIGetLong("CResetCmd", "m_ListResetCmd", -1), 19);
    EXPECT_FALSE(SettingsStore::Setting("CResetCmd", "m_ListResetCmd").has_value());

    // Later loads and saves with an empty name keep to the file.
    saved.setListResetCmd(2);
    saved.SaveData("");
    EXPECT_EQ(ini.INIGetLong("CResetCmd", "m_ListResetCmd", -1), 2);

    CResetCmd loaded;
    loaded.LoadData(path);
    EXPECT_EQ(loaded.ListResetCmd(), 2);
    ini.INIAddKeyLong("CResetCmd", "m_ListResetCmd", 16);
    loaded.LoadData("");
    EXPECT_EQ(loaded.ListResetCmd(), 16);
}

TEST_F(ResetCmdRowTest, ArchiveRoundTrip) {
    CResetCmd written;
    written.setListResetCmd(24);
    written.SaveDataInADORS(QVariant(archive.GroupId()));
    EXPECT_EQ(Column().toInt(), 24);
    EXPECT_TRUE(trace.lines().contains("Apertura tabella:CResetCmd"));
    EXPECT_TRUE(trace.lines().contains("SaveVariable m_ListResetCmd=24"));

    written.setListResetCmd(1);
    written.SaveDataInADORS(criterion(archive.GroupId()));
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CResetCmd").toInt(), 1);

    CResetCmd read;
    read.setListResetCmd(8);
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(read.ListResetCmd(), 1);
}

TEST_F(ResetCmdRowTest, MissingRowGivesNoCommandsAndATraceLine) {
    CResetCmd read;
    read.setListResetCmd(31);
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(read.ListResetCmd(), 0);
    EXPECT_TRUE(trace.lines().contains("Record non trovato con il criterio:IDGruppo=" +
                                       QString::number(archive.GroupId()) + " nella tabella CResetCmd"));
}

TEST_F(ResetCmdRowTest, NullColumnKeepsTheSetAndIsReported) {
    CResetCmd written;
    written.SaveDataInADORS(QVariant(archive.GroupId()));
    archive.Connection().Execute("UPDATE CResetCmd SET m_ListResetCmd = NULL");
    CResetCmd read;
    read.setListResetCmd(4);
    EXPECT_EQ(ErrorOf([&] { read.LoadDataFromADORS(criterion(archive.GroupId())); }).number(), 13);
    EXPECT_EQ(read.ListResetCmd(), 4);
}

TEST(CResetCmdDeathTest, ArchiveWantsAGroupIdOrCriterion) {
    CloseMessageBoxesWhenShown();
    CResetCmd p;
    EXPECT_EXIT(p.SaveDataInADORS(QVariant()), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Parametro di SaveDataInADORS\\(...\\) nella classe CResetCmd non previsto");
}
