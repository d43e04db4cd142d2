/*
 * Wraps one inner label as a host control with saved properties. Text, font, tooltip and enabled
 * state live in the label itself, while colours, frame and alignment codes are held in fields and
 * pushed to it by the Apply methods. Setters change the state first and emit PropertyChanged last,
 * so a listener reading back gets the new value; loading bypasses the setters and emits nothing.
 * Mouse events are caught on the label by an event filter and sent on as signals with coordinates
 * in twips.
 */
#include "displaycontrols/LabelExIXA.h"

#include "displaycontrols/GlobalIXACtrl.h"
#include "displaycontrols/HostValues.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

const QString Source = QStringLiteral("LabelExIXA");

// Each button is one bit, so left and right held together give 1 + 2 = 3.
qint16 ButtonCode(Qt::MouseButtons buttons) {
    return static_cast<qint16>(((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0) |
                               ((buttons & Qt::MiddleButton) ? 4 : 0));
}

// Shift is 1, Control 2 and Alt 4; Shift with Alt gives 5.
qint16 ShiftCode(Qt::KeyboardModifiers modifiers) {
    return static_cast<qint16>(((modifiers & Qt::ShiftModifier) ? 1 : 0) |
                               ((modifiers & Qt::ControlModifier) ? 2 : 0) | ((modifiers & Qt::AltModifier) ? 4 : 0));
}

// Always throws, so the setters call it before they store anything, and a refused code leaves both
// field and label untouched.
void RefuseCode(const char* property, qint16 value) {
    throw ProgramError(ErrorNumber::InvalidPropertyValue, Source,
                       QStringLiteral("Invalid property value: %1 = %2").arg(QLatin1String(property)).arg(value));
}

} // namespace

LabelExIXA::LabelExIXA(QWidget* parent) : QWidget(parent), m_Label(new QLabel(QStringLiteral("Label1"), this)) {
    m_Label->setObjectName(QStringLiteral("lbl"));
    m_Label->setGeometry(0, 0, width(), height());
    // The label covers the whole control and is what the mouse hits, so its events have to be
    // caught there.
    m_Label->installEventFilter(this);
    ApplyColours();
    ApplyFrame();
    ApplyAlignment();
}

void LabelExIXA::resizeEvent(QResizeEvent*) {
    m_Label->setGeometry(0, 0, width(), height());
}

// Starts from the label's present palette to keep its other roles. Setting a role without a colour
// group sets it for the disabled state too, so a disabled label keeps ForeColor. With BackStyle 0
// the back colour is still stored in the palette, but the label does not fill its background with
// it.
void LabelExIXA::ApplyColours() {
    QPalette palette = m_Label->palette();
    palette.setColor(QPalette::WindowText, OleColor::ToQColor(m_ForeColor));
    palette.setColor(QPalette::Window, OleColor::ToQColor(m_BackColor));
    m_Label->setPalette(palette);
    m_Label->setAutoFillBackground(m_BackStyle == 1);
}

// Appearance shows only while there is a border: sunken for 1, a plain box for 0. With BorderStyle
// 0 it is merely remembered.
void LabelExIXA::ApplyFrame() {
    if (m_BorderStyle == 0)
        m_Label->setFrameStyle(QFrame::NoFrame);
    else
        m_Label->setFrameStyle(m_Appearance == 1 ? (QFrame::Panel | QFrame::Sunken) : (QFrame::Box | QFrame::Plain));
}

void LabelExIXA::ApplyAlignment() {
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (m_Alignment == 1)
        horizontal = Qt::AlignRight;
    else if (m_Alignment == 2)
        horizontal = Qt::AlignHCenter;
    m_Label->setAlignment(horizontal | Qt::AlignTop);
}

// There is no test for an unchanged value: assigning the same colour again also reports a change.
void LabelExIXA::setBackColor(quint32 ole) {
    m_BackColor = ole;
    ApplyColours();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void LabelExIXA::setForeColor(quint32 ole) {
    m_ForeColor = ole;
    ApplyColours();
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

// A widget counts as disabled when its parent is, so this reads false while the control itself is
// disabled, whatever was last assigned to the label.
bool LabelExIXA::Enabled() const {
    return m_Label->isEnabled();
}

void LabelExIXA::setEnabledLabel(bool on) {
    m_Label->setEnabled(on);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

QString LabelExIXA::FontName() const {
    return m_Label->font().family();
}

// Emits nothing itself, so that each font setter reports exactly one change, under its own
// property name.
void LabelExIXA::SetLabelFont(const QFont& font) {
    m_Label->setFont(font);
}

void LabelExIXA::setFontName(const QString& name) {
    // The label's font is copied, changed in one attribute and set again, which keeps the other
    // attributes. The setters below work the same way.
    QFont font = m_Label->font();
    font.setFamily(name);
    SetLabelFont(font);
    emit PropertyChanged(QStringLiteral("FontName"));
}

float LabelExIXA::FontSize() const {
    return static_cast<float>(m_Label->font().pointSizeF());
}

void LabelExIXA::setFontSize(float points) {
    // Written as a negation so that NaN is refused as well. A caption head with "F00" converts to
    // 0 and also ends here.
    if (!(points > 0))
        throw ProgramError(ErrorNumber::InvalidPropertyValue, Source,
                           QStringLiteral("Invalid property value: FontSize = %1").arg(points));
    QFont font = m_Label->font();
    font.setPointSizeF(points);
    SetLabelFont(font);
    emit PropertyChanged(QStringLiteral("FontSize"));
}

bool LabelExIXA::FontBold() const {
    return m_Label->font().bold();
}

void LabelExIXA::setFontBold(bool on) {
    QFont font = m_Label->font();
    font.setBold(on);
    SetLabelFont(font);
    emit PropertyChanged(QStringLiteral("FontBold"));
}

bool LabelExIXA::FontItalic() const {
    return m_Label->font().italic();
}

void LabelExIXA::setFontItalic(bool on) {
    QFont font = m_Label->font();
    font.setItalic(on);
    SetLabelFont(font);
    emit PropertyChanged(QStringLiteral("FontItalic"));
}

bool LabelExIXA::FontStrikethru() const {
    return m_Label->font().strikeOut();
}

void LabelExIXA::setFontStrikethru(bool on) {
    QFont font = m_Label->font();
    font.setStrikeOut(on);
    SetLabelFont(font);
    emit PropertyChanged(QStringLiteral("FontStrikethru"));
}

bool LabelExIXA::FontUnderline() const {
    return m_Label->font().underline();
}

void LabelExIXA::setFontUnderline(bool on) {
    QFont font = m_Label->font();
    font.setUnderline(on);
    SetLabelFont(font);
    emit PropertyChanged(QStringLiteral("FontUnderline"));
}

// The scale values are stored, reported and saved, but nothing in this class computes with them:
// mouse coordinates stay in twips whatever ScaleMode says.
void LabelExIXA::setScaleLeft(float value) {
    m_ScaleLeft = value;
    emit PropertyChanged(QStringLiteral("ScaleLeft"));
}

void LabelExIXA::setScaleTop(float value) {
    m_ScaleTop = value;
    emit PropertyChanged(QStringLiteral("ScaleTop"));
}

void LabelExIXA::setScaleWidth(float value) {
    m_ScaleWidth = value;
    emit PropertyChanged(QStringLiteral("ScaleWidth"));
}

void LabelExIXA::setScaleHeight(float value) {
    m_ScaleHeight = value;
    emit PropertyChanged(QStringLiteral("ScaleHeight"));
}

void LabelExIXA::setScaleMode(qint16 value) {
    m_ScaleMode = value;
    emit PropertyChanged(QStringLiteral("ScaleMode"));
}

void LabelExIXA::setFontTransparent(bool on) {
    m_FontTransparent = on;
    emit PropertyChanged(QStringLiteral("FontTransparent"));
}

QFont LabelExIXA::Font() const {
    return m_Label->font();
}

// Replaces all font attributes at once and reports only "Font", not the single font properties.
void LabelExIXA::setFont_(const QFont& font) {
    SetLabelFont(font);
    emit PropertyChanged(QStringLiteral("Font"));
}

void LabelExIXA::setAppearance(qint16 value) {
    if (value != 0 && value != 1)
        RefuseCode("Appearance", value);
    m_Appearance = value;
    ApplyFrame();
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void LabelExIXA::setBackStyle(qint16 value) {
    if (value != 0 && value != 1)
        RefuseCode("BackStyle", value);
    m_BackStyle = value;
    ApplyColours();
    emit PropertyChanged(QStringLiteral("BackStyle"));
}

void LabelExIXA::setBorderStyle(qint16 value) {
    if (value != 0 && value != 1)
        RefuseCode("BorderStyle", value);
    m_BorderStyle = value;
    ApplyFrame();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

QString LabelExIXA::Caption() const {
    return m_Label->text();
}

void LabelExIXA::setCaption(const QString& text) {
    m_Label->setText(text);
    emit PropertyChanged(QStringLiteral("Caption"));
}

void LabelExIXA::setAlignment(qint16 value) {
    if (value < 0 || value > 2)
        RefuseCode("Alignment", value);
    m_Alignment = value;
    ApplyAlignment();
    emit PropertyChanged(QStringLiteral("Alignment"));
}

QString LabelExIXA::ToolTipText() const {
    return m_Label->toolTip();
}

void LabelExIXA::setToolTipText(const QString& text) {
    m_Label->setToolTip(text);
    emit PropertyChanged(QStringLiteral("ToolTipText"));
}

// "#F12S1#Hello" sets size 12 and bold, then the caption "Hello", and reports FontSize, FontBold
// and Caption in that order. If a group throws, setCaption is not reached; what was applied before
// it stays and has already been reported. A text with no second "#" is shown whole, including its
// first one.
void LabelExIXA::setCaptionEx(const QString& text) {
    QString shown = text;
    if (shown.startsWith(QLatin1Char('#')))
        ApplyCaptionFormat(*this, shown, m_ForeColorDefault, m_BackColorDefault);
    setCaption(shown);
}

void LabelExIXA::setBackColorDefault(quint32 ole) {
    m_BackColorDefault = ole;
    emit PropertyChanged(QStringLiteral("BackColorDefault"));
}

void LabelExIXA::setForeColorDefault(quint32 ole) {
    m_ForeColorDefault = ole;
    emit PropertyChanged(QStringLiteral("ForeColorDefault"));
}

void LabelExIXA::Refresh() {
    m_Label->update();
}

void LabelExIXA::Scale_(float, float, float, float) {}

// Serves as the default of Font in both loading and saving: a font equal to the surrounding one is
// not saved and is taken from the surroundings again at the next load.
QFont LabelExIXA::AmbientFont() const {
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// Loading assigns straight to the label and the stored fields, with no
// change notice; a value out of its range keeps the current one.
void LabelExIXA::ReadProperties(const QVariantMap& bag) {
    auto value = [&bag](const char* name, const QVariant& fallback) {
        return bag.value(QLatin1String(name), fallback);
    };
    m_BackColor = value("BackColor", OleColor::ButtonFace).toUInt();
    m_ForeColor = value("ForeColor", OleColor::ButtonText).toUInt();
    // A missing entry means disabled, in step with WriteProperties, which leaves out false and
    // writes true.
    m_Label->setEnabled(value("Enabled", false).toBool());
    QFont font = m_Label->font();
    const QString family = value("FontName", QString()).toString();
    // An empty name or a size of 0 stands for "not saved" and keeps what the label's font already
    // has.
    if (!family.isEmpty())
        font.setFamily(family);
    const double size = value("FontSize", 0.0).toDouble();
    if (size > 0)
        font.setPointSizeF(size);
    font.setBold(value("FontBold", false).toBool());
    font.setItalic(value("FontItalic", false).toBool());
    font.setStrikeOut(value("FontStrikethru", false).toBool());
    font.setUnderline(value("FontUnderline", false).toBool());
    m_Label->setFont(font);
    m_ScaleLeft = value("ScaleLeft", 0.0f).toFloat();
    m_ScaleTop = value("ScaleTop", 0.0f).toFloat();
    m_ScaleWidth = value("ScaleWidth", 0.0f).toFloat();
    m_ScaleHeight = value("ScaleHeight", 0.0f).toFloat();
    m_ScaleMode = static_cast<qint16>(value("ScaleMode", 0).toInt());
    m_FontTransparent = value("FontTransparent", false).toBool();
    // The font read last decides.
    m_Label->setFont(value("Font", AmbientFont()).value<QFont>());
    // The range is checked on the int, before narrowing: 65537 is rejected here, whereas a qint16
    // would have turned it into 1. A missing entry gives the fallback, an out-of-range one the
    // current value, and text that is no number reads as 0.
    auto code = [&value](const char* name, qint16 fallback, qint16 current, qint16 highest) {
        const int read = value(name, fallback).toInt();
        return read >= 0 && read <= highest ? static_cast<qint16>(read) : current;
    };
    m_Appearance = code("Appearance", 1, m_Appearance, 1);
    m_BackStyle = code("BackStyle", 1, m_BackStyle, 1);
    m_BorderStyle = code("BorderStyle", 0, m_BorderStyle, 1);
    m_Label->setText(value("Caption", QStringLiteral("Label1")).toString());
    m_Alignment = code("Alignment", 0, m_Alignment, 2);
    m_Label->setToolTip(value("ToolTipText", QString()).toString());
    m_BackColorDefault = value("BackColorDefault", OleColor::ButtonFace).toUInt();
    m_ForeColorDefault = value("ForeColorDefault", OleColor::ButtonText).toUInt();
    // The fields were assigned directly, so the label takes on colours, frame and alignment only
    // with these three calls.
    ApplyColours();
    ApplyFrame();
    ApplyAlignment();
}

// Each fallback here must equal the one ReadProperties uses for the same name. A value left out of
// the bag is restored from that other fallback, so changing only one side would alter it on
// reload.
QVariantMap LabelExIXA::WriteProperties() const {
    QVariantMap bag;
    HostValues::PutUnlessDefault(bag, "BackColor", m_BackColor, OleColor::ButtonFace);
    HostValues::PutUnlessDefault(bag, "ForeColor", m_ForeColor, OleColor::ButtonText);
    HostValues::PutUnlessDefault(bag, "Enabled", Enabled(), false);
    HostValues::PutUnlessDefault(bag, "FontName", FontName(), QString());
    HostValues::PutUnlessDefault(bag, "FontSize", double(FontSize()), 0.0);
    HostValues::PutUnlessDefault(bag, "FontBold", FontBold(), false);
    HostValues::PutUnlessDefault(bag, "FontItalic", FontItalic(), false);
    HostValues::PutUnlessDefault(bag, "FontStrikethru", FontStrikethru(), false);
    HostValues::PutUnlessDefault(bag, "FontUnderline", FontUnderline(), false);
    HostValues::PutUnlessDefault(bag, "ScaleLeft", m_ScaleLeft, 0.0f);
    HostValues::PutUnlessDefault(bag, "ScaleTop", m_ScaleTop, 0.0f);
    HostValues::PutUnlessDefault(bag, "ScaleWidth", m_ScaleWidth, 0.0f);
    HostValues::PutUnlessDefault(bag, "ScaleHeight", m_ScaleHeight, 0.0f);
    HostValues::PutUnlessDefault(bag, "ScaleMode", m_ScaleMode, qint16(0));
    HostValues::PutUnlessDefault(bag, "FontTransparent", m_FontTransparent, false);
    HostValues::PutUnlessDefault(bag, "Font", Font(), AmbientFont());
    HostValues::PutUnlessDefault(bag, "Appearance", m_Appearance, qint16(1));
    HostValues::PutUnlessDefault(bag, "BackStyle", m_BackStyle, qint16(1));
    HostValues::PutUnlessDefault(bag, "BorderStyle", m_BorderStyle, qint16(0));
    HostValues::PutUnlessDefault(bag, "Caption", Caption(), QStringLiteral("Label1"));
    HostValues::PutUnlessDefault(bag, "Alignment", m_Alignment, qint16(0));
    HostValues::PutUnlessDefault(bag, "ToolTipText", ToolTipText(), QString());
    HostValues::PutUnlessDefault(bag, "BackColorDefault", m_BackColorDefault, OleColor::ButtonFace);
    HostValues::PutUnlessDefault(bag, "ForeColorDefault", m_ForeColorDefault, OleColor::ButtonText);
    return bag;
}

// Watches without consuming: false is returned in every case, so the label still handles the event
// itself.
bool LabelExIXA::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_Label)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->position();
        // Pixels are rounded to whole ones before conversion. A twip is 1/1440 inch, so at 96 dpi
        // 10.4 pixels count as 10 and give 150.
        const float x = static_cast<float>(Twips::FromPixels(qRound(at.x()), logicalDpiX()));
        const float y = static_cast<float>(Twips::FromPixels(qRound(at.y()), logicalDpiY()));
        const qint16 shift = ShiftCode(mouse->modifiers());
        if (event->type() == QEvent::MouseButtonPress) {
            // Press and release report the one button that changed, a move reports all buttons
            // held, which may be 0.
            emit MouseDown(ButtonCode(mouse->button()), shift, x, y);
        } else if (event->type() == QEvent::MouseMove) {
            emit MouseMove(ButtonCode(mouse->buttons()), shift, x, y);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            emit MouseUp(ButtonCode(mouse->button()), shift, x, y);
            // Click follows MouseUp, for any button, and is left out when the pointer was dragged
            // off the label before the release.
            if (m_Label->rect().contains(at.toPoint()))
                emit Click();
        } else {
            // The second press of a double click arrives as this event, so it emits no MouseDown;
            // its release still emits MouseUp and Click.
            emit DblClick();
        }
        return false;
    }
    default:
        return false;
    }
}
