#pragma once

#include "displaycontrols/LedFontControl.h"

#include <QFont>
#include <QHash>
#include <QRect>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <vector>

class CaptionLabel;
class QGroupBox;
class QLabel;

// A framed panel of fixed size that shows one module: a title, an
// error-status line of LED cells and lines of captions and values. The
// panels of the family differ only in their children, given as a layout;
// what they share (LED bar, size, colours, fonts, the Enabled cascade,
// value texts, saved properties) lives here.
class ModulePanel : public LedFontControl {
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledPanel)

public:
    // Places in twips, each relative to its holder: the frame in the panel,
    // the picture box in the frame, labels and the LED bar in the picture
    // box, LED cells in the bar.
    struct LabelSpec {
        QString name;
        QRect twips;
        QString text;
        bool value;       // a value label (text through its formatting head)
        qint16 alignment; // 0 left, 2 centred
        bool visible;
    };
    struct Layout {
        QString frameName;
        QRect frame;
        QString title;
        QString pictureName;
        QRect picture;
        QRect ledBar;
        std::vector<int> ledLefts;
        QStringList ledLetters;
        std::vector<LabelSpec> labels;
    };

    ~ModulePanel() override;

    quint32 BackColor() const { return m_BackColor; }
    void setBackColor(quint32 ole);
    quint32 ForeColor() const { return m_ForeColor; }
    void setForeColor(quint32 ole);
    bool Enabled() const { return m_Enabled; }
    void setEnabledPanel(bool on);
    // The frame's title, shown as it stands.
    Q_INVOKABLE void setCaption(const QString& text);

    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    // A child by its name ("Label0", "lblTempCh1", "lblLed3", "picLedBar",
    // the frame and the picture box by theirs).
    QWidget* Child(const QString& name) const { return m_Named.value(name); }
    CaptionLabel* ChildLabel(const QString& name) const;
    QLabel* Led(int pos) const { return m_Leds.at(pos); }
    QGroupBox* Frame() const { return m_Frame; }

protected:
    ModulePanel(const Layout& layout, QWidget* parent);

    // A caption shown unchanged, also when it begins with "#".
    void SetCaptionLabel(const QString& name, const QString& text);
    // A value through its formatting head, against the panel's colours.
    void SetValueLabel(const QString& name, const QString& text);
    void SetChildVisible(const QString& name, bool on);
    void MoveChild(const QString& name, int top);

    void resizeEvent(QResizeEvent* event) override;
    // Name and size alone pass to the children, so labels stay bold; the LED
    // cells keep their own font.
    void ApplyFont() override;

private:
    void ApplyGeometry();
    void ApplyColours();

    std::vector<QWidget*> m_Children; // every child but the LED cells
    QHash<QString, QWidget*> m_Named;
    QHash<QString, QRect> m_Twips;
    QGroupBox* m_Frame;
    QWidget* m_Picture;
    QWidget* m_LedBar;
    std::vector<QLabel*> m_Leds;
    quint32 m_ForeColor;
    quint32 m_BackColor;
    bool m_Enabled = true;
};
