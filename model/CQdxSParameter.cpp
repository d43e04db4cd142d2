/*
 * Holds the settings of a string-monitoring module and moves them between memory, the device
 * block, the archive row and the printed report. A device block brings its own module type, while
 * a row is accepted only when its type matches the object's. The panel sizes, m_SizeUnits and
 * m_PVUnitaIng belong together: setters, loads and copies keep them in step, so that metric
 * defaults turn into inches at most once. The panel area is a stored value, not a live product, so
 * CalculateTotalPanelArea has to run after a panel field changes and before GetPVPRef.
 */
#include "model/CQdxSParameter.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxSMemoryImage.h"
#include "model/CheckedIndex.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/VbFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The default sizes in tenths of an inch: 1500 / 2.54 and 1000 / 2.54, rounded.
constexpr qint16 ImperialHeightPanel = 591;
constexpr qint16 ImperialWidthPanel = 394;

// Archive columns after the type: slot i (1..4) in 4i - 3 .. 4i, then these.
constexpr int StringControlLinkColumn = 0x11;
constexpr int StringControlDelayColumn = 0x12;
// The archive keeps height before width, the device block width before height, so positions cannot
// be carried over from one layout to the other.
constexpr int HeightColumn = 0x13;
constexpr int WidthColumn = 0x14;
constexpr int PanelsColumn = 0x15;
constexpr int AreaLowColumn = 0x16;
constexpr int AreaHighColumn = 0x17;
// Two columns, 0x18 and 0x19, hold the four links, two to a column.
constexpr int ModuleErrorColumn = 0x18;

// Labels and texts of the string table.
constexpr int ModelQdxSC = 614;
constexpr int ModelQdxS = 615;
constexpr int PositionText = 1015;
constexpr int HeadName = 2051;
constexpr int HeadValue = 2052;
constexpr int SquareMetres = 2602;
constexpr int SquareFeet = 2603;
constexpr int Millimetres = 2604;
constexpr int Inches = 2605;
constexpr int Percent = 2607;
constexpr int Watt = 2608;
constexpr int Ampere = 2609;
constexpr int Volt = 2610;
constexpr int SlotName = 5221; // + slot
constexpr int AlarmSetUp = 5230;
constexpr int OutputConnected = 5231;
constexpr int SetPointA = 5232;
constexpr int SetPointB = 5233;
constexpr int OnTimeDelay = 5234;
constexpr int HeightLabel = 5242;
constexpr int WidthLabel = 5243;
constexpr int PanelsLabel = 5244;
constexpr int AreaLabel = 5245;
constexpr int ModuleErrorLabel = 5246; // + error

QString Text(int id) {
    return LoadResString(id);
}

// Reads one column; false when it could not be read (the reader then keeps
// the failure for the report at the end of the row).
bool ReadColumn(CRowReader& row, const QString& name, qint16& value) {
    // A failure shows only as a new entry in Failures, so an unchanged count means that this
    // column was read.
    const qsizetype failures = row.Failures().size();
    row.Column(name, value);
    return row.Failures().size() == failures;
}

// Half to the even neighbour, whatever the floating-point rounding mode.
double RoundHalfEven(double value) {
    // The floor goes towards minus infinity, so the fraction is never negative and one rule serves
    // both signs: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1.0;
    if (fraction < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}
} // namespace

CQdxSParameter::CQdxSParameter()
    : CBusModuleParameter(QStringLiteral("CQdxSParameter"), QStringLiteral("_QdxS")) {
    // The length given here has to agree with TotalWordGroup and with the size CQdxSMemoryImage
    // checks for; all three use BlockWords.
    m_AddressGroup.Add(0, BlockWords);
    // Called from a constructor, this virtual method runs in this class's own version, not in an
    // override of a derived class.
    LoadDefaults();
}

// The getters and setters of the alarm slots pass their index through here before they touch an
// array; property is the name handed on for the error.
qsizetype CQdxSParameter::Slot(qint16 Indice, const char* property) {
    return CheckedIndex(Indice, SlotCount, property);
}

qsizetype CQdxSParameter::ModuleError(qint16 Indice, const char* property) {
    return CheckedIndex(Indice, ModuleErrorCount, property);
}

qint16 CQdxSParameter::AlarmLink(qint16 Indice) const {
    return m_AlarmLink[Slot(Indice, "AlarmLink")];
}

qint16 CQdxSParameter::SetPoint1(qint16 Indice) const {
    return m_SetPoint1[Slot(Indice, "SetPoint1")];
}

qint16 CQdxSParameter::SetPoint2(qint16 Indice) const {
    return m_SetPoint2[Slot(Indice, "SetPoint2")];
}

qint16 CQdxSParameter::Delay(qint16 Indice) const {
    return m_Delay[Slot(Indice, "Delay")];
}

qint16 CQdxSParameter::AlarmLinkModuleError(qint16 Indice) const {
    return m_AlarmLinkModuleError[ModuleError(Indice, "AlarmLinkModuleError")];
}

void CQdxSParameter::setPVHeightPanel(qint16 value) {
    m_PVHeightPanel = value;
    // Records that the size was given in the current units, so that 1500 entered as tenths of an
    // inch is not taken for the metric default later.
    m_SizeUnits.Entered(m_PVUnitaIng);
}

void CQdxSParameter::setPVWidthPanel(qint16 value) {
    m_PVWidthPanel = value;
    m_SizeUnits.Entered(m_PVUnitaIng);
}

void CQdxSParameter::setAlarmLink(qint16 Indice, qint16 value) {
    m_AlarmLink[Slot(Indice, "AlarmLink")] = value;
}

void CQdxSParameter::setSetPoint1(qint16 Indice, qint32 value) {
    // The index is checked before the value, so a bad slot raises error 9 even when the value is
    // out of range too.
    const qsizetype slot = Slot(Indice, "SetPoint1");
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw ProgramError(
            ErrorNumber::Overflow, ClassName(),
            QStringLiteral("Overflow: the set-point A %1 is out of the 16-bit range").arg(value));
    m_SetPoint1[slot] = static_cast<qint16>(value);
}

void CQdxSParameter::setSetPoint2(qint16 Indice, qint16 value) {
    m_SetPoint2[Slot(Indice, "SetPoint2")] = value;
}

void CQdxSParameter::setDelay(qint16 Indice, qint16 value) {
    m_Delay[Slot(Indice, "Delay")] = value;
}

void CQdxSParameter::setAlarmLinkModuleError(qint16 Indice, qint16 value) {
    m_AlarmLinkModuleError[ModuleError(Indice, "AlarmLinkModuleError")] = value;
}

void CQdxSParameter::setPVUnitaIng(qint16 value) {
    // Only the metric defaults change, and only once: sizes already in
    // tenths of an inch, or in the plant's units, are never converted again.
    if (m_SizeUnits.ConvertsTo(value)) {
        // Each size is tested by itself: a height of 1500 with a width of 800 becomes 591 with
        // 800.
        if (m_PVHeightPanel == DefaultHeightPanel)
            m_PVHeightPanel = ImperialHeightPanel;
        if (m_PVWidthPanel == DefaultWidthPanel)
            m_PVWidthPanel = ImperialWidthPanel;
    }
    m_PVUnitaIng = value;
}

void CQdxSParameter::DeclarePVUnitaIng(qint16 value) {
    m_SizeUnits.Declared(value);
    m_PVUnitaIng = value;
}

void CQdxSParameter::CopyInto(CQdxSParameter& Dst, qint16 copyToAllNext) const {
    Dst.setClassName(ClassName());
    // The sizes go straight into the members because the setters would mark them as entered in the
    // receiver's old units.
    Dst.m_PVHeightPanel = m_PVHeightPanel;
    Dst.m_PVWidthPanel = m_PVWidthPanel;
    // Has to be in place before setPVUnitaIng below, which asks it whether the sizes still
    // convert; the receiver's former state would answer for sizes it no longer holds.
    Dst.m_SizeUnits = m_SizeUnits;
    Dst.m_PVTotalPanel = m_PVTotalPanel;
    Dst.m_PVTotalPanelArea = m_PVTotalPanelArea;
    Dst.m_AlarmLink = m_AlarmLink;
    Dst.m_SetPoint1 = m_SetPoint1;
    Dst.m_SetPoint2 = m_SetPoint2;
    Dst.m_Delay = m_Delay;
    Dst.m_AlarmLinkModuleError = m_AlarmLinkModuleError;
    Dst.setModuloPos(ModuloPos());
    Dst.m_ModuleType = m_ModuleType;
    Dst.m_FirstQdxS = m_FirstQdxS;
    Dst.m_CopyToAllNextQdxS = copyToAllNext;
    Dst.setPVUnitaIng(m_PVUnitaIng);
    Dst.m_LinkAlarm = m_LinkAlarm;
    Dst.m_PVEfficiencyEnable = m_PVEfficiencyEnable;
    Dst.m_StringControlFunction = m_StringControlFunction;
    // The source's units, possibly stale, do not declare what it read.
    if (m_SizeUnits.Undeclared())
        Dst.m_SizeUnits = m_SizeUnits;
}

void CQdxSParameter::GetData(CQdxSParameter& Dst) const {
    // An object that VerifySameClass turns down stays unchanged.
    if (VerifySameClass(Dst, *this))
        CopyInto(Dst, m_CopyToAllNextQdxS);
}

void CQdxSParameter::SetData(const CQdxSParameter& Src) {
    if (VerifySameClass(*this, Src))
        Src.CopyInto(*this, 0);
}

void CQdxSParameter::GetSetPointParameter(qint16 ParamIndex, float& m, QString& df, QString& ui,
                                          qint16& minimo, qint16& massimo) const {
    struct SetPointScale {
        float multiplier;
        const char16_t* format;
        const char16_t* unitPrefix;
        int unit; // 0: no unit text
        qint16 maximum;
    };
    // The current set-points reach 20.00 A on a QDX-S / SB, 30.00 A on the other types.
    const SetPointScale scales[SlotCount] = {
        {1.0f, u"###0", u"", 0, 9999},
        {0.1f, u"##0.0", u"", Percent, 1000},
        {0.01f, u"#0.00", u"k", Watt, 9999},
        {0.01f, u"#0.00", u"", Ampere, static_cast<qint16>(m_ModuleType == TypeQdxS ? 2000 : 3000)},
        {0.1f, u"##0.0", u"", Volt, 9999}};
    if (ParamIndex < 0 || ParamIndex >= SlotCount)
        return;
    const SetPointScale& scale = scales[ParamIndex];
    m = scale.multiplier;
    df = QString::fromUtf16(scale.format);
    ui = QString::fromUtf16(scale.unitPrefix) + (scale.unit == 0 ? QString() : Text(scale.unit));
    minimo = 0;
    massimo = scale.maximum;
}

// The group number is ignored because there is only one group. Failure comes as an exception from
// the size check, never as a false result.
bool CQdxSParameter::ConvertUserSetupToMemorySetup(qint16, QByteArray& ab) {
    CQdxSMemoryImage::Write(*this, ab);
    return true;
}

bool CQdxSParameter::ConvertMemorySetupToUserSetup(qint16, const QByteArray& ab) {
    CQdxSMemoryImage::Read(*this, ab);
    return true;
}

// Code is compared at its full 32 bits, so 65536 matches no link instead of matching those that
// hold 0.
qint16 CQdxSParameter::GetCountAlarmLinkToCode(qint32 Code) const {
    return static_cast<qint16>(std::count(m_AlarmLink.begin(), m_AlarmLink.end(), Code));
}

// Links are compared as held: one set to 300 counts for 300 until a trip through the device or the
// archive has cut it to 44.
qint16 CQdxSParameter::GetCountErrorLinkToCode(qint32 Code) const {
    return static_cast<qint16>(
        std::count(m_AlarmLinkModuleError.begin(), m_AlarmLinkModuleError.end(), Code));
}

void CQdxSParameter::CalculateTotalPanelArea() {
    // Worked out in double because three 16-bit factors can pass 32 bits; their product stays far
    // below 2^53 and is therefore exact. 1000 x 1500 x 10 gives 15000000, and panels of that size
    // overflow from 1432 on.
    const double product = static_cast<double>(m_PVWidthPanel) * m_PVHeightPanel * m_PVTotalPanel;
    if (product < std::numeric_limits<qint32>::min() || product > std::numeric_limits<qint32>::max())
        throw ProgramError(ErrorNumber::Overflow, ClassName(),
                           QStringLiteral("Overflow: the panel area %1 x %2 x %3 is out of the 32-bit range")
                               .arg(m_PVWidthPanel)
                               .arg(m_PVHeightPanel)
                               .arg(m_PVTotalPanel));
    m_PVTotalPanelArea = static_cast<qint32>(product);
}

float CQdxSParameter::GetPVTotalPanelArea_m2_Feet2() const {
    // The metric result is in tenths, the imperial one is not: 15000000 mm² gives 150, while 591 x
    // 394 x 10 = 2328540 gives about 161.7.
    return static_cast<float>(m_PVTotalPanelArea / (m_PVUnitaIng == 0 ? 100000.0 : 14400.0));
}

// Divides PMax by the area of one panel, taken from the stored total. That total has to be
// current: with the default area of 1 and 10 panels, a PMax of 250 ends at the bound 32767.
// g_Trace has to be set before a call, since the ordinary path traces as well.
qint16 CQdxSParameter::GetPVPRef(qint16 PMax) const {
    if (m_PVTotalPanel <= 0 || m_PVTotalPanelArea == 0) {
        g_Trace->BugMessage(QStringLiteral("GetPVPRef nella classe ") + ClassName() +
                            QStringLiteral(": PVTotalPanel=") + QString::number(m_PVTotalPanel) +
                            QStringLiteral(" PVTotalPanelArea=") + QString::number(m_PVTotalPanelArea) +
                            QStringLiteral(", PRef non calcolabile: restituito 0"));
        return 0;
    }
    const double single = static_cast<double>(m_PVTotalPanelArea) / m_PVTotalPanel;
    double area = 0.0;
    double reference = 0.0;
    if (m_PVUnitaIng == 0) {
        // From mm² to m²: 15000000 over 10 panels is 1.5 m² each, so a PMax of 250 gives 166.67,
        // returned as 167.
        area = single / 1000000.0;
        g_Trace->BugMessage(QStringLiteral("UI=Metri; PMax=") + ArgumentText(PMax) +
                            QStringLiteral(" SingleArea=") + ArgumentText(area));
        reference = PMax / area;
    } else {
        // From hundredths of a square inch to square inches, then to square feet: 2328540 over 10
        // panels is about 16.17 each, so a PMax of 250 gives 15.46, or 154.6 tenths, returned as
        // 155.
        area = single / 100.0 / 144.0;
        g_Trace->BugMessage(QStringLiteral("UI=Feet; PMax=") + ArgumentText(PMax) +
                            QStringLiteral(" SingleArea=") + ArgumentText(area));
        reference = PMax / area * 10.0;
    }
    const double rounded = RoundHalfEven(reference);
    const double low = std::numeric_limits<qint16>::min();
    const double high = std::numeric_limits<qint16>::max();
    // Tested before the cast, because converting a double that does not fit into qint16 is
    // undefined behaviour.
    if (rounded < low || rounded > high) {
        const double bound = rounded < low ? low : high;
        g_Trace->BugMessage(QStringLiteral("GetPVPRef nella classe ") + ClassName() +
                            QStringLiteral(": PRef=") + ArgumentText(rounded) +
                            QStringLiteral(" fuori limite, restituito ") + ArgumentText(bound));
        return static_cast<qint16>(bound);
    }
    return static_cast<qint16>(rounded);
}

void CQdxSParameter::LoadDefaults() {
    m_PVHeightPanel = DefaultHeightPanel;
    m_PVWidthPanel = DefaultWidthPanel;
    // The defaults are millimetres even while m_PVUnitaIng is imperial, and that value is not
    // changed here; the next setting of 1 converts them.
    m_SizeUnits.HeldMetric();
    m_PVTotalPanel = 10;
    // Not the product of the default sizes: the area is worked out when the
    // page stores the panel fields.
    m_PVTotalPanelArea = 1;
    m_AlarmLink.fill(0);
    m_SetPoint1.fill(0);
    m_SetPoint2.fill(0);
    m_Delay.fill(0);
    m_AlarmLinkModuleError.fill(0);
}

// Row decides the direction: a writer takes the values from the members, a reader puts them there.
// With one walk for both, the two cannot disagree about a column.
template <typename Row> void CQdxSParameter::SlotAndPanelColumns(Row& row) {
    int column = 1;
    // Slot 1 takes columns 1 to 4 and slot 4 columns 13 to 16, ascending, where the device block
    // starts with voltage. Slot 0 is left to the two lines after the loop, as it has a link and a
    // delay only.
    for (qint16 slot = SlotStringEfficiency; slot < SlotCount; ++slot) {
        row.Column(BaseColumn(column++), m_AlarmLink[slot]);
        row.Column(BaseColumn(column++), m_SetPoint1[slot]);
        row.Column(BaseColumn(column++), m_SetPoint2[slot]);
        row.Column(BaseColumn(column++), m_Delay[slot]);
    }
    row.Column(BaseColumn(StringControlLinkColumn), m_AlarmLink[SlotStringControl]);
    row.Column(BaseColumn(StringControlDelayColumn), m_Delay[SlotStringControl]);
    row.Column(BaseColumn(HeightColumn), m_PVHeightPanel);
    row.Column(BaseColumn(WidthColumn), m_PVWidthPanel);
    row.Column(BaseColumn(PanelsColumn), m_PVTotalPanel);
}

void CQdxSParameter::WriteRow(CRowWriter& row) {
    row.Column(BaseColumn(0), m_ModuleType);
    SlotAndPanelColumns(row);
    // The area is split over two 16-bit columns: 15000000 is 0x00E4E1C0, stored as 0xE1C0 and
    // 0x00E4.
    row.Column(BaseColumn(AreaLowColumn), LoWord(m_PVTotalPanelArea));
    row.Column(BaseColumn(AreaHighColumn), HiWord(m_PVTotalPanelArea));
    // The even link goes into the low byte and the odd one into the high byte, the order ReadRow
    // unpacks: links 3 and 5 give 0x0503.
    for (int pair = 0; pair < ModuleErrorCount / 2; ++pair)
        row.Column(
            BaseColumn(ModuleErrorColumn + pair),
            MakeInt(LoByte(m_AlarmLinkModuleError[2 * pair]), LoByte(m_AlarmLinkModuleError[2 * pair + 1])));
}

void CQdxSParameter::ReadRow(CRowReader& row) {
    // The position may have held another kind or type of module when the row
    // was written: then none of its values apply. A type that cannot be read
    // gives the defaults too, and is reported with the row's other failures.
    qint16 type = 0;
    if (!ReadColumn(row, BaseColumn(0), type) || type != m_ModuleType) {
        LoadDefaults();
        return;
    }
    SlotAndPanelColumns(row);
    // Only an accepted row leaves the units open; on the path above, LoadDefaults has marked its
    // sizes as metric.
    m_SizeUnits.ReadFromPlant();
    qint16 areaLow = 0;
    qint16 areaHigh = 0;
    const bool areaLowRead = ReadColumn(row, BaseColumn(AreaLowColumn), areaLow);
    // The high column stands first in the condition so that it is read, and its failure kept, even
    // when the low one failed. The area changes only when both halves are there, since one new
    // half joined to an old one would be a meaningless number.
    if (ReadColumn(row, BaseColumn(AreaHighColumn), areaHigh) && areaLowRead)
        m_PVTotalPanelArea = MakeLong(areaLow, areaHigh);
    for (int pair = 0; pair < ModuleErrorCount / 2; ++pair) {
        qint16 packed = 0;
        // A pair that cannot be read leaves both its links as they were.
        if (ReadColumn(row, BaseColumn(ModuleErrorColumn + pair), packed)) {
            m_AlarmLinkModuleError[2 * pair] = LoByte(packed);
            m_AlarmLinkModuleError[2 * pair + 1] = HiByte(packed);
        }
    }
    // The string-control slot has no set-points.
    m_SetPoint1[SlotStringControl] = 0;
    m_SetPoint2[SlotStringControl] = 0;
}

void CQdxSParameter::SetReport(RecordSet& rs) {
    if (m_LinkAlarm == nullptr)
        throw ProgramError(ErrorNumber::ObjectNotSet, ClassName(),
                           QStringLiteral("Object variable not set: the alarm-link table of ") + ClassName());
    const bool metric = m_PVUnitaIng == 0;
    AddReportRow(rs, QStringLiteral("#SBAC#") + Text(m_ModuleType == TypeQdxS ? ModelQdxS : ModelQdxSC) +
                         QStringLiteral(" ") +
                         FormatResString(PositionText, VbFormat::number(ModuloPos(), u"#0")));
    AddReportRow(rs, Text(HeadName), Text(HeadValue));
    const auto size = [metric](qint16 value) {
        if (metric)
            return VbFormat::number(value, u"###0") + QStringLiteral(" ") + Text(Millimetres);
        // 591 tenths of an inch print as 59.1.
        return VbFormat::number(static_cast<double>(value * 0.1f), u"##0.0") + QStringLiteral(" ") +
               Text(Inches);
    };
    AddReportRow(rs, Text(HeightLabel), size(m_PVHeightPanel));
    AddReportRow(rs, Text(WidthLabel), size(m_PVWidthPanel));
    AddReportRow(rs, Text(PanelsLabel), VbFormat::number(m_PVTotalPanel, u"#0"));
    // Divides by 1000000, not by 100000 as GetPVTotalPanelArea_m2_Feet2 does, because the report
    // shows square metres and not tenths: 15000000 mm² print as 15.00.
    const float area = static_cast<float>(m_PVTotalPanelArea / (metric ? 1000000.0 : 14400.0));
    AddReportRow(rs, Text(AreaLabel),
                 VbFormat::number(static_cast<double>(area), u"#0.00") + QStringLiteral(" ") +
                     Text(metric ? SquareMetres : SquareFeet));
    // The two switches hide a slot from the report only; its settings stay and still go to the
    // device and the archive.
    for (qint16 slot = 0; slot < SlotCount; ++slot) {
        if (slot == SlotStringControl && m_StringControlFunction == 0)
            continue;
        if (slot == SlotStringEfficiency && m_PVEfficiencyEnable == 0)
            continue;
        AddSlotRows(rs, slot);
    }
    for (int e = 0; e < ModuleErrorCount; ++e)
        AddReportRow(rs, Text(ModuleErrorLabel + e), CLinkAlarm::TextAlarmLink(m_AlarmLinkModuleError[e]));
}

void CQdxSParameter::AddSlotRows(RecordSet& rs, qint16 slot) const {
    const QString name = Text(SlotName + slot);
    const auto label = [&name](int detail) { return FormatResString(AlarmSetUp, name, Text(detail)); };
    AddReportRow(rs, label(OutputConnected), CLinkAlarm::TextAlarmLink(m_AlarmLink[slot]));
    // Without an output the alarm gets just the row above; its set-points and delay stay stored
    // but are not printed.
    if (m_AlarmLink[slot] == 0)
        return;
    if (slot != SlotStringControl) {
        float m = 1.0f;
        QString df;
        QString ui;
        qint16 minimo = 0;
        qint16 massimo = 0;
        // The slot is in range here, so all five outputs are filled. A current set-point of 1250
        // steps of 0.01 then prints as 12.50 with its unit.
        GetSetPointParameter(slot, m, df, ui, minimo, massimo);
        const auto setPoint = [&](qint16 value) {
            return VbFormat::number(static_cast<double>(value * m), df) + QStringLiteral(" ") + ui;
        };
        AddReportRow(rs, label(SetPointA), setPoint(m_SetPoint1[slot]));
        AddReportRow(rs, label(SetPointB), setPoint(m_SetPoint2[slot]));
    }
    AddReportRow(rs, label(OnTimeDelay), VbFormat::number(m_Delay[slot], u"##0") + QStringLiteral(" s."));
}
