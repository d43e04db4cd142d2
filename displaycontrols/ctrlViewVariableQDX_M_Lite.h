#pragma once

#include "displaycontrols/ModulePanel.h"

// The reduced master panel: the error-status line alone, with cells A, G
// and F; 5295 x 765 twips.
class ctrlViewVariableQDX_M_Lite : public ModulePanel {
    Q_OBJECT

public:
    explicit ctrlViewVariableQDX_M_Lite(QWidget* parent = nullptr);

    Q_INVOKABLE void setCaptionErrorStatus(const QString& text);
};
