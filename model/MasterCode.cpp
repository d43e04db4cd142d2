/*
 * Looks the setting up on each call and keeps no copy of it here.
 */
#include "model/MasterCode.h"

#include "platform/SettingsStore.h"

std::optional<qint16> MasterCode::Value() {
    const std::optional<QString> stored = SettingsStore::Setting(Section, Key);
    if (!stored)
        return Default;
    bool ok = false;
    const int code = stored->trimmed().toInt(&ok);
    // The upper bound also fits qint16, so the cast below loses nothing.
    if (!ok || code < 1 || code > 9999)
        return std::nullopt;
    return qint16(code);
}

bool MasterCode::Accepts(qint32 typed) {
    const std::optional<qint16> code = Value();
    return code && *code == typed;
}
