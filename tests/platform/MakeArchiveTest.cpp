/*
 * Runs the MakeArchive tool as a separate process on an SQL script and judges it by its exit code,
 * its error text and the database it leaves. The output is opened as an SQLite file in spite of
 * its .dll name. The tool must have been built before these tests run, and the last test also
 * needs the template already staged in the program folder.
 */
#include "platform/DbConnection.h"
#include "platform/TableRecordSet.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestFiles.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
struct RunResult {
    // Stays -1 when the tool crashes, since an exit code means something only after a normal exit;
    // a crash is thus not taken for the 0 of success.
    int exitCode = -1;
    QString errors;
};

// The build tool sits in the build's tools folder, beside the tests folder.
RunResult RunTool(const QStringList& arguments) {
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/MakeArchive");
    EXPECT_TRUE(QFile::exists(tool)) << tool.toStdString() << " is built with the program";
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    RunResult result;
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Replaces the script of an earlier call, which the loop over failing scripts relies on. The
// checks use EXPECT because ASSERT cannot be used in a function that returns a value.
QString WriteSchema(const QString& text) {
    const QString path = TestFolders::programFolder() + QStringLiteral("/schema.sql");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    return path;
}

// The "out" folder is not made here: the tool has to create it when it is missing, as in the first
// test.
QString OutputPath() {
    return TestFolders::programFolder() + QStringLiteral("/out/InstrSetup.dll");
}

// "type name" of every schema object, ordered.
QStringList SchemaObjects(const QString& path) {
    DbConnection db;
    db.Open(path);
    TableRecordSet rs(db);
    // Names beginning with "sqlite_" are SQLite's own, such as the sqlite_sequence table that
    // AUTOINCREMENT brings along, and would disturb the expected lists.
    rs.OpenQuery(
        QStringLiteral("SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
                       "ORDER BY type, name"));
    QStringList objects;
    for (; !rs.Eof(); rs.MoveNext())
        objects.append(rs.Field(0).toString());
    return objects;
}

// A script with everything that must not end a statement early.
const char* const GoodSchema = R"sql(-- Plants; one row each
CREATE TABLE Plant (   -- trailing comment; with a semicolon
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT DEFAULT 'a;b -- not a comment'
);
/* a block comment;
   over two lines */
CREATE TABLE "Group;" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Plant INTEGER NOT NULL REFERENCES Plant(ID) ON DELETE CASCADE
);
CREATE TABLE Log (Text TEXT);
CREATE TRIGGER PlantGone AFTER DELETE ON Plant BEGIN
    INSERT INTO Log VALUES ('gone; ' || old.Name);
END;
INSERT INTO Plant (Name) VALUES ('it''s');
INSERT INTO "Group;" (Plant) VALUES (1)
)sql";
} // namespace

TEST(MakeArchiveTest, RunsTheScriptStatementByStatement) {
    const RunResult run = RunTool({WriteSchema(QString::fromUtf8(GoodSchema)), OutputPath()});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, QString());
    EXPECT_EQ(SchemaObjects(OutputPath()),
              (QStringList{QStringLiteral("table Group;"), QStringLiteral("table Log"),
                           QStringLiteral("table Plant"), QStringLiteral("trigger PlantGone")}));
    // The finished database must be alone in its folder, with no journal or working file left
    // beside it.
    EXPECT_EQ(QDir(TestFolders::programFolder() + QStringLiteral("/out")).entryList(QDir::Files),
              QStringList{QStringLiteral("InstrSetup.dll")});

    DbConnection db;
    db.Open(OutputPath());
    // The new row takes its name from the column's default. The UPDATE changes nothing, but its
    // count of 1 shows that the semicolon and the dashes inside the quotes came through whole.
    db.Execute(QStringLiteral("INSERT INTO Plant DEFAULT VALUES"));
    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE Plant SET ID = ID WHERE Name = ?"),
                         {QStringLiteral("a;b -- not a comment")}),
              1);
    // Deleting the script's own plant sets off both the cascade and the trigger; the counts of the
    // next two deletes tell what they did.
    EXPECT_EQ(db.Execute(QStringLiteral("DELETE FROM Plant WHERE Name = ?"), {QStringLiteral("it's")}), 1);
    // The cascade emptied the groups and the trigger kept its whole body.
    EXPECT_EQ(db.Execute(QStringLiteral("DELETE FROM \"Group;\"")), 0);
    EXPECT_EQ(db.Execute(QStringLiteral("DELETE FROM Log WHERE Text = ?"), {QStringLiteral("gone; it's")}),
              1);
}

TEST(MakeArchiveTest, AFailedBuildNamesTheLineAndLeavesNoOutput) {
    // The same path the tool writes to. The stale file must be gone after the first failed run, so
    // that an old template cannot pass for a new one.
    const QString old = OutputPath();
    QDir().mkpath(TestFolders::programFolder() + QStringLiteral("/out"));
    QFile stale(old);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("an old template");
    stale.close();

    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"CREATE TABLE A (ID INTEGER);\n\n-- the next one is wrong\nCREATE TABL B (ID INTEGER);\n",
         "schema.sql:4"},
        {"CREATE TABLE A (ID INTEGER);\nINSERT INTO Missing VALUES (1);\n", "no such table"},
        {"CREATE TABLE A (Name TEXT DEFAULT 'open quote);\n", "quote not closed"},
        {"CREATE TABLE A (ID INTEGER); /* never closed\n", "comment not closed"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunTool({WriteSchema(QString::fromLatin1(c.script)), old});
        EXPECT_NE(run.exitCode, 0) << c.script;
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.message))) << run.errors.toStdString();
        EXPECT_EQ(QDir(TestFolders::programFolder() + QStringLiteral("/out")).entryList(QDir::Files),
                  QStringList())
            << c.script;
    }
}

TEST(MakeArchiveTest, BadArgumentsFailWithoutOutput) {
    // A wrong call has its own exit code, 2; the other failures are only required to differ from
    // 0.
    EXPECT_EQ(RunTool({}).exitCode, 2);
    const RunResult missing =
        RunTool({TestFolders::programFolder() + QStringLiteral("/none.sql"), OutputPath()});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("none.sql"))) << missing.errors.toStdString();
    EXPECT_FALSE(QFile::exists(OutputPath()));
}

TEST(MakeArchiveTest, TheStagedTemplateIsTheProjectSchemaBuilt) {
    const RunResult run =
        RunTool({QStringLiteral(IXA_SOURCE_DIR "/resources/archive/schema.sql"), OutputPath()});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList built = SchemaObjects(OutputPath());
    // Guards the comparison below, which two empty lists would also satisfy.
    EXPECT_TRUE(built.contains(QStringLiteral("table CGruppoMaster")));
    // Compares the type and name of each object; columns and rows are not looked at.
    EXPECT_EQ(SchemaObjects(QStringLiteral(IXA_PROGRAM_DIR "/InstrSetup.dll")), built);
}
