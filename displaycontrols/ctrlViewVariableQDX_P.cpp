/*
 * Describes the environment panel as one table of positions, names and starting texts, which the
 * constructor hands to the ModulePanel base. After that the setters pass new texts to the base:
 * captions through SetCaptionLabel, readings through SetValueLabel. The label name is the link
 * between a setter and its table entry, so a name changed in one place must be changed in the
 * other.
 */
#include "displaycontrols/ctrlViewVariableQDX_P.h"

namespace {

ModulePanel::Layout PanelLayout() {
    ModulePanel::Layout layout;
    layout.frameName = QStringLiteral("frmQDX_P");
    layout.frame = QRect(0, 0, 9685, 1365);
    layout.title = QStringLiteral("QDX-P (Pos. |1)");
    layout.pictureName = QStringLiteral("picQDX_P");
    layout.picture = QRect(60, 240, 9465, 1035);
    layout.ledBar = QRect(2190, 30, 2625, 315);
    // The first six lefts step by 353 twips (60 to 1825) and the last by 395 (1825 to 2220), so
    // the seventh cell stands slightly apart.
    layout.ledLefts = {60, 413, 766, 1119, 1472, 1825, 2220};
    layout.ledLetters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("E"), QStringLiteral("F"),
                         QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("K")};
    // Captions are numbered and readings carry their own names. Both columns use the tops 420 and
    // 735; the right one starts at 4920, clear of the left readings, which end at 3330 + 1005 =
    // 4335.
    layout.labels = {
        {QStringLiteral("Label0"), QRect(30, 90, 2115, 255), QStringLiteral("Stato errore:"), false, 0, true},
        {QStringLiteral("Label1"), QRect(30, 420, 3225, 255), QStringLiteral("Temp. canale 1:"), false, 0,
         true},
        {QStringLiteral("Label2"), QRect(30, 735, 3225, 255), QStringLiteral("Temp. canale 2:"), false, 0,
         true},
        {QStringLiteral("Label3"), QRect(4920, 420, 2955, 255), QStringLiteral("Irraggiamento solare:"),
         false, 0, true},
        {QStringLiteral("Label4"), QRect(4920, 735, 2955, 255), QStringLiteral("Velocità vento (m/s):"),
         false, 0, true},
        {QStringLiteral("lblTempModulePV"), QRect(3330, 420, 1005, 255), QStringLiteral("25.6 °C"), true, 2,
         true},
        {QStringLiteral("lblTempAir"), QRect(3330, 735, 1005, 255), QStringLiteral("25.6 °C"), true, 2, true},
        {QStringLiteral("lblSolarIrradiation"), QRect(7935, 420, 1515, 255), QStringLiteral("8.888 kW/m2"),
         true, 2, true},
        {QStringLiteral("lblWindSpeed"), QRect(7935, 735, 1515, 255), QStringLiteral("888.8 m/s"), true, 2,
         true},
    };
    return layout;
}

} // namespace

// The layout is built as an argument of the base constructor, before this object's own part
// exists, so PanelLayout must not depend on the panel's state.
ctrlViewVariableQDX_P::ctrlViewVariableQDX_P(QWidget* parent) : ModulePanel(PanelLayout(), parent) {}

void ctrlViewVariableQDX_P::setCaptionErrorStatus(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label0"), text);
}

// Label numbers run down the left column and then the right: 1 and 2 for the temperatures, 3 and 4
// for irradiation and wind.
void ctrlViewVariableQDX_P::setCaptionTempModulePV(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label1"), text);
}

void ctrlViewVariableQDX_P::setCaptionTempAir(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label2"), text);
}

void ctrlViewVariableQDX_P::setCaptionSolarIrradiation(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label3"), text);
}

void ctrlViewVariableQDX_P::setCaptionWindSpeed(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label4"), text);
}

// The text is passed on as given; nothing here formats a number or adds a unit, so the caller
// supplies both.
void ctrlViewVariableQDX_P::setTempModulePV(const QString& text) {
    SetValueLabel(QStringLiteral("lblTempModulePV"), text);
}

void ctrlViewVariableQDX_P::setTempAir(const QString& text) {
    SetValueLabel(QStringLiteral("lblTempAir"), text);
}

void ctrlViewVariableQDX_P::setSolarIrradiation(const QString& text) {
    SetValueLabel(QStringLiteral("lblSolarIrradiation"), text);
}

void ctrlViewVariableQDX_P::setWindSpeed(const QString& text) {
    SetValueLabel(QStringLiteral("lblWindSpeed"), text);
}
