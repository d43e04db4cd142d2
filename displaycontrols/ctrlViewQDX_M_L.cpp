#include "displaycontrols/ctrlViewQDX_M_L.h"

namespace {

ModulePanel::Layout PanelLayout() {
    ModulePanel::Layout layout;
    layout.frameName = QStringLiteral("frmQDX_M");
    layout.frame = QRect(0, 0, 5295, 1365);
    layout.title = QStringLiteral("QDX-M");
    layout.pictureName = QStringLiteral("picQDX_M");
    layout.picture = QRect(60, 240, 5145, 1035);
    layout.ledBar = QRect(2070, 0, 1815, 315);
    layout.ledLefts = {60, 413, 766, 1119, 1472};
    layout.ledLetters = {QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("F"), QStringLiteral("D"),
                         QStringLiteral("E")};
    layout.labels = {
        {QStringLiteral("Label0"), QRect(30, 30, 1905, 255), QStringLiteral("Stato errore:"), false, 0, true},
        {QStringLiteral("Label1"), QRect(30, 360, 2865, 255), QStringLiteral("Temperatura:"), false, 0, true},
        {QStringLiteral("Label2"), QRect(30, 675, 2865, 255), QStringLiteral("Stato ingresso:"), false, 0,
         true},
        {QStringLiteral("lblTemp"), QRect(2880, 360, 1005, 255), QStringLiteral("25.6 °C"), true, 2, true},
        {QStringLiteral("lblDigInput"), QRect(2880, 675, 1005, 255), QStringLiteral("ON"), true, 2, true},
    };
    return layout;
}

} // namespace

ctrlViewQDX_M_L::ctrlViewQDX_M_L(QWidget* parent) : ModulePanel(PanelLayout(), parent) {}

void ctrlViewQDX_M_L::setCaptionErrorStatus(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label0"), text);
}

void ctrlViewQDX_M_L::setCaptionTemp(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label1"), text);
}

void ctrlViewQDX_M_L::setCaptionDigInput(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label2"), text);
}

void ctrlViewQDX_M_L::setTemp(const QString& text) {
    SetValueLabel(QStringLiteral("lblTemp"), text);
}

void ctrlViewQDX_M_L::setDigInput(const QString& text) {
    SetValueLabel(QStringLiteral("lblDigInput"), text);
}

void ctrlViewQDX_M_L::setModulo_QDX_M(qint32 code) {
    m_Modulo_QDX_M = code;
    bool temperature = true;
    bool digitalInput = true;
    if (code == 0x4311) {
        temperature = false;
        digitalInput = false;
    } else if (code == 0x4511) {
        digitalInput = false;
    } else if (code != 0x4411) {
        return;
    }
    const bool alone = !temperature;
    MoveChild(QStringLiteral("Label0"), alone ? 360 : 30);
    MoveChild(QStringLiteral("picLedBar"), alone ? 330 : 0);
    SetChildVisible(QStringLiteral("lblLed3"), temperature);
    SetChildVisible(QStringLiteral("lblLed4"), temperature);
    SetChildVisible(QStringLiteral("Label1"), temperature);
    SetChildVisible(QStringLiteral("lblTemp"), temperature);
    SetChildVisible(QStringLiteral("Label2"), digitalInput);
    SetChildVisible(QStringLiteral("lblDigInput"), digitalInput);
}
