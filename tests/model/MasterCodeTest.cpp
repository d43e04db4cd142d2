#include "model/MasterCode.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

TEST(MasterCode, DefaultsToTheUsualCodeAndCanBeChangedOrTurnedOff) {
    struct Case {
        std::optional<QString> stored;
        std::optional<qint16> code;
    };
    const Case cases[] = {
        {std::nullopt, 5917}, {QString("4242"), 4242}, {QString(" 12 "), 12}, {QString(""), std::nullopt},
        {QString("0"), std::nullopt}, {QString("10000"), std::nullopt}, {QString("abc"), std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.stored)
            SettingsStore::SaveSetting(MasterCode::Section, MasterCode::Key, *c.stored);
        else
            SettingsStore::DeleteSetting(MasterCode::Section, MasterCode::Key);
        const QString label = c.stored.value_or("<missing>");
        EXPECT_EQ(MasterCode::Value(), c.code) << label.toStdString();
        EXPECT_EQ(MasterCode::Accepts(5917), c.code == qint16(5917)) << label.toStdString();
        EXPECT_FALSE(MasterCode::Accepts(0)) << label.toStdString();
    }
}
