/*
 * Turns the signals and focus events of a group of check boxes into one stored mask and two
 * signals of its own. A box's stateChanged leads to Clicked, which updates one bit; setValue goes
 * the other way, from mask to boxes. The event filter passes a box's loss of focus to
 * GroupLostFocus, which reads the boxes again and asks for validation when the mask differs.
 */
#include "ui/CCheckBox.h"

#include "common/CTraceCode.h"
#include "ui/FocusMove.h"
#include "common/MUtility.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>

CCheckBox::CCheckBox(QObject* parent) : QObject(parent) {}

void CCheckBox::Create(QGroupBox* frm) {
    m_Frame = frm;
}

void CCheckBox::AddCheckBox(QCheckBox* cb) {
    g_Trace->BugAssert(m_Count < MaxBoxes, QString());
    if (!cb) {
        g_Trace->BugMessage(QStringLiteral("CCheckBox.AddCheckBox: no check box, refused"));
        return;
    }
    // The connection captures this number by value, so a box keeps its bit while m_Count goes on.
    const qint16 index = m_Count;
    m_Boxes[index] = cb;
    // A change of state, by the user or by code, is the box's click.
    connect(cb, &QCheckBox::stateChanged, this, [this, index] { Clicked(index); });
    cb->installEventFilter(this);
    ++m_Count;
}

void CCheckBox::Clicked(qint16 index) {
    SetBitLong(m_Boxes[index]->checkState() == Qt::Checked, m_Mask, index);
    // Change takes a reference; the copy keeps a receiver from altering the caller's index.
    qint16 reported = index;
    emit Change(reported);
}

void CCheckBox::setValue(qint32 mask) {
    // The mask is stored whole before the boxes are set, so a receiver of Change that reads
    // Value() in the middle of the loop already gets the final mask.
    m_Mask = mask;
    for (qint16 i = 0; i < m_Count && m_Boxes[i]; ++i) {
        m_Boxes[i]->setCheckState(TestBit(mask, i) ? Qt::Checked : Qt::Unchecked);
        qint16 reported = i;
        emit Change(reported);
    }
}

void CCheckBox::ReadValue() {
    for (qint16 i = 0; i < m_Count && m_Boxes[i]; ++i)
        SetBitLong(m_Boxes[i]->checkState() == Qt::Checked, m_Mask, i);
}

void CCheckBox::Activate(qint16 Index, bool bEnabled) {
    g_Trace->BugAssert(Index < MaxBoxes, QString());
    if (Index < 0 || Index >= m_Count || !m_Boxes[Index]) {
        g_Trace->BugMessage(QStringLiteral("CCheckBox.Activate: no box at index %1, refused").arg(Index));
        return;
    }
    m_Boxes[Index]->setEnabled(bEnabled);
}

void CCheckBox::ActivateGroup(bool bEnabled) {
    if (m_Frame)
        m_Frame->setEnabled(bEnabled);
    for (qint16 i = 0; i < m_Count && m_Boxes[i]; ++i)
        Activate(i, bEnabled);
}

bool CCheckBox::FocusInGroup() const {
    const QWidget* focus = QApplication::focusWidget();
    for (qint16 i = 0; i < m_Count; ++i)
        if (m_Boxes[i] && m_Boxes[i] == focus)
            return true;
    return false;
}

void CCheckBox::GroupLostFocus(qint16 index) {
    // Moving from one box to another in the group is not leaving it.
    if (FocusInGroup())
        return;
    g_Trace->BugMessage(QStringLiteral("Il gruppo ha perso il fuoco"));
    const qint32 before = m_Mask;
    ReadValue();
    if (m_Mask == before)
        return;
    // A refusal only moves the focus: ReadValue has already stored the new mask, and the old one
    // is not restored.
    bool cancel = false;
    emit ChangeValidate(cancel);
    // The focus goes back to the box the user left.
    if (cancel && m_Boxes[index])
        m_Boxes[index]->setFocus(Qt::OtherFocusReason);
}

bool CCheckBox::eventFilter(QObject* watched, QEvent* event) {
    // A box being destroyed is no check box any more (its focus leaves it
    // from QWidget's destructor): nothing to compare or validate.
    if (FocusMove::LeavesControl(event) && qobject_cast<QCheckBox*>(watched))
        for (qint16 i = 0; i < m_Count; ++i)
            if (m_Boxes[i] == watched)
                GroupLostFocus(i);
    return QObject::eventFilter(watched, event);
}
