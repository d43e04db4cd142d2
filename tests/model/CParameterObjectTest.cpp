/*
 * Checks the row handling that CParameterObject gives its derived classes, using a small class
 * with one member of each stored type and a table made for it. Saving with a group number adds a
 * row and saving with a criterion string overwrites one; loading takes only the criterion. The
 * base class finds the row and hands a writer or reader to WriteRow and ReadRow, which name the
 * columns. The fixture joins an archive with a trace file, so the tests can look at the stored
 * values, the raised errors and the lines written about them.
 */
#include "model/CParameterObject.h"
#include "common/CTraceCode.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "platform/ProgramError.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestTrace.h"

#include <gtest/gtest.h>

namespace {

// A parameter class with a member of every stored type, on a table of its own.
class TestParameter : public CParameterObject {
public:
    TestParameter() : CParameterObject(QStringLiteral("TestParameter")) {}

    // The initial values double as the expected defaults: a column that cannot be read leaves its
    // member as it was, so tests look for 1, 2 and "default".
    qint16 m_Short = 1;
    qint32 m_Long = 2;
    float m_Single = 3.5f;
    double m_Double = 4.25;
    QDateTime m_Date{QDate(2000, 1, 1), QTime(0, 0)};
    QString m_Text = QStringLiteral("default");
    bool m_Flag = false;
    qint16 m_Password = 0;

    // The first flag is the answer given to the base class when the row is missing; the second
    // records that LoadDefaults was called.
    bool defaultsWhenMissing = false;
    bool defaultsLoaded = false;
    // Writes a column the table lacks after the first two, to fail mid-row.
    bool failMidRow = false;

protected:
    void WriteRow(CRowWriter& row) override {
        row.Column(QStringLiteral("m_Short"), m_Short);
        row.Column(QStringLiteral("m_Long"), m_Long);
        // Two columns have already been handed over at this point, so the failure comes with the
        // row partly written.
        if (failMidRow)
            row.Column(QStringLiteral("m_NoSuchColumn"), m_Long);
        row.Column(QStringLiteral("m_Single"), m_Single);
        row.Column(QStringLiteral("m_Double"), m_Double);
        row.Column(QStringLiteral("m_Date"), m_Date);
        row.Column(QStringLiteral("m_Text"), m_Text);
        row.Column(QStringLiteral("m_Flag"), m_Flag);
        // PasswordColumn stores the value like Column does, but the trace line shows only the
        // column name.
        row.PasswordColumn(QStringLiteral("m_Password"), m_Password);
    }
    void ReadRow(CRowReader& row) override {
        row.Column(QStringLiteral("m_Short"), m_Short);
        row.Column(QStringLiteral("m_Long"), m_Long);
        row.Column(QStringLiteral("m_Single"), m_Single);
        row.Column(QStringLiteral("m_Double"), m_Double);
        row.Column(QStringLiteral("m_Date"), m_Date);
        row.Column(QStringLiteral("m_Text"), m_Text);
        row.Column(QStringLiteral("m_Flag"), m_Flag);
        row.Column(QStringLiteral("m_Password"), m_Password);
    }
    bool DefaultsWhenRowMissing() const override { return defaultsWhenMissing; }
    void LoadDefaults() override { defaultsLoaded = true; }
};

class ParameterRowTest : public ::testing::Test {
protected:
    ParameterRowTest() {
        // The members are constructed before this body runs, so the archive is already open.
        // UNIQUE on IDGruppo limits a group to one row, and the reference ties that row to an
        // entry in CGruppoMaster.
        archive.Connection().Execute(QStringLiteral(
            "CREATE TABLE TestParameter (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "IDGruppo INTEGER NOT NULL UNIQUE REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE, "
            "m_Short INTEGER, m_Long INTEGER, m_Single REAL, m_Double REAL, m_Date TEXT, m_Text TEXT, "
            "m_Flag INTEGER, m_Password INTEGER)"));
    }
    QStringList traceLines() const { return trace.lines(); }
    qint64 rowCount() { return archive.Value("SELECT COUNT(*) FROM TestParameter").toLongLong(); }

    TestArchive archive;
    TestTrace trace{"rows.DBG"};
};

} // namespace

TEST_F(ParameterRowTest, EveryMemberTypeRoundTrips) {
    TestParameter written;
    // The integers are at the limits of their types, and the date has seconds that must not be
    // lost.
    written.m_Short = -32768;
    written.m_Long = 2147483647;
    // 0.1f is not exact in binary, but widening it to double and narrowing it again returns the
    // same float, so an exact comparison is right.
    written.m_Single = 0.1f;
    written.m_Double = 1234567.890123;
    written.m_Date = QDateTime(QDate(2011, 8, 5), QTime(17, 22, 20));
    // The quote and the SQL inside the text would break or alter a statement built by joining
    // strings. The text must come back unchanged and CGruppoMaster must still have its row.
    written.m_Text = QString::fromUtf8("Sala inverter \u00e0 'x'; DROP TABLE CGruppoMaster --");
    written.m_Flag = true;
    written.m_Password = 4321;
    written.SaveDataInADORS(QVariant(archive.GroupId()));

    TestParameter read;
    read.LoadDataFromADORS(criterion(archive.GroupId()));
    EXPECT_EQ(read.m_Short, written.m_Short);
    EXPECT_EQ(read.m_Long, written.m_Long);
    EXPECT_EQ(read.m_Single, written.m_Single);
    EXPECT_EQ(read.m_Double, written.m_Double);
    EXPECT_EQ(read.m_Date, written.m_Date);
    EXPECT_EQ(read.m_Text, written.m_Text);
    EXPECT_EQ(read.m_Flag, written.m_Flag);
    EXPECT_EQ(read.m_Password, written.m_Password);
    EXPECT_EQ(archive.Value("SELECT COUNT(*) FROM CGruppoMaster").toInt(), 1);
}

TEST_F(ParameterRowTest, WrittenColumnsAreTracedButNeverThePassword) {
    TestParameter p;
    p.m_Password = 4321;
    p.m_Short = 77;
    p.SaveDataInADORS(QVariant(static_cast<qint16>(archive.GroupId())));
    const QStringList lines = traceLines();
    EXPECT_TRUE(lines.contains("Apertura tabella:TestParameter"));
    EXPECT_TRUE(lines.contains("SaveVariable m_Short=77"));
    EXPECT_TRUE(lines.contains("SaveVariable m_Text=default"));
    EXPECT_TRUE(lines.contains("SaveVariable m_Password"));
    // Searches the whole trace for the digits, not just the password line. The other members must
    // not contain 4321, or this would fail for the wrong reason.
    EXPECT_FALSE(lines.join('\n').contains("4321"));
}

TEST_F(ParameterRowTest, CriterionOverwritesTheGroupRowAndStoresEmptiedText) {
    const qint32 other = archive.AddGroup("G2");
    TestParameter first, second;
    first.SaveDataInADORS(QVariant(archive.GroupId()));
    second.m_Text = "second";
    second.SaveDataInADORS(QVariant(other));

    // Only the second group's row is saved again. The count of 2 and the unchanged text of the
    // first group show that the criterion limits the update to one row.
    second.m_Text = "";
    second.m_Long = 99;
    second.SaveDataInADORS(criterion(other));
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(archive.Value("SELECT m_Text FROM TestParameter WHERE IDGruppo = ?", {other}).toString(), "");
    EXPECT_EQ(archive.Value("SELECT m_Long FROM TestParameter WHERE IDGruppo = ?", {other}).toInt(), 99);
    EXPECT_EQ(
        archive.Value("SELECT m_Text FROM TestParameter WHERE IDGruppo = ?", {archive.GroupId()}).toString(),
        "default");
}

// Each save stores the group's row with one statement, whatever the number
// of columns, and each group reads its own row among the others.
TEST_F(ParameterRowTest, EachSaveWritesTheRowOnceAndEachGroupReadsItsOwn) {
    auto& db = archive.Connection();
    // The triggers log one word per row inserted or updated. A save that added a row and then
    // updated it column by column would leave a trail of updates here.
    db.Execute("CREATE TABLE Writes (kind TEXT)");
    db.Execute("CREATE TRIGGER CountInserts AFTER INSERT ON TestParameter "
               "BEGIN INSERT INTO Writes VALUES ('insert'); END");
    db.Execute("CREATE TRIGGER CountUpdates AFTER UPDATE ON TestParameter "
               "BEGIN INSERT INTO Writes VALUES ('update'); END");
    const auto writes = [&] {
        // Joins the log into one string, so a single comparison checks both the kind and the
        // number of writes.
        return archive.Value("SELECT group_concat(kind, ' ') FROM Writes").toString();
    };
    const qint32 groups[] = {archive.GroupId(), archive.AddGroup("G2"), archive.AddGroup("G3")};
    for (qint32 g : groups) {
        TestParameter p;
        p.m_Short = static_cast<qint16>(g);
        p.m_Text = QStringLiteral("group %1").arg(g);
        p.SaveDataInADORS(QVariant(g));
    }
    EXPECT_EQ(writes(), "insert insert insert");

    // A new object overwrites the second group's row as a whole: the text falls back to "default"
    // because p was never given another one, while the other two groups keep theirs.
    TestParameter p;
    p.m_Short = 500;
    p.m_Password = 12;
    p.SaveDataInADORS(criterion(groups[1]));
    EXPECT_EQ(writes(), "insert insert insert update");

    for (qint32 g : groups) {
        TestParameter read;
        read.LoadDataFromADORS(criterion(g));
        EXPECT_EQ(read.m_Short, g == groups[1] ? 500 : g) << g;
        EXPECT_EQ(read.m_Text,
                  g == groups[1] ? QStringLiteral("default") : QStringLiteral("group %1").arg(g));
        EXPECT_EQ(read.m_Password, g == groups[1] ? 12 : 0) << g;
    }
}

TEST_F(ParameterRowTest, MissingRowIsAnErrorWithATraceLine) {
    TestParameter p;
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the list needs a single one.
    for (auto action : {+[](TestParameter& t) { t.SaveDataInADORS(QStringLiteral("IDGruppo=999")); },
                        +[](TestParameter& t) { t.LoadDataFromADORS(QStringLiteral("IDGruppo=999")); }}) {
        try {
            action(p);
            // FAIL returns from the test function, so a missing error also skips the checks after
            // the loop.
            FAIL() << "no error";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), 3021);
        }
    }
    EXPECT_TRUE(
        traceLines().contains("Record non trovato con il criterio:IDGruppo=999 nella tabella TestParameter"));
    EXPECT_EQ(rowCount(), 0);
    // The failed load has not touched the member, since this class does not ask for defaults.
    EXPECT_EQ(p.m_Text, "default");
}

TEST_F(ParameterRowTest, MissingRowLoadsDefaultsWhereTheClassSaysSo) {
    TestParameter p;
    // With this answer the base class calls LoadDefaults instead of raising 3021.
    p.defaultsWhenMissing = true;
    EXPECT_NO_THROW(p.LoadDataFromADORS(criterion(archive.GroupId())));
    EXPECT_TRUE(p.defaultsLoaded);
}

TEST_F(ParameterRowTest, BadStoredValuesKeepDefaultsAndAreReportedTogether) {
    TestParameter stored;
    stored.m_Text = "kept";
    stored.SaveDataInADORS(QVariant(archive.GroupId()));
    // The text 'abc' can be stored because SQLite keeps text it cannot convert, even in an INTEGER
    // column. The flag 70000 is no error: any nonzero number reads as true, although it would not
    // fit 16 bits.
    archive.Connection().Execute(
        "UPDATE TestParameter SET m_Short = 'abc', m_Long = NULL, m_Flag = 70000 WHERE IDGruppo = ?",
        {archive.GroupId()});
    archive.Connection().Execute("UPDATE TestParameter SET m_Password = 99999 WHERE IDGruppo = ?",
                                 {archive.GroupId()});

    TestParameter read;
    // Differs from both the default and the stored text, so "kept" below proves that the column
    // was read even though it comes after the bad ones.
    read.m_Text = "before";
    try {
        read.LoadDataFromADORS(criterion(archive.GroupId()));
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        // One error names the bad columns together, so the reader must collect the failures and
        // raise them only after the last column.
        EXPECT_TRUE(e.description().contains("m_Short")) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("m_Long"));
        EXPECT_TRUE(e.description().contains("m_Password")) << "99999 does not fit 16 bits";
    }
    EXPECT_EQ(read.m_Short, 1);
    EXPECT_EQ(read.m_Long, 2);
    EXPECT_EQ(read.m_Password, 0);
    EXPECT_EQ(read.m_Text, "kept") << "the readable columns are read";
    EXPECT_TRUE(read.m_Flag);
    const QString trace = traceLines().join('\n');
    EXPECT_TRUE(trace.contains("Errore LoadVariable nella tabella TestParameter, m_Short"));
}

TEST_F(ParameterRowTest, FailureMidRowLeavesNoHalfWrittenRow) {
    TestParameter p;
    p.failMidRow = true;
    EXPECT_THROW(p.SaveDataInADORS(QVariant(archive.GroupId())), ProgramError);
    EXPECT_EQ(rowCount(), 0) << "the added row is rolled back";

    // A second object adds the row, because p still has failMidRow set and could not save it.
    TestParameter stored;
    stored.SaveDataInADORS(QVariant(archive.GroupId()));
    p.m_Short = 555;
    // 555 is handed over before the missing column fails the save, so finding 1 in the table shows
    // that the update did not take effect in part.
    EXPECT_THROW(p.SaveDataInADORS(criterion(archive.GroupId())), ProgramError);
    EXPECT_EQ(archive.Value("SELECT m_Short FROM TestParameter").toInt(), 1)
        << "the row keeps its earlier values";
    // Both failed saves must have closed their transaction, or later work on this connection would
    // run inside it.
    EXPECT_EQ(archive.Connection().TransactionLevel(), 0);
}

TEST_F(ParameterRowTest, EveryReadingLeavesNormalTracingOn) {
    TestParameter stored;
    stored.SaveDataInADORS(QVariant(archive.GroupId()));
    const QString found = criterion(archive.GroupId());
    const QString missing = criterion(archive.GroupId() + 1);
    // The order matters: the fourth case spoils the only stored row and the fifth closes the
    // archive, and nothing undoes either. A case that needs a readable row has to come before
    // them.
    const struct {
        const char* path;
        QString criterion;
        bool defaultsWhenMissing;
        bool badValue;
        bool closed;
        qint32 error; // 0: none
    } cases[] = {
        {"row read", found, false, false, false, 0},
        {"missing row, defaults", missing, true, false, false, 0},
        {"missing row, error", missing, false, false, false, 3021},
        {"unreadable value", found, false, true, false, 13},
        {"closed archive", found, false, false, true, 3704},
    };
    for (const auto& c : cases) {
        if (c.badValue)
            archive.Connection().Execute("UPDATE TestParameter SET m_Short = 'x'");
        if (c.closed)
            archive.Connection().Close();
        TestParameter p;
        p.defaultsWhenMissing = c.defaultsWhenMissing;
        // Remembers the trace length, so that mid(before) gives only the lines of this case.
        const qsizetype before = traceLines().size();
        // Called before the load, so the message written after it shows the tracing state that the
        // reading leaves behind, whether it ended normally, with defaults or with an error.
        trace.BugTraceDisable();
        // The comma operator runs the load and yields 0, so an unexpected error in a case marked 0
        // escapes and fails the test. Other cases take the number from ErrorOf.
        const qint32 error = c.error == 0 ? (p.LoadDataFromADORS(c.criterion), 0)
                                          : ErrorOf([&] { p.LoadDataFromADORS(c.criterion); }).number();
        EXPECT_EQ(error, c.error) << c.path;
        trace.BugMessage(QStringLiteral("after: ") + c.path);
        const QStringList lines = traceLines().mid(before);
        // Must be an ASSERT, because calling last() on an empty list is not allowed.
        ASSERT_FALSE(lines.isEmpty()) << c.path;
        EXPECT_EQ(lines.last(), QStringLiteral("after: ") + c.path) << c.path;
        EXPECT_FALSE(lines.contains("LoadVariable m_Short")) << "column lines only at the highest level";
        // The line is expected for both missing-row cases, also where defaults replace the error,
        // and must be absent for the rest, including the closed archive.
        const bool missingTraced =
            lines.contains("Record non trovato con il criterio:" + missing + " nella tabella TestParameter");
        EXPECT_EQ(missingTraced, c.criterion == missing) << c.path;
    }
}

TEST_F(ParameterRowTest, ClosedArchiveIsAnError) {
    archive.Connection().Close();
    TestParameter p;
    EXPECT_THROW(p.LoadDataFromADORS(criterion(1)), ProgramError);
}

// Letter case and surrounding spaces do not matter, but the whole string has to match: anything
// after the number is refused, so no further condition can ride along. 99999999999 is refused
// because it does not fit 32 bits.
TEST(CParameterObject, ParsesTheGroupCriterion) {
    EXPECT_EQ(CParameterObject::ParseCriterion("IDGruppo=7"), 7);
    EXPECT_EQ(CParameterObject::ParseCriterion(" idgruppo = 12 "), 12);
    for (const char* bad :
         {"", "IDGruppo=", "IDGruppo=7 OR 1=1", "IDGruppo=x", "ID=7", "IDGruppo=99999999999"})
        EXPECT_FALSE(CParameterObject::ParseCriterion(bad).has_value()) << bad;
}

// A wrong argument type ends the program instead of raising a ProgramError. Saving refuses a
// double even when it is whole, and an empty QVariant; loading also refuses the integer that
// saving accepts.
TEST(CParameterObjectDeathTest, WrongArgumentIsAProgrammingError) {
    CloseMessageBoxesWhenShown();
    TestParameter p;
    // A regular expression: the parentheses are escaped, while each unescaped dot matches any
    // character, including the real dots of the message.
    const char* saveText = "Parametro di SaveDataInADORS\\(...\\) nella classe TestParameter non previsto";
    EXPECT_EXIT(p.SaveDataInADORS(QVariant(7.0)), ::testing::ExitedWithCode(EXIT_FAILURE), saveText);
    EXPECT_EXIT(p.SaveDataInADORS(QVariant()), ::testing::ExitedWithCode(EXIT_FAILURE), saveText);
    EXPECT_EXIT(p.LoadDataFromADORS(QVariant(7)), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Parametro di LoadDataFromADORS\\(...\\) nella classe TestParameter non previsto");
}

// nColumn holds the number of texts given to AddReportRow, 1 or 2. With one text Column2 stays
// null instead of becoming an empty string, and the rows come back in the order they were added.
TEST(CParameterObject, ReportRows) {
    MemoryRecordSet rs;
    ReportTable::Declare(rs);
    rs.Open();
    CParameterObject::AddReportRow(rs, "#SBAC#TITLE");
    CParameterObject::AddReportRow(rs, "#SB#Label", "value");
    ASSERT_EQ(rs.RecordCount(), 2);
    rs.MoveFirst();
    EXPECT_EQ(rs.Field("nColumn").toInt(), 1);
    EXPECT_EQ(rs.Field("Column1").toString(), "#SBAC#TITLE");
    EXPECT_TRUE(rs.Field("Column2").isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.Field("nColumn").toInt(), 2);
    EXPECT_EQ(rs.Field("Column2").toString(), "value");
}
