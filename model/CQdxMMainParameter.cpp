/*
 * Keeps the master's main settings in one Values structure and carries them between the archive
 * row, the device image, another object and the printed report. The base class drives WriteRow and
 * ReadRow, which have to go through the columns in the same order; the device conversion is passed
 * on to CQdxMMainMemoryImage. Several columns hold two things at once, a small setting in the low
 * byte and part of an input-use mask or a second setting in the high byte, so a change to one side
 * of the packing needs the same change on the other. NetworkAdd is part of neither row nor image,
 * yet it decides how much SetReport prints.
 */
#include "model/CQdxMMainParameter.h"

#include "common/Global.h"
#include "common/MUtility.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxMMainMemoryImage.h"
#include "model/CheckedIndex.h"
#include "model/ChoiceText.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/VbFormat.h"

namespace {
// The printout never shows the digits of the device password.
const QString PasswordMask = QStringLiteral("****");

QString Text(int id) {
    return LoadResString(id);
}

// Joins two small values in one column, dropping whatever exceeds a byte: low 5 and high 1 give
// 0x0105, which is 261.
qint16 Packed(qint16 low, qint16 high) {
    return MakeInt(LoByte(low), LoByte(high));
}

// Reads one column; false when it could not be read (the reader then keeps
// the failure for the report at the end of the row).
bool ReadColumn(CRowReader& row, const QString& name, qint16& value) {
    // The length of the failure list before and after the call tells whether this one column
    // failed.
    const qsizetype failures = row.Failures().size();
    row.Column(name, value);
    return row.Failures().size() == failures;
}

// Two columns that carry a setting each in their low bytes and one input-use
// mask in their high bytes. A column that could not be read leaves its
// setting and its byte of the mask as they were.
void SplitMaskColumns(bool lowRead, qint16 lowColumn, bool highRead, qint16 highColumn, qint16& lowSetting,
                      qint16& highSetting, qint16& mask) {
    // Starts from the current mask, so a column that failed keeps its half. With both read, 0x0601
    // and 0x4002 give settings 1 and 2 and the mask 0x4006.
    quint8 maskLow = LoByte(mask);
    quint8 maskHigh = HiByte(mask);
    if (lowRead) {
        // The setting comes back as 0..255, since the upper byte belongs to the mask.
        lowSetting = LoByte(lowColumn);
        maskLow = HiByte(lowColumn);
    }
    if (highRead) {
        highSetting = LoByte(highColumn);
        maskHigh = HiByte(highColumn);
    }
    mask = MakeInt(maskLow, maskHigh);
}
} // namespace

CQdxMMainParameter::CQdxMMainParameter() : CMemoryParameterObject(QStringLiteral("CQdxMMainParameter")) {
    // Done once per object; the groups are the same for every instance and are not touched by
    // GetData or SetData.
    CQdxMMainMemoryImage::FillAddressGroups(m_AddressGroup);
}

qint16 CQdxMMainParameter::AlarmLinkModuleError(qint16 Indice) const {
    return m_Values.AlarmLinkModuleError[CheckedIndex(Indice, ModuleErrorLinkCount, "AlarmLinkModuleError")];
}

void CQdxMMainParameter::setAlarmLinkModuleError(qint16 Indice, qint16 value) {
    // An index out of range raises ProgramError 9 and stores nothing.
    m_Values.AlarmLinkModuleError[CheckedIndex(Indice, ModuleErrorLinkCount, "AlarmLinkModuleError")] = value;
}

qint16 CQdxMMainParameter::DigInUseMask(qint16 Indice) const {
    return m_Values.DigInUseMask[CheckedIndex(Indice, InputMaskCount, "DigInUseMask")];
}

void CQdxMMainParameter::setDigInUseMask(qint16 Indice, qint16 value) {
    m_Values.DigInUseMask[CheckedIndex(Indice, InputMaskCount, "DigInUseMask")] = value;
}

// Hands out both changeover dates in one call, the change to legal time first. All six parameters
// have the same type, so the compiler does not notice two that are swapped; SetSolarLegalParam
// uses the same order.
void CQdxMMainParameter::GetSolarLegalParam(qint16& MonthSolarToLegal, qint16& SundaySolarToLegal,
                                            qint16& HourSolarToLegal, qint16& MonthLegalToSolar,
                                            qint16& SundayLegalToSolar, qint16& HourLegalToSolar) const {
    MonthSolarToLegal = m_Values.MonthSolarToLegal;
    SundaySolarToLegal = m_Values.SundaySolarToLegal;
    HourSolarToLegal = m_Values.HourSolarToLegal;
    MonthLegalToSolar = m_Values.MonthLegalToSolar;
    SundayLegalToSolar = m_Values.SundayLegalToSolar;
    HourLegalToSolar = m_Values.HourLegalToSolar;
}

void CQdxMMainParameter::SetSolarLegalParam(qint16 MonthSolarToLegal, qint16 SundaySolarToLegal,
                                            qint16 HourSolarToLegal, qint16 MonthLegalToSolar,
                                            qint16 SundayLegalToSolar, qint16 HourLegalToSolar) {
    m_Values.MonthSolarToLegal = MonthSolarToLegal;
    m_Values.SundaySolarToLegal = SundaySolarToLegal;
    m_Values.HourSolarToLegal = HourSolarToLegal;
    m_Values.MonthLegalToSolar = MonthLegalToSolar;
    m_Values.SundayLegalToSolar = SundayLegalToSolar;
    m_Values.HourLegalToSolar = HourLegalToSolar;
}

void CQdxMMainParameter::GetData(CQdxMMainParameter& Dst) const {
    if (!VerifySameClass(Dst, *this))
        return;
    Dst.setClassName(ClassName());
    // Copies the whole structure, so NetworkAdd and LinkAlarm go along with the stored settings.
    Dst.m_Values = m_Values;
}

void CQdxMMainParameter::SetData(const CQdxMMainParameter& Src) {
    if (!VerifySameClass(*this, Src))
        return;
    setClassName(Src.ClassName());
    m_Values = Src.m_Values;
}

// The result is true for a group number outside 0..10 too, where the image stays as it was. A
// short image raises an error instead of giving false.
bool CQdxMMainParameter::ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) {
    CQdxMMainMemoryImage::Write(*this, nGroup, ab);
    return true;
}

// Reading a group changes this object at once; when a short image raises an error, the settings
// taken before that point stay changed.
bool CQdxMMainParameter::ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) {
    CQdxMMainMemoryImage::Read(*this, nGroup, ab);
    return true;
}

// There is a single alarm link here, so the count is 0 or 1. Code 0 is compared like the rest: a
// link set to no alarm counts as one for code 0.
qint16 CQdxMMainParameter::GetCountAlarmLinkToCode(qint32 Code) const {
    return m_Values.AlarmLinkTheftFibraOttica == Code ? 1 : 0;
}

// Both module-error links may name the same output, in which case the count is 2.
qint16 CQdxMMainParameter::GetCountErrorLinkToCode(qint32 Code) const {
    qint16 count = 0;
    for (const qint16 link : m_Values.AlarmLinkModuleError)
        if (link == Code)
            ++count;
    return count;
}

// One template serves writing and reading, which keeps the column order equal in both. It works on
// the non-const m_Values because a reader stores into it.
template <typename Row> void CQdxMMainParameter::LeadColumns(Row& row) {
    Values& v = m_Values;
    row.Column(QStringLiteral("m_DataOra"), v.DataOra);
    row.Column(QStringLiteral("m_DayLightSaving"), v.DayLightSaving);
    row.Column(QStringLiteral("m_DataLogEnable"), v.DataLogEnable);
    row.Column(QStringLiteral("m_DataLogTimeInt"), v.DataLogTimeInt);
    row.Column(QStringLiteral("m_DCACEfficiencyEnable"), v.DCACEfficiencyEnable);
}

template <typename Row> void CQdxMMainParameter::ChangeoverColumns(Row& row) {
    Values& v = m_Values;
    row.Column(QStringLiteral("m_MonthSolarToLegal"), v.MonthSolarToLegal);
    row.Column(QStringLiteral("m_SundaySolarToLegal"), v.SundaySolarToLegal);
    row.Column(QStringLiteral("m_HourSolarToLegal"), v.HourSolarToLegal);
    row.Column(QStringLiteral("m_MonthLegalToSolar"), v.MonthLegalToSolar);
    row.Column(QStringLiteral("m_SundayLegalToSolar"), v.SundayLegalToSolar);
    row.Column(QStringLiteral("m_HourLegalToSolar"), v.HourLegalToSolar);
}

// Fills the row in the fixed column order that ReadRow repeats. Settings that share a column are
// cut to their low byte; the others are written whole.
void CQdxMMainParameter::WriteRow(CRowWriter& row) {
    const Values& v = m_Values;
    LeadColumns(row);
    row.Column(QStringLiteral("m_Reserved"),
               Packed(v.AlarmLinkTheftFibraOttica, v.AlarmNegativeCurrentString));
    row.Column(QStringLiteral("m_SourceACEnergy"), v.SourceACEnergy);
    row.Column(QStringLiteral("m_DigitalInputPrescaler"), v.DigitalInputPrescaler);
    row.Column(QStringLiteral("m_EnergyCounterInstr"), v.EnergyCounterInstr);
    // The input-use masks travel in the high bytes of six small settings.
    row.Column(QStringLiteral("m_PVEfficiencyEnable"),
               MakeInt(LoByte(v.PVEfficiencyEnable), LoByte(v.DigInUseMask[0])));
    // Second half of mask 0. With the mask 0x4006, PVEfficiencyEnable 1 and PVEfficiencyCalcType
    // 2, the previous column gets 0x0601 and this one 0x4002.
    row.Column(QStringLiteral("m_PVEfficiencyCalcType"),
               MakeInt(LoByte(v.PVEfficiencyCalcType), HiByte(v.DigInUseMask[0])));
    row.Column(QStringLiteral("m_StringControlFunction"),
               MakeInt(LoByte(v.StringControlFunction), LoByte(v.DigInUseMask[1])));
    row.Column(QStringLiteral("m_BaudRate"), MakeInt(LoByte(v.BaudRate), HiByte(v.DigInUseMask[1])));
    row.Column(QStringLiteral("m_UnitaIngFormat"),
               MakeInt(LoByte(v.UnitaIngFormat), LoByte(v.DigInUseMask[2])));
    row.Column(QStringLiteral("m_ClockFormat"), MakeInt(LoByte(v.ClockFormat), HiByte(v.DigInUseMask[2])));
    row.PasswordColumn(QStringLiteral("m_Password"), v.Password);
    ChangeoverColumns(row);
    row.Column(QStringLiteral("m_AlarmLinkModuleError"),
               Packed(v.AlarmLinkModuleError[0], v.AlarmLinkModuleError[1]));
}

// Reads the packed columns into locals first and splits them once all columns have been gone
// through. A failed column thus leaves its settings unchanged, and the base class raises the error
// after this method returns.
void CQdxMMainParameter::ReadRow(CRowReader& row) {
    Values& v = m_Values;
    LeadColumns(row);
    qint16 reserved = 0;
    const bool reservedRead = ReadColumn(row, QStringLiteral("m_Reserved"), reserved);
    row.Column(QStringLiteral("m_SourceACEnergy"), v.SourceACEnergy);
    row.Column(QStringLiteral("m_DigitalInputPrescaler"), v.DigitalInputPrescaler);
    row.Column(QStringLiteral("m_EnergyCounterInstr"), v.EnergyCounterInstr);
    // Three pairs of columns, one pair per mask: entry 2k holds the low byte of mask k and entry
    // 2k + 1 its high byte.
    std::array<qint16, 6> maskColumns{};
    std::array<bool, 6> maskColumnsRead{};
    const std::array<QString, 6> maskColumnNames{
        QStringLiteral("m_PVEfficiencyEnable"),    QStringLiteral("m_PVEfficiencyCalcType"),
        QStringLiteral("m_StringControlFunction"), QStringLiteral("m_BaudRate"),
        QStringLiteral("m_UnitaIngFormat"),        QStringLiteral("m_ClockFormat")};
    // The names are in the order of WriteRow and have to match the settings array below entry by
    // entry, or a value would land in the wrong setting.
    for (size_t i = 0; i < maskColumns.size(); ++i)
        maskColumnsRead[i] = ReadColumn(row, maskColumnNames[i], maskColumns[i]);
    row.Column(QStringLiteral("m_Password"), v.Password);
    ChangeoverColumns(row);
    qint16 moduleErrors = 0;
    const bool moduleErrorsRead = ReadColumn(row, QStringLiteral("m_AlarmLinkModuleError"), moduleErrors);

    // Undoes Packed: 261 gives link 5 and negative-current setting 1.
    if (reservedRead) {
        v.AlarmLinkTheftFibraOttica = LoByte(reserved);
        v.AlarmNegativeCurrentString = HiByte(reserved);
    }
    // Pointers into m_Values, so the split writes straight into the settings.
    std::array<qint16*, 6> settings{&v.PVEfficiencyEnable, &v.PVEfficiencyCalcType, &v.StringControlFunction,
                                    &v.BaudRate,           &v.UnitaIngFormat,       &v.ClockFormat};
    // For k = 1 this takes columns 2 and 3, m_StringControlFunction and m_BaudRate, and rebuilds
    // DigInUseMask[1] from their high bytes.
    for (size_t k = 0; k < v.DigInUseMask.size(); ++k)
        SplitMaskColumns(maskColumnsRead[2 * k], maskColumns[2 * k], maskColumnsRead[2 * k + 1],
                         maskColumns[2 * k + 1], *settings[2 * k], *settings[2 * k + 1], v.DigInUseMask[k]);
    if (moduleErrorsRead) {
        v.AlarmLinkModuleError[0] = LoByte(moduleErrors);
        v.AlarmLinkModuleError[1] = HiByte(moduleErrors);
    }
    // Not a column of the row: it is set to 1 on each reading, even when some columns failed.
    v.ErrorStringNotConnected = 1;
}

// Appends the title and heading rows, then the settings. Those common to the whole plant are
// printed for network address 1 alone, the alarm rows for every address.
void CQdxMMainParameter::SetReport(RecordSet& rs) {
    AddReportRow(rs, QStringLiteral("#SBAC#") + Text(610) + QStringLiteral(" ") +
                         FormatResString(1015, QStringLiteral("0")));
    AddReportRow(rs, Text(2051), Text(2052));
    if (m_Values.NetworkAdd == 1)
        AddPlantWideRows(rs);
    AddAlarmRows(rs);
}

void CQdxMMainParameter::AddPlantWideRows(RecordSet& rs) const {
    const Values& v = m_Values;
    AddReportRow(rs, Text(5065), ChoiceText(1066, v.DataOra, 0, 1, false));
    // Any value other than 0 prints as the second text, so no range check is needed here.
    AddReportRow(rs, Text(5068), Text(v.DayLightSaving == 0 ? 588 : 587));
    AddReportRow(rs, Text(5110), ChoiceText(1111, v.DataLogEnable, 0, 1, true));
    // The interval is printed only with data logging at exactly 1, as it has no effect on the page
    // otherwise.
    if (v.DataLogEnable == 1)
        AddReportRow(rs, Text(5113), ChoiceText(1115, v.DataLogTimeInt, 0, 5, true));
    AddReportRow(rs, Text(5075), ChoiceText(1076, v.DCACEfficiencyEnable, 0, 1, true));
    // The energy source decides the detail row: a meter prints its model, the pulse input its
    // prescaler. The prescaler is kept in thousandths, so 1500 prints as 1.5 with three decimals.
    if (v.DCACEfficiencyEnable == 1) {
        AddReportRow(rs, Text(5140), ChoiceText(1141, v.SourceACEnergy, 0, 1, false));
        if (v.SourceACEnergy != 0)
            AddReportRow(rs, Text(5145), ChoiceText(1134, v.EnergyCounterInstr, 2, 4, true));
        else
            AddReportRow(rs, Text(5143),
                         VbFormat::number(v.DigitalInputPrescaler * 0.001, u"#0.000") + QStringLiteral(" ") +
                             Text(1144));
    }
    AddReportRow(rs, Text(5151), ChoiceText(1152, v.PVEfficiencyEnable, 0, 1, true));
    if (v.PVEfficiencyEnable == 1)
        AddReportRow(rs, Text(5155), ChoiceText(1156, v.PVEfficiencyCalcType, 0, 2, false));
    AddReportRow(rs, Text(5095), ChoiceText(1096, v.StringControlFunction, 0, 2, false));
    // Prints the fixed mask, whatever the password is, even zero.
    AddReportRow(rs, Text(5135), PasswordMask);
    AddReportRow(rs, Text(5080), ChoiceText(1085, v.BaudRate, 0, 3, true));
}

void CQdxMMainParameter::AddAlarmRows(RecordSet& rs) const {
    const Values& v = m_Values;
    AddReportRow(rs, Text(5070), ChoiceText(1072, v.AlarmNegativeCurrentString, 0, 1, true));
    // The alarm-link table has to be attached before a report is made. When it is not, the rows
    // appended up to here stay in rs and the error ends the report.
    if (v.LinkAlarm == nullptr)
        throw ProgramError(ErrorNumber::ObjectNotSet, ClassName(),
                           QStringLiteral("Object variable not set: the alarm-link table of ") + ClassName());
    // The text follows from the code alone: 5 = 2 x 1 + 1 + 2 stands for position index 1 and
    // output index 1, while 0 reads "No alarm".
    AddReportRow(rs, Text(5060), CLinkAlarm::TextAlarmLink(v.AlarmLinkModuleError[0]));
    AddReportRow(rs, Text(5156), CLinkAlarm::TextAlarmLink(v.AlarmLinkTheftFibraOttica));
}
