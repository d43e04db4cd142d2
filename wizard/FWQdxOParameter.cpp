/*
 * Edits the outputs and inputs of a module on a tab bar with one tab per channel. All output tabs
 * share one set of controls and all input tabs another, so the controls hold the values of a
 * single channel at a time. m_CurrentTab and m_CurrentKind say which channel that is, and both
 * DataToControls and ControlsToData rely on them. A tab change must therefore store the old
 * channel before these members move on and the new channel is shown. PrepareControls builds the
 * tabs from the module type, and Activated opens the first one.
 */
#include "wizard/FWQdxOParameter.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "ui/CInputTime.h"
#include "ui/COptionButton.h"
#include "wizard/PageFrame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

namespace {
// The kind starts the key stored with each tab and is followed by one digit, as in "DigIn0".
// tsQdxOConfig_Click cuts off exactly one character, so channel numbers must stay below 10.
const QString DigOut = QStringLiteral("DigOut");
const QString DigIn = QStringLiteral("DigIn");
constexpr int OutputCaption = 1251;
constexpr int InputCaption = 1267;
constexpr int SettingCaption = 1252;

QRadioButton* Option(QWidget* parent, const char* name, int tag, qint32 left, qint32 top, qint32 width) {
    auto* option = CWizardPage::Tagged(CWizardPage::Make<QRadioButton>(parent, left, top, width, 300), tag);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

// Hour, minute and second lists side by side.
CInputTime* TimeLists(QWidget* window, QGroupBox* frame, int first) {
    QWidget* box = PageFrame::Inner(frame);
    QComboBox* lists[3];
    const qint32 lefts[] = {0, 900, 1548};
    const qint32 widths[] = {864, 612, 612};
    for (int i = 0; i < 3; ++i) {
        lists[i] = CWizardPage::Make<QComboBox>(box, lefts[i], 0, widths[i], 315);
        // With first at 0 for the on time and 3 for the off time, the names run from cmbTime0 to
        // cmbTime5 without a clash.
        lists[i]->setObjectName(QStringLiteral("cmbTime%1").arg(first + i));
    }
    auto* time = new CInputTime(window);
    time->Create(lists[0], lists[1], lists[2], true, true, false);
    return time;
}
} // namespace

void FWQdxOParameter::BuildControls(QWidget* window) {
    tsQdxOConfig = PageFrame::Tabs(window, "tsQdxOConfig", 1740, 1395, 6735, 3795, 1);
    frmDigOutSetup = Make<QGroupBox>(window, 1830, 1748, 6525, 3285);
    frmDigOutSetup->setObjectName(QStringLiteral("frmDigOutSetup"));
    QWidget* box = PageFrame::Inner(frmDigOutSetup);
    auto* frmTypeDigOut = Tagged(Make<QGroupBox>(box, 540, 0, 5175, 1452), 1253);
    QWidget* inner = PageFrame::Inner(frmTypeDigOut);
    auto* optDigOutType1 = Option(inner, "optDigOutType1", 1254, 120, 60, 4900);
    auto* optDigOutType2 = Option(inner, "optDigOutType2", 1255, 120, 420, 4900);
    auto* optDigOutType3 = Option(inner, "optDigOutType3", 1256, 120, 780, 4900);
    frmInitialOutState = Tagged(Make<QGroupBox>(box, 540, 1560, 2712, 1365), 1260);
    frmInitialOutState->setObjectName(QStringLiteral("frmInitialOutState"));
    inner = PageFrame::Inner(frmInitialOutState);
    auto* optInitialOutState1 = Option(inner, "optInitialOutState1", 1261, 120, 60, 2460);
    auto* optInitialOutState2 = Option(inner, "optInitialOutState2", 1262, 120, 420, 2460);
    frmOnTime = Tagged(Make<QGroupBox>(box, 3360, 1560, 2352, 672), 1265);
    frmOnTime->setObjectName(QStringLiteral("frmOnTime"));
    frmOffTime = Tagged(Make<QGroupBox>(box, 3360, 2253, 2352, 672), 1266);
    frmOffTime->setObjectName(QStringLiteral("frmOffTime"));

    // Created at 0, 0 because AfterLoad moves it to the place of the output frame.
    frmDigInSetup = Make<QGroupBox>(window, 0, 0, 6525, 3285);
    frmDigInSetup->setObjectName(QStringLiteral("frmDigInSetup"));
    box = PageFrame::Inner(frmDigInSetup);
    auto* frmUsoDigIn = Tagged(Make<QGroupBox>(box, 660, 0, 5115, 1545), 1268);
    inner = PageFrame::Inner(frmUsoDigIn);
    auto* optDigInSetup0 = Option(inner, "optDigInSetup0", 1257, 120, 90, 4800);
    auto* optDigInSetup1 = Option(inner, "optDigInSetup1", 1258, 120, 480, 4800);
    auto* Label1 = Tagged(Make<QLabel>(box, 660, 1680, 5115, 1155), 1269);
    Label1->setWordWrap(true);

    m_TypeDigOut = new COptionButton(window);
    m_TypeDigOut->Create(frmTypeDigOut);
    // The order of adding is part of the data format: the options have no codes, and their
    // position is what ControlsToData stores.
    for (QRadioButton* option : {optDigOutType1, optDigOutType2, optDigOutType3})
        m_TypeDigOut->AddOptionButton(option, COptionButton::NoCode);
    m_InitialOutState = new COptionButton(window);
    m_InitialOutState->Create(frmInitialOutState);
    m_InitialOutState->AddOptionButton(optInitialOutState1, COptionButton::NoCode);
    m_InitialOutState->AddOptionButton(optInitialOutState2, COptionButton::NoCode);
    m_OnTime = TimeLists(window, frmOnTime, 0);
    m_OffTime = TimeLists(window, frmOffTime, 3);
    m_DigInUse = new COptionButton(window);
    m_DigInUse->Create(frmUsoDigIn);
    m_DigInUse->AddOptionButton(optDigInSetup0, COptionButton::NoCode);
    m_DigInUse->AddOptionButton(optDigInSetup1, COptionButton::NoCode);

    connect(m_TypeDigOut, &COptionButton::Change, this,
            [this] { Guarded("m_TypeDigOut_Change", [this] { m_TypeDigOut_Change(); }); });
    connect(tsQdxOConfig, &QTabBar::currentChanged, this,
            [this] { Guarded("tsQdxOConfig_Click", [this] { tsQdxOConfig_Click(); }); });
}

void FWQdxOParameter::AfterLoad() {
    lblTitle()->setText(FormatResString(1250, Data().ModuleName(), Data().ModuloPos()));
    // Both setup frames take the same place, and tsQdxOConfig_Click shows one and hides the other.
    frmDigInSetup->move(frmDigOutSetup->pos());
    frmDigInSetup->hide();
    PageFrame::BoldCaptions(Window());
}

void FWQdxOParameter::ReleaseControls() {
    // Only the pointers are cleared; nothing is deleted here.
    m_TypeDigOut = m_InitialOutState = m_DigInUse = nullptr;
    m_OnTime = m_OffTime = nullptr;
}

void FWQdxOParameter::PrepareControls() {
    m_KeptShortcut = ShortcutToEnd();
    // Removing and adding tabs makes QTabBar emit currentChanged. Without the blocker
    // tsQdxOConfig_Click would run on a half-built bar and write old control values into the data.
    const QSignalBlocker quiet(tsQdxOConfig);
    while (tsQdxOConfig->count() > 0)
        tsQdxOConfig->removeTab(0);
    const auto add = [this](const QString& kind, int digit, int caption) {
        // Channels count from 0 in the data and from 1 in the caption, so digit 0 is shown as 1.
        const int index = tsQdxOConfig->addTab(FormatResString(caption, digit + 1));
        tsQdxOConfig->setTabData(index, kind + QString::number(digit));
    };
    // Outputs come first and inputs after them, and InputIndex depends on this order. An unknown
    // type gets no tabs, which Activated checks for.
    switch (Data().ModuleType()) {
    case CQdxOParameter::TypeQdxO:
        add(DigOut, 0, OutputCaption);
        add(DigOut, 1, OutputCaption);
        break;
    case CQdxOParameter::TypeQdxOA:
        add(DigOut, 0, OutputCaption);
        for (int i = 0; i < CQdxOParameter::InputCount; ++i)
            add(DigIn, i, InputCaption);
        break;
    default:
        break;
    }
}

qint16 FWQdxOParameter::InputIndex() {
    // Subtracts the output tabs that stand before the inputs. With TypeQdxOA there is one, so tab
    // 1 is input 0 and tab 2 is input 1. The result is an input number only while an input tab is
    // current.
    return static_cast<qint16>(Data().ModuleType() == CQdxOParameter::TypeQdxO ? m_CurrentTab - 2
                                                                               : m_CurrentTab - 1);
}

void FWQdxOParameter::ShowChoice(COptionButton& group, qint16 value, qint16 count, const QString& what) {
    // With three options a stored 3 or -1 is logged and shown as 0. The data is not touched here,
    // but the next ControlsToData stores the 0.
    if (value < 0 || value >= count) {
        g_Trace->BugMessage(
            QStringLiteral("%1: stored value %2 has no option, shown as 0").arg(what).arg(value));
        value = 0;
    }
    group.setValue(value);
}

void FWQdxOParameter::DataToControls() {
    CQdxOParameter& data = Data();
    if (m_CurrentKind == DigOut) {
        const qint16 output = m_CurrentTab;
        const QString which = QStringLiteral("(%1)").arg(output);
        ShowChoice(*m_TypeDigOut, data.TypeDigOut(output), 3, QStringLiteral("TypeDigOut") + which);
        ShowChoice(*m_InitialOutState, data.InitialOutState(output), 2,
                   QStringLiteral("InitialOutState") + which);
        m_OnTime->setLongTime(data.OnTime(output));
        m_OffTime->setLongTime(data.OffTime(output));
    } else {
        const qint16 input = InputIndex();
        ShowChoice(*m_DigInUse, data.DigInUse(input), 2, QStringLiteral("DigInUse(%1)").arg(input));
    }
}

void FWQdxOParameter::ControlsToData() {
    CQdxOParameter& data = Data();
    // Writes to the channel in m_CurrentTab, not to the tab selected on the bar; during a tab
    // change the two differ.
    if (m_CurrentKind == DigOut) {
        const qint16 output = m_CurrentTab;
        data.setTypeDigOut(output, m_TypeDigOut->Value());
        data.setInitialOutState(output, m_InitialOutState->Value());
        data.setOnTime(output, m_OnTime->LongTime());
        data.setOffTime(output, m_OffTime->LongTime());
    } else {
        data.setDigInUse(InputIndex(), m_DigInUse->Value());
    }
}

void FWQdxOParameter::Activated() {
    // Every show starts on the first tab; showing the stored values is no change.
    if (tsQdxOConfig->count() > 0) {
        // setCurrentIndex signals only when the index really changes. Blocking the signal and
        // calling the handler directly makes it run exactly once in either case.
        const QSignalBlocker quiet(tsQdxOConfig);
        tsQdxOConfig->setCurrentIndex(0);
        tsQdxOConfig_Click();
    }
    // Showing a tab can set off m_TypeDigOut_Change and with it UserChanged, so the value kept by
    // PrepareControls is put back afterwards. UpdateButtons comes last to work with the restored
    // value.
    setShortcutToEnd(m_KeptShortcut);
    UpdateButtons();
}

void FWQdxOParameter::tsQdxOConfig_Click() {
    // Must come first: the controls still hold the tab being left, and m_CurrentTab still points
    // to it. Moving from output 0 to output 1 stores output 0 here; after the assignment below,
    // its values would land in output 1.
    ControlsToData();
    const int selected = tsQdxOConfig->currentIndex();
    m_CurrentTab = static_cast<qint16>(selected);
    const QString key = tsQdxOConfig->tabData(selected).toString();
    // "DigOut1" gives the kind "DigOut"; the digit is not needed, as the channel follows from the
    // tab position.
    const QString kind = key.left(key.size() - 1);
    if (kind != m_CurrentKind)
        m_CurrentKind = kind;
    frmDigOutSetup->setVisible(m_CurrentKind == DigOut);
    frmDigInSetup->setVisible(m_CurrentKind != DigOut);
    QGroupBox* frame = m_CurrentKind == DigOut ? frmDigOutSetup : frmDigInSetup;
    frame->setTitle(FormatResString(SettingCaption, tsQdxOConfig->tabText(selected)));
    // Comes after both members are set, since they choose the channel that is read.
    DataToControls();
}

void FWQdxOParameter::m_TypeDigOut_Change() {
    UserChanged();
    const qint16 type = m_TypeDigOut->Value();
    // The on and off times are open only for a timed output and the initial state only for an
    // alarm output; another type closes both. Closed controls keep their values, and
    // ControlsToData still stores them.
    const bool timed = type == CQdxOParameter::TimedOutput;
    frmOnTime->setEnabled(timed);
    m_OnTime->setEnabled(timed);
    frmOffTime->setEnabled(timed);
    m_OffTime->setEnabled(timed);
    const bool alarm = type == CQdxOParameter::AlarmOutput;
    frmInitialOutState->setEnabled(alarm);
    m_InitialOutState->ActivateGroup(alarm);
}
