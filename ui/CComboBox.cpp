/*
 * Wraps a drop-down list and reports its selection through Change and ChangeValidate. User choices
 * arrive by the combo box's signal and choices by code through Select; both end in
 * SelectionNotified, which compares with the last index seen. Filling, clearing and removing run
 * with the combo box's signals blocked. The event filter remembers the index at the start of a
 * visit and asks for validation if it differs when the focus leaves.
 */
#include "ui/CComboBox.h"

#include "common/CTraceCode.h"
#include "ui/FocusMove.h"
#include "common/Global.h"
#include "common/ResourceListItem.h"
#include "platform/ProgramError.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QSignalBlocker>

CComboBox::CComboBox(QObject* parent) : QObject(parent) {}

bool CComboBox::Ready(const char* member) const {
    if (m_Combo)
        return true;
    g_Trace->BugMessage(QStringLiteral("CComboBox.%1 without a combo box: refused").arg(QLatin1String(member)));
    return false;
}

void CComboBox::Create(QComboBox* ctl) {
    if (!ctl) {
        g_Trace->BugMessage(QStringLiteral("CComboBox.Create: no combo box"));
        return;
    }
    m_Combo = ctl;
    // A drop-down list: the user picks an entry, nothing is typed.
    ctl->setEditable(false);
    {
        const QSignalBlocker quiet(ctl);
        // The selection is cleared before the connection is made, so setting up sends no Change.
        ctl->setCurrentIndex(-1);
    }
    connect(ctl, &QComboBox::currentIndexChanged, this, &CComboBox::SelectionNotified);
    ctl->installEventFilter(this);
}

// One rule for every change of the selection, by the user or by code: a new
// index is remembered even while events are off, so it is never reported later.
void CComboBox::SelectionNotified() {
    const qint16 index = Value();
    if (index == m_LastIndex)
        return;
    m_LastIndex = index;
    if (m_EnableEvent)
        emit Change();
}

// The combo box's own signal is blocked and SelectionNotified called directly, so one move is
// examined once. Callers check Ready first, because m_Combo is used here without a test. Index -1
// clears the selection.
void CComboBox::Select(int index) {
    {
        const QSignalBlocker quiet(m_Combo);
        m_Combo->setCurrentIndex(index);
    }
    SelectionNotified();
}

void CComboBox::AddItemFromResource(qint16 startRes, qint16 endRes) {
    // Both ends belong to the range. The counter is an int, so a range ending at 32767 still ends.
    for (int id = startRes; id <= endRes; ++id) {
        QString entry;
        try {
            entry = LoadResString(id);
        } catch (const ProgramError& error) {
            g_Trace->BugMessage(QStringLiteral("CComboBox.AddItemFromResource: ") + error.description());
            continue;
        }
        if (entry.size() < ResourceListItem::SuffixLength) {
            g_Trace->BugMessage(QStringLiteral("CComboBox.AddItemFromResource: string %1 has no code").arg(id));
            continue;
        }
        AddText(ResourceListItem::Text(entry), ResourceListItem::Code(entry));
    }
}

void CComboBox::AddText(const QString& s, qint32 ItemData) {
    if (!Ready("AddText"))
        return;
    const QSignalBlocker quiet(m_Combo);
    const int selected = m_Combo->currentIndex();
    // The code goes on the new entry itself; an entry without one reads 0.
    m_Combo->addItem(s, ItemData == NoCode ? 0 : ItemData);
    // A drop-down list gains no selection by growing.
    m_Combo->setCurrentIndex(selected);
    ++m_AddedCount;
}

void CComboBox::RemoveItem(qint32 code) {
    if (!Ready("RemoveItem"))
        return;
    const int found = m_Combo->findData(code);
    if (found < 0)
        return;
    // A selected entry first gives way to entry 0 while Change can still be sent. If it is entry 0
    // itself, it is still selected below, and the list is left without a selection instead of
    // moving to a neighbour.
    if (found == m_Combo->currentIndex())
        Select(0);
    const QSignalBlocker quiet(m_Combo);
    const bool wasSelected = found == m_Combo->currentIndex();
    m_Combo->removeItem(found);
    if (wasSelected)
        m_Combo->setCurrentIndex(-1);
    --m_AddedCount;
}

void CComboBox::ClearAllItem() {
    if (!Ready("ClearAllItem"))
        return;
    const QSignalBlocker quiet(m_Combo);
    m_Combo->clear();
    m_AddedCount = 0;
}

qint16 CComboBox::ListCount() const {
    return m_Combo ? static_cast<qint16>(m_Combo->count()) : 0;
}

bool CComboBox::Enabled() const {
    return m_Combo && m_Combo->isEnabled();
}

void CComboBox::setEnabled(bool on) {
    if (Ready("Enabled"))
        m_Combo->setEnabled(on);
}

qint16 CComboBox::Value() const {
    return m_Combo ? static_cast<qint16>(m_Combo->currentIndex()) : -1;
}

void CComboBox::setValue(qint16 vData) {
    if (!Ready("Value"))
        return;
    if (vData < -1) {
        g_Trace->BugMessage(QStringLiteral("CComboBox.Value: index %1 refused").arg(vData));
        return;
    }
    // An index past the end is ignored without a message, unlike one below -1. ShowItemData meets
    // this case on an empty list.
    if (vData >= ListCount())
        return;
    Select(vData);
    // Setting the index that is already selected still sends Change, which Select alone would not
    // do.
    if (m_EnableEvent)
        emit Change();
}

QString CComboBox::Text() const {
    return m_Combo ? m_Combo->currentText() : QString();
}

void CComboBox::setText(const QString& text) {
    if (!Ready("Text"))
        return;
    // findText gives -1 for an unknown text, which clears the selection.
    Select(m_Combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

qint32 CComboBox::ItemData() const {
    // Value() is also -1 without a combo box, so this test covers the null pointer too. The 0
    // returned here looks the same as a real code 0.
    if (Value() < 0) {
        g_Trace->BugMessage(QStringLiteral("CComboBox.ItemData read without a selection"));
        return 0;
    }
    return m_Combo->currentData().toInt();
}

void CComboBox::setItemData(qint32 code) {
    if (!Ready("ItemData"))
        return;
    // Clearing first means that an unknown code leaves nothing selected. When several entries have
    // the same code, the first one is taken.
    Select(-1);
    for (int i = 0; i < m_Combo->count(); ++i)
        if (m_Combo->itemData(i).toInt() == code) {
            setValue(static_cast<qint16>(i));
            return;
        }
}

bool CComboBox::ShowItemData(qint32 code) {
    setItemData(code);
    // Testing Value() first avoids the message ItemData writes when nothing is selected. An
    // unknown code falls back to entry 0 and gives false.
    if (Value() >= 0 && ItemData() == code)
        return true;
    setValue(0);
    return false;
}

bool CComboBox::eventFilter(QObject* watched, QEvent* event) {
    // A combo box being destroyed is no combo box any more (its focus leaves
    // it from QWidget's destructor): there is nothing left to read or ask.
    if (!qobject_cast<QComboBox*>(watched) || watched != m_Combo)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // Coming back from its own drop-down list is no new visit.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !m_Refocusing)
            m_FocusIndex = Value();
    } else if (FocusMove::LeavesControl(event)) {
        // The comparison is with the start of the visit, so choosing another entry and then
        // returning to the first one asks nothing.
        if (Value() != m_FocusIndex && m_EnableEvent) {
            bool cancel = false;
            emit ChangeValidate(cancel);
            if (cancel) {
                // setFocus can bring a FocusIn at once, and the flag stops it from starting a new
                // visit. If the visit began at index 0 and index 3 was refused, m_FocusIndex stays
                // 0, and leaving again with 3 asks again.
                m_Refocusing = true;
                m_Combo->setFocus(Qt::OtherFocusReason);
                m_Refocusing = false;
            }
        }
    }
    return false;
}
