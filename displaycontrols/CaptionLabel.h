#pragma once

#include "displaycontrols/CaptionFormatTarget.h"

#include <QLabel>

// A label of the live controls whose look a caption's formatting head may
// change: a cell of a module row or a value of a panel. Colours are OLE
// colours; the text colour is left to the palette's disabled style, so that
// a disabled label greys.
class CaptionLabel : public QLabel, public CaptionFormatTarget {
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget* parent = nullptr);

    void setFontSize(float points) override;
    void setFontBold(bool bold) override;
    void setAlignment(qint16 alignment) override;
    void setForeColor(quint32 ole) override;
    void setBackColor(quint32 ole) override;
    quint32 ForeColor() const { return m_ForeColor; }
    quint32 BackColor() const { return m_BackColor; }

    // Shows text; a text that begins with "#" first formats the label with
    // its head ("999" standing for the defaults given). A head that does not
    // convert keeps the previous text and is traced; what it applied before
    // the faulty group stays.
    void SetFormattedText(const QString& text, quint32 defaultForeColor, quint32 defaultBackColor);

private:
    quint32 m_ForeColor;
    quint32 m_BackColor;
};
