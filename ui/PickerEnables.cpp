/*
 * Combines one switch for the whole picker with one per list, and writes the result to the combo
 * boxes.
 */
#include "ui/PickerEnables.h"

#include "ui/CComboBox.h"

PickerEnables::PickerEnables(CComboBox& first, CComboBox& second, CComboBox& third)
    : m_Combos{&first, &second, &third} {}

void PickerEnables::Apply() {
    for (int i = 0; i < 3; ++i)
        m_Combos[i]->setEnabled(m_Enabled && m_Lists[i]);
}

void PickerEnables::setEnabled(bool on) {
    m_Enabled = on;
    Apply();
}

void PickerEnables::setList(int index, bool on) {
    m_Lists[index] = on;
    // While the picker is off, the switch is only stored; setEnabled(true) applies it later.
    if (m_Enabled)
        Apply();
}

void PickerEnables::setLists(bool first, bool second, bool third) {
    m_Lists = {first, second, third};
    Apply();
}
