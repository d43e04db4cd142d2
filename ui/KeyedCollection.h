#pragma once

#include <QString>
#include <utility>
#include <vector>

// A collection of objects kept by position (1-based) and, optionally, by a
// key; it does not own them. Insertion order is kept; a key occurs at most once.
template <typename T> class KeyedCollection {
public:
    qint32 Count() const { return static_cast<qint32>(m_Items.size()); }
    // Appends under `key`; an empty key means "no key". False when the key is taken.
    bool Add(T* item, const QString& key = QString()) {
        if (!key.isEmpty() && Find(key) != 0)
            return false;
        m_Items.emplace_back(key, item);
        return true;
    }
    // Position 1..Count.
    T* Item(qint32 index) const { return m_Items.at(static_cast<size_t>(index - 1)).second; }
    QString Key(qint32 index) const { return m_Items.at(static_cast<size_t>(index - 1)).first; }
    // The position of `key`, 0 when absent or empty.
    qint32 Find(const QString& key) const {
        if (key.isEmpty())
            return 0;
        for (size_t i = 0; i < m_Items.size(); ++i)
            if (m_Items[i].first == key)
                return static_cast<qint32>(i + 1);
        return 0;
    }
    T* Item(const QString& key) const {
        const qint32 index = Find(key);
        return index == 0 ? nullptr : Item(index);
    }
    void Remove(qint32 index) { m_Items.erase(m_Items.begin() + (index - 1)); }
    void Clear() { m_Items.clear(); }

private:
    std::vector<std::pair<QString, T*>> m_Items;
};
