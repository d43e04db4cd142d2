#pragma once

#include "displaycontrols/MasterPanel.h"

// The master panel that arranges itself by the master's model code:
// error-status line with cells A, G, F, D and E, a temperature line and a
// digital-input line; 5295 x 1365 twips.
class ctrlViewQDX_M_L : public MasterPanel {
    Q_OBJECT
    Q_PROPERTY(qint32 Modulo_QDX_M READ Modulo_QDX_M WRITE setModulo_QDX_M)

public:
    explicit ctrlViewQDX_M_L(QWidget* parent = nullptr);

    // The master's model code: 4311h shows the error-status line alone,
    // 4511h adds the temperature line and cells D and E, 4411h the
    // digital-input line too; any other code is kept and changes nothing.
    qint32 Modulo_QDX_M() const { return m_Modulo_QDX_M; }
    void setModulo_QDX_M(qint32 code);
    Q_INVOKABLE void setCaptionTemp(const QString& text);
    Q_INVOKABLE void setTemp(const QString& text);

private:
    qint32 m_Modulo_QDX_M = 0x4311;
};
