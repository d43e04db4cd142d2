/*
 * Shows a plant's groups live and repaints its controls as the polling signals new data.
 * ShowLiveView builds the controls, lets Create load the groups and connect the polling, then
 * enters the modal loop. The first show event queues Activate, which stays inside
 * LiveViewPolling::Run until the reading ends and then closes the window. A group's position in
 * m_Groups is the key shared by the selection lists, the polling and the count signals. Create has
 * to come before the window is shown, because Activate relies on the groups, the polling and the
 * displayed group it leaves.
 */
#include "liveview/FViewVariable.h"

#include "comm/CCommConfig.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "displaycontrols/LabelExIXA.h"
#include "displaycontrols/ctrlViewVariableQDX_M.h"
#include "displaycontrols/ctrlViewVariableQDX_P.h"
#include "displaycontrols/ctrlViewVariableQDX_X.h"
#include "download/CDownloadImpianto.h"
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/LiveGroupView.h"
#include "liveview/LiveValueText.h"
#include "model/ArchiveCatalogue.h"
#include "platform/ProgramError.h"
#include "platform/TableRecordSet.h"
#include "platform/Twips.h"
#include "platform/VbFormat.h"
#include "ui/CComboBox.h"
#include "ui/CWizardPage.h"
#include "ui/FormTexts.h"
#include "ui/ProgramFont.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {
using T = LiveValueText;

constexpr int StrCommunicationError = 209;
constexpr int StrDcEnergy = 1820;
constexpr int StrStringControl = 1222;
constexpr int StrStringEfficiency = 1223;
constexpr int StrPower = 1224;
constexpr int StrCurrent = 1225;
constexpr int StrVoltage = 1226;
constexpr int StrErrors = 1821;
constexpr int StrKwh = 2629;
constexpr int StrStatus = 2630;
constexpr int StrPercent = 2607;
constexpr int StrWatt = 2608;
constexpr int StrAmpere = 2609;
constexpr int StrVolt = 2610;
constexpr int StrNone = 1829;
constexpr int StrPlantGone = 1835;
constexpr int StrFirstKey = 1850;
// Fewer than the sixteen key labels: the texts are the strings 1850 to 1863, and Load leaves the
// last two labels blank.
constexpr int KeyTexts = 14;
constexpr int StrClose = 2005;

// Places in twips. The frames inside the plant's frame sit below its caption.
constexpr qint32 WindowWidth = 15300;
constexpr qint32 WindowHeight = 11655;
constexpr qint32 CaptionAllowance = 240;
// Row i starts at 5220 + 270 * i, which continues the step from the total row at 4950. The rows
// are 300 high, so neighbours overlap by 30 twips; the last one starts at 9270 and ends at 9570,
// above the key frame at 9660.
constexpr qint32 RowTop = 5220;
constexpr qint32 RowStep = 270;
constexpr qint32 KeyLefts[] = {0, 3795, 7620, 11445};
constexpr qint32 KeyTops[] = {90, 345, 585, 840};
constexpr qint32 KeyWidth = 3795;
// The count labels have the height of the other big labels, so that their
// 24-point digits are not cut.
constexpr qint32 CountHeight = 735;

// Row colours of the design.
constexpr quint32 RowTextColour = 0x80000012;
constexpr quint32 RowBackColour = 0xFFFFFF;
constexpr quint32 TitleBackColour = 0xC0C0C0;
// Window background and text of the big labels.
constexpr quint32 LabelBackColour = 0x80000005;
constexpr quint32 LabelTextColour = 0x80000008;

constexpr qint16 ValuePoints = 10;
constexpr qint16 PlantPoints = 12;
constexpr float BigPoints = 24;

QGroupBox* Frame(QWidget* parent, const char* name, const QString& tag, qint32 left, qint32 top, qint32 width,
                 qint32 height) {
    auto* frame = CWizardPage::Make<QGroupBox>(parent, name, left, top, width, height);
    frame->setProperty("tag", tag);
    return frame;
}

LabelExIXA* BigLabel(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width,
                     qint32 height) {
    auto* label = CWizardPage::Make<LabelExIXA>(parent, name, left, top, width, height);
    label->setProperty("tag", QStringLiteral("#24#"));
    label->setBackColorDefault(LabelBackColour);
    label->setForeColorDefault(LabelTextColour);
    label->setBackColor(LabelBackColour);
    label->setForeColor(LabelTextColour);
    label->setBorderStyle(1);
    label->setAlignment(2);
    return label;
}

void DesignRow(ctrlViewVariableQDX_X* row) {
    row->setForeColor(RowTextColour);
    row->setBackColorRow(RowBackColour);
    row->setBackColorTitleRow(TitleBackColour);
    row->setBackColorRowTitleQDX_S(TitleBackColour);
    row->setBackColorRowTitleQDX_O(TitleBackColour);
}

// The number a plant-total label shows, its head left out.
int ShownNumber(const LabelExIXA* label) {
    // toInt gives 0 for an empty caption. It refuses thousands separators, so the pattern with
    // which PlantCountChanged writes the number must stay without them.
    return label->Caption().trimmed().toInt();
}
} // namespace

FViewVariable::FViewVariable(QWidget* parent) : PageWindow(parent) {
    setObjectName(QStringLiteral("FViewVariable"));
    // A close by the user goes through CloseRequested instead of ending the dialog at once, so
    // that a running polling can be cancelled first.
    setOnUserClose([this] { CloseRequested(); });
    BuildControls();
}

// Defined here because the header only forward-declares CGruppoMasterVariable and LiveGroupView,
// and unique_ptr needs the complete types to delete them.
FViewVariable::~FViewVariable() = default;

void FViewVariable::ShowLiveView(const CCommConfig& cc, CDownloadImpianto& di, QWidget* parent) {
    // The result of Create is not needed: after a failed load the window is still shown, and
    // Activate closes it. The window keeps the address of di, which must stay alive until exec
    // returns.
    FViewVariable window(parent);
    window.Create(cc, di);
    window.exec();
}

void FViewVariable::BuildControls() {
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and the window measures 1020 by
    // 777 pixels.
    setFixedSize(Twips::ToPixels(WindowWidth, logicalDpiX()), Twips::ToPixels(WindowHeight, logicalDpiY()));
    frmImpianto = CWizardPage::Make<QGroupBox>(this, "frmImpianto", 90, 60, 15120, 2805);
    const qint32 top = CaptionAllowance;
    QGroupBox* frmBOS = Frame(frmImpianto, "frmBOS", "1800#10#", 120, top + 30, 3255, 1095);
    lblBOSEfficiency = BigLabel(frmBOS, "lblBOSEfficiency", 120, 240, 3015, 735);
    QGroupBox* frmACEnergy = Frame(frmImpianto, "frmACEnergy", "1801#10#", 3420, top + 30, 3255, 1095);
    lblACEnergy = BigLabel(frmACEnergy, "lblACEnergy", 120, 240, 3015, 735);

    QGroupBox* frmGroupAlarm = Frame(frmImpianto, "frmGroupAlarm", "1802#10#", 7620, top + 30, 7215, 1095);
    lblTotalAlarm = BigLabel(frmGroupAlarm, "lblTotalAlarm", 120, 240, 1050, CountHeight);
    CWizardPage::Make<QLabel>(frmGroupAlarm, "Label4", 1320, 240, 5565, 255)->setProperty("tag", "1803#10#");
    cmbGroupAlarm = CWizardPage::Make<QComboBox>(frmGroupAlarm, "cmbGroupAlarm", 1320, 555, 5565, 360);

    QGroupBox* frmSelectGroup = Frame(frmImpianto, "frmSelectGroup", "1804#10#", 120, top + 1200, 6555, 1095);
    cmbSelectGroup = CWizardPage::Make<QComboBox>(frmSelectGroup, "cmbSelectGroup", 180, 480, 6195, 360);

    QGroupBox* frmGroupError = Frame(frmImpianto, "frmGroupError", "1805#10#", 7620, top + 1200, 7215, 1095);
    lblTotalError = BigLabel(frmGroupError, "lblTotalError", 120, 240, 1050, CountHeight);
    CWizardPage::Make<QLabel>(frmGroupError, "Label17", 1320, 240, 5565, 255)->setProperty("tag", "1806#10#");
    cmbGroupError = CWizardPage::Make<QComboBox>(frmGroupError, "cmbGroupError", 1320, 555, 5565, 360);

    ctrlViewVariableQDX_M_ =
        CWizardPage::Make<ctrlViewVariableQDX_M>(this, "ctrlViewVariableQDX_M", 90, 2970, 5295, 1365);
    ctrlViewVariableQDX_P_ =
        CWizardPage::Make<ctrlViewVariableQDX_P>(this, "ctrlViewVariableQDX_P", 5520, 2970, 9690, 1365);

    QDX_S_Title = CWizardPage::Make<ctrlViewVariableQDX_X>(this, "QDX_S_Title", 90, 4410, 15120, 300);
    QDX_S_SubTitle = CWizardPage::Make<ctrlViewVariableQDX_X>(this, "QDX_S_SubTitle", 90, 4680, 15120, 300);
    QDX_S_Total = CWizardPage::Make<ctrlViewVariableQDX_X>(this, "QDX_S_Total", 90, 4950, 15120, 300);
    for (int i = 0; i < TableRows; ++i) {
        QDX_X[i] =
            CWizardPage::Make<ctrlViewVariableQDX_X>(this, "QDX_X", 90, RowTop + RowStep * i, 15120, 300);
        // Make was given one name for the whole table; the index tells the rows apart when they
        // are looked up by name.
        QDX_X[i]->setObjectName(QStringLiteral("QDX_X(%1)").arg(i));
    }
    for (ctrlViewVariableQDX_X* row : {QDX_S_Title, QDX_S_SubTitle, QDX_S_Total})
        DesignRow(row);
    for (ctrlViewVariableQDX_X* row : QDX_X)
        DesignRow(row);

    frmErrorKey = Frame(this, "frmErrorKey", "1849#10#", 90, 9660, 15120, 1425);
    for (int k = 0; k < KeyLabels; ++k) {
        Label1[k] = CWizardPage::Make<QLabel>(frmErrorKey, "Label1", 60 + KeyLefts[k / 4],
                                              210 + KeyTops[k % 4], KeyWidth, 255);
        Label1[k]->setObjectName(QStringLiteral("Label1(%1)").arg(k));
    }
    // Made once the panels and rows exist, since it is handed their pointers, and before Load,
    // where the first choice of a group can already lead to ShowGroupLayout.
    m_View =
        std::make_unique<LiveGroupView>(ctrlViewVariableQDX_M_, ctrlViewVariableQDX_P_, QDX_S_Total, QDX_X);
    cmdClose = CWizardPage::Make<QPushButton>(this, "cmdClose", 6113, 11190, 3075, 375);
    connect(cmdClose, &QPushButton::clicked, this, [this] { CloseRequested(); });

    // These objects are children of the window, which deletes them. They are tied to their combo
    // boxes later, by the Create calls in Load.
    m_SelectGroup = new CComboBox(this);
    m_GroupAlarm = new CComboBox(this);
    m_GroupError = new CComboBox(this);
}

bool FViewVariable::Create(const CCommConfig& cc, CDownloadImpianto& di) {
    m_Selection = &di;
    m_Loaded = Load();
    if (m_Loaded) {
        // The groups exist; the polling reads them and owns the connection.
        std::vector<CGruppoMasterVariable*> groups;
        // The polling gets plain pointers while m_Groups keeps the ownership, so no group may be
        // removed as long as m_Polling exists.
        for (const auto& g : m_Groups)
            groups.push_back(g.get());
        m_Polling = std::make_unique<LiveViewPolling>(groups, cc);
        m_Polling->Bind(this);
        // The displayed group was chosen during Load, when there was no polling to tell, so it is
        // handed over here.
        m_Polling->setDisplayedGroup(m_DisplayedGroup);
        connect(m_Polling.get(), &LiveViewPolling::Caption, this, &QWidget::setWindowTitle);
        // A group read while another one is displayed leaves the screen as it is; its own object
        // holds the new values.
        connect(m_Polling.get(), &LiveViewPolling::GroupRead, this, [this](int k) {
            if (k == m_DisplayedGroup)
                ShowGroupValues();
        });
        connect(m_Polling.get(), &LiveViewPolling::PlantTotals, this, &FViewVariable::ShowPlantTotals);
        // The reset must come before ShowPlantTotals, which shows the texts that the reset has
        // just put back in the polling.
        connect(m_Polling.get(), &LiveViewPolling::CallStarting, this, [this] {
            ShowGroupLayout();
            ResetPlantTotals();
            ShowPlantTotals();
            ShowGroupValues();
        });
        connect(m_Polling.get(), &LiveViewPolling::LinkMessage, this, &FViewVariable::ShowLinkMessage);
    } else {
        ShowArchiveMessage();
    }
    return m_Loaded;
}

bool FViewVariable::Load() {
    // The general font and the form texts go on first, so that the sizes and weights set further
    // down have the last word.
    ApplyProgramFont(this);
    LoadFormTexts(this);
    LoadToolTipTexts(this);

    QFont plant = frmImpianto->font();
    plant.setPointSize(PlantPoints);
    plant.setBold(true);
    frmImpianto->setFont(plant);
    frmImpianto->setTitle(m_Selection->NomeImpianto());
    // The children keep their own sizes (tags or the program font).
    for (QWidget* child : frmImpianto->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Qt hands a parent's font down to children that have not set their own, so the bold 12
        // points of the plant's title would spread. Fixing size and weight on the direct children
        // stops this, and the controls inside them inherit from there.
        QFont f = child->font();
        f.setPointSize(ValuePoints);
        f.setBold(false);
        child->setFont(f);
    }
    for (LabelExIXA* label : {lblBOSEfficiency, lblACEnergy, lblTotalAlarm, lblTotalError}) {
        label->setFontSize(BigPoints);
        label->setFontBold(true);
    }
    for (QComboBox* combo : {cmbSelectGroup, cmbGroupAlarm, cmbGroupError}) {
        QFont f = combo->font();
        f.setPointSize(ValuePoints);
        combo->setFont(f);
    }
    QFont close = cmdClose->font();
    close.setPointSize(ValuePoints);
    close.setBold(true);
    cmdClose->setFont(close);
    QFont key = frmErrorKey->font();
    key.setBold(true);
    frmErrorKey->setFont(key);
    // The bold of the key frame is meant for its title; without this loop the labels would inherit
    // it.
    for (QLabel* label : Label1) {
        QFont f = label->font();
        f.setBold(false);
        label->setFont(f);
    }
    ctrlViewVariableQDX_M_->setFontSize(ValuePoints);
    ctrlViewVariableQDX_P_->setFontSize(ValuePoints);

    // Captions of the panels, from fresh decoders.
    const CQDX_MVariable master;
    ctrlViewVariableQDX_M_->setCaption(master.Caption());
    ctrlViewVariableQDX_M_->setCaptionErrorStatus(master.CaptionErrorStatus());
    ctrlViewVariableQDX_M_->setCaptionTempCh1(master.CaptionTempCh1());
    ctrlViewVariableQDX_M_->setCaptionTempCh2(master.CaptionTempCh2());
    ctrlViewVariableQDX_M_->setCaptionDigInput(master.CaptionDigInput());
    const CQDX_PVariable environment;
    ctrlViewVariableQDX_P_->setCaption(environment.Caption());
    ctrlViewVariableQDX_P_->setCaptionErrorStatus(environment.CaptionErrorStatus());
    ctrlViewVariableQDX_P_->setCaptionTempModulePV(environment.CaptionTempModulePV());
    ctrlViewVariableQDX_P_->setCaptionTempAir(environment.CaptionTempAir());
    ctrlViewVariableQDX_P_->setCaptionSolarIrradiation(environment.CaptionSolarIrradiation());
    ctrlViewVariableQDX_P_->setCaptionWindSpeed(environment.CaptionWindSpeed());

    const int titles[] = {StrDcEnergy, StrStringControl, StrStringEfficiency, StrPower, StrCurrent,
                          StrVoltage,  StrErrors};
    // Column 0 gets no title; the seven titles take columns 1 to 7.
    for (int c = 0; c < 7; ++c)
        QDX_S_Title->setTextCol(static_cast<qint16>(c + 1), LoadResString(titles[c]));
    const QString units[] = {LoadResString(StrKwh),     LoadResString(StrStatus),
                             LoadResString(StrPercent), QStringLiteral("k") + LoadResString(StrWatt),
                             LoadResString(StrAmpere),  LoadResString(StrVolt)};
    // The units follow the order of the titles, so the watt text with its k lands in column 4,
    // under the power. The errors in column 7 have no unit.
    for (int c = 0; c < 6; ++c)
        QDX_S_SubTitle->setTextCol(static_cast<qint16>(c + 1), units[c]);
    for (ctrlViewVariableQDX_X* row : {QDX_S_Title, QDX_S_SubTitle}) {
        row->setTypeRow(ctrlViewVariableQDX_X::trTitleQDX_S);
        row->setFontBold(true);
    }
    QDX_S_Total->setTypeRow(ctrlViewVariableQDX_X::trModuleQDX_S);
    for (ctrlViewVariableQDX_X* row : {QDX_S_Title, QDX_S_SubTitle, QDX_S_Total})
        row->setFontSize(ValuePoints);
    for (ctrlViewVariableQDX_X* row : QDX_X)
        row->setFontSize(ValuePoints);

    for (int i = 0; i < KeyLabels; ++i)
        Label1[i]->setText(i < KeyTexts ? LoadResString(StrFirstKey + i) : QString());
    cmdClose->setText(LoadResString(StrClose));

    m_SelectGroup->Create(cmbSelectGroup);
    m_GroupAlarm->Create(cmbGroupAlarm);
    m_GroupError->Create(cmbGroupError);
    // Connected before LoadGroups, whose final choice arrives as a Change and gives
    // m_DisplayedGroup its first value. Without it the index would stay -1 and m_Groups.at would
    // throw.
    connect(m_SelectGroup, &CComboBox::Change, this, &FViewVariable::m_SelectGroup_Change);
    connect(m_GroupAlarm, &CComboBox::Change, this, &FViewVariable::m_GroupAlarm_Change);
    connect(m_GroupError, &CComboBox::Change, this, &FViewVariable::m_GroupError_Change);
    return LoadGroups();
}

// The plant's groups in the archive's order; the selection's group (or the
// first one) becomes the displayed group.
bool FViewVariable::LoadGroups() {
    g_Trace->BugMessage(QStringLiteral("Apro la tebella con i gruppi da leggere"));
    int remembered = 0;
    try {
        TableRecordSet rs(*g_Connection);
        ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {m_Selection->IDImpianto()});
        // A plant without groups counts as a failed load, so Create shows the archive message and
        // makes no polling.
        if (rs.RecordCount() == 0) {
            g_Trace->BugMessage(QStringLiteral("Non ci sono gruppi per questo impianto!!!"));
            return false;
        }
        for (qint16 k = 0; !rs.Eof(); ++k, rs.MoveNext()) {
            const qint32 id = rs.Field(QStringLiteral("IDGruppo")).toInt();
            auto group = std::make_unique<CGruppoMasterVariable>();
            group->Create(id, k);
            connect(group.get(), &CGruppoMasterVariable::AlarmChanged, this,
                    &FViewVariable::GroupAlarmChanged);
            connect(group.get(), &CGruppoMasterVariable::ErrorChanged, this,
                    &FViewVariable::GroupErrorChanged);
            // The group is stored before its name enters the list, because the handler of a
            // selection change reads m_Groups.front().
            m_Groups.push_back(std::move(group));
            m_SelectGroup->AddText(rs.Field(QStringLiteral("m_NomeGruppo")).toString(), k);
            // With group ids 7, 9 and 12 and a selection of group 9, remembered becomes 1. A
            // selection that is not one group, or whose id is not found, leaves it at 0, the first
            // group.
            if (m_Selection->SelectGruppo() == CDownloadImpianto::OneGroup && id == m_Selection->IDGruppo())
                remembered = k;
        }
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("Gruppo non caricato: ") + error.description());
        // One group that fails drops the whole plant: the groups loaded before it are deleted,
        // together with their signal connections.
        m_Groups.clear();
        return false;
    }
    m_SelectGroup->setItemData(remembered);
    g_Trace->BugMessage(QStringLiteral("Fine FViewVariable_Load()"));
    return true;
}

void FViewVariable::ShowArchiveMessage() {
    QMessageBox box(QMessageBox::Warning, LoadResString(StrCommunicationError), LoadResString(StrPlantGone),
                    QMessageBox::Ok, this);
    box.exec();
}

// The enumerators of Message carry the numbers of their resource texts, so the cast alone picks
// the text. A new message needs its text number as its value.
void FViewVariable::ShowLinkMessage(LiveViewPolling::Message message) {
    QMessageBox box(QMessageBox::Warning, LoadResString(StrCommunicationError),
                    LoadResString(static_cast<int>(message)), QMessageBox::Ok, this);
    box.exec();
}

void FViewVariable::showEvent(QShowEvent* event) {
    PageWindow::showEvent(event);
    // Activate is queued, not called, so that the show event can finish before Run takes over. Two
    // show events in a row may queue it twice, which is why Activate checks the flag again.
    if (!m_Activated)
        QTimer::singleShot(0, this, &FViewVariable::Activate);
}

void FViewVariable::Activate() {
    if (m_Activated)
        return;
    // Set before the polling starts, because events are still handled during Run and a further
    // show event must not start a second one.
    m_Activated = true;
    if (!m_Loaded) {
        CloseByProgram(QDialog::Rejected);
        return;
    }
    ResetPlantTotals();
    // The displayed group starts with cleared values, so the first painting shows no reading
    // before one has arrived.
    m_Groups.at(static_cast<size_t>(m_DisplayedGroup))->AzzeraVariable();
    ShowPlantTotals();
    ShowGroupValues();
    const CGruppoMaster& first = m_Groups.front()->GruppoMaster();
    // Both lists serve to jump to a group with alarms or errors. They are locked for these plants,
    // but PlantCountChanged still fills them; the group selection itself stays enabled.
    if (m_Polling->ModemPerGroup() || first.TipoImpianto() == CGruppoMaster::SimplePlant) {
        m_GroupAlarm->setEnabled(false);
        m_GroupError->setEnabled(false);
    }
    // True while Run is on the stack. CloseRequested uses it to tell a cancel from a plain close.
    m_Running = true;
    try {
        m_Polling->Run();
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("Lettura variabili interrotta: ") + error.description());
        QMessageBox box(QMessageBox::Warning, LoadResString(StrCommunicationError), error.description(),
                        QMessageBox::Ok, this);
        box.exec();
    }
    m_Running = false;
    // A finished, a cancelled and a failed run all end as Accepted; Rejected is left for a window
    // that closes without polling.
    CloseByProgram(QDialog::Accepted);
}

void FViewVariable::CloseRequested() {
    if (m_Running) {
        // Cancel is just a request. The window stays open until Run has returned, and Activate
        // then closes it.
        m_Polling->Cancel();
        return;
    }
    // Closed before its first activation: no polling at all.
    m_Activated = true;
    // An Activate still waiting in the event queue finds m_Activated set and returns.
    CloseByProgram(QDialog::Rejected);
}

void FViewVariable::m_SelectGroup_Change() {
    // Value is -1 when no entry is chosen. Choosing the displayed group again changes nothing.
    if (m_SelectGroup->Value() == -1 || m_SelectGroup->ItemData() == m_DisplayedGroup)
        return;
    m_DisplayedGroup = m_SelectGroup->ItemData();
    // There is no polling yet when LoadGroups makes the first choice; Create passes the group on
    // afterwards.
    if (m_Polling)
        m_Polling->setDisplayedGroup(m_DisplayedGroup);
    // A plant with a modem per group lays the group out when it calls it.
    if (m_Groups.front()->GruppoMaster().TipoComunicazione() != CGruppoMaster::Gsm)
        ShowGroupLayout();
}

void FViewVariable::m_GroupAlarm_Change() {
    // The choice is passed on through the group selection, so m_SelectGroup_Change remains the one
    // place that switches the displayed group. NoneCode marks the entry for no group and must not
    // be used as a position.
    if (m_GroupAlarm->Value() != -1 && m_GroupAlarm->ItemData() != NoneCode)
        m_SelectGroup->setItemData(m_GroupAlarm->ItemData());
}

void FViewVariable::m_GroupError_Change() {
    if (m_GroupError->Value() != -1 && m_GroupError->ItemData() != NoneCode)
        m_SelectGroup->setItemData(m_GroupError->ItemData());
}

void FViewVariable::GroupAlarmChanged(qint16 Indice, qint16 OldTotalAlarm, qint16 NewTotalAlarm) {
    PlantCountChanged(lblTotalAlarm, m_GroupAlarm, Indice, OldTotalAlarm, NewTotalAlarm);
}

void FViewVariable::GroupErrorChanged(qint16 Indice, qint16 OldTotalError, qint16 NewTotalError) {
    PlantCountChanged(lblTotalError, m_GroupError, Indice, OldTotalError, NewTotalError);
}

void FViewVariable::PlantCountChanged(LabelExIXA* label, CComboBox* list, qint16 Indice, qint16 OldTotal,
                                      qint16 NewTotal) {
    // The plant total is stored nowhere but in the label, so it is corrected by the group's
    // difference: with 5 shown and a group going from 2 to 3, it becomes 5 - 2 + 3 = 6.
    const int total = ShownNumber(label) - OldTotal + NewTotal;
    label->setCaptionEx(T::Prefix(total > 0) + VbFormat::number(total, u"##0"));
    // A group enters the list when its count leaves 0 and goes out when it returns to 0. A change
    // from 2 to 3 leaves the list alone, which avoids a duplicate entry.
    if (NewTotal != 0 && OldTotal == 0)
        list->AddText(m_Groups.at(static_cast<size_t>(Indice))->GruppoMaster().NomeGruppo(), Indice);
    else if (NewTotal == 0)
        list->RemoveItem(Indice);
}

void FViewVariable::ResetPlantTotals() {
    for (LabelExIXA* label : {lblTotalAlarm, lblTotalError})
        label->setCaptionEx(T::DefaultPrefix + QStringLiteral("0"));
    // Needs the polling, so this method may run only after a successful Create.
    m_Polling->ResetPlantTexts();
    for (CComboBox* list : {m_GroupAlarm, m_GroupError}) {
        list->ClearAllItem();
        list->AddText(LoadResString(StrNone), NoneCode);
        // The handlers ignore NoneCode, so going back to this entry does not switch the displayed
        // group.
        list->setItemData(NoneCode);
    }
}

void FViewVariable::ShowPlantTotals() {
    lblBOSEfficiency->setCaptionEx(m_Polling->BOSText());
    lblACEnergy->setCaptionEx(m_Polling->ACEnergyText());
}

void FViewVariable::ShowGroupLayout() {
    // The checked access throws if no group has been chosen yet, instead of reading outside the
    // vector.
    m_View->ShowLayout(*m_Groups.at(static_cast<size_t>(m_DisplayedGroup)));
}

void FViewVariable::ShowGroupValues() {
    // Paints what the group object holds at this moment and starts no reading; fresh values come
    // with GroupRead.
    m_View->ShowValues(*m_Groups.at(static_cast<size_t>(m_DisplayedGroup)));
}
