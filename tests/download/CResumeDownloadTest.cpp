/*
 * Checks the table of suspended downloads against a real SQLite store in the test's program
 * folder. The Store helper opens the file, hands its connection to a record object and opens the
 * measures table; searches and additions then choose the current row that getters, setters and
 * edits work on. Several tests put a second object on the same connection, to prove that a change
 * reached the table, or to remove a row behind the first object's back. Calls without a current
 * row raise an error, while a row that has disappeared is reported by a false result.
 */
#include "download/CResumeDownload.h"
#include "download/ResumeStoreFile.h"
#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"
#include "platform/TableRecordSet.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the record object goes before the connection it
// points to, and the trace outlives both. The constructor order matters as well: the connection
// must be open before the table is opened on it.
struct Store {
    TestTrace trace;
    DbConnection connection;
    CResumeDownload resume;
    Store() {
        ResumeStoreFile::Open(connection);
        resume.setCnn(&connection);
        resume.OpenTableResume(CResumeDownload::MeasuresTable);
    }
    // Adds a row that differs from others only in key, file name and start position; -1 stands in
    // the positions not given. The added row becomes the current one.
    void add(const QString& key, qint32 start = -1) {
        resume.AddNewRecord(start, -1, -1, key, QStringLiteral("/w/") + key + QStringLiteral(".mem"),
                            QByteArray(2, '\0'), 0, 0, 0, {}, {}, {});
    }
};

} // namespace

// The store is made from the schema when missing and writes ahead.
TEST(ResumeStoreFile, CreatesTheStoreWithBothTablesInWalMode) {
    // The file must be absent beforehand, or the test would prove only that an existing store can
    // be opened.
    ASSERT_FALSE(QFile::exists(ResumeStoreFile::DefaultPath()));
    Store store;
    EXPECT_TRUE(QFile::exists(ResumeStoreFile::DefaultPath()));
    for (const char* pragma : {"PRAGMA journal_mode", "PRAGMA synchronous"}) {
        // Asked on the store's own connection, because SQLite keeps the synchronous setting per
        // connection.
        TableRecordSet mode(store.connection);
        mode.OpenQuery(QString::fromLatin1(pragma));
        EXPECT_EQ(mode.Field(0).toString(),
                  QString::fromLatin1(pragma)[7] == u'j' ? QStringLiteral("wal") : QStringLiteral("1"));
    }
    store.resume.OpenTableResume(CResumeDownload::EventsTable);
    // A plain false, not an error, shows that the events table exists and is empty.
    EXPECT_FALSE(store.resume.FindRecordSerialNumber(QStringLiteral("1")));
    // A table name outside the known ones is refused with an error of its own.
    EXPECT_EQ(ErrorOf([&] { store.resume.OpenTableResume(QStringLiteral("CGruppoMaster")); }).number(),
              ErrorNumber::InvalidName);
}

TEST(CResumeDownload, FindsByExactKeyAndKeepsTheKeyColumn) {
    Store store;
    EXPECT_FALSE(store.resume.FindRecordSerialNumber(QStringLiteral("12")));
    EXPECT_EQ(ErrorOf([&] { store.resume.StartPosition(); }).number(), ErrorNumber::NoCurrentRecord);
    // One key is the beginning of the other, so a search by prefix could return the wrong row.
    store.add(QStringLiteral("123"), 50);
    store.add(QStringLiteral("12"));
    // No search has been made since: the row added last, with start -1, is current.
    EXPECT_EQ(store.resume.StartPosition(), -1);
    ASSERT_TRUE(store.resume.FindRecordSerialNumber(QStringLiteral("12")));
    EXPECT_EQ(store.resume.SerialNumberInstr(), QStringLiteral("12"));
    EXPECT_EQ(store.resume.StartPosition(), -1);
    ASSERT_TRUE(store.resume.FindRecordSerialNumber(QStringLiteral("123")));
    EXPECT_EQ(store.resume.StartPosition(), 50);
    // A key with quotes is a value, not SQL.
    EXPECT_FALSE(store.resume.FindRecordSerialNumber(QStringLiteral("1' OR '1'='1")));

    // EditRecord works only when its key is that of the current row, so the row is looked up again
    // after the searches for other keys.
    ASSERT_TRUE(store.resume.FindRecordSerialNumber(QStringLiteral("12")));
    EXPECT_TRUE(store.resume.EditRecord(100, 200, 150, QStringLiteral("12"), QStringLiteral("/w/new.mem"),
                                        QByteArray(2, '\0'), 0, 0, 0, {}, {}, {}));
    // Editing another key than the current row's changes nothing.
    EXPECT_FALSE(store.resume.EditRecord(1, 2, 3, QStringLiteral("123"), QString(), QByteArray(2, '\0'), 0, 0,
                                         0, {}, {}, {}));
    EXPECT_TRUE(store.resume.UpdateRecordForResume(QStringLiteral("12"), 175, QByteArray(2, '\0')));

    // A second object reads the table itself, so values held only in the first one cannot satisfy
    // the checks. Start 100 and end 200 come from EditRecord, position 175 from the later
    // UpdateRecordForResume.
    CResumeDownload other;
    other.setCnn(&store.connection);
    other.OpenTableResume(CResumeDownload::MeasuresTable);
    ASSERT_TRUE(other.FindRecordSerialNumber(QStringLiteral("12")));
    EXPECT_EQ(other.StartPosition(), 100);
    EXPECT_EQ(other.EndPosition(), 200);
    EXPECT_EQ(other.CurrentPosition(), 175);
    EXPECT_EQ(other.DataFileName(), QStringLiteral("/w/new.mem"));
    // Two bytes were saved and one comes back: the pair is packed into one character, and reading
    // yields one byte per character.
    EXPECT_EQ(other.BinaryData(), QByteArray(1, '\0'));
    // The neighbouring row must still hold 50, neither edited by the refused call nor touched by
    // the accepted one.
    ASSERT_TRUE(other.FindRecordSerialNumber(QStringLiteral("123")));
    EXPECT_EQ(other.StartPosition(), 50);
}

// Another instance removed the row: updates report not found, nothing asserts.
TEST(CResumeDownload, RowRemovedByAnotherInstanceIsNotFound) {
    Store store;
    EXPECT_FALSE(store.resume.DelRecord(QStringLiteral("7"))); // empty table
    store.add(QStringLiteral("7"));
    CResumeDownload other;
    other.setCnn(&store.connection);
    other.OpenTableResume(CResumeDownload::MeasuresTable);
    EXPECT_TRUE(other.DelRecord(QStringLiteral("7")));
    // The first object still had row 7 as its current one, and must notice that the table no
    // longer has it.
    EXPECT_FALSE(store.resume.UpdateRecordForResume(QStringLiteral("7"), 3, QByteArray(2, '\0')));
    EXPECT_FALSE(store.resume.FindRecordSerialNumber(QStringLiteral("7")));
    EXPECT_TRUE(
        store.trace.lines().join(u'\n').contains(QStringLiteral("non trovato il record con nr. di serie 7")));
}

// A suspended download's row survives closing the table and the connection.
TEST(CResumeDownload, RowSurvivesCloseAndReopen) {
    {
        // The inner scope destroys the record object and the connection, so the second Store has
        // to open the existing file again.
        Store store;
        store.add(QStringLiteral("-1"), 9);
        store.resume.CloseTableResume();
    }
    Store again;
    ASSERT_TRUE(again.resume.FindRecordSerialNumber(QStringLiteral("-1")));
    EXPECT_EQ(again.resume.StartPosition(), 9);
}

TEST(CResumeDownload, MemoFieldPacksBytePairs) {
    EXPECT_EQ(CResumeDownload::LetByteArrayToMemoField(QByteArray(2, '\0')), QString(QChar(0)));
    // Bytes are paired low byte first: 01 02 becomes 0x0201, and the odd 03 gets a character of
    // its own. Reading takes the low byte of each character, so 01 03 comes back.
    const QString packed = CResumeDownload::LetByteArrayToMemoField(QByteArray("\x01\x02\x03", 3));
    ASSERT_EQ(packed.size(), 2);
    EXPECT_EQ(packed.at(0).unicode(), 0x0201);
    EXPECT_EQ(CResumeDownload::GetByteArrayFromMemoField(packed), QByteArray("\x01\x03", 2));
}

// A setter writes its one column of the current row at once: a second object
// on the same store reads it back. A row gone meanwhile is reported, not written.
TEST(CResumeDownload, SettersWriteOneColumnOfTheCurrentRow) {
    Store store;
    EXPECT_EQ(ErrorOf([&] { store.resume.setEndPosition(1); }).number(), ErrorNumber::NoCurrentRecord);
    store.add(QStringLiteral("7"), 10);
    EXPECT_TRUE(store.resume.setEndPosition(90));
    EXPECT_TRUE(store.resume.setReservedString2(QStringLiteral("x'y")));
    // The key is a column like the others: the row added as 7 can be found only as 8 afterwards.
    EXPECT_TRUE(store.resume.setSerialNumberInstr(QStringLiteral("8")));

    CResumeDownload other;
    other.setCnn(&store.connection);
    other.OpenTableResume(CResumeDownload::MeasuresTable);
    EXPECT_FALSE(other.FindRecordSerialNumber(QStringLiteral("7")));
    ASSERT_TRUE(other.FindRecordSerialNumber(QStringLiteral("8")));
    EXPECT_EQ(other.StartPosition(), 10);
    EXPECT_EQ(other.EndPosition(), 90);
    EXPECT_EQ(other.ReservedString2(), QStringLiteral("x'y"));

    ASSERT_TRUE(other.DelRecord(QStringLiteral("8")));
    // The first write after the removal returns false instead of raising an error. From then on
    // the object has no current row, so the getter below raises NoCurrentRecord.
    EXPECT_FALSE(store.resume.setCurrentPosition(5));
    EXPECT_EQ(ErrorOf([&] { store.resume.CurrentPosition(); }).number(), ErrorNumber::NoCurrentRecord);
}

// The caller's criterion is parsed, never pasted into the statement: only
// "<column> = <value>" of the table's own columns is taken.
TEST(CResumeDownload, GenericCriterionIsAColumnAndABoundValue) {
    Store store;
    store.add(QStringLiteral("1"), 10);
    store.add(QStringLiteral("2"), 20);
    // Goes to row 2, the one added last and so still current. The apostrophe is there for the
    // doubled quote in the third case.
    store.resume.setReservedString1(QStringLiteral("it's"));
    struct Case {
        const char* criterion;
        const char* found; // key of the row found, or nullptr
    };
    // Blanks around the criterion are accepted, an unquoted number matches the text key, and ''
    // inside quotes stands for one apostrophe. The last case is no error: everything after the
    // equals sign counts as the value, and no key has that text, although row 1 exists.
    for (const Case& c : {Case{"m_StartPosition = 20", "2"}, Case{"m_SerialNumberInstr=1", "1"},
                          Case{" m_ReservedString1 = 'it''s' ", "2"}, Case{"m_StartPosition = 30", nullptr},
                          Case{"m_SerialNumberInstr = '1' OR 1=1", nullptr}}) {
        SCOPED_TRACE(c.criterion);
        const bool found = store.resume.FindGenericRecord(QString::fromLatin1(c.criterion));
        EXPECT_EQ(found, c.found != nullptr);
        if (found)
            EXPECT_EQ(store.resume.SerialNumberInstr(), QString::fromLatin1(c.found));
    }
    // Refused before any search: another operator, columns not open to searching (ID,
    // m_BinaryData), a left side that is no column, and an empty text.
    for (const char* refused : {"m_StartPosition > 1", "ID = 1", "1=1; DROP TABLE CResumeDownloadMisure",
                                "m_BinaryData = ''", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(ErrorOf([&] { store.resume.FindGenericRecord(QString::fromLatin1(refused)); }).number(),
                  ErrorNumber::DbInvalidArgument);
    }
    // The table and its rows are still there after the refused DROP TABLE text.
    EXPECT_TRUE(store.resume.FindRecordSerialNumber(QStringLiteral("2")));
}
