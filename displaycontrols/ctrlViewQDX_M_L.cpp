/*
 * Describes the panel's labels to its base class and rearranges them by model code. The code is
 * reduced to two flags, temperature and digital input, from which the places and the visibility of
 * the children follow.
 */
#include "displaycontrols/ctrlViewQDX_M_L.h"

ctrlViewQDX_M_L::ctrlViewQDX_M_L(QWidget* parent)
    : MasterPanel({QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("F"), QStringLiteral("D"),
                   QStringLiteral("E")},
                  1815,
                  {
                      {QStringLiteral("Label1"), QRect(30, 360, 2865, 255), QStringLiteral("Temperatura:"),
                       false, 0, true},
                      {QStringLiteral("Label2"), QRect(30, 675, 2865, 255), QStringLiteral("Stato ingresso:"),
                       false, 0, true},
                      {QStringLiteral("lblTemp"), QRect(2880, 360, 1005, 255), QStringLiteral("25.6 °C"),
                       true, 2, true},
                      {QStringLiteral("lblDigInput"), QRect(2880, 675, 1005, 255), QStringLiteral("ON"), true,
                       2, true},
                  },
                  QStringLiteral("Label2"), parent) {}

void ctrlViewQDX_M_L::setCaptionTemp(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label1"), text);
}

void ctrlViewQDX_M_L::setTemp(const QString& text) {
    SetValueLabel(QStringLiteral("lblTemp"), text);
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
        // The code is already stored, but the panel keeps its last arrangement.
        return;
    }
    // Without a temperature line the error-status line moves down into the place at 360 twips that
    // Label1 leaves free.
    const bool alone = !temperature;
    MoveChild(QStringLiteral("Label0"), alone ? 360 : 30);
    // The bar sits 30 twips above Label0 because its cells start 30 twips inside it: 330 + 30 =
    // 360, and 0 + 30 = 30.
    MoveChild(QStringLiteral("picLedBar"), alone ? 330 : 0);
    // The fourth and fifth letters given to the base, D and E.
    SetChildVisible(QStringLiteral("lblLed3"), temperature);
    SetChildVisible(QStringLiteral("lblLed4"), temperature);
    SetChildVisible(QStringLiteral("Label1"), temperature);
    SetChildVisible(QStringLiteral("lblTemp"), temperature);
    SetChildVisible(QStringLiteral("Label2"), digitalInput);
    SetChildVisible(QStringLiteral("lblDigInput"), digitalInput);
}
