/*
 * Gives the ModuleRow base the geometry, colours and LED letters of a live table row. The three
 * overrides decide from TypeRow(), so one widget class serves title rows, module rows and empty
 * rows. CellBackColor falls back on TitleCellBackColor, which must therefore not call it in
 * return.
 */
#include "displaycontrols/ctrlViewVariableQDX_X.h"

namespace {

ModuleRow::Layout RowLayout() {
    ModuleRow::Layout layout;
    // Each cell starts 30 twips before the one to its left ends: the first ends at 2250 and the
    // second starts at 2220. The last ends at 13200 + 1920 = 15120, the row's width.
    layout.cells = {{0, 2250, 0},    {2220, 1860, 2}, {4050, 1860, 2},  {5880, 1860, 2},
                    {7710, 1860, 2}, {9540, 1860, 2}, {11370, 1860, 2}, {13200, 1920, 2}};
    layout.ledLefts = {120, 465, 810, 1155, 1500};
    layout.firstWhiteLed = 3;
    return layout;
}

} // namespace

ctrlViewVariableQDX_X::ctrlViewVariableQDX_X(QWidget* parent) : ModuleRow(RowLayout(), parent) {}

// A module row's value cells take the module's colour; any other row is one
// colour across.
quint32 ctrlViewVariableQDX_X::CellBackColor() const {
    switch (TypeRow()) {
    case trModuleQDX_S:
    case trModuleQDX_SC:
        return BackColorRowQDX_S();
    case trModuleQDX_O:
        return BackColorRowQDX_O();
    default:
        return TitleCellBackColor();
    }
}

quint32 ctrlViewVariableQDX_X::TitleCellBackColor() const {
    switch (TypeRow()) {
    case trModuleQDX_S:
    case trModuleQDX_O:
    case trModuleQDX_SC:
        return BackColorTitleRow();
    case trTitleQDX_S:
        return BackColorRowTitleQDX_S();
    case trTitleQDX_O:
        return BackColorRowTitleQDX_O();
    // Reached by trNoModule and by any number outside eTypeRow.
    default:
        return BackColorRow();
    }
}

// Only string modules have the C and D alarms.
void ctrlViewVariableQDX_X::ApplyLedLetters() {
    const bool stringModule = TypeRow() == trModuleQDX_S || TypeRow() == trModuleQDX_SC;
    setLedText(0, QStringLiteral("A"));
    setLedText(1, QStringLiteral("B"));
    setLedText(4, QStringLiteral("K"));
    // The letters are cleared for other types, so a row that stops being a string module does not
    // keep C and D.
    setLedText(2, stringModule ? QStringLiteral("C") : QString());
    setLedText(3, stringModule ? QStringLiteral("D") : QString());
}
