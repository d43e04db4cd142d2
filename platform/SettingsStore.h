#pragma once

#include <QString>
#include <optional>

// The per-user settings store: texts addressed by section and key, kept in
// one INI file of the user's configuration folder shared by every edition.
class SettingsStore {
public:
    // $XDG_CONFIG_HOME/Ixa-LumenDesk/Ixa-LumenDesk.ini (~/.config when unset).
    static QString filePath();

    // The stored text, or `defaultValue` when the section or key is missing.
    static QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
    static std::optional<QString> Setting(const QString& section, const QString& key);
    static bool SaveSetting(const QString& section, const QString& key, const QString& value);
    // False when there was nothing to delete or the file cannot be written.
    static bool DeleteSetting(const QString& section, const QString& key);
    static bool DeleteSetting(const QString& section);
};
