/*
 * Lays out one table row of text cells with an LED bar over the last one, and keeps its colours,
 * fonts and saved properties. The setters for back colours and for the kind of row store their
 * value and call ApplyRowColors, which asks the subclass which colours to show and has it set the
 * LED letters. Column 0 is the title cell with a text colour and font of its own, so the loops for
 * the value cells start at column 1.
 */
#include "displaycontrols/ModuleRow.h"

#include "displaycontrols/CLedBar.h"
#include "displaycontrols/CaptionLabel.h"
#include "displaycontrols/CtrlTrace.h"
#include "displaycontrols/HostValues.h"
#include "displaycontrols/OleColor.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {

constexpr int RowHeight = 300;
constexpr int LedBarWidth = 1920;
constexpr int LedTop = 30;
constexpr int LedWidth = 285;
constexpr int LedHeight = 225;

// Sets the role for the active, inactive and disabled looks alike, so a disabled row keeps this
// colour.
void SetColour(QWidget* widget, QPalette::ColorRole role, quint32 ole) {
    QPalette palette = widget->palette();
    palette.setColor(role, OleColor::ToQColor(ole));
    widget->setPalette(palette);
}

} // namespace

// The layout must hold at least one cell, as ApplyGeometry reads the last one. The default colours
// are set directly and not through ApplyRowColors: that calls pure virtual methods, which cannot
// run before the subclass is built.
ModuleRow::ModuleRow(const Layout& layout, QWidget* parent)
    : LedFontControl(parent), m_Layout(layout), m_LedBar(new QWidget(this)),
      m_ForeColor(OleColor::WindowText), m_BackColorRow(OleColor::WindowBackground),
      m_BackColorTitleRow(OleColor::WindowBackground), m_BackColorRowQDX_S(OleColor::WindowBackground),
      m_BackColorRowQDX_O(OleColor::WindowBackground), m_BackColorRowTitleQDX_S(OleColor::WindowBackground),
      m_BackColorRowTitleQDX_O(OleColor::WindowBackground) {
    for (size_t col = 0; col < m_Layout.cells.size(); ++col) {
        auto* cell = new CaptionLabel(this);
        cell->setObjectName(QStringLiteral("txtColonna%1").arg(col));
        cell->setFrameStyle(QFrame::Box | QFrame::Plain);
        cell->setAlignment(m_Layout.cells[col].alignment);
        cell->setForeColor(OleColor::WindowText);
        cell->setBackColor(OleColor::WindowBackground);
        m_Cells.push_back(cell);
    }
    m_LedBar->setObjectName(QStringLiteral("picLedBar"));
    SetColour(m_LedBar, QPalette::Window, OleColor::WindowBackground);
    SetColour(m_LedBar, QPalette::WindowText, OleColor::WindowText);
    m_LedBar->setAutoFillBackground(true);
    for (size_t i = 0; i < m_Layout.ledLefts.size(); ++i) {
        auto* led = new QLabel(m_LedBar);
        led->setObjectName(QStringLiteral("lblLed%1").arg(i));
        led->setFrameStyle(QFrame::Box | QFrame::Plain);
        led->setAlignment(Qt::AlignCenter);
        // firstWhiteLed is an index: with 3 and five LEDs, lblLed3 and lblLed4 start white. That
        // white is fixed, while the other cells take the palette's window background.
        SetColour(led, QPalette::Window,
                  int(i) >= m_Layout.firstWhiteLed ? OleColor::FromRgb(255, 255, 255)
                                                   : OleColor::WindowBackground);
        led->setAutoFillBackground(true);
        m_Leds.push_back(led);
        Bar().Add(led);
    }
    Bar().Create(m_LedBar);
    m_LedBar->hide();
    // The bar was created before the cells, and Qt stacks later siblings on top, so without this
    // the last cell would cover it.
    m_LedBar->raise();
    ApplyGeometry();
}

ModuleRow::~ModuleRow() = default;

// Whatever size is asked, the row measures the left edge plus the width of
// its last cell by the height of a cell, and the LED bar covers the last cell.
void ModuleRow::ApplyGeometry() {
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto px = [dpiX](int twips) { return Twips::ToPixels(twips, dpiX); };
    auto py = [dpiY](int twips) { return Twips::ToPixels(twips, dpiY); };
    for (size_t col = 0; col < m_Cells.size(); ++col) {
        const Cell& cell = m_Layout.cells[col];
        m_Cells[col]->setGeometry(px(cell.left), 0, px(cell.width), py(RowHeight));
    }
    // The bar lies inside the last cell's border, so the cell keeps its box;
    // the LEDs keep their places in the cell.
    const Cell& last = m_Layout.cells.back();
    const int border = m_Cells.back()->frameWidth();
    // The bar is never wider than the last cell. At 96 dpi a cell of 2400 twips is 160 pixels and
    // the bar's 1920 are 128; with a border of 1 pixel the bar becomes 126 wide.
    const int barWidth = std::min(px(LedBarWidth), px(last.width)) - 2 * border;
    m_LedBar->setGeometry(px(last.left) + border, border, barWidth, py(RowHeight) - 2 * border);
    // A letter taller than its LED would be cut: the font shrinks to fit.
    QFont ledFont = m_LedBar->font();
    // Two pixels go to the LED's own box: 225 twips are 15 pixels at 96 dpi, which leaves 13.
    const int room = py(LedHeight) - 2;
    // The height is tested before a size is set, so a font that already fits stays as it is. With
    // a room of 13 the sizes tried are 13, 12, 11 and so on; 5 is the last, even if the letters
    // are still taller.
    for (int pixels = room; pixels > 4 && QFontMetrics(ledFont).height() > room; --pixels)
        ledFont.setPixelSize(pixels);
    for (size_t i = 0; i < m_Leds.size(); ++i) {
        m_Leds[i]->setFont(ledFont);
        // The bar starts one border inside the cell, so the border is taken off again: at 96 dpi
        // with a border of 1 pixel, 30 twips are 2 pixels in the cell and 1 in the bar.
        m_Leds[i]->setGeometry(px(m_Layout.ledLefts[i]) - border, py(LedTop) - border, px(LedWidth),
                               py(LedHeight));
    }
    const QSize designed(px(last.left + last.width), py(RowHeight));
    // Stops the repeated calls through resizeEvent that setFixedSize can set off.
    if (minimumSize() != designed || maximumSize() != designed || size() != designed)
        setFixedSize(designed);
}

void ModuleRow::resizeEvent(QResizeEvent*) {
    ApplyGeometry();
}

void ModuleRow::setTextCol(qint16 col, const QString& text) {
    if (col < 0) {
        CtrlTrace(QStringLiteral("%1.TextCol refused: column %2")
                      .arg(QLatin1String(metaObject()->className()))
                      .arg(col));
        return;
    }
    // SetCellText indexes the cells without a range check, so both tests must come before it.
    if (col <= LastCell())
        SetCellText(col, text);
}

void ModuleRow::SetCellText(int col, const QString& text) {
    // The same split as in ApplyRowColors, asked at each call so that the colour fits the present
    // kind of row.
    const quint32 back = col == 0 ? TitleCellBackColor() : CellBackColor();
    m_Cells[col]->SetFormattedText(text, m_ForeColor, back);
}

void ModuleRow::setForeColor(quint32 ole) {
    m_ForeColor = ole;
    for (int col = 1; col <= LastCell(); ++col)
        m_Cells[col]->setForeColor(ole);
    // The LEDs set only their Window role here, so they inherit the letter colour from the bar
    // unless given one of their own.
    SetColour(m_LedBar, QPalette::WindowText, ole);
}

void ModuleRow::setBackColorRow(quint32 ole) {
    m_BackColorRow = ole;
    ApplyRowColors();
}

void ModuleRow::setBackColorTitleRow(quint32 ole) {
    m_BackColorTitleRow = ole;
    ApplyRowColors();
}

quint32 ModuleRow::ForeColorRowTitle() const {
    // The title's text colour has no member of its own; the cell holds it, as it holds the title
    // font.
    return m_Cells[0]->ForeColor();
}

void ModuleRow::setForeColorRowTitle(quint32 ole) {
    m_Cells[0]->setForeColor(ole);
}

bool ModuleRow::ViewStatusLed() const {
    // isVisible() would also be false while the row itself is not yet shown, and WriteProperties
    // would then save the wrong state.
    return !m_LedBar->isHidden();
}

void ModuleRow::setViewStatusLed(bool on) {
    m_LedBar->setVisible(on);
}

QFont ModuleRow::FontRowTitle() const {
    return m_Cells[0]->font();
}

void ModuleRow::setFontRowTitle(const QFont& font) {
    m_Cells[0]->setFont(font);
}

void ModuleRow::setBackColorRowQDX_S(quint32 ole) {
    m_BackColorRowQDX_S = ole;
    ApplyRowColors();
}

void ModuleRow::setBackColorRowQDX_O(quint32 ole) {
    m_BackColorRowQDX_O = ole;
    ApplyRowColors();
}

void ModuleRow::setBackColorRowTitleQDX_O(quint32 ole) {
    m_BackColorRowTitleQDX_O = ole;
    ApplyRowColors();
}

void ModuleRow::setBackColorRowTitleQDX_S(quint32 ole) {
    m_BackColorRowTitleQDX_S = ole;
    ApplyRowColors();
}

void ModuleRow::setTypeRow(qint32 type) {
    m_TypeRow = type;
    ApplyRowColors();
}

void ModuleRow::ApplyRowColors() {
    m_Cells[0]->setBackColor(TitleCellBackColor());
    const quint32 back = CellBackColor();
    for (int col = 1; col <= LastCell(); ++col)
        m_Cells[col]->setBackColor(back);
    // The bar covers part of the last cell and takes the same colour, so the two look like one.
    SetColour(m_LedBar, QPalette::Window, back);
    ApplyLedLetters();
}

void ModuleRow::ApplyFont() {
    for (int col = 1; col <= LastCell(); ++col)
        m_Cells[col]->setFont(Font());
}

QFont ModuleRow::HostFont() const {
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void ModuleRow::ReadProperties(const QVariantMap& bag) {
    auto colour = [&bag](const char* name) {
        // The prefix picks the default: "ForeColorRowTitle" falls back to window text,
        // "BackColorRowQDX_S" to window background. These match the defaults in WriteProperties,
        // so a value left out there reads back the same.
        const quint32 fallback =
            QByteArray(name).startsWith("Fore") ? OleColor::WindowText : OleColor::WindowBackground;
        return bag.value(QLatin1String(name), fallback).toUInt();
    };
    setForeColor(colour("ForeColor"));
    setBackColorRow(colour("BackColorRow"));
    setViewStatusLed(bag.value(QStringLiteral("ViewStatusLed"), false).toBool());
    setForeColorRowTitle(colour("ForeColorRowTitle"));
    setBackColorTitleRow(colour("BackColorTitleRow"));
    setFont_(bag.value(QStringLiteral("Font"), HostFont()).value<QFont>());
    setFontRowTitle(bag.value(QStringLiteral("FontRowTitle"), HostFont()).value<QFont>());
    setBackColorRowQDX_S(colour("BackColorRowQDX_S"));
    setBackColorRowQDX_O(colour("BackColorRowQDX_O"));
    setBackColorRowTitleQDX_O(colour("BackColorRowTitleQDX_O"));
    setBackColorRowTitleQDX_S(colour("BackColorRowTitleQDX_S"));
    // The setters above repaint with the former kind; this last call repaints once all colours are
    // loaded.
    setTypeRow(bag.value(QStringLiteral("TypeRow"), 0).toInt());
}

QVariantMap ModuleRow::WriteProperties() const {
    QVariantMap bag;
    HostValues::PutUnlessDefault(bag, "ForeColor", m_ForeColor, OleColor::WindowText);
    HostValues::PutUnlessDefault(bag, "BackColorRow", m_BackColorRow, OleColor::WindowBackground);
    HostValues::PutUnlessDefault(bag, "ViewStatusLed", ViewStatusLed(), false);
    HostValues::PutUnlessDefault(bag, "ForeColorRowTitle", ForeColorRowTitle(), OleColor::WindowText);
    HostValues::PutUnlessDefault(bag, "BackColorTitleRow", m_BackColorTitleRow, OleColor::WindowBackground);
    // Both fonts are stored unconditionally, because the fallback on reading is the host's font,
    // which may differ by then.
    bag.insert(QStringLiteral("Font"), Font());
    bag.insert(QStringLiteral("FontRowTitle"), FontRowTitle());
    HostValues::PutUnlessDefault(bag, "BackColorRowQDX_S", m_BackColorRowQDX_S, OleColor::WindowBackground);
    HostValues::PutUnlessDefault(bag, "BackColorRowQDX_O", m_BackColorRowQDX_O, OleColor::WindowBackground);
    HostValues::PutUnlessDefault(bag, "BackColorRowTitleQDX_O", m_BackColorRowTitleQDX_O,
                                 OleColor::WindowBackground);
    HostValues::PutUnlessDefault(bag, "BackColorRowTitleQDX_S", m_BackColorRowTitleQDX_S,
                                 OleColor::WindowBackground);
    HostValues::PutUnlessDefault(bag, "TypeRow", m_TypeRow, 0);
    return bag;
}
