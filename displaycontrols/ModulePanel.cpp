/*
 * Builds a fixed-size framed panel from a layout table and keeps its children in step with the
 * panel's colours, font and enabled state. The constructor creates the widgets and files each
 * under its object name with its place in twips; later lookups, moves and visibility changes go by
 * that name. ApplyGeometry turns the stored twips into pixels, so a move changes the stored place
 * and runs it again. Colours and fonts are pushed over a child list that leaves out the LED cells.
 */
#include "displaycontrols/ModulePanel.h"

#include "displaycontrols/CLedBar.h"
#include "displaycontrols/CaptionLabel.h"
#include "displaycontrols/HostValues.h"
#include "displaycontrols/OleColor.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

namespace {

const QString LedBarName = QStringLiteral("picLedBar");
constexpr int LedTop = 30;
constexpr int LedWidth = 285;
constexpr int LedHeight = 225;

QFont LabelFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

// A font that names every attribute, so that the cell keeps it whatever its
// holders are given later.
QFont OwnFont(const QFont& from) {
    // Qt lets a child inherit each font attribute it has not set itself. A plain copy could lack
    // those marks, and the font that ApplyFont gives the LED bar would then reach the cells.
    QFont font(from.family());
    font.setPointSizeF(from.pointSizeF());
    font.setBold(from.bold());
    font.setItalic(from.italic());
    font.setUnderline(from.underline());
    font.setStrikeOut(from.strikeOut());
    return font;
}

// Text colours for the enabled look only: a disabled control greys.
void SetColours(QWidget* widget, quint32 fore, quint32 back) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, OleColor::ToQColor(fore));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, OleColor::ToQColor(fore));
    palette.setColor(QPalette::Window, OleColor::ToQColor(back));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// Frame, picture box and LED bar are each the parent of the next, so the header must keep
// declaring them in this order. Qt deletes them with the panel.
ModulePanel::ModulePanel(const Layout& layout, QWidget* parent)
    : LedFontControl(parent), m_Frame(new QGroupBox(layout.title, this)), m_Picture(new QWidget(m_Frame)),
      m_LedBar(new QWidget(m_Picture)), m_ForeColor(OleColor::WindowText), m_BackColor(OleColor::ButtonFace) {
    // No ApplyFont runs here: the labels start at 9.75 points bold although the panel's own font
    // is 8 points.
    HeldFont() = QFont(QStringLiteral("MS Sans Serif"));
    HeldFont().setPointSize(8);
    // The name is the key in both tables. A duplicate would replace the earlier entry, and that
    // widget would no longer be placed or found.
    auto name = [this](QWidget* widget, const QString& objectName, const QRect& twips) {
        widget->setObjectName(objectName);
        m_Named.insert(objectName, widget);
        m_Twips.insert(objectName, twips);
    };
    name(m_Frame, layout.frameName, layout.frame);
    m_Frame->setFont(LabelFont());
    m_Children.push_back(m_Frame);
    for (const LabelSpec& child : layout.labels) {
        auto* label = new CaptionLabel(m_Picture);
        name(label, child.name, child.twips);
        label->setFont(LabelFont());
        label->setText(child.text);
        label->setAlignment(child.alignment);
        label->setVisible(child.visible);
        m_Children.push_back(label);
    }
    name(m_Picture, layout.pictureName, layout.picture);
    m_Children.push_back(m_Picture);
    name(m_LedBar, LedBarName, layout.ledBar);
    m_Children.push_back(m_LedBar);
    const QFont ledFont = OwnFont(QApplication::font());
    for (size_t i = 0; i < layout.ledLefts.size(); ++i) {
        // An LED beyond the end of the letter list gets an empty text, as value() checks the
        // range.
        auto* led = new QLabel(layout.ledLetters.value(int(i)), m_LedBar);
        name(led, QStringLiteral("lblLed%1").arg(i), QRect(layout.ledLefts[i], LedTop, LedWidth, LedHeight));
        led->setFrameStyle(QFrame::Box | QFrame::Plain);
        led->setAlignment(Qt::AlignCenter);
        led->setFont(ledFont);
        QPalette palette = led->palette();
        palette.setColor(QPalette::Window, OleColor::ToQColor(OleColor::WindowBackground));
        led->setPalette(palette);
        led->setAutoFillBackground(true);
        m_Leds.push_back(led);
        Bar().Add(led);
    }
    Bar().Create(m_LedBar);
    // Both passes walk the tables filled above, so they come after the last widget is named.
    ApplyColours();
    ApplyGeometry();
}

ModulePanel::~ModulePanel() = default;

// The panel measures its frame whatever size its host asks.
void ModulePanel::ApplyGeometry() {
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    // At 96 dpi an LED cell of 285 by 225 twips becomes 19 by 15 pixels.
    auto pixels = [dpiX, dpiY](const QRect& twips) {
        return QRect(Twips::ToPixels(twips.left(), dpiX), Twips::ToPixels(twips.top(), dpiY),
                     Twips::ToPixels(twips.width(), dpiX), Twips::ToPixels(twips.height(), dpiY));
    };
    // The hash gives no fixed order, which does no harm since each place is relative to its
    // holder.
    for (auto it = m_Named.cbegin(); it != m_Named.cend(); ++it)
        it.value()->setGeometry(pixels(m_Twips.value(it.key())));
    const QSize designed = m_Frame->size();
    // setFixedSize can raise a resize event, which calls this method again; the test ends that
    // loop once size and limits agree. The limits are compared too, as the size alone may already
    // match.
    if (minimumSize() != designed || maximumSize() != designed || size() != designed)
        setFixedSize(designed);
}

void ModulePanel::resizeEvent(QResizeEvent*) {
    ApplyGeometry();
}

void ModulePanel::MoveChild(const QString& name, int top) {
    // An unknown name only adds an unused rectangle here, since ApplyGeometry walks the named
    // widgets. moveTop keeps the height.
    QRect& twips = m_Twips[name];
    twips.moveTop(top);
    ApplyGeometry();
}

void ModulePanel::SetChildVisible(const QString& name, bool on) {
    if (QWidget* child = Child(name))
        child->setVisible(on);
}

CaptionLabel* ModulePanel::ChildLabel(const QString& name) const {
    // Null for an unknown name and also for a child of another class, such as "picLedBar", so
    // callers test the result.
    return qobject_cast<CaptionLabel*>(Child(name));
}

// Every child but the LED cells, which the LED bar colours.
void ModulePanel::ApplyColours() {
    for (QWidget* child : m_Children) {
        if (auto* label = qobject_cast<CaptionLabel*>(child)) {
            label->setForeColor(m_ForeColor);
            label->setBackColor(m_BackColor);
        } else {
            SetColours(child, m_ForeColor, m_BackColor);
        }
    }
}

void ModulePanel::setBackColor(quint32 ole) {
    m_BackColor = ole;
    ApplyColours();
}

void ModulePanel::setForeColor(quint32 ole) {
    m_ForeColor = ole;
    ApplyColours();
}

void ModulePanel::ApplyFont() {
    for (QWidget* child : m_Children) {
        // Starting from the child's own font keeps its weight: with a panel font of 8 points, a
        // label goes from 9.75 points bold to 8 points bold.
        QFont font = child->font();
        font.setFamily(Font().family());
        font.setPointSizeF(Font().pointSizeF());
        child->setFont(font);
    }
}

void ModulePanel::setEnabledPanel(bool on) {
    // The asked state is kept apart from isEnabled(), which also turns false when a host widget is
    // disabled; WriteProperties saves this one.
    m_Enabled = on;
    setEnabled(on);
    for (QWidget* child : m_Children)
        child->setEnabled(on);
    for (QLabel* led : m_Leds)
        led->setEnabled(on);
    Bar().setEnabled(on);
}

void ModulePanel::setCaption(const QString& text) {
    m_Frame->setTitle(text);
}

void ModulePanel::SetCaptionLabel(const QString& name, const QString& text) {
    if (CaptionLabel* label = ChildLabel(name))
        label->setText(text);
}

void ModulePanel::SetValueLabel(const QString& name, const QString& text) {
    if (CaptionLabel* label = ChildLabel(name))
        label->SetFormattedText(text, m_ForeColor, m_BackColor);
}

// Colours and the enabled state go through their members; the font's
// attributes go straight into the panel's own font, so the children keep
// theirs until the next font change.
void ModulePanel::ReadProperties(const QVariantMap& bag) {
    auto value = [&bag](const char* name, const QVariant& fallback) {
        return bag.value(QLatin1String(name), fallback);
    };
    setForeColor(value("ForeColor", OleColor::WindowText).toUInt());
    setBackColor(value("BackColor", OleColor::ButtonFace).toUInt());
    setEnabledPanel(value("Enabled", true).toBool());
    QFont& font = HeldFont();
    font.setFamily(value("FontName", QStringLiteral("MS Sans Serif")).toString());
    const double size = value("FontSize", 8.0).toDouble();
    // A text that is no number converts to 0, and the held size then stays.
    if (size > 0)
        font.setPointSizeF(size);
    font.setBold(value("FontBold", false).toBool());
    font.setItalic(value("FontItalic", false).toBool());
    font.setStrikeOut(value("FontStrikethru", false).toBool());
    font.setUnderline(value("FontUnderline", false).toBool());
}

QVariantMap ModulePanel::WriteProperties() const {
    QVariantMap bag;
    HostValues::PutUnlessDefault(bag, "ForeColor", m_ForeColor, OleColor::WindowText);
    HostValues::PutUnlessDefault(bag, "BackColor", m_BackColor, OleColor::ButtonFace);
    HostValues::PutUnlessDefault(bag, "Enabled", m_Enabled, true);
    HostValues::PutUnlessDefault(bag, "FontName", Font().family(), QString());
    // Compared with 0, not with the 8 points that ReadProperties falls back on, so a size of 8
    // differs from the default given here.
    HostValues::PutUnlessDefault(bag, "FontSize", float(Font().pointSizeF()), 0.0f);
    HostValues::PutUnlessDefault(bag, "FontBold", Font().bold(), false);
    HostValues::PutUnlessDefault(bag, "FontItalic", Font().italic(), false);
    HostValues::PutUnlessDefault(bag, "FontStrikethru", Font().strikeOut(), false);
    HostValues::PutUnlessDefault(bag, "FontUnderline", Font().underline(), false);
    return bag;
}
