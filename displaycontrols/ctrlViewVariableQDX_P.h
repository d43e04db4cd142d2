#pragma once

#include "displaycontrols/ModulePanel.h"

// The environment module panel: an error-status line of seven LED cells
// (A, B, E, F, G, H, K), the module and air temperatures, the solar
// irradiation and the wind speed; 9685 x 1365 twips.
class ctrlViewVariableQDX_P : public ModulePanel {
    Q_OBJECT

public:
    explicit ctrlViewVariableQDX_P(QWidget* parent = nullptr);

    Q_INVOKABLE void setCaptionErrorStatus(const QString& text);
    Q_INVOKABLE void setCaptionTempModulePV(const QString& text);
    Q_INVOKABLE void setCaptionTempAir(const QString& text);
    Q_INVOKABLE void setCaptionSolarIrradiation(const QString& text);
    Q_INVOKABLE void setCaptionWindSpeed(const QString& text);
    Q_INVOKABLE void setTempModulePV(const QString& text);
    Q_INVOKABLE void setTempAir(const QString& text);
    Q_INVOKABLE void setSolarIrradiation(const QString& text);
    Q_INVOKABLE void setWindSpeed(const QString& text);
};
