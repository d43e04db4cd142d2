/*
 * Turns the master module's block, the first in the variable memory, into numbers and then into
 * display texts. ProcessDataVariable reads the raw words, copies the status bits into the error
 * and alarm words that come from LiveDecoder, and rebuilds the texts last, because a text takes
 * its alarm mark from those words. The unit setting is read while the texts are built, so a change
 * shows at the next decode or reset.
 */
#include "liveview/CQDX_MVariable.h"

#include "common/Global.h"
#include "common/MUtility.h"
#include "liveview/LiveValueText.h"

namespace {
using T = LiveValueText;

constexpr int StrCaption = 1807;
constexpr int StrErrorStatus = 1808;
constexpr int StrTempCh1 = 1809;
constexpr int StrTempCh2 = 1810;
constexpr int StrDigInput = 1834;
constexpr int StrOn = 1845;
constexpr int StrOff = 1846;
constexpr int StrCelsius = 2600;
constexpr int StrFahrenheit = 2601;
} // namespace

CQDX_MVariable::CQDX_MVariable(QObject* parent) : LiveDecoder(parent) {
    AzzeraValoriModulo();
}

void CQDX_MVariable::AzzeraValoriModulo() {
    // The words are cleared before the texts are rebuilt, since ValueText looks up an alarm bit
    // for the measured values.
    ClearWords();
    m_BOSEfficiency = m_TempCh1 = m_TempCh2 = T::NotAvailable;
    m_ACEnergyValue = T::EnergyNotAvailable;
    m_DigInput = T::StateNotAvailable;
    UpdateTextVariable();
}

void CQDX_MVariable::ProcessDataVariable(const QByteArray& ab) {
    T::CheckImage(ab, "CQDX_MVariable::ProcessDataVariable");
    T::Trace(QStringLiteral("CQDX_MVariable::ProcessDataVariable()"));
    BeginDecode();
    const qint16 status = T::Word(ab, 2);
    const QString trace = QStringLiteral("CQDX_MVariable::CodificaValore(|1,|2,|3");
    const auto value = [&](int at, float factor) { return T::CodificaValore(ab, at, factor, trace); };
    m_TempCh1 = value(4, 0.1f);
    m_TempCh2 = value(6, 0.1f);
    m_DigInput = T::Word(ab, 10);
    m_BOSEfficiency = value(8, 0.1f);
    // Kept as the raw 32-bit integer, so that the comparison with EnergyNotAvailable stays exact.
    m_ACEnergyValue = T::Long(ab, 12);
    // A pair holds the target bit, then the status bit it comes from. A status of 0x0080 has just
    // bit 7 set, so it raises alarm bit 0, the one used for the first temperature's text.
    CopyErrorBits(status, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 0}, {6, 1}, {7, 12}});
    CopyAlarmBits(status, {{0, 7}, {1, 8}, {2, 9}});
    EndDecode();
    UpdateTextVariable();
}

void CQDX_MVariable::UpdateTextVariable() {
    T::Trace(QStringLiteral("CQDX_MVariable::UpdateTextVariable()"));
    const QString unit = LoadResString(m_UnitaIngFormat == 0 ? StrCelsius : StrFahrenheit);
    m_TextTempCh1 = ValueText(m_TempCh1, 0, QStringLiteral("##0.0 "), unit);
    m_TextTempCh2 = ValueText(m_TempCh2, 1, QStringLiteral("##0.0 "), unit);
    m_TextBOSEfficiency = ValueText(m_BOSEfficiency, 2, QStringLiteral("##0.0"), QStringLiteral("%"));
    // A state word is 0 or 1; anything else the device sends reads as set.
    if (m_DigInput == T::StateNotAvailable)
        m_TextDigInput = T::DefaultPrefix + T::Dashes;
    else
        m_TextDigInput = LoadResString(m_DigInput != 0 ? StrOff : StrOn);
    m_TextACEnergyValue =
        m_ACEnergyValue == T::EnergyNotAvailable ? T::Dashes : T::EnergyText(m_ACEnergyValue);
}

QString CQDX_MVariable::ValueText(float value, qint16 alarmBit, const QString& pattern,
                                  const QString& unit) const {
    const bool alarm = TestBit(AlarmBit(), alarmBit);
    T::Trace(QStringLiteral("CQDX_MVariable::CodificaTestoValore(|1,|2,|3,|4)"), value,
             alarm ? QStringLiteral("True") : QStringLiteral("False"), pattern, unit);
    return T::CodificaTestoValore(value, alarm, pattern, unit);
}

void CQDX_MVariable::AzzeraVariableMemory(QByteArray& ab) const {
    T::CheckImage(ab, "CQDX_MVariable::AzzeraVariableMemory");
    ab[0] = 1;
    // Starts at 1 to keep the type just written and stops after one block, so the other modules'
    // blocks in the same buffer stay as they are.
    for (int i = 1; i < T::BlockBytes; ++i)
        ab[i] = 0;
}

QString CQDX_MVariable::Caption() const {
    return LoadResString(StrCaption);
}

QString CQDX_MVariable::CaptionErrorStatus() const {
    return LoadResString(StrErrorStatus);
}

QString CQDX_MVariable::CaptionTempCh1() const {
    return LoadResString(StrTempCh1);
}

QString CQDX_MVariable::CaptionTempCh2() const {
    return LoadResString(StrTempCh2);
}

QString CQDX_MVariable::CaptionDigInput() const {
    return LoadResString(StrDigInput);
}
