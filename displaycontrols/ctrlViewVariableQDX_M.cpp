#include "displaycontrols/ctrlViewVariableQDX_M.h"

namespace {

ModulePanel::Layout PanelLayout() {
    ModulePanel::Layout layout;
    layout.frameName = QStringLiteral("frmQDX_M");
    layout.frame = QRect(0, 0, 5295, 1365);
    layout.title = QStringLiteral("QDX-M");
    layout.pictureName = QStringLiteral("picQDX_M");
    layout.picture = QRect(60, 240, 5145, 1035);
    layout.ledBar = QRect(2070, 0, 2925, 315);
    layout.ledLefts = {60, 413, 766, 1119, 1472, 1825, 2178, 2531};
    layout.ledLetters = {QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"),
                         QStringLiteral("H"), QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("L")};
    layout.labels = {
        {QStringLiteral("Label0"), QRect(30, 30, 1905, 255), QStringLiteral("Stato errore:"), false, 0, true},
        {QStringLiteral("Label1"), QRect(30, 360, 3345, 255), QStringLiteral("Temp. canale 1:"), false, 0,
         true},
        {QStringLiteral("lblTempCh1"), QRect(3525, 360, 1005, 255), QStringLiteral("25.6 °C"), true, 2, true},
        {QStringLiteral("Label2"), QRect(30, 675, 3345, 255), QStringLiteral("Temp. canale 2:"), false, 0,
         true},
        {QStringLiteral("lblTempCh2"), QRect(3525, 675, 1005, 255), QStringLiteral("25.6 °C"), true, 2, true},
        {QStringLiteral("Label3"), QRect(30, 360, 3345, 255), QStringLiteral("Stato ingresso:"), false, 0,
         false},
        {QStringLiteral("lblDigInput"), QRect(3525, 360, 1005, 255), QStringLiteral("ON"), true, 2, false},
    };
    return layout;
}

} // namespace

ctrlViewVariableQDX_M::ctrlViewVariableQDX_M(QWidget* parent) : ModulePanel(PanelLayout(), parent) {}

void ctrlViewVariableQDX_M::setCaptionErrorStatus(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label0"), text);
}

void ctrlViewVariableQDX_M::setCaptionTempCh1(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label1"), text);
}

void ctrlViewVariableQDX_M::setCaptionTempCh2(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label2"), text);
}

void ctrlViewVariableQDX_M::setTempCh1(const QString& text) {
    SetValueLabel(QStringLiteral("lblTempCh1"), text);
}

void ctrlViewVariableQDX_M::setTempCh2(const QString& text) {
    SetValueLabel(QStringLiteral("lblTempCh2"), text);
}

void ctrlViewVariableQDX_M::setCaptionDigInput(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label3"), text);
}

void ctrlViewVariableQDX_M::setDigInput(const QString& text) {
    SetValueLabel(QStringLiteral("lblDigInput"), text);
}

void ctrlViewVariableQDX_M::setFunctInputChannel(qint16 function) {
    m_FunctInputChannel = function;
    const bool temperatures = function != 0;
    for (const char* name : {"Label1", "lblTempCh1", "Label2", "lblTempCh2"})
        SetChildVisible(QLatin1String(name), temperatures);
    for (const char* name : {"Label3", "lblDigInput"})
        SetChildVisible(QLatin1String(name), !temperatures);
}
