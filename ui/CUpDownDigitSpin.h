#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class UpDownArrows;

// The stepping engine of a numeric spin box: keeps a 32-bit value within its
// limits and turns the Up and Down keys and the spinner's clicks into steps,
// accelerated while a key or button is held, or one decimal digit at a time
// in the single-digit mode (Ctrl or the right button). The text box takes no
// typed character.
class CUpDownDigitSpin : public QObject {
    Q_OBJECT
public:
    explicit CUpDownDigitSpin(QObject* parent = nullptr);

    // Key presses before an increase of the keyboard step, and spinner steps
    // before an increase of the mouse step.
    static constexpr qint16 KeyThreshold = 100;
    static constexpr qint16 MouseThreshold = 10;

    void Create(QLineEdit* tb, UpDownArrows* ud, qint32 MinValue, qint32 MaxValue, qint16 IncrementoMinimo,
                bool Wrap, bool SingleDigitEdit);

    bool Enabled() const;
    void setEnabled(bool on);
    qint32 Value() const { return m_Value; }
    // Clamped into the limits (MinValue wins when they cross); Change when it moved.
    void setValue(qint32 value);
    qint32 MaxValue() const { return m_MaxValue; }
    void setMaxValue(qint32 value);
    qint32 MinValue() const { return m_MinValue; }
    void setMinValue(qint32 value);
    qint32 IncrementoMinimo() const { return m_IncrementoMinimo; }
    void setIncrementoMinimo(qint32 value) { m_IncrementoMinimo = value; }
    bool SingleDigitMode() const { return m_SingleDigitMode; }
    // The step the next Up or Down adds or takes away.
    qint32 CurrentStep() const { return m_Step; }

signals:
    void Change();
    void ChangeValidate(bool& Cancel);
    void SingleDigitModeStart(qint16& di);
    void SingleDigitIndex(qint16 di);
    void SingleDigitModeEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void SpinnerMouseDown(Qt::MouseButton button);
    void SpinnerChange(qint32 position);
    void Accelerate(qint16 thresholdStep);
    void StepUp();
    void StepDown();
    void NextDigit();
    qint32 PowerOfTen(qint16 index) const;
    // The user leaves the text box: validation, then the end of the digit mode.
    void FocusOut();

    QPointer<QLineEdit> m_TextBox;
    QPointer<UpDownArrows> m_Spinner;
    qint32 m_Value = 0;
    qint32 m_MinValue = 0;
    qint32 m_MaxValue = 0;
    qint32 m_IncrementoMinimo = 1;
    qint32 m_Step = 1;
    bool m_Wrap = false;
    bool m_SingleDigitEdit = false;
    bool m_SingleDigitMode = false;
    qint16 m_DigitIndex = 0;
    bool m_KeyHeld = false;
    qint16 m_Counter = 0;
    qint16 m_Threshold = KeyThreshold;
    qint32 m_LastPosition = 0;
};
