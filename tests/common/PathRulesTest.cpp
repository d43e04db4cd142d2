#include "common/PathRules.h"
#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(PathRulesTest, CompactPathDropsLeadingFoldersUntilItFits) {
    struct Case {
        const char* text;
        quint16 maximum;
        const char* shown;
    };
    const Case cases[] = {
        {"/Programs/Data/Measures/", 30, "/Programs/Data/Measures/"},
        {"/Programs/Data/Measures/", 24, "/Programs/Data/Measures/"},
        {"/Programs/Data/Measures/", 20, "/...Data/Measures/"},
        {"/Programs/Data/Measures/", 15, "/...Measures/"},
        {"/home/installer/Plants/North/Measures/", 25, "/...North/Measures/"},
        // No folder left to drop: the text stays longer than asked, and the
        // call ends.
        {"/Programs/Data/Measures/", 5, "/..."},
        {"NoSeparatorAtAll", 4, "NoSeparatorAtAll"},
        {"/OnlyOne", 3, "/OnlyOne"},
        {"/a/b/c/", 3, "/a/b/c/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompactPath(QString::fromUtf8(c.text), c.maximum), QString::fromUtf8(c.shown))
            << c.text << " " << c.maximum;
}

TEST(PathRulesTest, AddPathSeparatorClosesTheFolderOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data", "/data/"}, {"/data  ", "/data/"}, {"/data/", "/data/"}, {"", "/"}, {"   ", "/"}};
    for (const auto& [text, closed] : cases) {
        QString value = QString::fromUtf8(text);
        AddPathSeparator(value);
        EXPECT_EQ(value, QString::fromUtf8(closed)) << "'" << text << "'";
    }
    EXPECT_TRUE(GetSystemDir().endsWith('/'));
}

TEST(PathRulesTest, ValidPathsAreAbsoluteFoldersOfBoundedLengthWithoutControlCharacters) {
    const QString root = TestFolders::programFolder();
    ASSERT_TRUE(QDir(root).mkpath("Measures"));
    QFile file(root + "/plant.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir::setCurrent(root));
    const qint32 limit = PathRules::MaxPathLength();
    // A path just under the limit below an existing folder, and one at it.
    const QString longest = root + "/" + QString(limit - 1 - root.size() - 1, 'a');
    const QString tooLong = longest + "a";

    struct Case {
        QString path;
        bool folder;
        bool file;
    };
    const Case cases[] = {
        {root + "/Measures", true, true},            // an existing folder (as a file path: its folder exists)
        {root + "/Measures/", true, false},          // a closing "/" is no file name
        {root + "/New/Deeper/", true, false},        // a folder still to create
        {root + "/New/book.xlsx", true, false},      // its folder is missing
        {root + "/Measures/book.xlsx", true, true},
        {"book.xlsx", true, true},                   // a bare name in the current folder
        {"Measures/book.xlsx", true, true},          // relative to the current folder
        {root + "/Mea:sures\\x?*", true, true},      // every character but NUL and controls is allowed
        {root + "/bad\tname", false, false},
        {root + QString("/nul") + QChar(0) + "x", false, false},
        {root + "/plant.txt/inside", false, false},  // a file stands where a folder must be
        {longest, true, true},
        {tooLong, false, false},
        {"", true, true},                            // as a bare name with nothing in it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.left(80).toStdString());
        EXPECT_EQ(IsValidPath(c.path), c.folder);
        EXPECT_EQ(IsValidFilePath(c.path), c.file);
    }
}

TEST(PathRulesTest, CreatePathMakesEveryFolderBeforeTheLastSeparator) {
    const QString root = TestFolders::programFolder();
    EXPECT_TRUE(CreatePath(root + "/A/B/"));
    EXPECT_TRUE(QDir(root + "/A/B").exists());

    EXPECT_TRUE(CreatePath(root + "/C/D/book.xlsx"));
    EXPECT_TRUE(QDir(root + "/C/D").exists());
    EXPECT_FALSE(QFileInfo::exists(root + "/C/D/book.xlsx")) << "the last piece counts as a file name";

    ASSERT_TRUE(QDir::setCurrent(root));
    EXPECT_TRUE(CreatePath("E/F/"));
    EXPECT_TRUE(QDir(root + "/E/F").exists());

    // A file in the way: that level fails and none after it is tried.
    QFile blocker(root + "/G");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(CreatePath(root + "/G/I/"));
    EXPECT_FALSE(QFileInfo::exists(root + "/G/I"));
}

} // namespace
