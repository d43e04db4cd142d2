/*
 * Holds the environment module's settings in one Values struct and carries them to the archive
 * row, the device block, other objects and the printed report. The archive row uses the BlockWords
 * pointer table that CQdxPMemoryImage also uses, so a change to that table moves archive columns
 * and device words together. The scale table at the top feeds GetSetPointParameter and the report
 * rows. Indexed accessors check the index before they touch an array.
 */
#include "model/CQdxPParameter.h"

#include "common/Global.h"
#include "common/MUtility.h"
#include "common/ResourceListItem.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxPMemoryImage.h"
#include "model/CheckedIndex.h"
#include "model/ChoiceText.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/VbFormat.h"

#include <algorithm>
#include <limits>

namespace {
// 0x1A is 26, the first column after m_Base00..m_Base19, which hold the 26 table words.
constexpr int ModuleErrorColumn = 0x1A;
constexpr int ProbeConnectColumn = 0x1B;
// Slots 0 and 1 depend on a connected temperature probe; the slots from 2 on do not.
constexpr qint16 TemperatureSlots = 2;

// One slot's display scale, unit texts and raw limits. Limits are compared before scaling: a
// minimum of -600 with multiplier 0.1 shows as -60.0. The minimum serves both unit systems, while
// the maximum has one value for each.
struct SetPointScale {
    float multiplier;
    const char16_t* format;
    int unitMetric;
    int unitImperial;
    qint16 minimum;
    qint16 maximumMetric;
    qint16 maximumImperial;
};

// By slot: cell temperature, air temperature, solar irradiation, wind speed.
constexpr SetPointScale SetPointScales[CQdxPParameter::SlotCount] = {
    {0.1f, u"##0.0", 2600, 2601, -600, 4000, 4000},
    {0.1f, u"##0.0", 2600, 2601, -600, 4000, 4000},
    {1.0f, u"###0", 2627, 2628, 0, 9999, 9999},
    {0.1f, u"##0.0", 2624, 2625, 0, 9999, 2999}};

QString Text(int id) {
    return LoadResString(id);
}

QString Scaled(double value, QStringView format, int unitId) {
    return VbFormat::number(value, format) + u' ' + Text(unitId);
}

// The archive keeps 3 - ProbeConnect. Wrapping to 16 bits makes the form its
// own inverse, so any value comes back as it was stored.
qint16 FlipProbeConnect(qint16 value) {
    // For example 1 is archived as 2 and read back as 3 - 2 = 1. At the edge, -32768 gives 32771,
    // which wraps to -32765; flipping that gives 32768, which wraps back to -32768.
    return static_cast<qint16>(3 - value);
}

// Reads one column; false when it could not be read (the reader keeps the
// failure and reports it once the row is read).
bool ReadColumn(CRowReader& row, const QString& name, qint16& value) {
    // Failures of earlier columns are already in this count, so only a failure of this column
    // makes the list longer.
    const qsizetype failures = row.Failures().size();
    row.Column(name, value);
    return row.Failures().size() == failures;
}
} // namespace

CQdxPParameter::CQdxPParameter()
    : CBusModuleParameter(QStringLiteral("CQdxPParameter"), QStringLiteral("_QdxP")) {
    // The groups are offsets within the block and depend on neither position nor module type, so
    // filling them once is enough.
    CQdxPMemoryImage::FillAddressGroups(m_AddressGroup);
}

qint16 CQdxPParameter::AlarmLink(qint16 Indice) const {
    return m_Values.AlarmLink[CheckedIndex(Indice, SlotCount, "AlarmLink")];
}

// The stored 16-bit value is widened on return; the setter takes the same wide type and does the
// range test.
qint32 CQdxPParameter::SetPoint1(qint16 Indice) const {
    return m_Values.SetPoint1[CheckedIndex(Indice, SlotCount, "SetPoint1")];
}

qint16 CQdxPParameter::SetPoint2(qint16 Indice) const {
    return m_Values.SetPoint2[CheckedIndex(Indice, SlotCount, "SetPoint2")];
}

qint16 CQdxPParameter::Delay(qint16 Indice) const {
    return m_Values.Delay[CheckedIndex(Indice, SlotCount, "Delay")];
}

qint16 CQdxPParameter::AlarmLinkModuleError(qint16 Indice) const {
    return m_Values.AlarmLinkModuleError[CheckedIndex(Indice, ModuleErrorLinkCount, "AlarmLinkModuleError")];
}

void CQdxPParameter::setAlarmLink(qint16 Indice, qint16 value) {
    m_Values.AlarmLink[CheckedIndex(Indice, SlotCount, "AlarmLink")] = value;
}

void CQdxPParameter::setSetPoint1(qint16 Indice, qint32 value) {
    // The index is tested before the value, so a call with both wrong reports the index.
    const qsizetype slot = CheckedIndex(Indice, SlotCount, "SetPoint1");
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw ProgramError(ErrorNumber::Overflow, ProgramInfo::programFileName(),
                           QStringLiteral("Overflow: SetPoint1(%1) = %2").arg(Indice).arg(value));
    m_Values.SetPoint1[slot] = static_cast<qint16>(value);
}

void CQdxPParameter::setSetPoint2(qint16 Indice, qint16 value) {
    m_Values.SetPoint2[CheckedIndex(Indice, SlotCount, "SetPoint2")] = value;
}

void CQdxPParameter::setDelay(qint16 Indice, qint16 value) {
    m_Values.Delay[CheckedIndex(Indice, SlotCount, "Delay")] = value;
}

void CQdxPParameter::setAlarmLinkModuleError(qint16 Indice, qint16 value) {
    m_Values.AlarmLinkModuleError[CheckedIndex(Indice, ModuleErrorLinkCount, "AlarmLinkModuleError")] = value;
}

QString CQdxPParameter::ModuleName() const {
    switch (m_Values.ModuleType) {
    case QdxPA:
        return Text(612);
    case QdxPB:
        return Text(619);
    default:
        return QString();
    }
}

void CQdxPParameter::GetData(CQdxPParameter& Dst) const {
    if (!VerifySameClass(Dst, *this))
        return;
    Dst.setClassName(ClassName());
    // One struct assignment carries all settings, so a field added to Values is copied without a
    // change here. Afterwards both objects point to the same alarm-link table.
    Dst.m_Values = m_Values;
    Dst.setModuloPos(ModuloPos());
}

void CQdxPParameter::SetData(const CQdxPParameter& Src) {
    if (!VerifySameClass(*this, Src))
        return;
    setClassName(Src.ClassName());
    m_Values = Src.m_Values;
    setModuloPos(Src.ModuloPos());
}

void CQdxPParameter::GetSetPointParameter(qint16 ParamIndex, float& m, QString& df, QString& ui,
                                          qint16& minimo, qint16& massimo) const {
    if (ParamIndex < 0 || ParamIndex >= SlotCount)
        return;
    // With wind speed (slot 3) the raw maximum 9999 stands for 999.9 in metric units, and 2999 for
    // 299.9 in imperial ones.
    const SetPointScale& scale = SetPointScales[ParamIndex];
    const bool metric = m_Values.PVUnitaIng == 0;
    m = scale.multiplier;
    df = QString::fromUtf16(scale.format);
    ui = Text(metric ? scale.unitMetric : scale.unitImperial);
    minimo = scale.minimum;
    massimo = metric ? scale.maximumMetric : scale.maximumImperial;
}

// The result is true for an unknown group number too, so it does not tell whether anything was
// written.
bool CQdxPParameter::ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) {
    CQdxPMemoryImage::Write(*this, nGroup, ab);
    return true;
}

// Group 0 takes over the module type from word 0, unlike ReadRow, which only compares the archived
// type with the present one.
bool CQdxPParameter::ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) {
    CQdxPMemoryImage::Read(*this, nGroup, ab);
    return true;
}

qint16 CQdxPParameter::GetCountAlarmLinkToCode(qint32 Code) const {
    // The links are widened for the comparison, so a Code outside the 16-bit range matches none
    // and gives 0. Code 0 counts the slots without a link.
    return static_cast<qint16>(std::count(m_Values.AlarmLink.begin(), m_Values.AlarmLink.end(), Code));
}

qint16 CQdxPParameter::GetCountErrorLinkToCode(qint32 Code) const {
    return static_cast<qint16>(
        std::count(m_Values.AlarmLinkModuleError.begin(), m_Values.AlarmLinkModuleError.end(), Code));
}

qint16 CQdxPParameter::PackedModuleErrorLinks() const {
    // Only the low byte of each link survives: a link of 300 (0x012C) is packed as 0x2C and comes
    // back as 44.
    return MakeInt(LoByte(m_Values.AlarmLinkModuleError[0]), LoByte(m_Values.AlarmLinkModuleError[1]));
}

void CQdxPParameter::SplitModuleErrorLinks(qint16 packed) {
    // Link 0 sits in the low byte and link 1 in the high byte: 0x0205 gives 5 and 2.
    m_Values.AlarmLinkModuleError[0] = LoByte(packed);
    m_Values.AlarmLinkModuleError[1] = HiByte(packed);
}

void CQdxPParameter::LoadDefaults() {
    // The fields are assigned one by one because assigning the whole struct would also reset the
    // module type, the unit system and the error links, and would set the LinkAlarm pointer to
    // null.
    const Values defaults;
    Values& v = m_Values;
    v.ProbeConnect = defaults.ProbeConnect;
    v.ProbeTempType = defaults.ProbeTempType;
    v.SignalWindSpeed = defaults.SignalWindSpeed;
    v.ScaleWindSpeed = defaults.ScaleWindSpeed;
    v.MinElectricScale = defaults.MinElectricScale;
    v.MaxElectricScale = defaults.MaxElectricScale;
    v.MinMeasureScale = defaults.MinMeasureScale;
    v.MaxMeasureScale = defaults.MaxMeasureScale;
    v.AlarmLink = defaults.AlarmLink;
    v.SetPoint1 = defaults.SetPoint1;
    v.SetPoint2 = defaults.SetPoint2;
    v.Delay = defaults.Delay;
}

void CQdxPParameter::WriteRow(CRowWriter& row) {
    const auto words = BlockWords(m_Values);
    // Column 3 gets the unit copy as well, though ReadRow skips it.
    for (int column = 0; column < BlockWordCount; ++column)
        row.Column(BaseColumn(column), *words[column]);
    row.Column(BaseColumn(ModuleErrorColumn), PackedModuleErrorLinks());
    row.Column(BaseColumn(ProbeConnectColumn), FlipProbeConnect(m_Values.ProbeConnect));
}

void CQdxPParameter::ReadRow(CRowReader& row) {
    // m_Base00 tells which module type wrote the row. A type column that
    // cannot be read leaves everything as it was (the reader reports it).
    qint16 type = 0;
    if (!ReadColumn(row, BaseColumn(0), type))
        return;
    // The present type decides: the row's type is never stored, and a row of another type is not
    // read beyond this column because its words would have other meanings.
    if (type != m_Values.ModuleType) {
        LoadDefaults();
        return;
    }
    const auto words = BlockWords(m_Values);
    // Starts at 1 because column 0 has been read and compared above. The unit copy is skipped
    // since it shares its target with column 1.
    for (int column = 1; column < BlockWordCount; ++column)
        if (column != UnitCopyWord)
            row.Column(BaseColumn(column), *words[column]);
    // Read into a local first, so that a failed read leaves both error links as they were.
    qint16 packed = 0;
    if (ReadColumn(row, BaseColumn(ModuleErrorColumn), packed))
        SplitModuleErrorLinks(packed);
    qint16 flipped = 0;
    // Flipped only after a good read; otherwise the starting 0 could be turned into 3 and replace
    // the present setting.
    if (ReadColumn(row, BaseColumn(ProbeConnectColumn), flipped))
        m_Values.ProbeConnect = FlipProbeConnect(flipped);
}

void CQdxPParameter::SetReport(RecordSet& rs) {
    AddReportRow(rs, QStringLiteral("#SBAC#") + ModuleName() + u' ' +
                         FormatResString(1015, VbFormat::number(ModuloPos(), u"#0")));
    AddReportRow(rs, Text(2051), Text(2052));
    AddProbeRows(rs);
    AddScaleRows(rs);
    // A temperature slot without its probe is left out of the report, even when it still holds a
    // link.
    for (qint16 slot = 0; slot < SlotCount; ++slot)
        if (SlotInUse(slot))
            AddSlotRows(rs, slot);
    AddReportRow(rs, Text(5300), CLinkAlarm::TextAlarmLink(m_Values.AlarmLinkModuleError[0]));
    AddReportRow(rs, Text(5301), CLinkAlarm::TextAlarmLink(m_Values.AlarmLinkModuleError[1]));
}

void CQdxPParameter::AddProbeRows(RecordSet& rs) const {
    AddReportRow(rs, Text(5272), ChoiceText(1276, m_Values.ProbeConnect, 0, 3, true));
    // The probe type has a meaning only when at least one temperature probe is connected.
    if (m_Values.ProbeConnect != 0)
        AddReportRow(rs, Text(5271), ChoiceText(1272, m_Values.ProbeTempType, 0, 3, true));
}

void CQdxPParameter::AddScaleRows(RecordSet& rs) const {
    const Values& v = m_Values;
    const bool metric = v.PVUnitaIng == 0;
    AddReportRow(rs, FormatResString(5280, Text(5281)), Scaled(v.SignalWindSpeed * 0.1, u"##0.0", 2623));
    AddReportRow(rs, FormatResString(5280, Text(5282)),
                 Scaled(v.ScaleWindSpeed * 0.1, u"##0.0", metric ? 2624 : 2625));
    // The electric range has a known unit only for these two types, so any other type gets no rows
    // for it. A raw 2000 prints as 200.0 for QDX-PA and as 20.00 for QDX-PB.
    if (v.ModuleType == QdxPA || v.ModuleType == QdxPB) {
        const bool millivolt = v.ModuleType == QdxPA;
        const double multiplier = millivolt ? 0.1 : 0.01;
        const QStringView format = millivolt ? u"##0.0" : u"#0.00";
        const int unit = millivolt ? 2626 : 2631;
        AddReportRow(rs, FormatResString(5285, Text(5287)),
                     Scaled(v.MinElectricScale * multiplier, format, unit));
        AddReportRow(rs, FormatResString(5285, Text(5288)),
                     Scaled(v.MaxElectricScale * multiplier, format, unit));
    }
    // Index 2 is the solar irradiation slot; sharing its entry keeps the measure range in the same
    // unit and format as that slot's set points.
    const SetPointScale& irradiation = SetPointScales[2];
    const int unit = metric ? irradiation.unitMetric : irradiation.unitImperial;
    AddReportRow(rs, FormatResString(5285, Text(5290)),
                 Scaled(v.MinMeasureScale * irradiation.multiplier, irradiation.format, unit));
    AddReportRow(rs, FormatResString(5285, Text(5291)),
                 Scaled(v.MaxMeasureScale * irradiation.multiplier, irradiation.format, unit));
}

bool CQdxPParameter::SlotInUse(qint16 slot) const {
    if (slot >= TemperatureSlots)
        return true;
    const qint16 probes = m_Values.ProbeConnect;
    // Slot 0 is cell and slot 1 is air temperature, so slot + 1 is the ProbeConnect value for that
    // probe alone, and 3 means both. With ProbeConnect 2, slot 0 fails (2 is neither 3 nor 1) and
    // slot 1 passes.
    return probes == 3 || probes == slot + 1;
}

void CQdxPParameter::AddSlotRows(RecordSet& rs, qint16 slot) const {
    const Values& v = m_Values;
    // The names of the four slots must stay consecutive resources, 5295 to 5298, in slot order.
    const QString name = Text(5295 + slot);
    AddReportRow(rs, FormatResString(5230, name, Text(5231)), CLinkAlarm::TextAlarmLink(v.AlarmLink[slot]));
    // Without a link only the link row is printed; the set points and the delay are left out.
    if (v.AlarmLink[slot] == 0)
        return;
    // The starting values matter only for an index that GetSetPointParameter rejects; SetReport
    // passes 0 to 3.
    float m = 1;
    QString df, ui;
    qint16 minimo = 0, massimo = 0;
    GetSetPointParameter(slot, m, df, ui, minimo, massimo);
    // The products in single precision, as the page shows them.
    const auto shown = [&](qint16 raw) {
        // The multiplication is done in float and widened only for formatting: raw 255 in a 0.1
        // slot prints as 25.5 with the unit after it.
        return VbFormat::number(static_cast<double>(static_cast<float>(raw) * m), df) + u' ' + ui;
    };
    AddReportRow(rs, FormatResString(5230, name, Text(5232)), shown(v.SetPoint1[slot]));
    AddReportRow(rs, FormatResString(5230, name, Text(5233)), shown(v.SetPoint2[slot]));
    // The delay is printed as stored, in whole seconds, without the slot's multiplier.
    AddReportRow(rs, FormatResString(5230, name, Text(5234)),
                 VbFormat::number(v.Delay[slot], u"##0") + QStringLiteral(" s."));
}
