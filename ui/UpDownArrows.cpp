/*
 * Turns mouse presses on two drawn halves into single steps of a wrapping counter. A left press
 * sets the direction, steps once and starts a timer whose ticks repeat the step. Release or
 * disabling stops the timer and clears the direction, which painting also uses to show the sunken
 * half.
 */
#include "ui/UpDownArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <limits>

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(&m_Repeat, &QTimer::timeout, this, [this] {
        // The first tick comes after the longer delay; from then on the timer runs at the short
        // interval.
        m_Repeat.setInterval(RepeatInterval);
        Step();
    });
}

QSize UpDownArrows::sizeHint() const {
    return QSize(16, 20);
}

// Any direction but a positive one counts down, so the direction must be set before the call. The
// position is updated before the signal, so a slot that calls position() sees the new value.
void UpDownArrows::Step() {
    // The full signed range with wrap-around: it never stops at an end.
    if (m_Direction > 0)
        m_Position = m_Position == std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::min()
                                                                       : m_Position + 1;
    else
        m_Position = m_Position == std::numeric_limits<qint32>::min() ? std::numeric_limits<qint32>::max()
                                                                       : m_Position - 1;
    emit positionChanged(m_Position);
}

void UpDownArrows::mousePressEvent(QMouseEvent* event) {
    // Sent before the checks, so listeners hear of other buttons too, and a listener that disables
    // the arrows here prevents the step.
    emit mouseDown(event->button());
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_Direction = UpperHalf(event->position().toPoint().y()) ? 1 : -1;
    update();
    Step();
    // Also sets the interval back to 300 ms, which an earlier hold may have left at 60.
    m_Repeat.start(RepeatDelay);
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent*) {
    m_Repeat.stop();
    m_Direction = 0;
    update();
}

void UpDownArrows::changeEvent(QEvent* event) {
    // A disabled widget gets no mouse release, so a held button has to be ended here or the repeat
    // would go on.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_Repeat.stop();
        m_Direction = 0;
    }
    QWidget::changeEvent(event);
}

void UpDownArrows::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = height() / 2;
    // The lower half takes the odd pixel: a height of 21 gives 10 and 11, the same split as
    // UpperHalf.
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        const bool pressed = (i == 0 && m_Direction > 0) || (i == 1 && m_Direction < 0);
        button.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow,
                               &painter, this);
    }
}
