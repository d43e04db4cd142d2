#pragma once

#include "common/CINIManager.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class RecordSet;

// The contract of every settings and data class (name, same-class test,
// load/save in a key store, archive row, report lines) and, as an object of
// its own, the default key store that implementors own and forward to.
//
// The key store is the per-user settings store while FileName is empty, else
// the INI file FileName. Values are typed overloads: the overload decides the
// text. A missing key leaves the variable as it was; a stored text that does
// not convert raises ProgramError (13, or 6 out of range) and the variable
// keeps its value. double and quint8 are not key-store types: skipped.
class ICopyClass {
public:
    ICopyClass() = default;
    ICopyClass(const ICopyClass&) = default;
    ICopyClass& operator=(const ICopyClass&) = default;
    virtual ~ICopyClass() = default;

    // The section of the key stores and the archive table; "" here.
    virtual QString ClassName() const;
    // Empty: the settings store; else the path of an INI file.
    virtual QString FileName() const;
    virtual void setFileName(const QString& name);
    // True when the class names are equal, case included.
    virtual bool VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const;
    // Archive row: nothing here.
    virtual void SaveDataInADORS(const QVariant& v);
    virtual void LoadDataFromADORS(const QVariant& v);
    // A non-empty name becomes FileName; an empty one keeps the earlier store.
    virtual void LoadData(const QString& NomeFile);
    virtual void SaveData(const QString& NomeFile);
    // Report lines: nothing here.
    virtual void SetReport(RecordSet& rs);

    // An implementor keeps its variables in the section of its ClassName,
    // whatever Section a caller passes; only the contract object itself (no
    // ClassName) writes and reads the Section it is given.
    void SaveVariable(const QString& VarName, qint16 Value, const QString& Section);
    // A negative value is not written to an INI file.
    void SaveVariable(const QString& VarName, qint32 Value, const QString& Section);
    void SaveVariable(const QString& VarName, float Value, const QString& Section);
    void SaveVariable(const QString& VarName, double Value, const QString& Section);
    void SaveVariable(const QString& VarName, const QDateTime& Value, const QString& Section);
    void SaveVariable(const QString& VarName, const QString& Value, const QString& Section);
    // Without it a literal text would be taken as a Boolean.
    void SaveVariable(const QString& VarName, const char* Value, const QString& Section);
    void SaveVariable(const QString& VarName, bool Value, const QString& Section);
    void SaveVariable(const QString& VarName, quint8 Value, const QString& Section);

    void LoadVariable(const QString& VarName, qint16& Value, const QString& Section);
    void LoadVariable(const QString& VarName, qint32& Value, const QString& Section);
    void LoadVariable(const QString& VarName, float& Value, const QString& Section);
    void LoadVariable(const QString& VarName, double& Value, const QString& Section);
    void LoadVariable(const QString& VarName, QDateTime& Value, const QString& Section);
    void LoadVariable(const QString& VarName, QString& Value, const QString& Section);
    // Settings store: "0" false, any other number true, the words True and
    // False in any case. INI file: true only for a number equal to 1.
    void LoadVariable(const QString& VarName, bool& Value, const QString& Section);
    void LoadVariable(const QString& VarName, quint8& Value, const QString& Section);

private:
    bool UsesIniFile() const { return !FileName().isEmpty(); }
    // The INI accessor on the current FileName, which an implementor may keep elsewhere.
    CINIManager& Ini();
    QString SectionFor(const QString& GivenSection) const;
    static QString Place(const QString& Section, const QString& VarName);

    CINIManager m_INI;
};
