#pragma once

#include <QObject>
#include <QPointer>
#include <array>

class QAbstractButton;
class QGroupBox;
class QRadioButton;

// A frame of up to 16 option buttons seen as one value: the index of the
// selected option (order of addition) or the 16-bit item code given to it.
// Change follows every click, also a selection made by code;
// ChangeValidate(Cancel) follows when the focus leaves the group after a
// change, and Cancel gives the focus back to the option selected before.
// A value the group cannot show (an index or code it lacks, a disabled
// option) never leaves it without a ticked option: the ticked option stays
// while it can be chosen, else the first that can is ticked; it is traced.
class COptionButton : public QObject {
    Q_OBJECT
public:
    static constexpr qint16 MaxOptions = 16;
    static constexpr qint16 NoCode = -32768;

    explicit COptionButton(QObject* parent = nullptr);

    void Create(QGroupBox* frm);
    void AddOptionButton(QRadioButton* ob, qint16 ItemData);
    void Activate(qint16 Index, bool bEnabled);
    void ActivateGroup(bool bEnabled);
    qint16 Value();
    void setValue(qint16 vData);
    qint16 ItemData();
    void setItemData(qint16 code);
    bool EnabledGroup() const;
    void setEnabledGroup(bool on) { ActivateGroup(on); }

signals:
    void Change();
    void ChangeValidate(bool& Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IndexUsable(qint16 index, const char* member) const;
    // An option the user could tick: enabled, or any while the frame is off.
    bool Selectable(qint16 index) const;
    // False when no option can be chosen.
    bool KeepOrFirstSelectable();
    void ShowInstead(const QString& asked);
    void ShowValue();
    void ReadValue();
    void GroupLostFocus();
    bool FocusInGroup() const;

    QPointer<QGroupBox> m_Frame;
    std::array<QPointer<QRadioButton>, MaxOptions> m_Options{};
    std::array<qint16, MaxOptions> m_Codes;
    qint16 m_Count = 0;
    qint16 m_Selected = 0;
};
