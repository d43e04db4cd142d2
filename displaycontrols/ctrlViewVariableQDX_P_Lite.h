#pragma once

#include "displaycontrols/ModulePanel.h"

// The reduced environment panel: the error-status line with cells A, B,
// D, E and H, the module temperature and the irradiation; 5295 x 1365 twips.
class ctrlViewVariableQDX_P_Lite : public ModulePanel {
    Q_OBJECT

public:
    explicit ctrlViewVariableQDX_P_Lite(QWidget* parent = nullptr);

    Q_INVOKABLE void setCaptionErrorStatus(const QString& text);
    Q_INVOKABLE void setCaptionTempModulePV(const QString& text);
    Q_INVOKABLE void setCaptionSolarIrradiation(const QString& text);
    Q_INVOKABLE void setTempModulePV(const QString& text);
    Q_INVOKABLE void setSolarIrradiation(const QString& text);
};
