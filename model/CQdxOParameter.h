#pragma once

#include "model/CBusModuleParameter.h"

#include <QTime>
#include <array>

class CDateTimeManager;
class CLinkAlarm;

// The settings of a digital I/O module (QDX-O, QDX-OB, QDX-OA) at one bus
// position: per output its use, the starting state of an alarm output and the
// switching times of a time-based output; per input its working mode.
//
// The group's shared alarm-link table mirrors the output types and starting
// states (so every page can offer the alarm outputs as link targets) and the
// input working modes (the master keeps those in its input-use masks, not in
// the module's block). The lets of TypeDigOut, InitialOutState and DigInUse,
// the reading of a matching archive row and the reading of a device block all
// write into that table at the object's position: ModuloPos and LinkAlarm must
// be set first. Everything else is stored as given, without range tests.
class CQdxOParameter : public CBusModuleParameter {
public:
    static constexpr qint16 OutputCount = 2;
    static constexpr qint16 InputCount = 3;
    // The module's words at the head of its position's block.
    static constexpr qint16 BlockWords = 13;

    // Module type codes.
    static constexpr qint16 TypeQdxO = 4;
    static constexpr qint16 TypeQdxOB = 6;
    static constexpr qint16 TypeQdxOA = 7;

    // Output types (TypeDigOut).
    static constexpr qint16 RemoteControlOutput = 0;
    static constexpr qint16 AlarmOutput = 1;
    static constexpr qint16 TimedOutput = 2;
    static constexpr qint16 GeneralPurposeOutput = 3;
    static constexpr qint16 TheftAlarmOutput = 4;

    CQdxOParameter();

    // Outputs are Indice 0..1, inputs 0..2; any other index raises
    // ProgramError 9 before anything changes.
    qint16 TypeDigOut(qint16 Indice) const;
    // 0 normally open, 1 normally closed.
    qint16 InitialOutState(qint16 Indice) const;
    qint16 OnHour(qint16 Indice) const;
    qint16 OnMinute(qint16 Indice) const;
    // The activation time as a time of day; midnight when the stored hour or
    // minute is not a valid time.
    QTime OnTime(qint16 Indice) const;
    qint16 OffHour(qint16 Indice) const;
    qint16 OffMinute(qint16 Indice) const;
    QTime OffTime(qint16 Indice) const;
    // 0 general purpose, 1 theft alarm.
    qint16 DigInUse(qint16 Indice) const;

    // Store the value, then write it into the shared table (output Indice of
    // the position). Without LinkAlarm the value is stored and the broken
    // set-up order is reported as a programming error.
    void setTypeDigOut(qint16 Indice, qint16 value);
    void setInitialOutState(qint16 Indice, qint16 value);
    // Stored as given, not mirrored.
    void setOnHour(qint16 Indice, qint16 value);
    void setOnMinute(qint16 Indice, qint16 value);
    // Takes the hour and minute; the seconds are dropped. An invalid time
    // raises ProgramError 5 and changes nothing.
    void setOnTime(qint16 Indice, const QTime& value);
    void setOffHour(qint16 Indice, qint16 value);
    void setOffMinute(qint16 Indice, qint16 value);
    void setOffTime(qint16 Indice, const QTime& value);
    // Stores the value, then sets (value 1) or clears bit ModuloPos of the
    // shared table's input-use mask Indice.
    void setDigInUse(qint16 Indice, qint16 value);

    qint16 ModuleType() const { return m_ModuleType; }
    void setModuleType(qint16 value) { m_ModuleType = value; }

    // The group's shared alarm-link table; not owned, null until handed over.
    CLinkAlarm* LinkAlarm() const { return m_LinkAlarm; }
    void setLinkAlarm(CLinkAlarm* table) { m_LinkAlarm = table; }

    // The model's name ("QDX-O", "QDX-OB", "QDX-OA"); empty for another type.
    QString ModuleName() const;
    // DigInUse(Canale) = bit ModuloPos of one of the master's input-use masks;
    // the shared table is not touched (its masks are loaded from the master).
    void ProcessDigInUseMask(qint16 DigInUseMask, qint16 Canale);

    // Copy the name, the LinkAlarm reference, the position and every setting
    // when the class names pass; all but the name go through the receiver's
    // lets, so the receiver mirrors them into the shared table.
    void GetData(CQdxOParameter& Dst) const;
    void SetData(const CQdxOParameter& Src);

    // Rows for QDX-O (outputs 1 and 2) and QDX-OA (output 1, inputs 1 to 3);
    // none for any other type.
    void SetReport(RecordSet& rs) override;

    // One address group: the block at the head of the position's block,
    // whatever nGroup is asked for.
    qint16 StartAddressGroup(qint16) const override { return ModuleBlock(ModuloPos()); }
    qint16 TotalWordGroup(qint16) const override { return BlockWords; }
    // The 13-word block, whatever nGroup and the module type are. An image
    // shorter than the block raises ProgramError 9 before anything changes.
    bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) override;
    // Word 0 becomes ModuleType; output types and starting states pass
    // through their lets; input modes are not in the block.
    bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) override;

protected:
    // m_Base00 = ModuleType, m_Base01..m_Base0C the outputs as in the device
    // block, m_Base0D..m_Base0F the input modes; the rest is not written.
    void WriteRow(CRowWriter& row) override;
    // A row of another module type gives the defaults; otherwise the output
    // types, starting states and input modes go through their lets.
    void ReadRow(CRowReader& row) override;
    bool DefaultsWhenRowMissing() const override { return true; }
    // Stored directly: the shared table keeps what it held for the position.
    void LoadDefaults() override;

private:
    // In the order of the device block and of the archive row.
    struct Output {
        qint16 TypeDigOut = RemoteControlOutput;
        qint16 InitialOutState = 0;
        qint16 OnHour = 12;
        qint16 OnMinute = 0;
        qint16 OffHour = 12;
        qint16 OffMinute = 0;
    };
    static constexpr int OutputWords = 6;

    Output& At(qint16 Indice);
    const Output& At(qint16 Indice) const;
    static qint16 CheckedInput(qint16 Indice);
    // The table to mirror into; reports a missing one.
    CLinkAlarm* MirrorTable() const;
    static std::array<qint16, OutputWords> Words(const Output& out);
    void AddOutputRows(RecordSet& rs, qint16 Indice, CDateTimeManager& holder) const;

    qint16 m_ModuleType = TypeQdxO;
    std::array<Output, OutputCount> m_Outputs{};
    std::array<qint16, InputCount> m_DigInUse{};
    CLinkAlarm* m_LinkAlarm = nullptr;
};
