#pragma once

#include "model/CBusModuleParameter.h"
#include "model/HeldUnits.h"

#include <array>

class CLinkAlarm;

// The settings of one string-monitoring module (QDX-S / SB, type 2, or QDX-SC,
// type 5) at a bus position: five alarms on the string's measures (string
// control, string efficiency, power, current, voltage), each with its link to
// an output, set-points A and B and an on-time delay; four links from the
// module's own errors to outputs; the size and number of the PV panels of the
// string, from which the panel area and the reference irradiance PRef of the
// master's PV settings are worked out.
//
// Beside the settings it carries what the configuration set copies in from
// the master (units, PV efficiency measurement, string-control function), the
// first-module flag and the one-shot request to copy the settings into the
// following string modules; none of them is stored or sent to the device.
// The device block is the first 26 words of the position's block
// (CQdxSMemoryImage); the archive row uses m_Base00 .. m_Base19 of the
// position's table. A row missing or written for another module type gives
// the defaults.
//
// Indexed properties raise ProgramError 9 for an index outside 0..4 (alarm
// slots) or 0..3 (module errors), before anything changes.
class CQdxSParameter : public CBusModuleParameter {
public:
    static constexpr qint16 SlotCount = 5;
    static constexpr qint16 ModuleErrorCount = 4;
    // Module type codes.
    static constexpr qint16 TypeQdxS = 2;
    static constexpr qint16 TypeQdxSC = 5;
    // Alarm slots.
    static constexpr qint16 SlotStringControl = 0;
    static constexpr qint16 SlotStringEfficiency = 1;
    static constexpr qint16 SlotPower = 2;
    static constexpr qint16 SlotCurrent = 3;
    static constexpr qint16 SlotVoltage = 4;
    // Metric defaults of the panel, in millimetres.
    static constexpr qint16 DefaultHeightPanel = 1500;
    static constexpr qint16 DefaultWidthPanel = 1000;
    // Words of the device block.
    static constexpr qint16 BlockWords = 26;

    CQdxSParameter();

    // Millimetres (metric units) or tenths of an inch (imperial units).
    qint16 PVHeightPanel() const { return m_PVHeightPanel; }
    qint16 PVWidthPanel() const { return m_PVWidthPanel; }
    qint16 PVTotalPanel() const { return m_PVTotalPanel; }
    // Width x height x panels, in mm² or hundredths of a square inch.
    qint32 PVTotalPanelArea() const { return m_PVTotalPanelArea; }
    qint16 AlarmLink(qint16 Indice) const;
    // Steps of the slot's multiplier (GetSetPointParameter).
    qint16 SetPoint1(qint16 Indice) const;
    qint16 SetPoint2(qint16 Indice) const;
    // Seconds.
    qint16 Delay(qint16 Indice) const;
    // The device block and the archive keep only the low byte.
    qint16 AlarmLinkModuleError(qint16 Indice) const;

    // A size is taken as given in the units the object holds at that moment.
    void setPVHeightPanel(qint16 value);
    void setPVWidthPanel(qint16 value);
    void setPVTotalPanel(qint16 value) { m_PVTotalPanel = value; }
    void setPVTotalPanelArea(qint32 value) { m_PVTotalPanelArea = value; }
    void setAlarmLink(qint16 Indice, qint16 value);
    // A value outside -32768..32767 raises ProgramError 6; the set-point keeps its value.
    void setSetPoint1(qint16 Indice, qint32 value);
    void setSetPoint2(qint16 Indice, qint16 value);
    void setDelay(qint16 Indice, qint16 value);
    void setAlarmLinkModuleError(qint16 Indice, qint16 value);

    // ModuloPos and its setter, which renames the object, come from the base.
    qint16 ModuleType() const { return m_ModuleType; }
    void setModuleType(qint16 value) { m_ModuleType = value; }
    bool FirstQdxS() const { return m_FirstQdxS; }
    void setFirstQdxS(bool value) { m_FirstQdxS = value; }
    qint16 CopyToAllNextQdxS() const { return m_CopyToAllNextQdxS; }
    void setCopyToAllNextQdxS(qint16 value) { m_CopyToAllNextQdxS = value; }

    // 0 metric, otherwise imperial.
    qint16 PVUnitaIng() const { return m_PVUnitaIng; }
    qint16 PVEfficiencyEnable() const { return m_PVEfficiencyEnable; }
    qint16 StringControlFunction() const { return m_StringControlFunction; }
    void setPVEfficiencyEnable(qint16 value) { m_PVEfficiencyEnable = value; }
    void setStringControlFunction(qint16 value) { m_StringControlFunction = value; }
    // Setting 1 while the panel sizes are held in millimetres turns the
    // default sizes 1500 and 1000 into 591 and 394 tenths of an inch; no
    // other value converts and nothing converts back, and sizes entered in
    // tenths of an inch (even 1500 x 1000) never convert. Sizes read from a
    // row or a device block are in the plant's units: until they are
    // declared, the next setting adopts them as they are.
    void setPVUnitaIng(qint16 value);
    // The group's own units, given right after a load from a row or the
    // device: the sizes read there are held in them, and nothing converts. A
    // later change to imperial then converts metric default sizes.
    void DeclarePVUnitaIng(qint16 value);

    // The group's shared alarm-link table; null until the configuration set
    // hands it over. Shared, never copied.
    CLinkAlarm* LinkAlarm() const { return m_LinkAlarm; }
    void setLinkAlarm(CLinkAlarm* table) { m_LinkAlarm = table; }

    // Copy every property when VerifySameClass passes (objects of any two
    // positions do): the receiver takes the source's position and name, then
    // the units last; the units the sizes are held in travel with them, so
    // only sizes the source still holds as metric defaults are converted.
    // SetData clears the receiver's CopyToAllNextQdxS instead of copying it.
    void GetData(CQdxSParameter& Dst) const;
    void SetData(const CQdxSParameter& Src);
    // Scale, display format, unit and bounds (in steps) of the set-points of
    // slot ParamIndex; another index leaves every output as it was.
    void GetSetPointParameter(qint16 ParamIndex, float& m, QString& df, QString& ui, qint16& minimo,
                              qint16& massimo) const;

    // The module's rows of the printed group report. The link rows need
    // LinkAlarm: without it no row is added and ProgramError 91 is raised.
    void SetReport(RecordSet& rs) override;

    // One address group, the first 26 words of the position's block, whatever nGroup is.
    qint16 StartAddressGroup(qint16) const override { return ModuleBlock(ModuloPos()); }
    qint16 TotalWordGroup(qint16) const override { return BlockWords; }
    // A short image raises ProgramError 9 before anything is written or read.
    bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) override;
    bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) override;
    // How many of the five alarm links hold Code, whether or not the master
    // switches string control and efficiency on.
    qint16 GetCountAlarmLinkToCode(qint32 Code) const override;
    // How many of the four module-error links hold Code.
    qint16 GetCountErrorLinkToCode(qint32 Code) const override;

    // Width x height x panels into PVTotalPanelArea; a product beyond the
    // 32-bit range raises ProgramError 6 and the area keeps its value.
    void CalculateTotalPanelArea();
    // Tenths of a square metre (metric) or square feet (imperial).
    float GetPVTotalPanelArea_m2_Feet2() const;
    // The reference irradiance for panels of PMax watts: W/m² (metric) or
    // tenths of W/ft² (imperial), rounded half to even. Without panels or
    // without area it traces why and returns 0; a result beyond the 16-bit
    // range is traced and kept at the nearest bound.
    qint16 GetPVPRef(qint16 PMax) const;

protected:
    bool DefaultsWhenRowMissing() const override { return true; }
    // The panel and alarm settings; the type, position, flags, master copies
    // and link table stay.
    void LoadDefaults() override;
    void WriteRow(CRowWriter& row) override;
    // A row of another module type gives the defaults.
    void ReadRow(CRowReader& row) override;

private:
    friend class CQdxSMemoryImage;

    using Slots = std::array<qint16, SlotCount>;
    static qsizetype Slot(qint16 Indice, const char* property);
    static qsizetype ModuleError(qint16 Indice, const char* property);
    // Every property, in the order of the lets; the request flag as given.
    void CopyInto(CQdxSParameter& Dst, qint16 copyToAllNext) const;
    void AddSlotRows(RecordSet& rs, qint16 slot) const;
    // The alarm slots' and the panels' columns, for writing (CRowWriter) and
    // reading (CRowReader) alike.
    template <typename Row> void SlotAndPanelColumns(Row& row);

    qint16 m_ModuleType = TypeQdxS;
    Slots m_AlarmLink{};
    Slots m_SetPoint1{};
    Slots m_SetPoint2{};
    Slots m_Delay{};
    std::array<qint16, ModuleErrorCount> m_AlarmLinkModuleError{};
    qint16 m_PVHeightPanel = DefaultHeightPanel;
    qint16 m_PVWidthPanel = DefaultWidthPanel;
    qint16 m_PVTotalPanel = 10;
    qint32 m_PVTotalPanelArea = 1;
    // The units the panel sizes are held in.
    HeldUnits m_SizeUnits;
    qint16 m_PVUnitaIng = 0;
    qint16 m_PVEfficiencyEnable = 0;
    qint16 m_StringControlFunction = 0;
    bool m_FirstQdxS = false;
    qint16 m_CopyToAllNextQdxS = 0;
    CLinkAlarm* m_LinkAlarm = nullptr;
};
