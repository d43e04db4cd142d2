/*
 * Holds the outputs and input modes of a digital output module and moves them between the device
 * block, the archive row and the report. Output types, starting states and input modes are also
 * written into the shared alarm-link table by their setters, so the table and the module position
 * must be in place before those setters run. Device and archive reading use the same setters for
 * these values, but write the switching times straight into the fields. Block and row share one
 * order, module type first and then the words of each output; the input modes follow in the row
 * only.
 */
#include "model/CQdxOParameter.h"

#include "common/CDateTimeManager.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "model/CLinkAlarm.h"
#include "model/CheckedIndex.h"
#include "model/ChoiceText.h"
#include "model/MemoryImage.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/VbFormat.h"

namespace {
constexpr int TitleText = 1015;
constexpr int NameHeadText = 2051;
constexpr int ValueHeadText = 2052;
constexpr int OutputLabel = 5251;
constexpr int InputLabel = 5252;
constexpr int TypeText = 1253;
constexpr int FirstOutputTypeText = 1254;
constexpr int StartingStateText = 1260;
constexpr int FirstStartingStateText = 1261;
constexpr int ActivationText = 1265;
constexpr int DeactivationText = 1266;
constexpr int WorkingModeText = 1268;
constexpr int FirstWorkingModeText = 1257;
constexpr int QdxOText = 613;
constexpr int QdxOBText = 616;
constexpr int QdxOAText = 617;
// Codes that have texts: output types 0..4; starting states and working modes 0..1.
constexpr qint16 OutputTypeCount = 5;
constexpr qint16 StateCount = 2;

// Word of the block where output Indice starts; the module type is word 0.
constexpr int FirstOutputWord = 1;
// Column of the archive row that holds input 0's working mode.
constexpr int FirstInputColumn = 13;

// Reads one column; false when it could not be read (the reader keeps the
// failure and reports it once the row is read).
bool ReadColumn(CRowReader& row, const QString& name, qint16& value) {
    const qsizetype failures = row.Failures().size();
    row.Column(name, value);
    return row.Failures().size() == failures;
}

// A switching time in the user's long time form. The holder refuses an hour
// above 23 or a minute above 59 and would keep the time it held before: such
// a time is printed as the stored numbers instead, so the printout shows it.
QString TimeText(CDateTimeManager& holder, qint16 hour, qint16 minute) {
    // The numbers are padded to two digits, so hour 25 and minute 7 are printed as 25:07.
    if (!holder.SetTime(hour, minute, 0))
        return QString::number(hour).rightJustified(2, u'0') + u':' +
               QString::number(minute).rightJustified(2, u'0');
    return holder.LongTimeText();
}

// The holder gives midnight for a time it refuses.
QTime TimeOf(qint16 hour, qint16 minute) {
    // A new holder for each call makes a refused time come out as midnight instead of a time left
    // from an earlier call.
    CDateTimeManager holder;
    holder.SetTime(hour, minute, 0);
    return holder.LongTime();
}

void CheckTime(const QTime& value) {
    // An invalid QTime returns -1 as its hour and minute, which would otherwise be stored as the
    // switching time.
    if (!value.isValid())
        throw ProgramError(ErrorNumber::InvalidArgument, ProgramInfo::programFileName(),
                           QStringLiteral("Invalid procedure call or argument: not a time of day"));
}
} // namespace

CQdxOParameter::CQdxOParameter()
    : CBusModuleParameter(QStringLiteral("CQdxOParameter"), QStringLiteral("_QdxO")) {
    // One group covers the whole block, so the Convert methods ignore their group number.
    m_AddressGroup.Add(0, BlockWords);
}

CQdxOParameter::Output& CQdxOParameter::At(qint16 Indice) {
    return m_Outputs[CheckedIndex(Indice, OutputCount, "output")];
}

const CQdxOParameter::Output& CQdxOParameter::At(qint16 Indice) const {
    // Reuses the check of the other overload. The cast is harmless because that overload only
    // looks up the element and the result is const again here.
    return const_cast<CQdxOParameter*>(this)->At(Indice);
}

qint16 CQdxOParameter::CheckedInput(qint16 Indice) {
    return static_cast<qint16>(CheckedIndex(Indice, InputCount, "DigInUse"));
}

CLinkAlarm* CQdxOParameter::MirrorTable() const {
    g_Trace->BugAssert(m_LinkAlarm != nullptr,
                       QStringLiteral("m_LinkAlarm Is Nothing; situazione non prevista."));
    return m_LinkAlarm;
}

qint16 CQdxOParameter::TypeDigOut(qint16 Indice) const {
    return At(Indice).TypeDigOut;
}

qint16 CQdxOParameter::InitialOutState(qint16 Indice) const {
    return At(Indice).InitialOutState;
}

qint16 CQdxOParameter::OnHour(qint16 Indice) const {
    return At(Indice).OnHour;
}

qint16 CQdxOParameter::OnMinute(qint16 Indice) const {
    return At(Indice).OnMinute;
}

QTime CQdxOParameter::OnTime(qint16 Indice) const {
    const Output& out = At(Indice);
    // An hour such as 25 gives midnight here, while OnHour still returns the stored 25.
    return TimeOf(out.OnHour, out.OnMinute);
}

qint16 CQdxOParameter::OffHour(qint16 Indice) const {
    return At(Indice).OffHour;
}

qint16 CQdxOParameter::OffMinute(qint16 Indice) const {
    return At(Indice).OffMinute;
}

QTime CQdxOParameter::OffTime(qint16 Indice) const {
    const Output& out = At(Indice);
    return TimeOf(out.OffHour, out.OffMinute);
}

qint16 CQdxOParameter::DigInUse(qint16 Indice) const {
    return m_DigInUse[CheckedInput(Indice)];
}

void CQdxOParameter::setTypeDigOut(qint16 Indice, qint16 value) {
    // At checks the index first, so a wrong one raises its error before either the object or the
    // table is changed.
    At(Indice).TypeDigOut = value;
    // The table numbers the modules of its outputs from 0, hence the position less one: the module
    // at position 1 uses entry 0.
    MirrorTable()->setTypeDigOut(static_cast<qint16>(ModuloPos() - 1), Indice, value);
}

void CQdxOParameter::setInitialOutState(qint16 Indice, qint16 value) {
    At(Indice).InitialOutState = value;
    MirrorTable()->setInitialOutState(static_cast<qint16>(ModuloPos() - 1), Indice, value);
}

// Switching times are kept in this object alone; the table receives no copy of them.
void CQdxOParameter::setOnHour(qint16 Indice, qint16 value) {
    At(Indice).OnHour = value;
}

void CQdxOParameter::setOnMinute(qint16 Indice, qint16 value) {
    At(Indice).OnMinute = value;
}

void CQdxOParameter::setOnTime(qint16 Indice, const QTime& value) {
    // Index and time are both checked before the first assignment, so an error leaves the old time
    // whole. Seconds are dropped: 06:30:59 is stored as 6 and 30.
    Output& out = At(Indice);
    CheckTime(value);
    out.OnHour = static_cast<qint16>(value.hour());
    out.OnMinute = static_cast<qint16>(value.minute());
}

void CQdxOParameter::setOffHour(qint16 Indice, qint16 value) {
    At(Indice).OffHour = value;
}

void CQdxOParameter::setOffMinute(qint16 Indice, qint16 value) {
    At(Indice).OffMinute = value;
}

void CQdxOParameter::setOffTime(qint16 Indice, const QTime& value) {
    // Keeps the same order as setOnTime: index, then time, then the two assignments.
    Output& out = At(Indice);
    CheckTime(value);
    out.OffHour = static_cast<qint16>(value.hour());
    out.OffMinute = static_cast<qint16>(value.minute());
}

void CQdxOParameter::setDigInUse(qint16 Indice, qint16 value) {
    m_DigInUse[CheckedInput(Indice)] = value;
    // Unlike the output setters, this passes the position as it stands, the same number
    // ProcessDigInUseMask uses to pick its bit.
    MirrorTable()->setDigInUse(ModuloPos(), Indice, value);
}

QString CQdxOParameter::ModuleName() const {
    switch (m_ModuleType) {
    case TypeQdxO:
        return LoadResString(QdxOText);
    case TypeQdxOA:
        return LoadResString(QdxOAText);
    case TypeQdxOB:
        return LoadResString(QdxOBText);
    // The device block can store any word as the module type, so a code without a name has to be
    // expected here.
    default:
        return QString();
    }
}

// Takes the mode of input Canale from a mask with one bit per module position. The field is set
// directly, so nothing is written back to the table.
void CQdxOParameter::ProcessDigInUseMask(qint16 DigInUseMask, qint16 Canale) {
    m_DigInUse[CheckedInput(Canale)] = TestBit(DigInUseMask, ModuloPos()) ? 1 : 0;
}

void CQdxOParameter::GetData(CQdxOParameter& Dst) const {
    // Copying is done by the destination's SetData, so both directions share one order of steps
    // and the same mirroring.
    if (VerifySameClass(Dst, *this))
        Dst.SetData(*this);
}

void CQdxOParameter::SetData(const CQdxOParameter& Src) {
    if (!VerifySameClass(*this, Src))
        return;
    // Name, table and position first: the lets below mirror into that table
    // at that position.
    setLinkAlarm(Src.m_LinkAlarm);
    CopyPositionFrom(Src);
    setModuleType(Src.m_ModuleType);
    // The setters are used instead of a plain array copy so that the type and starting state of
    // each output also reach the table.
    for (qint16 i = 0; i < OutputCount; ++i) {
        const Output& out = Src.m_Outputs[i];
        setTypeDigOut(i, out.TypeDigOut);
        setInitialOutState(i, out.InitialOutState);
        setOnHour(i, out.OnHour);
        setOnMinute(i, out.OnMinute);
        setOffHour(i, out.OffHour);
        setOffMinute(i, out.OffMinute);
    }
    for (qint16 i = 0; i < InputCount; ++i)
        setDigInUse(i, Src.m_DigInUse[i]);
}

// This order defines the words of an output in the block and in the row.
// ConvertMemorySetupToUserSetup and ReadRow pick the words by number, so a change here must be
// repeated in both.
std::array<qint16, CQdxOParameter::OutputWords> CQdxOParameter::Words(const Output& out) {
    return {out.TypeDigOut, out.InitialOutState, out.OnHour, out.OnMinute, out.OffHour, out.OffMinute};
}

bool CQdxOParameter::ConvertUserSetupToMemorySetup(qint16, QByteArray& ab) {
    // The last word first: a short image is refused before anything is written.
    MemoryImage::Word(ab, BlockWords - 1);
    MemoryImage::SetWord(ab, 0, m_ModuleType);
    for (int i = 0; i < OutputCount; ++i) {
        const auto words = Words(m_Outputs[i]);
        // Output 1 starts at word 1 + 6 = 7, which puts its OnHour, word 2 of the output, at block
        // word 9.
        for (int k = 0; k < OutputWords; ++k)
            MemoryImage::SetWord(ab, FirstOutputWord + OutputWords * i + k, words[k]);
    }
    return true;
}

bool CQdxOParameter::ConvertMemorySetupToUserSetup(qint16, const QByteArray& ab) {
    // The whole block is gathered first: a short image changes nothing.
    std::array<qint16, BlockWords> block{};
    for (int k = 0; k < BlockWords; ++k)
        block[k] = MemoryImage::Word(ab, k);
    // The type is stored without a test against the known codes; SetReport and ModuleName decide
    // what to do with a foreign one.
    m_ModuleType = block[0];
    for (qint16 i = 0; i < OutputCount; ++i) {
        const qint16* words = &block[FirstOutputWord + OutputWords * i];
        // Type and starting state go through the setters to keep the table in step; the four time
        // words have no mirror and are assigned directly.
        setTypeDigOut(i, words[0]);
        setInitialOutState(i, words[1]);
        Output& out = m_Outputs[i];
        out.OnHour = words[2];
        out.OnMinute = words[3];
        out.OffHour = words[4];
        out.OffMinute = words[5];
    }
    return true;
}

void CQdxOParameter::WriteRow(CRowWriter& row) {
    // The running number has to reach 13 after the outputs, one type column plus two outputs of
    // six words, because ReadRow looks for input 0 at FirstInputColumn.
    int column = 0;
    row.Column(BaseColumn(column++), m_ModuleType);
    for (const Output& out : m_Outputs)
        for (const qint16 word : Words(out))
            row.Column(BaseColumn(column++), word);
    for (const qint16 mode : m_DigInUse)
        row.Column(BaseColumn(column++), mode);
}

void CQdxOParameter::ReadRow(CRowReader& row) {
    // A row another module type left behind is not this module's: defaults.
    // So is a row whose type cannot be read (the reader reports that column).
    qint16 storedType = 0;
    // The stored type is compared with the type this object already has, so that type must be set
    // before the row is read.
    if (!ReadColumn(row, BaseColumn(0), storedType) || storedType != m_ModuleType) {
        LoadDefaults();
        return;
    }
    qint16 value = 0;
    for (qint16 i = 0; i < OutputCount; ++i) {
        const int first = FirstOutputWord + OutputWords * i;
        // The value is read into a local first, so a failed column skips the setter and leaves
        // both the field and its mirror as they were.
        if (ReadColumn(row, BaseColumn(first), value))
            setTypeDigOut(i, value);
        if (ReadColumn(row, BaseColumn(first + 1), value))
            setInitialOutState(i, value);
        Output& out = m_Outputs[i];
        // The times are read straight into the fields, since no other object has to follow them.
        row.Column(BaseColumn(first + 2), out.OnHour);
        row.Column(BaseColumn(first + 3), out.OnMinute);
        row.Column(BaseColumn(first + 4), out.OffHour);
        row.Column(BaseColumn(first + 5), out.OffMinute);
    }
    // Each mode passes through setDigInUse, so the table also learns the modes found in the
    // archive.
    for (qint16 i = 0; i < InputCount; ++i)
        if (ReadColumn(row, BaseColumn(FirstInputColumn + i), value))
            setDigInUse(i, value);
}

// Only the outputs and input modes are reset. The module type stays, as do the position and the
// table reference, and the table itself is not written.
void CQdxOParameter::LoadDefaults() {
    m_Outputs.fill(Output{});
    m_DigInUse.fill(0);
}

// The index is used unchecked and must be below OutputCount; SetReport asks for two outputs at
// most. The holder is only a formatter whose time is set again for each row.
void CQdxOParameter::AddOutputRows(RecordSet& rs, qint16 Indice, CDateTimeManager& holder) const {
    const Output& out = m_Outputs[Indice];
    const QString n = VbFormat::number(Indice + 1, u"0");
    const auto label = [&n](int text) { return FormatResString(OutputLabel, n, LoadResString(text)); };
    AddReportRow(rs, label(TypeText),
                 ChoiceText(FirstOutputTypeText, out.TypeDigOut, 0, OutputTypeCount - 1, false));
    // The starting state is shown for alarm outputs only and the two times for timed outputs only.
    // Other types get just their type row, whatever values are stored.
    if (out.TypeDigOut == AlarmOutput)
        AddReportRow(rs, label(StartingStateText),
                     ChoiceText(FirstStartingStateText, out.InitialOutState, 0, StateCount - 1, false));
    if (out.TypeDigOut == TimedOutput) {
        AddReportRow(rs, label(ActivationText), TimeText(holder, out.OnHour, out.OnMinute));
        AddReportRow(rs, label(DeactivationText), TimeText(holder, out.OffHour, out.OffMinute));
    }
}

void CQdxOParameter::SetReport(RecordSet& rs) {
    // The module type decides how many outputs are printed: two for TypeQdxO and one for
    // TypeQdxOA. Any other code, TypeQdxOB included, returns before the title and so adds no rows.
    qint16 outputs = 0;
    if (m_ModuleType == TypeQdxO)
        outputs = 2;
    else if (m_ModuleType == TypeQdxOA)
        outputs = 1;
    else
        return;

    AddReportRow(rs, QStringLiteral("#SBAC#") + ModuleName() + u' ' +
                         FormatResString(TitleText, VbFormat::number(ModuloPos(), u"#0")));
    AddReportRow(rs, LoadResString(NameHeadText), LoadResString(ValueHeadText));
    // One holder serves the whole report.
    CDateTimeManager holder;
    for (qint16 i = 0; i < outputs; ++i)
        AddOutputRows(rs, i, holder);
    // Input modes are printed for TypeQdxOA alone, numbered from 1 although the array starts at 0.
    if (m_ModuleType != TypeQdxOA)
        return;
    for (qint16 i = 0; i < InputCount; ++i)
        AddReportRow(
            rs, FormatResString(InputLabel, VbFormat::number(i + 1, u"0"), LoadResString(WorkingModeText)),
            ChoiceText(FirstWorkingModeText, m_DigInUse[i], 0, StateCount - 1, false));
}
