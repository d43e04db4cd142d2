/*
 * Shows records as rows of a QTreeWidget, each row carrying its key and the last accepted text of
 * its first column as item data. Create binds the widget and comes first, then AddColumn, since
 * rows take their column count and alignment from the header; ResizeColumns turns the stored
 * shares into widths. ModifyRow, RemoveRow and the selection methods go through Row, which finds
 * the item or throws. m_Writing, set by WriteGuard, tells ItemChanged to ignore changes made by
 * the code itself.
 */
#include "ui/CListView.h"

#include "common/CTraceCode.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

namespace {

constexpr int KeyRole = Qt::UserRole;
// The first-column text to go back to when an edit is refused.
constexpr int EditedTextRole = Qt::UserRole + 1;
// The same number as KeyRole, but without a clash: shares sit on the header item, keys on the
// rows.
constexpr int ShareRole = Qt::UserRole;

const QString Source = QStringLiteral("CListView");

// Keeps the wrapper's own writes apart from the user's edits.
class WriteGuard {
public:
    // The earlier value is put back, not false: when an AfterLabelEdit handler calls ModifyRow,
    // the inner guard ends and the flag stays set for the outer one.
    explicit WriteGuard(bool& flag) : m_Flag(flag), m_Before(flag) { m_Flag = true; }
    ~WriteGuard() { m_Flag = m_Before; }

private:
    bool& m_Flag;
    bool m_Before;
};

} // namespace

CListView::CListView(QObject* parent) : QObject(parent) {}

// The guarded pointer is null before Create and again once the widget is destroyed; both raise
// ObjectNotSet with the member's name.
QTreeWidget* CListView::Bound(const char* member) const {
    if (!m_List)
        throw ProgramError(ErrorNumber::ObjectNotSet, Source,
                           QStringLiteral("%1: no list view bound").arg(QLatin1String(member)));
    return m_List;
}

void CListView::Create(QTreeWidget* lv) {
    if (!lv) {
        g_Trace->BugMessage(QStringLiteral("CListView.Create: no list view"));
        return;
    }
    m_List = lv;
    const WriteGuard guard(m_Writing);
    lv->clear();
    lv->setColumnCount(0);
    lv->setRootIsDecorated(false);
    lv->setItemsExpandable(false);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The columns take their shares; the rest stays free for the scroll bar.
    lv->header()->setStretchLastSection(false);
    lv->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Qt delivers mouse presses to the viewport of an item view, not to the view itself.
    lv->viewport()->installEventFilter(this);
    connect(lv, &QTreeWidget::itemClicked, this, [this] { emit Click(); });
    connect(lv, &QTreeWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
    connect(lv, &QTreeWidget::itemChanged, this, &CListView::ItemChanged);
}

void CListView::AddColumn(const QString& Title, qint16 widthPerCento, Alignment alignment) {
    QTreeWidget* list = Bound("AddColumn");
    const int column = list->columnCount();
    list->setColumnCount(column + 1);
    QTreeWidgetItem* header = list->headerItem();
    header->setText(column, Title);
    // Only remembered here; the width changes when ResizeColumns runs.
    header->setData(column, ShareRole, widthPerCento);
    // The first column is always left-aligned.
    Qt::Alignment align = Qt::AlignLeft;
    if (column > 0 && alignment == AlignRight)
        align = Qt::AlignRight;
    else if (column > 0 && alignment == AlignCenter)
        align = Qt::AlignHCenter;
    header->setData(column, Qt::TextAlignmentRole, int(align | Qt::AlignVCenter));
}

void CListView::SetTitleColumn(qint16 indexCol, const QString& Title) {
    QTreeWidget* list = Bound("SetTitleColumn");
    // Columns count from 1 here and from 0 in Qt: indexCol 1 is header column 0.
    if (indexCol < 1 || indexCol > list->columnCount())
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, Source,
                           QStringLiteral("SetTitleColumn: no column %1").arg(indexCol));
    list->headerItem()->setText(indexCol - 1, Title);
}

void CListView::AddRow(const QString& text, qint32 id, qint16 indexIcon) {
    AddRow(QStringList{text}, id, indexIcon);
}

void CListView::AddRow(const QStringList& texts, qint32 id, qint16 indexIcon) {
    QTreeWidget* list = Bound("AddRow");
    if (FindRow(id))
        throw ProgramError(ErrorNumber::KeyNotUnique, Source, QStringLiteral("Key is not unique: ") + Key(id));
    const WriteGuard guard(m_Writing);
    auto* item = new QTreeWidgetItem;
    item->setData(0, KeyRole, Key(id));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    SetTexts(item, texts);
    if (indexIcon != 0)
        item->setData(0, Qt::UserRole + 2, indexIcon);
    // From here the tree owns the item.
    list->addTopLevelItem(item);
}

void CListView::SetTexts(QTreeWidgetItem* item, const QStringList& texts) {
    // Texts beyond the last column are dropped: of four texts for three columns the fourth is
    // ignored. Missing texts leave their columns as they are, which matters when ModifyRow passes
    // a short list.
    const int columns = m_List ? std::max(1, m_List->columnCount()) : 1;
    for (int i = 0; i < texts.size() && i < columns; ++i) {
        item->setText(i, texts.at(i));
        item->setTextAlignment(i, Qt::Alignment(m_List->headerItem()->data(i, Qt::TextAlignmentRole).toInt()));
    }
    item->setData(0, EditedTextRole, item->text(0));
}

// Column widths from the shares of the visible width, less the scroll bar's
// allowance; worked in twips and 32 bits, so wide screens do not overflow.
void CListView::ResizeColumns() {
    QTreeWidget* list = Bound("ResizeColumns");
    const qint32 client = list->viewport()->width();
    // At 96 dpi a pixel is 15 twips: a viewport of 820 pixels leaves 800, or 12000 twips, and a
    // share of 25 gets 3000 twips, which is 200 pixels.
    const qint32 available = Twips::FromPixels(client - ScrollBarAllowance, list->logicalDpiX());
    for (int column = 0; column < list->columnCount(); ++column) {
        const qint32 share = list->headerItem()->data(column, ShareRole).toInt();
        const qint32 width = static_cast<qint32>(qint64(share) * available / 100);
        list->setColumnWidth(column, Twips::ToPixels(width, list->logicalDpiX()));
    }
}

QTreeWidgetItem* CListView::FindRow(qint32 id) const {
    if (!m_List)
        return nullptr;
    const QString key = Key(id);
    for (int row = 0; row < m_List->topLevelItemCount(); ++row)
        if (m_List->topLevelItem(row)->data(0, KeyRole).toString() == key)
            return m_List->topLevelItem(row);
    return nullptr;
}

QTreeWidgetItem* CListView::Row(qint32 id, const char* member) const {
    QTreeWidget* list = Bound(member);
    // SelectedRow is -1, so a record with that id could not be looked up here.
    if (id == SelectedRow) {
        // The current item of a Qt view need not be selected, so both are tested.
        if (!list->currentItem() || !list->currentItem()->isSelected())
            throw ProgramError(ErrorNumber::ObjectNotSet, Source,
                               QStringLiteral("%1: no row selected").arg(QLatin1String(member)));
        return list->currentItem();
    }
    QTreeWidgetItem* item = FindRow(id);
    if (!item)
        throw ProgramError(ErrorNumber::ElementNotFound, Source,
                           QStringLiteral("%1: element not found: ").arg(QLatin1String(member)) + Key(id));
    return item;
}

QString CListView::Text() const {
    return Row(SelectedRow, "Text")->text(0);
}

qint32 CListView::SelectID() const {
    return ID(Row(SelectedRow, "SelectID"));
}

void CListView::setSelectID(qint32 id) {
    QTreeWidget* list = Bound("SelectID");
    QTreeWidgetItem* current = list->currentItem();
    // Asking for the row that is already selected raises no Click.
    if (current && current->isSelected() && ID(current) == id)
        return;
    QTreeWidgetItem* item = Row(id, "SelectID");
    list->setCurrentItem(item);
    item->setSelected(true);
    // itemClicked follows the mouse only, so a selection by code reports Click itself.
    emit Click();
}

qint32 CListView::ID(const QTreeWidgetItem* item) {
    if (!item)
        return 0;
    QString key = item->data(0, KeyRole).toString();
    // "42=ID" loses its last three characters and gives 42.
    key.chop(3);
    return key.toInt();
}

qint16 CListView::TotalRow() const {
    return m_List ? static_cast<qint16>(m_List->topLevelItemCount()) : 0;
}

void CListView::ModifyRow(const QString& text, qint32 id) {
    QTreeWidgetItem* item = Row(id, "ModifyRow");
    const WriteGuard guard(m_Writing);
    item->setText(0, text);
    // Kept in step with the shown text, or a refused edit would bring back the text from before
    // this call.
    item->setData(0, EditedTextRole, text);
}

void CListView::ModifyRow(const QStringList& texts, qint32 id) {
    QTreeWidgetItem* item = Row(id, "ModifyRow");
    const WriteGuard guard(m_Writing);
    SetTexts(item, texts);
}

void CListView::RemoveRow(qint32 id) {
    QTreeWidgetItem* item = Row(id, "RemoveRow");
    const WriteGuard guard(m_Writing);
    delete item;
}

void CListView::RemoveAllRow() {
    QTreeWidget* list = Bound("RemoveAllRow");
    const WriteGuard guard(m_Writing);
    // The rows go, while the columns with their titles and shares stay.
    list->clear();
}

// The end of the user's edit of a first-column text: the owner may refuse it
// (Cancel) or rewrite it (NewString).
void CListView::ItemChanged(QTreeWidgetItem* item, int column) {
    if (m_Writing || column != 0)
        return;
    // Covers the handler's own calls as well as the setText below, which would otherwise come back
    // here. The item is used after the signal, so a handler must not remove its row.
    const WriteGuard guard(m_Writing);
    bool cancel = false;
    QString newText = item->text(0);
    try {
        emit AfterLabelEdit(cancel, newText);
    } catch (const std::exception& error) {
        // A handler that fails refuses the edit; nothing reaches the event loop.
        g_Trace->BugMessage(QStringLiteral("CListView.AfterLabelEdit: ") + QString::fromUtf8(error.what()));
        cancel = true;
    }
    // With "Alpha" changed to "Beta", a refusal puts "Alpha" back; otherwise the handler's text is
    // shown and becomes the next one to go back to.
    if (cancel)
        newText = item->data(0, EditedTextRole).toString();
    item->setText(0, newText);
    item->setData(0, EditedTextRole, newText);
}

bool CListView::eventFilter(QObject* watched, QEvent* event) {
    // The event first: a click never reaches a list being destroyed, whose
    // guarded pointer must not be followed then.
    if (event->type() == QEvent::MouseButtonPress && m_List && watched == m_List->viewport())
        g_Trace->BugMessage(QStringLiteral("m_ListView_Click"));
    return false;
}
