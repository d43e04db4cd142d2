#pragma once

#include "model/CBusModuleParameter.h"

#include <array>

class CLinkAlarm;

// The settings of a group's environment module, the QDX-PA (type 3, irradiation
// probe on a millivolt input) or QDX-PB (type 8, milliampere input): cell and
// air temperature probes, the irradiation and wind-speed scales, four alarm
// slots (cell temperature, air temperature, solar irradiation, wind speed)
// and the links of its two module errors. Setters store values as given,
// without range tests; an index outside its array raises ProgramError 9.
//
// The archive row and the device block carry the same words, with two
// differences: column m_Base1B holds 3 - ProbeConnect where the device keeps
// ProbeConnect itself in a group of its own (word 27), and the copy of the
// unit system in word 3 is written but never read back. A row written for
// another module type, or no row at all, gives the defaults.
class CQdxPParameter : public CBusModuleParameter {
public:
    static constexpr qint16 SlotCount = 4;
    static constexpr qint16 ModuleErrorLinkCount = 2;
    static constexpr qint16 QdxPA = 3;
    static constexpr qint16 QdxPB = 8;

    CQdxPParameter();

    // 0 none, 1 cell, 2 air, 3 cell and air temperature.
    qint16 ProbeConnect() const { return m_Values.ProbeConnect; }
    // 0 Pt100 3 wires, 1 Pt100 2 wires, 2 Pt1000 3 wires, 3 Pt1000 2 wires.
    qint16 ProbeTempType() const { return m_Values.ProbeTempType; }
    // Anemometer signal in 0.1 Hz and the wind speed at it in 0.1 m/s or ft/s.
    qint16 SignalWindSpeed() const { return m_Values.SignalWindSpeed; }
    qint16 ScaleWindSpeed() const { return m_Values.ScaleWindSpeed; }
    // Irradiation input range: 0.1 mV (QDX-PA) or 0.01 mA (QDX-PB).
    qint16 MinElectricScale() const { return m_Values.MinElectricScale; }
    qint16 MaxElectricScale() const { return m_Values.MaxElectricScale; }
    // Irradiation shown at the ends of the input range, W/m² or W/ft².
    qint16 MinMeasureScale() const { return m_Values.MinMeasureScale; }
    qint16 MaxMeasureScale() const { return m_Values.MaxMeasureScale; }
    // Slot Indice 0..3; set points in the slot's scaled units (GetSetPointParameter).
    qint16 AlarmLink(qint16 Indice) const;
    qint32 SetPoint1(qint16 Indice) const;
    qint16 SetPoint2(qint16 Indice) const;
    qint16 Delay(qint16 Indice) const;
    // Indice 0: error in the programmed parameters; 1: probe short or disconnected.
    qint16 AlarmLinkModuleError(qint16 Indice) const;

    void setProbeConnect(qint16 value) { m_Values.ProbeConnect = value; }
    void setProbeTempType(qint16 value) { m_Values.ProbeTempType = value; }
    void setSignalWindSpeed(qint16 value) { m_Values.SignalWindSpeed = value; }
    void setScaleWindSpeed(qint16 value) { m_Values.ScaleWindSpeed = value; }
    void setMinElectricScale(qint16 value) { m_Values.MinElectricScale = value; }
    void setMaxElectricScale(qint16 value) { m_Values.MaxElectricScale = value; }
    void setMinMeasureScale(qint16 value) { m_Values.MinMeasureScale = value; }
    void setMaxMeasureScale(qint16 value) { m_Values.MaxMeasureScale = value; }
    void setAlarmLink(qint16 Indice, qint16 value);
    // A value outside the 16-bit range raises ProgramError 6 and changes nothing.
    void setSetPoint1(qint16 Indice, qint32 value);
    void setSetPoint2(qint16 Indice, qint16 value);
    void setDelay(qint16 Indice, qint16 value);
    // Stored as given; the archive and the device keep only the low 8 bits.
    void setAlarmLinkModuleError(qint16 Indice, qint16 value);

    // 3 QDX-PA, 8 QDX-PB.
    qint16 ModuleType() const { return m_Values.ModuleType; }
    void setModuleType(qint16 value) { m_Values.ModuleType = value; }
    // A flag that only the copies carry.
    qint32 QdxOPresent() const { return m_Values.QdxOPresent; }
    void setQdxOPresent(qint32 value) { m_Values.QdxOPresent = value; }
    // 0 metric, any other value imperial.
    qint16 PVUnitaIng() const { return m_Values.PVUnitaIng; }
    void setPVUnitaIng(qint16 value) { m_Values.PVUnitaIng = value; }
    // The group's shared alarm-link table; null until the configuration set
    // hands it over. Shared, never copied.
    CLinkAlarm* LinkAlarm() const { return m_Values.LinkAlarm; }
    void setLinkAlarm(CLinkAlarm* table) { m_Values.LinkAlarm = table; }
    // "QDX-PA", "QDX-PB", or empty for any other type code.
    QString ModuleName() const;

    // Copy every property, the LinkAlarm reference included, when the class
    // names match; the position is copied last and names the copy again.
    void GetData(CQdxPParameter& Dst) const;
    void SetData(const CQdxPParameter& Src);
    // How the set points of slot ParamIndex are scaled, shown and limited (raw
    // limits). Another index leaves every output as it was.
    void GetSetPointParameter(qint16 ParamIndex, float& m, QString& df, QString& ui, qint16& minimo,
                              qint16& massimo) const;

    // The module's rows of the printed group report. The link texts do not
    // need the shared table.
    void SetReport(RecordSet& rs) override;

    // Group 0: words 0..26 of the position block; group 1: word 27
    // (ProbeConnect). Another group number changes nothing.
    bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) override;
    bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) override;
    // How many of the four slots link to Code, whatever ProbeConnect says.
    qint16 GetCountAlarmLinkToCode(qint32 Code) const override;
    // How many of the two module-error links hold Code.
    qint16 GetCountErrorLinkToCode(qint32 Code) const override;

protected:
    void WriteRow(CRowWriter& row) override;
    void ReadRow(CRowReader& row) override;
    bool DefaultsWhenRowMissing() const override { return true; }
    // The settings only: type, units, error links and the rest stay.
    void LoadDefaults() override;

private:
    friend class CQdxPMemoryImage;

    struct Values {
        qint16 ProbeConnect = 3;
        qint16 ProbeTempType = 0;
        qint16 SignalWindSpeed = 0;
        qint16 ScaleWindSpeed = 1;
        qint16 MinElectricScale = 0;
        qint16 MaxElectricScale = 0;
        qint16 MinMeasureScale = 0;
        qint16 MaxMeasureScale = 0;
        std::array<qint16, SlotCount> AlarmLink{};
        std::array<qint16, SlotCount> SetPoint1{};
        std::array<qint16, SlotCount> SetPoint2{};
        std::array<qint16, SlotCount> Delay{};
        std::array<qint16, ModuleErrorLinkCount> AlarmLinkModuleError{};
        qint16 ModuleType = QdxPA;
        qint32 QdxOPresent = 0;
        qint16 PVUnitaIng = 0;
        CLinkAlarm* LinkAlarm = nullptr;
    };

    // Words 0..25 of the position block, which the archive columns
    // m_Base00..m_Base19 hold as well; word 3 repeats the unit system.
    static constexpr int BlockWordCount = 26;
    static constexpr int UnitCopyWord = 3;
    template <typename V> static auto BlockWords(V& v) {
        std::array<decltype(&v.ModuleType), BlockWordCount> words{
            &v.ModuleType,       &v.PVUnitaIng,       &v.ProbeTempType,   &v.PVUnitaIng,
            &v.MinElectricScale, &v.MaxElectricScale, &v.MinMeasureScale, &v.MaxMeasureScale,
            &v.SignalWindSpeed,  &v.ScaleWindSpeed};
        for (int s = 0; s < SlotCount; ++s) {
            words[10 + 4 * s] = &v.AlarmLink[s];
            words[11 + 4 * s] = &v.SetPoint1[s];
            words[12 + 4 * s] = &v.SetPoint2[s];
            words[13 + 4 * s] = &v.Delay[s];
        }
        return words;
    }
    // Word 26: the low bytes of the two module-error links.
    qint16 PackedModuleErrorLinks() const;
    void SplitModuleErrorLinks(qint16 packed);

    void AddProbeRows(RecordSet& rs) const;
    void AddScaleRows(RecordSet& rs) const;
    void AddSlotRows(RecordSet& rs, qint16 slot) const;
    bool SlotInUse(qint16 slot) const;

    Values m_Values;
};
