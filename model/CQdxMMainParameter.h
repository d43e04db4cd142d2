#pragma once

#include "model/CMemoryParameterObject.h"

#include <array>

class CLinkAlarm;

// The main settings of a group's QDX-M master: device password, clock and
// daylight-saving rule, logging, RS485 speed, BOS and PV efficiency
// measurement, string control, the negative string current alarm, the links of
// the two module errors and of the theft alarm, and the I/O modules' three
// input-use masks. Setters store values as given, without range tests.
//
// Beside the settings it carries facts of the group that the configuration set
// copies in (module counts, plant and communication type, network address, the
// shared alarm-link table); they are neither stored nor sent to the device.
// The archive row packs some pairs of byte values into one column; the device
// memory lies in eleven address groups (CQdxMMainMemoryImage).
class CQdxMMainParameter : public CMemoryParameterObject {
public:
    static constexpr qint16 ModuleErrorLinkCount = 2;
    static constexpr qint16 InputMaskCount = 3;

    CQdxMMainParameter();

    qint16 Password() const { return m_Values.Password; }
    qint16 SourceACEnergy() const { return m_Values.SourceACEnergy; }
    qint16 StringControlFunction() const { return m_Values.StringControlFunction; }
    qint16 BaudRate() const { return m_Values.BaudRate; }
    // Indice 0: "Error in the programmed parameters"; 1: temperature probe error.
    // An index outside 0..1 raises ProgramError 9.
    qint16 AlarmLinkModuleError(qint16 Indice) const;
    qint16 DigitalInputPrescaler() const { return m_Values.DigitalInputPrescaler; }
    qint16 EnergyCounterInstr() const { return m_Values.EnergyCounterInstr; }
    qint16 DataOra() const { return m_Values.DataOra; }
    qint16 PVEfficiencyEnable() const { return m_Values.PVEfficiencyEnable; }
    qint16 PVEfficiencyCalcType() const { return m_Values.PVEfficiencyCalcType; }
    qint16 DataLogEnable() const { return m_Values.DataLogEnable; }
    qint16 DataLogTimeInt() const { return m_Values.DataLogTimeInt; }
    qint16 DayLightSaving() const { return m_Values.DayLightSaving; }
    qint16 DCACEfficiencyEnable() const { return m_Values.DCACEfficiencyEnable; }
    qint16 ErrorStringNotConnected() const { return m_Values.ErrorStringNotConnected; }
    qint16 AlarmLinkTheftFibraOttica() const { return m_Values.AlarmLinkTheftFibraOttica; }
    // Bit p set: digital input Indice + 1 of the I/O module at bus position p
    // is a theft-alarm input. An index outside 0..2 raises ProgramError 9.
    qint16 DigInUseMask(qint16 Indice) const;
    qint16 AlarmNegativeCurrentString() const { return m_Values.AlarmNegativeCurrentString; }

    void setPassword(qint16 value) { m_Values.Password = value; }
    void setSourceACEnergy(qint16 value) { m_Values.SourceACEnergy = value; }
    void setStringControlFunction(qint16 value) { m_Values.StringControlFunction = value; }
    void setBaudRate(qint16 value) { m_Values.BaudRate = value; }
    void setAlarmLinkModuleError(qint16 Indice, qint16 value);
    void setDigitalInputPrescaler(qint16 value) { m_Values.DigitalInputPrescaler = value; }
    void setEnergyCounterInstr(qint16 value) { m_Values.EnergyCounterInstr = value; }
    void setDataOra(qint16 value) { m_Values.DataOra = value; }
    void setPVEfficiencyEnable(qint16 value) { m_Values.PVEfficiencyEnable = value; }
    void setPVEfficiencyCalcType(qint16 value) { m_Values.PVEfficiencyCalcType = value; }
    void setDataLogEnable(qint16 value) { m_Values.DataLogEnable = value; }
    void setDataLogTimeInt(qint16 value) { m_Values.DataLogTimeInt = value; }
    void setDayLightSaving(qint16 value) { m_Values.DayLightSaving = value; }
    void setDCACEfficiencyEnable(qint16 value) { m_Values.DCACEfficiencyEnable = value; }
    void setErrorStringNotConnected(qint16 value) { m_Values.ErrorStringNotConnected = value; }
    void setAlarmLinkTheftFibraOttica(qint16 value) { m_Values.AlarmLinkTheftFibraOttica = value; }
    void setDigInUseMask(qint16 Indice, qint16 value);
    void setAlarmNegativeCurrentString(qint16 value) { m_Values.AlarmNegativeCurrentString = value; }

    qint16 TotalQdxS() const { return m_Values.TotalQdxS; }
    void setTotalQdxS(qint16 value) { m_Values.TotalQdxS = value; }
    qint16 QdxPPresent() const { return m_Values.QdxPPresent; }
    void setQdxPPresent(qint16 value) { m_Values.QdxPPresent = value; }
    qint16 UnitaIngFormat() const { return m_Values.UnitaIngFormat; }
    void setUnitaIngFormat(qint16 value) { m_Values.UnitaIngFormat = value; }
    qint16 ClockFormat() const { return m_Values.ClockFormat; }
    void setClockFormat(qint16 value) { m_Values.ClockFormat = value; }
    // The daylight-saving rule: month, Sunday (0 the last, 1..4) and hour of
    // the switch to legal time, then of the switch back.
    void GetSolarLegalParam(qint16& MonthSolarToLegal, qint16& SundaySolarToLegal, qint16& HourSolarToLegal,
                            qint16& MonthLegalToSolar, qint16& SundayLegalToSolar,
                            qint16& HourLegalToSolar) const;
    void SetSolarLegalParam(qint16 MonthSolarToLegal, qint16 SundaySolarToLegal, qint16 HourSolarToLegal,
                            qint16 MonthLegalToSolar, qint16 SundayLegalToSolar, qint16 HourLegalToSolar);
    qint16 TipoImpianto() const { return m_Values.TipoImpianto; }
    void setTipoImpianto(qint16 value) { m_Values.TipoImpianto = value; }
    qint16 TipoComunicazione() const { return m_Values.TipoComunicazione; }
    void setTipoComunicazione(qint16 value) { m_Values.TipoComunicazione = value; }
    // The group's shared alarm-link table; null until the configuration set
    // hands it over. Shared, never copied.
    CLinkAlarm* LinkAlarm() const { return m_Values.LinkAlarm; }
    void setLinkAlarm(CLinkAlarm* table) { m_Values.LinkAlarm = table; }
    // 1 is the first group of the plant, the one that carries the plant-wide settings.
    qint16 NetworkAdd() const { return m_Values.NetworkAdd; }
    void setNetworkAdd(qint16 value) { m_Values.NetworkAdd = value; }

    // Copy every property (and the name and the LinkAlarm reference) when
    // the class names match; otherwise nothing happens.
    void GetData(CQdxMMainParameter& Dst) const;
    void SetData(const CQdxMMainParameter& Src);

    // The master's rows of the printed group report; the plant-wide rows only
    // for the first group. The link rows need LinkAlarm: without it the report
    // stops there with ProgramError 91.
    void SetReport(RecordSet& rs) override;

    bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) override;
    bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) override;
    // 1 when the theft alarm is linked to Code.
    qint16 GetCountAlarmLinkToCode(qint32 Code) const override;
    // How many of the two module-error links hold Code.
    qint16 GetCountErrorLinkToCode(qint32 Code) const override;

protected:
    void WriteRow(CRowWriter& row) override;
    void ReadRow(CRowReader& row) override;

private:
    friend class CQdxMMainMemoryImage;

    // Columns stored as they stand, for writing (CRowWriter) and reading
    // (CRowReader) alike: the row's first five (clock, daylight saving, log,
    // efficiency switch) and the two changeover dates.
    template <typename Row> void LeadColumns(Row& row);
    template <typename Row> void ChangeoverColumns(Row& row);

    struct Values {
        qint16 Password = 0;
        qint16 DataOra = 0;
        qint16 DayLightSaving = 0;
        qint16 DataLogEnable = 0;
        qint16 DataLogTimeInt = 0;
        qint16 BaudRate = 0;
        qint16 ClockFormat = 0;
        qint16 UnitaIngFormat = 0;
        qint16 DCACEfficiencyEnable = 0;
        qint16 SourceACEnergy = 0;
        qint16 DigitalInputPrescaler = 0;
        qint16 EnergyCounterInstr = 0;
        qint16 PVEfficiencyEnable = 0;
        qint16 PVEfficiencyCalcType = 1;
        qint16 StringControlFunction = 0;
        qint16 AlarmNegativeCurrentString = 0;
        std::array<qint16, ModuleErrorLinkCount> AlarmLinkModuleError{};
        qint16 AlarmLinkTheftFibraOttica = 0;
        std::array<qint16, InputMaskCount> DigInUseMask{};
        qint16 MonthSolarToLegal = 3;
        qint16 SundaySolarToLegal = 0;
        qint16 HourSolarToLegal = 2;
        qint16 MonthLegalToSolar = 10;
        qint16 SundayLegalToSolar = 0;
        qint16 HourLegalToSolar = 3;
        qint16 ErrorStringNotConnected = 0;
        // Facts of the group.
        qint16 TotalQdxS = 0;
        qint16 QdxPPresent = 0;
        qint16 TipoImpianto = 0;
        qint16 TipoComunicazione = 0;
        qint16 NetworkAdd = 1;
        CLinkAlarm* LinkAlarm = nullptr;
    };

    void AddPlantWideRows(RecordSet& rs) const;
    void AddAlarmRows(RecordSet& rs) const;

    Values m_Values;
};
