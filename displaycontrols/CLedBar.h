#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

class QLabel;
class QWidget;

// A row of up to 16 LED labels inside a bar; LED i turns red when bit i of
// LedStatus is set. The labels and the bar belong to the owning control.
class CLedBar {
public:
    static constexpr int MaxLeds = 16;

    CLedBar();

    void Create(QWidget* bar);
    // A 17th LED raises ProgramError SubscriptOutOfRange.
    void Add(QLabel* led);
    // A position beyond the last LED is ignored; a negative one is refused
    // with a trace and changes nothing.
    void setLedText(qint16 pos, const QString& text);
    void setLedToolTipText(qint16 pos, const QString& text);
    bool Enabled() const { return m_Enabled; }
    void setEnabled(bool on);
    qint16 LedStatus() const { return m_LedStatus; }
    void setLedStatus(qint16 status);
    // Outside 0 to 31 raises ProgramError SubscriptOutOfRange.
    quint32 Power2(int index) const;
    int Count() const { return static_cast<int>(m_Leds.size()); }

private:
    QLabel* Led(qint16 pos, const char* member) const;
    void RefreshLeds();
    bool IsBitSet(qint16 value, int index) const;

    QWidget* m_Bar = nullptr;
    std::vector<QLabel*> m_Leds;
    qint16 m_LedStatus = 0;
    bool m_Enabled = true;
    std::array<quint32, 32> m_Power2{};
};
