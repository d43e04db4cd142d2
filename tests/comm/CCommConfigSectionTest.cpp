#include "comm/CCommConfig.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

// The record's variables live in the section of its class name (the main
// window's second instance has its own), whatever section a caller passes.
TEST(CCommConfigSection, VariablesUseTheClassNameWhateverSectionIsPassed) {
    const QString iniPath = TestFolders::programFolder() + QStringLiteral("/comm.ini");
    for (const QString& path : {QString(), iniPath}) {
        const IniFile file(path.isEmpty() ? SettingsStore::filePath() : path);
        for (const QString& name : {QStringLiteral("CCommConfig"), QStringLiteral("CCommConfigAutomatic")}) {
            CCommConfig config;
            config.setClassName(name);
            config.setFileName(path);
            config.SaveVariable("m_ComPort", qint16(4), "Elsewhere");
            EXPECT_EQ(file.value(name, "m_ComPort"), QString("4")) << name.toStdString();
            EXPECT_FALSE(file.value("Elsewhere", "m_ComPort").has_value()) << name.toStdString();
            qint16 port = 0;
            config.LoadVariable("m_ComPort", port, "Another");
            EXPECT_EQ(port, 4) << name.toStdString();
        }
    }
}
