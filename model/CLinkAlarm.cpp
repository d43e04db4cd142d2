/*
 * Keeps, for each output of each module position, its type, starting state and two link totals,
 * together with bit masks of the digital inputs in use. Accessors go through shared bounds checks
 * that raise an error instead of touching memory outside the tables. Type and starting state share
 * one word, and in the archive row the masks travel inside the alarm-total columns of the first
 * positions. WriteRow packs them and ReadRow unpacks them, so those two must change together.
 */
#include "model/CLinkAlarm.h"

#include "common/Global.h"
#include "common/MUtility.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/VbFormat.h"

#include <utility>

namespace {
constexpr int NoAlarmText = 2620;
constexpr int VirtualAlarmText = 2621;
constexpr int OutputText = 2622;
// An output word with no output there: type 255, starting state 255.
constexpr qint16 NoOutput = -1;
// A mask is a 16-bit word with one bit per module position.
constexpr qint16 MaskBits = 16;

[[noreturn]] void OutOfRange(const QString& what) {
    throw ProgramError(ErrorNumber::SubscriptOutOfRange, ProgramInfo::programFileName(),
                       QStringLiteral("Subscript out of range: ") + what);
}
} // namespace

CLinkAlarm::CLinkAlarm() : CParameterObject(QStringLiteral("CLinkAlarm")) {
    // Every output starts as absent until a type is set or a row is loaded.
    for (auto& position : m_TypeDigOut)
        position.fill(NoOutput);
}

// The table's type is a template parameter so that const getters receive a read-only reference and
// setters a writable one from the same bounds check.
template <typename Table> auto& CLinkAlarm::Output(Table& table, qint16 ModulePos, qint16 Canale) {
    if (ModulePos < 0 || ModulePos >= PositionCount || Canale < 0 || Canale >= OutputCount)
        OutOfRange(QStringLiteral("output %1, %2 of the alarm-link table").arg(ModulePos).arg(Canale));
    return table[ModulePos][Canale];
}

void CLinkAlarm::CheckMask(qint16 Canale) {
    if (Canale < 0 || Canale >= MaskCount)
        OutOfRange(QStringLiteral("input-use mask %1").arg(Canale));
}

// The channel selects the mask and the module position selects the bit within it, so each has its
// own limit.
void CLinkAlarm::CheckMaskBit(qint16 ModulePos, qint16 Canale) {
    CheckMask(Canale);
    if (ModulePos < 0 || ModulePos >= MaskBits)
        OutOfRange(QStringLiteral("bit %1 of input-use mask %2").arg(ModulePos).arg(Canale));
}

qint16 CLinkAlarm::TypeDigOut(qint16 ModulePos, qint16 Canale) const {
    return LoByte(Output(m_TypeDigOut, ModulePos, Canale));
}

void CLinkAlarm::setTypeDigOut(qint16 ModulePos, qint16 Canale, qint16 value) {
    qint16& word = Output(m_TypeDigOut, ModulePos, Canale);
    // The type is the low byte and the starting state the high byte; the other half is put back
    // unchanged. Type 3 with starting state 1 is held as 259.
    word = MakeInt(LoByte(value), HiByte(word));
}

qint16 CLinkAlarm::InitialOutState(qint16 ModulePos, qint16 Canale) const {
    return HiByte(Output(m_TypeDigOut, ModulePos, Canale));
}

void CLinkAlarm::setInitialOutState(qint16 ModulePos, qint16 Canale, qint16 value) {
    qint16& word = Output(m_TypeDigOut, ModulePos, Canale);
    // Only the low byte of the given state is kept, and the output's type is preserved.
    word = MakeInt(LoByte(word), LoByte(value));
}

qint16 CLinkAlarm::TotalLinkAlarm(qint16 ModulePos, qint16 Canale) const {
    return Output(m_TotalLinkAlarm, ModulePos, Canale);
}

void CLinkAlarm::setTotalLinkAlarm(qint16 ModulePos, qint16 Canale, qint16 value) {
    Output(m_TotalLinkAlarm, ModulePos, Canale) = value;
}

qint16 CLinkAlarm::TotalLinkError(qint16 ModulePos, qint16 Canale) const {
    return Output(m_TotalLinkError, ModulePos, Canale);
}

void CLinkAlarm::setTotalLinkError(qint16 ModulePos, qint16 Canale, qint16 value) {
    Output(m_TotalLinkError, ModulePos, Canale) = value;
}

qint16 CLinkAlarm::DigInUse(qint16 ModulePos, qint16 Canale) const {
    CheckMaskBit(ModulePos, Canale);
    return TestBit(m_DigInUseBitMask[Canale], ModulePos) ? 1 : 0;
}

void CLinkAlarm::setDigInUse(qint16 ModulePos, qint16 Canale, qint16 value) {
    CheckMaskBit(ModulePos, Canale);
    // Only the value 1 sets the bit; any other value, not just 0, clears it.
    SetBitWord(value == 1, m_DigInUseBitMask[Canale], ModulePos);
}

qint16 CLinkAlarm::DigInUseBitMask(qint16 Canale) const {
    CheckMask(Canale);
    return m_DigInUseBitMask[Canale];
}

void CLinkAlarm::setDigInUseBitMask(qint16 Canale, qint16 value) {
    CheckMask(Canale);
    m_DigInUseBitMask[Canale] = value;
}

void CLinkAlarm::GetData(CLinkAlarm& Dst) const {
    if (!VerifySameClass(Dst, *this))
        return;
    Dst.m_TypeDigOut = m_TypeDigOut;
    Dst.m_TotalLinkAlarm = m_TotalLinkAlarm;
    Dst.m_TotalLinkError = m_TotalLinkError;
    Dst.m_DigInUseBitMask = m_DigInUseBitMask;
}

void CLinkAlarm::SetData(const CLinkAlarm&) {}

QString CLinkAlarm::TextAlarmLink(qint32 code) {
    // Negative codes are shown as no alarm too, so they never reach the arithmetic below.
    if (code < 0 || code == NoAlarmCode)
        return LoadResString(NoAlarmText);
    if (code == VirtualAlarmCode)
        return LoadResString(VirtualAlarmText);
    // Codes from 2 up number the outputs in pairs: code 5 leaves 3, which gives 3 / 2 + 1 = 2 and
    // 3 % 2 + 1 = 2, the second output of the second pair.
    const qint32 output = code - 2;
    return FormatResString(OutputText, VbFormat::number(output / 2 + 1, u"#0"),
                           VbFormat::number(output % 2 + 1, u"0"));
}

void CLinkAlarm::CustomLoadDataFromADORS(const QVariant& v) {
    // The qualified call is needed because this class's own LoadDataFromADORS does nothing; the
    // row is read only through this method.
    CParameterObject::LoadDataFromADORS(v);
}

void CLinkAlarm::LoadDataFromADORS(const QVariant&) {}

void CLinkAlarm::SetReport(RecordSet&) {}

// Both numbers are zero-based and padded to two digits: prefix "TypeDigOut", position 2, output 1
// gives "m_TypeDigOut_02_01".
QString CLinkAlarm::Column(const char* prefix, qint16 ModulePos, qint16 Canale) {
    return QStringLiteral("m_%1_%2_%3")
        .arg(QLatin1String(prefix))
        .arg(ModulePos, 2, 10, QChar(u'0'))
        .arg(Canale, 2, 10, QChar(u'0'));
}

// The first three positions share their alarm totals' columns with the masks:
// mask k travels in the high bytes of the two columns of position k, its low
// byte with output 1, its high byte with output 2.
CLinkAlarm::OutputTable CLinkAlarm::PackedLinkAlarm() const {
    // Works on a copy, so saving leaves the totals in memory free of mask bits.
    OutputTable work = m_TotalLinkAlarm;
    for (qint16 k = 0; k < MaskCount; ++k) {
        // With mask 0x1234, total 5 for output 1 and 7 for output 2, the two columns hold 0x3405
        // and 0x1207. Only the low byte of a total is stored at these positions, so it must stay
        // within 0..255.
        work[k][0] = MakeInt(LoByte(work[k][0]), LoByte(m_DigInUseBitMask[k]));
        work[k][1] = MakeInt(LoByte(work[k][1]), HiByte(m_DigInUseBitMask[k]));
    }
    return work;
}

const QStringList& CLinkAlarm::RowColumns() {
    // Asked for on every save and load: made once.
    static const QStringList names = [] {
        QStringList all;
        // OutputColumns takes these names in sequence, so the order of loops and of the three
        // prefixes must match the one there.
        for (qint16 pos = 0; pos < PositionCount; ++pos)
            for (qint16 ch = 0; ch < OutputCount; ++ch)
                all << Column("TypeDigOut", pos, ch) << Column("TotalLinkAlarm", pos, ch)
                    << Column("TotalLinkError", pos, ch);
        return all;
    }();
    return names;
}

// Separate table parameters let the writer pass read-only tables and the reader writable ones,
// with the packed copy standing in for the alarm totals in both cases.
template <typename Row, typename Table>
void CLinkAlarm::OutputColumns(Row& row, Table& types, Table& alarms, Table& errors) {
    const QStringList& names = RowColumns();
    qsizetype column = 0;
    for (qint16 pos = 0; pos < PositionCount; ++pos)
        for (qint16 ch = 0; ch < OutputCount; ++ch) {
            row.Column(names.at(column++), types[pos][ch]);
            row.Column(names.at(column++), alarms[pos][ch]);
            row.Column(names.at(column++), errors[pos][ch]);
        }
}

void CLinkAlarm::WriteRow(CRowWriter& row) {
    const OutputTable work = PackedLinkAlarm();
    OutputColumns(row, std::as_const(m_TypeDigOut), work, std::as_const(m_TotalLinkError));
}

void CLinkAlarm::ReadRow(CRowReader& row) {
    // A column that cannot be read keeps what the table held.
    OutputTable work = PackedLinkAlarm();
    OutputColumns(row, m_TypeDigOut, work, m_TotalLinkError);
    for (qint16 k = 0; k < MaskCount; ++k) {
        // Reverses the packing: high bytes 0x34 and 0x12 give back mask 0x1234. The mask must be
        // taken before the next two lines strip those high bytes from the totals.
        m_DigInUseBitMask[k] = MakeInt(HiByte(work[k][0]), HiByte(work[k][1]));
        work[k][0] = LoByte(work[k][0]);
        work[k][1] = LoByte(work[k][1]);
    }
    // Stored only after unpacking, so no mask bits end up in the totals.
    m_TotalLinkAlarm = work;
}
