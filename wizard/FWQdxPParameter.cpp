#include "wizard/FWQdxPParameter.h"

#include "common/Global.h"
#include "model/CLinkAlarm.h"
#include "ui/CComboBox.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"
#include "wizard/BoxValue.h"
#include "wizard/PageFrame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <stdexcept>

namespace {
constexpr int FirstSlotCaption = 1295;
constexpr int ModuleErrorCaption = 1371;
constexpr int FirstErrorText = 1300;
constexpr int AlarmFrameCaption = 1230;
// ProbeConnect codes.
constexpr qint32 CellMeasured = 1;
constexpr qint32 AirMeasured = 2;
constexpr qint32 CellAndAirMeasured = 3;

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

    tsQdxPAlarm = PageFrame::Tabs(window, "tsQdxPAlarm", 1185, 4875, 7815, 2415, CQdxPParameter::SlotCount);
    frmQdxPAlarm = Make<QGroupBox>(window, 1275, 5250, 7635, 1950);
    frmQdxPAlarm->setObjectName(QStringLiteral("frmQdxPAlarm"));
    box = PageFrame::Inner(frmQdxPAlarm);
    Label3 = Tagged(Make<QLabel>(box, 120, 150, 4395, 210), 1231);
    auto* cmbAlarmLink = List(box, "cmbAlarmLink", 5490, 45, 1815);
    Label1 = Tagged(Make<QLabel>(box, 120, 525, 5025, 210), 1232);
    auto* txtSetPoint1 = PageFrame::Box(box, "txtSetPoint1", 6030, 420, 1272);
    Label2 = Tagged(Make<QLabel>(box, 120, 915, 5025, 210), 1233);
    auto* txtSetPoint2 = PageFrame::Box(box, "txtSetPoint2", 6030, 810, 1272);
    Label5 = Tagged(Make<QLabel>(box, 120, 1290, 5025, 210), 1234);
    auto* txtDelay = PageFrame::Box(box, "txtDelay", 6390, 1185, 912);

    tsAlarmType =
        PageFrame::Tabs(window, "tsAlarmType", 1185, 7380, 7815, 1905, CQdxPParameter::ModuleErrorLinkCount);
    auto* frmErrorType = Tagged(Make<QGroupBox>(window, 1275, 7755, 7635, 1455), 1370);
    box = PageFrame::Inner(frmErrorType);
    Tagged(Make<QLabel>(box, 30, 30, 4395, 210), 1372);
    txtError = Make<QPlainTextEdit>(box, 30, 270, 7455, 435);
    txtError->setObjectName(QStringLiteral("txtError"));
    txtError->setReadOnly(true);
    txtError->setFrameShape(QFrame::NoFrame);
    txtError->viewport()->setAutoFillBackground(false);
    txtError->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Tagged(Make<QLabel>(box, 30, 840, 4395, 210), 1373);
    auto* cmbErrorTypeAlarmLink = List(box, "cmbErrorTypeAlarmLink", 5490, 735, 1815);

    const auto list = [window](QComboBox* control) {
        auto* wrapper = new CComboBox(window);
        wrapper->Create(control);
        return wrapper;
    };
    const auto spin = [window](QLineEdit* text, qint32 min, qint32 max) {
        auto* wrapper = new CTextDigitSpin(window);
        auto* arrows = new UpDownArrows(text->parentWidget());
        arrows->resize(16, 20);
        wrapper->Create(text, arrows, min, max, 1, false, true);
        return wrapper;
    };
    m_ProbeConnect = list(cmbProbeConnect);
    m_ProbeTempType = list(cmbProbeTempType);
    m_SignalWindSpeed = spin(txtSignalWindSpeed, 0, 9999);
    m_SignalWindSpeed->setMoltiplicatore(0.1f);
    m_SignalWindSpeed->setDataFormat(QStringLiteral("##0.0"));
    m_SignalWindSpeed->setUnitaMisura(LoadResString(2623));
    m_ScaleWindSpeed = spin(txtScaleWindSpeed, 1, 9999);
    m_MinElectricScale = spin(txtMinElectricScale, 0, 9999);
    m_MaxElectricScale = spin(txtMaxElectricScale, 0, 9999);
    m_MinMeasureScale = spin(txtMinMeasureScale, 0, 9999);
    m_MaxMeasureScale = spin(txtMaxMeasureScale, 0, 9999);
    m_AlarmLink = list(cmbAlarmLink);
    m_SetPoint1 = spin(txtSetPoint1, 0, 9999);
    m_SetPoint2 = spin(txtSetPoint2, 0, 9999);
    m_Delay = spin(txtDelay, 0, 3600);
    m_Delay->setUnitaMisura(QStringLiteral("s."));
    m_ErrorLink = list(cmbErrorTypeAlarmLink);

    connect(m_ProbeConnect, &CComboBox::Change, this,
            [this] { Guarded("m_ProbeConnect_Change", [this] { m_ProbeConnect_Change(); }); });
    connect(m_AlarmLink, &CComboBox::Change, this,
            [this] { Guarded("m_AlarmLink_Change", [this] { m_AlarmLink_Change(); }); });
    connect(tsQdxPAlarm, &QTabBar::currentChanged, this,
            [this] { Guarded("tsQdxPAlarm_Click", [this] { tsQdxPAlarm_Click(); }); });
    connect(tsAlarmType, &QTabBar::currentChanged, this,
            [this] { Guarded("tsAlarmType_Click", [this] { tsAlarmType_Click(); }); });
}

void FWQdxPParameter::AfterLoad() {
    lblTitle()->setText(FormatResString(1270, Data().ModuleName(), Data().ModuloPos()));
    m_ProbeConnect->AddItemFromResource(1276, 1279);
    m_ProbeTempType->AddItemFromResource(1272, 1275);
    for (int i = 0; i < CQdxPParameter::SlotCount; ++i)
        tsQdxPAlarm->setTabText(i, LoadResString(FirstSlotCaption + i));
    for (int i = 0; i < CQdxPParameter::ModuleErrorLinkCount; ++i)
        tsAlarmType->setTabText(i, FormatResString(ModuleErrorCaption, i + 1));
    PageFrame::BoldCaptions(Window());
}

void FWQdxPParameter::ReleaseControls() {
    m_ProbeConnect = m_ProbeTempType = m_AlarmLink = m_ErrorLink = nullptr;
    m_SignalWindSpeed = m_ScaleWindSpeed = m_MinElectricScale = m_MaxElectricScale = nullptr;
    m_MinMeasureScale = m_MaxMeasureScale = m_SetPoint1 = m_SetPoint2 = m_Delay = nullptr;
}

void FWQdxPParameter::PrepareControls() {
    const qint16 type = Data().ModuleType();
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
    const bool metric = Data().PVUnitaIng() == 0;
    m_ScaleWindSpeed->setMin(1);
    m_ScaleWindSpeed->setMax(metric ? 9999 : 2999);
    m_ScaleWindSpeed->setMoltiplicatore(0.1f);
    m_ScaleWindSpeed->setDataFormat(QStringLiteral("##0.0"));
    m_ScaleWindSpeed->setUnitaMisura(LoadResString(metric ? 2624 : 2625));
    m_MinMeasureScale->setUnitaMisura(LoadResString(metric ? 2627 : 2628));
    m_MaxMeasureScale->setUnitaMisura(LoadResString(metric ? 2627 : 2628));
    ScaleSetPoints();
    const CLinkAlarm* link = Data().LinkAlarm();
    if (!link)
        throw std::logic_error("the environment module has no alarm-link table");
    LoadAlarmLinkList(*m_AlarmLink, *link, true);
    LoadAlarmLinkList(*m_ErrorLink, *link, false);
}

void FWQdxPParameter::ScaleSetPoints() {
    ScaleAlarmSlot(Data(), m_ShownSlot, SlotControls());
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
    ShowAlarmSlot(data, m_ShownSlot, m_ShownError, SlotControls());
}

void FWQdxPParameter::ControlsToData() {
    CQdxPParameter& data = Data();
    data.setProbeConnect(static_cast<qint16>(m_ProbeConnect->ItemData()));
    data.setProbeTempType(static_cast<qint16>(m_ProbeTempType->ItemData()));
    data.setSignalWindSpeed(m_SignalWindSpeed->ValueInt());
    data.setScaleWindSpeed(m_ScaleWindSpeed->ValueInt());
    data.setMinElectricScale(m_MinElectricScale->ValueInt());
    data.setMaxElectricScale(m_MaxElectricScale->ValueInt());
    data.setMinMeasureScale(m_MinMeasureScale->ValueInt());
    data.setMaxMeasureScale(m_MaxMeasureScale->ValueInt());
    StoreAlarmSlot(data, m_ShownSlot, m_ShownError, SlotControls());
}

void FWQdxPParameter::Activated() {
    // Every show starts on the cell-temperature slot and the first module error.
    const QSignalBlocker alarms(tsQdxPAlarm);
    tsQdxPAlarm->setCurrentIndex(0);
    tsQdxPAlarm_Click();
    const QSignalBlocker errors(tsAlarmType);
    tsAlarmType->setCurrentIndex(0);
    tsAlarmType_Click();
}

void FWQdxPParameter::tsQdxPAlarm_Click() {
    ControlsToData();
    m_ShownSlot = static_cast<qint16>(tsQdxPAlarm->currentIndex());
    frmQdxPAlarm->setTitle(FormatResString(AlarmFrameCaption, tsQdxPAlarm->tabText(m_ShownSlot)));
    ScaleSetPoints();
    DataToControls();
    const qint32 probes = m_ProbeConnect->ItemData();
    const bool offered = (m_ShownSlot != 0 || probes == CellMeasured || probes == CellAndAirMeasured) &&
                         (m_ShownSlot != 1 || probes == AirMeasured || probes == CellAndAirMeasured);
    Label3->setEnabled(offered);
    m_AlarmLink->setEnabled(offered);
    if (!offered)
        m_AlarmLink->setValue(0);
    m_AlarmLink_Change();
}

void FWQdxPParameter::tsAlarmType_Click() {
    ControlsToData();
    m_ShownError = static_cast<qint16>(tsAlarmType->currentIndex());
    txtError->setPlainText(LoadResString(FirstErrorText + m_ShownError));
    DataToControls();
}

void FWQdxPParameter::m_ProbeConnect_Change() {
    m_ProbeTempType->setEnabled(m_ProbeConnect->ItemData() != 0);
    tsQdxPAlarm_Click();
}

void FWQdxPParameter::m_AlarmLink_Change() {
    const bool linked = m_AlarmLink->ItemData() != CLinkAlarm::NoAlarmCode;
    Label1->setEnabled(linked);
    m_SetPoint1->setEnabled(linked);
    Label2->setEnabled(linked);
    m_SetPoint2->setEnabled(linked);
    Label5->setEnabled(linked);
    m_Delay->setEnabled(linked);
}

CParameterPage::AlarmSlotControls FWQdxPParameter::SlotControls() const {
    return AlarmSlotControls{m_AlarmLink, m_SetPoint1, m_SetPoint2, m_Delay, m_ErrorLink};
}
