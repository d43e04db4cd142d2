/*
 * Displays a caption and applies its formatting to the label's own font, alignment and palette.
 * Text starting with "#" first goes through ApplyCaptionFormat, with the label itself as the
 * target, and the local copy is then shown. Other text is shown as it is.
 */
#include "displaycontrols/CaptionLabel.h"

#include "displaycontrols/CtrlTrace.h"
#include "displaycontrols/GlobalIXACtrl.h"
#include "displaycontrols/OleColor.h"
#include "platform/ProgramError.h"

CaptionLabel::CaptionLabel(QWidget* parent)
    : QLabel(parent), m_ForeColor(OleColor::WindowText), m_BackColor(OleColor::ButtonFace) {}

void CaptionLabel::setFontSize(float points) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(points > 0))
        return;
    QFont shown = font();
    shown.setPointSizeF(points);
    setFont(shown);
}

void CaptionLabel::setFontBold(bool bold) {
    QFont shown = font();
    shown.setBold(bold);
    setFont(shown);
}

void CaptionLabel::setAlignment(qint16 alignment) {
    // Values other than 1 and 2 count as left.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == 1)
        horizontal = Qt::AlignRight;
    else if (alignment == 2)
        horizontal = Qt::AlignHCenter;
    QLabel::setAlignment(horizontal | Qt::AlignVCenter);
}

void CaptionLabel::setForeColor(quint32 ole) {
    m_ForeColor = ole;
    QPalette shown = palette();
    // The Disabled group is left out, so a disabled label keeps its separate text colour.
    shown.setColor(QPalette::Active, QPalette::WindowText, OleColor::ToQColor(ole));
    shown.setColor(QPalette::Inactive, QPalette::WindowText, OleColor::ToQColor(ole));
    setPalette(shown);
}

void CaptionLabel::setBackColor(quint32 ole) {
    m_BackColor = ole;
    QPalette shown = palette();
    shown.setColor(QPalette::Window, OleColor::ToQColor(ole));
    setPalette(shown);
    setAutoFillBackground(true);
}

void CaptionLabel::SetFormattedText(const QString& text, quint32 defaultForeColor, quint32 defaultBackColor) {
    QString shown = text;
    if (shown.startsWith(QLatin1Char('#'))) {
        try {
            ApplyCaptionFormat(*this, shown, defaultForeColor, defaultBackColor);
        } catch (const ProgramError& error) {
            CtrlTrace(QStringLiteral("%1: caption head refused, %2 kept: %3")
                          .arg(objectName(), QLabel::text(), error.description()));
            return;
        }
    }
    setText(shown);
}
