/*
 * Turns key presses and spinner moves into changes of a bounded 32-bit value. Create hooks an
 * event filter onto the text box and listens to the spinner; both inputs end in StepUp or
 * StepDown, which apply the current step and signal Change. Outside the single-digit mode that
 * step starts at the minimum and grows in Accelerate during a hold; inside it, NextDigit sets it
 * to a power of ten. Loss of focus asks for validation first and only then ends the mode.
 */
#include "ui/CUpDownDigitSpin.h"

#include "common/CTraceCode.h"
#include "ui/FocusMove.h"
#include "common/Global.h"
#include "platform/ProgramError.h"
#include "ui/UpDownArrows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 64-bit arithmetic brought back into the 32-bit range.
qint32 Clamp32(qint64 value) {
    return static_cast<qint32>(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                                   std::numeric_limits<qint32>::max()));
}

// Keys the dialog acts on before the text box sees them: they move the focus
// or press the dialog's buttons.
bool DialogKey(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Return ||
           key == Qt::Key_Enter;
}

} // namespace

CUpDownDigitSpin::CUpDownDigitSpin(QObject* parent) : QObject(parent) {}

void CUpDownDigitSpin::Create(QLineEdit* tb, UpDownArrows* ud, qint32 MinValue, qint32 MaxValue,
                              qint16 IncrementoMinimo, bool Wrap, bool SingleDigitEdit) {
    if (!tb || !ud) {
        g_Trace->BugMessage(QStringLiteral("CUpDownDigitSpin.Create: text box or spinner missing"));
        return;
    }
    m_TextBox = tb;
    m_Spinner = ud;
    // A ProgramError from the text lookup costs no more than the tooltip; the spin box works
    // without it.
    try {
        ud->setToolTip(LoadResString(2010));
    } catch (const ProgramError&) {
    }
    m_IncrementoMinimo = IncrementoMinimo;
    m_Step = IncrementoMinimo;
    m_Wrap = Wrap;
    m_MinValue = MinValue;
    // The value starts at the lower limit with no Change signal, so an owner has to draw it once
    // by itself.
    m_Value = MinValue;
    m_MaxValue = MaxValue;
    m_SingleDigitEdit = SingleDigitEdit;
    m_KeyHeld = false;
    m_SingleDigitMode = false;
    tb->installEventFilter(this);
    connect(ud, &UpDownArrows::mouseDown, this, &CUpDownDigitSpin::SpinnerMouseDown);
    connect(ud, &UpDownArrows::positionChanged, this, &CUpDownDigitSpin::SpinnerChange);
    // SpinnerChange finds the direction by comparing with this, so the first move already needs a
    // starting point.
    m_LastPosition = ud->position();
}

bool CUpDownDigitSpin::Enabled() const {
    return m_Spinner && m_Spinner->isEnabled();
}

void CUpDownDigitSpin::setEnabled(bool on) {
    if (m_Spinner)
        m_Spinner->setEnabled(on);
}

void CUpDownDigitSpin::setValue(qint32 value) {
    qint32 clamped = std::min(value, m_MaxValue);
    clamped = std::max(clamped, m_MinValue);
    if (clamped == m_Value)
        return;
    m_Value = clamped;
    emit Change();
}

void CUpDownDigitSpin::setMaxValue(qint32 value) {
    m_MaxValue = value;
    if (m_Value > value) {
        m_Value = value;
        emit Change();
    }
}

void CUpDownDigitSpin::setMinValue(qint32 value) {
    m_MinValue = value;
    if (m_Value < value) {
        m_Value = value;
        emit Change();
    }
}

void CUpDownDigitSpin::StepUp() {
    // The sum is made in 64 bits because a value near the 32-bit limit plus the step would
    // overflow.
    const qint64 next = qint64(m_Value) + m_Step;
    // Wrapping goes to the other limit and drops the excess: with limits 0 and 99, 95 plus 10
    // gives 0, or 99 without wrap. Change is sent even if the value already stood at the limit.
    m_Value = next > m_MaxValue ? (m_Wrap ? m_MinValue : m_MaxValue) : Clamp32(next);
    emit Change();
}

void CUpDownDigitSpin::StepDown() {
    const qint64 next = qint64(m_Value) - m_Step;
    m_Value = next < m_MinValue ? (m_Wrap ? m_MaxValue : m_MinValue) : Clamp32(next);
    emit Change();
}

// The step grows tenfold at each threshold while a tenth of the range still
// exceeds ten steps.
void CUpDownDigitSpin::Accelerate(qint16 thresholdStep) {
    // The counter stops at its maximum instead of overflowing during a very long hold.
    if (m_Counter < std::numeric_limits<qint16>::max())
        ++m_Counter;
    if (m_Counter != m_Threshold)
        return;
    const double range = std::max(std::fabs(double(m_MinValue)), std::fabs(double(m_MaxValue)));
    // With limits 0 and 5000 and a minimum of 1, held keys step by 1, then by 10 from press 100
    // and by 100 from press 200. At press 300 the test 500 > 1000 fails; the threshold then stays
    // behind the counter, so the step remains 100 for the rest of the hold.
    if (0.1 * range > 10.0 * m_Step) {
        m_Step = Clamp32(qint64(m_Step) * 10);
        if (m_Threshold <= std::numeric_limits<qint16>::max() - thresholdStep)
            m_Threshold = static_cast<qint16>(m_Threshold + thresholdStep);
    }
}

void CUpDownDigitSpin::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Other flags, such as the keypad one that arrow keys can carry, are masked out so that they
    // do not spoil the comparison with Ctrl alone.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // The Ctrl key's own press may arrive with or without its modifier set, and both count.
    // Another key pressed with Ctrl alone also moves to the next digit, before its own step is
    // taken.
    if (held == Qt::ControlModifier || (key == Qt::Key_Control && !(held & ~Qt::ControlModifier)))
        NextDigit();
    if (!m_SingleDigitMode) {
        // Only the first press of a hold resets the acceleration; the repeats that follow find the
        // flag set and keep counting.
        if (!m_KeyHeld) {
            m_Counter = 0;
            m_Threshold = KeyThreshold;
            m_Step = m_IncrementoMinimo;
        }
        m_KeyHeld = true;
        Accelerate(KeyThreshold);
    }
    if (key == Qt::Key_Up)
        StepUp();
    else if (key == Qt::Key_Down)
        StepDown();
}

void CUpDownDigitSpin::SpinnerMouseDown(Qt::MouseButton button) {
    // Keys and the validation on leaving both depend on the text box having the focus, so a click
    // on the spinner gives it the focus first.
    if (m_TextBox && !m_TextBox->hasFocus())
        m_TextBox->setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton) {
        // In the single-digit mode the step belongs to the chosen digit and a click must not reset
        // it.
        if (!m_SingleDigitMode) {
            m_Counter = 0;
            m_Threshold = MouseThreshold;
            m_Step = m_IncrementoMinimo;
        }
    } else if (button == Qt::RightButton) {
        NextDigit();
    }
}

void CUpDownDigitSpin::SpinnerChange(qint32 position) {
    // While a key is held, KeyDown does the counting, so the spinner must not add to the same
    // counter.
    if (!m_SingleDigitMode && !m_KeyHeld)
        Accelerate(MouseThreshold);
    // Only the direction of the move matters: a jump from 5 to 8 is still one step.
    if (m_LastPosition < position)
        StepUp();
    else
        StepDown();
    m_LastPosition = position;
}

qint32 CUpDownDigitSpin::PowerOfTen(qint16 index) const {
    qint64 power = 1;
    // Multiplying stops once the power is beyond 32 bits, so a large index cannot overflow 64
    // bits; index 12 ends as 2147483647.
    for (qint16 i = 0; i < index && power <= std::numeric_limits<qint32>::max(); ++i)
        power *= 10;
    return std::max(Clamp32(power), m_IncrementoMinimo);
}

void CUpDownDigitSpin::NextDigit() {
    if (!m_SingleDigitEdit)
        return;
    if (!m_SingleDigitMode) {
        // Set before the signal because a receiver that redraws asks SingleDigitMode whether to
        // mark a digit.
        m_SingleDigitMode = true;
        // The receiver may write the starting index through the reference, so the step can be
        // computed only afterwards.
        emit SingleDigitModeStart(m_DigitIndex);
        m_Step = PowerOfTen(m_DigitIndex);
        return;
    }
    // Starting from index 3 with a minimum of 1, successive calls give steps of 1000, 100, 10 and
    // 1, and the next one reaches -1 and ends the mode. With a minimum of 10 it ends on reaching
    // index 0, since 1 is below the minimum.
    --m_DigitIndex;
    // PowerOfTen would raise the result to the minimum and hide the case tested below, so the bare
    // power is computed here.
    const qint64 power = m_DigitIndex < 0 ? 0 : [this] {
        qint64 p = 1;
        for (qint16 i = 0; i < m_DigitIndex && p <= std::numeric_limits<qint32>::max(); ++i)
            p *= 10;
        return p;
    }();
    if (m_DigitIndex < 0 || power < m_IncrementoMinimo) {
        m_Step = m_IncrementoMinimo;
        m_SingleDigitMode = false;
        emit SingleDigitModeEnd();
        return;
    }
    m_Step = Clamp32(power);
    emit SingleDigitIndex(m_DigitIndex);
}

void CUpDownDigitSpin::FocusOut() {
    bool cancel = false;
    emit ChangeValidate(cancel);
    // A refusal returns the focus and leaves the single-digit mode as it was.
    if (cancel) {
        if (m_TextBox)
            m_TextBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_SingleDigitEdit && m_SingleDigitMode) {
        // From index 0 the next call goes to -1, which ends the mode whichever digit was active.
        m_DigitIndex = 0;
        NextDigit();
    }
}

bool CUpDownDigitSpin::eventFilter(QObject* watched, QEvent* event) {
    // A text box being destroyed is no text box any more: nothing to do.
    if (!qobject_cast<QLineEdit*>(watched) || watched != m_TextBox)
        return false;
    // Exceptions must not travel through Qt's event dispatch, so they are traced and the event
    // counts as handled.
    try {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (DialogKey(key->key()))
                return false;
            KeyDown(key->key(), key->modifiers());
            return true; // every key is consumed: nothing typed reaches the text
        }
        case QEvent::KeyRelease:
            // Auto-repeat can send releases in the middle of a hold; taking them as real would
            // restart the acceleration each time.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                m_KeyHeld = false;
            return !DialogKey(static_cast<QKeyEvent*>(event)->key());
        // Text composed by an input method arrives without key presses, so it is stopped
        // separately.
        case QEvent::InputMethod:
            return true;
        case QEvent::FocusOut:
            if (FocusMove::LeavesControl(event))
                FocusOut();
            return false;
        default:
            return false;
        }
    } catch (const std::exception& error) {
        g_Trace->BugMessage(QStringLiteral("CUpDownDigitSpin: ") + QString::fromUtf8(error.what()));
        return true;
    }
}
