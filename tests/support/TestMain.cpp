// Entry point of every test executable: a QApplication on the offscreen
// platform, the compiled English string table, and per-test folders.
#include "platform/StringTable.h"
#include "tests/support/TestFolders.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Death tests re-run the executable: each child gets a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (!StringTable::loadCompiled()) {
        fprintf(stderr, "The compiled string table cannot be read.\n");
        return 2;
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestFolders);
    return RUN_ALL_TESTS();
}
