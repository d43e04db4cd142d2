#pragma once

#include "common/CKeyReader.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

// The keys of one settings object, each bound to its member, in the object's
// fixed order: one list serves both its load and its save, so the two cannot
// drift apart.
class CKeyTable {
public:
    using Member = std::variant<bool*, qint16*, qint32*, float*, QString*, QDateTime*>;

    CKeyTable(std::initializer_list<std::pair<QString, Member>> keys) : m_Keys(keys) {}
    void Add(const QString& key, Member member) { m_Keys.emplace_back(key, member); }

    // LoadData(NomeFile) of the store, then every key in order with the rules
    // of CKeyReader: a key that cannot be read keeps its member and the rest
    // are read. `more` reads what the table cannot hold before the failures,
    // if any, are raised as one error naming the section and the keys.
    void Load(ICopyClass& store, const QString& NomeFile, const QString& section,
              const std::function<void(CKeyReader&)>& more = {}) const;
    // SaveData(NomeFile) of the store, then every key in order.
    void Save(ICopyClass& store, const QString& NomeFile, const QString& section) const;

private:
    std::vector<std::pair<QString, Member>> m_Keys;
};
