#pragma once

#include <array>

class CComboBox;

// The enabled states of a picker's three lists: the picker as a whole, and
// one switch per list that counts while the picker is enabled.
class PickerEnables {
public:
    PickerEnables(CComboBox& first, CComboBox& second, CComboBox& third);

    bool Enabled() const { return m_Enabled; }
    // True enables each list by its own switch; false disables all three.
    void setEnabled(bool on);
    bool List(int index) const { return m_Lists[index]; }
    // Kept, and applied at once while the picker is enabled.
    void setList(int index, bool on);
    void setLists(bool first, bool second, bool third);

private:
    void Apply();

    std::array<CComboBox*, 3> m_Combos;
    std::array<bool, 3> m_Lists{true, true, true};
    bool m_Enabled = true;
};
