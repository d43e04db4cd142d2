/*
 * Checks the archive template's tables and columns, and the delete rules that the database itself
 * applies. The first test reads the schema with the sqlite3 tool, which must be on the search
 * path; the second works on a TestArchive through its connection. Both walk the list from
 * ParameterTables, so a table added there is covered by the schema check and the delete check
 * together.
 */
#include "tests/support/TestArchive.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Asks the sqlite3 command-line tool, not our own code, what the template holds.
QStringList Sqlite3(const QString& sql) {
    QProcess process;
    process.start("sqlite3", {"-readonly", "-batch", TestArchive::TemplatePath(), sql});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The module tables are numbered with two digits, CQdxModulo01 to CQdxModulo15, one for each
// module position.
QStringList ParameterTables() {
    QStringList tables = {"CQdxMMainParameter", "CQdxMPVParameter", "CQdxMTempParameter",
                          "CLinkAlarm",         "CResetCmd",        "CQdxMSMSModem"};
    for (int position = 1; position <= 15; ++position)
        tables << QString("CQdxModulo%1").arg(position, 2, 10, QChar('0'));
    return tables;
}

} // namespace

TEST(ArchiveTemplate, HoldsEveryTableWithItsMemberColumns) {
    const QStringList tables = Sqlite3("SELECT name FROM sqlite_master WHERE type = 'table'");
    for (const QString& table : ParameterTables() + QStringList{"CListaImpianti", "CGruppoMaster"})
        EXPECT_TRUE(tables.contains(table)) << table.toStdString();

    for (const QString& table : ParameterTables()) {
        const QStringList columns = Sqlite3(QString("SELECT name FROM pragma_table_info('%1')").arg(table));
        ASSERT_GE(columns.size(), 3) << table.toStdString();
        EXPECT_EQ(columns.mid(0, 2), QStringList({"ID", "IDGruppo"})) << table.toStdString();
        for (const QString& column : columns.mid(2))
            EXPECT_TRUE(column.startsWith("m_")) << table.toStdString() << "." << column.toStdString();
    }
    const QStringList position = Sqlite3("SELECT name FROM pragma_table_info('CQdxModulo07')");
    // ID and IDGruppo, then 32 member columns.
    EXPECT_EQ(position.size(), 2 + 32);
    EXPECT_EQ(position.last(), "m_Base1F");
    EXPECT_TRUE(Sqlite3("SELECT name FROM pragma_table_info('CGruppoMaster')").contains("IDImpianto"));
}

TEST(ArchiveTemplate, DeletingAPlantDeletesItsGroupsAndTheirRows) {
    TestArchive archive;
    DbConnection& db = archive.Connection();
    const qint32 group = archive.GroupId();
    for (const QString& table : ParameterTables())
        db.Execute(QString("INSERT INTO %1 (IDGruppo) VALUES (?)").arg(table), {group});
    // This group belongs to a second plant, so its row shows whether the delete reaches too far.
    const qint32 other = archive.AddGroup("Other");
    db.Execute("INSERT INTO CResetCmd (IDGruppo) VALUES (?)", {other});

    db.Execute("DELETE FROM CListaImpianti WHERE IDImpianto = (SELECT IDImpianto FROM CGruppoMaster WHERE "
               "IDGruppo = ?)",
               {group});
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CGruppoMaster").toInt(), 1);
    for (const QString& table : ParameterTables())
        EXPECT_EQ(
            archive.Value(QString("SELECT COUNT(*) FROM %1 WHERE IDGruppo = ?").arg(table), {group}).toInt(),
            0)
            << table.toStdString();
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CResetCmd").toInt(), 1) << "the other plant keeps its rows";

    // Identifiers of deleted rows are never handed out again, not even the highest.
    db.Execute("DELETE FROM CListaImpianti");
    // By default SQLite gives a new row the largest key present plus one, so an emptied table
    // would start again at 1 and a new group could take the number of a deleted one.
    EXPECT_GT(archive.AddGroup("New"), other);
}
