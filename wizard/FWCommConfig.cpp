/*
 * Edits one operation's connection settings, held in the page's private CCommConfig. BuildControls
 * makes the controls, their wrappers and one DialLinkObj; AfterLoad fills the lists, which must
 * happen before DataToControls can select entries in them; ControlsToData reads everything back.
 * The DialLinkObj is shared state: it supplies the location and device names, receives the user's
 * picks, and reports the name it accepted so that the matching entry can be selected. Activated
 * applies the operation's limits, and the change handlers derive from the chosen interface which
 * of the other groups are enabled.
 */
#include "wizard/FWCommConfig.h"

#include "common/Global.h"
#include "platform/DialLinkObj.h"
#include "platform/ProgramError.h"
#include "ui/CComboBox.h"
#include "ui/COptionButton.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr qint16 PortCount = 10;
// The placeholder ids serve twice: FillList shows their text when a list has no names, and the
// click handlers compare against the same text so that a placeholder is not passed to the dial
// object as a name.
constexpr int NoLocation = 1631;
constexpr int NoDevice = 1630;
// The interface options take up to three lines of the program font: each
// reaches down to the next one.
constexpr qint32 OptionHeight = 600;

// Option captions break into lines where the box is too narrow, as the
// design's two-line options do.
void WrapCaption(QRadioButton* option) {
    // The metrics come from the option's current font, so the font must be final before this runs;
    // AfterLoad therefore sets the bold state first.
    const QFontMetrics metrics(option->font());
    // The option's width also has to hold its round indicator, so 24 pixels are held back from the
    // text.
    const int room = option->width() - 24;
    QStringList lines;
    QString line;
    for (const QString& word : option->text().split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // With room for 100, words 60, 30 and 40 wide and spaces of 5, the first two make 95 and
        // share a line; adding the third would make 140, so it starts the next one. A single word
        // wider than the room stays whole, because an empty line is never broken.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is still pending when the loop ends. An empty caption yields one empty line
    // and so stays empty.
    lines << line;
    option->setText(lines.join(u'\n'));
}

// A throwaway DialLinkObj translates the index into a device name, which leaves the page's own
// tcPhoneInfo untouched. Indexes start at 0 but the shown number at 1, so index 3 is presented as
// port 4.
QString PortText(qint16 index) {
    DialLinkObj probe;
    probe.setPortIndex(index);
    const QString device = probe.PortDevice();
    const QString port = FormatResString(1606, index + 1);
    // Devices under /dev are named without it, so the entry fits its list.
    const QString shown = device.startsWith(QStringLiteral("/dev/")) ? device.mid(5) : device;
    // The existence test needs the full path, not the shortened name. It only picks the wording: a
    // port whose device is absent is still listed, which keeps list positions equal to port
    // indexes.
    return FormatResString(QFileInfo::exists(device) ? 1635 : 1636, port, shown);
}
} // namespace

FWCommConfig::FWCommConfig(QObject* parent) : CParameterPageOf<CCommConfig>(parent) {}

CWizardPage::Layout FWCommConfig::PageLayout() const {
    Layout layout;
    layout.height = 6135;
    layout.title = QRect(180, 120, 9765, 612);
    layout.dialogOkLeft = 3600;
    layout.dialogCancelLeft = 5520;
    return layout;
}

// Works in three steps that depend on each other: plain controls, then the wrappers that take
// them, then the connections to the wrappers' signals. Wrappers get the window as parent, so they
// are destroyed with it and the QPointer members become null.
void FWCommConfig::BuildControls(QWidget* window) {
    frmInterfaceType = Tagged(Make<QGroupBox>(window, 180, 840, 3792, 2205), 1601);
    QWidget* box = Inner(frmInterfaceType, 60, 240);
    QRadioButton* interfaces[3];
    // Tops are 60, 690 and 1320, so an option 600 high ends 30 before the next. The string ids run
    // in step, 1602 to 1604, which means the order here fixes the meaning of positions 0 to 2.
    for (int i = 0; i < 3; ++i) {
        interfaces[i] = Tagged(Make<QRadioButton>(box, 120, 60 + 630 * i, 3372, OptionHeight), 1602 + i);
        interfaces[i]->setObjectName(QStringLiteral("optInterfaceType%1").arg(i));
    }

    frmRs485 = Make<QGroupBox>(window, 4170, 840, 5775, 2205);
    box = Inner(frmRs485, 60, 240);
    Label1 = Tagged(Make<QLabel>(box, 150, 75, 2505, 240), 1605);
    auto* cmbComPort = Make<QComboBox>(box, 2880, 0, 2595, 315);
    cmbComPort->setObjectName(QStringLiteral("cmbComPort"));
    Label2 = Tagged(Make<QLabel>(box, 150, 435, 2505, 240), 1607);
    auto* cmbBaudrate = Make<QComboBox>(box, 2880, 360, 2595, 315);
    cmbBaudrate->setObjectName(QStringLiteral("cmbBaudrate"));
    frmSelNetworkAdd = Tagged(Make<QGroupBox>(box, 150, 720, 5325, 1095), 1615);
    frmSelNetworkAdd->setObjectName(QStringLiteral("frmSelNetworkAdd"));
    QWidget* inner = Inner(frmSelNetworkAdd, 60, 240);
    auto* optAutomatic = Tagged(Make<QRadioButton>(inner, 60, 90, 3072, 225), 1616);
    optAutomatic->setObjectName(QStringLiteral("optAutomatic"));
    auto* optManual = Tagged(Make<QRadioButton>(inner, 60, 420, 2055, 225), 1617);
    optManual->setObjectName(QStringLiteral("optManual"));
    auto* txtNetworkAdd = Make<QLineEdit>(inner, 3450, 330, 792, 315);
    txtNetworkAdd->setObjectName(QStringLiteral("txtNetworkAdd"));
    auto* UpDown1 = Spinner(inner);

    frmVerifyModule = Tagged(Make<QGroupBox>(window, 180, 3120, 3792, 1095), 1620);
    frmVerifyModule->setObjectName(QStringLiteral("frmVerifyModule"));
    box = Inner(frmVerifyModule, 60, 240);
    auto* optVerifyModule1 = Tagged(Make<QRadioButton>(box, 60, 90, 3372, 225), 1621);
    auto* optVerifyModule2 = Tagged(Make<QRadioButton>(box, 60, 420, 3372, 225), 1622);
    optVerifyModule2->setObjectName(QStringLiteral("optVerifyModule2"));

    frmModem = Tagged(Make<QGroupBox>(window, 4170, 3120, 5775, 2385), 1625);
    box = Inner(frmModem, 60, 240);
    Label3 = Tagged(Make<QLabel>(box, 60, 120, 3405, 240), 1623);
    auto* txtMaxTimeConnection = Make<QLineEdit>(box, 3570, 45, 792, 315);
    txtMaxTimeConnection->setObjectName(QStringLiteral("txtMaxTimeConnection"));
    auto* UpDown3 = Spinner(box);
    Label4 = Tagged(Make<QLabel>(box, 4500, 135, 975, 240), 1624);
    Label6 = Tagged(Make<QLabel>(box, 60, 495, 2655, 240), 1627);
    auto* cmbLocationList = Make<QComboBox>(box, 2760, 420, 2715, 315);
    cmbLocationList->setObjectName(QStringLiteral("cmbLocationList"));
    Label9 = Tagged(Make<QLabel>(box, 60, 840, 2655, 240), 1628);
    auto* cmbDeviceList = Make<QComboBox>(box, 2760, 765, 2715, 315);
    cmbDeviceList->setObjectName(QStringLiteral("cmbDeviceList"));
    chkUseCountryArea = Tagged(Make<QCheckBox>(box, 60, 1170, 5415, 252), 1629);
    chkUseCountryArea->setObjectName(QStringLiteral("chkUseCountryArea"));
    cmdDialProperty = Tagged(Make<QPushButton>(box, 650, 1530, 4335, 435), 1626);
    cmdDialProperty->setObjectName(QStringLiteral("cmdDialProperty"));
    // In a dialog Qt makes push buttons auto-default, and Enter could then open the dialling
    // properties instead of confirming the page.
    cmdDialProperty->setAutoDefault(false);

    frmPassword = Make<QGroupBox>(window, 180, 4713, 3792, 792);
    frmPassword->setTitle(QStringLiteral("Password"));
    box = Inner(frmPassword, 480, 240);
    auto* txtPassword = Make<QLineEdit>(box, 960, 30, 972, 315);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* UpDown2 = Spinner(box);

    tcPhoneInfo = new DialLinkObj(window);

    m_InterfaceType = new COptionButton(window);
    m_InterfaceType->Create(frmInterfaceType);
    // These options carry no item code, so the interface is shown and stored by position. The two
    // groups below use codes 0 and 1 and go through ItemData instead.
    for (QRadioButton* option : interfaces)
        m_InterfaceType->AddOptionButton(option, COptionButton::NoCode);
    m_ComPort = new CComboBox(window);
    m_ComPort->Create(cmbComPort);
    m_BaudRate = new CComboBox(window);
    m_BaudRate->Create(cmbBaudrate);
    m_SelNetworkAdd = new COptionButton(window);
    m_SelNetworkAdd->Create(frmSelNetworkAdd);
    m_SelNetworkAdd->AddOptionButton(optAutomatic, 0);
    m_SelNetworkAdd->AddOptionButton(optManual, 1);
    m_NetworkAdd = new CTextDigitSpin(window);
    // ShowNumber keeps to these limits: a stored address of 300 appears as 247, and leaving the
    // page stores 247.
    m_NetworkAdd->Create(txtNetworkAdd, UpDown1, 1, 247, 1, true, true);
    m_VerifyModule = new COptionButton(window);
    m_VerifyModule->Create(frmVerifyModule);
    m_VerifyModule->AddOptionButton(optVerifyModule1, 0);
    m_VerifyModule->AddOptionButton(optVerifyModule2, 1);
    m_Password = new CTextDigitSpin(window);
    m_Password->Create(txtPassword, UpDown2, 0, 9999, 1, true, true);
    m_MaxTimeConnection = new CTextDigitSpin(window);
    m_MaxTimeConnection->Create(txtMaxTimeConnection, UpDown3, 0, 60, 1, true, true);
    m_Location = new CComboBox(window);
    m_Location->Create(cmbLocationList);
    m_Device = new CComboBox(window);
    m_Device->Create(cmbDeviceList);

    connect(m_InterfaceType, &COptionButton::Change, this,
            [this] { Guarded("m_InterfaceType_Change", [this] { m_InterfaceType_Change(); }); });
    connect(m_SelNetworkAdd, &COptionButton::Change, this,
            [this] { Guarded("m_SelNetworkAdd_Change", [this] { m_SelNetworkAdd_Change(); }); });
    // QComboBox emits activated for a user's choice only. Selections made by FillList and
    // SelectStored therefore do not write back to the dial object through this handler.
    connect(cmbLocationList, &QComboBox::activated, this, [this] {
        Guarded("cmbLocationList_Click", [this] {
            if (m_Location->Text() != LoadResString(NoLocation))
                tcPhoneInfo->setCurrentLocation(m_Location->Text());
        });
    });
    connect(cmbDeviceList, &QComboBox::activated, this, [this] {
        Guarded("cmbDeviceList_Click", [this] {
            if (m_Device->Text() != LoadResString(NoDevice))
                tcPhoneInfo->setCurrentDevice(m_Device->Text());
        });
    });
    // As clicked is not emitted by setChecked, DataToControls has to pass the stored flag to the
    // dial object itself.
    connect(chkUseCountryArea, &QCheckBox::clicked, this,
            [this] { tcPhoneInfo->setUseDialingRules(chkUseCountryArea->isChecked()); });
    connect(cmdDialProperty, &QPushButton::clicked, this, [this] {
        Guarded("cmdDialProperty_Click", [this] {
            // The dialog may change the set of locations, so the list is rebuilt afterwards.
            // FillLocations selects the dial object's current location; a stored name that it
            // accepts and lists then takes precedence.
            tcPhoneInfo->ShowDialingProperties(Window(), QString());
            FillLocations();
            ShowStoredLocation();
        });
    });
}

void FWCommConfig::AfterLoad() {
    lblTitle()->setText(LoadResString(1600));
    BoldFramesAndLabels(Window());
    for (QRadioButton* option : frmInterfaceType->findChildren<QRadioButton*>())
        WrapCaption(option);
    cmdDialProperty->setText(LoadResString(cmdDialProperty->property("tag").toString().toInt()));

    FillPorts();
    // Each entry carries its CCommConfig code, and the rate is stored by that code, so the order
    // of this list can change without altering the meaning of stored data.
    for (const auto& [id, code] :
         {std::pair{1608, CCommConfig::Baud9600}, std::pair{1609, CCommConfig::Baud19200},
          std::pair{1610, CCommConfig::Baud38400}, std::pair{1611, CCommConfig::Baud115200},
          std::pair{1612, CCommConfig::BaudDetect}})
        m_BaudRate->AddText(LoadResString(id), code);
    FillLocations();
    FillDevices();
}

// Entries are added in index order because DataToControls and ControlsToData treat the list
// position as the port index. The list is not cleared first, so a second call would append the
// ports again.
void FWCommConfig::FillPorts() {
    for (qint16 i = 0; i < PortCount; ++i)
        m_ComPort->AddText(PortText(i), i);
    QComboBox* list = m_ComPort->Control();
    // The box has a fixed width, so the popup is given the width of its widest entry plus 24
    // pixels.
    list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 24);
}

void FWCommConfig::FillLocations() {
    FillList(*m_Location, tcPhoneInfo->LocationList(), tcPhoneInfo->CurrentLocation(), NoLocation);
}

void FWCommConfig::FillDevices() {
    FillList(*m_Device, tcPhoneInfo->DeviceList(), tcPhoneInfo->CurrentDevice(), NoDevice);
}

// Clears before filling, so it can be called again whenever the names change. If the current name
// is not found, findText gives -1 and the list has no selection, which ControlsToData stores as an
// empty name.
void FWCommConfig::FillList(CComboBox& list, const QStringList& names, const QString& current,
                            int placeholder) {
    list.ClearAllItem();
    if (names.isEmpty()) {
        list.AddText(LoadResString(placeholder), 0);
        list.setValue(0);
        return;
    }
    for (qint32 i = 0; i < names.size(); ++i)
        list.AddText(names[i], i);
    // No entry equal to the control's current one: no selection.
    list.Control()->setCurrentIndex(list.Control()->findText(current, Qt::MatchExactly));
}

// The name is offered to the dial object first, and the name read back from it is what gets looked
// up in the list. Lookup by the stored spelling would miss entries that the dial object knows
// under a slightly different name.
void FWCommConfig::SelectStored(CComboBox& list, const QString& stored,
                                const std::function<QString()>& setOnControl) {
    // An empty name means nothing was stored, so the selection made by FillList stands.
    if (stored.isEmpty())
        return;
    QString taken;
    try {
        taken = setOnControl();
    } catch (const ProgramError&) {
        // A name the system does not have: the list keeps its selection.
        return;
    }
    // The name as listed: another spelling, or another edition's name for the
    // default location, is that entry.
    const int found = list.Control()->findText(taken, Qt::MatchExactly);
    // An accepted name that is not in the list also leaves the selection alone; setting -1 would
    // clear it.
    if (found >= 0)
        list.setValue(static_cast<qint16>(found));
}

// Reads from the page's private copy only. Values a control cannot show are replaced and traced by
// the Show helpers, while the two name lists go through SelectStored, which keeps the existing
// selection instead.
void FWCommConfig::DataToControls() {
    const CCommConfig& data = Data();
    ShowByPosition(*m_InterfaceType, data.InterfaceType(), 3, "m_InterfaceType");
    ShowByPosition(*m_ComPort, data.ComPort(), "m_ComPort");
    ShowByCode(*m_BaudRate, data.BaudRate(), "m_BaudRate");
    ShowByCode(*m_SelNetworkAdd, data.SelNetworkAdd(), "m_SelNetworkAdd");
    ShowNumber(*m_NetworkAdd, data.NetworkAdd(), "m_NetworkAdd");
    ShowByCode(*m_VerifyModule, data.VerifyModule(), "m_VerifyModule");
    // The password is typed anew at every show.
    m_Password->setValue(0);
    ShowNumber(*m_MaxTimeConnection, data.MaxTimeConnection(), "m_MaxTimeConnection");
    chkUseCountryArea->setChecked(data.UseCountryAreaCode());
    tcPhoneInfo->setUseDialingRules(data.UseCountryAreaCode());
    SelectStored(*m_Device, data.CurrentDevice(), [&] {
        tcPhoneInfo->setCurrentDevice(data.CurrentDevice());
        return tcPhoneInfo->CurrentDevice();
    });
    ShowStoredLocation();
}

// Used at every show and again after the dialling properties close, because either can change
// which location is current. The country and area codes are then copied from that location, even
// when no name was stored.
void FWCommConfig::ShowStoredLocation() {
    const QString stored = Data().CurrentLocation();
    SelectStored(*m_Location, stored, [&] {
        tcPhoneInfo->setCurrentLocation(stored);
        return tcPhoneInfo->CurrentLocation();
    });
    // Failing to read the location's codes must not stop the page from showing. An error at the
    // country code skips the area code as well.
    try {
        tcPhoneInfo->setCountryCode(tcPhoneInfo->LocationCountryCode());
        tcPhoneInfo->setAreaCode(tcPhoneInfo->LocationAreaCode());
    } catch (const ProgramError&) {
    }
}

// Disabled and hidden controls are read too, so settings of an interface that is not chosen
// survive a visit to the page.
void FWCommConfig::ControlsToData() {
    CCommConfig& data = Data();
    data.setInterfaceType(m_InterfaceType->Value());
    data.setComPort(m_ComPort->Value());
    data.setBaudRate(static_cast<qint16>(m_BaudRate->ItemData()));
    data.setSelNetworkAdd(m_SelNetworkAdd->ItemData());
    data.setNetworkAdd(m_NetworkAdd->ValueInt());
    data.setVerifyModule(m_VerifyModule->ItemData());
    // The box was reset to 0 when the page was shown, so leaving without typing stores 0 and not
    // the former password.
    data.setPassword(m_Password->ValueInt());
    data.setMaxTimeConnection(m_MaxTimeConnection->ValueInt());
    // Names are stored, not positions, because these lists are rebuilt from the dial object and a
    // position could mean another entry next time. A negative value means no selection.
    data.setCurrentLocation(m_Location->Value() < 0 ? QString() : m_Location->Text());
    data.setCurrentDevice(m_Device->Value() < 0 ? QString() : m_Device->Text());
    data.setUseCountryAreaCode(chkUseCountryArea->isChecked());
}

void FWCommConfig::UpdateButtons() {
    UpdateButtonsUnchecked();
}

// Repeated at every show because the setters may have changed the operation since. Interfaces come
// first: moving the selection runs m_InterfaceType_Change, which sets the other groups.
void FWCommConfig::Activated() {
    EnableInterfaces();
    frmPassword->setEnabled(m_Action != 14);
    m_Password->setEnabled(frmPassword->isEnabled());
    frmVerifyModule->setVisible(!(m_Action == 7 || m_Action == 8 || m_Action == 9 || m_Action == 14));
}

void FWCommConfig::EnableInterfaces() {
    // The line devices are counted anew here, so a device list that has become empty takes effect
    // at the next show, for the operations that look at it.
    const bool device = !tcPhoneInfo->DeviceList().isEmpty();
    bool direct = true, local = true, modem = true;
    // For operation 7 with RS485 plants off, GSM plants on and a line device present, direct and
    // modem are offered and local is not. Operations 12 and 13 leave the modem alone, whether or
    // not a device is listed; an operation without a case, such as the initial 4, offers all
    // three.
    switch (m_Action) {
    case 2:
        direct = false;
        modem = device;
        break;
    case 5:
        direct = false;
        modem = false;
        break;
    case 6:
        modem = false;
        break;
    case 7:
    case 9:
        local = m_bImpiantiRS485;
        modem = m_bImpiantiGSM && device;
        break;
    case 8:
    case 14:
        direct = false;
        local = m_bImpiantiRS485;
        modem = m_bImpiantiGSM && device;
        break;
    case 12:
    case 13:
        direct = false;
        local = false;
        break;
    default:
        break;
    }
    // Enabling first, so a disabled selection moves to an option that is on.
    const bool on[3] = {direct, local, modem};
    // Indexes 0, 1 and 2 must match the order in which BuildControls added the options. For
    // operation 2 with direct selected, local is switched on here, so the selection has somewhere
    // to go when the next loop switches direct off.
    for (qint16 i = 0; i < 3; ++i)
        if (on[i])
            m_InterfaceType->Activate(i, true);
    for (qint16 i = 0; i < 3; ++i)
        if (!on[i])
            m_InterfaceType->Activate(i, false);
}

// Recomputes the dependent groups from the interface and the operation, never from their former
// state, so it can run any number of times. Position 1 is the local interface.
void FWCommConfig::m_InterfaceType_Change() {
    const qint16 v = m_InterfaceType->Value();
    const qint32 a = m_Action;
    if (v == CCommConfig::RemoteModem) {
        EnableModem(true);
        for (QWidget* control :
             {static_cast<QWidget*>(frmRs485), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
            control->setEnabled(false);
        m_ComPort->setEnabled(false);
        m_BaudRate->setEnabled(false);
        m_SelNetworkAdd->ActivateGroup(false);
        // Called directly so that the address box follows the group's new state even when its
        // selected option has not changed.
        m_SelNetworkAdd_Change();
    } else {
        frmRs485->setEnabled(true);
        Label1->setEnabled(true);
        m_ComPort->setEnabled(true);
        // For operation 7 the baud rate is open with the direct interface and closed with the
        // local one. Operation 9 differs: with the local interface the baud rate stays open and
        // only the address group below is closed.
        const bool baud = !(a == 8 || a == 14 || ((a == 6 || a == 7) && v == 1));
        Label2->setEnabled(baud);
        m_BaudRate->setEnabled(baud);
        const bool address = !(a == 5 || a == 8 || a == 14 || ((a == 6 || a == 7 || a == 9) && v == 1));
        m_SelNetworkAdd->ActivateGroup(address);
        // Operation 2 over the local interface has no automatic address detection, which leaves
        // manual entry as the group's one choice. This must precede the address box update below,
        // which reads the selection.
        if (address && a == 2 && v == 1)
            m_SelNetworkAdd->Activate(0, false);
        m_SelNetworkAdd_Change();
        EnableModem(false);
    }
    m_VerifyModule->ActivateGroup(v == CCommConfig::DirectRS485);
}

void FWCommConfig::EnableModem(bool on) {
    // The casts give the list one element type; the members are QPointers to different classes and
    // could not be mixed otherwise.
    for (QWidget* control :
         {static_cast<QWidget*>(frmModem), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4),
          static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label9),
          static_cast<QWidget*>(chkUseCountryArea), static_cast<QWidget*>(cmdDialProperty)})
        control->setEnabled(on);
    m_MaxTimeConnection->setEnabled(on);
    m_Location->setEnabled(on);
    m_Device->setEnabled(on);
}

// The address can be typed only if the group is enabled and manual, code 1, is selected. Both
// parts are needed, since a disabled group still has a selection.
void FWCommConfig::m_SelNetworkAdd_Change() {
    m_NetworkAdd->setEnabled(m_SelNetworkAdd->EnabledGroup() && m_SelNetworkAdd->ItemData() == 1);
}
