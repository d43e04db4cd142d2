#include "platform/DialingPropertiesBox.h"

#include "platform/DialLinkObj.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

// The link control's dialling properties reach the dialog the program installed.
TEST(DialingPropertiesBoxTest, TheLinkControlHandsOwnerLocationAndNumberToTheInstalledDialog) {
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Home", "39;049;"));
    DialLinkObj link;
    link.setCurrentLocation("Home");
    QObject owner;
    // None installed: nothing is shown and nothing fails.
    link.ShowDialingProperties(&owner, "0422 123456");

    QStringList calls;
    DialingPropertiesBox::install([&](QObject* shownOver, const QString& location, const QString& number) {
        calls << QStringLiteral("%1|%2|%3").arg(shownOver == &owner).arg(location, number);
    });
    link.ShowDialingProperties(&owner, "0422 123456");
    DialingPropertiesBox::install({});
    link.ShowDialingProperties(&owner, "again");
    EXPECT_EQ(calls, QStringList({"1|Home|0422 123456"}));
}
