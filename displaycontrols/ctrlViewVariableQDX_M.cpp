/*
 * Describes a panel with two temperature lines and one digital-input line, and switches between
 * them by the function of the input channel. Captions are passed on as they stand, while
 * temperatures go through the base class's value formatting. Label3 and lblDigInput lie exactly
 * over Label1 and lblTempCh1, so the two pairs must not be visible together; the layout therefore
 * starts with the digital pair hidden.
 */
#include "displaycontrols/ctrlViewVariableQDX_M.h"

ctrlViewVariableQDX_M::ctrlViewVariableQDX_M(QWidget* parent)
    : MasterPanel({QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"),
                   QStringLiteral("H"), QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("L")},
                  2925,
                  {
                      {QStringLiteral("Label1"), QRect(30, 360, 3345, 255), QStringLiteral("Temp. canale 1:"),
                       false, 0, true},
                      {QStringLiteral("lblTempCh1"), QRect(3525, 360, 1005, 255), QStringLiteral("25.6 °C"),
                       true, 2, true},
                      {QStringLiteral("Label2"), QRect(30, 675, 3345, 255), QStringLiteral("Temp. canale 2:"),
                       false, 0, true},
                      {QStringLiteral("lblTempCh2"), QRect(3525, 675, 1005, 255), QStringLiteral("25.6 °C"),
                       true, 2, true},
                      // Input 1 as a digital status input, in the row of temperature line 1.
                      {QStringLiteral("Label3"), QRect(30, 360, 3345, 255), QStringLiteral("Stato ingresso:"),
                       false, 0, false},
                      {QStringLiteral("lblDigInput"), QRect(3525, 360, 1005, 255), QStringLiteral("ON"), true,
                       2, false},
                  },
                  QStringLiteral("Label3"), parent) {}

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

void ctrlViewVariableQDX_M::setFunctInputChannel(qint16 function) {
    m_FunctInputChannel = function;
    // Only 0 means a digital input; a negative code counts as temperatures too.
    const bool temperatures = function != 0;
    // Both temperature lines go together, so with function 0 the second line, at 675 twips, stays
    // blank.
    for (const char* name : {"Label1", "lblTempCh1", "Label2", "lblTempCh2"})
        SetChildVisible(QLatin1String(name), temperatures);
    // The opposite flag keeps the two pairs that share the line at 360 twips from overlapping.
    for (const char* name : {"Label3", "lblDigInput"})
        SetChildVisible(QLatin1String(name), !temperatures);
}
