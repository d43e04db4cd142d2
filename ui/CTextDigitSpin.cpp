/*
 * Puts a formatted, scaled text in front of a stepping engine. Create ties the text box, the
 * spinner and a new engine together, and has to come first: until then setters are refused with a
 * trace and getters give zero. The engine owns the value; its signals come back to ShowValue,
 * which builds the text anew, and to the three slots for its single-digit mode, which change the
 * format, the background and the selected digit for as long as that mode lasts. Setters of format,
 * multiplier and unit redraw at once, while a new value or limit redraws only if the engine
 * reports Change.
 */
#include "ui/CTextDigitSpin.h"

#include "common/CTraceCode.h"
#include "common/MUtility.h"
#include "platform/VbFormat.h"
#include "ui/CUpDownDigitSpin.h"
#include "ui/UpDownArrows.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>

CTextDigitSpin::CTextDigitSpin(QObject* parent) : QObject(parent) {}

bool CTextDigitSpin::Ready(const char* member) const {
    if (m_Engine)
        return true;
    g_Trace->BugMessage(QStringLiteral("CTextDigitSpin.%1 before Create: refused").arg(QLatin1String(member)));
    return false;
}

void CTextDigitSpin::Create(QLineEdit* tb, UpDownArrows* ud, qint32 MinValue, qint32 MaxValue,
                            qint16 IncrementoMinimo, bool Wrap, bool SingleDigitEdit) {
    // A second call is refused because it would connect a second engine to the same text box and
    // every key would then step twice.
    if (!tb || !ud || m_Engine) {
        g_Trace->BugMessage(QStringLiteral("CTextDigitSpin.Create: missing controls or created twice"));
        return;
    }
    m_TextBox = tb;
    m_Spinner = ud;
    // Nothing typed, pasted or dropped reaches the text.
    tb->setReadOnly(true);
    tb->setContextMenuPolicy(Qt::NoContextMenu);
    tb->installEventFilter(this);
    PlaceSpinner();
    m_Engine = new CUpDownDigitSpin(this);
    m_Engine->Create(tb, ud, MinValue, MaxValue, IncrementoMinimo, Wrap, SingleDigitEdit);
    connect(m_Engine, &CUpDownDigitSpin::Change, this, &CTextDigitSpin::ShowValue);
    connect(m_Engine, &CUpDownDigitSpin::ChangeValidate, this, [this](bool& cancel) {
        if (m_EnableEvent)
            emit ChangeValidate(cancel);
    });
    connect(m_Engine, &CUpDownDigitSpin::SingleDigitModeStart, this, &CTextDigitSpin::ModeStart);
    connect(m_Engine, &CUpDownDigitSpin::SingleDigitIndex, this, &CTextDigitSpin::DigitIndex);
    connect(m_Engine, &CUpDownDigitSpin::SingleDigitModeEnd, this, &CTextDigitSpin::ModeEnd);
    // The engine sets its starting value without a signal, so the first text has to be drawn here.
    ShowValue();
}

// The spinner sits inside the text box's frame, at its right edge, as high as
// the inner area; the text keeps clear of it.
void CTextDigitSpin::PlaceSpinner() {
    if (!m_TextBox || !m_Spinner)
        return;
    const int frame = m_TextBox->hasFrame()
                          ? m_TextBox->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_TextBox)
                          : 0;
    const int clientWidth = m_TextBox->width() - 2 * frame;
    const int clientHeight = m_TextBox->height() - 2 * frame;
    const int width = m_Spinner->width() > 0 ? m_Spinner->width() : m_Spinner->sizeHint().width();
    // With a text box 100 pixels wide, a frame of 2 and a spinner of 16, the inner width is 96 and
    // the left edge 2 + 96 - 16 = 82, so the spinner ends at 98, just inside the frame.
    QPoint topLeft(frame + clientWidth - width, frame);
    // The spinner need not share the text box's parent, so the point goes through screen
    // coordinates into those of its own parent.
    if (QWidget* parent = m_Spinner->parentWidget())
        topLeft = parent->mapFromGlobal(m_TextBox->mapToGlobal(topLeft));
    m_Spinner->setGeometry(topLeft.x(), topLeft.y(), width, clientHeight);
    m_Spinner->raise();
    QMargins margins = m_TextBox->textMargins();
    margins.setRight(width);
    m_TextBox->setTextMargins(margins);
}

bool CTextDigitSpin::eventFilter(QObject* watched, QEvent* event) {
    // The cast fails for a text box already in destruction, which must not be measured any more.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && qobject_cast<QLineEdit*>(watched) &&
        watched == m_TextBox)
        PlaceSpinner();
    return false;
}

void CTextDigitSpin::ShowValue() {
    if (!m_Engine || !m_TextBox)
        return;
    // Change goes out before the text is built, so a multiplier, format or unit set by its handler
    // already counts in the lines below. It accompanies every redraw while events are on, also one
    // caused by a new format or another digit.
    if (m_EnableEvent)
        emit Change();
    const double shown = double(m_Engine->Value()) * double(m_Moltiplicatore);
    // Trimming removes the joining space when there is no unit.
    QString text = (VbFormat::number(shown, m_DataFormat) + QLatin1Char(' ') + m_UnitaMisura).trimmed();
    // The text is passed by reference: a directly connected handler can replace it before it is
    // shown.
    if (m_EnableEvent)
        emit ViewText(text);
    m_TextBox->setText(text);
    // Setting the text drops the selection, so the digit has to be selected again after each
    // redraw.
    if (m_Engine->SingleDigitMode())
        HighlightDigit();
}

// Selects the digit at the digit index, counted from the right among the
// digits of the number; the walk never runs past the end of the text.
void CTextDigitSpin::HighlightDigit() {
    const QString text = m_TextBox->text();
    // Turns a position counted from the right into one counted from the left: with highest index 3
    // and digit index 1 the wanted digit is number 2 from zero, the 3 in 1234. Separators and the
    // sign are skipped in the count.
    const int wanted = m_HighestDigitIndex - m_DigitIndex;
    int seen = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            continue;
        if (++seen == wanted) {
            m_TextBox->setSelection(i, 1);
            return;
        }
    }
}

// The engine passes its own digit index by reference and works out its step from it right after
// the signal, so the index must be written before this returns.
void CTextDigitSpin::ModeStart(qint16& di) {
    m_SavedFormat = m_DataFormat;
    QPalette palette = m_TextBox->palette();
    m_SavedBackColor = palette.color(QPalette::Base);
    palette.setColor(QPalette::Base, QColor(255, 255, 0));
    m_TextBox->setPalette(palette);
    qint16 placeholders = 0;
    // Each optional place becomes a fixed one, so every digit the user can step is visible. ###0
    // becomes 0000 with four places, which makes the starting index 3, the thousands, and shows 7
    // as 0007.
    for (QChar& c : m_DataFormat)
        if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            c = QLatin1Char('0');
            ++placeholders;
        }
    di = static_cast<qint16>(placeholders - 1);
    // Must be set before DigitIndex redraws, since HighlightDigit counts from it.
    m_HighestDigitIndex = di;
    DigitIndex(di);
}

void CTextDigitSpin::DigitIndex(qint16 di) {
    m_DigitIndex = di;
    ShowValue();
}

// The engine has already left the mode when it signals this, so the redraw at the end selects no
// digit. Only the background is put back, in a fresh copy of the palette, which keeps other
// colours changed meanwhile.
void CTextDigitSpin::ModeEnd() {
    QPalette palette = m_TextBox->palette();
    palette.setColor(QPalette::Base, m_SavedBackColor);
    m_TextBox->setPalette(palette);
    m_DataFormat = m_SavedFormat;
    ShowValue();
}

bool CTextDigitSpin::Enabled() const {
    return m_TextBox && m_TextBox->isEnabled() && m_Engine && m_Engine->Enabled();
}

void CTextDigitSpin::setEnabled(bool on) {
    if (!Ready("Enabled"))
        return;
    m_TextBox->setEnabled(on);
    m_Engine->setEnabled(on);
}

void CTextDigitSpin::setDataFormat(const QString& df) {
    m_DataFormat = df;
    ShowValue();
}

void CTextDigitSpin::setMoltiplicatore(float value) {
    m_Moltiplicatore = value;
    ShowValue();
}

void CTextDigitSpin::setUnitaMisura(const QString& um) {
    m_UnitaMisura = um;
    ShowValue();
}

qint32 CTextDigitSpin::Value() const {
    return m_Engine ? m_Engine->Value() : 0;
}

void CTextDigitSpin::setValue(qint32 value) {
    // The engine clamps the value and reports Change only if it moved, which is what redraws the
    // text.
    if (Ready("Value"))
        m_Engine->setValue(value);
}

qint16 CTextDigitSpin::ValueInt() const {
    return LoWord(Value());
}

void CTextDigitSpin::setValueInt(qint16 value) {
    setValue(value);
}

qint32 CTextDigitSpin::Min() const {
    return m_Engine ? m_Engine->MinValue() : 0;
}

void CTextDigitSpin::setMin(qint32 value) {
    if (Ready("Min"))
        m_Engine->setMinValue(value);
}

qint32 CTextDigitSpin::Max() const {
    return m_Engine ? m_Engine->MaxValue() : 0;
}

void CTextDigitSpin::setMax(qint32 value) {
    if (Ready("Max"))
        m_Engine->setMaxValue(value);
}

qint16 CTextDigitSpin::IncrementoMinimo() const {
    return m_Engine ? static_cast<qint16>(m_Engine->IncrementoMinimo()) : 0;
}

void CTextDigitSpin::setIncrementoMinimo(qint16 value) {
    // The step in use stays as it is; the new one is picked up when the next key hold or left
    // press on the spinner begins outside the single-digit mode.
    if (Ready("IncrementoMinimo"))
        m_Engine->setIncrementoMinimo(value);
}
