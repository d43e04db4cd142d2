/*
 * Edits one group of a plant: the names, the plant type, the start address or telephone number,
 * and the modules in the positions after the master. PrepareControls decides from m_Action and the
 * record what can be seen and changed, DataToControls fills the controls and ControlsToData writes
 * them back. The module lists depend on each other: every choice runs EnableNextPosition, which
 * keeps the positions filled without gaps, and validation runs CheckComposition on all of them.
 * While the lists are set by code their events are switched off, so that neither runs on a
 * half-filled page.
 */
#include "archive/FWGruppoMaster.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "ui/CComboBox.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>

namespace {
constexpr int TextTitle = 1010;
constexpr int TextNamesRequired = 1011;
constexpr int TextPosition = 1015;
constexpr int TextTelephoneRequired = 1034;
constexpr int TextOneEnvironment = 1030;
constexpr int TextSevenQdxO = 1031;
constexpr int TextOneQdxOA = 1036;
constexpr int TextQdxOAWithQdxO = 1037;
constexpr qint16 FirstModuleText = 1020;
constexpr qint16 LastModuleText = 1027;
constexpr int MaxQdxO = 7;
// The tighter limit that replaces MaxQdxO as soon as a QdxOA is present.
constexpr int MaxQdxOBesideQdxOA = 3;

// The sixteen position frames: four columns of four, filled top to bottom.
constexpr qint32 GridLeft = 225;
constexpr qint32 GridTop = 2340;
constexpr qint32 CellWidth = 2400;
constexpr qint32 CellHeight = 735;

const QRegularExpression& TelephonePattern() {
    // Compiled once and shared by the field's validator and AcceptableTelephone, so that both
    // apply the same rule: digits with an optional leading plus.
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9]*$"));
    return pattern;
}

QGroupBox* Frame(QWidget* parent, const QString& name, qint32 left, qint32 top, qint32 width, qint32 height) {
    return CParameterPage::Named(CWizardPage::Make<QGroupBox>(parent, left, top, width, height), name);
}
} // namespace

FWGruppoMaster::FWGruppoMaster(QObject* parent) : CParameterPageOf<CGruppoMaster>(parent) {}

QList<int>
FWGruppoMaster::CompositionFaults(const std::array<qint32, CGruppoMaster::PositionCount>& modules) {
    int environment = 0;
    int qdxO = 0;
    int qdxOA = 0;
    for (qint32 code : modules) {
        // Each comparison adds 0 or 1. QdxPA and QdxPB share one counter, so one of each already
        // exceeds the limit of one.
        environment += code == CGruppoMaster::QdxPA || code == CGruppoMaster::QdxPB;
        qdxO += code == CGruppoMaster::QdxO;
        qdxOA += code == CGruppoMaster::QdxOA;
    }
    QList<int> faults;
    if (environment > 1)
        faults << TextOneEnvironment;
    if (qdxO > MaxQdxO)
        faults << TextSevenQdxO;
    if (qdxOA > 1)
        faults << TextOneQdxOA;
    // The rules are tested independently, so several can fail at once. One QdxOA with four QdxO
    // gives only this fault; two QdxOA with eight QdxO give this one and the two before it.
    if (qdxOA >= 1 && qdxO > MaxQdxOBesideQdxOA)
        faults << TextQdxOAWithQdxO;
    return faults;
}

bool FWGruppoMaster::AcceptableTelephone(const QString& text) {
    // An empty text passes, because the pattern allows zero digits. CheckOnLeave tests for a
    // missing number separately.
    return text.size() <= TelephoneLength && TelephonePattern().match(text).hasMatch();
}

void FWGruppoMaster::BeforeLoad() {
    g_Trace->BugMessage(QStringLiteral("Load form:") + LoadResString(TextTitle));
}

void FWGruppoMaster::BuildControls(QWidget* window) {
    Caption(window, QStringLiteral("Label1"), 1012, 225, 960, 1800);
    txtNomeImpianto = Named(Make<QLineEdit>(window, 2100, 900, 4500, 315), QStringLiteral("txtNomeImpianto"));
    Caption(window, QStringLiteral("Label3"), 1013, 225, 1380, 1800);
    txtNomeGruppo = Named(Make<QLineEdit>(window, 2100, 1320, 4500, 315), QStringLiteral("txtNomeGruppo"));
    for (QLineEdit* name : {txtNomeImpianto.data(), txtNomeGruppo.data()})
        name->setMaxLength(NameLength);
    chkTipoImpianto =
        Named(Tagged(Make<QCheckBox>(window, 225, 1740, 9765, 285), 1018), QStringLiteral("chkTipoImpianto"));

    frmNetworkAdd = TaggedFrame(window, QStringLiteral("frmNetworkAdd"), 1019, 7005, 780, 2985, 855);
    auto* txtStartNetworkAdd =
        Named(Make<QLineEdit>(frmNetworkAdd, 240, 360, 1500, 315), QStringLiteral("txtStartNetworkAdd"));
    auto* UpDown1 = Named(Spinner(frmNetworkAdd), QStringLiteral("UpDown1"));
    m_StartAddress = new CTextDigitSpin(window);
    m_StartAddress->Create(txtStartNetworkAdd, UpDown1, 1, MaxAddress, 1, true, true);

    // Takes the same place as frmNetworkAdd; PrepareControls shows one of the two, depending on
    // the kind of communication.
    frmTelephoneNumber =
        TaggedFrame(window, QStringLiteral("frmTelephoneNumber"), 1029, 7005, 780, 2985, 855);
    txtTelephoneNumber =
        Named(Make<QLineEdit>(frmTelephoneNumber, 240, 360, 2500, 315), QStringLiteral("txtTelephoneNumber"));
    txtTelephoneNumber->setMaxLength(TelephoneLength);
    // Pasted text obeys the same rule as typed keys.
    txtTelephoneNumber->setValidator(new QRegularExpressionValidator(TelephonePattern(), txtTelephoneNumber));
    // The filter refuses a wrong key with a beep, which the validator alone would not give.
    txtTelephoneNumber->installEventFilter(this);
    frmTelephoneNumber->hide();

    QGroupBox* frmGruppoMaster = TaggedFrame(window, QStringLiteral("frmGruppoMaster"), 1014, 120,
                                             GridTop - 300, 9975, 4 * CellHeight + 420);
    // The index runs down the columns: index 5 is column 1, row 1, at left 105 + 2460 = 2565 and
    // top 300 + 735 = 1035. The 120 taken off GridLeft is the left edge of the outer frame.
    const auto cell = [&](int index, const QString& name) {
        // Positions relative to the outer frame: index 0 is the master.
        QGroupBox* frame = Frame(frmGruppoMaster, name, GridLeft - 120 + (index / 4) * (CellWidth + 60),
                                 300 + (index % 4) * CellHeight, CellWidth, CellHeight - 45);
        auto* list = Make<QComboBox>(frame, 120, 300, CellWidth - 240, 315);
        return std::make_pair(frame, list);
    };
    auto [frmModuloQDX, masterList] = cell(0, QStringLiteral("frmModuloQDX"));
    frmModuloQDX->setTitle(FormatResString(TextPosition, 0));
    masterList->setObjectName(QStringLiteral("m_ModuloQDX"));
    m_ModuloQDX = WrapList(window, masterList);
    // Position i of the record is frame i + 1 on the page, because the master takes the first
    // cell. The object names count from 0 and the titles from 1.
    for (int i = 0; i < CGruppoMaster::PositionCount; ++i) {
        auto [frame, list] = cell(i + 1, QStringLiteral("frmModulo%1").arg(i));
        frame->setTitle(FormatResString(TextPosition, i + 1));
        list->setObjectName(QStringLiteral("m_Modulo%1").arg(i));
        CComboBox* wrapper = WrapList(window, list);
        m_Modulo[size_t(i)] = wrapper;
        // Changes made by code are ignored here, since EnableNextPosition itself sets other lists
        // and would otherwise call itself again.
        connect(wrapper, &CComboBox::Change, this, [this, wrapper] {
            if (wrapper->EnableEvent())
                Guarded("m_Modulo_Click", [this] { EnableNextPosition(); });
        });
        connect(wrapper, &CComboBox::ChangeValidate, this, [this, wrapper](bool& cancel) {
            if (wrapper->EnableEvent())
                Guarded("m_Modulo_Validate", [this, &cancel] { CheckComposition(cancel); });
        });
    }
}

void FWGruppoMaster::AfterLoad() {
    lblTitle()->setText(LoadResString(TextTitle));
    Window()->setWindowTitle(LoadResString(TextTitle));
    BoldFramesAndLabels(Window());
    // The master is fixed: its list has this one entry and is locked. It is not part of m_Modulo,
    // so it is neither stored nor counted in the composition.
    m_ModuloQDX->AddText(QStringLiteral("QDX-M"), 0);
    m_ModuloQDX->setValue(0);
    m_ModuloQDX->setEnabled(false);
    for (const QPointer<CComboBox>& list : m_Modulo)
        list->AddItemFromResource(FirstModuleText, LastModuleText);
}

bool FWGruppoMaster::AddressEditable() {
    // The start address belongs to the whole plant, so it can be changed only for a new plant or
    // in the plant's first group, the one with relative address 1.
    return m_Action == ActionNewPlant || (m_Action == ActionGroup && Data().NetworkAdd() == 1);
}

void FWGruppoMaster::PrepareControls() {
    CGruppoMaster& record = Data();
    txtNomeImpianto->setEnabled(m_Action == ActionNewPlant);
    chkTipoImpianto->setVisible(
        m_Action == ActionNewPlant ||
        (m_Action == ActionGroup && record.TipoImpianto() == CGruppoMaster::ComplexPlant));
    chkTipoImpianto->setEnabled(m_Action == ActionNewPlant);
    // Also decides whether the upper limit is lowered below. With NextNetworkAdd 5 the last group
    // has relative address 4, three above the start, so the start may be at most 244 to end at
    // 247. A later group shows its own real address, which can lie above that limit, so there the
    // limit stays as it is.
    const bool editable = AddressEditable();
    frmNetworkAdd->setEnabled(editable);
    m_StartAddress->setEnabled(editable);
    const bool telephone = record.TipoComunicazione() == CGruppoMaster::Gsm;
    frmTelephoneNumber->setVisible(telephone);
    frmNetworkAdd->setVisible(!telephone);
    // With a telephone connection the address frame is hidden, and the field gets the fixed start
    // address 1.
    if (telephone)
        m_StartAddress->setValue(1);
    // The plant's last group, at relative address NextNetworkAdd - 1, must stay within 247.
    if (!telephone && editable)
        m_StartAddress->setMax(MaxAddress + 2 - record.NextNetworkAdd());
}

void FWGruppoMaster::DataToControls() {
    CGruppoMaster& record = Data();
    // Events stay off until the end. Otherwise the first list set could run EnableNextPosition,
    // which resets the lists after it, and the checks would see a mix of old and new modules.
    for (const QPointer<CComboBox>& list : m_Modulo)
        list->setEnableEvent(false);
    txtNomeImpianto->setText(record.NomeImpianto());
    txtNomeGruppo->setText(record.NomeGruppo());
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i) {
        CComboBox& list = *m_Modulo[size_t(i)];
        list.setItemData(record.Modulo(i));
        // When the stored code selects nothing, the first entry is shown, and ControlsToData then
        // stores the code of that entry.
        if (list.Value() < 0)
            list.setValue(0);
    }
    // Called once by hand, after all positions are set, because the list events that normally do
    // it are off.
    EnableNextPosition();
    chkTipoImpianto->setChecked(record.TipoImpianto() == CGruppoMaster::ComplexPlant);
    // The first group shows the plant's start address, any other group its own real address.
    m_StartAddress->setValue(record.NetworkAdd() == 1 ? record.StartNetworkAdd() : record.RealNetworkAdd());
    txtTelephoneNumber->setText(record.TelephoneNumber());
    for (const QPointer<CComboBox>& list : m_Modulo)
        list->setEnableEvent(true);
}

void FWGruppoMaster::ControlsToData() {
    CGruppoMaster& record = Data();
    record.setNomeImpianto(txtNomeImpianto->text());
    record.setNomeGruppo(txtNomeGruppo->text());
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
        record.setModulo(i, m_Modulo[size_t(i)]->ItemData());
    record.setTipoImpianto(chkTipoImpianto->isChecked() ? CGruppoMaster::ComplexPlant
                                                        : CGruppoMaster::SimplePlant);
    // For other groups the field shows the group's real address, which must not overwrite the
    // start address of the plant.
    if (record.NetworkAdd() == 1)
        record.setStartNetworkAdd(m_StartAddress->ValueInt());
    record.setTelephoneNumber(txtTelephoneNumber->text());
}

bool FWGruppoMaster::CheckOnLeave(qint32) {
    int message = 0;
    // The checks stop at the first problem, so one message is shown at a time. Names made of
    // spaces count as missing, but the trimming is for the test only; the texts are stored as
    // typed.
    if (txtNomeImpianto->text().trimmed().isEmpty() || txtNomeGruppo->text().trimmed().isEmpty())
        message = TextNamesRequired;
    else if (Data().TipoComunicazione() == CGruppoMaster::Gsm && txtTelephoneNumber->text().isEmpty())
        message = TextTelephoneRequired;
    else if (Data().TipoComunicazione() == CGruppoMaster::Gsm &&
             !AcceptableTelephone(txtTelephoneNumber->text()))
        message = TextTelephoneRequired;
    if (message == 0)
        return true;
    QMessageBox::warning(Window(), Window()->windowTitle(), LoadResString(message));
    return false;
}

void FWGruppoMaster::EnableNextPosition() {
    qint16 firstEmpty = -1;
    // The loop ends at the first position without a module. If there is none, all positions are in
    // use and nothing needs to change.
    for (qint16 i = 0; i < CGruppoMaster::PositionCount && firstEmpty < 0; ++i)
        if (m_Modulo[size_t(i)]->ItemData() == CGruppoMaster::NoModule)
            firstEmpty = i;
    if (firstEmpty < 0)
        return;
    // The first empty position becomes available, and all those after it are reset and locked.
    // With modules in positions 0 to 3, emptying position 1 also clears 2 and 3, so no gap can
    // remain.
    m_Modulo[size_t(firstEmpty)]->setEnabled(true);
    for (qint16 i = firstEmpty + 1; i < CGruppoMaster::PositionCount; ++i) {
        CComboBox& list = *m_Modulo[size_t(i)];
        // The previous state is put back rather than simply switched on, because DataToControls
        // calls this while events are off and needs them to stay off.
        const bool events = list.EnableEvent();
        list.setEnableEvent(false);
        list.setValue(0);
        list.setEnableEvent(events);
        list.setEnabled(false);
    }
}

std::array<qint32, CGruppoMaster::PositionCount> FWGruppoMaster::ShownModules() const {
    std::array<qint32, CGruppoMaster::PositionCount> modules{};
    // Read from the lists and not from the record, so that choices not yet stored are checked too.
    for (size_t i = 0; i < modules.size(); ++i)
        modules[i] = m_Modulo[i]->ItemData();
    return modules;
}

void FWGruppoMaster::CheckComposition(bool& cancel) {
    // Every fault gets its own message, and a single one is enough to cancel. Without faults,
    // cancel keeps the value it came with.
    for (int message : CompositionFaults(ShownModules())) {
        cancel = true;
        QMessageBox::warning(Window(), Window()->windowTitle(), LoadResString(message));
    }
}

void FWGruppoMaster::ReleaseControls() {
    // Drops the pointers to the position lists, so that none of them is used after the page lets
    // its controls go.
    m_Modulo.fill(nullptr);
}

bool FWGruppoMaster::eventFilter(QObject* watched, QEvent* event) {
    // The event first: a box being destroyed still sends events (its focus
    // leaves it) but is no line edit any more, and comparing it with a
    // guarded pointer to one casts it to what it no longer is.
    if (event->type() != QEvent::KeyPress || !qobject_cast<QLineEdit*>(watched) ||
        watched != txtTelephoneNumber)
        return CParameterPageOf<CGruppoMaster>::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Keys without a single printable character, such as the arrows, Backspace or Ctrl+V, go on to
    // the field. Pasted text is then left to the validator.
    if (typed.size() != 1 || !typed[0].isPrint())
        return false;
    const QChar c = typed[0];
    // Returning false lets the key through to the field, and true swallows it. A plus is accepted
    // only as the first character, while the field is still empty.
    if ((c == u'+' && txtTelephoneNumber->text().isEmpty()) || (c >= u'0' && c <= u'9'))
        return false;
    QApplication::beep();
    return true;
}
