/*
 * Checks where the settings file lives and how settings are saved to, read from and deleted from
 * its INI text. Both tests use the path from SettingsStore::filePath, which follows
 * XDG_CONFIG_HOME at each call, so the first test has to set that variable back at its end.
 */
#include "platform/SettingsStore.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <ostream>

TEST(SettingsStoreTest, FileLivesInTheUserConfigurationFolder) {
    EXPECT_EQ(SettingsStore::filePath(), TestFolders::configFolder() + "/Ixa-LumenDesk/Ixa-LumenDesk.ini");

    const QString fallback = QDir::homePath() + "/.config/Ixa-LumenDesk/Ixa-LumenDesk.ini";
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStore::filePath(), fallback);
    // The XDG specification wants an absolute path here and has a relative one ignored, so this
    // counts as unset.
    qputenv("XDG_CONFIG_HOME", "relative/folder");
    EXPECT_EQ(SettingsStore::filePath(), fallback);
    qputenv("XDG_CONFIG_HOME", TestFolders::configFolder().toLocal8Bit());
}

TEST(SettingsStoreTest, SavesReadsAndDeletesSettings) {
    // The default is handed back but not stored: Setting still finds nothing afterwards.
    EXPECT_EQ(SettingsStore::GetSetting("CCommConfig", "m_ComPort", "7"), QString("7"));
    EXPECT_EQ(SettingsStore::Setting("CCommConfig", "m_ComPort"), std::nullopt);
    EXPECT_FALSE(SettingsStore::DeleteSetting("CCommConfig", "m_ComPort"));
    EXPECT_FALSE(SettingsStore::DeleteSetting("CCommConfig"));

    ASSERT_TRUE(SettingsStore::SaveSetting("CCommConfig", "m_ComPort", "2"));
    ASSERT_TRUE(SettingsStore::SaveSetting("CCommConfig", "m_BaudRate", "9600"));
    ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM1", "/dev/ttyS0"));
    // Section and key are found whatever their case, while the file keeps the spelling they were
    // saved with.
    EXPECT_EQ(SettingsStore::GetSetting("ccommconfig", "M_COMPORT", "7"), QString("2"));
    EXPECT_EQ(SettingsStore::Setting("Ports", "COM1"), QString("/dev/ttyS0"));

    QFile file(SettingsStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("[CCommConfig]\nm_ComPort=2\nm_BaudRate=9600\n\n[Ports]\nCOM1=/dev/ttyS0\n"));

    EXPECT_TRUE(SettingsStore::DeleteSetting("CCommConfig", "m_ComPort"));
    EXPECT_EQ(SettingsStore::Setting("CCommConfig", "m_ComPort"), std::nullopt);
    EXPECT_EQ(SettingsStore::Setting("CCommConfig", "m_BaudRate"), QString("9600"));
    // Without a key the whole section goes, and the other section must survive.
    EXPECT_TRUE(SettingsStore::DeleteSetting("CCommConfig"));
    EXPECT_EQ(SettingsStore::Setting("CCommConfig", "m_BaudRate"), std::nullopt);
    EXPECT_EQ(SettingsStore::Setting("Ports", "COM1"), QString("/dev/ttyS0"));
}
