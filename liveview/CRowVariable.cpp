/*
 * Holds one table row, which may be a string module, an I/O module, a title or empty. Create fixes
 * the row's type and position once and lays out its initial texts; ProcessDataVariable then
 * decodes the row's own block, choosing the string or the I/O layout by type, and rewrites the
 * texts. Both layouts fill the same error and alarm words, so the text code can test them alike.
 * The link data, when set, decides how inputs and outputs are worded and which inputs count as
 * alarms.
 */
#include "liveview/CRowVariable.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "liveview/LiveValueText.h"
#include "model/CGruppoMaster.h"
#include "model/CLinkAlarm.h"
#include "platform/VbFormat.h"

namespace {
using T = LiveValueText;

// String table.
constexpr int StrQdxO = 1822;
constexpr int StrQdxS = 1823;
constexpr int StrQdxSC = 1824;
constexpr int StrQdxOA = 1825;
constexpr int StrStatus = 1826;
constexpr int StrIn = 1827;
constexpr int StrOut = 1828;
constexpr int StrAlarmInput = 1832;
constexpr int StrQdxOB = 1833;
constexpr int StrErrors = 1821;
constexpr int StrAlarm = 1840;
constexpr int StrOk = 1841;
constexpr int StrOn = 1845;
constexpr int StrOff = 1846;
constexpr int StrOutOff = 1847;
constexpr int StrOutOn = 1848;

// Both decoders map their own status bit to this error bit: bit 9 for string modules, bit 2 for
// I/O modules.
constexpr qint16 LedModuleAbsent = 4;

// A state word is 0 or 1; anything else the device sends reads as set.
bool IsSet(qint16 state) {
    return state != 0;
}
} // namespace

CRowVariable::CRowVariable(QObject* parent) : LiveDecoder(parent) {
    AzzeraValoriModulo();
}

void CRowVariable::AzzeraValoriModulo() {
    // A reset touches the values and words but not the column texts, which stay until something
    // rewrites them.
    m_EnergiaDC = T::EnergyNotAvailable;
    m_ControlloStringa = T::StateNotAvailable;
    m_EfficienzaStringa = m_Potenza = m_Current = m_Voltage = T::NotAvailable;
    m_StatusIn1 = m_StatusIn2 = m_StatusIn3 = T::StateNotAvailable;
    m_StatusOut1 = m_StatusOut2 = T::StateNotAvailable;
    ClearWords();
    // Cleared along with the values, so it has to be set again after a reset; until then the
    // string control column shows dashes.
    m_StringControlFunction = 0;
}

bool CRowVariable::IsStringRow() const {
    return m_ModuleType == CGruppoMaster::QdxS || m_ModuleType == CGruppoMaster::QdxSC;
}

bool CRowVariable::IsIORow() const {
    return m_ModuleType == CGruppoMaster::QdxO || m_ModuleType == CGruppoMaster::QdxOB ||
           m_ModuleType == CGruppoMaster::QdxOA;
}

void CRowVariable::Create(qint16 ModuleType, qint16 ModulePos) {
    // The layout is meant to be made once per object; a second call is reported with the type and
    // position it was given.
    g_Trace->BugAssert(!m_Created, FormatString(QStringLiteral("Impossibile creare 2 volte CRowVariable "
                                                               "(ModuleType=|1 ModulePos=|2)"),
                                                ModuleType, ModulePos));
    m_Created = true;
    m_ModuleType = ModuleType;
    m_ModulePos = ModulePos;
    // Columns 1 to 6 start as dashes, so a row that is never decoded still shows placeholders.
    // Column 7 stays empty except in the title row.
    for (int c = 1; c <= 6; ++c)
        m_TextCol[c] = T::DefaultPrefix + T::Dashes;
    m_TextCol[7].clear();
    switch (ModuleType) {
    case CGruppoMaster::QdxS:
        m_TextCol[0] = FormatResString(StrQdxS, ModulePos);
        break;
    case CGruppoMaster::QdxSC:
        m_TextCol[0] = FormatResString(StrQdxSC, ModulePos);
        break;
    case CGruppoMaster::QdxO:
        m_TextCol[0] = FormatResString(StrQdxO, ModulePos);
        break;
    case CGruppoMaster::QdxOB:
        m_TextCol[0] = FormatResString(StrQdxOB, ModulePos);
        break;
    case CGruppoMaster::QdxOA:
        m_TextCol[0] = FormatResString(StrQdxOA, ModulePos);
        break;
    case TitleRowQDX_O:
        m_TextCol[0].clear();
        for (int c = 1; c <= 4; ++c)
            m_TextCol[c] = LoadResString(StrStatus);
        m_TextCol[7] = LoadResString(StrErrors);
        break;
    default:
        break;
    }
}

void CRowVariable::ProcessDataVariable(const QByteArray& ab) {
    if (m_ModulePos == -1)
        return;
    T::CheckImage(ab, "CRowVariable::ProcessDataVariable");
    T::Trace(QStringLiteral("CRowVariable::ProcessDataVariable() ModulePos=|1"), m_ModulePos);
    const int b = T::BlockBytes * m_ModulePos;
    // The type is compared before the row kind is looked at, so a mismatch is reported for any row
    // that has a position.
    if (static_cast<quint8>(ab.at(b)) != m_ModuleType)
        g_Trace->BugMessage(FormatString(
            QStringLiteral("Il modulo nella pos. |1 non corrisponde a quello atteso!!"), m_ModulePos));
    // Title and empty rows have no layout to decode, and leaving here also keeps BeginDecode and
    // EndDecode paired.
    if (!IsStringRow() && !IsIORow())
        return;
    BeginDecode();
    const qint16 status = T::Word(ab, b + 2);
    if (IsStringRow())
        DecodeString(ab, b, status);
    else
        DecodeIO(ab, b, status);
    EndDecode();
    UpdateTextVariable();
}

void CRowVariable::DecodeString(const QByteArray& ab, int b, qint16 status) {
    const QString trace = QStringLiteral("CRowVariable::CodificaValore(|1,|2,|3)");
    const auto value = [&](int at, float factor) { return T::CodificaValore(ab, at, factor, trace); };
    m_Voltage = value(b + 4, 0.1f);
    m_Current = value(b + 6, 0.01f);
    m_Potenza = value(b + 8, 0.01f);
    m_EfficienzaStringa = value(b + 10, 0.1f);
    // Status bit 8 is used twice: here as the 0 or 1 control state, and below as alarm bit 4. A
    // status of 0x0100 therefore sets both. The unsigned cast keeps a set top bit from being
    // sign-extended.
    m_ControlloStringa = TestBit(static_cast<quint16>(status), 8) ? 1 : 0;
    m_EnergiaDC = T::Long(ab, b + 12);
    CopyErrorBits(status, {{0, 0}, {1, 3}, {2, 1}, {3, 2}, {4, 9}});
    CopyAlarmBits(status, {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 8}});
}

void CRowVariable::DecodeIO(const QByteArray& ab, int b, qint16 status) {
    m_StatusIn1 = T::Word(ab, b + 4);
    m_StatusIn2 = T::Word(ab, b + 6);
    // The words at offsets 8 and 10 change meaning with the type: outputs 1 and 2 for QdxO, input
    // 3 and output 1 for the other two types. The state a type lacks is marked not available, so
    // no value from an earlier decode survives.
    if (m_ModuleType == CGruppoMaster::QdxO) {
        m_StatusIn3 = T::StateNotAvailable;
        m_StatusOut1 = T::Word(ab, b + 8);
        m_StatusOut2 = T::Word(ab, b + 10);
    } else {
        m_StatusIn3 = T::Word(ab, b + 8);
        m_StatusOut1 = T::Word(ab, b + 10);
        m_StatusOut2 = T::StateNotAvailable;
        const qint16 inputs[] = {m_StatusIn1, m_StatusIn2, m_StatusIn3};
        // An input raises its alarm bit just when its state is exactly 1 and the link data gives
        // exactly 1 for its use. A state of 2 reads as set in the texts but raises no alarm. QdxO
        // inputs do not pass through here.
        for (qint16 c = 0; c < 3; ++c)
            SetAlarmBit(c, inputs[c] == 1 && DigInUse(c) == 1);
    }
    CopyErrorBits(status, {{0, 0}, {1, 1}, {4, 2}});
}

void CRowVariable::UpdateTextVariable() {
    if (!IsStringRow() && !IsIORow())
        return;
    // The columns keep their previous texts while the module is absent, although the values have
    // already been decoded.
    if (TestBit(ErrorBit(), LedModuleAbsent))
        return;
    T::Trace(QStringLiteral("CRowVariable::UpdateTextVariable()"));
    if (IsStringRow())
        UpdateStringTexts();
    else
        UpdateIOTexts();
}

void CRowVariable::UpdateStringTexts() {
    // Columns run opposite to the alarm bits: voltage is column 6 with bit 0, efficiency column 3
    // with bit 3.
    m_TextCol[6] = ValueText(m_Voltage, 0, QStringLiteral("###0.0"));
    m_TextCol[5] = ValueText(m_Current, 1, QStringLiteral("#0.00"));
    m_TextCol[4] = ValueText(m_Potenza, 2, QStringLiteral("#0.00"));
    m_TextCol[3] = ValueText(m_EfficienzaStringa, 3, QStringLiteral("##0.0"));
    m_TextCol[2] = T::DefaultPrefix + T::Dashes;
    // The dashes set above remain when string control is off for this row or no state has been
    // decoded.
    if (m_StringControlFunction != 0 && m_ControlloStringa != T::StateNotAvailable)
        m_TextCol[2] = m_ControlloStringa > 0 ? T::AlarmPrefix + LoadResString(StrAlarm)
                                              : T::DefaultPrefix + LoadResString(StrOk);
    m_TextCol[1] =
        T::DefaultPrefix + (m_EnergiaDC == T::EnergyNotAvailable ? T::Dashes : T::EnergyText(m_EnergiaDC));
}

void CRowVariable::UpdateIOTexts() {
    m_TextCol[1] = GetTextInStatus(1, m_StatusIn1, DigInUse(0));
    m_TextCol[2] = GetTextInStatus(2, m_StatusIn2, DigInUse(1));
    // QdxO shows two outputs, QdxOA its third input and one output. A QdxOB row matches neither
    // branch, so its columns 3 and 4 keep the dashes from Create.
    if (m_ModuleType == CGruppoMaster::QdxO) {
        m_TextCol[3] = GetTextOutStatus(1, m_StatusOut1, 0);
        m_TextCol[4] = GetTextOutStatus(2, m_StatusOut2, 1);
    } else if (m_ModuleType == CGruppoMaster::QdxOA) {
        m_TextCol[3] = GetTextInStatus(3, m_StatusIn3, DigInUse(2));
        m_TextCol[4] = GetTextOutStatus(1, m_StatusOut1, 0);
    }
    m_TextCol[5] = m_TextCol[6] = T::DefaultPrefix + T::Dashes;
}

QString CRowVariable::ValueText(float value, qint16 alarmBit, const QString& pattern) const {
    const bool alarm = TestBit(AlarmBit(), alarmBit);
    T::Trace(QStringLiteral("CRowVariable::CodificaTestoValore(|1,|2,|3)"), value,
             alarm ? QStringLiteral("True") : QStringLiteral("False"), pattern);
    return T::CodificaTestoValore(value, alarm, pattern);
}

qint16 CRowVariable::DigInUse(qint16 channel) const {
    // Inputs are looked up by the module position itself, while GetTextOutStatus uses the position
    // minus one: a module at 3 asks with 3 here and with 2 there. Without link data an input
    // counts as not in use.
    return m_LinkAlarm ? m_LinkAlarm->DigInUse(m_ModulePos, channel) : 0;
}

QString CRowVariable::GetTextInStatus(qint16 n, qint16 state, qint16 use) const {
    T::Trace(QStringLiteral("CRowVariable::GetTextInStatus(|1,|2,|3)"), n, state, use);
    const QString label = FormatResString(StrIn, VbFormat::number(n, u"0"));
    if (state == T::StateNotAvailable)
        return T::DefaultPrefix + label + T::Dashes;
    // The wording flips with the use: for a linked input state 1 reads as on, for an unlinked one
    // state 1 reads as off and 0 as on. The prefix flag needs exactly 1, so state 2 on a linked
    // input reads as on without it.
    if (use != 0)
        return T::Prefix(state == 1) + FormatResString(StrAlarmInput, n) +
               LoadResString(IsSet(state) ? StrOn : StrOff) + QStringLiteral(" ( L )");
    return T::DefaultPrefix + label + LoadResString(IsSet(state) ? StrOff : StrOn);
}

QString CRowVariable::GetTextOutStatus(qint16 n, qint16 state, qint16 channel) const {
    const qint16 index = static_cast<qint16>(m_ModulePos - 1);
    // Without link data the start state becomes 255, which never triggers the inversion below, and
    // the link counts become 0.
    const qint16 type = m_LinkAlarm ? m_LinkAlarm->TypeDigOut(index, channel) : 255;
    const qint16 start = m_LinkAlarm ? m_LinkAlarm->InitialOutState(index, channel) : 255;
    const qint16 alarms = m_LinkAlarm ? m_LinkAlarm->TotalLinkAlarm(index, channel) : 0;
    const qint16 errors = m_LinkAlarm ? m_LinkAlarm->TotalLinkError(index, channel) : 0;
    T::Trace(QStringLiteral("CRowVariable::GetTextOutStatus(|1,|2,|3,|4,|5,|6)"), n, state, type, start,
             alarms, errors);
    const QString label = FormatResString(StrOut, n);
    if (state == T::StateNotAvailable)
        return T::DefaultPrefix + label + T::Dashes;
    bool on = IsSet(state);
    // Other output types show the raw state, with no prefix, no marks and no inversion, so this
    // return must stay ahead of those steps.
    if (type != CLinkAlarm::AlarmOutput)
        return label + FormatResString(on ? StrOutOn : StrOutOff, QString());
    QString marks;
    // Linked alarms add "#" and linked errors add "+"; with both, the marks read "( # + )".
    if (alarms > 0 || errors > 0) {
        marks = QStringLiteral("( ");
        if (alarms > 0)
            marks += QStringLiteral("# ");
        if (errors > 0)
            marks += QStringLiteral("+ ");
        marks += QStringLiteral(")");
    }
    // An output that starts at 1 is active when it drops: start 1 with state 0 shows as on, and
    // start 1 with state 1 as off.
    if (start == 1)
        on = !on;
    return T::Prefix(on) + label + FormatResString(on ? StrOutOn : StrOutOff, marks);
}

void CRowVariable::AzzeraVariableMemory(QByteArray& ab) const {
    if (m_ModulePos == -1)
        return;
    T::CheckImage(ab, "CRowVariable::AzzeraVariableMemory");
    const int b = T::BlockBytes * m_ModulePos;
    // Writing the row's own type lets a later decode of this buffer pass the type check, and the
    // zeroed status raises neither module absent nor string control.
    ab[b] = static_cast<char>(m_ModuleType);
    for (int i = 1; i < T::BlockBytes; ++i)
        ab[b + i] = 0;
}
