#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <vector>

class CaptionLabel;
class CLedBar;
class QGroupBox;
class QLabel;

// A framed panel of fixed size that shows one module: a title, an
// error-status line of LED cells and lines of captions and values. The
// panels of the family differ only in their children, given as a layout;
// what they share (LED bar, size, colours, fonts, the Enabled cascade,
// value texts, saved properties) lives here.
class ModulePanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(qint16 FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledPanel)
    Q_PROPERTY(qint16 LedStatus READ LedStatus WRITE setLedStatus)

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
    QFont Font() const { return m_Font; }
    void setFont_(const QFont& font);
    bool FontBold() const { return m_Font.bold(); }
    void setFontBold(bool on);
    QString FontName() const { return m_Font.family(); }
    void setFontName(const QString& name);
    // Read rounded to whole points, a half to the even neighbour.
    qint16 FontSize() const;
    void setFontSize(qint16 points);
    bool Enabled() const { return m_Enabled; }
    void setEnabledPanel(bool on);
    qint16 LedStatus() const;
    void setLedStatus(qint16 status);
    // A position beyond the last cell is ignored, a negative one refused
    // with a trace.
    Q_INVOKABLE void setLedText(qint16 pos, const QString& text);
    Q_INVOKABLE void setLedToolTipText(qint16 pos, const QString& text);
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

private:
    void ApplyGeometry();
    void ApplyColours();
    void ApplyFontToControls();

    std::vector<QWidget*> m_Children; // every child but the LED cells
    QHash<QString, QWidget*> m_Named;
    QHash<QString, QRect> m_Twips;
    QGroupBox* m_Frame;
    QWidget* m_Picture;
    QWidget* m_LedBar;
    std::vector<QLabel*> m_Leds;
    std::unique_ptr<CLedBar> m_Bar;
    quint32 m_ForeColor;
    quint32 m_BackColor;
    QFont m_Font;
    bool m_Enabled = true;
};
