#include "common/CLoadSaveADORS.h"
#include "platform/MemoryRecordSet.h"

#include <gtest/gtest.h>

// Whether a member's value reaches the stored row at once or waits for the
// record set's owner to store the row: a buffer still pending is dropped by
// CancelUpdate, a stored value is not.
TEST(CLoadSaveADORS, StoresEachValueAtOnceUnlessTheStoreIsDeferred) {
    for (const bool defer : {false, true}) {
        MemoryRecordSet rs;
        rs.AppendField(QStringLiteral("m_Count"), QMetaType::Int);
        rs.AppendField(QStringLiteral("m_Name"), QMetaType::QString);
        rs.Open();
        rs.AddNew();
        rs.SetField(QStringLiteral("m_Count"), 1);
        rs.SetField(QStringLiteral("m_Name"), QStringLiteral("old"));
        rs.Update();

        CLoadSaveADORS row;
        row.setRecordset(&rs);
        row.setDeferStore(defer);
        row.SaveVariable(QStringLiteral("m_Count"), qint32(7));
        row.SaveVariable(QStringLiteral("m_Name"), QStringLiteral("new"));
        // Both values are in the row's buffer either way.
        EXPECT_EQ(rs.Field(QStringLiteral("m_Count")).toInt(), 7) << defer;
        EXPECT_EQ(rs.Field(QStringLiteral("m_Name")).toString(), QStringLiteral("new")) << defer;

        rs.CancelUpdate();
        EXPECT_EQ(rs.Field(QStringLiteral("m_Count")).toInt(), defer ? 1 : 7) << defer;
        EXPECT_EQ(rs.Field(QStringLiteral("m_Name")).toString(),
                  defer ? QStringLiteral("old") : QStringLiteral("new"))
            << defer;
        EXPECT_EQ(rs.RecordCount(), 1);
    }
}
