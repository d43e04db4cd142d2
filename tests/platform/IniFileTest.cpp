/*
 * Drives IniFile against a real file and compares the bytes left on disk as well as the values the
 * object returns. A typical test writes a sample with writeBytes, acts through an IniFile and
 * reads the result with readBytes, so a lost comment, a moved line or a changed line end shows as
 * a difference. Nearly all tests share one path, so each has to start with that path free: one
 * test puts a folder there, another expects no file there at its end.
 */
#include "platform/IniFile.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <ostream>

namespace {

QString iniPath() {
    return TestFolders::programFolder() + QStringLiteral("/test.ini");
}

// Opens without text mode, so "\n" and "\r\n" reach the disk as given, and earlier content is
// replaced. The file is closed on return, before an IniFile reads it. A failed ASSERT leaves only
// this helper, not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that is missing or cannot be opened gives the same empty array as an empty file, so tests
// that care about the difference ask QFileInfo::exists.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Nearly every line is a case of its own: a key before any section, spaces around '=', a second
// '=' in a value, a trailing space, an empty value, and both comment signs. The tests for writing
// and removing repeat this text with their changes, so an edit here must be made there too.
const QByteArray kSample = "; settings of the test\n"
                           "stray=before any section\n"
                           "\n"
                           "[Comm]\n"
                           "Port = 3\n"
                           "# the speed\n"
                           "Baud=9600\n"
                           "Empty=\n"
                           "Formula = a=b+c \n"
                           "\n"
                           "; about the next one\n"
                           "[Plant]\n"
                           "Name=Solar field\n";

} // namespace

TEST(IniFileTest, ReadsSectionsAndKeysWithoutRegardToCase) {
    writeBytes(iniPath(), kSample);
    const IniFile ini(iniPath());

    // Names come in file order and in the file's spelling, whatever case the caller asks with.
    EXPECT_EQ(ini.sectionNames(), QStringList({"Comm", "Plant"}));
    EXPECT_EQ(ini.keyNames("COMM"), QStringList({"Port", "Baud", "Empty", "Formula"}));
    EXPECT_EQ(ini.value("comm", "PORT"), QString("3"));
    // The line "Formula = a=b+c " is split at its first '=' only, and the spaces around key and
    // value are dropped.
    EXPECT_EQ(ini.value("Comm", "Formula"), QString("a=b+c"));
    // A key with nothing after '=' is present with an empty text; a key that is not there gives
    // nullopt.
    EXPECT_EQ(ini.value("Comm", "Empty"), QString(""));
    EXPECT_EQ(ini.value("Plant", "Name"), QString("Solar field"));
    // Comments are no keys, keys before the first section belong nowhere.
    EXPECT_EQ(ini.value("Comm", "# the speed"), std::nullopt);
    EXPECT_EQ(ini.value("", "stray"), std::nullopt);
    // Name exists only under Plant, so the search must stop at the end of Comm.
    EXPECT_EQ(ini.value("Comm", "Name"), std::nullopt);
    EXPECT_EQ(ini.value("Missing", "Port"), std::nullopt);
    EXPECT_TRUE(ini.keyNames("Missing").isEmpty());
}

TEST(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedWithItsFolder) {
    const QString path = TestFolders::programFolder() + QStringLiteral("/new/deeper/test.ini");
    IniFile ini(path);
    EXPECT_TRUE(ini.sectionNames().isEmpty());
    EXPECT_EQ(ini.value("A", "k"), std::nullopt);
    // Removing from a missing file reports that nothing was removed and must not create the file
    // as a side effect.
    EXPECT_FALSE(ini.removeKey("A", "k"));
    EXPECT_FALSE(ini.removeSection("A"));
    EXPECT_FALSE(QFileInfo::exists(path));
    // A missing file counts as readable, since it can be taken as empty and written later.
    EXPECT_TRUE(ini.readable());

    // Creates both missing folders, "new" and "deeper", on the way. The first section of a file
    // gets no blank line above it.
    ASSERT_TRUE(ini.setValue("A", "k", "v"));
    EXPECT_EQ(readBytes(path), QByteArray("[A]\nk=v\n"));
    EXPECT_TRUE(ini.readable());
}

// A file that is there but cannot be opened (here a folder in its place, which
// no user may read as a file) is not an empty one: it is neither read as one nor written.
TEST(IniFileTest, AFileThatCannotBeReadIsNotTakenForAnEmptyOne) {
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    IniFile ini(iniPath());
    EXPECT_FALSE(ini.readable());
    EXPECT_TRUE(ini.sectionNames().isEmpty());
    EXPECT_FALSE(ini.setValue("A", "k", "v"));
}

TEST(IniFileTest, WritesKeepCommentsBlankLinesAndOrder) {
    writeBytes(iniPath(), kSample);
    IniFile ini(iniPath());

    ASSERT_TRUE(ini.setValue("COMM", "baud", "19200"));  // replaced in place, spelling of the file kept
    ASSERT_TRUE(ini.setValue("Comm", "Parity", "N"));    // after the section's last key
    ASSERT_TRUE(ini.setValue("Modem", "Init", "ATZ=1")); // new section at the end
    ASSERT_TRUE(ini.setValue("Plant", "Name", "North")); // last line of the file

    // Parity goes after Formula but before the blank line, so the comment about Plant stays right
    // above its header. Port keeps its spaces around '=' because only the changed lines are
    // rewritten, and the new section is set off by one blank line.
    EXPECT_EQ(readBytes(iniPath()), QByteArray("; settings of the test\n"
                                               "stray=before any section\n"
                                               "\n"
                                               "[Comm]\n"
                                               "Port = 3\n"
                                               "# the speed\n"
                                               "Baud=19200\n"
                                               "Empty=\n"
                                               "Formula = a=b+c \n"
                                               "Parity=N\n"
                                               "\n"
                                               "; about the next one\n"
                                               "[Plant]\n"
                                               "Name=North\n"
                                               "\n"
                                               "[Modem]\n"
                                               "Init=ATZ=1\n"));
    EXPECT_EQ(ini.value("modem", "init"), QString("ATZ=1"));
}

TEST(IniFileTest, RemovesKeysAndSections) {
    writeBytes(iniPath(), kSample);
    IniFile ini(iniPath());

    EXPECT_FALSE(ini.removeKey("Comm", "Missing"));
    EXPECT_FALSE(ini.removeSection("Missing"));
    // Removals that find nothing leave the file as it was, byte for byte.
    EXPECT_EQ(readBytes(iniPath()), kSample);

    ASSERT_TRUE(ini.removeKey("comm", "PORT"));
    ASSERT_TRUE(ini.removeSection("plant"));
    // Removing Plant takes its header and keys. The comment above the header stays, because by
    // position it belongs to the lines of Comm.
    EXPECT_EQ(readBytes(iniPath()), QByteArray("; settings of the test\n"
                                               "stray=before any section\n"
                                               "\n"
                                               "[Comm]\n"
                                               "# the speed\n"
                                               "Baud=9600\n"
                                               "Empty=\n"
                                               "Formula = a=b+c \n"
                                               "\n"
                                               "; about the next one\n"));
    EXPECT_EQ(ini.sectionNames(), QStringList({"Comm"}));
}

TEST(IniFileTest, ReadsTheFileAnewOnEveryCall) {
    IniFile ini(iniPath());
    ASSERT_TRUE(ini.setValue("A", "k", "1"));
    EXPECT_EQ(ini.value("A", "k"), QString("1"));

    // Another program, and another object on the same file.
    writeBytes(iniPath(), "[A]\nk=2\n");
    EXPECT_EQ(ini.value("A", "k"), QString("2"));
    ASSERT_TRUE(IniFile(iniPath()).setValue("B", "j", "3"));
    EXPECT_EQ(ini.sectionNames(), QStringList({"A", "B"}));
    // The write must start from the file as it is now: content remembered from the first setValue
    // would lose the section B that the other object added.
    ASSERT_TRUE(ini.setValue("A", "k", "4"));
    EXPECT_EQ(readBytes(iniPath()), QByteArray("[A]\nk=4\n\n[B]\nj=3\n"));
}

TEST(IniFileTest, RefusesNamesAndValuesThatAreNotOneLine) {
    IniFile ini(iniPath());
    // Each row breaks one rule for names or values. Written as they stand, such texts would read
    // back as something else: key "k=1" with value "v" gives the line "k=1=v", which is key "k"
    // with value "1=v".
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"", "k", "v"},   {"A", "", "v"},     {"A]", "k", "v"},  {"A", "k=1", "v"}, {"A", ";k", "v"},
        {"A", "[k", "v"}, {"A", "k", "v\nw"}, {"A\n", "k", "v"}, {"A", " k", "v"},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(ini.setValue(c.section, c.key, c.value))
            << c.section << " / " << c.key << " / " << c.value;
    // The refusal comes before any write, so not even an empty file appears.
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
}

TEST(IniFileTest, KeepsLineEndsAndByteOrderMarkOfTheFile) {
    // The mark has to be skipped when reading, or the first line would not begin with '[' and
    // section A would not be found.
    writeBytes(iniPath(), "\xEF\xBB\xBF[A]\r\nk=1\r\n");
    IniFile ini(iniPath());
    EXPECT_EQ(ini.value("A", "k"), QString("1"));
    ASSERT_TRUE(ini.setValue("A", "j", "2"));
    // The added line ends in "\r\n" like its neighbours, and the mark is still there, once.
    EXPECT_EQ(readBytes(iniPath()), QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\nj=2\r\n"));
}

TEST(IniFileTest, TextsAreUtf8AndOldCodePageFilesStillRead) {
    IniFile ini(iniPath());
    ASSERT_TRUE(ini.setValue("Città", "Nome", "Zürich €"));
    EXPECT_EQ(readBytes(iniPath()), QString("[Città]\nNome=Zürich €\n").toUtf8());
    // Case is ignored beyond ASCII too: 'À' matches 'à'.
    EXPECT_EQ(ini.value("CITTÀ", "nome"), QString("Zürich €"));

    // Byte E9 followed by a space is not valid UTF-8, so the text is read as Windows-1252, where
    // E9 is 'é' and 80 is the euro sign.
    writeBytes(iniPath(), "[A]\nk=caf\xE9 \x80\n");
    EXPECT_EQ(ini.value("A", "k"), QString("café €"));
}

TEST(IniFileTest, RepeatedSectionsActAsOne) {
    writeBytes(iniPath(), "[A]\nk=1\n[B]\nx=0\n[a]\nj=2\nk=3\n");
    IniFile ini(iniPath());
    EXPECT_EQ(ini.sectionNames(), QStringList({"A", "B"}));
    // The key k stands in both blocks of A but is listed once, at its first place.
    EXPECT_EQ(ini.keyNames("A"), QStringList({"k", "j"}));
    EXPECT_EQ(ini.value("A", "j"), QString("2"));
    // The first of the repeated keys counts: 1, not the 3 further down.
    EXPECT_EQ(ini.value("A", "k"), QString("1"));

    // Both lines of k have to go; with only "k=1" removed, the later "k=3" would come to light as
    // the value.
    ASSERT_TRUE(ini.removeKey("A", "k"));
    EXPECT_EQ(readBytes(iniPath()), QByteArray("[A]\n[B]\nx=0\n[a]\nj=2\n"));
    ASSERT_TRUE(ini.removeSection("A"));
    EXPECT_EQ(readBytes(iniPath()), QByteArray("[B]\nx=0\n"));
}
