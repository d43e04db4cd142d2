#pragma once

#include "displaycontrols/ModuleRow.h"

// A row of the live table: a title cell, seven value cells and five LEDs
// (A, B, C, D, K) over the last cell; 15120 x 300 twips.
class ctrlViewVariableQDX_X : public ModuleRow {
    Q_OBJECT

public:
    enum eTypeRow : qint32 {
        trNoModule = 0,
        trModuleQDX_S = 2,
        trModuleQDX_O = 4,
        trModuleQDX_SC = 5,
        trTitleQDX_S = 12,
        trTitleQDX_O = 14,
    };
    Q_ENUM(eTypeRow)

    explicit ctrlViewVariableQDX_X(QWidget* parent = nullptr);

protected:
    quint32 CellBackColor() const override;
    quint32 TitleCellBackColor() const override;
    void ApplyLedLetters() override;
};
