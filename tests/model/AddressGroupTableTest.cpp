/*
 * Checks that address groups keep the order they were added in and that an index past either end
 * raises error 9.
 */
#include "model/AddressGroupTable.h"
#include "tests/support/TestErrors.h"

#include <gtest/gtest.h>

TEST(AddressGroupTable, GroupsInOrderAndOutOfRangeIsAnError) {
    AddressGroupTable table;
    // 224 + 32 * 3 is 320.
    table.Add(224 + 32 * 3, 32);
    table.Add(static_cast<qint16>(0x8000), 40);
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Start(0), 320);
    EXPECT_EQ(table.Words(0), 32);
    EXPECT_EQ(table.Start(1), -32768) << "registers from 8000h up read as negative";
    EXPECT_EQ(ErrorOf([&] { table.Start(2); }).number(), 9);
    EXPECT_EQ(ErrorOf([&] { table.Words(-1); }).number(), 9);
}
