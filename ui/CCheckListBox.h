#pragma once

#include <QObject>
#include <QPointer>
#include <array>

class QListWidget;

// A list box with a check box in front of every entry; each entry carries a
// bit number 0..127, and the checked states are exchanged as four 32-bit
// words (bit b in word b / 32 at position b % 32). It raises no events.
class CCheckListBox : public QObject {
    Q_OBJECT
public:
    using Words = std::array<qint32, 4>;
    static constexpr qint32 MaxBit = 127;

    explicit CCheckListBox(QObject* parent = nullptr);

    void Create(QListWidget* ctl);
    // A bit number above 127 is a programming error; negative ones are kept
    // but never exchanged.
    void AddItem(const QString& s, qint32 ItemData);
    void ClearAllItem();
    bool Enabled() const;
    void setEnabled(bool on);
    void SetValue(const Words& value);
    // Writes every entry's state into its bit; other bits keep their values.
    void GetValue(Words& value) const;

private:
    QPointer<QListWidget> m_List;
};
