#pragma once

#include "platform/DbConnection.h"

#include <QString>
#include <gtest/gtest.h>

// A database file of its own under the program folder, opened, with the
// parameter table the archive keeps per group (Params: ID, IDGruppo, one
// field of each type, m_Count with a default) and no rows yet.
class ParamsTableTest : public ::testing::Test {
protected:
    void SetUp() override;

    DbConnection db;
};
