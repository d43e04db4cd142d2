#include "platform/DbConnection.h"
#include "platform/DbTransaction.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestFiles.h"
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "tests/support/TestErrors.h"
#include <gtest/gtest.h>
#include <utility>

namespace {

QString EmptyDatabaseFile(const QString& name = QStringLiteral("test.db")) {
    const QString path = TestFolders::programFolder() + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)); // an empty file is an empty database
    return path;
}

// Reads the committed state of the file through a connection of its own.
QVariantList Column(const QString& path, const QString& sql) {
    QVariantList values;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        check.setDatabaseName(path);
        EXPECT_TRUE(check.open());
        QSqlQuery query(check);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        while (query.next())
            values.append(query.value(0));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return values;
}

class DbConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = EmptyDatabaseFile();
        db.Open(path);
        db.Execute(QStringLiteral("CREATE TABLE plant (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
        db.Execute(
            QStringLiteral("CREATE TABLE grp (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "plant INTEGER NOT NULL REFERENCES plant(id) ON DELETE CASCADE, name TEXT)"));
    }

    QVariantList Names(const QString& table) {
        return Column(path, QStringLiteral("SELECT name FROM %1 ORDER BY id").arg(table));
    }

    QString path;
    DbConnection db;
};
} // namespace

TEST(DbConnectionOpenTest, MissingFileIsAnErrorNamingItAndCreatesNothing) {
    const QString missing = TestFolders::programFolder() + QStringLiteral("/InstrProgram.cfg");
    DbConnection db;
    const ProgramError error = ErrorOf([&] { db.Open(missing); });
    EXPECT_EQ(error.number(), ErrorNumber::DbFileNotFound);
    EXPECT_TRUE(error.description().contains(missing)) << error.what();
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.Path(), QString());
}

TEST(DbConnectionOpenTest, FileThatIsNoDatabaseIsRefused) {
    const QString path = TestFolders::programFolder() + QStringLiteral("/notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    DbConnection db;
    const ProgramError error = ErrorOf([&] { db.Open(path); });
    EXPECT_EQ(error.number(), ErrorNumber::DriverError);
    EXPECT_TRUE(error.description().contains(path)) << error.what();
    EXPECT_FALSE(db.IsOpen());
}

TEST(DbConnectionOpenTest, EachObjectHasItsOwnConnectionUntilClosedOrDestroyed) {
    const QStringList before = QSqlDatabase::connectionNames();
    // Characters that mean something in a file URI must reach the file system as they are.
    const QString path = EmptyDatabaseFile(QStringLiteral("Impianto n°1 #2 ?%20.db"));
    {
        DbConnection first;
        DbConnection second;
        first.Open(path);
        second.Open(path);
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 2);
        first.Execute(QStringLiteral("CREATE TABLE t (v TEXT)"));
        first.Execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("seen by both")});
        EXPECT_EQ(second.Execute(QStringLiteral("UPDATE t SET v = v")), 1);

        first.Close();
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 1);
        EXPECT_EQ(ErrorOf([&] { first.Execute(QStringLiteral("SELECT 1")); }).number(),
                  ErrorNumber::ObjectClosed);
        EXPECT_EQ(ErrorOf([&] { second.Open(path); }).number(), ErrorNumber::ObjectOpen);

        first.Open(path); // a closed connection opens again
        EXPECT_EQ(first.Path(), path);
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST_F(DbConnectionTest, ForeignKeysAreOnSoDeletesCascadeAndOrphansAreRefused) {
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('p1')"));
    const qint64 plant = db.LastInsertId();
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('p2')"));
    const qint64 other = db.LastInsertId();
    const std::pair<qint64, QString> groups[] = {
        {plant, QStringLiteral("g1")}, {plant, QStringLiteral("g2")}, {other, QStringLiteral("g3")}};
    for (const auto& [owner, name] : groups)
        db.Execute(QStringLiteral("INSERT INTO grp (plant, name) VALUES (?, ?)"), {owner, name});

    EXPECT_EQ(db.Execute(QStringLiteral("DELETE FROM plant WHERE id = ?"), {plant}), 1);
    EXPECT_EQ(Names(QStringLiteral("grp")), QVariantList{QStringLiteral("g3")});

    const ProgramError orphan = ErrorOf(
        [&] { db.Execute(QStringLiteral("INSERT INTO grp (plant, name) VALUES (?, 'x')"), {plant}); });
    EXPECT_EQ(orphan.number(), ErrorNumber::DriverError);
    EXPECT_TRUE(orphan.description().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive))
        << orphan.what();
}

TEST_F(DbConnectionTest, BoundValuesAreStoredVerbatim) {
    const QStringList tricky = {QStringLiteral("O'Brien"), QStringLiteral("x'); DROP TABLE plant; --"),
                                QStringLiteral("\"quoted\" ? :name @p $1"), QStringLiteral("àèìòù €")};
    for (const QString& text : tricky)
        db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES (?)"), {text});
    QVariantList expected;
    for (const QString& text : tricky)
        expected.append(text);
    EXPECT_EQ(Names(QStringLiteral("plant")), expected);

    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE plant SET name = ? WHERE name = ?"),
                         {QStringLiteral("renamed"), tricky.at(1)}),
              1);
    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE plant SET name = name")), tricky.size());
}

TEST_F(DbConnectionTest, LastInsertIdIsTheNewKey) {
    EXPECT_EQ(db.LastInsertId(), 0);
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('a')"));
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('b')"));
    EXPECT_EQ(db.LastInsertId(), 2);
    // AUTOINCREMENT never hands out a key again, even when the table is emptied.
    db.Execute(QStringLiteral("DELETE FROM plant"));
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('c')"));
    EXPECT_EQ(db.LastInsertId(), 3);
}

TEST_F(DbConnectionTest, FailuresCarryTheDriversText) {
    struct Case {
        const char* sql;
        QVariantList params;
        const char* driverText;
    };
    const Case cases[] = {
        {"SELEC name FROM plant", {}, "syntax error"},
        {"SELECT name FROM nowhere", {}, "no such table"},
        {"INSERT INTO grp (plant) VALUES (NULL)", {}, "NOT NULL"},
    };
    for (const Case& c : cases) {
        const ProgramError error = ErrorOf([&] { db.Execute(QString::fromLatin1(c.sql), c.params); });
        EXPECT_EQ(error.number(), ErrorNumber::DriverError) << c.sql;
        EXPECT_TRUE(error.description().contains(QString::fromLatin1(c.driverText), Qt::CaseInsensitive))
            << c.sql << ": " << error.what();
    }
}

TEST_F(DbConnectionTest, RollbackDiscardsAndCommitKeeps) {
    EXPECT_EQ(db.BeginTrans(), 1);
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('dropped')"));
    db.RollbackTrans();
    EXPECT_EQ(db.TransactionLevel(), 0);

    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('kept')"));
    EXPECT_EQ(Names(QStringLiteral("plant")), QVariantList()); // not visible before the commit
    db.CommitTrans();
    EXPECT_EQ(Names(QStringLiteral("plant")), QVariantList{QStringLiteral("kept")});
}

TEST_F(DbConnectionTest, NestedLevelsEndOneAtATime) {
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('outer')"));
    EXPECT_EQ(db.BeginTrans(), 2);
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('inner rolled back')"));
    db.RollbackTrans();
    EXPECT_EQ(db.BeginTrans(), 2);
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('inner committed')"));
    db.CommitTrans();
    EXPECT_EQ(db.TransactionLevel(), 1);
    db.CommitTrans();
    EXPECT_EQ(Names(QStringLiteral("plant")),
              (QVariantList{QStringLiteral("outer"), QStringLiteral("inner committed")}));

    // An inner commit hands its rows to the outer level, which can still drop them.
    db.BeginTrans();
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('gone')"));
    db.CommitTrans();
    db.RollbackTrans();
    EXPECT_EQ(Names(QStringLiteral("plant")).size(), 2);
}

TEST_F(DbConnectionTest, EndingATransactionThatWasNeverBegunIsAnError) {
    EXPECT_EQ(ErrorOf([&] { db.CommitTrans(); }).number(), ErrorNumber::NoTransaction);
    EXPECT_EQ(ErrorOf([&] { db.RollbackTrans(); }).number(), ErrorNumber::NoTransaction);
}

TEST_F(DbConnectionTest, CloseRollsBackAnOpenTransaction) {
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('dropped')"));
    db.Close();
    EXPECT_EQ(db.TransactionLevel(), 0);
    EXPECT_EQ(Names(QStringLiteral("plant")), QVariantList());
}

TEST_F(DbConnectionTest, ScopedTransactionLeavesNoHalfWrittenRowsWhenAnErrorUnwindsIt) {
    db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('p')"));
    const qint64 plant = db.LastInsertId();
    EXPECT_THROW(
        {
            DbTransaction transaction(db);
            db.Execute(QStringLiteral("INSERT INTO grp (plant, name) VALUES (?, 'first')"), {plant});
            db.Execute(QStringLiteral("INSERT INTO grp (plant, name) VALUES (?, 'second')"), {plant + 100});
            transaction.Commit();
        },
        ProgramError);
    EXPECT_EQ(db.TransactionLevel(), 0);
    EXPECT_EQ(Names(QStringLiteral("grp")), QVariantList());

    {
        DbTransaction transaction(db);
        db.Execute(QStringLiteral("INSERT INTO grp (plant, name) VALUES (?, 'committed')"), {plant});
        transaction.Commit();
        EXPECT_FALSE(transaction.IsActive());
    }
    EXPECT_EQ(Names(QStringLiteral("grp")), QVariantList{QStringLiteral("committed")});
}

TEST_F(DbConnectionTest, ScopedTransactionRollsBackLevelsLeftOpenInsideIt) {
    db.BeginTrans();
    {
        DbTransaction transaction(db);
        db.BeginTrans(); // never ended by its owner
        db.Execute(QStringLiteral("INSERT INTO plant (name) VALUES ('inner')"));
        EXPECT_EQ(ErrorOf([&] { transaction.Commit(); }).number(), ErrorNumber::NoTransaction);
    }
    EXPECT_EQ(db.TransactionLevel(), 1);
    db.CommitTrans();
    EXPECT_EQ(Names(QStringLiteral("plant")), QVariantList());
}

// Statements run again are taken from the kept prepared ones: each run must
// bind its own values, refuse a short list of values rather than reuse the
// last run's, and see a schema changed by this or another connection.
TEST_F(DbConnectionTest, StatementsRunAgainBindTheirOwnValuesAndFollowTheSchema) {
    const QString insert = QStringLiteral("INSERT INTO plant (name) VALUES (?)");
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        db.Execute(insert, {name});
    EXPECT_EQ(Names(QStringLiteral("plant")),
              (QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    const ProgramError shortList = ErrorOf([&] { db.Execute(insert, {}); });
    EXPECT_EQ(shortList.number(), ErrorNumber::DriverError);
    EXPECT_EQ(Names(QStringLiteral("plant")).size(), 3) << "no row from the last run's value";
    const ProgramError longList = ErrorOf([&] { db.Execute(insert, {QStringLiteral("d"), 1}); });
    EXPECT_EQ(longList.number(), ErrorNumber::DriverError);

    const QString widen = QStringLiteral("UPDATE plant SET name = name || ? WHERE id = ?");
    EXPECT_EQ(db.Execute(widen, {QStringLiteral("!"), 1}), 1);
    EXPECT_EQ(db.Execute(widen, {QStringLiteral("?"), 3}), 1);
    EXPECT_EQ(db.Execute(widen, {QStringLiteral("?"), 99}), 0);
    EXPECT_EQ(Names(QStringLiteral("plant")),
              (QVariantList{QStringLiteral("a!"), QStringLiteral("b"), QStringLiteral("c?")}));

    // A table dropped and made again, here and through another connection.
    const QString copy = QStringLiteral("INSERT INTO grp (plant, name) SELECT id, name FROM plant");
    EXPECT_EQ(db.Execute(copy), 3);
    db.Execute(QStringLiteral("DROP TABLE grp"));
    db.Execute(
        QStringLiteral("CREATE TABLE grp (id INTEGER PRIMARY KEY, extra TEXT, plant INTEGER, name TEXT)"));
    EXPECT_EQ(db.Execute(copy), 3);
    {
        DbConnection other;
        other.Open(path);
        other.Execute(QStringLiteral("DROP TABLE grp"));
        other.Execute(QStringLiteral("CREATE TABLE grp (id INTEGER PRIMARY KEY, plant INTEGER)"));
    }
    const ProgramError gone = ErrorOf([&] { db.Execute(copy); });
    EXPECT_EQ(gone.number(), ErrorNumber::DriverError);
    EXPECT_TRUE(gone.description().contains(QStringLiteral("name"))) << gone.what();
}

// Values are bound as SQLite's own kinds, whatever their C++ type: every
// integer and Boolean as an integer, every real as a real, texts, bytes and
// dates as text and blob, and the null forms as Null.
TEST_F(DbConnectionTest, BoundValuesKeepTheirKindAndTheirValue) {
    db.Execute(QStringLiteral("CREATE TABLE v (n INTEGER PRIMARY KEY, value TEXT)"));
    const struct {
        QVariant value;
        const char* kind;
        const char* stored;
    } cases[] = {
        {QVariant(qint16(-32768)), "integer", "-32768"},
        {QVariant(qint32(2147483647)), "integer", "2147483647"},
        {QVariant(qint64(-9007199254740993LL)), "integer", "-9007199254740993"},
        {QVariant(quint32(4294967295U)), "integer", "4294967295"},
        {QVariant(true), "integer", "1"},
        {QVariant(quint64(18446744073709551615ULL)), "text", "18446744073709551615"},
        {QVariant(0.1f), "real", "0.100000001490116"},
        {QVariant(2.25), "real", "2.25"},
        {QVariant(QStringLiteral("12")), "text", "12"},
        {QVariant(QString()), "null", ""},
        {QVariant(QByteArray("\0x", 2)), "blob", "0078"},
        {QVariant(QByteArray()), "null", ""},
        {QVariant(QDateTime(QDate(2011, 8, 5), QTime(17, 22, 20, 5))), "text", "2011-08-05T17:22:20.005"},
        {QVariant(), "null", ""},
    };
    for (const auto& c : cases) {
        db.Execute(QStringLiteral("DELETE FROM v"));
        // An untyped expression keeps the kind bound, free of any column affinity.
        db.Execute(QStringLiteral("INSERT INTO v (n, value) SELECT 1, typeof(?1) || ' ' || "
                                  "CASE typeof(?1) WHEN 'blob' THEN hex(?1) WHEN 'real' THEN printf('%.15g', ?1) "
                                  "ELSE coalesce(?1, '') END"),
                   {c.value});
        EXPECT_EQ(Column(path, QStringLiteral("SELECT value FROM v")).value(0).toString(),
                  QString::fromLatin1(c.kind) + u' ' + QString::fromLatin1(c.stored))
            << c.value.typeName();
    }
}
