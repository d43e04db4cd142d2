/*
 * Runs the page of a string-monitoring module: panel height, width and count with the area they
 * give, the alarm tabs of the base class, and a tick box for copying the settings onward.
 * PrepareControls picks metric or imperial limits for the panel size, and ShowTotalArea must use
 * the same unit choice, since it works on the unscaled numbers in the boxes. The area is refreshed
 * after loading and whenever a panel box reports a validated change. ControlsToData stores the
 * panel values first, then has the model work out its own area.
 */
#include "wizard/FWQdxSParameter.h"

#include "platform/VbFormat.h"
#include "wizard/BoxValue.h"

#include <QCheckBox>
#include <stdexcept>

namespace {
constexpr int FirstErrorText = 1246;
constexpr int FirstSlotCaption = 1222;
constexpr int TotalArea = 1245;
} // namespace

CWizardPage::Layout FWQdxSParameter::PageLayout() const {
    Layout layout;
    layout.height = 8040;
    return layout;
}

void FWQdxSParameter::BuildControls(QWidget* window) {
    auto* frmPanelDimension = Tagged(Make<QGroupBox>(window, 1620, 900, 6975, 1590), 1241);
    QWidget* box = PageFrame::Inner(frmPanelDimension);
    // This label and Label6's neighbour Label7 are kept as members because PrepareControls enables
    // and disables them together with their boxes.
    Label6 = Tagged(Make<QLabel>(box, 120, 135, 2535, 210), 1242);
    auto* txtPVHeightPanel = PageFrame::Box(box, "txtPVHeightPanel", 2655, 30, 1272);
    Label7 = Tagged(Make<QLabel>(box, 120, 525, 2535, 210), 1243);
    auto* txtPVWidthPanel = PageFrame::Box(box, "txtPVWidthPanel", 2655, 420, 1272);
    Tagged(Make<QLabel>(box, 120, 900, 2880, 210), 1244);
    auto* txtPVTotalPanel = PageFrame::Box(box, "txtPVTotalPanel", 3015, 795, 912);
    lblTotalPanelArea = Make<QLabel>(box, 4200, 900, 2445, 210);
    lblTotalPanelArea->setObjectName(QStringLiteral("lblTotalPanelArea"));

    BuildAlarmFrames(window, {"tsQdxSAlarm", "frmQdxSAlarm", "m_QdxSParameterLink"},
                     CQdxSParameter::SlotCount, CQdxSParameter::ModuleErrorCount,
                     {1620, 2535, 6975, 75, 4560});
    // The text is painted on the viewport, a widget of its own, so the background role has to be
    // set on both.
    m_ErrorText->setBackgroundRole(QPalette::Button);
    m_ErrorText->viewport()->setBackgroundRole(QPalette::Button);

    chkCopyToAllNextQdxS = Tagged(Make<QCheckBox>(window, 1650, 7080, 6975, 255), 1240);
    chkCopyToAllNextQdxS->setObjectName(QStringLiteral("chkCopyToAllNextQdxS"));

    // The limits for height and width are replaced in PrepareControls; the count keeps 1 to 100 in
    // both unit systems.
    m_PVHeightPanel = NumberBox(window, txtPVHeightPanel, 200, 3000);
    m_PVWidthPanel = NumberBox(window, txtPVWidthPanel, 200, 2000);
    m_PVTotalPanel = NumberBox(window, txtPVTotalPanel, 1, 100);
    WrapAlarmFrames(window);

    // The handler ignores the bool it is handed, so it only refreshes the area and has no say in
    // whether the entry is accepted.
    for (CTextDigitSpin* panelBox : {m_PVHeightPanel.data(), m_PVWidthPanel.data(), m_PVTotalPanel.data()})
        connect(panelBox, &CTextDigitSpin::ChangeValidate, this,
                [this](bool&) { Guarded("m_PVPanel_ChangeValidate", [this] { ShowTotalArea(); }); });
    ConnectAlarmFrames();
}

void FWQdxSParameter::AfterLoad() {
    lblTitle()->setText(
        FormatResString(Data().ModuleType() == CQdxSParameter::TypeQdxS ? 1220 : 1221, Data().ModuloPos()));
    NameTabs(FirstSlotCaption, FirstErrorText);
    PageFrame::BoldCaptions(Window());
    // This has to follow BoldCaptions, which takes bold off everything except frames and labels,
    // check boxes included.
    QFont bold = chkCopyToAllNextQdxS->font();
    bold.setBold(true);
    chkCopyToAllNextQdxS->setFont(bold);
    // DataToControls does not touch this box, so a request stored earlier is not shown as ticked
    // again.
    chkCopyToAllNextQdxS->setChecked(false);
}

void FWQdxSParameter::ReleaseControls() {
    // The wrappers belong to the window and go with it.
    m_PVHeightPanel = m_PVWidthPanel = m_PVTotalPanel = nullptr;
    ReleaseAlarmFrames();
}

void FWQdxSParameter::PrepareControls() {
    const bool imperial = Data().PVUnitaIng() != 0;
    const QString unit = LoadResString(imperial ? 2605 : 2604);
    // Metric sizes are whole numbers from 200; imperial ones are tenths from 75, so a height of 75
    // to 1200 reads as 7.5 to 120.0.
    const auto size = [&](CTextDigitSpin& panelBox, qint32 metricMax, qint32 imperialMax) {
        panelBox.setMin(imperial ? 75 : 200);
        panelBox.setMax(imperial ? imperialMax : metricMax);
        panelBox.setMoltiplicatore(imperial ? 0.1f : 1.0f);
        panelBox.setDataFormat(imperial ? QStringLiteral("##0.0") : QStringLiteral("###0"));
        panelBox.setUnitaMisura(unit);
    };
    size(*m_PVHeightPanel, 3000, 1200);
    size(*m_PVWidthPanel, 2000, 800);
    // Panel height and width can be edited only on the module the model reports as first; the
    // panel count stays open on the others.
    const bool first = Data().FirstQdxS();
    Label6->setEnabled(first);
    m_PVHeightPanel->setEnabled(first);
    Label7->setEnabled(first);
    m_PVWidthPanel->setEnabled(first);
    const CLinkAlarm* link = Data().LinkAlarm();
    if (!link)
        throw std::logic_error("the string module has no alarm-link table");
    LoadLinkLists(*link);
}

void FWQdxSParameter::DataToControls() {
    CQdxSParameter& data = Data();
    BoxValue::Show(*m_PVHeightPanel, data.PVHeightPanel(), QStringLiteral("PVHeightPanel"));
    BoxValue::Show(*m_PVWidthPanel, data.PVWidthPanel(), QStringLiteral("PVWidthPanel"));
    BoxValue::Show(*m_PVTotalPanel, data.PVTotalPanel(), QStringLiteral("PVTotalPanel"));
    // Reads the three boxes, so it must come after they have been filled.
    ShowTotalArea();
    ShowSlotValues();
}

void FWQdxSParameter::ControlsToData() {
    CQdxSParameter& data = Data();
    data.setPVHeightPanel(m_PVHeightPanel->ValueInt());
    data.setPVWidthPanel(m_PVWidthPanel->ValueInt());
    data.setPVTotalPanel(m_PVTotalPanel->ValueInt());
    // Called once all three values are stored, so that the model does not work from a mix of old
    // and new ones.
    data.CalculateTotalPanelArea();
    StoreSlotValues();
    data.setCopyToAllNextQdxS(chkCopyToAllNextQdxS->isChecked() ? 1 : 0);
}

// Each condition restricts a single slot and is true for the others, so the remaining slots are
// offered regardless of the master's settings.
bool FWQdxSParameter::SlotLinkOffered() {
    // The string-control and the efficiency slot only where the master runs them.
    return (m_ShownSlot != CQdxSParameter::SlotStringControl || Data().StringControlFunction() != 0) &&
           (m_ShownSlot != CQdxSParameter::SlotStringEfficiency || Data().PVEfficiencyEnable() != 0);
}

bool FWQdxSParameter::SlotHasSetPoints() {
    return m_ShownSlot != CQdxSParameter::SlotStringControl;
}

void FWQdxSParameter::ShowTotalArea() {
    // The boxes report leaving also while the window goes.
    if (!m_PVWidthPanel || !m_PVTotalPanel || !m_PVHeightPanel || !lblTotalPanelArea)
        return;
    // Doubles keep the fraction in the division that follows.
    const double product = double(m_PVWidthPanel->ValueInt()) * double(m_PVTotalPanel->ValueInt()) *
                           double(m_PVHeightPanel->ValueInt());
    const bool imperial = Data().PVUnitaIng() != 0;
    // Metric: 2000 x 1000 x 10 panels is 20000000, divided by 1000000 gives 20.00. Imperial sizes
    // are tenths of an inch, so the divisor is 144 square inches times 100: 600 x 400 x 10 gives
    // 166.67.
    const double area = product / (imperial ? 14400.0 : 1000000.0);
    lblTotalPanelArea->setText(
        FormatResString(TotalArea, VbFormat::number(area, u"#0.00"), LoadResString(imperial ? 2603 : 2602)));
}
