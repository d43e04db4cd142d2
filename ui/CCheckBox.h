#pragma once

#include <QObject>
#include <QPointer>
#include <array>

class QCheckBox;
class QGroupBox;

// A frame of up to 32 check boxes seen as one 32-bit mask, bit i for box i
// (only the fully checked state counts). Change(Index) follows every click
// and every box that Value (let) sets; ChangeValidate(Cancel) follows when
// the focus leaves the group with a mask other than the one last read.
class CCheckBox : public QObject {
    Q_OBJECT
public:
    static constexpr qint16 MaxBoxes = 32;

    explicit CCheckBox(QObject* parent = nullptr);

    void Create(QGroupBox* frm);
    void AddCheckBox(QCheckBox* cb);
    void Activate(qint16 Index, bool bEnabled);
    void ActivateGroup(bool bEnabled);
    // The stored mask; the boxes are not read.
    qint32 Value() const { return m_Mask; }
    void setValue(qint32 mask);

signals:
    void Change(qint16& Index);
    void ChangeValidate(bool& Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Clicked(qint16 index);
    void ReadValue();
    void GroupLostFocus(qint16 index);
    bool FocusInGroup() const;

    QPointer<QGroupBox> m_Frame;
    std::array<QPointer<QCheckBox>, MaxBoxes> m_Boxes{};
    qint16 m_Count = 0;
    qint32 m_Mask = 0;
};
