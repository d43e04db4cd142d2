/*
 * Builds the page for the module data, the string control window and the BOS efficiency alarm, and
 * moves their values to and from CQdxMPVParameter. Which frames are open follows from settings
 * held in the same data, such as the string control function and the efficiency calculation type,
 * so PrepareControls works that out before DataToControls shows the numbers. It also sets units
 * and limits, loads the alarm list and may reset the alarm link in the data. Afterwards the alarm
 * list alone opens or greys the set points and the delay.
 */
#include "wizard/FWQdxMPVParameter.h"

#include "common/Global.h"
#include "model/CLinkAlarm.h"
#include "ui/CComboBox.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Shared grid of the three frames. A caption ends at 120 + 4275 = 4395, just before the box at
// 4440, and the box ends at 6225 inside a frame 6345 wide.
constexpr qint32 LabelLeft = 120;
constexpr qint32 LabelWidth = 4275;
constexpr qint32 BoxLeft = 4440;
constexpr qint32 BoxWidth = 1785;
constexpr qint32 RowStep = 390;
constexpr qint32 FirstRow = 270;

// Carries the widgets of a row from NumberRow to Spin. It does not own them; they are created with
// the frame as parent.
struct Row {
    QLabel* label;
    QLineEdit* box;
    UpDownArrows* spinner;
};

// One line of a frame: its caption and its numeric box with the spinner.
Row NumberRow(QWidget* frame, qint32 row, const char* label, qint32 id, const char* box) {
    // Row 3 starts at 270 + 390 * 3 = 1440 and its box ends at 1755, so four rows fit the 1980 and
    // 1950 high frames. The caption sits 60 lower to line up with the text in the box.
    const qint32 top = FirstRow + RowStep * row;
    auto* caption =
        CWizardPage::Tagged(CWizardPage::Make<QLabel>(frame, LabelLeft, top + 60, LabelWidth, 210), id);
    caption->setObjectName(QString::fromLatin1(label));
    auto* text = CWizardPage::Make<QLineEdit>(frame, BoxLeft, top, BoxWidth, 315);
    text->setObjectName(QString::fromLatin1(box));
    return {caption, text, CParameterPage::Spinner(frame)};
}

CTextDigitSpin* Spin(QObject* owner, const Row& row, qint32 min, qint32 max, float scale, const char* format,
                     const QString& unit) {
    auto* spin = new CTextDigitSpin(owner);
    spin->Create(row.box, row.spinner, min, max, 1, false, true);
    spin->setMoltiplicatore(scale);
    spin->setDataFormat(QString::fromLatin1(format));
    spin->setUnitaMisura(unit);
    return spin;
}

// Only 0 selects the first unit; any other value gives the second, the same split PrepareControls
// uses for the temperature limits.
QString TemperatureUnit(qint16 units) {
    return LoadResString(units == 0 ? 2600 : 2601);
}
} // namespace

FWQdxMPVParameter::FWQdxMPVParameter(QObject* parent) : CParameterPageOf<CQdxMPVParameter>(parent) {}

void FWQdxMPVParameter::BuildControls(QWidget* window) {
    frmPVParameter = Tagged(Make<QGroupBox>(window, 1950, 960, 6345, 1980), 1161);
    frmPVParameter->setObjectName(QStringLiteral("frmPVParameter"));
    const Row pmax = NumberRow(frmPVParameter, 0, "Label1", 1162, "txtPVMaximumPower");
    const Row coeff = NumberRow(frmPVParameter, 1, "Label3", 1164, "txtPVPowerTempCoeff");
    const Row noct = NumberRow(frmPVParameter, 2, "Label4", 1165, "txtPVNominalWorkCellTemp");
    const Row opl = NumberRow(frmPVParameter, 3, "Label5", 1166, "txtPVOtherPowerLoss");
    Label1 = pmax.label;
    Label3 = coeff.label;
    Label4 = noct.label;
    Label5 = opl.label;

    // Has no id, unlike the other two frames, because its title contains the chosen string control
    // function and is composed in PrepareControls.
    frmStringControl = Make<QGroupBox>(window, 1950, 3022, 6345, 855);
    frmStringControl->setObjectName(QStringLiteral("frmStringControl"));
    const Row window_ = NumberRow(frmStringControl, 0, "Label9", 1171, "txtStringControlWindowAlarm");
    Label9 = window_.label;

    frmBOSEfficiencyAlarm = Tagged(Make<QGroupBox>(window, 1950, 3960, 6345, 1950), 1180);
    frmBOSEfficiencyAlarm->setObjectName(QStringLiteral("frmBOSEfficiencyAlarm"));
    // Row 0 of this frame is made by hand, since it holds a combo box instead of a number. It uses
    // the same grid, so the number rows below begin at 1.
    Label8 = Tagged(Make<QLabel>(frmBOSEfficiencyAlarm, LabelLeft, FirstRow + 60, LabelWidth, 210), 1181);
    Label8->setObjectName(QStringLiteral("Label8"));
    auto* cmbAlarmLink = Make<QComboBox>(frmBOSEfficiencyAlarm, BoxLeft, FirstRow, BoxWidth, 315);
    cmbAlarmLink->setObjectName(QStringLiteral("cmbAlarmLink"));
    const Row setPointA = NumberRow(frmBOSEfficiencyAlarm, 1, "Label7", 1182, "txtSetPoint1");
    const Row setPointB = NumberRow(frmBOSEfficiencyAlarm, 2, "Label6", 1183, "txtSetPoint2");
    const Row delay = NumberRow(frmBOSEfficiencyAlarm, 3, "Label2", 1184, "txtDelay");
    Label7 = setPointA.label;
    Label6 = setPointB.label;
    Label2 = delay.label;

    const QString percent = LoadResString(2607);
    m_PVMaximumPower = Spin(window, pmax, 0, 1000, 1.0F, "###0", QStringLiteral("W"));
    // The units of this box and the next depend on the data and stay empty until PrepareControls
    // sets them.
    m_PVPowerTempCoeff = Spin(window, coeff, -1000, 1000, 0.001F, "0.000", QString());
    // Starts with the wider limits, -60.0 to 400.0; PrepareControls sets the pair that belongs to
    // the unit.
    m_PVNominalWorkCellTemp = Spin(window, noct, -600, 4000, 0.1F, "##0.0", QString());
    m_PVOtherPowerLoss = Spin(window, opl, 0, 1000, 0.1F, "##0.0", percent);
    m_StringControlWindowAlarm = Spin(window, window_, 0, 100, 1.0F, "##0", percent);
    m_DCACEfficiencyAlarmLink = new CComboBox(window);
    m_DCACEfficiencyAlarmLink->Create(cmbAlarmLink);
    m_SetPoint1 = Spin(window, setPointA, 0, 1000, 0.1F, "##0.0", percent);
    m_SetPoint2 = Spin(window, setPointB, 0, 1000, 0.1F, "##0.0", percent);
    m_Delay = Spin(window, delay, 0, 3600, 1.0F, "###0", QStringLiteral("s."));

    connect(m_DCACEfficiencyAlarmLink, &CComboBox::Change, this, [this] {
        Guarded("m_DCACEfficiencyAlarmLink_Change", [this] { m_DCACEfficiencyAlarmLink_Change(); });
    });
}

void FWQdxMPVParameter::AfterLoad() {
    BoldFramesAndLabels(Window());
    lblTitle()->setText(LoadResString(1160));
}

// Takes the data as changeable because the last step may reset the alarm link. Limits, list
// entries and that reset must all be in place before DataToControls runs.
void FWQdxMPVParameter::PrepareControls() {
    CQdxMPVParameter& data = Data();
    const qint16 function = data.StringControlFunction();
    // Functions 0 to 2 use texts 1096 to 1098, the ids given to the matching buttons on the main
    // settings page. Any other value leaves the text empty instead of loading an unrelated string.
    const QString functionText = function >= 0 && function <= 2 ? LoadResString(1096 + function) : QString();
    frmStringControl->setTitle(FormatResString(1170, functionText));

    const QString unit = TemperatureUnit(data.PVUnitaIng());
    m_PVPowerTempCoeff->setUnitaMisura(QStringLiteral("%/") + unit);
    // Limits are in tenths: unit 0 allows -50.0 to 200.0, the other -60.0 to 400.0.
    m_PVNominalWorkCellTemp->setMin(data.PVUnitaIng() == 0 ? -500 : -600);
    m_PVNominalWorkCellTemp->setMax(data.PVUnitaIng() == 0 ? 2000 : 4000);
    m_PVNominalWorkCellTemp->setUnitaMisura(unit);

    // The module data is needed only when the efficiency measurement is on and its calculation
    // type is not 0.
    const bool moduleData = data.PVEfficiencyEnable() != 0 && data.PVEfficiencyCalcType() != 0;
    frmPVParameter->setEnabled(moduleData);
    for (QLabel* label : {Label1, Label3, Label4, Label5})
        label->setEnabled(moduleData);
    for (CTextDigitSpin* box :
         {m_PVMaximumPower, m_PVPowerTempCoeff, m_PVNominalWorkCellTemp, m_PVOtherPowerLoss})
        box->setEnabled(moduleData);
    // Must come after the loops above, which would enable the field again.
    if (moduleData && data.PVEfficiencyCalcType() == 1) {
        // The cell temperature is measured on input 1: no NOCT.
        Label4->setEnabled(false);
        m_PVNominalWorkCellTemp->setEnabled(false);
    }

    const bool window = function != 0;
    frmStringControl->setEnabled(window);
    Label9->setEnabled(window);
    m_StringControlWindowAlarm->setEnabled(window);

    const bool bos = data.BOSAlarmSetup();
    frmBOSEfficiencyAlarm->setEnabled(bos);
    for (QLabel* label : {Label8, Label7, Label6, Label2})
        label->setEnabled(bos);
    m_DCACEfficiencyAlarmLink->setEnabled(bos);
    for (CTextDigitSpin* box : {m_SetPoint1, m_SetPoint2, m_Delay})
        box->setEnabled(bos);

    LoadAlarmLinkList(*m_DCACEfficiencyAlarmLink, data.LinkAlarm(), true);
    // The link is cleared in the data itself, so DataToControls then selects the no-alarm entry.
    // This happens without a BOS alarm and also when the energy source is 1. The trace comes
    // first, while the old code can still be read.
    if ((!bos || data.SourceACEnergy() == 1) && data.DCACEfficiencyAlarmLink() != CLinkAlarm::NoAlarmCode) {
        TraceShownAs(QStringLiteral("DCACEfficiencyAlarmLink (no BOS alarm)"), data.DCACEfficiencyAlarmLink(),
                     CLinkAlarm::NoAlarmCode);
        data.setDCACEfficiencyAlarmLink(CLinkAlarm::NoAlarmCode);
    }
}

void FWQdxMPVParameter::DataToControls() {
    const CQdxMPVParameter& data = Data();
    ShowNumber(*m_PVMaximumPower, data.PVMaximumPower(), "PVMaximumPower");
    ShowNumber(*m_PVPowerTempCoeff, data.PVPowerTempCoeff(), "PVPowerTempCoeff");
    ShowNumber(*m_PVNominalWorkCellTemp, data.PVNominalWorkCellTemp(), "PVNominalWorkCellTemp");
    ShowNumber(*m_PVOtherPowerLoss, data.PVOtherPowerLoss(), "PVOtherPowerLoss");
    // Stored in tenths of a percent, shown in whole percent.
    const qint16 window = data.StringControlWindowAlarm();
    // Integer division drops the tenths: a stored 55 is shown as 5 and traced as 50, and
    // ControlsToData then stores 50.
    ShowNumber(*m_StringControlWindowAlarm, window / 10, "StringControlWindowAlarm");
    if (window % 10 != 0)
        TraceShownAs(QStringLiteral("StringControlWindowAlarm"), window,
                     m_StringControlWindowAlarm->Value() * 10);
    ShowByCode(*m_DCACEfficiencyAlarmLink, data.DCACEfficiencyAlarmLink());
    ShowNumber(*m_SetPoint1, data.SetPoint1(), "SetPoint1");
    ShowNumber(*m_SetPoint2, data.SetPoint2(), "SetPoint2");
    ShowNumber(*m_Delay, data.Delay(), "Delay");
}

void FWQdxMPVParameter::ControlsToData() {
    CQdxMPVParameter& data = Data();
    // Turns whole percent back into tenths: 7 becomes 70. The upper limit of 100 gives 1000, which
    // fits qint16.
    data.setStringControlWindowAlarm(static_cast<qint16>(m_StringControlWindowAlarm->Value() * 10));
    // These boxes are read in stored units, so a set point shown as 85.5 is saved as 855. Greyed
    // boxes are saved too.
    data.setPVMaximumPower(m_PVMaximumPower->ValueInt());
    data.setPVPowerTempCoeff(m_PVPowerTempCoeff->ValueInt());
    data.setPVNominalWorkCellTemp(m_PVNominalWorkCellTemp->ValueInt());
    data.setPVOtherPowerLoss(m_PVOtherPowerLoss->ValueInt());
    data.setDCACEfficiencyAlarmLink(static_cast<qint16>(m_DCACEfficiencyAlarmLink->ItemData()));
    data.setSetPoint1(m_SetPoint1->ValueInt());
    data.setSetPoint2(m_SetPoint2->ValueInt());
    data.setDelay(m_Delay->ValueInt());
}

// Leaves everything as PrepareControls set it while the frame is closed; otherwise choosing an
// entry during loading would enable fields of a closed frame.
void FWQdxMPVParameter::m_DCACEfficiencyAlarmLink_Change() {
    if (!frmBOSEfficiencyAlarm->isEnabled())
        return;
    // Set points and delay matter only with an output linked. Choosing the no-alarm entry greys
    // them but keeps their numbers, so linking an output again brings them back unchanged.
    const bool linked = m_DCACEfficiencyAlarmLink->ItemData() != CLinkAlarm::NoAlarmCode;
    for (QLabel* label : {Label7, Label6, Label2})
        label->setEnabled(linked);
    for (CTextDigitSpin* box : {m_SetPoint1, m_SetPoint2, m_Delay})
        box->setEnabled(linked);
}
