/*
 * Keeps one on/off flag as text in the settings store, written as "1" or "0" but read more
 * leniently.
 */
#include "shell/AppAutoStart.h"

#include "platform/SettingsStore.h"

namespace {
const QString Section = QStringLiteral("Settings");
const QString Key = QStringLiteral("AutoStart");
} // namespace

bool AppAutoStart::IsAutoStart() {
    const QString text = SettingsStore::GetSetting(Section, Key).trimmed();
    // The flag tells a stored 0 from text that is no number, for which toInt also returns 0.
    bool number = false;
    const int value = text.toInt(&number);
    if (number)
        return value != 0;
    return text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

void AppAutoStart::SetAutoStart() {
    SettingsStore::SaveSetting(Section, Key, QStringLiteral("1"));
}

void AppAutoStart::ResetAutoStart() {
    SettingsStore::SaveSetting(Section, Key, QStringLiteral("0"));
}
