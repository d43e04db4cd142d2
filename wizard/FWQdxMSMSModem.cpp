/*
 * Puts the modem data on a wizard page: a language, a general switch and rows that pair a phone
 * number with an event class. BuildControls creates the widgets, AfterLoad fills the lists, and
 * DataToControls and ControlsToData carry values between data and screen. Entries are found by
 * item code, not by position, so the lists must be filled before a stored value is shown. Language
 * and switch use CComboBox wrappers; the rows use plain combo boxes served by the static helpers.
 * The switch decides whether the rows can be edited, and an event filter limits what is typed as a
 * number.
 */
#include "wizard/FWQdxMSMSModem.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "ui/CComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
// The two characters "&h" and eight hex digits; only the digits, CodeLength - 2 characters, are
// parsed.
constexpr int CodeLength = 10;
// "#" and the code behind the text.
constexpr int CodeSuffix = CodeLength + 1;

QWidget* Box(QWidget* frame, qint32 left, qint32 top, qint32 width, qint32 height) {
    return CWizardPage::Make<QWidget>(frame, left, top, width, height);
}
} // namespace

FWQdxMSMSModem::FWQdxMSMSModem(QObject* parent) : CParameterPageOf<CQdxMSMSModem>(parent) {}

// For "Off#&h00000001", 14 characters long, the last eight give the code 1 and the first 14 - 11 =
// 3 give the text "Off".
void FWQdxMSMSModem::AddItemFromResource(QComboBox& cb, qint16 firstRes, qint16 lastRes) {
    for (int id = firstRes; id <= lastRes; ++id) {
        const QString entry = LoadResString(id);
        bool ok = false;
        // Parsed as unsigned and then cast, since a code with the top bit set would fail a signed
        // parse: FFFFFFFF is accepted and becomes -1.
        const qint32 code = static_cast<qint32>(entry.right(CodeLength - 2).toUInt(&ok, 16));
        // right() returns the whole string when it is too short, so a few stray hex digits would
        // parse; the length check rejects them. A bad entry is logged and left out, and the loop
        // goes on.
        if (entry.size() < CodeSuffix || !ok) {
            g_Trace->BugMessage(
                QStringLiteral("FWQdxMSMSModem.AddItemFromResource: string %1 has no code").arg(id));
            continue;
        }
        cb.addItem(entry.left(entry.size() - CodeSuffix), code);
    }
}

void FWQdxMSMSModem::ClearAllItem(QComboBox& cb) {
    cb.clear();
}

void FWQdxMSMSModem::SetItemData(QComboBox& cb, qint32 value) {
    // An unknown code falls back to entry 0 and is traced, so a later ControlsToData stores the
    // code of that entry. On an empty list there is nothing to trace and the selection stays at
    // -1.
    const int found = cb.findData(value);
    if (found < 0 && cb.count() > 0)
        TraceShownAs(cb.objectName(), value, cb.itemData(0).toInt());
    cb.setCurrentIndex(found >= 0 ? found : 0);
}

qint32 FWQdxMSMSModem::GetItemData(const QComboBox& cb) {
    return cb.currentIndex() < 0 ? CComboBox::NoCode : cb.currentData().toInt();
}

void FWQdxMSMSModem::BuildControls(QWidget* window) {
    const auto frame = [window](const char* name, qint32 id, qint32 left, qint32 top, qint32 width,
                                qint32 height) {
        auto* f = Tagged(Make<QGroupBox>(window, left, top, width, height), id);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };
    QGroupBox* frmSMSLanguage = frame("frmSMSLanguage", 1325, 1935, 1290, 6345, 768);
    auto* cmbLingua = Make<QComboBox>(Box(frmSMSLanguage, 630, 240, 5115, 432), 30, 60, 4980, 315);
    cmbLingua->setObjectName(QStringLiteral("cmbLingua"));
    QGroupBox* frmGlobalEnableSMS = frame("frmGlobalEnableSMS", 1311, 1935, 2205, 6345, 768);
    auto* cmbGlobalEnableSMS =
        Make<QComboBox>(Box(frmGlobalEnableSMS, 630, 240, 5115, 432), 30, 60, 4980, 315);
    cmbGlobalEnableSMS->setObjectName(QStringLiteral("cmbGlobalEnableSMS"));

    frmListPhoneNumber = frame("frmListPhoneNumber", 1315, 1950, 3120, 6345, 2490);
    QWidget* box = Box(frmListPhoneNumber, 60, 240, 6165, 2115);
    const qint32 labelTops[] = {165, 570, 975, 1395, 1800};
    const qint32 rowTops[] = {60, 465, 870, 1290, 1695};
    // Both position tables hold five rows, so a larger NumberCount needs more entries in them. The
    // label ids run on from 1316.
    for (int i = 0; i < CQdxMSMSModem::NumberCount; ++i) {
        lblGSMNumber[i] = Tagged(Make<QLabel>(box, 90, labelTops[i], 1965, 210), 1316 + i);
        lblGSMNumber[i]->setObjectName(QStringLiteral("lblGSMNumber%1").arg(i));
        txtSMSNumber[i] = Make<QLineEdit>(box, 2070, rowTops[i], 1452, 315);
        txtSMSNumber[i]->setObjectName(QStringLiteral("txtSMSNumber%1").arg(i));
        txtSMSNumber[i]->setMaxLength(CQdxMSMSModem::NumberLength);
        txtSMSNumber[i]->installEventFilter(this);
        m_ControlloSMS[i] = Make<QComboBox>(box, 3570, rowTops[i], 2595, 315);
        m_ControlloSMS[i]->setObjectName(QStringLiteral("m_ControlloSMS%1").arg(i));
    }

    m_Lingua = new CComboBox(window);
    m_Lingua->Create(cmbLingua);
    m_GlobalEnableSMS = new CComboBox(window);
    m_GlobalEnableSMS->Create(cmbGlobalEnableSMS);
    connect(m_GlobalEnableSMS, &CComboBox::Change, this,
            [this] { Guarded("m_GlobalEnableSMS_Change", [this] { m_GlobalEnableSMS_Change(); }); });
}

void FWQdxMSMSModem::AfterLoad() {
    BoldFramesAndLabels(Window());
    lblTitle()->setText(LoadResString(1310));
    m_Lingua->AddItemFromResource(1330, 1334);
    m_GlobalEnableSMS->AddItemFromResource(1312, 1313);
    for (QComboBox* list : m_ControlloSMS)
        AddItemFromResource(*list, 1355, 1358);
}

void FWQdxMSMSModem::DataToControls() {
    const CQdxMSMSModem& data = Data();
    ShowByCode(*m_Lingua, data.Lingua());
    ShowByCode(*m_GlobalEnableSMS, data.GlobalEnableSMS());
    for (qint16 i = 0; i < CQdxMSMSModem::NumberCount; ++i) {
        const QString number = data.SMSNumber(i);
        txtSMSNumber[i]->setText(number);
        // setMaxLength also cuts text set by the program. Comparing after setText finds a number
        // that did not fit, and ControlsToData will store the shortened one.
        if (txtSMSNumber[i]->text() != number)
            g_Trace->BugMessage(
                QStringLiteral("SMSNumber(%1): stored number of %2 characters shown and kept as %3")
                    .arg(i)
                    .arg(number.size())
                    .arg(txtSMSNumber[i]->text()));
        SetItemData(*m_ControlloSMS[i], data.ControlloSMS(i));
    }
}

void FWQdxMSMSModem::ControlsToData() {
    CQdxMSMSModem& data = Data();
    data.setLingua(m_Lingua->ItemData());
    data.setGlobalEnableSMS(m_GlobalEnableSMS->ItemData());
    for (qint16 i = 0; i < CQdxMSMSModem::NumberCount; ++i) {
        data.setSMSNumber(i, txtSMSNumber[i]->text());
        data.setControlloSMS(i, GetItemData(*m_ControlloSMS[i]));
    }
}

void FWQdxMSMSModem::m_GlobalEnableSMS_Change() {
    // Any code other than 1 counts as off. The rows are only greyed, not emptied, so
    // ControlsToData still stores their numbers and classes.
    const bool on = m_GlobalEnableSMS->ItemData() == 1;
    frmListPhoneNumber->setEnabled(on);
    for (int i = 0; i < CQdxMSMSModem::NumberCount; ++i) {
        lblGSMNumber[i]->setEnabled(on);
        txtSMSNumber[i]->setEnabled(on);
        m_ControlloSMS[i]->setEnabled(on);
    }
}

// A number holds digits and at most one "+", typed into the empty box.
bool FWQdxMSMSModem::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return CParameterPageOf<CQdxMSMSModem>::eventFilter(watched, event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Keys such as the arrows carry no text and go on to the box.
    if (!box || typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    // Editing and dialog keys (Delete, Enter, Esc) are no typed characters.
    if (!c.isPrint() && c != QChar(8))
        return false;
    // With an empty box "+" passes here; with "39" in it, "+" falls through to the digit test and
    // is refused.
    if (c == u'+' && box->text().isEmpty())
        return false;
    if (c != QChar(8) && (c < u'0' || c > u'9')) {
        QApplication::beep();
        // Returning true swallows the key before the line edit sees it.
        return true;
    }
    return false;
}
