/*
 * Shows a group's reset commands as a tick list and stores the ticks as one bit mask. AfterLoad
 * gives each entry its bit number, which ties the list to the mask that DataToControls shows and
 * ControlsToData reads back.
 */
#include "wizard/FWResetCmd.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "ui/CCheckListBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

namespace {
constexpr int Title = 1750;
// One bit for each command, from bit 0 up; a count of 5 would give 31.
constexpr qint32 CommandBits = (1 << CResetCmd::CommandCount) - 1;
} // namespace

FWResetCmd::FWResetCmd(QObject* parent) : CParameterPageOf<CResetCmd>(parent) {}

CWizardPage::Layout FWResetCmd::PageLayout() const {
    Layout layout;
    layout.height = 5640;
    return layout;
}

void FWResetCmd::BeforeLoad() {
    g_Trace->BugMessage(QStringLiteral("Load form:") + LoadResString(Title));
}

void FWResetCmd::BuildControls(QWidget* window) {
    auto* frmResetCmd = Make<QGroupBox>(window, 2371, 960, 5472, 3672);
    frmResetCmd->setObjectName(QStringLiteral("frmResetCmd"));
    auto* lstResetCmd = Make<QListWidget>(frmResetCmd, 120, 240, 5232, 3210);
    lstResetCmd->setObjectName(QStringLiteral("lstResetCmd"));
    m_ResetCmd = new CCheckListBox(window);
    m_ResetCmd->Create(lstResetCmd);
}

void FWResetCmd::AfterLoad() {
    BoldFramesAndLabels(Window());
    lblTitle()->setText(LoadResString(Title));
    m_ResetCmd->ClearAllItem();
    // The captions are consecutive resources from 1751, so their order must match the bit order.
    for (qint32 bit = 0; bit < CResetCmd::CommandCount; ++bit)
        m_ResetCmd->AddItem(LoadResString(1751 + bit), bit);
}

void FWResetCmd::DataToControls() {
    const qint32 set = Data().ListResetCmd();
    // Bits above the last command have no entry to tick, so the difference is traced.
    if ((set & ~CommandBits) != 0)
        TraceShownAs(QStringLiteral("ListResetCmd"), set, set & CommandBits);
    m_ResetCmd->SetValue({set, 0, 0, 0});
}

void FWResetCmd::ControlsToData() {
    // The list works in four words, but only the first is stored.
    CCheckListBox::Words words{0, 0, 0, 0};
    m_ResetCmd->GetValue(words);
    Data().setListResetCmd(words[0]);
}
