/*
 * Walks one list of keys to load or save the members they point to. The table holds plain
 * pointers, so those members must outlive it.
 */
#include "common/CKeyTable.h"

void CKeyTable::Load(ICopyClass& store, const QString& NomeFile, const QString& section,
                     const std::function<void(CKeyReader&)>& more) const {
    store.LoadData(NomeFile);
    CKeyReader keys(store, section);
    for (const auto& entry : m_Keys) {
        const QString& key = entry.first;
        std::visit([&keys, &key](auto* value) { keys.Key(key, *value); }, entry.second);
    }
    if (more)
        more(keys);
    // Comes after `more`, so failures recorded there join the same report.
    keys.Finish();
}

void CKeyTable::Save(ICopyClass& store, const QString& NomeFile, const QString& section) const {
    store.SaveData(NomeFile);
    for (const auto& entry : m_Keys) {
        const QString& key = entry.first;
        std::visit([&](auto* value) { store.SaveVariable(key, *value, section); }, entry.second);
    }
}
