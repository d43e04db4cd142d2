/*
 * Maps the temperature inputs of a master onto three device address groups, an archive row and
 * report rows. Groups 0 and 2 are copied word by word along the member lists of GroupFields, while
 * group 1 folds two properties into one register and is handled separately in both Convert
 * methods. The archive folds them in another way: WriteRow puts the probe connection and the input
 * function into the high bytes of two columns, and ReadRow splits them again. Device values
 * outside the known ranges are kept in m_Values, so the code that uses them has to expect such
 * values.
 */
#include "model/CQdxMTempParameter.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "common/ResourceListItem.h"
#include "model/CLinkAlarm.h"
#include "model/ChoiceText.h"
#include "model/MemoryImage.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/VbFormat.h"

namespace {
// These numbers must match the order in which the constructor adds the groups.
constexpr qint16 ProbeTypeGroup = 0;
constexpr qint16 InputFunctionGroup = 1;
constexpr qint16 AlarmGroup = 2;
constexpr int ProbeTypeRegister = 84;
constexpr int InputFunctionRegister = 81;
constexpr qint16 HighestProbeType = 3;

const QString ProbeTempTypeColumn = QStringLiteral("m_ProbeTempType");
const QString Ch1AlarmLinkColumn = QStringLiteral("m_Ch1AlarmLink");

QString Text(int id) {
    return LoadResString(id);
}

// A bold label whose "|1" is the text of a second string.
QString Label(int labelId, int partId) {
    return FormatResString(labelId, Text(partId));
}

// Reads one column; false when it could not be read (the reader then keeps
// the failure for the report at the end of the row).
bool ReadColumn(CRowReader& row, const QString& name, qint16& value) {
    // The failure count is compared before and after the call, so an earlier failure in the same
    // row is not blamed on this column.
    const qsizetype failures = row.Failures().size();
    row.Column(name, value);
    return row.Failures().size() == failures;
}
} // namespace

CQdxMTempParameter::CQdxMTempParameter() : CMemoryParameterObject(QStringLiteral("CQdxMTempParameter")) {
    m_AddressGroup.Add(ProbeTypeRegister, 1);
    m_AddressGroup.Add(InputFunctionRegister, 1);
    // The length follows the field list: eight words, registers 109 to 116. A field added to that
    // list therefore widens the group.
    m_AddressGroup.Add(109, static_cast<qint16>(GroupFields(AlarmGroup).size()));
}

std::span<const CQdxMTempParameter::Field> CQdxMTempParameter::GroupFields(qint16 nGroup) {
    // The returned span only points at its array, so the arrays must be static to outlive the
    // call. The order of the entries is the order of the registers.
    static constexpr Field probeType[]{&Values::ProbeTempType};
    static constexpr Field alarms[]{&Values::Ch1AlarmLink, &Values::Ch1SetPoint1, &Values::Ch1SetPoint2,
                                    &Values::Ch1Delay,     &Values::Ch2AlarmLink, &Values::Ch2SetPoint1,
                                    &Values::Ch2SetPoint2, &Values::Ch2Delay};
    switch (nGroup) {
    case ProbeTypeGroup:
        return probeType;
    case AlarmGroup:
        return alarms;
    default:
        // An empty list makes the copy loops of both Convert methods do nothing.
        // InputFunctionGroup also ends up here, which is why those methods deal with it before
        // they call this.
        return {};
    }
}

void CQdxMTempParameter::GetData(CQdxMTempParameter& Dst) const {
    if (!VerifySameClass(Dst, *this))
        return;
    Dst.setClassName(ClassName());
    Dst.m_Values = m_Values;
}

void CQdxMTempParameter::SetData(const CQdxMTempParameter& Src) {
    if (!VerifySameClass(*this, Src))
        return;
    setClassName(Src.ClassName());
    m_Values = Src.m_Values;
}

QString CQdxMTempParameter::LinkText(qint16 code) const {
    // The text comes from a static call that does not use the object's table, so this test alone
    // is what makes a report depend on LinkAlarm being set.
    if (m_Values.LinkAlarm == nullptr)
        throw ProgramError(ErrorNumber::ObjectNotSet, ClassName(),
                           QStringLiteral("Object variable not set: the alarm-link table of ") + ClassName());
    return CLinkAlarm::TextAlarmLink(code);
}

void CQdxMTempParameter::SetReport(RecordSet& rs) {
    const Values& v = m_Values;
    AddReportRow(rs, Text(5216), ChoiceText(1217, v.FunctInputChannel, 0, 1, false));
    if (v.FunctInputChannel != 1)
        return;
    AddReportRow(rs, Text(5208), ChoiceText(5208, v.ProbeConnect, ProbesOnBothInputs, NoProbe, true));
    if (v.ProbeConnect == NoProbe)
        return;
    AddReportRow(rs, Text(5191), ChoiceText(1192, v.ProbeTempType, 0, HighestProbeType, true));
    // A probe connection outside 1 to 4 matches neither test: the report then shows no channel
    // rows, but still the probe type and the probe-error link.
    if (v.ProbeConnect == ProbesOnBothInputs || v.ProbeConnect == ProbeOnInput1)
        AddChannelAlarmRows(rs, {5200, v.Ch1AlarmLink, v.Ch1SetPoint1, v.Ch1SetPoint2, v.Ch1Delay});
    if (v.ProbeConnect == ProbesOnBothInputs || v.ProbeConnect == ProbeOnInput2)
        AddChannelAlarmRows(rs, {5205, v.Ch2AlarmLink, v.Ch2SetPoint1, v.Ch2SetPoint2, v.Ch2Delay});
    AddReportRow(rs, Text(5061), LinkText(v.AlarmLinkProbeError));
}

void CQdxMTempParameter::AddChannelAlarmRows(RecordSet& rs, const ChannelAlarm& alarm) const {
    AddReportRow(rs, Label(alarm.labelId, 5201), LinkText(alarm.link));
    // The link row is printed even for code 0; set-points and delay follow only when the alarm is
    // linked.
    if (alarm.link == 0)
        return;
    // Only 0 selects string 2600; any other unit value selects 2601. The figures themselves are
    // not converted.
    const QString unit = QStringLiteral(" ") + Text(m_Values.PVUnitaIng == 0 ? 2600 : 2601);
    // Set-points are held in tenths, so 255 is printed as 25.5.
    AddReportRow(rs, Label(alarm.labelId, 5202), VbFormat::number(alarm.setPoint1 * 0.1, u"##0.0") + unit);
    AddReportRow(rs, Label(alarm.labelId, 5203), VbFormat::number(alarm.setPoint2 * 0.1, u"##0.0") + unit);
    AddReportRow(rs, Label(alarm.labelId, 5204),
                 VbFormat::number(alarm.delay, u"##0") + QStringLiteral(" s."));
}

bool CQdxMTempParameter::ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) {
    if (nGroup == InputFunctionGroup) {
        // The word is 0 for the digital function and otherwise the probe connection itself, so
        // temperature with a probe on input 2 sends 3. ProbeConnect must not be 0 with the
        // temperature function, because the word would then read back as digital.
        MemoryImage::SetWord(ab, 0, m_Values.FunctInputChannel == 0 ? 0 : m_Values.ProbeConnect);
        return true;
    }
    int k = 0;
    for (const Field field : GroupFields(nGroup))
        MemoryImage::SetWord(ab, k++, m_Values.*field);
    return true;
}

bool CQdxMTempParameter::ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) {
    Values& v = m_Values;
    if (nGroup == InputFunctionGroup) {
        const qint16 word = MemoryImage::Word(ab, 0);
        if (word == 0) {
            v.FunctInputChannel = 0;
            // Word 0 says nothing about probes, so the connection returns to its default. A
            // connection set before the digital function was sent is therefore not recovered by
            // reading the device.
            v.ProbeConnect = ProbesOnBothInputs;
        } else {
            v.FunctInputChannel = 1;
            v.ProbeConnect = word;
            // An unknown word still counts as the temperature function: 7 is stored as
            // ProbeConnect 7 and then traced.
            if (word < ProbesOnBothInputs || word > NoProbe)
                TraceOutOfRange(InputFunctionRegister, word);
        }
        return true;
    }
    int k = 0;
    for (const Field field : GroupFields(nGroup))
        v.*field = MemoryImage::Word(ab, k++);
    // The test runs after the loop has stored the word, so it only reports and never rejects.
    // Alarm words are stored without a range test.
    if (nGroup == ProbeTypeGroup && (v.ProbeTempType < 0 || v.ProbeTempType > HighestProbeType))
        TraceOutOfRange(ProbeTypeRegister, v.ProbeTempType);
    return true;
}

void CQdxMTempParameter::TraceOutOfRange(int reg, qint16 value) const {
    g_Trace->BugMessage(
        QStringLiteral("Valore fuori campo letto dal dispositivo nella classe %1: registro %2 = %3")
            .arg(ClassName())
            .arg(reg)
            .arg(value));
}

// The result is 0, 1 or 2. Code 0 counts the unlinked alarms, and a Code beyond 16 bits matches
// nothing, since the comparison is made at full width.
qint16 CQdxMTempParameter::GetCountAlarmLinkToCode(qint32 Code) const {
    return static_cast<qint16>((m_Values.Ch1AlarmLink == Code ? 1 : 0) +
                               (m_Values.Ch2AlarmLink == Code ? 1 : 0));
}

// Ch1AlarmLink is left out because its column also carries the input function; Ch2AlarmLink has a
// column to itself.
template <typename Row> void CQdxMTempParameter::PlainColumns(Row& row) {
    Values& v = m_Values;
    row.Column(QStringLiteral("m_Ch1SetPoint1"), v.Ch1SetPoint1);
    row.Column(QStringLiteral("m_Ch1SetPoint2"), v.Ch1SetPoint2);
    row.Column(QStringLiteral("m_Ch1Delay"), v.Ch1Delay);
    row.Column(QStringLiteral("m_Ch2AlarmLink"), v.Ch2AlarmLink);
    row.Column(QStringLiteral("m_Ch2SetPoint1"), v.Ch2SetPoint1);
    row.Column(QStringLiteral("m_Ch2SetPoint2"), v.Ch2SetPoint2);
    row.Column(QStringLiteral("m_Ch2Delay"), v.Ch2Delay);
}

// Each packed column keeps only the low byte of its value. Probe type 3 with ProbeConnect 2 is
// stored with low byte 3 and high byte 1, that is 259.
void CQdxMTempParameter::WriteRow(CRowWriter& row) {
    const Values& v = m_Values;
    // High bytes: the probes connected less one, and 1 for the digital function.
    row.Column(ProbeTempTypeColumn,
               MakeInt(LoByte(v.ProbeTempType), LoByte(static_cast<qint16>(v.ProbeConnect - 1))));
    // The flag is inverted against FunctInputChannel: digital, 0, is stored as 1, so a column
    // without a high byte means temperature.
    row.Column(Ch1AlarmLinkColumn, MakeInt(LoByte(v.Ch1AlarmLink), v.FunctInputChannel == 0 ? 1 : 0));
    PlainColumns(row);
}

void CQdxMTempParameter::ReadRow(CRowReader& row) {
    Values& v = m_Values;
    // A packed column that cannot be read leaves both of its values as they were.
    qint16 probeColumn = 0;
    if (ReadColumn(row, ProbeTempTypeColumn, probeColumn)) {
        v.ProbeTempType = LoByte(probeColumn);
        // Undoes the "less one" of WriteRow: a high byte of 0 gives 1, probes on both inputs.
        v.ProbeConnect = static_cast<qint16>(HiByte(probeColumn) + 1);
    }
    qint16 ch1Column = 0;
    if (ReadColumn(row, Ch1AlarmLinkColumn, ch1Column)) {
        v.Ch1AlarmLink = LoByte(ch1Column);
        // Any high byte other than 0 reads as the digital function.
        v.FunctInputChannel = HiByte(ch1Column) == 0 ? 1 : 0;
    }
    PlainColumns(row);
}
