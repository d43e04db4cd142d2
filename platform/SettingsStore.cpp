/*
 * Reads and writes the user's settings by passing each call to an IniFile made for that call. No
 * state is kept here, so the path is worked out anew every time.
 */
#include "platform/SettingsStore.h"

#include "platform/IniFile.h"

#include <QDir>

QString SettingsStore::filePath() {
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A value such as "conf" is relative and gives way to ~/.config, just as an unset or empty one
    // does.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/Ixa-LumenDesk/Ixa-LumenDesk.ini");
}

QString SettingsStore::GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    return Setting(section, key).value_or(defaultValue);
}

// Lets a caller tell a missing entry from a stored text equal to the default, which GetSetting
// cannot show.
std::optional<QString> SettingsStore::Setting(const QString& section, const QString& key) {
    return IniFile(filePath()).value(section, key);
}

bool SettingsStore::SaveSetting(const QString& section, const QString& key, const QString& value) {
    return IniFile(filePath()).setValue(section, key, value);
}

bool SettingsStore::DeleteSetting(const QString& section, const QString& key) {
    return IniFile(filePath()).removeKey(section, key);
}

bool SettingsStore::DeleteSetting(const QString& section) {
    return IniFile(filePath()).removeSection(section);
}
