// A program killed while it saves a group leaves a sound archive in which
// every group has all its parameter rows or none. The child process is this
// test executable running only GroupSaveChild, which saves groups of fifteen
// modules one after the other until it is killed.
#include "archive/CGestioneImpianti.h"
#include "common/Global.h"
#include "model/CGruppoMaster.h"
#include "platform/DbConnection.h"
#include "platform/TableRecordSet.h"
#include "tests/archive/GroupFixture.h"
#include "tests/support/TestArchive.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

using namespace GroupFixture;

namespace {

const char* ArchiveVariable = "IXA_KILL_TEST_ARCHIVE";

// Groups whose parameter rows are neither all there (one per table) nor all missing.
QStringList BrokenGroups(DbConnection& db) {
    QStringList parts;
    for (const QString& table : ParameterTables())
        parts << QStringLiteral("SELECT '%1' AS t, IDGruppo FROM %1").arg(table);
    TableRecordSet rs(db);
    rs.OpenQuery(QStringLiteral("SELECT IDGruppo, COUNT(*), COUNT(DISTINCT t) FROM (%1) GROUP BY IDGruppo "
                                "HAVING COUNT(*) <> 21 OR COUNT(DISTINCT t) <> 21")
                     .arg(parts.join(QStringLiteral(" UNION ALL "))));
    QStringList broken;
    for (; !rs.Eof(); rs.MoveNext())
        broken << QStringLiteral("%1: %2 rows in %3 tables")
                      .arg(rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toString());
    return broken;
}

QString IntegrityCheck(DbConnection& db) {
    TableRecordSet rs(db);
    rs.OpenQuery(QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    for (; !rs.Eof(); rs.MoveNext())
        lines << rs.Field(0).toString();
    return lines.join(u'\n');
}

} // namespace

// The child: run only by the kill test, never on its own.
TEST(GroupSaveChild, DISABLED_SavesGroupsUntilKilled) {
    const QString path = qEnvironmentVariable(ArchiveVariable);
    ASSERT_FALSE(path.isEmpty());
    DbConnection db;
    db.Open(path);
    g_Connection = &db;
    db.Execute(
        QStringLiteral("INSERT INTO CListaImpianti (m_NomeImpianto, m_TipoImpianto) VALUES ('kill', 0)"));
    const qint64 plant = db.LastInsertId();
    CGruppoMaster group;
    SetFifteenModules(group);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const qint32 id = AddGroupRow(db, plant, group);
        CGestioneImpianti set;
        set.Create(group);
        FillValues(set);
        set.SaveDataInADORS(id);
    }
}

TEST(GroupSaveKillTest, AGroupKilledWhileSavedIsWholeOrAbsentAndTheArchiveSound) {
    TestArchive archive;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ArchiveVariable), archive.Path());
    std::mt19937 random(15);
    // A save of a whole group takes some tens of milliseconds, most of it the commit.
    std::uniform_int_distribution<int> delayMs(0, 400);
    int groupsSeen = 0;
    for (int run = 0; run < 100; ++run) {
        SCOPED_TRACE(run);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=GroupSaveChild.DISABLED_SavesGroupsUntilKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("ready") && child.waitForReadyRead(10000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready")) << out.toStdString() << child.readAllStandardError().toStdString();
        QThread::msleep(static_cast<unsigned long>(delayMs(random)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child was still saving";

        EXPECT_EQ(IntegrityCheck(archive.Connection()), QStringLiteral("ok"));
        EXPECT_EQ(BrokenGroups(archive.Connection()), QStringList());
        groupsSeen = archive.Value(QStringLiteral("SELECT COUNT(*) FROM CGruppoMaster")).toInt();
    }
    // Saves completed between the kills: the check looked at whole groups as well.
    EXPECT_GT(archive.Value(QStringLiteral("SELECT COUNT(*) FROM CResetCmd")).toInt(), 0);
    RecordProperty("groups", groupsSeen);
}
