/*
 * Checks an object that keeps a bus position and a module type word but has no settings of its
 * own. The position must be set first, because the class name, the start register and the archive
 * table all follow from it. The type comes in through the device image and goes out the same way,
 * while copying, loading and reporting ignore it. Saving leaves the row of the position filled
 * with zeros, whatever the type.
 */
#include "model/CQdxNoModuleParameter.h"
#include "common/CTraceCode.h"
#include "model/MemoryImage.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestTrace.h"

#include <gtest/gtest.h>

namespace {

// Setting the position also renames the object, so position 3 yields the class name
// CQdxModulo03_NoModule that later traces and errors show.
CQdxNoModuleParameter AtPosition(qint16 position) {
    CQdxNoModuleParameter p;
    p.setModuloPos(position);
    return p;
}

// The 32 base columns of a group's row in a position's table.
QList<int> BaseRow(TestArchive& archive, const QString& table) {
    // Columns are queried one at a time in index order, so entry n of the list is base column n
    // and the whole row can be compared with a list of 32 zeros.
    QList<int> values;
    for (int column = 0; column < CBusModuleParameter::BaseColumnCount; ++column)
        values << archive
                      .Value(QStringLiteral("SELECT %1 FROM %2 WHERE IDGruppo = ?")
                                 .arg(CBusModuleParameter::BaseColumn(column), table),
                             {archive.GroupId()})
                      .toInt();
    return values;
}

// A module type read from the device, as the transfer gives it.
void ReadType(CQdxNoModuleParameter& p, qint16 type) {
    // The type is word 0 of the image for every position, as the image starts at the group's own
    // start register.
    QByteArray ab = MemoryImage::Make();
    MemoryImage::SetWord(ab, 0, type);
    EXPECT_TRUE(p.ConvertMemorySetupToUserSetup(0, ab));
}

class NoModuleRowTest : public ::testing::Test {
protected:
    TestArchive archive;
    TestTrace trace{"nomodule.DBG"};
};

} // namespace

TEST(CQdxNoModuleParameter, PositionNamesTheObjectAndPlacesItsWord) {
    CQdxNoModuleParameter fresh;
    EXPECT_EQ(fresh.ClassName(), "CQdxNoModuleParameter");
    EXPECT_EQ(fresh.ModuloPos(), 0);
    EXPECT_EQ(fresh.ModuleType(), 0);

    // Start registers lie 32 apart: 224 + 32 * position gives 256 for position 1, 320 for 3 and
    // 704 for 15.
    const struct {
        qint16 position;
        const char* name;
        qint16 start;
    } cases[] = {{3, "CQdxModulo03_NoModule", 320},
                 {1, "CQdxModulo01_NoModule", 256},
                 {15, "CQdxModulo15_NoModule", 704}};
    for (const auto& c : cases) {
        const CQdxNoModuleParameter p = AtPosition(c.position);
        EXPECT_EQ(p.ModuloPos(), c.position);
        EXPECT_EQ(p.ClassName(), c.name);
        EXPECT_EQ(p.TotalAddressGroup(), 1);
        EXPECT_EQ(p.StartAddressGroup(0), c.start);
        EXPECT_EQ(p.TotalWordGroup(0), 1);
    }
}

TEST(CQdxNoModuleParameter, ImageCarriesOnlyTheTypeReadFromTheDevice) {
    CQdxNoModuleParameter p = AtPosition(3);
    // The 0xAA filling tells an untouched byte from a written zero.
    QByteArray ab(MemoryImage::Size, '\xAA');
    EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(0, ab));
    EXPECT_EQ(MemoryImage::Word(ab, 0), 0) << "a fresh object writes type 0";
    EXPECT_EQ(MemoryImage::Byte(ab, 2), 0xAA) << "only the group's word is written";

    // The two bytes of 0x0104 differ, so the checks below prove that the low byte comes first.
    ReadType(p, 0x0104);
    EXPECT_EQ(p.ModuleType(), 0x0104);
    QByteArray next(MemoryImage::Size, '\0');
    EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(0, next));
    EXPECT_EQ(MemoryImage::Byte(next, 0), 0x04);
    EXPECT_EQ(MemoryImage::Byte(next, 1), 0x01);
    EXPECT_EQ(p.GetCountAlarmLinkToCode(0), 0);
    EXPECT_EQ(p.GetCountErrorLinkToCode(2), 0);
}

TEST(CQdxNoModuleParameter, GetAndSetDataCopyPositionAndNameNotTheType) {
    CQdxNoModuleParameter source = AtPosition(3);
    ReadType(source, 4);
    CQdxNoModuleParameter target = AtPosition(5);
    // GetData fills its argument. The target takes position 3 and with it the name and start
    // register 320, but its type stays 0 although the source holds 4.
    source.GetData(target);
    EXPECT_EQ(target.ModuloPos(), 3);
    EXPECT_EQ(target.ClassName(), "CQdxModulo03_NoModule");
    EXPECT_EQ(target.StartAddressGroup(0), 320);
    EXPECT_EQ(target.ModuleType(), 0);

    CQdxNoModuleParameter mirror = AtPosition(9);
    mirror.SetData(source);
    EXPECT_EQ(mirror.ModuloPos(), 3);
    EXPECT_EQ(mirror.ClassName(), "CQdxModulo03_NoModule");
    EXPECT_EQ(mirror.ModuleType(), 0);

    CQdxNoModuleParameter stranger = AtPosition(7);
    // A foreign class name blocks the copy even though both objects have the same C++ type.
    stranger.setClassName("CQdxMPVParameter");
    source.GetData(stranger);
    EXPECT_EQ(stranger.ModuloPos(), 7) << "another class copies nothing";
}

TEST(CQdxNoModuleParameter, AppendsNoReportRows) {
    MemoryRecordSet rs;
    // The columns have to be declared and the set opened before SetReport can be handed the record
    // set.
    ReportTable::Declare(rs);
    rs.Open();
    CQdxNoModuleParameter p = AtPosition(2);
    p.SetReport(rs);
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_F(NoModuleRowTest, RowOfThePositionEndsAllZero) {
    CQdxNoModuleParameter p = AtPosition(3);
    ReadType(p, 4);
    p.SaveDataInADORS(QVariant(archive.GroupId()));
    EXPECT_EQ(BaseRow(archive, "CQdxModulo03"), QList<int>(32, 0));

    const QStringList lines = trace.lines();
    EXPECT_TRUE(lines.contains("Apertura tabella:CQdxModulo03"));
    // The save first writes type 4 and then zeros all 32 columns, so the zero for m_Base00 is one
    // line after the type and the one for m_Base1F, column 31, is 32 lines after it.
    const qsizetype typeLine = lines.indexOf("SaveVariable m_Base00=4");
    ASSERT_GE(typeLine, 0);
    EXPECT_EQ(lines.value(typeLine + 1), "SaveVariable m_Base00=0");
    EXPECT_EQ(lines.value(typeLine + 32), "SaveVariable m_Base1F=0");

    // What a module left in the row is cleared.
    archive.Connection().Execute("UPDATE CQdxModulo03 SET m_Base00 = 3, m_Base07 = 250, m_Base1F = -1");
    // Saving by criterion reuses the existing row, so the foreign values vanish and the row count
    // stays 1.
    p.SaveDataInADORS(criterion(archive.GroupId()));
    EXPECT_EQ(BaseRow(archive, "CQdxModulo03"), QList<int>(32, 0));
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CQdxModulo03").toInt(), 1);
}

TEST_F(NoModuleRowTest, ReadingFindsTheRowAndChangesNothing) {
    CQdxNoModuleParameter other = AtPosition(3);
    other.SaveDataInADORS(QVariant(archive.GroupId()));
    // The row says 9 and the object says 4, so a load that took over the column would be noticed.
    archive.Connection().Execute("UPDATE CQdxModulo03 SET m_Base00 = 9");

    CQdxNoModuleParameter p = AtPosition(3);
    ReadType(p, 4);
    // Tracing is switched off before the load; the message written afterwards can only appear if
    // the load leaves tracing switched on.
    trace.BugTraceDisable();
    p.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(p.ModuleType(), 4);
    EXPECT_EQ(p.ModuloPos(), 3);
    EXPECT_EQ(p.ClassName(), "CQdxModulo03_NoModule");
    trace.BugMessage("after the read");
    EXPECT_EQ(trace.lines().last(), "after the read");

    // Position 4 has its own table, where this group has no row, so the load ends in error 3021.
    CQdxNoModuleParameter elsewhere = AtPosition(4);
    EXPECT_EQ(ErrorOf([&] { elsewhere.LoadDataFromADORS(criterion(archive.GroupId())); }).number(), 3021);
    EXPECT_TRUE(trace.lines().contains(
        "Record non trovato con il criterio:IDGruppo=" + QString::number(archive.GroupId()) +
        " nella tabella CQdxModulo04_NoModule"));
}

TEST(CQdxNoModuleParameterDeathTest, ReaderWantsACriterion) {
    // The failure shows a message box, which must be closed for the process to reach its exit.
    CloseMessageBoxesWhenShown();
    CQdxNoModuleParameter p = AtPosition(3);
    // A bare number is accepted by the save but not by the load, which treats it as a programming
    // error and ends the process. The expected text is a regular expression, hence the escaped
    // parentheses.
    EXPECT_EXIT(
        p.LoadDataFromADORS(QVariant(7)), ::testing::ExitedWithCode(EXIT_FAILURE),
        "Parametro di LoadVariableFromADORS\\(...\\) nella classe CQdxModulo03_NoModule non previsto");
}
