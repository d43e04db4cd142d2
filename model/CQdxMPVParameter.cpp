/*
 * Moves the PV-field settings between the object, the device registers and the archive row, and
 * prints those that apply. GroupFields is the one register layout, shared by the constructor and
 * both memory conversions; Columns does the same for reading and writing the row. The copied
 * master and group facts appear in neither and mainly decide which report rows are printed.
 * NoctUnits follows the units in which the NOCT is held: a load marks it as read, and
 * DeclarePVUnitaIng then has to name the units before setPVUnitaIng handles later changes.
 */
#include "model/CQdxMPVParameter.h"

#include "common/Global.h"
#include "model/CLinkAlarm.h"
#include "model/MemoryImage.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/VbFormat.h"

#include <array>

namespace {
// First register of each address group.
constexpr std::array<qint16, 4> GroupStart{86, 94, 117, 128};

QString Text(int id) {
    return LoadResString(id);
}

// A bold label whose "|1" is the text of a second string.
QString Label(int labelId, int partId) {
    return FormatResString(labelId, Text(partId));
}

QString Percent() {
    return Text(2607);
}
} // namespace

CQdxMPVParameter::CQdxMPVParameter() : CMemoryParameterObject(QStringLiteral("CQdxMPVParameter")) {
    // Word counts come from the field lists, so five fields from 86 cover registers 86-90.
    // GroupStart and the switch in GroupFields must keep the same group order; a start without a
    // case would give a group of zero words.
    for (qint16 n = 0; n < static_cast<qint16>(GroupStart.size()); ++n)
        m_AddressGroup.Add(GroupStart[n], static_cast<qint16>(GroupFields(n).size()));
}

// The order inside each list is the register order: in group 0 the NOCT is the fourth word,
// register 89. Moving or inserting a field shifts every later one on the device.
std::span<const CQdxMPVParameter::Field> CQdxMPVParameter::GroupFields(qint16 nGroup) {
    static constexpr Field group0[]{&Values::PVPRef, &Values::PVTotalArea, &Values::PVPowerTempCoeff,
                                    &Values::PVNominalWorkCellTemp, &Values::PVOtherPowerLoss};
    static constexpr Field group1[]{&Values::StringControlWindowAlarm};
    static constexpr Field group2[]{&Values::DCACEfficiencyAlarmLink, &Values::SetPoint1, &Values::SetPoint2,
                                    &Values::Delay};
    static constexpr Field group3[]{&Values::PVMaximumPower};
    switch (nGroup) {
    case 0:
        return group0;
    case 1:
        return group1;
    case 2:
        return group2;
    case 3:
        return group3;
    default:
        return {};
    }
}

// Going to imperial, an untouched 250 (25.0 °C) becomes 770, since 25 x 1.8 + 32 = 77.0 °F; a NOCT
// of 251 stays 251.
void CQdxMPVParameter::setPVUnitaIng(qint16 value) {
    // Only the metric default converts, and only once: a NOCT of 25.0 degrees
    // Fahrenheit entered in imperial units, or read from a row or the device,
    // must not be taken for the metric default again.
    if (m_Values.NoctUnits.ConvertsTo(value) && m_Values.PVNominalWorkCellTemp == DefaultNoctCelsius)
        m_Values.PVNominalWorkCellTemp = DefaultNoctFahrenheit;
    m_Values.PVUnitaIng = value;
}

void CQdxMPVParameter::DeclarePVUnitaIng(qint16 value) {
    m_Values.NoctUnits.Declared(value);
    m_Values.PVUnitaIng = value;
}

void CQdxMPVParameter::GetData(CQdxMPVParameter& Dst) const {
    if (!VerifySameClass(Dst, *this))
        return;
    const Values& v = m_Values;
    Dst.setClassName(ClassName());
    Dst.setPVMaximumPower(v.PVMaximumPower);
    Dst.setPVPowerTempCoeff(v.PVPowerTempCoeff);
    Dst.setPVNominalWorkCellTemp(v.PVNominalWorkCellTemp);
    // The NOCT setter has just marked the value as entered in Dst's old units. The source's record
    // must replace that mark before setPVUnitaIng consults it below.
    Dst.m_Values.NoctUnits = v.NoctUnits;
    Dst.setPVOtherPowerLoss(v.PVOtherPowerLoss);
    Dst.setPVPRef(v.PVPRef);
    Dst.setPVTotalArea(v.PVTotalArea);
    Dst.setStringControlWindowAlarm(v.StringControlWindowAlarm);
    Dst.setDCACEfficiencyAlarmLink(v.DCACEfficiencyAlarmLink);
    Dst.setSetPoint1(v.SetPoint1);
    Dst.setSetPoint2(v.SetPoint2);
    Dst.setDelay(v.Delay);
    Dst.setPVUnitaIng(v.PVUnitaIng);
    Dst.setTipoImpianto(v.TipoImpianto);
    Dst.setDCACEfficiencyEnable(v.DCACEfficiencyEnable);
    Dst.setSourceACEnergy(v.SourceACEnergy);
    Dst.setStringControlFunction(v.StringControlFunction);
    Dst.setLinkAlarm(v.LinkAlarm);
    Dst.setPVEfficiencyEnable(v.PVEfficiencyEnable);
    Dst.setPVEfficiencyCalcType(v.PVEfficiencyCalcType);
    // The source's units, possibly stale, do not declare what it read.
    if (v.NoctUnits.Undeclared())
        Dst.m_Values.NoctUnits = v.NoctUnits;
}

void CQdxMPVParameter::SetData(const CQdxMPVParameter& Src) {
    if (!VerifySameClass(*this, Src))
        return;
    setClassName(Src.ClassName());
    // Takes the whole struct without the setters, so no NOCT conversion can run. The table pointer
    // is copied too, and both objects then share one table.
    m_Values = Src.m_Values;
}

bool CQdxMPVParameter::BOSAlarmSetup() const {
    const Values& v = m_Values;
    // Source 1 rules the alarm out only when the enable value is exactly 1: enable 1 with source 1
    // gives false, enable 2 with source 1 gives true on a plant type other than 1.
    return v.DCACEfficiencyEnable != 0 && !(v.SourceACEnergy == 1 && v.DCACEfficiencyEnable == 1) &&
           v.TipoImpianto != 1;
}

void CQdxMPVParameter::SetReport(RecordSet& rs) {
    const Values& v = m_Values;
    if (v.PVEfficiencyEnable == 1 && v.PVEfficiencyCalcType != 0)
        AddModuleRows(rs);
    if (v.StringControlFunction != 0)
        AddReportRow(rs, Label(5170, 5171),
                     VbFormat::number(v.StringControlWindowAlarm / 10, u"##0") + QStringLiteral(" ") +
                         Percent());
    if (BOSAlarmSetup())
        AddBOSAlarmRows(rs);
}

void CQdxMPVParameter::AddModuleRows(RecordSet& rs) const {
    const Values& v = m_Values;
    const QString unit = Text(v.PVUnitaIng == 0 ? 2600 : 2601);
    AddReportRow(rs, Label(5161, 5162), VbFormat::number(v.PVMaximumPower, u"###0") + QStringLiteral(" W"));
    AddReportRow(rs, Label(5161, 5164),
                 VbFormat::number(v.PVPowerTempCoeff * 0.001, u"0.000") + QStringLiteral(" %/") + unit);
    // The NOCT matters only to the calculation by environment temperature, so the other types omit
    // its row.
    if (v.PVEfficiencyCalcType == 2)
        AddReportRow(rs, Label(5161, 5165),
                     VbFormat::number(v.PVNominalWorkCellTemp * 0.1, u"##0.0") + QStringLiteral(" ") + unit);
    AddReportRow(rs, Label(5161, 5166),
                 VbFormat::number(v.PVOtherPowerLoss * 0.1, u"##0.0") + QStringLiteral(" ") + Percent());
}

void CQdxMPVParameter::AddBOSAlarmRows(RecordSet& rs) const {
    const Values& v = m_Values;
    // Tested before any alarm row is added, but rows SetReport has already added stay in rs.
    if (v.LinkAlarm == nullptr)
        throw ProgramError(ErrorNumber::ObjectNotSet, ClassName(),
                           QStringLiteral("Object variable not set: the alarm-link table of ") + ClassName());
    AddReportRow(rs, Label(5180, 5181), CLinkAlarm::TextAlarmLink(v.DCACEfficiencyAlarmLink));
    // With no alarm linked, set-points and delay have no meaning and only the link row is printed.
    if (v.DCACEfficiencyAlarmLink == 0)
        return;
    AddReportRow(rs, Label(5180, 5182),
                 VbFormat::number(v.SetPoint1 * 0.1, u"##0.0") + QStringLiteral(" ") + Percent());
    AddReportRow(rs, Label(5180, 5183),
                 VbFormat::number(v.SetPoint2 * 0.1, u"##0.0") + QStringLiteral(" ") + Percent());
    AddReportRow(rs, Label(5180, 5184), VbFormat::number(v.Delay, u"##0") + QStringLiteral(" s."));
}

bool CQdxMPVParameter::ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) {
    int k = 0;
    for (const Field field : GroupFields(nGroup))
        MemoryImage::SetWord(ab, k++, m_Values.*field);
    return true;
}

bool CQdxMPVParameter::ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) {
    int k = 0;
    for (const Field field : GroupFields(nGroup)) {
        m_Values.*field = MemoryImage::Word(ab, k++);
        // Only group 0 holds the NOCT, so reading another group leaves its units record alone.
        if (field == &Values::PVNominalWorkCellTemp)
            m_Values.NoctUnits.ReadFromPlant();
    }
    return true;
}

qint16 CQdxMPVParameter::GetCountAlarmLinkToCode(qint32 Code) const {
    // Code 0 counts as a match when no alarm is linked.
    return m_Values.DCACEfficiencyAlarmLink == Code ? 1 : 0;
}

// Passes fields by reference so that a reader can fill them; a column added here is both written
// and read.
template <typename Row> void CQdxMPVParameter::Columns(Row& row) {
    Values& v = m_Values;
    row.Column(QStringLiteral("m_PVMaximumPower"), v.PVMaximumPower);
    row.Column(QStringLiteral("m_PVPowerTempCoeff"), v.PVPowerTempCoeff);
    row.Column(QStringLiteral("m_PVNominalWorkCellTemp"), v.PVNominalWorkCellTemp);
    row.Column(QStringLiteral("m_PVOtherPowerLoss"), v.PVOtherPowerLoss);
    row.Column(QStringLiteral("m_PVPRef"), v.PVPRef);
    row.Column(QStringLiteral("m_PVTotalArea"), v.PVTotalArea);
    row.Column(QStringLiteral("m_StringControlWindowAlarm"), v.StringControlWindowAlarm);
    row.Column(QStringLiteral("m_DCACEfficiencyAlarmLink"), v.DCACEfficiencyAlarmLink);
    row.Column(QStringLiteral("m_SetPoint1"), v.SetPoint1);
    row.Column(QStringLiteral("m_SetPoint2"), v.SetPoint2);
    row.Column(QStringLiteral("m_Delay"), v.Delay);
}

void CQdxMPVParameter::WriteRow(CRowWriter& row) {
    Columns(row);
}

void CQdxMPVParameter::ReadRow(CRowReader& row) {
    Columns(row);
    m_Values.NoctUnits.ReadFromPlant();
}
