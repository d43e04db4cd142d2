#pragma once

#include "model/CParameterObject.h"

// The reset commands to send to a group's master module: bit n of ListResetCmd
// asks for command n (0 the "modified configuration" error, 1 the AC energy
// meter, 2 the DC energy meter, 3 the measures log, 4 the events log). Bits 5
// to 31 name no command. The set lives in the settings store (the main
// window's reset wizard) or in the group's archive row; sending it is the
// executing windows' business.
class CResetCmd : public CParameterObject {
public:
    static constexpr qint16 CommandCount = 5;

    CResetCmd();

    qint32 ListResetCmd() const { return m_ListResetCmd; }
    void setListResetCmd(qint32 value) { m_ListResetCmd = value; }

    // Copy the name and the set when the class names match; otherwise nothing.
    void GetData(CResetCmd& Dst) const;
    void SetData(const CResetCmd& Src);

    // Title, column heads and one row per command with its state, bits 0 to 4 only.
    void SetReport(RecordSet& rs) override;

    // Key "m_ListResetCmd" in section ClassName of the settings store, or of
    // the INI file FileName once a file name was given. A missing key keeps
    // the value in memory.
    void LoadData(const QString& NomeFile) override;
    void SaveData(const QString& NomeFile) override;

protected:
    void WriteRow(CRowWriter& row) override;
    void ReadRow(CRowReader& row) override;
    // A group saved without its reset row reads as "no command".
    bool DefaultsWhenRowMissing() const override { return true; }
    void LoadDefaults() override { m_ListResetCmd = 0; }

private:
    qint32 m_ListResetCmd = 0;
};
