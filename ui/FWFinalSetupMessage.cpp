/*
 * Shows a wizard page with a title chosen by m_Action and a picture drawn in code. BuildControls
 * creates the picture label, and AfterLoad fills, sizes and centres it each time the window is
 * loaded.
 */
#include "ui/FWFinalSetupMessage.h"

#include "common/CTraceCode.h"
#include "common/Global.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
constexpr int TitleFinished = 1560;
constexpr int TitleCommunication = 1561;
} // namespace

FWFinalSetupMessage::FWFinalSetupMessage(QObject* parent) : CWizardPage(parent) {}

// Works only while the window is loaded; the next load sets the title from m_Action again.
void FWFinalSetupMessage::setTitle(const QString& s) {
    if (lblTitle())
        lblTitle()->setText(s);
}

void FWFinalSetupMessage::BeforeLoad() {
    g_Trace->BugMessage(QStringLiteral("Load form:") + LoadResString(TitleFinished));
}

void FWFinalSetupMessage::BuildControls(QWidget* window) {
    // A provisional place: AfterLoad shrinks the label to the picture and moves it.
    m_Picture = Make<QLabel>(window, 696, 900, 9090, 4845);
    m_Picture->setObjectName(QStringLiteral("picInstr"));
}

void FWFinalSetupMessage::AfterLoad() {
    lblTitle()->setText(LoadResString(m_Action == SettingFinished ? TitleFinished : TitleCommunication));
    const QPixmap logo = LogoInstr();
    m_Picture->setPixmap(logo);
    m_Picture->resize(logo.size());
    // Centred in the client area, in pixels.
    QWidget* window = m_Picture->parentWidget();
    // In a window of 640 x 440 the 220 x 160 picture lands at 210, 140.
    m_Picture->move((window->width() - logo.width()) / 2, (window->height() - logo.height()) / 2);
}

QPixmap FWFinalSetupMessage::LogoInstr() {
    QPixmap logo(220, 160);
    // A new pixmap has undefined content, so it is cleared before drawing.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // A panel under the sun with a tick: the plant is set up.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF2, 0xB1, 0x34));
    painter.drawEllipse(QPointF(170, 40), 28, 28);
    painter.setBrush(QColor(0x23, 0x4E, 0x8C));
    QPainterPath panel;
    panel.moveTo(20, 140);
    panel.lineTo(60, 70);
    panel.lineTo(150, 70);
    panel.lineTo(130, 140);
    panel.closeSubpath();
    painter.drawPath(panel);
    painter.setPen(QPen(QColor(0xDD, 0xE6, 0xF2), 2));
    // Two lines split the panel's height in thirds, their ends following the slanted sides: for i
    // = 1, y is about 93.3 and x runs from about 46.7 to 143.3.
    for (int i = 1; i < 3; ++i) {
        const qreal y = 70 + i * 70.0 / 3;
        painter.drawLine(QPointF(60 - i * 40.0 / 3, y), QPointF(150 - i * 20.0 / 3, y));
    }
    // Joins the middles of the top edge, (60 + 150) / 2 = 105, and the bottom edge, (20 + 130) / 2
    // = 75.
    painter.drawLine(QPointF(105, 70), QPointF(75, 140));
    painter.setPen(QPen(QColor(0x2E, 0x9E, 0x4F), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(140, 115), QPointF(160, 135), QPointF(205, 85)}));
    return logo;
}
