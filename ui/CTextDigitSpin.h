#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class CUpDownDigitSpin;
class QLineEdit;
class UpDownArrows;

// A numeric spin box: a text box that shows value x Moltiplicatore in
// DataFormat followed by UnitaMisura, with an up-down spinner drawn inside
// its right edge. The value changes only through the arrow keys, the spinner
// or code; see CUpDownDigitSpin for the stepping.
class CTextDigitSpin : public QObject {
    Q_OBJECT
public:
    explicit CTextDigitSpin(QObject* parent = nullptr);

    void Create(QLineEdit* tb, UpDownArrows* ud, qint32 MinValue, qint32 MaxValue, qint16 IncrementoMinimo,
                bool Wrap, bool SingleDigitEdit);

    bool Enabled() const;
    void setEnabled(bool on);
    bool EnableEvent() const { return m_EnableEvent; }
    void setEnableEvent(bool on) { m_EnableEvent = on; }
    QString DataFormat() const { return m_DataFormat; }
    void setDataFormat(const QString& df);
    float Moltiplicatore() const { return m_Moltiplicatore; }
    void setMoltiplicatore(float value);
    QString UnitaMisura() const { return m_UnitaMisura; }
    void setUnitaMisura(const QString& um);
    qint32 Value() const;
    void setValue(qint32 value);
    // The low 16 bits of the value as a signed number.
    qint16 ValueInt() const;
    void setValueInt(qint16 value);
    qint32 Min() const;
    void setMin(qint32 value);
    qint32 Max() const;
    void setMax(qint32 value);
    qint16 IncrementoMinimo() const;
    void setIncrementoMinimo(qint16 value);

    // The engine, for owners that read its state.
    const CUpDownDigitSpin* Engine() const { return m_Engine; }

signals:
    void Change();
    void ChangeValidate(bool& Cancel);
    void ViewText(QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Ready(const char* member) const;
    void PlaceSpinner();
    void ShowValue();
    void HighlightDigit();
    void ModeStart(qint16& di);
    void DigitIndex(qint16 di);
    void ModeEnd();

    QPointer<QLineEdit> m_TextBox;
    QPointer<UpDownArrows> m_Spinner;
    CUpDownDigitSpin* m_Engine = nullptr;
    QString m_DataFormat = QStringLiteral("###0");
    float m_Moltiplicatore = 1.0f;
    QString m_UnitaMisura;
    bool m_EnableEvent = true;
    QString m_SavedFormat;
    QColor m_SavedBackColor;
    qint16 m_DigitIndex = 0;
    qint16 m_HighestDigitIndex = 0;
};
