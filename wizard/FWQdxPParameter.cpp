/*
 * Lays out and runs the environment module's page and moves its values between the model and the
 * boxes. BuildControls creates plain Qt lists and text boxes, then wraps them in the controls the
 * other methods use, so it has to come first. PrepareControls fits ranges, decimals and units to
 * the module type and the group's unit system; DataToControls and ControlsToData then carry whole
 * numbers both ways, with decimals existing only in the display. The alarm tabs come from the base
 * class, which this page supplies with captions, link lists and, through SlotLinkOffered, a
 * condition that depends on the probe choice on screen.
 */
#include "wizard/FWQdxPParameter.h"

#include "wizard/BoxValue.h"

#include <stdexcept>

namespace {
constexpr int FirstErrorText = 1300;
constexpr int FirstSlotCaption = 1295;
// ProbeConnect codes.
constexpr qint32 CellMeasured = 1;
constexpr qint32 AirMeasured = 2;
constexpr qint32 CellAndAirMeasured = 3;

// The height is fixed at 315 twips, the same as PageFrame::Box, so lists and text boxes line up in
// a row.
QComboBox* List(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width) {
    auto* list = CWizardPage::Make<QComboBox>(parent, left, top, width, 315);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}
} // namespace

CWizardPage::Layout FWQdxPParameter::PageLayout() const {
    Layout layout;
    layout.height = 9930;
    return layout;
}

void FWQdxPParameter::BuildControls(QWidget* window) {
    auto* frmProbeType = Tagged(Make<QGroupBox>(window, 1185, 990, 3915, 1095), 1271);
    QWidget* box = PageFrame::Inner(frmProbeType);
    auto* cmbProbeConnect = List(box, "cmbProbeConnect", 120, 0, 3615);
    auto* cmbProbeTempType = List(box, "cmbProbeTempType", 120, 420, 3615);

    auto* frmWindSpeed = Tagged(Make<QGroupBox>(window, 5205, 990, 3795, 1095), 1280);
    box = PageFrame::Inner(frmWindSpeed);
    Tagged(Make<QLabel>(box, 120, 90, 1860, 210), 1281);
    auto* txtSignalWindSpeed = PageFrame::Box(box, "txtSignalWindSpeed", 2040, 0, 1572);
    Tagged(Make<QLabel>(box, 120, 510, 1860, 210), 1282);
    auto* txtScaleWindSpeed = PageFrame::Box(box, "txtScaleWindSpeed", 2040, 420, 1572);

    // Two scale frames sit inside this one. Each Inner box starts its own coordinates, which is
    // why the rows at 90 and 510 repeat; `box` must keep pointing at the outer frame until the
    // second scale frame has been placed in it.
    auto* frmIrradiation = Tagged(Make<QGroupBox>(window, 1185, 2152, 7815, 2655), 1285);
    box = PageFrame::Inner(frmIrradiation);
    auto* frmElettricScale = Tagged(Make<QGroupBox>(box, 60, 30, 7575, 1095), 1286);
    QWidget* inner = PageFrame::Inner(frmElettricScale);
    Tagged(Make<QLabel>(inner, 120, 90, 3615, 210), 1287);
    auto* txtMinElectricScale = PageFrame::Box(inner, "txtMinElectricScale", 3840, 0, 1572);
    Tagged(Make<QLabel>(inner, 120, 510, 3615, 210), 1288);
    auto* txtMaxElectricScale = PageFrame::Box(inner, "txtMaxElectricScale", 3840, 420, 1572);
    auto* frmMeasureScale = Tagged(Make<QGroupBox>(box, 60, 1230, 7575, 1095), 1289);
    inner = PageFrame::Inner(frmMeasureScale);
    Tagged(Make<QLabel>(inner, 120, 90, 3615, 210), 1290);
    auto* txtMinMeasureScale = PageFrame::Box(inner, "txtMinMeasureScale", 3840, 0, 1572);
    Tagged(Make<QLabel>(inner, 120, 510, 3615, 210), 1291);
    auto* txtMaxMeasureScale = PageFrame::Box(inner, "txtMaxMeasureScale", 3840, 420, 1572);

    BuildAlarmFrames(window, {"tsQdxPAlarm", "frmQdxPAlarm", "m_AlarmLink"}, CQdxPParameter::SlotCount,
                     CQdxPParameter::ModuleErrorLinkCount, {1185, 4875, 7815, 90, 5490});
    m_ErrorText->viewport()->setAutoFillBackground(false);

    // The window is the wrapper's parent and so deletes it; the page only keeps a QPointer to it.
    const auto list = [window](QComboBox* control) {
        auto* wrapper = new CComboBox(window);
        wrapper->Create(control);
        return wrapper;
    };
    m_ProbeConnect = list(cmbProbeConnect);
    m_ProbeTempType = list(cmbProbeTempType);
    // The box counts in tenths: the range 0 to 9999 reads as 0.0 to 999.9, and a stored 125 is
    // shown as 12.5.
    m_SignalWindSpeed = NumberBox(window, txtSignalWindSpeed, 0, 9999);
    m_SignalWindSpeed->setMoltiplicatore(0.1f);
    m_SignalWindSpeed->setDataFormat(QStringLiteral("##0.0"));
    m_SignalWindSpeed->setUnitaMisura(LoadResString(2623));
    // This range and the ones for the electrical scales are starting values; PrepareControls
    // narrows them once the module type and unit system are known. The measure scales keep 0 to
    // 9999 and get only their unit there.
    m_ScaleWindSpeed = NumberBox(window, txtScaleWindSpeed, 1, 9999);
    m_MinElectricScale = NumberBox(window, txtMinElectricScale, 0, 9999);
    m_MaxElectricScale = NumberBox(window, txtMaxElectricScale, 0, 9999);
    m_MinMeasureScale = NumberBox(window, txtMinMeasureScale, 0, 9999);
    m_MaxMeasureScale = NumberBox(window, txtMaxMeasureScale, 0, 9999);
    WrapAlarmFrames(window);

    connect(m_ProbeConnect, &CComboBox::Change, this,
            [this] { Guarded("m_ProbeConnect_Change", [this] { m_ProbeConnect_Change(); }); });
    ConnectAlarmFrames();
}

void FWQdxPParameter::AfterLoad() {
    lblTitle()->setText(FormatResString(1270, Data().ModuleName(), Data().ModuloPos()));
    m_ProbeConnect->AddItemFromResource(1276, 1279);
    m_ProbeTempType->AddItemFromResource(1272, 1275);
    NameTabs(FirstSlotCaption, FirstErrorText);
    PageFrame::BoldCaptions(Window());
}

// Only the pointers are dropped here, nothing is deleted. A control added to the page needs its
// pointer cleared here too.
void FWQdxPParameter::ReleaseControls() {
    m_ProbeConnect = m_ProbeTempType = nullptr;
    m_SignalWindSpeed = m_ScaleWindSpeed = m_MinElectricScale = m_MaxElectricScale = nullptr;
    m_MinMeasureScale = m_MaxMeasureScale = nullptr;
    ReleaseAlarmFrames();
}

void FWQdxPParameter::PrepareControls() {
    const qint16 type = Data().ModuleType();
    // The two types differ in step as well as in range: QdxPA takes 0 to 1500 in tenths, shown as
    // 0.0 to 150.0, and QdxPB takes 0 to 2200 in hundredths, shown as 0.00 to 22.00. Another type
    // leaves both boxes as they stand.
    if (type == CQdxPParameter::QdxPA || type == CQdxPParameter::QdxPB) {
        const bool pa = type == CQdxPParameter::QdxPA;
        for (CTextDigitSpin* scale : {m_MinElectricScale.data(), m_MaxElectricScale.data()}) {
            scale->setMin(0);
            scale->setMax(pa ? 1500 : 2200);
            scale->setMoltiplicatore(pa ? 0.1f : 0.01f);
            scale->setDataFormat(pa ? QStringLiteral("##0.0") : QStringLiteral("#0.00"));
            scale->setUnitaMisura(LoadResString(pa ? 2626 : 2631));
        }
    }
    // Zero means metric, any other value imperial. The wind scale then ends at 9999 (999.9) or
    // 2999 (299.9). Only limits and unit texts change with it; no stored value is converted here.
    const bool metric = Data().PVUnitaIng() == 0;
    m_ScaleWindSpeed->setMin(1);
    m_ScaleWindSpeed->setMax(metric ? 9999 : 2999);
    m_ScaleWindSpeed->setMoltiplicatore(0.1f);
    m_ScaleWindSpeed->setDataFormat(QStringLiteral("##0.0"));
    m_ScaleWindSpeed->setUnitaMisura(LoadResString(metric ? 2624 : 2625));
    m_MinMeasureScale->setUnitaMisura(LoadResString(metric ? 2627 : 2628));
    m_MaxMeasureScale->setUnitaMisura(LoadResString(metric ? 2627 : 2628));
    ScaleShownSlot();
    const CLinkAlarm* link = Data().LinkAlarm();
    // Without the table there is nothing to build the link lists from, so the page stops with an
    // exception instead of offering empty lists.
    if (!link)
        throw std::logic_error("the environment module has no alarm-link table");
    LoadLinkLists(*link);
}

void FWQdxPParameter::DataToControls() {
    CQdxPParameter& data = Data();
    ShowByCodeQuietly(*m_ProbeConnect, data.ProbeConnect());
    ShowByCodeQuietly(*m_ProbeTempType, data.ProbeTempType());
    BoxValue::Show(*m_SignalWindSpeed, data.SignalWindSpeed(), QStringLiteral("SignalWindSpeed"));
    BoxValue::Show(*m_ScaleWindSpeed, data.ScaleWindSpeed(), QStringLiteral("ScaleWindSpeed"));
    BoxValue::Show(*m_MinElectricScale, data.MinElectricScale(), QStringLiteral("MinElectricScale"));
    BoxValue::Show(*m_MaxElectricScale, data.MaxElectricScale(), QStringLiteral("MaxElectricScale"));
    BoxValue::Show(*m_MinMeasureScale, data.MinMeasureScale(), QStringLiteral("MinMeasureScale"));
    BoxValue::Show(*m_MaxMeasureScale, data.MaxMeasureScale(), QStringLiteral("MaxMeasureScale"));
    // The slot comes last because SlotLinkOffered reads the probe choice from the list on screen,
    // which therefore has to be showing the stored value already.
    ShowSlotValues();
}

void FWQdxPParameter::ControlsToData() {
    CQdxPParameter& data = Data();
    data.setProbeConnect(static_cast<qint16>(m_ProbeConnect->ItemData()));
    data.setProbeTempType(static_cast<qint16>(m_ProbeTempType->ItemData()));
    // ValueInt gives the unscaled number, so a box reading 12.5 stores 125. Multiplying or
    // dividing here would break the match with DataToControls.
    data.setSignalWindSpeed(m_SignalWindSpeed->ValueInt());
    data.setScaleWindSpeed(m_ScaleWindSpeed->ValueInt());
    data.setMinElectricScale(m_MinElectricScale->ValueInt());
    data.setMaxElectricScale(m_MaxElectricScale->ValueInt());
    data.setMinMeasureScale(m_MinMeasureScale->ValueInt());
    data.setMaxMeasureScale(m_MaxMeasureScale->ValueInt());
    StoreSlotValues();
}

// Reads the choice from the list and not from the model, so a change counts before it is stored.
bool FWQdxPParameter::SlotLinkOffered() {
    // The temperature slots only for a temperature that is measured.
    const qint32 probes = m_ProbeConnect->ItemData();
    // Slot 0 needs the cell temperature and slot 1 the air temperature. Code 1 offers slot 0 only,
    // code 2 slot 1 only, code 3 both and code 0 neither; from slot 2 on, both halves are true
    // whatever the probe.
    return (m_ShownSlot != 0 || probes == CellMeasured || probes == CellAndAirMeasured) &&
           (m_ShownSlot != 1 || probes == AirMeasured || probes == CellAndAirMeasured);
}

// Code 0 leaves no probe whose type could be chosen, so that list is disabled. The slot is shown
// again because the new choice can change the answer of SlotLinkOffered for the tab in view.
void FWQdxPParameter::m_ProbeConnect_Change() {
    m_ProbeTempType->setEnabled(m_ProbeConnect->ItemData() != 0);
    ShowSlot();
}
