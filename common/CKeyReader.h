#pragma once

#include "common/ICopyClass.h"

#include <QStringList>
#include <exception>

// Reads the keys of one settings object from its key store in order. A key
// that cannot be read keeps its member's value and the reading goes on;
// Finish then reports every failed key in one ProgramError 13 naming the
// section, so one bad value never costs the rest. The record traces nothing:
// whoever loads it for a window, a wizard or a run traces the report once
// (LoadTraced).
class CKeyReader {
public:
    CKeyReader(ICopyClass& store, QString section) : m_Store(store), m_Section(std::move(section)) {}

    template <typename T> void Key(const QString& key, T& value) {
        try {
            m_Store.LoadVariable(key, value, m_Section);
        } catch (const std::exception& error) {
            Failed(key, error);
        }
    }
    // Records a failure found by the caller (the reason must hold no secret).
    void Failed(const QString& key, const QString& reason);
    // Raises the failures, if any, as one error of the section.
    void Finish() const;

    // Loads a settings object for a window, a wizard or a run: a failure the
    // load reports is traced once (its class and keys) and the object goes on
    // with what was read. False when something could not be read.
    static bool LoadTraced(ICopyClass& object, const QString& NomeFile);

private:
    void Failed(const QString& key, const std::exception& error);

    ICopyClass& m_Store;
    const QString m_Section;
    QStringList m_Failures;
};
