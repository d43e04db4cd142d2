/*
 * Describes the reduced environment panel as a layout table for the ModulePanel base and forwards
 * five kinds of text to its labels by name. The names must match between the table and the
 * setters. The numbering is this panel's own: Label2 is the irradiation caption here but the air
 * temperature caption in the wider panel, so a setter cannot be carried over by its number.
 */
#include "displaycontrols/ctrlViewVariableQDX_P_Lite.h"

namespace {

ModulePanel::Layout PanelLayout() {
    ModulePanel::Layout layout;
    layout.frameName = QStringLiteral("frmQDX_P");
    layout.frame = QRect(0, 0, 5295, 1365);
    layout.title = QStringLiteral("QDX-P (Pos. |1)");
    layout.pictureName = QStringLiteral("picQDX_P");
    layout.picture = QRect(60, 240, 5085, 1035);
    layout.ledBar = QRect(3330, 30, 1725, 315);
    // An even step of 345 twips; the last cell starts at 1410, which leaves it 315 of the bar's
    // 1725.
    layout.ledLefts = {30, 375, 720, 1065, 1410};
    layout.ledLetters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E"),
                         QStringLiteral("H")};
    layout.labels = {
        {QStringLiteral("Label0"), QRect(30, 90, 1905, 255), QStringLiteral("Stato errore:"), false, 0, true},
        {QStringLiteral("Label1"), QRect(30, 420, 3225, 255), QStringLiteral("Temperatura:"), false, 0, true},
        {QStringLiteral("Label2"), QRect(30, 735, 2955, 255), QStringLiteral("Irraggiamento solare:"), false,
         0, true},
        {QStringLiteral("lblTempModulePV"), QRect(3330, 420, 1005, 255), QStringLiteral("25.6 °C"), true, 0,
         true},
        {QStringLiteral("lblSolarIrradiation"), QRect(3330, 735, 1515, 255), QStringLiteral("8.888 kW/m2"),
         true, 0, true},
    };
    return layout;
}

} // namespace

ctrlViewVariableQDX_P_Lite::ctrlViewVariableQDX_P_Lite(QWidget* parent)
    : ModulePanel(PanelLayout(), parent) {}

void ctrlViewVariableQDX_P_Lite::setCaptionErrorStatus(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label0"), text);
}

// The caption starts as a plain "Temperatura:", since this panel shows a single temperature, the
// one written by setTempModulePV.
void ctrlViewVariableQDX_P_Lite::setCaptionTempModulePV(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label1"), text);
}

void ctrlViewVariableQDX_P_Lite::setCaptionSolarIrradiation(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label2"), text);
}

void ctrlViewVariableQDX_P_Lite::setTempModulePV(const QString& text) {
    SetValueLabel(QStringLiteral("lblTempModulePV"), text);
}

void ctrlViewVariableQDX_P_Lite::setSolarIrradiation(const QString& text) {
    SetValueLabel(QStringLiteral("lblSolarIrradiation"), text);
}
