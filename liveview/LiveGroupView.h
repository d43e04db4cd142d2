#pragma once

#include <array>

class CGruppoMasterVariable;
class ctrlViewVariableQDX_M;
class ctrlViewVariableQDX_P;
class ctrlViewVariableQDX_X;

// Shows one group's live state on the display controls of a window: the
// master and environment panels, the total row and the sixteen table rows.
// The controls stay the window's.
class LiveGroupView {
public:
    static constexpr int TableRows = 16;
    using Rows = std::array<ctrlViewVariableQDX_X*, TableRows>;

    LiveGroupView(ctrlViewVariableQDX_M* master, ctrlViewVariableQDX_P* environment,
                  ctrlViewVariableQDX_X* total, const Rows& rows);

    // The panels' kind and the rows' look by the group's row types, then its values.
    void ShowLayout(const CGruppoMasterVariable& g);
    // The group's texts and LED words as last decoded.
    void ShowValues(const CGruppoMasterVariable& g);

private:
    ctrlViewVariableQDX_M* m_Master;
    ctrlViewVariableQDX_P* m_Environment;
    ctrlViewVariableQDX_X* m_Total;
    Rows m_Rows;
};
