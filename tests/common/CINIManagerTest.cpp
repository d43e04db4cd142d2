/*
 * Checks typed reading and writing of keys in an INI file through one manager, whose Create only
 * names the file. The writers store plain text that does not depend on the region, and the readers
 * convert it back. An absent key gives the caller's default. A key whose text cannot be converted
 * raises a ProgramError in the typed readers, except in INIGetLong, which makes do with the
 * leading digits or 0. The tests write raw text or bytes to reach forms that the typed writers do
 * not produce.
 */
#include "common/CINIManager.h"
#include "platform/ProgramError.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestFiles.h"
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

// The manager works on Cont.dll in the program folder. Tests that expect no file need that folder
// to be without it when they start, since SetUp deletes nothing.
class CINIManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ini.Create(TestFolders::programFolder() + QStringLiteral("/Cont.dll")); }

    // Replaces the whole file. The QFile closes when it goes out of scope, so the bytes are on
    // disk before the manager reads them.
    void writeFile(const QByteArray& bytes) {
        QFile file(ini.FileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty one both come back as empty bytes, so a test for absence has to
    // ask QFileInfo.
    QByteArray fileBytes() const {
        QFile file(ini.FileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The value as the file holds it.
    QString stored(const QString& key) const { return ini.INIGetString("S", key, "<absent>"); }

    // Runs `read` on the key holding `text`; the number of the error it raises, 0 when none.
    template <typename Read> qint32 errorOf(const QString& text, Read read) {
        // The text is stored under the same section and key that the callers' lambdas read, "S"
        // and "k"; a lambda reading another key would test nothing.
        EXPECT_TRUE(ini.INIAddKeyString("S", "k", text));
        try {
            read();
        } catch (const ProgramError& e) {
            // The error has to quote the offending text and name its section, so that a user can
            // find the entry in the file.
            EXPECT_TRUE(e.description().contains("\"" + text + "\"")) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("[S]")) << e.description().toStdString();
            return e.number();
        }
        return 0;
    }

    CINIManager ini;
};

} // namespace

TEST_F(CINIManagerTest, FileNameComesFromCreateOrTheSetter) {
    EXPECT_EQ(CINIManager().FileName(), QString());
    CINIManager other;
    other.setFileName("/x/y.ini");
    EXPECT_EQ(other.FileName(), QString("/x/y.ini"));
}

TEST_F(CINIManagerTest, MissingFileReadsDefaultsAndIsCreatedByAWrite) {
    EXPECT_EQ(ini.INIGetLong("S", "k", 42), 42);
    EXPECT_EQ(ini.INIGetString("S", "k", "def"), QString("def"));
    EXPECT_EQ(ini.INIGetSingle("S", "k", 2.5f), 2.5f);
    EXPECT_EQ(ini.INIGetInt("S", "k", -3), -3);
    EXPECT_TRUE(ini.INIGetBool("S", "k", true));
    const QDateTime someDay(QDate(2005, 10, 22), QTime(17, 22, 20));
    EXPECT_EQ(ini.INIGetDate("S", "k", someDay), someDay);
    EXPECT_FALSE(ini.INIDelSection("S"));
    EXPECT_FALSE(ini.INIDelKey("S", "k"));
    EXPECT_FALSE(ini.INISectionExist("S"));
    // Neither the defaults nor the failed deletions may create the file; only the write that
    // follows does.
    EXPECT_FALSE(QFileInfo::exists(ini.FileName()));

    EXPECT_TRUE(ini.INIAddKeyInt("S", "k", -7));
    // Compared byte by byte: no blanks around the equals sign, and a bare line feed at the end of
    // each line.
    EXPECT_EQ(fileBytes(), QByteArray("[S]\nk=-7\n"));
}

TEST_F(CINIManagerTest, ExistenceTestsMatchWholeNamesWithoutRegardToCase) {
    writeFile("[Theft]\nTHEFT_LIMIT=5\n");
    EXPECT_TRUE(ini.INISectionExist("theft"));
    // An empty name matches nothing, and neither does a part of a name, whether its beginning
    // ("The") or its end ("LIMIT").
    EXPECT_FALSE(ini.INISectionExist(""));
    EXPECT_FALSE(ini.INISectionExist("The"));
    EXPECT_TRUE(ini.INIKeyExist("THEFT", "theft_limit"));
    EXPECT_FALSE(ini.INIKeyExist("Theft", "LIMIT"));
    EXPECT_FALSE(ini.INIKeyExist("Theft", ""));
    EXPECT_FALSE(ini.INIKeyExist("", "THEFT_LIMIT"));
    EXPECT_EQ(ini.INIGetLong("theft", "Theft_Limit", 0), 5);
}

TEST_F(CINIManagerTest, GetLongReadsTheLeadingWholeNumber) {
    // Reading stops at the first character that cannot continue the number, so "3.9" gives 3 and
    // "0x1F" gives 0. Too large values stop at the limits of 32 bits. The default of 42 must not
    // appear, even for an empty text, because the key exists.
    const struct {
        const char* text;
        qint32 expected;
    } cases[] = {
        {"123", 123},
        {"0", 0},
        {"+17", 17},
        {"-17", -17},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"", 0},
        {"0x1F", 0},
        {"&H1F", 0},
        {"- 5", 0},
        {"2147483647", std::numeric_limits<qint32>::max()},
        {"99999999999999999999", std::numeric_limits<qint32>::max()},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"-99999999999999999999", std::numeric_limits<qint32>::min()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ini.INIAddKeyString("S", "k", c.text));
        EXPECT_EQ(ini.INIGetLong("S", "k", 42), c.expected) << c.text;
    }
}

TEST_F(CINIManagerTest, AddKeyLongWritesOnlyNonNegativeValues) {
    EXPECT_TRUE(ini.INIAddKeyLong("S", "zero", 0));
    EXPECT_EQ(stored("zero"), QString("0"));
    EXPECT_TRUE(ini.INIAddKeyLong("S", "max", std::numeric_limits<qint32>::max()));
    EXPECT_EQ(ini.INIGetLong("S", "max", 0), std::numeric_limits<qint32>::max());

    // A negative value is refused before anything is written: no key appears, and further down an
    // existing 5 survives. INIAddKeyInt, by contrast, does store negative numbers.
    EXPECT_FALSE(ini.INIAddKeyLong("S", "minus", -1));
    EXPECT_FALSE(ini.INIKeyExist("S", "minus"));
    ASSERT_TRUE(ini.INIAddKeyLong("S", "zero", 5));
    EXPECT_FALSE(ini.INIAddKeyLong("S", "zero", -1));
    EXPECT_EQ(stored("zero"), QString("5"));
}

TEST_F(CINIManagerTest, GetStringOfAnEmptyValueIsEmpty) {
    // Blanks around both the key and its value are dropped, while those inside the value stay.
    writeFile("[S]\nempty=\nblanks =  two words  \n");
    // A key without a value still counts as present, so the result is empty and not the default.
    EXPECT_EQ(ini.INIGetString("S", "empty", "def"), QString(""));
    EXPECT_EQ(ini.INIGetString("S", "blanks", "def"), QString("two words"));
    EXPECT_EQ(ini.INIGetString("S", "absent", "def"), QString("def"));
}

TEST_F(CINIManagerTest, BooleansAreTrueOnlyForANumberEqualToOne) {
    EXPECT_TRUE(ini.INIAddKeyBool("S", "on", true));
    EXPECT_TRUE(ini.INIAddKeyBool("S", "off", false));
    EXPECT_EQ(stored("on"), QString("1"));
    EXPECT_EQ(stored("off"), QString("0"));

    // The text is read as a number and compared with 1, so "1.0" is true while 2 and -1 are false.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"1", true}, {"1.0", true}, {"2", false}, {"0", false}, {"-1", false}, {"0.5", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ini.INIAddKeyString("S", "k", c.text));
        // The default passed is the opposite of the expected result, so falling back on it would
        // fail the test.
        EXPECT_EQ(ini.INIGetBool("S", "k", !c.expected), c.expected) << c.text;
    }
    EXPECT_TRUE(ini.INIGetBool("S", "absent", true));
    EXPECT_FALSE(ini.INIGetBool("S", "absent", false));

    for (const char* text : {"True", "yes", ""})
        EXPECT_EQ(errorOf(text, [&] { ini.INIGetBool("S", "k", true); }), 13) << text;
}

TEST_F(CINIManagerTest, SixteenBitIntegers) {
    EXPECT_TRUE(ini.INIAddKeyInt("S", "k", -32768));
    EXPECT_EQ(stored("k"), QString("-32768"));
    EXPECT_EQ(ini.INIGetInt("S", "k", 0), -32768);

    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. INIGetLong would cut both
    // down instead.
    const struct {
        const char* text;
        qint16 expected;
    } cases[] = {{"32767", 32767}, {" 12 ", 12}, {"+5", 5},    {"2.5", 2},
                 {"3.5", 4},       {"-0.4", 0},  {"1e3", 1000}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ini.INIAddKeyString("S", "k", c.text));
        EXPECT_EQ(ini.INIGetInt("S", "k", 99), c.expected) << c.text;
    }

    // Two errors are kept apart: 13 when the text as a whole is no number, 6 when it is one but
    // does not fit 16 bits. "12abc" raises 13 here although INIGetLong reads it as 12.
    const struct {
        const char* text;
        qint32 error;
    } failures[] = {{"abc", 13},  {"", 13},      {"12abc", 13}, {"0x10", 13},
                    {"32768", 6}, {"-32769", 6}, {"1e300", 6}};
    for (const auto& f : failures)
        EXPECT_EQ(errorOf(f.text, [&] { ini.INIGetInt("S", "k", 0); }), f.error) << f.text;
}

TEST_F(CINIManagerTest, RealsAreWrittenInvariantAndReadInEitherForm) {
    // Italian writes a decimal comma, so a point in the stored text shows that the writer ignores
    // the region.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_TRUE(ini.INIAddKeySingle("S", "half", 1.5f));
    EXPECT_TRUE(ini.INIAddKeySingle("S", "tenth", 0.1f));
    EXPECT_TRUE(ini.INIAddKeySingle("S", "minus", -250.75f));
    EXPECT_EQ(stored("half"), QString("1.5"));
    // The float's own short form is stored, not the digits of its value widened to double, and it
    // reads back to the same float.
    EXPECT_EQ(stored("tenth"), QString("0.1"));
    EXPECT_EQ(stored("minus"), QString("-250.75"));
    EXPECT_EQ(ini.INIGetSingle("S", "tenth", 0), 0.1f);
    EXPECT_EQ(ini.INIGetSingle("S", "minus", 0), -250.75f);

    // Written by hand in the regional form.
    ASSERT_TRUE(ini.INIAddKeyString("S", "k", "2,25"));
    EXPECT_EQ(ini.INIGetSingle("S", "k", 0), 2.25f);
    // Here the point groups thousands, while in "-250.75" above it was the decimal sign, both
    // under the same locale. The reader therefore has to manage both forms.
    ASSERT_TRUE(ini.INIAddKeyString("S", "k", "1.234,5"));
    EXPECT_EQ(ini.INIGetSingle("S", "k", 0), 1234.5f);

    for (const char* text : {"abc", "", "1,5x", "inf"})
        EXPECT_EQ(errorOf(text, [&] { ini.INIGetSingle("S", "k", 0); }), 13) << text;
    // 1e39 would fit a double but is above the largest float, about 3.4e38; 1e400 is too large
    // even for a double. Both raise 6, not 13.
    for (const char* text : {"1e39", "-1e39", "1e400"})
        EXPECT_EQ(errorOf(text, [&] { ini.INIGetSingle("S", "k", 0); }), 6) << text;
}

TEST_F(CINIManagerTest, DatesAreWrittenInvariantAndReadInEitherForm) {
    const QDateTime evening(QDate(2005, 10, 22), QTime(17, 22, 20));
    const QDateTime midnight(QDate(2005, 10, 22), QTime(0, 0, 0));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_TRUE(ini.INIAddKeyDate("S", "evening", evening));
    EXPECT_TRUE(ini.INIAddKeyDate("S", "midnight", midnight));
    EXPECT_EQ(stored("evening"), QString("2005-10-22 17:22:20"));
    // A time of midnight is left out of the text, and a date without a time reads back as
    // midnight.
    EXPECT_EQ(stored("midnight"), QString("2005-10-22"));
    EXPECT_EQ(ini.INIGetDate("S", "evening", QDateTime()), evening);
    EXPECT_EQ(ini.INIGetDate("S", "midnight", QDateTime()), midnight);

    // The region decides the order of day and month: "1/2/1999" is 1 February in Italian. The
    // invariant form is read under en_US as well, a two-digit 05 means 2005, and a time alone
    // falls on day zero, 30 December 1899.
    const struct {
        const char* locale;
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"it_IT", "22/10/2005 17:22:20", evening},
        {"it_IT", "22/10/2005", midnight},
        {"it_IT", "22/10/05", midnight},
        {"it_IT", "1/2/1999", QDateTime(QDate(1999, 2, 1), QTime(0, 0))},
        {"it_IT", "22/10/2005 17:22", QDateTime(QDate(2005, 10, 22), QTime(17, 22))},
        {"en_US", "10/22/2005 5:22:20 PM", evening},
        {"en_US", "10/22/2005", midnight},
        {"en_US", "2005-10-22 17:22:20", evening},
        {"de_DE", "22.10.2005 17:22:20", evening},
        {"de_DE", "17:22:20", QDateTime(QDate(1899, 12, 30), QTime(17, 22, 20))},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        ASSERT_TRUE(ini.INIAddKeyString("S", "k", c.text));
        EXPECT_EQ(ini.INIGetDate("S", "k", QDateTime()), c.expected) << c.locale << " " << c.text;
    }

    // The loop above leaves the German locale set, so the failures need their own.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Impossible dates are not carried over: 31/02/2005 raises an error and does not turn into 3
    // March.
    for (const char* text : {"", "tomorrow", "31/02/2005", "2005-13-01", "22/10/2005 25:00:00"})
        EXPECT_EQ(errorOf(text, [&] { ini.INIGetDate("S", "k", QDateTime()); }), 13) << text;
}

TEST_F(CINIManagerTest, DeletesKeysAndSections) {
    const QByteArray text = "; anti-theft\n[Theft]\nTHEFT_LIMIT=5\nTHEFT_TIME=30\n\n[Other]\nx=1\n";
    writeFile(text);
    EXPECT_FALSE(ini.INIDelSection("Missing"));
    EXPECT_FALSE(ini.INIDelKey("Theft", "Missing"));
    EXPECT_FALSE(ini.INIDelKey("Missing", "x"));
    // A deletion that finds nothing leaves the file as it was, down to the comment and the blank
    // line.
    EXPECT_EQ(fileBytes(), text);

    EXPECT_TRUE(ini.INIDelKey("theft", "theft_time"));
    EXPECT_FALSE(ini.INIKeyExist("Theft", "THEFT_TIME"));
    EXPECT_TRUE(ini.INIKeyExist("Theft", "THEFT_LIMIT"));
    EXPECT_TRUE(ini.INIDelSection("THEFT"));
    // The section goes from its header up to the next one, with the blank line between them. The
    // comment at the top stands before any header and stays.
    EXPECT_EQ(fileBytes(), QByteArray("; anti-theft\n[Other]\nx=1\n"));
}

TEST_F(CINIManagerTest, NoFileNameReadsDefaultsAndWritesNothing) {
    CINIManager none;
    EXPECT_EQ(none.INIGetString("S", "k", "def"), QString("def"));
    // Without a file name a write reports failure by its result and raises nothing.
    EXPECT_FALSE(none.INIAddKeyString("S", "k", "v"));
    EXPECT_FALSE(none.INIAddKeyBool("S", "k", true));
}
