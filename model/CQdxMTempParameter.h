#pragma once

#include "model/CMemoryParameterObject.h"

#include <span>

class CLinkAlarm;

// The two input channels of a group's QDX-M master: digital status reading on
// input 1 or temperature measurement on inputs 1 and 2, which inputs have a
// probe, the probe type, and one probe alarm per input (linked output, two
// set-points, on-time delay). Setters store values as given, without range
// tests.
//
// It also carries an editing copy of the master's probe-error link, copies of
// master facts and the group's shared alarm-link table; these are neither
// stored nor sent to the device. Register 81 (input function and probes) is
// also written by the main parameters; this object is written after them, so
// its value is the one the device keeps. The archive row packs the probe
// connection and the input function into the high bytes of two columns.
class CQdxMTempParameter : public CMemoryParameterObject {
public:
    // ProbeConnect values.
    static constexpr qint16 ProbesOnBothInputs = 1;
    static constexpr qint16 ProbeOnInput1 = 2;
    static constexpr qint16 ProbeOnInput2 = 3;
    static constexpr qint16 NoProbe = 4;

    CQdxMTempParameter();

    // 0 input 1 reads a digital status, 1 inputs 1 and 2 measure temperatures.
    qint16 FunctInputChannel() const { return m_Values.FunctInputChannel; }
    // 1 probes on inputs 1 and 2, 2 on input 1, 3 on input 2, 4 none; only
    // meaningful with the temperature function.
    qint16 ProbeConnect() const { return m_Values.ProbeConnect; }
    // 0 Pt100 3 wires, 1 Pt100 2 wires, 2 Pt1000 3 wires, 3 Pt1000 2 wires.
    qint16 ProbeTempType() const { return m_Values.ProbeTempType; }
    // Link codes of the probe alarms (0 no alarm); set-points A and B in
    // tenths of a degree (A >= B an up alarm); delays in seconds.
    qint16 Ch1AlarmLink() const { return m_Values.Ch1AlarmLink; }
    qint16 Ch1SetPoint1() const { return m_Values.Ch1SetPoint1; }
    qint16 Ch1SetPoint2() const { return m_Values.Ch1SetPoint2; }
    qint16 Ch1Delay() const { return m_Values.Ch1Delay; }
    qint16 Ch2AlarmLink() const { return m_Values.Ch2AlarmLink; }
    qint16 Ch2SetPoint1() const { return m_Values.Ch2SetPoint1; }
    qint16 Ch2SetPoint2() const { return m_Values.Ch2SetPoint2; }
    qint16 Ch2Delay() const { return m_Values.Ch2Delay; }
    // Editing copy of the master's probe-error link; the master stores it.
    qint16 AlarmLinkProbeError() const { return m_Values.AlarmLinkProbeError; }

    void setFunctInputChannel(qint16 value) { m_Values.FunctInputChannel = value; }
    void setProbeConnect(qint16 value) { m_Values.ProbeConnect = value; }
    void setProbeTempType(qint16 value) { m_Values.ProbeTempType = value; }
    void setCh1AlarmLink(qint16 value) { m_Values.Ch1AlarmLink = value; }
    void setCh1SetPoint1(qint16 value) { m_Values.Ch1SetPoint1 = value; }
    void setCh1SetPoint2(qint16 value) { m_Values.Ch1SetPoint2 = value; }
    void setCh1Delay(qint16 value) { m_Values.Ch1Delay = value; }
    void setCh2AlarmLink(qint16 value) { m_Values.Ch2AlarmLink = value; }
    void setCh2SetPoint1(qint16 value) { m_Values.Ch2SetPoint1 = value; }
    void setCh2SetPoint2(qint16 value) { m_Values.Ch2SetPoint2 = value; }
    void setCh2Delay(qint16 value) { m_Values.Ch2Delay = value; }
    void setAlarmLinkProbeError(qint16 value) { m_Values.AlarmLinkProbeError = value; }

    // 0 Celsius-metre, 1 Fahrenheit-feet: only the unit text; nothing converts.
    qint16 PVUnitaIng() const { return m_Values.PVUnitaIng; }
    void setPVUnitaIng(qint16 value) { m_Values.PVUnitaIng = value; }
    qint16 DCACEfficiencyEnable() const { return m_Values.DCACEfficiencyEnable; }
    void setDCACEfficiencyEnable(qint16 value) { m_Values.DCACEfficiencyEnable = value; }
    // 0 the master's pulse input, 1 an energy meter on the serial network.
    qint16 SourceACEnergy() const { return m_Values.SourceACEnergy; }
    void setSourceACEnergy(qint16 value) { m_Values.SourceACEnergy = value; }
    // The group's shared alarm-link table; null until the configuration set
    // hands it over. Shared, never copied.
    CLinkAlarm* LinkAlarm() const { return m_Values.LinkAlarm; }
    void setLinkAlarm(CLinkAlarm* table) { m_Values.LinkAlarm = table; }

    // Copy every property (and the name and the LinkAlarm reference) when
    // the class names match; otherwise nothing happens.
    void GetData(CQdxMTempParameter& Dst) const;
    void SetData(const CQdxMTempParameter& Src);

    // The rows that apply to the input function and the probes. The link
    // rows need LinkAlarm: without it the report stops at the first of them
    // with ProgramError 91. A value with no text in the string table (a
    // device can report one) is printed as its number.
    void SetReport(RecordSet& rs) override;

    // Groups 0..2; another group number leaves image and object alone. Values
    // read outside the known ranges are kept and traced.
    bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) override;
    bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) override;
    // How many of the two probe alarms are linked to Code, whatever the
    // input function and probes.
    qint16 GetCountAlarmLinkToCode(qint32 Code) const override;

protected:
    void WriteRow(CRowWriter& row) override;
    void ReadRow(CRowReader& row) override;

private:
    // The columns stored as they stand (all but the two packed ones), for
    // writing (CRowWriter) and reading (CRowReader) alike.
    template <typename Row> void PlainColumns(Row& row);

    struct Values {
        qint16 FunctInputChannel = 0;
        qint16 ProbeConnect = ProbesOnBothInputs;
        qint16 ProbeTempType = 0;
        qint16 Ch1AlarmLink = 0;
        qint16 Ch1SetPoint1 = 0;
        qint16 Ch1SetPoint2 = 0;
        qint16 Ch1Delay = 0;
        qint16 Ch2AlarmLink = 0;
        qint16 Ch2SetPoint1 = 0;
        qint16 Ch2SetPoint2 = 0;
        qint16 Ch2Delay = 0;
        // Copies of master facts.
        qint16 AlarmLinkProbeError = 0;
        qint16 PVUnitaIng = 0;
        qint16 DCACEfficiencyEnable = 0;
        qint16 SourceACEnergy = 0;
        CLinkAlarm* LinkAlarm = nullptr;
    };

    // One probe alarm as the report prints it.
    struct ChannelAlarm {
        int labelId;
        qint16 link;
        qint16 setPoint1;
        qint16 setPoint2;
        qint16 delay;
    };

    using Field = qint16 Values::*;
    // The properties of the plain address groups 0 and 2, word by word.
    static std::span<const Field> GroupFields(qint16 nGroup);

    QString LinkText(qint16 code) const;
    void AddChannelAlarmRows(RecordSet& rs, const ChannelAlarm& alarm) const;
    void TraceOutOfRange(int reg, qint16 value) const;

    Values m_Values;
};
