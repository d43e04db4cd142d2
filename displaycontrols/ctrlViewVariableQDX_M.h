#pragma once

#include "displaycontrols/MasterPanel.h"

// The master module panel: an error-status line of eight LED cells (A, E,
// F, G, H, I, J, L) and either two temperature lines or, when input 1 is a
// digital status input, one digital-input line; 5295 x 1365 twips.
class ctrlViewVariableQDX_M : public MasterPanel {
    Q_OBJECT
    Q_PROPERTY(qint16 FunctInputChannel READ FunctInputChannel WRITE setFunctInputChannel)

public:
    explicit ctrlViewVariableQDX_M(QWidget* parent = nullptr);

    // 0: input 1 is a digital status input (its line shows in the row of
    // temperature line 1); any other value: two temperature inputs.
    qint16 FunctInputChannel() const { return m_FunctInputChannel; }
    void setFunctInputChannel(qint16 function);
    Q_INVOKABLE void setCaptionTempCh1(const QString& text);
    Q_INVOKABLE void setCaptionTempCh2(const QString& text);
    Q_INVOKABLE void setTempCh1(const QString& text);
    Q_INVOKABLE void setTempCh2(const QString& text);

private:
    qint16 m_FunctInputChannel = 1;
};
