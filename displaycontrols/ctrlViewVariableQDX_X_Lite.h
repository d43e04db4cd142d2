#pragma once

#include "displaycontrols/ModuleRow.h"

// The narrower row: a title cell, four value cells and four LEDs (A, B, C,
// H) over the last cell; 9900 x 300 twips.
class ctrlViewVariableQDX_X_Lite : public ModuleRow {
    Q_OBJECT

public:
    enum eTypeRowLite : qint32 {
        trNoModuleLite = 0,
        trTitleQDX_SLite = 12,
        trTitleQDX_OLite = 14,
        trModuleQDX_SLite = 18,
        trModuleQDX_OLite = 20,
    };
    Q_ENUM(eTypeRowLite)

    explicit ctrlViewVariableQDX_X_Lite(QWidget* parent = nullptr);

protected:
    quint32 CellBackColor() const override;
    quint32 TitleCellBackColor() const override;
    void ApplyLedLetters() override;
};
