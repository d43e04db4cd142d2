/*
 * Edits the phone numbers and network address used to reach a remote plant, either an RS485
 * network behind a modem or a GSM plant with a list of numbers. The selected plant type drives the
 * page: it decides which half is enabled and which number ValidateData requires. GSM boxes open
 * one after another as the box before gets a number, and an event filter limits typing to phone
 * characters. Leaving forwards needs a valid number, going back does not.
 */
#include "wizard/FWListRemotePhoneNumber.h"

#include "common/Global.h"
#include "ui/CComboBox.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"
#include "wizard/BoxValue.h"
#include "wizard/PageFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
constexpr int NumberLength = 15;
constexpr int GroupNumberCaption = 1769;
constexpr int NoModemNumber = 1770;
constexpr int NoFirstGroupNumber = 1771;
constexpr qint32 ButtonWidth = 1095;
constexpr qint32 ButtonHeight = 375;

QLineEdit* NumberBox(QWidget* parent, const QString& name, qint32 left, qint32 top) {
    auto* box = CWizardPage::Make<QLineEdit>(parent, left, top, 1452, 315);
    box->setObjectName(name);
    // Qt applies the limit to text set by the program as well, so a longer stored number is shown,
    // and then stored, as its first 15 characters.
    box->setMaxLength(NumberLength);
    return box;
}
} // namespace

CWizardPage::Layout FWListRemotePhoneNumber::PageLayout() const {
    Layout layout;
    layout.dialogOkLeft = 3603;
    layout.dialogCancelLeft = 5516;
    return layout;
}

void FWListRemotePhoneNumber::BuildControls(QWidget* window) {
    auto* frmSelectTypeRemotePlant = Tagged(Make<QGroupBox>(window, 1845, 840, 6525, 768), 1761);
    auto* pbSlot = Make<QWidget>(frmSelectTypeRemotePlant, 630, 240, 5835, 500);
    auto* cmbTypeRemotePlant = Make<QComboBox>(pbSlot, 30, 60, 4980, 315);
    cmbTypeRemotePlant->setObjectName(QStringLiteral("cmbTypeRemotePlant"));

    auto* frmRemoteRS485 = Tagged(Make<QGroupBox>(window, 1845, 1674, 6525, 1230), 1764);
    QWidget* box = PageFrame::Inner(frmRemoteRS485);
    Label1 = Tagged(Make<QLabel>(box, 90, 165, 3285, 210), 1765);
    txtPhoneNumberRS485 = NumberBox(box, QStringLiteral("txtPhoneNumberRS485"), 3450, 60);
    Label2 = Tagged(Make<QLabel>(box, 90, 510, 3285, 210), 1766);
    auto* txtNetworkAdd = Make<QLineEdit>(box, 3450, 450, 792, 315);
    txtNetworkAdd->setObjectName(QStringLiteral("txtNetworkAdd"));
    auto* UpDown1 = new UpDownArrows(box);
    UpDown1->resize(16, 20);

    auto* frmRemoteGSM = Tagged(Make<QGroupBox>(window, 1845, 2970, 6525, 2985), 1767);
    box = PageFrame::Inner(frmRemoteGSM);
    frmPhoneNumberList = Tagged(Make<QGroupBox>(box, 60, 90, 6285, 2520), 1768);
    frmPhoneNumberList->setObjectName(QStringLiteral("frmPhoneNumberList"));
    QWidget* picAlarmSetup = PageFrame::Inner(frmPhoneNumberList);
    const qint32 labelTops[] = {165, 570, 975, 1395, 1800};
    const qint32 boxTops[] = {60, 465, 870, 1290, 1695};
    // Five rows fill the left column before the right one: index 7 is row 2 on the right, with its
    // label at 975 and its box at 870. The tables hold two columns of five; index 10 would land on
    // top of index 5.
    for (int i = 0; i < CListRemotePhoneNumber::NumberCount; ++i) {
        const int column = i / 5;
        lblGSMNumber[i] = Make<QLabel>(picAlarmSetup, column ? 3150 : 90, labelTops[i % 5], 1545, 210);
        lblGSMNumber[i]->setObjectName(QStringLiteral("lblGSMNumber%1").arg(i));
        txtSMSNumber[i] = NumberBox(picAlarmSetup, QStringLiteral("txtSMSNumber%1").arg(i),
                                    column ? 4650 : 1590, boxTops[i % 5]);
    }

    m_TypeRemotePlant = new CComboBox(window);
    m_TypeRemotePlant->Create(cmbTypeRemotePlant);
    m_NetworkAdd = new CTextDigitSpin(window);
    m_NetworkAdd->Create(txtNetworkAdd, UpDown1, 1, 247, 1, false, true);

    connect(m_TypeRemotePlant, &CComboBox::Change, this,
            [this] { Guarded("m_TypeRemotePlant_Change", [this] { m_TypeRemotePlant_Change(); }); });
    // The filter covers the RS485 number and each GSM number. The network address is left to its
    // spin wrapper.
    txtPhoneNumberRS485->installEventFilter(this);
    for (int i = 0; i < CListRemotePhoneNumber::NumberCount; ++i) {
        txtSMSNumber[i]->installEventFilter(this);
        // textChanged is also emitted for setText, so loading a changed number opens or closes the
        // following box just as typing does. The index is captured by value because the loop
        // variable is gone when the signal arrives.
        connect(txtSMSNumber[i], &QLineEdit::textChanged, this,
                [this, i] { Guarded("txtSMSNumber_Change", [this, i] { txtSMSNumber_Change(i); }); });
    }
}

void FWListRemotePhoneNumber::AfterLoad() {
    lblTitle()->setText(LoadResString(1760));
    PageFrame::BoldCaptions(Window());
    // The two captions beside the RS485 boxes do not fit their room in bold.
    for (QLabel* label : {Label1.data(), Label2.data()}) {
        QFont regular = label->font();
        regular.setBold(false);
        label->setFont(regular);
    }
    for (int i = 0; i < CListRemotePhoneNumber::NumberCount; ++i)
        lblGSMNumber[i]->setText(FormatResString(GroupNumberCaption, i + 1));
    // The remote RS485 network first, then the GSM plant.
    m_TypeRemotePlant->AddItemFromResource(1762, 1763);
    const qint32 dialogTop = 6000;
    Place(cmdDialogOk(), 3603, dialogTop, ButtonWidth, ButtonHeight);
    Place(cmdDialogCancel(), 5516, dialogTop, ButtonWidth, ButtonHeight);
}

// Without the wrapper it returns NoCode, which matches neither plant type, so callers then treat
// both halves as not chosen.
qint32 FWListRemotePhoneNumber::SelectedType() const {
    return m_TypeRemotePlant ? m_TypeRemotePlant->ItemData() : CComboBox::NoCode;
}

void FWListRemotePhoneNumber::DataToControls() {
    CListRemotePhoneNumber& data = Data();
    // A type the list does not offer shows (and is then stored as) the GSM plant.
    const qint32 stored = data.TypeRemotePlant();
    const bool offered =
        stored == CListRemotePhoneNumber::RemoteRS485 || stored == CListRemotePhoneNumber::RemoteGSM;
    ShowByCodeQuietly(*m_TypeRemotePlant, offered ? stored : CListRemotePhoneNumber::RemoteGSM);
    if (!offered)
        TraceShownAs(QStringLiteral("TypeRemotePlant"), stored, SelectedType());
    // The type was selected with Change events off, so the enabled states have to be brought up to
    // date by hand. The numbers loaded afterwards adjust the GSM boxes through their own signals.
    m_TypeRemotePlant_Change();
    txtPhoneNumberRS485->setText(data.PhoneNumberRS485());
    BoxValue::Show(*m_NetworkAdd, data.NetworkAdd(), QStringLiteral("NetworkAdd"));
    for (qint16 i = 0; i < CListRemotePhoneNumber::NumberCount; ++i)
        txtSMSNumber[i]->setText(data.SMSNumber(i));
}

// Both halves are stored whatever the type, so the numbers of the type not chosen are kept when
// the user switches.
void FWListRemotePhoneNumber::ControlsToData() {
    CListRemotePhoneNumber& data = Data();
    data.setTypeRemotePlant(SelectedType());
    data.setPhoneNumberRS485(txtPhoneNumberRS485->text());
    data.setNetworkAdd(m_NetworkAdd->ValueInt());
    for (qint16 i = 0; i < CListRemotePhoneNumber::NumberCount; ++i)
        data.setSMSNumber(i, txtSMSNumber[i]->text());
}

void FWListRemotePhoneNumber::m_TypeRemotePlant_Change() {
    const qint32 type = SelectedType();
    const bool rs485 = type == CListRemotePhoneNumber::RemoteRS485;
    const bool gsm = type == CListRemotePhoneNumber::RemoteGSM;
    Label1->setEnabled(rs485);
    txtPhoneNumberRS485->setEnabled(rs485);
    Label2->setEnabled(rs485);
    m_NetworkAdd->setEnabled(rs485);
    frmPhoneNumberList->setEnabled(gsm);
    for (int i = 0; i < CListRemotePhoneNumber::NumberCount; ++i) {
        // A box is open if it is the first or the one before it holds more than blanks. With a
        // number in box 0 and nothing in box 1, box 1 is open and box 2 closed. The test for index
        // 0 must come first, or index -1 would be read.
        const bool open = gsm && (i == 0 || !txtSMSNumber[i - 1]->text().trimmed().isEmpty());
        lblGSMNumber[i]->setEnabled(open);
        txtSMSNumber[i]->setEnabled(open);
    }
}

void FWListRemotePhoneNumber::txtSMSNumber_Change(int index) {
    // The last box has no follower, and going on would index past the arrays.
    if (index + 1 >= CListRemotePhoneNumber::NumberCount)
        return;
    // Only the next group follows; the ones behind it wait for the next type change or show.
    const bool open = SelectedType() == CListRemotePhoneNumber::RemoteGSM &&
                      !txtSMSNumber[index]->text().trimmed().isEmpty();
    lblGSMNumber[index + 1]->setEnabled(open);
    txtSMSNumber[index + 1]->setEnabled(open);
}

// Checks only the number the selected type depends on: the modem number, or the first GSM number.
// Blanks alone count as empty. With no known type selected there is nothing to require and the
// page passes.
bool FWListRemotePhoneNumber::ValidateData() {
    QString number;
    int message = 0;
    switch (SelectedType()) {
    case CListRemotePhoneNumber::RemoteRS485:
        number = txtPhoneNumberRS485->text();
        message = NoModemNumber;
        break;
    case CListRemotePhoneNumber::RemoteGSM:
        number = txtSMSNumber[0]->text();
        message = NoFirstGroupNumber;
        break;
    default:
        return true;
    }
    if (!number.trimmed().isEmpty())
        return true;
    QMessageBox::information(Window(), Window()->windowTitle(), LoadResString(message));
    return false;
}

// The order matters: going back skips ValidateData altogether, so no message appears and an
// unfinished page can be left that way.
bool FWListRemotePhoneNumber::CheckOnLeave(qint32 code) {
    return code == RetBack || ValidateData();
}

// Returning true swallows the key and false lets the box handle it; other event types go to the
// base class.
bool FWListRemotePhoneNumber::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return CParameterPageOf::eventFilter(watched, event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Editing keys must get through: arrows carry no text and Backspace carries a control
    // character, so neither is a single printable character.
    if (!box || typed.size() != 1 || !typed[0].isPrint())
        return false;
    // Digits, and a "+" only at the start of an empty box.
    const QChar c = typed[0];
    if ((c == u'+' && box->text().isEmpty()) || (c >= u'0' && c <= u'9'))
        return false;
    QApplication::beep();
    return true;
}
