/*
 * Takes an in-memory record set through its life: fields are declared while it is closed, then
 * Open, then AddNew, SetField and Update for each row, then moving and reading. Values are
 * converted or refused as SetField takes them, so most checks set a value and read it back with
 * its type. Refusals come as ProgramError, which ErrorOf catches so that tests can compare the
 * error number.
 */
#include "platform/MemoryRecordSet.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSize>

#include <gtest/gtest.h>

namespace {
// The report table of a printout.
void DeclareReport(MemoryRecordSet& rs) {
    // Leaves the set closed, so a test can still append fields of its own before Open.
    rs.AppendField(QStringLiteral("nColumn"), QMetaType::Short);
    rs.AppendField(QStringLiteral("Column1"), QMetaType::QString, 255);
    rs.AppendField(QStringLiteral("Column2"), QMetaType::QString, 255);
}

// Fills the fields from the left. A shorter list leaves the remaining fields Null, and the added
// row is the current one afterwards.
void AddRow(MemoryRecordSet& rs, const QVariantList& values) {
    rs.AddNew();
    for (int i = 0; i < values.size(); ++i)
        rs.SetField(i, values.at(i));
    rs.Update();
}

// A record set with one field of the given type, on a new row.
class OneField {
public:
    // Stops between AddNew and Update: the row is still being edited, ready for the SetField under
    // test.
    explicit OneField(QMetaType::Type type, int size = 0) {
        rs.AppendField(QStringLiteral("m_Value"), type, size);
        rs.Open();
        rs.AddNew();
    }
    MemoryRecordSet rs;
};
} // namespace

TEST(MemoryRecordSetTest, ReportRowsComeBackInTheOrderAddedWithTheDeclaredTypes) {
    MemoryRecordSet rs;
    DeclareReport(rs);
    rs.Open();
    // Both are true together only when there are no rows.
    EXPECT_TRUE(rs.Bof() && rs.Eof());
    AddRow(rs, {1, QStringLiteral("#SBAC#TITLE")});
    AddRow(rs, {2, QStringLiteral("#SBAC#PARAMETER NAME"), QStringLiteral("#SBAC#PARAMETER VALUE")});
    // Gives a text to the Short field and a number to a text field; both must come back in the
    // declared type.
    AddRow(rs, {QStringLiteral("2"), QStringLiteral("#SB#Baud rate"), 9600});
    EXPECT_EQ(rs.RecordCount(), 3);
    // Positions count from 1, and the row added last is current.
    EXPECT_EQ(rs.AbsolutePosition(), 3);

    rs.MoveFirst();
    QStringList firstColumn;
    for (; !rs.Eof(); rs.MoveNext()) {
        EXPECT_EQ(rs.Field(QStringLiteral("nColumn")).typeId(), QMetaType::Short);
        firstColumn.append(rs.Field(1).toString());
    }
    EXPECT_EQ(firstColumn, (QStringList{QStringLiteral("#SBAC#TITLE"), QStringLiteral("#SBAC#PARAMETER NAME"),
                                        QStringLiteral("#SB#Baud rate")}));
    rs.MoveLast();
    // Fields are found by name in any case. The text "2" given to this row is now a qint16.
    EXPECT_EQ(rs.Field(QStringLiteral("NCOLUMN")), QVariant::fromValue(qint16(2)));
    EXPECT_EQ(rs.Field(QStringLiteral("Column2")), QStringLiteral("9600"));
    rs.MoveFirst();
    EXPECT_FALSE(rs.Field(QStringLiteral("Column2")).isValid()); // never set: Null
}

TEST(MemoryRecordSetTest, ValuesAreConvertedToTheDeclaredType) {
    struct Case {
        QMetaType::Type type;
        QVariant in;
        QVariant out;
    };
    // A half goes to the even neighbour: 12.5 gives 12, 13.5 gives 14. True is -1 as a number but
    // "True" as text. 9007199254740993 is 2^53 + 1, which a double cannot hold, so whole numbers
    // must not pass through one. An invalid QVariant stays Null whatever the field's type.
    const Case cases[] = {
        {QMetaType::Short, QStringLiteral(" 12 "), QVariant::fromValue(qint16(12))},
        {QMetaType::Short, 12.5, QVariant::fromValue(qint16(12))}, // half to even
        {QMetaType::Short, 13.5, QVariant::fromValue(qint16(14))},
        {QMetaType::Short, -32768LL, QVariant::fromValue(qint16(-32768))},
        {QMetaType::Short, true, QVariant::fromValue(qint16(-1))},
        {QMetaType::Int, QStringLiteral("1e3"), QVariant::fromValue(qint32(1000))},
        {QMetaType::LongLong, 9007199254740993ULL, QVariant::fromValue(qint64(9007199254740993LL))},
        {QMetaType::Double, QStringLiteral("2.5"), 2.5},
        {QMetaType::Double, qint16(3), 3.0},
        {QMetaType::Float, 0.25, QVariant::fromValue(0.25f)},
        {QMetaType::Bool, QStringLiteral("false"), false},
        {QMetaType::Bool, 2, true},
        {QMetaType::QString, 42, QStringLiteral("42")},
        {QMetaType::QString, 2.5, QStringLiteral("2.5")},
        {QMetaType::QString, true, QStringLiteral("True")},
        {QMetaType::QDate, QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {QMetaType::QDateTime, QDate(2024, 2, 29), QDate(2024, 2, 29).startOfDay()},
        {QMetaType::Int, QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        OneField one(c.type);
        one.rs.SetField(0, c.in);
        one.rs.Update();
        const QVariant stored = one.rs.Field(0);
        // The type is checked apart because QVariant compares numbers by value: a qint16 12 equals
        // an int 12.
        EXPECT_EQ(stored.typeId(), c.out.typeId())
            << QMetaType(c.type).name() << " <- " << c.in.toString().toStdString();
        EXPECT_EQ(stored, c.out) << QMetaType(c.type).name() << " <- " << c.in.toString().toStdString();
    }
}

TEST(MemoryRecordSetTest, ValuesThatDoNotFitAreRefusedAndTheFieldKeepsItsValue) {
    struct Case {
        QMetaType::Type type;
        QVariant in;
        qint32 error;
    };
    // The range is checked on the rounded value: -32768.6 becomes -32769, one below the smallest
    // Short, just as 32768 is one above the largest. An empty text is neither 0 nor Null for a
    // number field, and hexadecimal and "nan" are not taken as numbers.
    const Case cases[] = {
        {QMetaType::Short, QStringLiteral("abc"), ErrorNumber::TypeMismatch},
        {QMetaType::Short, QStringLiteral(""), ErrorNumber::TypeMismatch},
        {QMetaType::Short, QStringLiteral("0x10"), ErrorNumber::TypeMismatch},
        {QMetaType::Short, 32768, ErrorNumber::Overflow},
        {QMetaType::Short, -32768.6, ErrorNumber::Overflow},
        {QMetaType::Int, 1e10, ErrorNumber::Overflow},
        {QMetaType::Double, QStringLiteral("2,5x"), ErrorNumber::TypeMismatch},
        {QMetaType::Double, QStringLiteral("nan"), ErrorNumber::TypeMismatch},
        {QMetaType::Float, 1e300, ErrorNumber::Overflow},
        {QMetaType::Bool, QStringLiteral("yes"), ErrorNumber::TypeMismatch},
        {QMetaType::QDate, QStringLiteral("29/02/2024"), ErrorNumber::TypeMismatch},
        {QMetaType::QString, QVariant::fromValue(QSize(1, 2)), ErrorNumber::TypeMismatch},
    };
    for (const Case& c : cases) {
        OneField one(c.type);
        const ProgramError error = ErrorOf([&] { one.rs.SetField(0, c.in); });
        EXPECT_EQ(error.number(), c.error)
            << QMetaType(c.type).name() << " <- " << c.in.toString().toStdString();
        // The message names the field, so that the user of a set with many fields can tell which
        // one refused.
        EXPECT_TRUE(error.description().contains(QStringLiteral("m_Value"))) << error.what();
        // The field was never set before, so after the refusal it must still be Null and not hold
        // a partly converted value.
        EXPECT_FALSE(one.rs.Field(0).isValid());
    }
}

TEST(MemoryRecordSetTest, TextLongerThanTheDefinedSizeIsRefusedNotCut) {
    MemoryRecordSet rs;
    DeclareReport(rs);
    rs.AppendField(QStringLiteral("Note"), QMetaType::QString); // no limit
    rs.Open();
    rs.AddNew();
    const QString full(255, u'x');
    rs.SetField(QStringLiteral("Column1"), full);
    // 255 characters just fit; the 256th makes the whole text refused, and the earlier one stays.
    const ProgramError error = ErrorOf([&] { rs.SetField(QStringLiteral("Column1"), full + u'y'); });
    EXPECT_EQ(error.number(), ErrorNumber::FieldTooSmall);
    EXPECT_TRUE(error.description().contains(QStringLiteral("Column1"))) << error.what();
    EXPECT_EQ(rs.Field(QStringLiteral("Column1")), full);
    rs.SetField(QStringLiteral("Note"), QString(5000, u'z'));
    rs.Update();
    EXPECT_EQ(rs.Field(QStringLiteral("Note")).toString().size(), 5000);
}

TEST(MemoryRecordSetTest, RealsInTextFieldsTakeTheUsersDecimalSeparator) {
    // The default locale belongs to the whole process, so it is kept here and put back before the
    // checks; otherwise later tests would write their reals with a comma.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    OneField one(QMetaType::QString);
    one.rs.SetField(0, 1234.5);
    QLocale::setDefault(saved);
    // Read after the locale is back, and still with a comma: the text was made when the field was
    // set, not when it is read. There is no thousands separator, so not "1.234,5".
    EXPECT_EQ(one.rs.Field(0), QStringLiteral("1234,5"));
}

TEST(MemoryRecordSetTest, DeleteAndEditWorkOnTheRowsInMemory) {
    MemoryRecordSet rs;
    DeclareReport(rs);
    rs.Open();
    for (int i = 1; i <= 4; ++i)
        AddRow(rs, {i, QStringLiteral("row %1").arg(i)});
    rs.MoveFirst();
    // The text "2" finds the Short 2, so the sought value is matched across types.
    ASSERT_TRUE(rs.Find(QStringLiteral("nColumn"), QStringLiteral("2")));
    rs.Delete();
    // A deleted row leaves no current record until the next move.
    EXPECT_EQ(ErrorOf([&] { rs.Field(0); }).number(), ErrorNumber::NoCurrentRecord);
    // Goes to the row after the deleted one; row 3 must not be skipped although row 2 is gone.
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("Column1")), QStringLiteral("row 3"));
    rs.SetField(QStringLiteral("Column1"), QStringLiteral("third"));
    rs.MovePrevious(); // stores the edit
    EXPECT_EQ(rs.Field(QStringLiteral("Column1")), QStringLiteral("row 1"));

    QStringList texts;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        texts.append(rs.Field(1).toString());
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("row 1"), QStringLiteral("third"), QStringLiteral("row 4")}));
}

TEST(MemoryRecordSetTest, FieldsAreDeclaredWhileClosedAndOutliveClose) {
    MemoryRecordSet rs;
    EXPECT_EQ(ErrorOf([&] { rs.Open(); }).number(), ErrorNumber::DbInvalidArgument); // no fields
    DeclareReport(rs);
    // Names that differ only in case count as the same field, in line with how fields are looked
    // up.
    EXPECT_EQ(ErrorOf([&] { rs.AppendField(QStringLiteral("COLUMN1"), QMetaType::QString); }).number(),
              ErrorNumber::DbInvalidArgument);
    // An image is not among the types a field can hold, and this shows when it is declared, not
    // when the first value is set.
    EXPECT_EQ(ErrorOf([&] { rs.AppendField(QStringLiteral("Picture"), QMetaType::QImage); }).number(),
              ErrorNumber::DbInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { rs.AddNew(); }).number(), ErrorNumber::ObjectClosed);

    rs.Open();
    EXPECT_EQ(ErrorOf([&] { rs.AppendField(QStringLiteral("Column3"), QMetaType::QString); }).number(),
              ErrorNumber::ObjectOpen);
    EXPECT_EQ(ErrorOf([&] { rs.Open(); }).number(), ErrorNumber::ObjectOpen);
    AddRow(rs, {1, QStringLiteral("gone after Close")});
    // Close drops the rows but keeps the fields, so the set can be opened again without declaring
    // them anew.
    rs.Close();
    rs.Open();
    EXPECT_EQ(rs.RecordCount(), 0);
    // Still the three fields of the report: none of the refused AppendField calls left anything
    // behind.
    EXPECT_EQ(rs.FieldCount(), 3);
    EXPECT_EQ(rs.FieldName(2), QStringLiteral("Column2"));
}
