/*
 * Passes LED calls to the bar it owns and keeps the control's font, handing it to the subclass
 * through ApplyFont after each accepted change.
 */
#include "displaycontrols/LedFontControl.h"

#include "displaycontrols/CLedBar.h"
#include "displaycontrols/HostValues.h"

// ApplyFont is not called here, as the subclass does not exist yet during this constructor.
LedFontControl::LedFontControl(QWidget* parent)
    : QWidget(parent), m_Bar(std::make_unique<CLedBar>()), m_Font(font()) {}

// Defined here because unique_ptr needs the complete CLedBar to delete it, and the header only
// declares that class.
LedFontControl::~LedFontControl() = default;

qint16 LedFontControl::LedStatus() const {
    return m_Bar->LedStatus();
}

void LedFontControl::setLedStatus(qint16 status) {
    m_Bar->setLedStatus(status);
}

void LedFontControl::setLedText(qint16 pos, const QString& text) {
    m_Bar->setLedText(pos, text);
}

void LedFontControl::setLedToolTipText(qint16 pos, const QString& text) {
    m_Bar->setLedToolTipText(pos, text);
}

void LedFontControl::setFont_(const QFont& font) {
    m_Font = font;
    ApplyFont();
}

void LedFontControl::setFontBold(bool on) {
    m_Font.setBold(on);
    ApplyFont();
}

void LedFontControl::setFontName(const QString& name) {
    m_Font.setFamily(name);
    ApplyFont();
}

qint16 LedFontControl::FontSize() const {
    return HostValues::WholePoints(m_Font);
}

void LedFontControl::setFontSize(qint16 points) {
    // metaObject() is virtual, so the trace names the actual subclass. A refused size leaves the
    // font unchanged and nothing is handed on.
    if (HostValues::SetWholePoints(m_Font, points, metaObject()->className()))
        ApplyFont();
}
