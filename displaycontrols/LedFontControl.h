#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <memory>

class CLedBar;

// What the module panels and the live rows share as controls: a bar of LED
// cells that show the error status (their letters and tips set one by one),
// and the control's font, which each control hands on to its children in
// its own way (ApplyFont).
class LedFontControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 LedStatus READ LedStatus WRITE setLedStatus)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(qint16 FontSize READ FontSize WRITE setFontSize)

public:
    ~LedFontControl() override;

    qint16 LedStatus() const;
    void setLedStatus(qint16 status);
    // A position beyond the last cell is ignored, a negative one refused
    // with a trace.
    Q_INVOKABLE void setLedText(qint16 pos, const QString& text);
    Q_INVOKABLE void setLedToolTipText(qint16 pos, const QString& text);

    QFont Font() const { return m_Font; }
    void setFont_(const QFont& font);
    bool FontBold() const { return m_Font.bold(); }
    void setFontBold(bool on);
    QString FontName() const { return m_Font.family(); }
    void setFontName(const QString& name);
    // Read rounded to whole points, a half to the even neighbour.
    qint16 FontSize() const;
    void setFontSize(qint16 points);

protected:
    // The font starts as the widget's own.
    explicit LedFontControl(QWidget* parent);

    // Hands the control's font on to the children.
    virtual void ApplyFont() = 0;

    CLedBar& Bar() const { return *m_Bar; }
    // The font itself, for a change that is not handed on at once.
    QFont& HeldFont() { return m_Font; }

private:
    std::unique_ptr<CLedBar> m_Bar;
    QFont m_Font;
};
