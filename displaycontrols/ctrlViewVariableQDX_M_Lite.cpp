/*
 * Builds the reduced master panel from a layout table handed to the ModulePanel base, and later
 * replaces its one caption by looking it up under the name the table gave it.
 */
#include "displaycontrols/ctrlViewVariableQDX_M_Lite.h"

namespace {

ModulePanel::Layout PanelLayout() {
    ModulePanel::Layout layout;
    layout.frameName = QStringLiteral("frmQDX_M");
    layout.frame = QRect(0, 0, 5295, 765);
    layout.title = QStringLiteral("QDX-M");
    layout.pictureName = QStringLiteral("picQDX_M");
    layout.picture = QRect(60, 300, 5145, 315);
    layout.ledBar = QRect(3330, 0, 1125, 315);
    // The lefts step by 353 twips, and there must be as many of them as letters in the next list.
    layout.ledLefts = {60, 413, 766};
    layout.ledLetters = {QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("F")};
    layout.labels = {
        {QStringLiteral("Label0"), QRect(30, 30, 1905, 255), QStringLiteral("Stato errore:"), false, 0, true},
    };
    return layout;
}

} // namespace

ctrlViewVariableQDX_M_Lite::ctrlViewVariableQDX_M_Lite(QWidget* parent)
    : ModulePanel(PanelLayout(), parent) {}

void ctrlViewVariableQDX_M_Lite::setCaptionErrorStatus(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label0"), text);
}
