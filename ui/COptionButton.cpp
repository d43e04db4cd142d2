/*
 * Runs a set of radio buttons as one choice, addressed by index in the order of adding or by item
 * code. The buttons hold the current state: a click changes only them, so ReadValue refreshes
 * m_Selected before it is reported. Selections by code pass through ShowValue, which checks the
 * button and raises Change; one that cannot be shown falls back on another option through
 * ShowInstead. When the focus leaves the group after a change, ChangeValidate asks the owner.
 */
#include "ui/COptionButton.h"

#include "common/CTraceCode.h"
#include "ui/FocusMove.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>

COptionButton::COptionButton(QObject* parent) : QObject(parent) {
    m_Codes.fill(-1);
}

void COptionButton::Create(QGroupBox* frm) {
    m_Frame = frm;
}

void COptionButton::AddOptionButton(QRadioButton* ob, qint16 ItemData) {
    g_Trace->BugAssert(m_Count < MaxOptions, QString());
    if (!ob) {
        g_Trace->BugMessage(QStringLiteral("COptionButton.AddOptionButton: no option button, refused"));
        return;
    }
    m_Options[m_Count] = ob;
    // NoCode may repeat; any other code is compared with the earlier ones, since setItemData stops
    // at the first match.
    if (ItemData != NoCode)
        for (qint16 i = 0; i < m_Count; ++i)
            g_Trace->BugAssert(m_Codes[i] != ItemData,
                               QStringLiteral("Errore ItemData %1 duplicato !!!").arg(ItemData));
    m_Codes[m_Count] = ItemData;
    connect(ob, &QAbstractButton::clicked, this, [this] { emit Change(); });
    ob->installEventFilter(this);
    ++m_Count;
}

bool COptionButton::IndexUsable(qint16 index, const char* member) const {
    g_Trace->BugAssert(index < MaxOptions, QString());
    if (index >= 0 && index < m_Count && m_Options[index])
        return true;
    g_Trace->BugMessage(
        QStringLiteral("COptionButton.%1: no option at index %2, refused").arg(QLatin1String(member)).arg(index));
    return false;
}

// A selection that moves to another option reports that option's click, as a
// user's click does.
void COptionButton::ShowValue() {
    QRadioButton* option = m_Options[m_Selected];
    if (!option || option->isChecked())
        return;
    option->setChecked(true);
    emit Change();
}

// With no button checked, m_Selected keeps its last value.
void COptionButton::ReadValue() {
    for (qint16 i = 0; i < m_Count && m_Options[i]; ++i)
        if (m_Options[i]->isChecked()) {
            m_Selected = i;
            return;
        }
}

// In Qt the children of a disabled frame read as disabled too, so then an option's own state says
// nothing and any existing option may be shown; otherwise the option itself must be enabled.
bool COptionButton::Selectable(qint16 index) const {
    return m_Options[index] && ((m_Frame && !m_Frame->isEnabled()) || m_Options[index]->isEnabled());
}

// A checked option that may be shown stays, without a Change; only otherwise is the first
// selectable one checked. False means there is none.
bool COptionButton::KeepOrFirstSelectable() {
    for (qint16 i = 0; i < m_Count; ++i)
        if (Selectable(i) && m_Options[i]->isChecked()) {
            m_Selected = i;
            return true;
        }
    for (qint16 i = 0; i < m_Count; ++i)
        if (Selectable(i)) {
            m_Selected = i;
            ShowValue();
            return true;
        }
    return false;
}

void COptionButton::ShowInstead(const QString& asked) {
    if (KeepOrFirstSelectable())
        g_Trace->BugMessage(QStringLiteral("COptionButton: %1 cannot be shown, option %2 shown instead")
                                .arg(asked)
                                .arg(m_Selected));
}

// The value may come from a store: any number is shown, none is an error.
void COptionButton::setValue(qint16 vData) {
    // The range tests come first, as Selectable indexes the array without a check.
    if (vData < 0 || vData >= m_Count || !Selectable(vData)) {
        ShowInstead(QStringLiteral("option %1").arg(vData));
        return;
    }
    m_Selected = vData;
    ShowValue();
}

qint16 COptionButton::Value() {
    ReadValue();
    return m_Selected;
}

void COptionButton::setItemData(qint16 code) {
    for (qint16 i = 0; i < m_Count && m_Options[i]; ++i)
        if (m_Codes[i] == code) {
            setValue(i);
            return;
        }
    ShowInstead(QStringLiteral("item code %1").arg(code));
}

qint16 COptionButton::ItemData() {
    ReadValue();
    return m_Codes[m_Selected];
}

void COptionButton::Activate(qint16 Index, bool bEnabled) {
    if (!IndexUsable(Index, "Activate"))
        return;
    m_Options[Index]->setEnabled(bEnabled);
    if (bEnabled)
        return;
    // A click since the last read is not yet in m_Selected.
    ReadValue();
    if (m_Selected != Index)
        return;
    // With option 0 selected and option 1 enabled, Activate(0, false) selects 1 and raises Change.
    // When no option is enabled, the selection stays.
    for (qint16 i = 0; i < m_Count && m_Options[i]; ++i)
        if (m_Options[i]->isEnabled()) {
            m_Selected = i;
            ShowValue();
            return;
        }
}

// Sets the options one by one, so a group switched on again also enables those that Activate had
// disabled.
void COptionButton::ActivateGroup(bool bEnabled) {
    if (m_Frame)
        m_Frame->setEnabled(bEnabled);
    for (qint16 i = 0; i < m_Count && m_Options[i]; ++i)
        m_Options[i]->setEnabled(bEnabled);
}

bool COptionButton::EnabledGroup() const {
    return m_Frame && m_Frame->isEnabled();
}

bool COptionButton::FocusInGroup() const {
    const QWidget* focus = QApplication::focusWidget();
    // The null test matters: with no focus widget, an empty slot would otherwise compare equal to
    // it.
    for (qint16 i = 0; i < m_Count; ++i)
        if (m_Options[i] && m_Options[i] == focus)
            return true;
    return false;
}

void COptionButton::GroupLostFocus() {
    if (FocusInGroup())
        return;
    const qint16 before = m_Selected;
    ReadValue();
    if (m_Selected == before)
        return;
    bool cancel = false;
    emit ChangeValidate(cancel);
    // Only the focus returns to the earlier option; the new choice stays checked and in
    // m_Selected.
    if (cancel && m_Options[before])
        m_Options[before]->setFocus(Qt::OtherFocusReason);
}

bool COptionButton::eventFilter(QObject* watched, QEvent* event) {
    // An option being destroyed is no option button any more: its focus
    // leaves nothing to validate.
    if (FocusMove::LeavesControl(event) && qobject_cast<QRadioButton*>(watched))
        GroupLostFocus();
    return QObject::eventFilter(watched, event);
}
