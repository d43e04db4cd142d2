#pragma once

#include "displaycontrols/CaptionFormatTarget.h"
#include "displaycontrols/OleColor.h"

#include <QFont>
#include <QVariantMap>
#include <QWidget>

class QLabel;

// The extended label: one inner label that always fills the control, whose
// properties it passes through, and CaptionEx, a caption that may begin with
// a formatting head (GlobalIXACtrl.h) coloured against ForeColorDefault and
// BackColorDefault. Every assignment reports PropertyChanged(name), so that
// the host saves the property. Errors reach the caller of the member.
class LabelExIXA : public QWidget, public CaptionFormatTarget {
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledLabel)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(float FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontStrikethru READ FontStrikethru WRITE setFontStrikethru)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(float ScaleLeft READ ScaleLeft WRITE setScaleLeft)
    Q_PROPERTY(float ScaleTop READ ScaleTop WRITE setScaleTop)
    Q_PROPERTY(float ScaleWidth READ ScaleWidth WRITE setScaleWidth)
    Q_PROPERTY(float ScaleHeight READ ScaleHeight WRITE setScaleHeight)
    Q_PROPERTY(qint16 ScaleMode READ ScaleMode WRITE setScaleMode)
    Q_PROPERTY(bool FontTransparent READ FontTransparent WRITE setFontTransparent)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_)
    Q_PROPERTY(qint16 Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(qint16 BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(qint16 BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(qint16 Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(quint32 BackColorDefault READ BackColorDefault WRITE setBackColorDefault)
    Q_PROPERTY(quint32 ForeColorDefault READ ForeColorDefault WRITE setForeColorDefault)

public:
    explicit LabelExIXA(QWidget* parent = nullptr);

    quint32 BackColor() const { return m_BackColor; }
    void setBackColor(quint32 ole) override;
    quint32 ForeColor() const { return m_ForeColor; }
    void setForeColor(quint32 ole) override;
    bool Enabled() const;
    void setEnabledLabel(bool on);
    QString FontName() const;
    void setFontName(const QString& name);
    float FontSize() const;
    // A size of 0 or less is refused with ProgramError InvalidPropertyValue (380).
    void setFontSize(float points) override;
    bool FontBold() const;
    void setFontBold(bool on) override;
    bool FontItalic() const;
    void setFontItalic(bool on);
    bool FontStrikethru() const;
    void setFontStrikethru(bool on);
    bool FontUnderline() const;
    void setFontUnderline(bool on);
    float ScaleLeft() const { return m_ScaleLeft; }
    void setScaleLeft(float value);
    float ScaleTop() const { return m_ScaleTop; }
    void setScaleTop(float value);
    float ScaleWidth() const { return m_ScaleWidth; }
    void setScaleWidth(float value);
    float ScaleHeight() const { return m_ScaleHeight; }
    void setScaleHeight(float value);
    qint16 ScaleMode() const { return m_ScaleMode; }
    void setScaleMode(qint16 value);
    bool FontTransparent() const { return m_FontTransparent; }
    void setFontTransparent(bool on);
    QFont Font() const;
    void setFont_(const QFont& font);
    // 0 flat, 1 three-dimensional.
    qint16 Appearance() const { return m_Appearance; }
    void setAppearance(qint16 value);
    // 0 transparent, 1 opaque.
    qint16 BackStyle() const { return m_BackStyle; }
    void setBackStyle(qint16 value);
    // 0 none, 1 fixed single.
    qint16 BorderStyle() const { return m_BorderStyle; }
    void setBorderStyle(qint16 value);
    QString Caption() const;
    void setCaption(const QString& text);
    // 0 left, 1 right, 2 centred; any other value raises InvalidPropertyValue.
    qint16 Alignment() const { return m_Alignment; }
    void setAlignment(qint16 value) override;
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    // Applies the formatting head (when the text begins with "#") and shows
    // the rest; a head that does not convert raises ProgramError TypeMismatch
    // and leaves the caption as it was.
    void setCaptionEx(const QString& text);
    quint32 BackColorDefault() const { return m_BackColorDefault; }
    void setBackColorDefault(quint32 ole);
    quint32 ForeColorDefault() const { return m_ForeColorDefault; }
    void setForeColorDefault(quint32 ole);

    void Refresh();
    // Kept for the hosts that call it; draws nothing.
    void Scale_(float X1 = 0, float Y1 = 0, float X2 = 0, float Y2 = 0);

    // The host's saved properties: read with their defaults when missing,
    // written without those equal to their defaults.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    QLabel* InnerLabel() const { return m_Label; }

signals:
    void PropertyChanged(const QString& name);
    void Click();
    void DblClick();
    void KeyDown(qint16& KeyCode, qint16 Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16 Shift);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyColours();
    void ApplyFrame();
    void ApplyAlignment();
    void SetLabelFont(const QFont& font);
    QFont AmbientFont() const;

    QLabel* m_Label;
    quint32 m_BackColor = OleColor::ButtonFace;
    quint32 m_ForeColor = OleColor::ButtonText;
    float m_ScaleLeft = 0;
    float m_ScaleTop = 0;
    float m_ScaleWidth = 0;
    float m_ScaleHeight = 0;
    qint16 m_ScaleMode = 0;
    bool m_FontTransparent = false;
    qint16 m_Appearance = 1;
    qint16 m_BackStyle = 1;
    qint16 m_BorderStyle = 1;
    qint16 m_Alignment = 0;
    quint32 m_BackColorDefault = 0;
    quint32 m_ForeColorDefault = 0;
};
