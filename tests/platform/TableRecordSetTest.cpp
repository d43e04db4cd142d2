/*
 * Checks the record set as a cursor over an SQLite table or query. OpenTable fixes a list of rows
 * in rowid order; moves walk that list, and a row's fields are read when the cursor comes to it.
 * SetField and AddNew fill a buffer that Update, a move or another AddNew writes, and that
 * CancelUpdate or Close drops. The tests start from the fixture's four rows, and Stored reads the
 * table through a record set of its own, which tells stored values from buffered ones. Expected
 * failures are caught with ErrorOf and compared by number.
 */
#include "platform/TableRecordSet.h"

#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "tests/platform/ParamsTableTest.h"

#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <optional>

namespace {
// A parameter table with one row per group, as the archive keeps them. The
// rows are added out of key order, to show the record set follows rowid.
class TableRecordSetTest : public ParamsTableTest {
protected:
    void SetUp() override {
        // A failing ASSERT in the base SetUp leaves only that function. This macro stops here too,
        // before db is used without its table.
        ASSERT_NO_FATAL_FAILURE(ParamsTableTest::SetUp());
        db.Execute(QStringLiteral("CREATE TABLE Empty (ID INTEGER PRIMARY KEY AUTOINCREMENT, m_A INTEGER)"));
        // The values are ID, IDGruppo, m_A, m_B and m_Power; m_Count is left to its default of 5,
        // and an invalid QVariant is stored as Null. After the UPDATE below the order is 21, 30,
        // 40, 50, with the groups 7, 7, 9, 3.
        const QVariantList rows[] = {{20, 3, 30, QStringLiteral("three"), 1.5},
                                     {21, 7, 70, QStringLiteral("seven"), QVariant()},
                                     {30, 7, 71, QStringLiteral("seven again"), 2.25},
                                     {40, 9, 90, QVariant(), 0.0}};
        for (const QVariantList& row : rows)
            db.Execute(
                QStringLiteral("INSERT INTO Params (ID, IDGruppo, m_A, m_B, m_Power) VALUES (?, ?, ?, ?, ?)"),
                row);
        // Moves row 20 behind the others in rowid order.
        db.Execute(QStringLiteral("UPDATE Params SET ID = 50 WHERE ID = 20"));
    }

    // A column of the table as committed, read apart from the record set.
    QVariantList Stored(const QString& column) {
        TableRecordSet rs(db);
        // The column goes into the SQL as it stands, so an expression such as COUNT(*) works too.
        // Values come in ID order: at(0) belongs to row 21 as long as that row exists, last() to
        // the highest ID.
        rs.OpenQuery(QStringLiteral("SELECT %1 FROM Params ORDER BY ID").arg(column));
        QVariantList values;
        for (; !rs.Eof(); rs.MoveNext())
            values.append(rs.Field(0));
        return values;
    }
};
} // namespace

TEST_F(TableRecordSetTest, WalksTheRowsInRowidOrder) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    EXPECT_EQ(rs.RecordCount(), 4);
    QVariantList ids;
    // Positions count from 1, unlike field indexes, which count from 0.
    for (int position = 1; !rs.Eof(); ++position) {
        EXPECT_EQ(rs.AbsolutePosition(), position);
        EXPECT_FALSE(rs.Bof());
        ids.append(rs.Field(QStringLiteral("ID")));
        rs.MoveNext();
    }
    EXPECT_EQ(ids, (QVariantList{21LL, 30LL, 40LL, 50LL}));
    // The loop ended behind the last row. Reaching Eof is no error, but there is no position
    // there, and both a further step and a read fail.
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }).number(), ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.Field(0); }).number(), ErrorNumber::NoCurrentRecord);

    // One step back from Eof lands on the last row, not on the one before it.
    rs.MovePrevious();
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 50LL);
    rs.MoveFirst();
    // Bof mirrors Eof: the step from the first row to the place before it succeeds, and only the
    // next one fails.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(ErrorOf([&] { rs.MovePrevious(); }).number(), ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.Field(QStringLiteral("ID")); }).number(), ErrorNumber::NoCurrentRecord);
}

TEST_F(TableRecordSetTest, MoveCountsFromTheCurrentRowAndStopsAtTheEnds) {
    struct Case {
        int from; // position, 0 for Bof
        int n;
        int to; // position, 0 for Bof, -1 for Eof
    };
    // Bof counts as position 0, so 1 from there is the first row, and 4 by -3 is row 1. A move too
    // far stops at the end without an error: 2 by 100 gives Eof, 3 by -100 gives Bof.
    const Case cases[] = {{1, 2, 3}, {0, 1, 1}, {4, -3, 1}, {2, 100, -1}, {3, -100, 0}, {2, 0, 2}};
    for (const Case& c : cases) {
        TableRecordSet rs(db);
        rs.OpenTable(QStringLiteral("Params"));
        // A newly opened record set stands on row 1, so one step back reaches Bof and Move(from -
        // 1) reaches any other start; for row 1 that is Move(0), which stays.
        if (c.from == 0)
            rs.MovePrevious();
        else
            rs.Move(c.from - 1);
        rs.Move(c.n);
        // AbsolutePosition is -1 at both ends, so the flags are needed to tell Bof from Eof.
        const int position = rs.Eof() ? -1 : rs.Bof() ? 0 : rs.AbsolutePosition();
        EXPECT_EQ(position, c.to) << "from " << c.from << " by " << c.n;
    }
}

TEST_F(TableRecordSetTest, EmptyTableIsAtBofAndEofWithNoRowToGoTo) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Empty"));
    // Both flags together mark a set without rows; at either end of a filled one, only one of them
    // is set.
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    const ProgramError error = ErrorOf([&] { rs.Field(QStringLiteral("m_A")); });
    // The number and the start of the text are spelled out here, so that a change to either is
    // noticed.
    EXPECT_EQ(error.number(), 3021);
    EXPECT_TRUE(error.description().startsWith(
        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted")));
    EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }).number(), ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.MoveLast(); }).number(), ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }).number(), ErrorNumber::NoCurrentRecord);
    // Even a move by nothing needs a current row.
    EXPECT_EQ(ErrorOf([&] { rs.Move(0); }).number(), ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.SetField(1, 1); }).number(), ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.Delete(); }).number(), ErrorNumber::NoCurrentRecord);
    // Find is the exception among these calls: with no rows it reports "not found" and does not
    // throw.
    EXPECT_FALSE(rs.Find(QStringLiteral("m_A"), 1));
    EXPECT_TRUE(rs.Eof());
}

TEST_F(TableRecordSetTest, FieldsKeepTheNamesAndSQLiteTypesOfTheTable) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    EXPECT_EQ(rs.FieldCount(), 6);
    EXPECT_EQ(rs.FieldName(3), QStringLiteral("m_B"));
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("IDGRUPPO")), 1);
    // Asking for the index of an unknown name gives -1, while reading a field by that name throws.
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("m_Missing")), -1);
    EXPECT_EQ(ErrorOf([&] { rs.Field(QStringLiteral("m_Missing")); }).number(), ErrorNumber::ItemNotFound);
    // The six fields have the indexes 0 to 5, so 6 is the first one outside.
    EXPECT_EQ(ErrorOf([&] { rs.Field(6); }).number(), ErrorNumber::ItemNotFound);

    // Row ID 21: 7, 70, "seven", Null, default 5.
    EXPECT_EQ(rs.Field(QStringLiteral("idgruppo")).typeId(), QMetaType::LongLong);
    // Integers are read as 64-bit values and texts as QString, which is why expected integers in
    // these tests carry LL.
    EXPECT_EQ(rs.Field(QStringLiteral("m_B")).typeId(), QMetaType::QString);
    // Null is read as an invalid QVariant, which keeps it apart from a stored 0.
    EXPECT_FALSE(rs.Field(QStringLiteral("m_Power")).isValid());
    EXPECT_EQ(rs.Field(QStringLiteral("m_Count")), 5LL);
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("m_Power")).typeId(), QMetaType::Double);
    EXPECT_EQ(rs.Field(QStringLiteral("m_Power")), 2.25);
    EXPECT_EQ(rs.Field(QStringLiteral("m_B")), QStringLiteral("seven again"));
}

TEST_F(TableRecordSetTest, AddNewStoresAtTheEndAndKnowsTheNewKey) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    rs.AddNew();
    // The cursor now stands on a row that exists only in the buffer. It has no ID until it is
    // stored, and RecordCount leaves it out until then.
    EXPECT_FALSE(rs.Eof());
    EXPECT_FALSE(rs.Bof());
    EXPECT_FALSE(rs.Field(QStringLiteral("ID")).isValid());
    rs.SetField(QStringLiteral("IDGruppo"), qint32(12));
    rs.SetField(QStringLiteral("m_A"), qint16(-4));
    rs.SetField(QStringLiteral("m_Power"), 0.5f);
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.Update();

    // SQLite numbers the row one above the largest ID so far, which is the 50 of the moved row.
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 51LL);
    EXPECT_EQ(rs.Field(QStringLiteral("m_A")), -4LL);
    // 0.5 has an exact binary form, so the float can be compared with the double without a
    // tolerance.
    EXPECT_EQ(rs.Field(QStringLiteral("m_Power")), 0.5);
    EXPECT_EQ(rs.Field(QStringLiteral("m_Count")), 5LL); // never set: the column's default
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.AbsolutePosition(), 5);
    EXPECT_EQ(db.LastInsertId(), 51);
    // The new row has the highest ID and so comes last; the 3 before it belongs to row 50.
    EXPECT_EQ(Stored(QStringLiteral("IDGruppo")), (QVariantList{7LL, 7LL, 9LL, 3LL, 12LL}));

    // An Update with nothing pending stores nothing and keeps the row.
    rs.Update();
    EXPECT_EQ(rs.AbsolutePosition(), 5);
}

TEST_F(TableRecordSetTest, UpdateWritesOnlyTheChangedFields) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    // Another writer changes the row after the cursor read it.
    db.Execute(QStringLiteral("UPDATE Params SET m_B = 'theirs' WHERE ID = 21"));
    // Only m_A is in the buffer. Writing all the fields would put the "seven" read earlier back
    // over the other writer's text.
    rs.SetField(QStringLiteral("m_A"), 700);
    rs.Update();
    EXPECT_EQ(rs.Field(QStringLiteral("m_A")), 700LL);
    // The row is read again after the write, so the other writer's value shows here without a
    // move.
    EXPECT_EQ(rs.Field(QStringLiteral("m_B")), QStringLiteral("theirs"));
    EXPECT_EQ(Stored(QStringLiteral("m_B")).at(0), QStringLiteral("theirs"));
}

TEST_F(TableRecordSetTest, KeysetShowsOthersChangesToItsRowsButNotTheirNewRows) {
    TableRecordSet rs(db);
    // The list of rows is fixed here as 21, 30, 40, 50; the changes below come after it.
    rs.OpenTable(QStringLiteral("Params"));
    db.Execute(QStringLiteral("UPDATE Params SET m_A = 711 WHERE ID = 30"));
    db.Execute(QStringLiteral("DELETE FROM Params WHERE ID = 40"));
    db.Execute(QStringLiteral("INSERT INTO Params (IDGruppo) VALUES (11)"));
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("m_A")), 711LL);
    rs.MoveNext(); // onto the row deleted meanwhile
    // The deleted row keeps its place in the walk: moving onto it succeeds, and only reading it
    // fails.
    EXPECT_EQ(ErrorOf([&] { rs.Field(0); }).number(), ErrorNumber::NoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 50LL);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Four rows less the one found deleted; the added row of group 11 is not counted.
    EXPECT_EQ(rs.RecordCount(), 3);
}

TEST_F(TableRecordSetTest, FindSearchesForwardFromTheCurrentRow) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    rs.MoveLast();
    rs.MoveFirst();
    ASSERT_TRUE(rs.Find(QStringLiteral("IDGruppo"), qint32(7)));
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 21LL);
    ASSERT_TRUE(rs.Find(QStringLiteral("IDGruppo"), qint32(7))); // the current row counts
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 21LL);
    // As the current row counts, looking for the next match needs a step first, or Find would stop
    // on row 21 again.
    rs.MoveNext();
    ASSERT_TRUE(rs.Find(QStringLiteral("IDGruppo"), qint32(7)));
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 30LL);
    rs.MoveNext();
    // Behind row 30 only the groups 9 and 3 are left. The search ends at Eof, so the place it
    // started from is lost.
    EXPECT_FALSE(rs.Find(QStringLiteral("IDGruppo"), qint32(7)));
    EXPECT_TRUE(rs.Eof());
    // The field name is checked even at Eof, where there is no row left to compare.
    EXPECT_EQ(ErrorOf([&] { rs.Find(QStringLiteral("m_Missing"), 1); }).number(), ErrorNumber::ItemNotFound);
}

TEST_F(TableRecordSetTest, FindComparesAsTheFieldsType) {
    struct Case {
        const char* field;
        QVariant value;
        std::optional<qlonglong> id; // the row found, none when the search runs to Eof
    };
    // The value is compared as the column's type. The text "7" and the number 3.0 match integers,
    // but 7.5 is not cut to 7, which would find row 21. Texts must agree in case. An invalid
    // QVariant looks for Null, and row 40 is the only one without m_B.
    const Case cases[] = {
        {"IDGruppo", qint16(9), 40},
        {"IDGruppo", QStringLiteral("7"), 21},
        {"IDGruppo", 3.0, 50},
        {"IDGruppo", 7.5, std::nullopt},
        {"IDGruppo", QStringLiteral("seven"), std::nullopt},
        {"m_B", QStringLiteral("seven again"), 30},
        {"m_B", QStringLiteral("SEVEN"), std::nullopt},
        {"m_B", QVariant(), 40},
        {"m_Power", QStringLiteral("2.25"), 30},
    };
    for (const Case& c : cases) {
        TableRecordSet rs(db);
        rs.OpenTable(QStringLiteral("Params"));
        const bool found = rs.Find(QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(found, c.id.has_value()) << c.field << " = " << c.value.toString().toStdString();
        EXPECT_EQ(rs.Eof(), !found);
        if (found && c.id) {
            EXPECT_EQ(rs.Field(QStringLiteral("ID")), *c.id) << c.field;
        }
    }
}

TEST_F(TableRecordSetTest, DeleteLeavesTheCursorBetweenTheNeighbours) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    rs.MoveNext();
    rs.Delete(); // ID 30
    // The cursor stands in the gap between rows 21 and 40: there is no current row, yet it is at
    // neither end.
    EXPECT_EQ(ErrorOf([&] { rs.Field(0); }).number(), ErrorNumber::NoCurrentRecord);
    EXPECT_FALSE(rs.Eof());
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(ErrorOf([&] { rs.Delete(); }).number(), ErrorNumber::NoCurrentRecord);
    // The step goes from the gap to the right neighbour, without skipping it. Row 40 is now the
    // second of three.
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 40LL);
    EXPECT_EQ(rs.AbsolutePosition(), 2);

    rs.Delete(); // ID 40
    // Backwards the same holds: from the gap left by row 40, the step lands on row 21.
    rs.MovePrevious();
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 21LL);
    rs.MoveLast();
    rs.Delete(); // ID 50, the last row
    // No row follows this gap, so the step reaches Eof without an error.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(Stored(QStringLiteral("ID")), QVariantList{21LL});
}

TEST_F(TableRecordSetTest, MovingStoresPendingEditsFirst) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    rs.SetField(QStringLiteral("m_A"), 99);
    rs.MoveNext();
    // Stored uses another record set, so it sees 99 only if the move has written the edit of row
    // 21.
    EXPECT_EQ(Stored(QStringLiteral("m_A")).at(0), 99LL);

    rs.AddNew();
    rs.SetField(QStringLiteral("IDGruppo"), 13);
    // Leaving the new row stores it as well, which takes the count from 4 to 5.
    rs.MoveFirst();
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(Stored(QStringLiteral("IDGruppo")).last(), 13LL);

    // AddNew stores a pending edit too.
    rs.SetField(QStringLiteral("m_B"), QStringLiteral("edited"));
    // The edit of row 21 is written before the new row begins, so the cancel below drops only the
    // new row.
    rs.AddNew();
    rs.CancelUpdate();
    EXPECT_EQ(Stored(QStringLiteral("m_B")).at(0), QStringLiteral("edited"));
}

TEST_F(TableRecordSetTest, CancelUpdateDropsTheBuffer) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    rs.MoveNext();
    rs.SetField(QStringLiteral("m_A"), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("m_A")), 1); // edits show before they are stored
    rs.CancelUpdate();
    EXPECT_EQ(rs.Field(QStringLiteral("m_A")), 71LL);

    rs.AddNew();
    rs.SetField(QStringLiteral("IDGruppo"), 14);
    // The new row was never stored, so the cancel has nothing to delete and the count stays at 4.
    rs.CancelUpdate();
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 30LL); // back on the row current before AddNew
    EXPECT_EQ(rs.RecordCount(), 4);
    // Neither cancelled edit reached the table; the values belong to the rows 21, 30, 40 and 50.
    EXPECT_EQ(Stored(QStringLiteral("m_A")), (QVariantList{70LL, 71LL, 90LL, 30LL}));
}

TEST_F(TableRecordSetTest, AFailedWriteKeepsTheBufferForAnotherTry) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    rs.AddNew();
    // IDGruppo is NOT NULL and has no default, so storing the row without it must fail in SQLite.
    rs.SetField(QStringLiteral("m_B"), QStringLiteral("no group"));
    const ProgramError error = ErrorOf([&] { rs.Update(); });
    EXPECT_EQ(error.number(), ErrorNumber::DriverError);
    EXPECT_TRUE(error.description().contains(QStringLiteral("NOT NULL"))) << error.what();
    // The new row is still the current one and still only in the buffer; setting the missing field
    // is enough for the next Update.
    EXPECT_EQ(rs.Field(QStringLiteral("m_B")), QStringLiteral("no group"));
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.SetField(QStringLiteral("IDGruppo"), 15);
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 5);

    rs.MoveFirst();
    // An invalid QVariant stands for Null, which the column refuses.
    rs.SetField(QStringLiteral("IDGruppo"), QVariant());
    EXPECT_THROW(rs.MoveNext(), ProgramError); // the move stores the edit first, and fails with it
    // The cursor did not leave row 1, and the edit is still pending. CancelUpdate takes it back,
    // after which the stored 7 shows again.
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_FALSE(rs.Field(QStringLiteral("IDGruppo")).isValid());
    rs.CancelUpdate();
    EXPECT_EQ(rs.Field(QStringLiteral("IDGruppo")), 7LL);
}

TEST_F(TableRecordSetTest, TextsWithQuotesAndSqlAreStoredVerbatim) {
    // The text holds both kinds of quotes, a statement end, a comment mark and the placeholder
    // forms ? and :p, so it would break a statement that had the value pasted into it.
    const QString tricky = QStringLiteral("It's \"x\"'); DROP TABLE Params; -- ? :p");
    {
        TableRecordSet rs(db);
        rs.OpenTable(QStringLiteral("Params"));
        rs.SetField(QStringLiteral("m_B"), tricky);
        // This call covers the UPDATE statement, and the one after AddNew covers the INSERT.
        rs.Update();
        rs.AddNew();
        rs.SetField(QStringLiteral("IDGruppo"), 16);
        rs.SetField(QStringLiteral("m_B"), tricky);
        rs.Update();
    }
    // A new record set has to read from the table, so no value can come from the buffer that wrote
    // it.
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"));
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.Field(QStringLiteral("m_B")), tricky);
    rs.MoveLast();
    EXPECT_EQ(rs.Field(QStringLiteral("m_B")), tricky);
}

TEST_F(TableRecordSetTest, OnlyPlainTableNamesAreOpened) {
    // The cases are an empty name, a leading digit, a second statement, a comment mark, quotes, a
    // space, a dot and a letter outside ASCII.
    const char* const badNames[] = {"",          "1Params",    "Params; DROP TABLE Empty",
                                    "Params--",  "\"Params\"", "Par ams",
                                    "Params.ID", "Paràms"};
    for (const char* name : badNames) {
        TableRecordSet rs(db);
        const ProgramError error = ErrorOf([&] { rs.OpenTable(QString::fromUtf8(name)); });
        EXPECT_EQ(error.number(), ErrorNumber::InvalidName) << name;
        EXPECT_FALSE(rs.IsOpen()) << name;
    }
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Empty")); // still there
    rs.Close();

    // This name is well formed, so it passes the name check and SQLite is the one to refuse it,
    // hence the other error number.
    const ProgramError missing = ErrorOf([&] { rs.OpenTable(QStringLiteral("CQdxModulo16")); });
    EXPECT_EQ(missing.number(), ErrorNumber::DriverError);
    EXPECT_TRUE(missing.description().contains(QStringLiteral("no such table"))) << missing.what();
    EXPECT_FALSE(rs.IsOpen());
}

TEST_F(TableRecordSetTest, QueryRowsAreReadOnly) {
    TableRecordSet rs(db);
    rs.OpenQuery(QStringLiteral("SELECT IDGruppo, m_A AS a FROM Params WHERE m_A > ? ORDER BY m_A DESC"),
                 {60});
    // Of the values 70, 71, 90 and 30, three exceed 60, and they come as 90, 71, 70.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.FieldName(1), QStringLiteral("a"));
    // A column is known by its alias, which is also found whatever its case.
    EXPECT_EQ(rs.Field(QStringLiteral("A")), 90LL);
    rs.MoveLast();
    // The last row is the one with m_A 70, which belongs to group 7.
    EXPECT_EQ(rs.Field(0), 7LL);

    // There is a current row here, so the refusal is due to the record set coming from a query and
    // not to the cursor's place.
    EXPECT_EQ(ErrorOf([&] { rs.SetField(1, 1); }).number(), ErrorNumber::NotUpdatable);
    EXPECT_EQ(ErrorOf([&] { rs.AddNew(); }).number(), ErrorNumber::NotUpdatable);
    EXPECT_EQ(ErrorOf([&] { rs.Delete(); }).number(), ErrorNumber::NotUpdatable);
    rs.Close();

    // A statement that would write is refused before it changes anything.
    EXPECT_THROW(rs.OpenQuery(QStringLiteral("DELETE FROM Params")), ProgramError);
    EXPECT_EQ(Stored(QStringLiteral("ID")).size(), 4);
    db.Execute(QStringLiteral("DELETE FROM Params WHERE ID = ?"), {21}); // the connection writes again
    EXPECT_EQ(Stored(QStringLiteral("ID")).size(), 3);
}

TEST_F(TableRecordSetTest, AClosedRecordSetRefusesWorkAndAnOpenOneRefusesToOpen) {
    TableRecordSet rs(db);
    // Even Eof throws while nothing is open, so a loop over a record set that was never opened
    // fails instead of running zero times.
    EXPECT_EQ(ErrorOf([&] { rs.Eof(); }).number(), ErrorNumber::ObjectClosed);
    EXPECT_EQ(ErrorOf([&] { rs.RecordCount(); }).number(), ErrorNumber::ObjectClosed);
    EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }).number(), ErrorNumber::ObjectClosed);
    EXPECT_EQ(ErrorOf([&] { rs.Field(0); }).number(), ErrorNumber::ObjectClosed);
    rs.OpenTable(QStringLiteral("Params"));
    // Close has to come first. The refused call leaves the open table usable, as the edit below
    // shows.
    EXPECT_EQ(ErrorOf([&] { rs.OpenTable(QStringLiteral("Empty")); }).number(), ErrorNumber::ObjectOpen);
    rs.SetField(QStringLiteral("m_A"), 1);
    rs.Close(); // drops the pending edit
    // FieldCount is an exception: on a closed record set it gives 0 and does not throw.
    EXPECT_EQ(rs.FieldCount(), 0);
    EXPECT_EQ(Stored(QStringLiteral("m_A")).at(0), 70LL);
}

TEST_F(TableRecordSetTest, OpenByAColumnsValueTakesThoseRowsInRowidOrder) {
    // The value is compared as the column's type, so 7 and the text "7" take the same two rows.
    // Group 4 has no rows, and an invalid QVariant finds none in this NOT NULL column; either
    // opens an empty set and raises no error.
    const struct {
        QVariant value;
        QVariantList ids;
    } cases[] = {
        {7, {21LL, 30LL}}, {qint16(9), {40LL}}, {3LL, {50LL}}, {QStringLiteral("7"), {21LL, 30LL}},
        {4, {}},           {QVariant(), {}},
    };
    for (const auto& c : cases) {
        const QString shown = c.value.toString();
        TableRecordSet rs(db);
        rs.OpenTable(QStringLiteral("Params"), QStringLiteral("idgruppo"), c.value);
        EXPECT_EQ(rs.FieldCount(), 6) << shown.toStdString();
        // The column was asked for in lower case, but the field keeps the table's spelling.
        EXPECT_EQ(rs.FieldName(1), QStringLiteral("IDGruppo"));
        EXPECT_EQ(rs.RecordCount(), c.ids.size()) << shown.toStdString();
        EXPECT_EQ(rs.Bof() && rs.Eof(), c.ids.isEmpty()) << shown.toStdString();
        QVariantList ids;
        for (; !rs.Eof(); rs.MoveNext())
            ids.append(rs.Field(QStringLiteral("ID")));
        EXPECT_EQ(ids, c.ids) << shown.toStdString();
        // The walk ended at Eof, so reading a field needs MoveFirst, which would throw on an empty
        // set.
        if (!c.ids.isEmpty()) {
            rs.MoveFirst();
            EXPECT_EQ(rs.Field(QStringLiteral("m_A")).typeId(), QMetaType::LongLong);
        }
    }
}

TEST_F(TableRecordSetTest, OpenByAColumnsValueIsAKeysetOfThoseRows) {
    TableRecordSet rs(db);
    rs.OpenTable(QStringLiteral("Params"), QStringLiteral("IDGruppo"), 7);
    EXPECT_EQ(rs.Field(QStringLiteral("m_B")), QStringLiteral("seven"));
    // Others' changes to its rows show when the cursor comes to them; rows
    // they add, even with the value, do not.
    db.Execute(QStringLiteral("UPDATE Params SET m_A = 711 WHERE ID = 30"));
    db.Execute(QStringLiteral("INSERT INTO Params (IDGruppo) VALUES (7)"));
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("m_A")), 711LL);
    db.Execute(QStringLiteral("UPDATE Params SET m_B = 'theirs' WHERE ID = 21"));
    // Coming back to a row reads it again, so the change made since the first visit shows.
    rs.MoveFirst();
    EXPECT_EQ(rs.Field(QStringLiteral("m_B")), QStringLiteral("theirs"));

    // A stored row reads back as the table keeps it: a text of a number in
    // an integer column is a number, fields never set take their defaults.
    rs.SetField(QStringLiteral("m_A"), QStringLiteral("12"));
    rs.Update();
    EXPECT_EQ(rs.Field(QStringLiteral("m_A")), 12LL);
    EXPECT_EQ(rs.Field(QStringLiteral("m_B")), QStringLiteral("theirs"));
    rs.AddNew();
    rs.SetField(QStringLiteral("IDGruppo"), 3);
    rs.SetField(QStringLiteral("m_Power"), QStringLiteral("2.5"));
    rs.Update();
    // The row added by the other statement took 51, so this one gets 52.
    EXPECT_EQ(rs.Field(QStringLiteral("ID")), 52LL);
    EXPECT_EQ(rs.Field(QStringLiteral("m_Power")), 2.5);
    EXPECT_EQ(rs.Field(QStringLiteral("m_Count")), 5LL);
    // The set now holds 21, 30 and 52. Row 51 stays out although its group is 7, and row 52 is in
    // although its group is 3.
    EXPECT_EQ(rs.RecordCount(), 3) << "its own new row joins, whatever the value";
    EXPECT_EQ(db.LastInsertId(), 52);
    rs.MoveFirst();
    EXPECT_EQ(rs.Field(QStringLiteral("m_A")), 12LL);

    // A row deleted meanwhile has no fields and cannot be updated.
    db.Execute(QStringLiteral("DELETE FROM Params WHERE ID = 30"));
    rs.MoveNext();
    EXPECT_EQ(ErrorOf([&] { rs.Field(0); }).number(), ErrorNumber::NoCurrentRecord);
    rs.MoveFirst();
    // The edit begins while row 21 still exists. When Update runs, the row is gone, and an update
    // that changes no row has to be reported, or the edit would be lost in silence.
    rs.SetField(QStringLiteral("m_A"), 1);
    db.Execute(QStringLiteral("DELETE FROM Params WHERE ID = 21"));
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }).number(), ErrorNumber::DriverError);
    EXPECT_EQ(Stored(QStringLiteral("ID")), (QVariantList{40LL, 50LL, 51LL, 52LL}));
}

TEST_F(TableRecordSetTest, OpenByAColumnsValueNeedsAColumnOfTheTable) {
    // A name that is not a plain identifier gives InvalidName, while a plain name the database
    // does not have gives DriverError. "IDGruppo = 7 OR 1" would otherwise turn the condition into
    // one that is true for every row.
    const struct {
        const char* table;
        const char* column;
        qint32 error;
    } cases[] = {
        {"Params", "m_Nothing", ErrorNumber::DriverError},
        {"Params", "IDGruppo = 7 OR 1", ErrorNumber::InvalidName},
        {"Params", "\"IDGruppo\"", ErrorNumber::InvalidName},
        {"Params; DROP TABLE Empty", "IDGruppo", ErrorNumber::InvalidName},
        {"Nowhere", "IDGruppo", ErrorNumber::DriverError},
    };
    for (const auto& c : cases) {
        TableRecordSet rs(db);
        const ProgramError error =
            ErrorOf([&] { rs.OpenTable(QString::fromUtf8(c.table), QString::fromUtf8(c.column), 7); });
        EXPECT_EQ(error.number(), c.error) << c.table << " / " << c.column;
        EXPECT_FALSE(rs.IsOpen()) << c.column;
    }
    // The count comes back as a single row, and 4 shows that no case removed anything.
    EXPECT_EQ(Stored(QStringLiteral("COUNT(*)")), QVariantList{4LL});
}

// The columns of a query run again follow the table, whoever changed it.
TEST_F(TableRecordSetTest, QueryRunAgainHasTheColumnsTheTableHasNow) {
    // Each call runs the same SQL text on a new record set, so columns remembered from an earlier
    // run would show up as an old count.
    const auto fieldCount = [&] {
        TableRecordSet rs(db);
        rs.OpenQuery(QStringLiteral("SELECT * FROM Empty"));
        return rs.FieldCount();
    };
    EXPECT_EQ(fieldCount(), 2);
    db.Execute(QStringLiteral("ALTER TABLE Empty ADD COLUMN m_B TEXT"));
    EXPECT_EQ(fieldCount(), 3);
    // A record set open meanwhile goes on with the columns it opened with.
    TableRecordSet open(db);
    open.OpenTable(QStringLiteral("Params"), QStringLiteral("IDGruppo"), 7);
    // The record set has now read and written with six columns, before Params gains a seventh
    // below.
    open.SetField(QStringLiteral("m_A"), 1);
    open.Update();
    {
        // A second connection to the same file makes these changes, so db is not told of them by
        // its own calls. The block ends that connection before db goes on.
        DbConnection other;
        other.Open(db.Path());
        other.Execute(QStringLiteral("ALTER TABLE Empty ADD COLUMN m_C TEXT"));
        other.Execute(QStringLiteral("INSERT INTO Empty (m_A, m_C) VALUES (1, 'c')"));
        other.Execute(QStringLiteral("ALTER TABLE Params ADD COLUMN m_New TEXT"));
    }
    // The columns are ID, m_A, m_B and m_C, the last one added by the other connection.
    EXPECT_EQ(fieldCount(), 4);
    open.MoveNext();
    // The cursor is on row 30, the second of group 7; the write must work although the table has
    // more columns than the record set knows.
    open.SetField(QStringLiteral("m_A"), 2);
    open.Update();
    open.MoveFirst();
    EXPECT_EQ(open.Field(QStringLiteral("m_A")), 1LL);
    EXPECT_EQ(open.FieldCount(), 6);
    EXPECT_EQ(Stored(QStringLiteral("m_A")), (QVariantList{1LL, 2LL, 90LL, 30LL}));
    TableRecordSet rs(db);
    // Opening by a column's value must see the new columns too: m_C exists only since the other
    // connection added it.
    rs.OpenTable(QStringLiteral("Empty"), QStringLiteral("m_A"), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("m_C")), QStringLiteral("c"));
}
