/*
 * Shows a status word as a row of coloured labels. Setting the status or the enabled state stores
 * it and repaints every LED from those two values. The label and bar pointers are borrowed and
 * must stay valid as long as they are used here. Adding a label does not paint it; its colour
 * comes with the next status or enabled change.
 */
#include "displaycontrols/CLedBar.h"

#include "displaycontrols/CtrlTrace.h"
#include "displaycontrols/OleColor.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QLabel>

namespace {

const QString Source = QStringLiteral("CLedBar");

void SetBack(QLabel* led, const QColor& colour) {
    QPalette palette = led->palette();
    palette.setColor(QPalette::Window, colour);
    led->setPalette(palette);
    // A QLabel does not fill its background by default, so the palette colour shows only with this
    // set.
    led->setAutoFillBackground(true);
}

} // namespace

CLedBar::CLedBar() {
    for (int i = 0; i < 32; ++i)
        m_Power2[i] = quint32(1) << i;
}

void CLedBar::Create(QWidget* bar) {
    m_Bar = bar;
}

void CLedBar::Add(QLabel* led) {
    if (Count() >= MaxLeds)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, Source,
                           QStringLiteral("Subscript out of range: LED 17"));
    m_Leds.push_back(led);
}

QLabel* CLedBar::Led(qint16 pos, const char* member) const {
    if (pos < 0) {
        CtrlTrace(QStringLiteral("%1 refused: position %2").arg(QLatin1String(member)).arg(pos));
        return nullptr;
    }
    return pos < Count() ? m_Leds[pos] : nullptr;
}

void CLedBar::setLedText(qint16 pos, const QString& text) {
    if (QLabel* led = Led(pos, "LedText"))
        led->setText(text);
}

void CLedBar::setLedToolTipText(qint16 pos, const QString& text) {
    if (QLabel* led = Led(pos, "LedToolTipText"))
        led->setToolTip(text);
}

void CLedBar::setEnabled(bool on) {
    m_Enabled = on;
    RefreshLeds();
}

void CLedBar::setLedStatus(qint16 status) {
    m_LedStatus = status;
    RefreshLeds();
}

quint32 CLedBar::Power2(int index) const {
    if (index < 0 || index > 31)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, Source,
                           QStringLiteral("Subscript out of range: Power2(%1)").arg(index));
    return m_Power2[index];
}

bool CLedBar::IsBitSet(qint16 value, int index) const {
    // Sign extension also sets bits 16 to 31 of a negative status, but the LEDs reach only bits 0
    // to 15: -32768 lights LED 15 alone.
    const auto widened = static_cast<quint32>(static_cast<qint32>(value));
    return (widened & Power2(index)) != 0;
}

void CLedBar::RefreshLeds() {
    if (m_Bar)
        m_Bar->setEnabled(m_Enabled);
    if (!m_Enabled) {
        // Read after the bar is disabled, so this is its disabled-state colour. The LEDs blend
        // into the bar, while the stored status remains for the next enabling.
        const QColor barBack = m_Bar ? m_Bar->palette().color(QPalette::Window) : QColor();
        for (QLabel* led : m_Leds)
            SetBack(led, barBack);
        return;
    }
    // Status 5 turns LEDs 0 and 2 red.
    for (int i = 0; i < Count(); ++i)
        SetBack(m_Leds[i], IsBitSet(m_LedStatus, i) ? OleColor::ToQColor(0x000000FF)
                                                    : OleColor::ToQColor(OleColor::WindowBackground));
}
