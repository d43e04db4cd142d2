#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QTreeWidget>


// A list view in report mode whose rows are found by the identifier of the
// archive record they show (row key "<id>=ID") and whose columns keep a
// width share in percent of the visible width. Click, DblClick and
// AfterLabelEdit(Cancel, NewString) are passed on from the control.
// A row identifier that is missing, or already there when adding, raises
// ProgramError to the caller, leaving the list unchanged.
class CListView : public QObject {
    Q_OBJECT
public:
    enum Alignment : qint16 { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
    // Pixels kept free for the vertical scroll bar.
    static constexpr qint32 ScrollBarAllowance = 20;
    static constexpr qint32 SelectedRow = -1;

    explicit CListView(QObject* parent = nullptr);

    void Create(QTreeWidget* lv);
    void AddColumn(const QString& Title, qint16 widthPerCento, Alignment alignment);
    void SetTitleColumn(qint16 indexCol, const QString& Title);
    void AddRow(const QString& text, qint32 id, qint16 indexIcon = 0);
    void AddRow(const QStringList& texts, qint32 id, qint16 indexIcon = 0);
    void ResizeColumns();
    QString Text() const;
    void setSelectID(qint32 id);
    qint32 SelectID() const;
    static qint32 ID(const QTreeWidgetItem* item);
    qint16 TotalRow() const;
    QTreeWidget* ListView() const { return m_List; }
    void ModifyRow(const QString& text, qint32 id);
    void ModifyRow(const QStringList& texts, qint32 id);
    void RemoveRow(qint32 id);
    void RemoveAllRow();

    static QString Key(qint32 id) { return QString::number(id) + QStringLiteral("=ID"); }

signals:
    void Click();
    void DblClick();
    void AfterLabelEdit(bool& Cancel, QString& NewString);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* Bound(const char* member) const;
    QTreeWidgetItem* Row(qint32 id, const char* member) const;
    QTreeWidgetItem* FindRow(qint32 id) const;
    void SetTexts(QTreeWidgetItem* item, const QStringList& texts);
    void ItemChanged(QTreeWidgetItem* item, int column);

    QPointer<QTreeWidget> m_List;
    bool m_Writing = false;
};
