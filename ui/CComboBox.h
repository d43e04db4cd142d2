#pragma once

#include <QObject>
#include <QPointer>

#include <QComboBox>

// A drop-down list whose entries carry 32-bit item codes. A selection made by
// code raises Change as a user's does; ChangeValidate(Cancel) is asked when
// the focus leaves after a change, and Cancel keeps the focus. EnableEvent
// false silences both.
class CComboBox : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 NoCode = -1;

    explicit CComboBox(QObject* parent = nullptr);

    void Create(QComboBox* ctl);
    // Entries from string-table strings "text#&hXXXXXXXX", ids startRes..endRes.
    void AddItemFromResource(qint16 startRes, qint16 endRes);
    void AddText(const QString& s, qint32 ItemData);
    void RemoveItem(qint32 code);
    void ClearAllItem();
    qint16 ListCount() const;
    bool Enabled() const;
    void setEnabled(bool on);
    bool EnableEvent() const { return m_EnableEvent; }
    void setEnableEvent(bool on) { m_EnableEvent = on; }
    // The selected index, -1 when none.
    qint16 Value() const;
    void setValue(qint16 vData);
    QString Text() const;
    void setText(const QString& text);
    qint32 ItemData() const;
    void setItemData(qint32 code);
    // Shows a stored code: the entry carrying it, else the first entry. False
    // when the code had no entry (the caller traces what it shows instead).
    bool ShowItemData(qint32 code);

    QComboBox* Control() const { return m_Combo; }

signals:
    void Change();
    void ChangeValidate(bool& Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Ready(const char* member) const;
    // Sets the selection without Qt's own notification, then reports it
    // through the one notification rule.
    void Select(int index);
    void SelectionNotified();

    QPointer<QComboBox> m_Combo;
    qint16 m_AddedCount = 0;
    qint16 m_FocusIndex = 0;
    qint16 m_LastIndex = 0;
    bool m_EnableEvent = true;
    // The focus comes back after a refused validation: no new visit.
    bool m_Refocusing = false;
};
