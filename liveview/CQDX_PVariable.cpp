/*
 * Decodes the environment module's block, whose place in the variable memory depends on the module
 * position, into four measurements and their texts. setModulePos has to come before the first
 * decode: while the position is -1, decoding and buffer preparation both return at once. A decode
 * fills the values, then the error and alarm words, then the texts, which depend on both words.
 */
#include "liveview/CQDX_PVariable.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "liveview/LiveValueText.h"
#include "model/CGruppoMaster.h"

namespace {
using T = LiveValueText;

constexpr int StrErrorStatus = 1808;
constexpr int StrCaption = 1811;
constexpr int StrNotPresent = 1812;
constexpr int StrTempModulePV = 1813;
constexpr int StrTempAir = 1814;
constexpr int StrSolarIrradiation = 1815;
constexpr int StrWindSpeed = 1816;
constexpr int StrCelsius = 2600;
constexpr int StrFahrenheit = 2601;
constexpr int StrMetreSecond = 2624;
constexpr int StrFootSecond = 2625;
constexpr int StrWattSquareMetre = 2627;
constexpr int StrWattSquareFoot = 2628;

// An index into the error word, not into the status word: ProcessDataVariable fills it from status
// bit 10.
constexpr qint16 LedModuleAbsent = 6;
} // namespace

CQDX_PVariable::CQDX_PVariable(QObject* parent) : LiveDecoder(parent) {
    AzzeraValoriModulo();
}

void CQDX_PVariable::AzzeraValoriModulo() {
    // Must come before UpdateTextVariable: a module-absent bit left over from the last decode
    // would make it return early and keep the old texts.
    ClearWords();
    m_TempModulePV = m_TempAir = m_SolarIrradiation = m_WindSpeed = T::NotAvailable;
    UpdateTextVariable();
}

void CQDX_PVariable::setModulePos(qint16 value) {
    m_ModulePos = value;
    // The caption is built just here, so it stays empty until the first call, even though the
    // position already starts at -1.
    m_Caption =
        FormatResString(StrCaption, value == -1 ? LoadResString(StrNotPresent) : QString::number(value));
}

void CQDX_PVariable::ProcessDataVariable(const QByteArray& ab) {
    if (m_ModulePos == -1)
        return;
    T::CheckImage(ab, "CQDX_PVariable::ProcessDataVariable");
    T::Trace(QStringLiteral("CQDX_PVariable::ProcessDataVariable()"));
    const int b = T::BlockBytes * m_ModulePos;
    // The cast keeps type codes above 127 positive where char is signed.
    const auto type = static_cast<quint8>(ab.at(b));
    // A wrong type is reported but has no return of its own, so when BugMessage returns, the block
    // is still decoded as an environment module.
    if (type != CGruppoMaster::QdxPB && type != CGruppoMaster::QdxPA)
        g_Trace->BugMessage(
            FormatString(QStringLiteral("Il modulo nella pos. |1 non è un QDX-P!!"), m_ModulePos));
    BeginDecode();
    const qint16 status = T::Word(ab, b + 2);
    const QString trace = QStringLiteral("CQDX_PVariable::CodificaValore(|1,|2,|3)");
    const auto value = [&](int at, float factor) { return T::CodificaValore(ab, at, factor, trace); };
    m_TempModulePV = value(b + 4, 0.1f);
    m_TempAir = value(b + 6, 0.1f);
    m_SolarIrradiation = value(b + 8, 1.0f);
    m_WindSpeed = value(b + 10, 0.1f);
    // Target bit first, status bit second. A status of 0x0400 has bit 10 set and raises error bit
    // 6, module absent; 0x0040 raises alarm bit 0, which marks the module temperature.
    CopyErrorBits(status, {{0, 0}, {1, 5}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 10}});
    CopyAlarmBits(status, {{0, 6}, {1, 7}, {2, 8}, {3, 9}});
    EndDecode();
    UpdateTextVariable();
}

void CQDX_PVariable::UpdateTextVariable() {
    // With the module absent the four texts keep what they last showed, while the numeric values
    // already hold what the new block contained.
    if (TestBit(ErrorBit(), LedModuleAbsent))
        return;
    T::Trace(QStringLiteral("CQDX_PVariable::UpdateTextVariable()"));
    const bool metric = m_UnitaIngFormat == 0;
    const QString degrees = LoadResString(metric ? StrCelsius : StrFahrenheit);
    m_TextTempModulePV = ValueText(m_TempModulePV, 0, QStringLiteral("##0.0 "), degrees);
    m_TextTempAir = ValueText(m_TempAir, 1, QStringLiteral("##0.0 "), degrees);
    m_TextSolarIrradiation = ValueText(m_SolarIrradiation, 2, QStringLiteral("###0 "),
                                       LoadResString(metric ? StrWattSquareMetre : StrWattSquareFoot));
    m_TextWindSpeed = ValueText(m_WindSpeed, 3, QStringLiteral("##0.0 "),
                                LoadResString(metric ? StrMetreSecond : StrFootSecond));
}

QString CQDX_PVariable::ValueText(float value, qint16 alarmBit, const QString& pattern,
                                  const QString& unit) const {
    const bool alarm = TestBit(AlarmBit(), alarmBit);
    T::Trace(QStringLiteral("CQDX_PVariable::CodificaTestoValore(|1,|2,|3,|4)"), value,
             alarm ? QStringLiteral("True") : QStringLiteral("False"), pattern, unit);
    return T::CodificaTestoValore(value, alarm, pattern, unit);
}

void CQDX_PVariable::AzzeraVariableMemory(QByteArray& ab) const {
    // Without this return, position -1 would give a negative offset into the buffer.
    if (m_ModulePos == -1)
        return;
    T::CheckImage(ab, "CQDX_PVariable::AzzeraVariableMemory");
    const int b = T::BlockBytes * m_ModulePos;
    // Either environment type passes the check in ProcessDataVariable, so this one code serves for
    // both.
    ab[b] = CGruppoMaster::QdxPA;
    for (int i = 1; i < T::BlockBytes; ++i)
        ab[b + i] = 0;
}

QString CQDX_PVariable::CaptionErrorStatus() const {
    return LoadResString(StrErrorStatus);
}

QString CQDX_PVariable::CaptionTempModulePV() const {
    return LoadResString(StrTempModulePV);
}

QString CQDX_PVariable::CaptionTempAir() const {
    return LoadResString(StrTempAir);
}

QString CQDX_PVariable::CaptionSolarIrradiation() const {
    return LoadResString(StrSolarIrradiation);
}

QString CQDX_PVariable::CaptionWindSpeed() const {
    return LoadResString(StrWindSpeed);
}
