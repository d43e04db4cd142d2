#pragma once

#include "common/CSettingsRecord.h"

class CKeyTable;

#include <QString>

// Which plant, and which of its groups, a download, a reset run or the live
// view addresses. A settings record: section ClassName of the per-user
// settings store (or an INI file); the values are kept as given.
class CDownloadImpianto : public CSettingsRecord {
public:
    // SelectGruppo values.
    static constexpr qint16 AllGroups = 0;
    static constexpr qint16 OneGroup = 1;

    CDownloadImpianto()
        : CSettingsRecord(QStringLiteral("CDownloadImpianto"), Copies::BetweenRelatedNames) {}

    qint32 IDImpianto() const { return m_Values.IDImpianto; }
    QString NomeImpianto() const { return m_Values.NomeImpianto; }
    qint16 SelectGruppo() const { return m_Values.SelectGruppo; }
    qint32 IDGruppo() const { return m_Values.IDGruppo; }
    void setIDImpianto(qint32 value) { m_Values.IDImpianto = value; }
    void setNomeImpianto(const QString& value) { m_Values.NomeImpianto = value; }
    void setSelectGruppo(qint16 value) { m_Values.SelectGruppo = value; }
    void setIDGruppo(qint32 value) { m_Values.IDGruppo = value; }
    // The interface of the communication settings; in memory only.
    qint16 InterfaceType() const { return m_Values.InterfaceType; }
    void setInterfaceType(qint16 value) { m_Values.InterfaceType = value; }

    // Copy the five members when VerifySameClass holds; otherwise nothing.
    void GetData(CDownloadImpianto& target) const;
    void SetData(const CDownloadImpianto& source);

    // "CDownloadImpianto"; the scheduled selection is "CDownloadImpiantoAutomatic".
    using CSettingsRecord::setClassName;

    // Keys "m_IDImpianto", "m_NomeImpianto", "m_SelectGruppo", "m_IDGruppo"
    // of section ClassName; a missing key keeps its member. A key that does
    // not convert keeps its member, the others are read, then ProgramError 13.
    void LoadData(const QString& NomeFile) override;
    void SaveData(const QString& NomeFile) override;

private:
    // Every key bound to its member, in the order of the store.
    CKeyTable Keys();

    struct Values {
        qint32 IDImpianto = -1;
        QString NomeImpianto;
        qint16 SelectGruppo = AllGroups;
        qint32 IDGruppo = -1;
        qint16 InterfaceType = 0;
    };

    Values m_Values;
};
