/*
 * Builds the main settings page and carries its values between CQdxMMainParameter and the
 * controls. BuildControls makes plain Qt widgets and puts wrappers over them; the rest of the page
 * mostly talks to the wrappers. PrepareControls fills the lists that depend on the data, so it has
 * to run before DataToControls selects entries in them. ControlsToData writes the values back,
 * greyed and hidden ones included. The change handlers grey the controls that depend on another
 * choice, and Activated applies the rules of the plant type last.
 */
#include "wizard/FWQdxMMainParameter.h"

#include "common/Global.h"
#include "model/CLinkAlarm.h"
#include "platform/Twips.h"
#include "ui/CComboBox.h"
#include "ui/COptionButton.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
// The lowest frames end at 8370 + 795 = 9165, so the full page keeps 630 units below them. A frame
// added or moved further down needs a larger value here.
constexpr qint32 FullHeight = 9795;
// Height in twips for the page with only the three alarm frames. They start at 1500 and end near
// 1500 + 1635 + 50 + 1065 + 50 + 795 = 5095, well inside 7020.
constexpr qint32 ReducedHeight = 7020;
// Item code of the RS485 speed list, in the form stored by setBaudRate; it is neither a speed nor
// a position in the list.
constexpr qint16 GsmBaudCode = 3;

// Gives back the bare combo box, still empty; BuildControls hands it to WrapList later, and
// entries are added through the wrapper.
QComboBox* List(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width) {
    return CParameterPage::Named(CWizardPage::Make<QComboBox>(parent, left, top, width, 315), name);
}

QRadioButton* Option(QWidget* parent, const char* name, qint32 id, qint32 left, qint32 top, qint32 width) {
    return CParameterPage::Named(
        CWizardPage::Tagged(CWizardPage::Make<QRadioButton>(parent, left, top, width, 250), id), name);
}

} // namespace

FWQdxMMainParameter::FWQdxMMainParameter(QObject* parent) : CParameterPageOf<CQdxMMainParameter>(parent) {}

// Only the height differs from the defaults of Layout. ShowReducedLayout shrinks the window later,
// because the choice depends on the loaded data.
CWizardPage::Layout FWQdxMMainParameter::PageLayout() const {
    Layout layout;
    layout.height = FullHeight;
    return layout;
}

// Works in three passes: widgets, wrappers, then connections. The connections come last so that a
// Change sent while the lists are being filled does not reach handlers that use wrappers not yet
// created. Widgets needed after this method are kept in QPointer members, which become null when
// the widget is destroyed; the others stay local and are reached through their wrappers.
void FWQdxMMainParameter::BuildControls(QWidget* window) {
    const auto frame = &TaggedFrame;
    frmDataOra = frame(window, "frmDataOra", 1065, 225, 810, 4665, 1575);
    QRadioButton* optDataOra1 = Option(frmDataOra, "optDataOra1", 1066, 120, 330, 4400);
    QRadioButton* optDataOra2 = Option(frmDataOra, "optDataOra2", 1067, 120, 690, 4400);
    chkDayLightSaving =
        Named(Tagged(Make<QCheckBox>(frmDataOra, 120, 1110, 4400, 250), 1068), "chkDayLightSaving");

    frmDataLogger = frame(window, "frmDataLogger", 1110, 5040, 810, 4950, 1575);
    QComboBox* cmbDataLogEnable = List(frmDataLogger, "cmbDataLogEnable", 120, 300, 2200);
    Label1 = Caption(frmDataLogger, "Label1", 1113, 120, 780, 4710);
    QComboBox* cmbTimeInterval = List(frmDataLogger, "cmbTimeInterval", 120, 1080, 2200);

    frmDCACEfficiency = frame(window, "frmDCACEfficiency", 1075, 225, 2430, 9765, 2505);
    QComboBox* cmbDCACEfficiencyEnable = List(frmDCACEfficiency, "cmbDCACEfficiencyEnable", 120, 300, 2200);
    // Lies inside frmDCACEfficiency, so its position counts from that frame, and hiding the outer
    // frame hides it as well. That is why ShowReducedLayout does not name it.
    frmSourceACEnergy = frame(frmDCACEfficiency, "frmSourceACEnergy", 1140, 2460, 240, 7185, 2145);
    QRadioButton* optSourceACEnergy1 = Option(frmSourceACEnergy, "optSourceACEnergy1", 1141, 120, 330, 6900);
    Label3 = Caption(frmSourceACEnergy, "Label3", 1143, 400, 735, 2900);
    auto* txtDigitalInputPrescaler =
        Named(Make<QLineEdit>(frmSourceACEnergy, 3360, 675, 1900, 315), "txtDigitalInputPrescaler");
    auto* UpDown1 = Spinner(frmSourceACEnergy);
    QRadioButton* optSourceACEnergy2 = Option(frmSourceACEnergy, "optSourceACEnergy2", 1142, 120, 1185, 6900);
    Label2 = Caption(frmSourceACEnergy, "Label2", 1145, 400, 1590, 2900);
    QComboBox* cmbEnergyCounterInstr = List(frmSourceACEnergy, "cmbEnergyCounterInstr", 3360, 1530, 1900);

    frmPVEfficiencyMeasure = frame(window, "frmPVEfficiencyMeasure", 1151, 225, 4980, 4665, 2475);
    QComboBox* cmbPVEfficiencyMeasure =
        List(frmPVEfficiencyMeasure, "cmbPVEfficiencyMeasure", 120, 300, 2200);
    frmCalculationType = frame(frmPVEfficiencyMeasure, "frmCalculationType", 1155, 120, 720, 4425, 1635);
    QRadioButton* optCalculationType[3];
    const char* calculationNames[3] = {"optCalculationType1", "optCalculationType2", "optCalculationType3"};
    // Ids and positions follow the index: button 2 gets id 1158 and top 330 + 420 * 2 = 1170. The
    // index is also the value stored for the calculation type, so the order must not change.
    for (int i = 0; i < 3; ++i)
        optCalculationType[i] =
            Option(frmCalculationType, calculationNames[i], 1156 + i, 120, 330 + 420 * i, 4200);

    frmStringControlFunct = frame(window, "frmStringControlFunct", 1095, 5040, 4980, 4950, 1395);
    QRadioButton* optStringControlFunct[3];
    const char* stringControlNames[3] = {"optStringControlFunct1", "optStringControlFunct2",
                                         "optStringControlFunct3"};
    for (int i = 0; i < 3; ++i)
        optStringControlFunct[i] =
            Option(frmStringControlFunct, stringControlNames[i], 1096 + i, 120, 330 + 330 * i, 4700);

    frmAlarmLinkTheftFibraOttica =
        frame(window, "frmAlarmLinkTheftFibraOttica", 1258, 5040, 6420, 4950, 1065);
    Label4 = Caption(frmAlarmLinkTheftFibraOttica, "Label4", 1373, 120, 480, 2700);
    QComboBox* cmbAlarmLinkTheftFibraOttica =
        List(frmAlarmLinkTheftFibraOttica, "cmbAlarmLinkTheftFibraOttica", 2880, 420, 1950);

    frmErrorType = frame(window, "frmErrorType", 1370, 225, 7530, 4665, 1635);
    auto* Label11 = Caption(frmErrorType, "Label11", 1372, 120, 285, 4400);
    txtError = Named(Make<QLineEdit>(frmErrorType, 120, 510, 4400, 285), "txtError");
    // Without a frame, read-only and on the button colour, the box looks like a caption. AfterLoad
    // gives it a fixed text, and ControlsToData does not read it.
    txtError->setFrame(false);
    txtError->setReadOnly(true);
    txtError->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    Q_UNUSED(Label11);
    auto* Label12 = Caption(frmErrorType, "Label12", 1373, 120, 1080, 2700);
    Q_UNUSED(Label12);
    QComboBox* cmbErrorTypeAlarmLink = List(frmErrorType, "cmbErrorTypeAlarmLink", 2600, 1020, 1950);

    frmAlarmNegativeCurrentString =
        frame(window, "frmAlarmNegativeCurrentString", 1070, 5040, 7530, 4950, 795);
    Caption(frmAlarmNegativeCurrentString, "Label5", 1071, 120, 390, 2700);
    QComboBox* cmbAlarmNegativeCurrentString =
        List(frmAlarmNegativeCurrentString, "cmbAlarmNegativeCurrentString", 2880, 330, 1950);

    frmPassword = frame(window, "frmPassword", 1135, 5070, 8370, 1740, 795);
    auto* txtPassword = Named(Make<QLineEdit>(frmPassword, 120, 330, 1500, 315), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* UpDown2 = Spinner(frmPassword);

    frmBaudRateRS485 = frame(window, "frmBaudRateRS485", 1080, 6960, 8370, 3030, 795);
    QComboBox* cmbRS485BaudRate = List(frmBaudRateRS485, "cmbRS485BaudRate", 120, 330, 2790);

    // The wrappers, in the order they are filled.
    m_DataOra = new COptionButton(window);
    // Buttons are added without codes, so the group's value is the position in the order of
    // adding. For the energy source below, 0 is the button above the prescaler and 1 the one above
    // the counter list; m_SourceACEnergy_Change relies on that order.
    m_DataOra->Create(frmDataOra);
    m_DataOra->AddOptionButton(optDataOra1, COptionButton::NoCode);
    m_DataOra->AddOptionButton(optDataOra2, COptionButton::NoCode);
    m_DataLogEnable = WrapList(window, cmbDataLogEnable);
    m_DataLogEnable->AddItemFromResource(1111, 1112);
    m_TimeInterval = WrapList(window, cmbTimeInterval);
    m_TimeInterval->AddItemFromResource(1115, 1120);
    m_DCACEfficiencyEnable = WrapList(window, cmbDCACEfficiencyEnable);
    m_DCACEfficiencyEnable->AddItemFromResource(1076, 1077);
    m_SourceACEnergy = new COptionButton(window);
    m_SourceACEnergy->Create(frmSourceACEnergy);
    m_SourceACEnergy->AddOptionButton(optSourceACEnergy1, COptionButton::NoCode);
    m_SourceACEnergy->AddOptionButton(optSourceACEnergy2, COptionButton::NoCode);
    m_DigitalInputPrescaler = new CTextDigitSpin(window);
    // The limits are in stored units, thousandths of the shown number: 1 to 10000 appears as 0.001
    // to 10.000, and a stored 2500 reads 2.500. Multiplier, format and limits have to be changed
    // together.
    m_DigitalInputPrescaler->Create(txtDigitalInputPrescaler, UpDown1, 1, 10000, 1, false, true);
    m_DigitalInputPrescaler->setMoltiplicatore(0.001F);
    m_DigitalInputPrescaler->setDataFormat(QStringLiteral("#0.000"));
    m_DigitalInputPrescaler->setUnitaMisura(LoadResString(1144));
    m_EnergyCounterInstr = WrapList(window, cmbEnergyCounterInstr);
    m_EnergyCounterInstr->AddItemFromResource(1136, 1138);
    m_PVEfficiencyEnable = WrapList(window, cmbPVEfficiencyMeasure);
    m_PVEfficiencyEnable->AddItemFromResource(1152, 1153);
    m_CalculationType = new COptionButton(window);
    m_CalculationType->Create(frmCalculationType);
    for (QRadioButton* option : optCalculationType)
        m_CalculationType->AddOptionButton(option, COptionButton::NoCode);
    m_StringControlFunct = new COptionButton(window);
    m_StringControlFunct->Create(frmStringControlFunct);
    for (QRadioButton* option : optStringControlFunct)
        m_StringControlFunct->AddOptionButton(option, COptionButton::NoCode);
    m_Password = new CTextDigitSpin(window);
    m_Password->Create(txtPassword, UpDown2, 0, 9999, 1, true, true);
    m_Password->setDataFormat(QStringLiteral("###0"));
    m_RS485BaudRate = WrapList(window, cmbRS485BaudRate);
    m_RS485BaudRate->AddItemFromResource(1085, 1088);
    // This list and the theft list stay empty here, since their entries come from the data's
    // LinkAlarm; PrepareControls loads them. The negative-current list has fixed entries and is
    // filled at once.
    m_ErrorTypeAlarmLink = WrapList(window, cmbErrorTypeAlarmLink);
    m_AlarmLinkTheftFibraOttica = WrapList(window, cmbAlarmLinkTheftFibraOttica);
    m_AlarmNegativeCurrentString = WrapList(window, cmbAlarmNegativeCurrentString);
    m_AlarmNegativeCurrentString->AddItemFromResource(1072, 1073);

    // Only the four choices on which other controls depend are connected; the remaining controls
    // are simply read in ControlsToData.
    connect(m_DataLogEnable, &CComboBox::Change, this,
            [this] { Guarded("m_DataLogEnable_Change", [this] { m_DataLogEnable_Change(); }); });
    connect(m_DCACEfficiencyEnable, &CComboBox::Change, this, [this] {
        Guarded("m_DCACEfficiencyEnable_Change", [this] { m_DCACEfficiencyEnable_Change(); });
    });
    connect(m_SourceACEnergy, &COptionButton::Change, this,
            [this] { Guarded("m_SourceACEnergy_Change", [this] { m_SourceACEnergy_Change(); }); });
    connect(m_PVEfficiencyEnable, &CComboBox::Change, this,
            [this] { Guarded("m_PVEfficiencyEnable_Change", [this] { m_PVEfficiencyEnable_Change(); }); });
}

void FWQdxMMainParameter::AfterLoad() {
    BoldFramesAndLabels(Window());
    txtError->setText(LoadResString(1060));
}

// Sets what the data allows before any value is shown. The second and third string control choices
// need at least two QdxS: with TotalQdxS() of 1 only the first can be picked, with 2 all three
// can.
void FWQdxMMainParameter::PrepareControls() {
    const CQdxMMainParameter& data = Data();
    const bool comparison = data.TotalQdxS() >= 2;
    m_StringControlFunct->Activate(0, true);
    m_StringControlFunct->Activate(1, comparison);
    m_StringControlFunct->Activate(2, comparison);

    // One nonzero input mask is enough to open the theft alarm output. When all masks are zero its
    // controls are greyed, yet the selected code is still saved by ControlsToData.
    bool theftInput = false;
    for (qint16 i = 0; i < CQdxMMainParameter::InputMaskCount; ++i)
        theftInput = theftInput || data.DigInUseMask(i) != 0;
    frmAlarmLinkTheftFibraOttica->setEnabled(theftInput);
    Label4->setEnabled(theftInput);
    m_AlarmLinkTheftFibraOttica->setEnabled(theftInput);

    // Both lists must hold their entries before DataToControls calls ShowByCode on them, as a code
    // can only be selected from entries already there.
    LoadAlarmLinkList(*m_ErrorTypeAlarmLink, data.LinkAlarm(), false);
    LoadAlarmLinkList(*m_AlarmLinkTheftFibraOttica, data.LinkAlarm(), false);
}

void FWQdxMMainParameter::DataToControls() {
    // Showing the data is no change of the user's.
    const bool shortcut = ShortcutToEnd();
    const CQdxMMainParameter& data = Data();
    // Two kinds of setting are shown here. ShowByPosition is for values that equal the place in
    // the list or group, ShowByCode for values that match an entry's item data. ControlsToData
    // must mirror the choice with Value() or ItemData(), otherwise a position would be stored as a
    // code.
    ShowByPosition(*m_DataOra, data.DataOra(), 2, "DataOra");
    // The check box knows two states, so any other value is traced and shown as off. A stored 5
    // leaves the box clear, and the next ControlsToData writes 0.
    if (data.DayLightSaving() != 0 && data.DayLightSaving() != 1)
        TraceShownAs(QStringLiteral("DayLightSaving"), data.DayLightSaving(), 0);
    chkDayLightSaving->setChecked(data.DayLightSaving() == 1);
    ShowByPosition(*m_DataLogEnable, data.DataLogEnable());
    ShowByCode(*m_TimeInterval, data.DataLogTimeInt());
    ShowByPosition(*m_DCACEfficiencyEnable, data.DCACEfficiencyEnable());
    ShowByPosition(*m_SourceACEnergy, data.SourceACEnergy(), 2, "SourceACEnergy");
    ShowNumber(*m_DigitalInputPrescaler, data.DigitalInputPrescaler(), "DigitalInputPrescaler");
    ShowByCode(*m_EnergyCounterInstr, data.EnergyCounterInstr());
    ShowByPosition(*m_PVEfficiencyEnable, data.PVEfficiencyEnable());
    ShowByPosition(*m_CalculationType, data.PVEfficiencyCalcType(), 3, "PVEfficiencyCalcType");
    ShowByPosition(*m_StringControlFunct, data.StringControlFunction(), 3, "StringControlFunction");
    ShowNumber(*m_Password, data.Password(), "Password");
    ShowByCode(*m_RS485BaudRate, data.BaudRate());
    // Only element 0 of the module-error links is shown and written by this page.
    ShowByCode(*m_ErrorTypeAlarmLink, data.AlarmLinkModuleError(0));
    ShowByCode(*m_AlarmLinkTheftFibraOttica, data.AlarmLinkTheftFibraOttica());
    ShowByCode(*m_AlarmNegativeCurrentString, data.AlarmNegativeCurrentString());
    // Setting the values can run the efficiency handlers, which call UserChanged(). The flag read
    // at the start is therefore put back after the last control is set; a return added in between
    // would skip this.
    setShortcutToEnd(shortcut);
}

// Reads every setting whether its control is enabled, greyed or hidden, so the reduced page saves
// the same set of values as the full one. Item codes are narrowed to qint16 and must fit that
// range.
void FWQdxMMainParameter::ControlsToData() {
    CQdxMMainParameter& data = Data();
    data.setDataOra(m_DataOra->Value());
    data.setDayLightSaving(chkDayLightSaving->isChecked() ? 1 : 0);
    data.setDataLogEnable(m_DataLogEnable->Value());
    data.setDataLogTimeInt(static_cast<qint16>(m_TimeInterval->ItemData()));
    data.setDCACEfficiencyEnable(m_DCACEfficiencyEnable->Value());
    data.setSourceACEnergy(m_SourceACEnergy->Value());
    // ValueInt() gives the number in stored units, without the multiplier: a box showing 2.500
    // yields 2500.
    data.setDigitalInputPrescaler(m_DigitalInputPrescaler->ValueInt());
    data.setEnergyCounterInstr(static_cast<qint16>(m_EnergyCounterInstr->ItemData()));
    data.setPVEfficiencyEnable(m_PVEfficiencyEnable->Value());
    data.setPVEfficiencyCalcType(m_CalculationType->Value());
    data.setStringControlFunction(m_StringControlFunct->Value());
    data.setPassword(m_Password->ValueInt());
    data.setBaudRate(static_cast<qint16>(m_RS485BaudRate->ItemData()));
    data.setAlarmLinkModuleError(0, static_cast<qint16>(m_ErrorTypeAlarmLink->ItemData()));
    data.setAlarmLinkTheftFibraOttica(static_cast<qint16>(m_AlarmLinkTheftFibraOttica->ItemData()));
    data.setAlarmNegativeCurrentString(static_cast<qint16>(m_AlarmNegativeCurrentString->ItemData()));
}

// Has to follow DataToControls, which would otherwise select the stored speed again over the one
// forced here.
void FWQdxMMainParameter::Activated() {
    const CQdxMMainParameter& data = Data();
    lblTitle()->setText(LoadResString(1050));
    // With TipoImpianto() of 1, address 1 keeps the full page and address 2 or higher gets the
    // reduced one. The title set above is then replaced.
    if (data.NetworkAdd() > 1 && data.TipoImpianto() == 1)
        ShowReducedLayout();
    // A GSM plant has a fixed RS485 speed, so the list is locked and the code set. The trace is
    // written before the change, while the list still holds the old code. The new code enters the
    // data through ControlsToData.
    if (data.TipoComunicazione() == 1) {
        frmBaudRateRS485->setEnabled(false);
        m_RS485BaudRate->setEnabled(false);
        if (m_RS485BaudRate->ItemData() != GsmBaudCode)
            TraceShownAs(QStringLiteral("BaudRate (GSM plant)"), m_RS485BaudRate->ItemData(), GsmBaudCode);
        m_RS485BaudRate->setItemData(GsmBaudCode);
    }
}

// Hidden frames keep their controls and values, which are still saved. A second call changes
// nothing more: the window already has the reduced height, so the shift is 0.
void FWQdxMMainParameter::ShowReducedLayout() {
    lblTitle()->setText(LoadResString(1051));
    for (QWidget* frame : {frmDataOra, frmDataLogger, frmDCACEfficiency, frmPVEfficiencyMeasure,
                           frmStringControlFunct, frmPassword, frmBaudRateRS485})
        frame->hide();
    // The error frame is placed first because the other two take their position from its new
    // geometry, each 50 twips below the one before.
    Place(frmErrorType, 2500, 1500, 4950, 1635);
    const int gap = Twips::ToPixels(50, frmErrorType->logicalDpiY());
    frmAlarmLinkTheftFibraOttica->move(frmErrorType->x(), frmErrorType->y() + frmErrorType->height() + gap);
    frmAlarmNegativeCurrentString->move(frmErrorType->x(), frmAlarmLinkTheftFibraOttica->y() +
                                                               frmAlarmLinkTheftFibraOttica->height() + gap);

    // The bottom edge stays where it was; the button bar and the dialog
    // buttons stay at the bottom.
    QWidget* window = Window();
    // The old height must be read before setFixedSize. At 96 dpi a window of 9795 twips is 653
    // pixels high and the reduced one 468, a shift of 185: the window moves down by 185, and the
    // bottom buttons move up by 185 inside it, so they stay put on the screen.
    const int oldHeight = window->height();
    const int newHeight = Twips::ToPixels(ReducedHeight, window->logicalDpiY());
    const int shift = oldHeight - newHeight;
    window->setFixedSize(window->width(), newHeight);
    window->move(window->x(), window->y() + shift);
    for (QWidget* bottom :
         {pbCommand(), static_cast<QWidget*>(cmdDialogOk()), static_cast<QWidget*>(cmdDialogCancel())})
        bottom->move(bottom->x(), bottom->y() - shift);
}

// Position 1 means logging is on. The interval is greyed otherwise but keeps its selection and is
// still stored.
void FWQdxMMainParameter::m_DataLogEnable_Change() {
    const bool on = m_DataLogEnable->Value() == 1;
    Label1->setEnabled(on);
    m_TimeInterval->setEnabled(on);
}

// Switches the whole source group first and then takes out the one button the plant does not
// allow. With TipoComunicazione() of 1 that is the counter; otherwise, with TipoImpianto() of 1,
// it is the pulse input. If both are 1, the communication type decides and the pulse input stays
// available.
void FWQdxMMainParameter::m_DCACEfficiencyEnable_Change() {
    UserChanged();
    const bool on = m_DCACEfficiencyEnable->Value() == 1;
    m_SourceACEnergy->ActivateGroup(on);
    if (on) {
        const CQdxMMainParameter& data = Data();
        if (data.TipoComunicazione() == 1)
            m_SourceACEnergy->Activate(1, false);
        else if (data.TipoImpianto() == 1)
            m_SourceACEnergy->Activate(0, false);
    }
    // Called directly because the prescaler and the counter list depend on the enable choice too,
    // and the source group need not have changed its value.
    m_SourceACEnergy_Change();
}

// At most one of the two branches is open: source 0 enables the prescaler, source 1 the counter
// list. With the measurement off both are greyed, whatever the source.
void FWQdxMMainParameter::m_SourceACEnergy_Change() {
    UserChanged();
    const bool bos = m_DCACEfficiencyEnable->Value() == 1;
    const bool pulses = bos && m_SourceACEnergy->Value() == 0;
    const bool meter = bos && m_SourceACEnergy->Value() == 1;
    Label3->setEnabled(pulses);
    m_DigitalInputPrescaler->setEnabled(pulses);
    Label2->setEnabled(meter);
    m_EnergyCounterInstr->setEnabled(meter);
}

// Position 0 closes the calculation types. Otherwise the first type is open, and the second and
// third only if QdxPPresent() is nonzero.
void FWQdxMMainParameter::m_PVEfficiencyEnable_Change() {
    if (m_PVEfficiencyEnable->Value() == 0) {
        m_CalculationType->ActivateGroup(false);
        return;
    }
    m_CalculationType->ActivateGroup(true);
    const bool environment = Data().QdxPPresent() != 0;
    m_CalculationType->Activate(1, environment);
    m_CalculationType->Activate(2, environment);
}
