/*
 * Checks two questions about shared libraries: which files this process has loaded under a given
 * name, and whether two files hold the same bytes. The first is asked of the running test itself,
 * so it needs Qt 6 linked as a shared library under its Linux file name. The second works on files
 * the test writes.
 */
#include "platform/LoadedLibrary.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(LoadedLibraryTest, FindsTheLibrariesOfThisProcessByFileName) {
    const QStringList core = LoadedLibrary::Paths(QStringLiteral("libQt6Core.so.6"));
    // One library usually has several mappings in a process, but its path must be listed once.
    ASSERT_EQ(core.size(), 1);
    EXPECT_TRUE(QFileInfo(core.first()).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(core.first()));
    // The file name must match whole, not as the head of a longer one.
    EXPECT_TRUE(LoadedLibrary::Paths(QStringLiteral("libQt6Core.so")).isEmpty());
    EXPECT_TRUE(LoadedLibrary::Paths(QStringLiteral("libNothingOfOurs.so")).isEmpty());
}

TEST(LoadedLibraryTest, ComparesTwoFilesByTheirBytes) {
    // 3 << 20 is 3 MiB. With the difference in the very last byte, a comparison that stops after
    // its first chunk would call the files equal.
    const QByteArray bytes(3 << 20, 'x'); // more than one chunk of the comparison
    QByteArray lastDiffers = bytes;
    lastDiffers.back() = 'y';
    const QString original = TestFiles::write("original.so", bytes);
    const QString copy = TestFiles::write("copy.so", bytes);
    const QString changed = TestFiles::write("changed.so", lastDiffers);
    const QString shorter = TestFiles::write("shorter.so", bytes.left(bytes.size() - 1));
    const QString link = original + ".link";
    ASSERT_TRUE(QFile::link(original, link));
    const struct {
        const char* what;
        QString other;
        bool same;
    } cases[] = {
        {"the file itself", original, true},  {"a link to it", link, true},
        {"an identical copy", copy, true},    {"the last byte changed", changed, false},
        {"one byte shorter", shorter, false}, {"a missing file", original + ".missing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadedLibrary::SameContents(original, c.other), c.same);
        // Asked in both orders, so the shorter or missing file is also the first argument.
        EXPECT_EQ(LoadedLibrary::SameContents(c.other, original), c.same);
    }
}

} // namespace
