/*
 * Gives the ModuleRow base the geometry, colours and LED letters of the narrower row, chosen from
 * TypeRow(). The type numbers are this class's own for modules (18 and 20), while the title rows
 * share 12 and 14 with the wide row. CellBackColor leaves rows without a module to
 * TitleCellBackColor.
 */
#include "displaycontrols/ctrlViewVariableQDX_X_Lite.h"

namespace {

ModuleRow::Layout RowLayout() {
    ModuleRow::Layout layout;
    // Neighbouring cells overlap by 30 twips, the third and fourth by 60 (6180 against 6120). The
    // last ends at 7980 + 1920 = 9900, the row's width.
    layout.cells = {{0, 2460, 0}, {2430, 1890, 2}, {4290, 1890, 2}, {6120, 1890, 2}, {7980, 1920, 2}};
    layout.ledLefts = {270, 615, 960, 1305};
    layout.firstWhiteLed = 3;
    return layout;
}

} // namespace

ctrlViewVariableQDX_X_Lite::ctrlViewVariableQDX_X_Lite(QWidget* parent) : ModuleRow(RowLayout(), parent) {}

// A module row's value cells take the module's colour; any other row is one
// colour across.
quint32 ctrlViewVariableQDX_X_Lite::CellBackColor() const {
    switch (TypeRow()) {
    case trModuleQDX_SLite:
        return BackColorRowQDX_S();
    case trModuleQDX_OLite:
        return BackColorRowQDX_O();
    default:
        return TitleCellBackColor();
    }
}

quint32 ctrlViewVariableQDX_X_Lite::TitleCellBackColor() const {
    switch (TypeRow()) {
    case trTitleQDX_SLite:
        return BackColorRowTitleQDX_S();
    case trTitleQDX_OLite:
        return BackColorRowTitleQDX_O();
    case trModuleQDX_SLite:
    case trModuleQDX_OLite:
        return BackColorTitleRow();
    default:
        return BackColorRow();
    }
}

void ctrlViewVariableQDX_X_Lite::ApplyLedLetters() {
    setLedText(0, QStringLiteral("A"));
    setLedText(1, QStringLiteral("B"));
    // H sits at index 3, where the wide row has D.
    setLedText(3, QStringLiteral("H"));
    setLedText(2, TypeRow() == trModuleQDX_SLite ? QStringLiteral("C") : QString());
}
