#pragma once

#include "common/ICopyClass.h"

#include <utility>

// A settings record: its keys live in section ClassName of the per-user
// settings store, or of the INI file FileName once one was given, and it
// reads and writes them through a key store of its own (Store). Records kept
// in two sections (the interactive and the scheduled one) change their
// ClassName and copy into each other when either name contains the other.
class CSettingsRecord : public ICopyClass {
public:
    QString ClassName() const override { return m_ClassName; }
    QString FileName() const override { return m_Store.FileName(); }
    void setFileName(const QString& name) override { m_Store.setFileName(name); }
    // Equal names; for the records kept in two sections, either name
    // containing the other.
    bool VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const override;

protected:
    enum class Copies { BetweenEqualNames, BetweenRelatedNames };

    CSettingsRecord(QString className, Copies copies) : m_ClassName(std::move(className)), m_Copies(copies) {}

    // The records with two sections make it public.
    void setClassName(const QString& name) { m_ClassName = name; }
    ICopyClass& Store() { return m_Store; }

private:
    QString m_ClassName;
    Copies m_Copies;
    ICopyClass m_Store;
};
