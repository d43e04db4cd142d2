#include "model/CheckedIndex.h"
#include "platform/ProgramError.h"
#include "tests/support/TestErrors.h"

#include <gtest/gtest.h>

TEST(CheckedIndex, PassesIndicesInsideTheCountAndNamesThePropertyOtherwise) {
    EXPECT_EQ(CheckedIndex(0, 5, "AlarmLink"), 0);
    EXPECT_EQ(CheckedIndex(4, 5, "AlarmLink"), 4);
    for (const qint16 index : {qint16(-1), qint16(5), qint16(-32768), qint16(32767)}) {
        const ProgramError error = ErrorOf([&] { CheckedIndex(index, 5, "AlarmLink"); });
        EXPECT_EQ(error.number(), 9) << index;
        EXPECT_EQ(error.description(),
                  QStringLiteral("Subscript out of range: AlarmLink(%1) of 0..4").arg(index));
    }
    EXPECT_EQ(ErrorOf([] { CheckedIndex(0, 0, "Empty"); }).number(), 9);
}
