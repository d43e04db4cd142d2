/*
 * Copies one group's decoded state onto the display controls of a window, with no decoding of its
 * own. ShowLayout sets what depends on the kind of each row (visibility, font, row type, LEDs) and
 * then runs ShowValues, which fills in texts and LED words. ShowValues touches neither row types
 * nor visibility, so ShowLayout must run first whenever another group, or one with other row
 * types, is to be shown.
 */
#include "liveview/LiveGroupView.h"

#include "common/Global.h"
#include "displaycontrols/ctrlViewVariableQDX_M.h"
#include "displaycontrols/ctrlViewVariableQDX_P.h"
#include "displaycontrols/ctrlViewVariableQDX_X.h"
#include "liveview/CGruppoMasterVariable.h"

namespace {
constexpr int StrFirmware = 1831;
constexpr int ShownColumns = 7;
} // namespace

// The pointers are kept as given and used without a null test, so all sixteen rows and the three
// panels must exist before either Show method runs.
LiveGroupView::LiveGroupView(ctrlViewVariableQDX_M* master, ctrlViewVariableQDX_P* environment,
                             ctrlViewVariableQDX_X* total, const Rows& rows)
    : m_Master(master), m_Environment(environment), m_Total(total), m_Rows(rows) {}

void LiveGroupView::ShowLayout(const CGruppoMasterVariable& g) {
    m_Master->setFunctInputChannel(g.FunctInputChannel());
    // A module position of -1 means the group has no environment module, and its panel is
    // disabled.
    m_Environment->setEnabledPanel(g.QDX_PVariable().ModulePos() != -1);
    m_Environment->setCaption(g.QDX_PVariable().Caption());
    for (int r = 0; r < TableRows; ++r) {
        ctrlViewVariableQDX_X* row = m_Rows[r];
        const CRowVariable& data = g.RowVariable(r);
        // An empty row is just hidden and the rest of its look left as it was; ShowValues still
        // writes its texts and LED word.
        if (data.ModuleType() == CRowVariable::EmptyRow) {
            row->setVisible(false);
            continue;
        }
        const bool title = data.ModuleType() == CRowVariable::TitleRowQDX_O;
        row->setFontBold(title);
        // A string row hands its own type on to the control; other rows are reduced to the title
        // or the module look.
        if (data.IsStringRow())
            row->setTypeRow(data.ModuleType());
        else
            row->setTypeRow(title ? ctrlViewVariableQDX_X::trTitleQDX_O
                                  : ctrlViewVariableQDX_X::trModuleQDX_O);
        row->setViewStatusLed(!title);
        row->setVisible(true);
    }
    ShowValues(g);
}

void LiveGroupView::ShowValues(const CGruppoMasterVariable& g) {
    const CQDX_MVariable& m = g.QDX_MVariable();
    m_Master->setCaption(m.Caption() + FormatResString(StrFirmware, g.FirmwareVersion()));
    m_Master->setTempCh1(m.TextTempCh1());
    m_Master->setTempCh2(m.TextTempCh2());
    m_Master->setDigInput(m.TextDigInput());
    // The cast keeps the bit pattern: with bit 15 set, 8000h arrives as -32768 and still stands
    // for the same LED.
    m_Master->setLedStatus(static_cast<qint16>(m.ErrorBit()));
    const CQDX_PVariable& p = g.QDX_PVariable();
    m_Environment->setTempModulePV(p.TextTempModulePV());
    m_Environment->setTempAir(p.TextTempAir());
    m_Environment->setSolarIrradiation(p.TextSolarIrradiation());
    m_Environment->setWindSpeed(p.TextWindSpeed());
    m_Environment->setLedStatus(static_cast<qint16>(p.ErrorBit()));
    for (int c = 0; c < ShownColumns; ++c)
        m_Total->setTextCol(static_cast<qint16>(c), g.TextCol(c));
    for (int r = 0; r < TableRows; ++r) {
        const CRowVariable& row = g.RowVariable(r);
        for (int c = 0; c < ShownColumns; ++c)
            m_Rows[r]->setTextCol(static_cast<qint16>(c), row.TextCol(c));
        m_Rows[r]->setLedStatus(static_cast<qint16>(row.ErrorBit()));
    }
}
