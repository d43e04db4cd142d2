#include "wizard/FWQdxSParameter.h"

#include "common/Global.h"
#include "model/CLinkAlarm.h"
#include "platform/VbFormat.h"
#include "ui/CComboBox.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"
#include "wizard/BoxValue.h"
#include "wizard/PageFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

namespace {
constexpr int FirstSlotCaption = 1222;
constexpr int ModuleErrorCaption = 1371;
constexpr int FirstErrorText = 1246;
constexpr int AlarmFrameCaption = 1230;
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
    Label6 = Tagged(Make<QLabel>(box, 120, 135, 2535, 210), 1242);
    auto* txtPVHeightPanel = PageFrame::Box(box, "txtPVHeightPanel", 2655, 30, 1272);
    Label7 = Tagged(Make<QLabel>(box, 120, 525, 2535, 210), 1243);
    auto* txtPVWidthPanel = PageFrame::Box(box, "txtPVWidthPanel", 2655, 420, 1272);
    Tagged(Make<QLabel>(box, 120, 900, 2880, 210), 1244);
    auto* txtPVTotalPanel = PageFrame::Box(box, "txtPVTotalPanel", 3015, 795, 912);
    lblTotalPanelArea = Make<QLabel>(box, 4200, 900, 2445, 210);
    lblTotalPanelArea->setObjectName(QStringLiteral("lblTotalPanelArea"));

    tsQdxSAlarm = PageFrame::Tabs(window, "tsQdxSAlarm", 1620, 2535, 6975, 2415, 5);
    frmQdxSAlarm = Make<QGroupBox>(window, 1695, 2910, 6795, 1950);
    frmQdxSAlarm->setObjectName(QStringLiteral("frmQdxSAlarm"));
    box = PageFrame::Inner(frmQdxSAlarm);
    Label3 = Tagged(Make<QLabel>(box, 120, 150, 4395, 210), 1231);
    auto* cmbAlarmLink = Make<QComboBox>(box, 4650, 45, 1815, 315);
    cmbAlarmLink->setObjectName(QStringLiteral("cmbAlarmLink"));
    Label1 = Tagged(Make<QLabel>(box, 120, 525, 5025, 210), 1232);
    auto* txtSetPoint1 = PageFrame::Box(box, "txtSetPoint1", 5190, 420, 1272);
    Label2 = Tagged(Make<QLabel>(box, 120, 915, 5025, 210), 1233);
    auto* txtSetPoint2 = PageFrame::Box(box, "txtSetPoint2", 5190, 810, 1272);
    Label5 = Tagged(Make<QLabel>(box, 120, 1290, 5025, 210), 1234);
    auto* txtDelay = PageFrame::Box(box, "txtDelay", 5550, 1185, 912);

    tsAlarmType = PageFrame::Tabs(window, "tsAlarmType", 1620, 5040, 6975, 1905, 4);
    auto* frmErrorType = Tagged(Make<QGroupBox>(window, 1695, 5415, 6795, 1455), 1370);
    box = PageFrame::Inner(frmErrorType);
    Tagged(Make<QLabel>(box, 30, 30, 4395, 210), 1372);
    txtError = Make<QPlainTextEdit>(box, 30, 270, 6615, 435);
    txtError->setObjectName(QStringLiteral("txtError"));
    txtError->setReadOnly(true);
    txtError->setFrameShape(QFrame::NoFrame);
    txtError->setBackgroundRole(QPalette::Button);
    txtError->viewport()->setBackgroundRole(QPalette::Button);
    txtError->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Tagged(Make<QLabel>(box, 30, 840, 4395, 210), 1373);
    auto* cmbErrorTypeAlarmLink = Make<QComboBox>(box, 4560, 735, 1815, 315);
    cmbErrorTypeAlarmLink->setObjectName(QStringLiteral("cmbErrorTypeAlarmLink"));

    chkCopyToAllNextQdxS = Tagged(Make<QCheckBox>(window, 1650, 7080, 6975, 255), 1240);
    chkCopyToAllNextQdxS->setObjectName(QStringLiteral("chkCopyToAllNextQdxS"));

    const auto spin = [window](QLineEdit* text, qint32 min, qint32 max) {
        auto* wrapper = new CTextDigitSpin(window);
        auto* arrows = new UpDownArrows(text->parentWidget());
        arrows->resize(16, 20);
        wrapper->Create(text, arrows, min, max, 1, false, true);
        return wrapper;
    };
    m_PVHeightPanel = spin(txtPVHeightPanel, 200, 3000);
    m_PVWidthPanel = spin(txtPVWidthPanel, 200, 2000);
    m_PVTotalPanel = spin(txtPVTotalPanel, 1, 100);
    m_QdxSParameterLink = new CComboBox(window);
    m_QdxSParameterLink->Create(cmbAlarmLink);
    m_SetPoint1 = spin(txtSetPoint1, 0, 9999);
    m_SetPoint2 = spin(txtSetPoint2, 0, 9999);
    m_Delay = spin(txtDelay, 0, 3600);
    m_Delay->setUnitaMisura(QStringLiteral("s."));
    m_ErrorLink = new CComboBox(window);
    m_ErrorLink->Create(cmbErrorTypeAlarmLink);

    for (CTextDigitSpin* panelBox : {m_PVHeightPanel.data(), m_PVWidthPanel.data(), m_PVTotalPanel.data()})
        connect(panelBox, &CTextDigitSpin::ChangeValidate, this,
                [this](bool&) { Guarded("m_PVPanel_ChangeValidate", [this] { ShowTotalArea(); }); });
    connect(m_QdxSParameterLink, &CComboBox::Change, this,
            [this] { Guarded("m_QdxSParameterLink_Change", [this] { m_QdxSParameterLink_Change(); }); });
    connect(tsQdxSAlarm, &QTabBar::currentChanged, this,
            [this] { Guarded("tsQdxSAlarm_Click", [this] { tsQdxSAlarm_Click(); }); });
    connect(tsAlarmType, &QTabBar::currentChanged, this,
            [this] { Guarded("tsAlarmType_Click", [this] { tsAlarmType_Click(); }); });
}

void FWQdxSParameter::AfterLoad() {
    lblTitle()->setText(
        FormatResString(Data().ModuleType() == CQdxSParameter::TypeQdxS ? 1220 : 1221, Data().ModuloPos()));
    for (int i = 0; i < CQdxSParameter::SlotCount; ++i)
        tsQdxSAlarm->setTabText(i, LoadResString(FirstSlotCaption + i));
    for (int i = 0; i < CQdxSParameter::ModuleErrorCount; ++i)
        tsAlarmType->setTabText(i, FormatResString(ModuleErrorCaption, i + 1));
    PageFrame::BoldCaptions(Window());
    QFont bold = chkCopyToAllNextQdxS->font();
    bold.setBold(true);
    chkCopyToAllNextQdxS->setFont(bold);
    chkCopyToAllNextQdxS->setChecked(false);
}

void FWQdxSParameter::ReleaseControls() {
    // The wrappers belong to the window and go with it.
    m_PVHeightPanel = m_PVWidthPanel = m_PVTotalPanel = m_SetPoint1 = m_SetPoint2 = m_Delay = nullptr;
    m_QdxSParameterLink = m_ErrorLink = nullptr;
}

void FWQdxSParameter::PrepareControls() {
    const bool imperial = Data().PVUnitaIng() != 0;
    const QString unit = LoadResString(imperial ? 2605 : 2604);
    const auto size = [&](CTextDigitSpin& panelBox, qint32 metricMax, qint32 imperialMax) {
        panelBox.setMin(imperial ? 75 : 200);
        panelBox.setMax(imperial ? imperialMax : metricMax);
        panelBox.setMoltiplicatore(imperial ? 0.1f : 1.0f);
        panelBox.setDataFormat(imperial ? QStringLiteral("##0.0") : QStringLiteral("###0"));
        panelBox.setUnitaMisura(unit);
    };
    size(*m_PVHeightPanel, 3000, 1200);
    size(*m_PVWidthPanel, 2000, 800);
    const bool first = Data().FirstQdxS();
    Label6->setEnabled(first);
    m_PVHeightPanel->setEnabled(first);
    Label7->setEnabled(first);
    m_PVWidthPanel->setEnabled(first);
    const CLinkAlarm* link = Data().LinkAlarm();
    if (!link)
        throw std::logic_error("the string module has no alarm-link table");
    LoadAlarmLinkList(*m_QdxSParameterLink, *link, true);
    LoadAlarmLinkList(*m_ErrorLink, *link, false);
}

void FWQdxSParameter::DataToControls() {
    CQdxSParameter& data = Data();
    BoxValue::Show(*m_PVHeightPanel, data.PVHeightPanel(), QStringLiteral("PVHeightPanel"));
    BoxValue::Show(*m_PVWidthPanel, data.PVWidthPanel(), QStringLiteral("PVWidthPanel"));
    BoxValue::Show(*m_PVTotalPanel, data.PVTotalPanel(), QStringLiteral("PVTotalPanel"));
    ShowTotalArea();
    ShowAlarmSlot(data, m_ShownSlot, m_ShownError, SlotControls());
}

void FWQdxSParameter::ControlsToData() {
    CQdxSParameter& data = Data();
    data.setPVHeightPanel(m_PVHeightPanel->ValueInt());
    data.setPVWidthPanel(m_PVWidthPanel->ValueInt());
    data.setPVTotalPanel(m_PVTotalPanel->ValueInt());
    data.CalculateTotalPanelArea();
    StoreAlarmSlot(data, m_ShownSlot, m_ShownError, SlotControls());
    data.setCopyToAllNextQdxS(chkCopyToAllNextQdxS->isChecked() ? 1 : 0);
}

void FWQdxSParameter::Activated() {
    // Every show starts on the string-control slot and the first module error.
    const QSignalBlocker alarms(tsQdxSAlarm);
    tsQdxSAlarm->setCurrentIndex(0);
    tsQdxSAlarm_Click();
    const QSignalBlocker errors(tsAlarmType);
    tsAlarmType->setCurrentIndex(0);
    tsAlarmType_Click();
}

void FWQdxSParameter::tsQdxSAlarm_Click() {
    ControlsToData();
    m_ShownSlot = static_cast<qint16>(tsQdxSAlarm->currentIndex());
    frmQdxSAlarm->setTitle(FormatResString(AlarmFrameCaption, tsQdxSAlarm->tabText(m_ShownSlot)));
    ScaleAlarmSlot(Data(), m_ShownSlot, SlotControls());
    DataToControls();
    const bool offered =
        (m_ShownSlot != CQdxSParameter::SlotStringControl || Data().StringControlFunction() != 0) &&
        (m_ShownSlot != CQdxSParameter::SlotStringEfficiency || Data().PVEfficiencyEnable() != 0);
    Label3->setEnabled(offered);
    m_QdxSParameterLink->setEnabled(offered);
    if (!offered)
        m_QdxSParameterLink->setValue(0);
    m_QdxSParameterLink_Change();
}

void FWQdxSParameter::m_QdxSParameterLink_Change() {
    const bool linked = m_QdxSParameterLink->ItemData() != CLinkAlarm::NoAlarmCode;
    const bool setPoints = m_ShownSlot != CQdxSParameter::SlotStringControl && linked;
    Label1->setEnabled(setPoints);
    m_SetPoint1->setEnabled(setPoints);
    Label2->setEnabled(setPoints);
    m_SetPoint2->setEnabled(setPoints);
    Label5->setEnabled(linked);
    m_Delay->setEnabled(linked);
}

void FWQdxSParameter::tsAlarmType_Click() {
    ControlsToData();
    m_ShownError = static_cast<qint16>(tsAlarmType->currentIndex());
    txtError->setPlainText(LoadResString(FirstErrorText + m_ShownError));
    DataToControls();
}

void FWQdxSParameter::ShowTotalArea() {
    // The boxes report leaving also while the window goes.
    if (!m_PVWidthPanel || !m_PVTotalPanel || !m_PVHeightPanel || !lblTotalPanelArea)
        return;
    const double product = double(m_PVWidthPanel->ValueInt()) * double(m_PVTotalPanel->ValueInt()) *
                           double(m_PVHeightPanel->ValueInt());
    const bool imperial = Data().PVUnitaIng() != 0;
    const double area = product / (imperial ? 14400.0 : 1000000.0);
    lblTotalPanelArea->setText(
        FormatResString(TotalArea, VbFormat::number(area, u"#0.00"), LoadResString(imperial ? 2603 : 2602)));
}

CParameterPage::AlarmSlotControls FWQdxSParameter::SlotControls() const {
    return AlarmSlotControls{m_QdxSParameterLink, m_SetPoint1, m_SetPoint2, m_Delay, m_ErrorLink};
}
