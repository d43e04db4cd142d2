#pragma once

#include "model/CMemoryParameterObject.h"
#include "model/HeldUnits.h"

#include <span>

class CLinkAlarm;

// The PV-field settings of a group's QDX-M master: the PV module data of the
// module efficiency calculation (Pmax, power temperature coefficient, NOCT,
// other power losses, PRef and total string area), the string window alarm
// and the BOS efficiency alarm. Setters store values as given, without range
// tests; only a change of units to imperial touches another value (NOCT).
//
// Beside the settings it carries copies of master and group facts that decide
// which settings apply, and the group's shared alarm-link table; these are
// neither stored nor sent to the device. The device memory lies in four
// address groups: registers 86-90, 94, 117-120 and 128.
class CQdxMPVParameter : public CMemoryParameterObject {
public:
    // NOCT 25.0 degrees, in tenths of a degree Celsius and of a degree Fahrenheit.
    static constexpr qint16 DefaultNoctCelsius = 250;
    static constexpr qint16 DefaultNoctFahrenheit = 770;

    CQdxMPVParameter();

    // Tenths of %.
    qint16 StringControlWindowAlarm() const { return m_Values.StringControlWindowAlarm; }
    // W.
    qint16 PVMaximumPower() const { return m_Values.PVMaximumPower; }
    // Thousandths of % per degree (of the unit PVUnitaIng chooses).
    qint16 PVPowerTempCoeff() const { return m_Values.PVPowerTempCoeff; }
    // Tenths of a degree.
    qint16 PVNominalWorkCellTemp() const { return m_Values.PVNominalWorkCellTemp; }
    // Tenths of %.
    qint16 PVOtherPowerLoss() const { return m_Values.PVOtherPowerLoss; }
    // W/m2 in metric units, tenths of W/ft2 in imperial units.
    qint16 PVPRef() const { return m_Values.PVPRef; }
    // Tenths of m2 in metric units, ft2 in imperial units.
    qint16 PVTotalArea() const { return m_Values.PVTotalArea; }
    // The link code of the BOS efficiency alarm's output; 0 no alarm.
    qint16 DCACEfficiencyAlarmLink() const { return m_Values.DCACEfficiencyAlarmLink; }
    // Set-points A and B in tenths of %: A >= B an up alarm, A < B a down alarm.
    qint16 SetPoint1() const { return m_Values.SetPoint1; }
    qint16 SetPoint2() const { return m_Values.SetPoint2; }
    // Seconds.
    qint16 Delay() const { return m_Values.Delay; }

    void setPVMaximumPower(qint16 value) { m_Values.PVMaximumPower = value; }
    void setStringControlWindowAlarm(qint16 value) { m_Values.StringControlWindowAlarm = value; }
    void setPVPowerTempCoeff(qint16 value) { m_Values.PVPowerTempCoeff = value; }
    void setPVNominalWorkCellTemp(qint16 value) {
        m_Values.PVNominalWorkCellTemp = value;
        m_Values.NoctUnits.Entered(m_Values.PVUnitaIng);
    }
    void setPVOtherPowerLoss(qint16 value) { m_Values.PVOtherPowerLoss = value; }
    void setPVPRef(qint16 value) { m_Values.PVPRef = value; }
    void setPVTotalArea(qint16 value) { m_Values.PVTotalArea = value; }
    void setDCACEfficiencyAlarmLink(qint16 value) { m_Values.DCACEfficiencyAlarmLink = value; }
    void setSetPoint1(qint16 value) { m_Values.SetPoint1 = value; }
    void setSetPoint2(qint16 value) { m_Values.SetPoint2 = value; }
    void setDelay(qint16 value) { m_Values.Delay = value; }

    // 0 Celsius-metre, 1 Fahrenheit-feet. A change from 0 to 1 turns a NOCT
    // that still holds its metric default into the same 25.0 degrees in
    // Fahrenheit; nothing converts back, and setting 1 again converts nothing.
    qint16 PVUnitaIng() const { return m_Values.PVUnitaIng; }
    void setPVUnitaIng(qint16 value);
    // The group's own units, given right after a load from a row or the
    // device: the NOCT read there is held in them, and nothing converts. A
    // later change to imperial then converts a metric default NOCT.
    void DeclarePVUnitaIng(qint16 value);
    // 0 no control, 1 match max. control, 2 median control.
    qint16 StringControlFunction() const { return m_Values.StringControlFunction; }
    void setStringControlFunction(qint16 value) { m_Values.StringControlFunction = value; }
    // 0 simple plant, 1 complex plant.
    qint16 TipoImpianto() const { return m_Values.TipoImpianto; }
    void setTipoImpianto(qint16 value) { m_Values.TipoImpianto = value; }
    qint16 DCACEfficiencyEnable() const { return m_Values.DCACEfficiencyEnable; }
    void setDCACEfficiencyEnable(qint16 value) { m_Values.DCACEfficiencyEnable = value; }
    // 0 the master's pulse input, 1 an energy meter on the serial network.
    qint16 SourceACEnergy() const { return m_Values.SourceACEnergy; }
    void setSourceACEnergy(qint16 value) { m_Values.SourceACEnergy = value; }
    // The group's shared alarm-link table; null until the configuration set
    // hands it over. Shared, never copied.
    CLinkAlarm* LinkAlarm() const { return m_Values.LinkAlarm; }
    void setLinkAlarm(CLinkAlarm* table) { m_Values.LinkAlarm = table; }
    qint16 PVEfficiencyEnable() const { return m_Values.PVEfficiencyEnable; }
    void setPVEfficiencyEnable(qint16 value) { m_Values.PVEfficiencyEnable = value; }
    // 0 by string comparison, 1 by PV cell temperature, 2 by environment temperature.
    qint16 PVEfficiencyCalcType() const { return m_Values.PVEfficiencyCalcType; }
    void setPVEfficiencyCalcType(qint16 value) { m_Values.PVEfficiencyCalcType = value; }

    // When the class names match: GetData sets every property of Dst through
    // its setters (so Dst's own units rule applies), SetData takes every
    // value of Src as it stands. Otherwise nothing happens.
    void GetData(CQdxMPVParameter& Dst) const;
    void SetData(const CQdxMPVParameter& Src);
    // The BOS efficiency alarm exists only for a simple plant that measures
    // the BOS efficiency with the AC energy of the master's pulse input.
    bool BOSAlarmSetup() const;

    // The rows that apply to the current facts. The alarm's link row needs
    // LinkAlarm: without it the report stops there with ProgramError 91.
    void SetReport(RecordSet& rs) override;

    // Groups 0..3; another group number leaves image and object alone.
    bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) override;
    bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) override;
    // 1 when the BOS efficiency alarm is linked to Code.
    qint16 GetCountAlarmLinkToCode(qint32 Code) const override;

protected:
    void WriteRow(CRowWriter& row) override;
    void ReadRow(CRowReader& row) override;

private:
    // The row's columns, for writing (CRowWriter) and reading (CRowReader) alike.
    template <typename Row> void Columns(Row& row);

    struct Values {
        qint16 PVMaximumPower = 100;
        qint16 PVPowerTempCoeff = 0;
        qint16 PVNominalWorkCellTemp = DefaultNoctCelsius;
        qint16 PVOtherPowerLoss = 80;
        qint16 PVPRef = 0;
        qint16 PVTotalArea = 0;
        qint16 StringControlWindowAlarm = 100;
        qint16 DCACEfficiencyAlarmLink = 0;
        qint16 SetPoint1 = 0;
        qint16 SetPoint2 = 0;
        qint16 Delay = 0;
        // Facts of the master and the group.
        qint16 PVUnitaIng = 0;
        qint16 StringControlFunction = 0;
        qint16 TipoImpianto = 0;
        qint16 DCACEfficiencyEnable = 0;
        qint16 SourceACEnergy = 0;
        qint16 PVEfficiencyEnable = 0;
        qint16 PVEfficiencyCalcType = 0;
        CLinkAlarm* LinkAlarm = nullptr;
        // The units the NOCT is held in.
        HeldUnits NoctUnits;
    };

    using Field = qint16 Values::*;
    // The properties of address group nGroup, word by word; empty for a
    // group number the object does not own.
    static std::span<const Field> GroupFields(qint16 nGroup);

    void AddModuleRows(RecordSet& rs) const;
    void AddBOSAlarmRows(RecordSet& rs) const;

    Values m_Values;
};
