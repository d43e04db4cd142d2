#pragma once

#include "common/CLoadSaveADORS.h"
#include "common/ICopyClass.h"
#include "model/CRowReader.h"
#include "model/CRowWriter.h"

#include <QString>
#include <optional>

class RecordSet;

// What every group record and parameter class shares: its name, a private
// default key store, the row accessor, and the writing and reading of its one
// row per group in its archive table (found by the column IDGruppo).
//
// A subclass lists its columns, in its own fixed order, in WriteRow and ReadRow.
// Parameter objects keep nothing in the key stores: LoadData and SaveData only
// make a non-empty file name the FileName.
class CParameterObject : public ICopyClass {
public:
    QString ClassName() const override { return m_ClassName; }
    void setClassName(const QString& name) { m_ClassName = name; }
    QString FileName() const override { return m_CopyClass.FileName(); }
    void setFileName(const QString& name) override { m_CopyClass.setFileName(name); }
    void LoadData(const QString& NomeFile) override { m_CopyClass.LoadData(NomeFile); }
    void SaveData(const QString& NomeFile) override { m_CopyClass.SaveData(NomeFile); }

    // A group identifier (16- or 32-bit integer) adds the group's row; the
    // criterion "IDGruppo=<id>" overwrites the group's row. The whole row is
    // written with one statement: a failure leaves no half-written row.
    // A missing row raises ProgramError; an argument of another kind is a
    // programming error.
    void SaveDataInADORS(const QVariant& v) override;
    // Reads the row of the criterion "IDGruppo=<id>". A missing row raises
    // ProgramError (or loads the defaults, for the classes that say so);
    // columns that cannot be read keep their values and are reported together
    // in one ProgramError once the row is read.
    void LoadDataFromADORS(const QVariant& v) override;

    // The group id of a criterion "IDGruppo=<id>"; none for any other text.
    static std::optional<qint32> ParseCriterion(const QString& criterion);
    // Appends one report row: nColumn = the number of texts, then Column1, Column2.
    static void AddReportRow(RecordSet& rs, const QString& column1);
    static void AddReportRow(RecordSet& rs, const QString& column1, const QString& column2);

protected:
    explicit CParameterObject(QString className) : m_ClassName(std::move(className)) {}

    // The archive table; the class name unless a class says otherwise.
    virtual QString TableName() const { return ClassName(); }
    virtual void WriteRow(CRowWriter& row) = 0;
    virtual void ReadRow(CRowReader& row) = 0;
    // True for the classes that take their defaults when their row is missing.
    virtual bool DefaultsWhenRowMissing() const { return false; }
    virtual void LoadDefaults() {}
    // The routine named in the report of a wrong argument to LoadDataFromADORS.
    virtual QString LoadRoutineName() const { return QStringLiteral("LoadDataFromADORS"); }

    ICopyClass m_CopyClass;
    CLoadSaveADORS m_LoadSave;

private:
    QString m_ClassName;
};
