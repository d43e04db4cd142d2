#include "platform/KeyedRow.h"

#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/TableRecordSet.h"
#include "tests/platform/ParamsTableTest.h"
#include "tests/support/TestErrors.h"

#include <gtest/gtest.h>

namespace {
// A table of rows picked by a key that more than one row may hold, as in a
// table without a unique key; the first in rowid order is the key's row.
class KeyedRowTest : public ParamsTableTest {
protected:
    // The rows as stored, in rowid order: "ID IDGruppo m_A m_B m_Power m_Count".
    QStringList Stored() {
        TableRecordSet rs(db);
        rs.OpenQuery(QStringLiteral("SELECT ID, IDGruppo, m_A, quote(m_B), m_Power, m_Count FROM Params "
                                    "ORDER BY rowid"));
        QStringList rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.FieldCount(); ++i)
                fields << (rs.Field(i).isNull() ? QStringLiteral("-") : rs.Field(i).toString());
            rows << fields.join(u' ');
        }
        return rows;
    }
};
} // namespace

TEST_F(KeyedRowTest, InsertUpdateAndReadTheKeysFirstRow) {
    KeyedRow row(db, QStringLiteral("Params"), QStringLiteral("IDGruppo"));
    EXPECT_FALSE(row.Find(7));
    EXPECT_FALSE(row.Read(7));
    row.SetField(QStringLiteral("m_A"), qint16(-4));
    row.SetField(QStringLiteral("m_B"), QStringLiteral("it's 'x'; --"));
    row.Insert(7);
    row.SetField(QStringLiteral("m_A"), 71);
    row.Insert(7); // a second row with the key: not the key's row
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("1 7 -4 'it''s ''x''; --' - 5"),
                                     QStringLiteral("2 7 71 NULL - 5")}));

    // Only the fields set are written, into the first row; a field set twice keeps its last value.
    row.SetField(QStringLiteral("m_Power"), 2.5);
    row.SetField(QStringLiteral("m_a"), 1);
    row.SetField(QStringLiteral("M_A"), 2);
    EXPECT_TRUE(row.Update(7));
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("1 7 2 'it''s ''x''; --' 2.5 5"),
                                     QStringLiteral("2 7 71 NULL - 5")}));
    row.SetField(QStringLiteral("m_A"), 9);
    EXPECT_FALSE(row.Update(8)) << "no row has the key";
    EXPECT_EQ(Stored().size(), 2);
    EXPECT_EQ(Stored().at(0), QStringLiteral("1 7 2 'it''s ''x''; --' 2.5 5"));

    // Fields are read by name in any order and case, with SQLite's types.
    ASSERT_TRUE(row.Read(7));
    EXPECT_EQ(row.Field(QStringLiteral("m_Count")), QVariant(5LL));
    EXPECT_EQ(row.Field(QStringLiteral("m_A")), QVariant(2LL));
    EXPECT_EQ(row.Field(QStringLiteral("M_B")), QVariant(QStringLiteral("it's 'x'; --")));
    EXPECT_EQ(row.Field(QStringLiteral("m_Power")).typeId(), QMetaType::Double);
    EXPECT_EQ(row.Field(QStringLiteral("ID")), QVariant(1LL));
    EXPECT_EQ(ErrorOf([&] { row.Field(QStringLiteral("m_Missing")); }).number(), ErrorNumber::ItemNotFound);
    EXPECT_FALSE(row.Read(8));
    EXPECT_EQ(ErrorOf([&] { row.Field(QStringLiteral("m_A")); }).number(), ErrorNumber::NoCurrentRecord);
}

TEST_F(KeyedRowTest, AColumnTheTableLacksWritesNothing) {
    KeyedRow row(db, QStringLiteral("Params"), QStringLiteral("IDGruppo"));
    row.SetField(QStringLiteral("m_A"), 1);
    row.Insert(3);
    for (const bool insert : {true, false}) {
        row.SetField(QStringLiteral("m_A"), 2);
        row.SetField(QStringLiteral("m_Nothing"), 2);
        const ProgramError error = ErrorOf([&] { insert ? row.Insert(3) : void(row.Update(3)); });
        EXPECT_EQ(error.number(), ErrorNumber::DriverError) << insert;
        EXPECT_TRUE(error.description().contains(QStringLiteral("m_Nothing"))) << error.what();
    }
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("1 3 1 NULL - 5")});
}

TEST_F(KeyedRowTest, OnlyPlainNamesAreTaken) {
    const char* const names[][2] = {{"Params; DROP TABLE Params", "IDGruppo"},
                                    {"Params", "IDGruppo = 1 OR 1"},
                                    {"Params", "\"IDGruppo\""},
                                    {"", "IDGruppo"}};
    for (const auto& name : names) {
        const ProgramError error = ErrorOf([&] {
            KeyedRow row(db, QString::fromUtf8(name[0]), QString::fromUtf8(name[1]));
        });
        EXPECT_EQ(error.number(), ErrorNumber::InvalidName) << name[0] << " / " << name[1];
    }
    KeyedRow missingKey(db, QStringLiteral("Params"), QStringLiteral("m_Nothing"));
    EXPECT_EQ(ErrorOf([&] { missingKey.Read(1); }).number(), ErrorNumber::DriverError);
}

// The rows are read with '*' on a kept statement: a column another
// connection adds or drops meanwhile shows at the next reading. A reading
// holds the file until it ends, as any open reading does.
TEST_F(KeyedRowTest, AReadingFollowsColumnsChangedByAnotherConnection) {
    {
        KeyedRow row(db, QStringLiteral("Params"), QStringLiteral("IDGruppo"));
        row.SetField(QStringLiteral("m_B"), QStringLiteral("b"));
        row.Insert(4);
        ASSERT_TRUE(row.Read(4));
        EXPECT_EQ(ErrorOf([&] { row.Field(QStringLiteral("m_New")); }).number(), ErrorNumber::ItemNotFound);
    }
    {
        DbConnection other;
        other.Open(db.Path());
        other.Execute(QStringLiteral("ALTER TABLE Params ADD COLUMN m_New TEXT DEFAULT 'new'"));
        other.Execute(QStringLiteral("ALTER TABLE Params DROP COLUMN m_A"));
    }
    KeyedRow row(db, QStringLiteral("Params"), QStringLiteral("IDGruppo"));
    ASSERT_TRUE(row.Read(4));
    EXPECT_EQ(row.Field(QStringLiteral("m_New")), QVariant(QStringLiteral("new")));
    EXPECT_EQ(row.Field(QStringLiteral("m_B")), QVariant(QStringLiteral("b")));
    EXPECT_EQ(ErrorOf([&] { row.Field(QStringLiteral("m_A")); }).number(), ErrorNumber::ItemNotFound);
    row.SetField(QStringLiteral("m_New"), QStringLiteral("written"));
    EXPECT_TRUE(row.Update(4));
    ASSERT_TRUE(row.Read(4));
    EXPECT_EQ(row.Field(QStringLiteral("m_New")), QVariant(QStringLiteral("written")));
}
