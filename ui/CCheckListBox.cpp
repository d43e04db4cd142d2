/*
 * Fills a list widget with checkable entries and carries their states to and from a four-word
 * mask. AddItem stores the bit number in the entry's user data, and SetValue and GetValue find the
 * bit from there, so the order of the rows does not matter. Create must come before AddItem, which
 * refuses to work without a list.
 */
#include "ui/CCheckListBox.h"

#include "common/CTraceCode.h"
#include "common/MUtility.h"

#include <QListWidget>

CCheckListBox::CCheckListBox(QObject* parent) : QObject(parent) {}

void CCheckListBox::Create(QListWidget* ctl) {
    m_List = ctl;
}

void CCheckListBox::AddItem(const QString& s, qint32 ItemData) {
    g_Trace->BugAssert(ItemData <= MaxBit, QStringLiteral("Errore in CCheckListBox: ItemData superiore a 127!!!"));
    if (!m_List) {
        g_Trace->BugMessage(QStringLiteral("CCheckListBox.AddItem without a list box: refused"));
        return;
    }
    // Giving the list as parent appends the entry and makes the list its owner.
    auto* item = new QListWidgetItem(s, m_List);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, ItemData);
}

void CCheckListBox::ClearAllItem() {
    if (m_List)
        m_List->clear();
}

bool CCheckListBox::Enabled() const {
    return m_List && m_List->isEnabled();
}

void CCheckListBox::setEnabled(bool on) {
    if (m_List)
        m_List->setEnabled(on);
}

void CCheckListBox::SetValue(const Words& value) {
    if (!m_List)
        return;
    for (int row = 0; row < m_List->count(); ++row) {
        QListWidgetItem* item = m_List->item(row);
        const qint32 bit = item->data(Qt::UserRole).toInt();
        // The range check keeps the index within the four words, as bit 128 would ask for word 4.
        // Bit 70 goes to word 2, position 6.
        if (bit < 0 || bit > MaxBit)
            continue;
        item->setCheckState(TestBit(value[bit / 32], static_cast<qint16>(bit % 32)) ? Qt::Checked : Qt::Unchecked);
    }
}

void CCheckListBox::GetValue(Words& value) const {
    if (!m_List)
        return;
    for (int row = 0; row < m_List->count(); ++row) {
        const QListWidgetItem* item = m_List->item(row);
        const qint32 bit = item->data(Qt::UserRole).toInt();
        if (bit < 0 || bit > MaxBit)
            continue;
        SetBitLong(item->checkState() == Qt::Checked, value[bit / 32], static_cast<qint16>(bit % 32));
    }
}
